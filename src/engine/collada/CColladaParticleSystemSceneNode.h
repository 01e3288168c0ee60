#ifndef VELMORA_COLLADA_PARTICLE_SYSTEM_SCENE_NODE_H
#define VELMORA_COLLADA_PARTICLE_SYSTEM_SCENE_NODE_H

#include "IObject.h"
#include "ISceneNode.h"
#include "irrArray.h"

namespace irr
{
namespace collada
{

class CMaterial;
class IRootSceneNode;

namespace particle_system
{
class CForceSceneNode;
} // namespace particle_system

//! The node of a particle emitter instance: the emitter record, the
//! materials of the instance's bindings and the links to the force nodes
//! acting on it. It generates and draws no particles itself.
class CParticleSystemSceneNode : public scene::ISceneNode, public IObject
{
public:
    //! Appends itself to the root's particle-system list.
    CParticleSystemSceneNode(const CColladaDatabase& database, SEmitter& emitter,
                             res::vector<res::String>* forceIds, IRootSceneNode* root);
    ~CParticleSystemSceneNode() override;

    //! Registers for the transparent pass every frame, visible or not; the
    //! children do not register.
    void OnRegisterSceneNode() override;
    //! Copies the camera's view matrix into the view matrix slot, when there
    //! is one, and sets the identity world transform. Draws nothing.
    void render() override;
    //! One box, (-1, -1, -1) to (1, 1, 1), shared by every particle node.
    const core::aabbox3d<f32>& getBoundingBox() const override;
    //! The emitter's id.
    const c8* getUID() const override;
    //! Material i with its animated texture refreshed.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_PARTICLE_SYSTEM; }
    //! Null: the node cannot be cloned.
    ISceneNode* clone() override { return 0; }

    //! Where a particle system would be made; there is none.
    virtual void initParticleSystem() {}
    //! Binds the force nodes under the nodes its force ids name.
    virtual void attach(scene::ISceneNode* sceneRoot);

    //! Builds or shares the materials of the material records.
    void prepareMaterial();

    core::array<SMaterial*>& getMaterialRecords() { return MaterialRecords; }
    CMaterial* getDatabaseMaterial(u32 i) const { return Materials[i]; }
    SEmitter* getEmitter() const { return Emitter; }

private:
    core::matrix4* ViewMatrix;
    SEmitter* Emitter;
    res::vector<res::String>* ForceIds;
    IRootSceneNode* Root;
    core::array<SMaterial*> MaterialRecords;
    core::array<CMaterial*> Materials;
    core::array<particle_system::CForceSceneNode*> Forces;
};

} // namespace collada
} // namespace irr

#endif
