#ifndef VELMORA_COLLADA_C_ROOT_SCENE_NODE_H
#define VELMORA_COLLADA_C_ROOT_SCENE_NODE_H

#include "CSceneNode.h"
#include "IObject.h"
#include "irrList.h"

namespace irr
{
namespace scene
{
class CColladaSkinnedMesh;
} // namespace scene

namespace collada
{

class CCameraSceneNode;
class CColladaMorphingMesh;
class CImage;
class CLightSceneNode;
class CMaterial;
class CParticleSystemSceneNode;

//! The registry part of a built scene's root: the elements the database
//! finishes once the tree exists, and the caches of the scene's materials
//! and images by id (one reference per entry). The morphs list holds a
//! reference on each morph too, so that the weights the scene's animator
//! writes live as long as the root. The cameras list holds one as well: a
//! camera holds its target, which may be its own ancestor (or itself), so
//! the root clears the targets before its children go, whether the cameras
//! are still in the tree or not.
class IRootSceneNode : public IObject
{
public:
    explicit IRootSceneNode(const CColladaDatabase& database) : IObject(database) {}
    //! Gives back the references of the lists.
    ~IRootSceneNode();

    core::list<CParticleSystemSceneNode*> ParticleSystems;
    core::list<scene::CColladaSkinnedMesh*> Skins;
    core::list<CColladaMorphingMesh*> Morphs;
    core::list<CCameraSceneNode*> Cameras;
    core::list<CMaterial*> Materials;
    core::list<CImage*> Images;
    core::list<CLightSceneNode*> Lights;

protected:
    //! Sets every camera to no target, so that no camera keeps the scene's
    //! nodes alive.
    void unlinkElements();
    void releaseCaches();
};

//! The root of every scene the database builds. Animation mode 1 animates as
//! any node; mode 0 culls the whole scene by its box before animating it
//! (during registration, with the last animation time); other modes register
//! without animating.
class CRootSceneNode : public IRootSceneNode, public CSceneNode
{
public:
    explicit CRootSceneNode(const CColladaDatabase& database);
    ~CRootSceneNode() override;

    void OnAnimate(u32 timeMs) override;
    void OnRegisterSceneNode() override;
    //! The loaded file's name (its absolute path as cached); null without one.
    const c8* getUID() const override;
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_ROOT; }
    //! ESA_BASE: OnAnimate always records the time.
    scene::E_STILL_ANIMATION getStillAnimation() const override;
    //! The node's attributes and "Source", the file's name.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    s32 AnimationMode;
    u32 LastAnimationTime;
    core::aabbox3d<f32> SceneBox;
};

} // namespace collada
} // namespace irr

#endif
