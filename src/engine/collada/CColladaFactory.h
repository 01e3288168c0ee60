#ifndef VELMORA_C_COLLADA_FACTORY_H
#define VELMORA_C_COLLADA_FACTORY_H

#include "ResFile.h"

namespace irr
{
namespace scene
{
class CColladaModularSkinnedMesh;
class CColladaSkinnedMesh;
class IColladaMesh;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene

namespace collada
{

class CCameraSceneNode;
class CColladaDatabase;
class CColladaMorphingMesh;
class CImage;
class CLightSceneNode;
class CMaterial;
class CParticleSystemSceneNode;
class CRootSceneNode;
class CSceneNode;
class CSceneNodeAnimator;
class IRootSceneNode;
struct SCamera;
struct SController;
struct SEmitter;
struct SForce;
struct SImage;
struct SInstanceCamera;
struct SInstanceEmitter;
struct SInstanceGeometry;
struct SInstanceForce;
struct SVisualScene;
struct SGeometry;
struct SLibraryAnimationClips;
struct SLight;
struct SMaterial;
struct SNode;

namespace particle_system
{
class CForceSceneNode;
} // namespace particle_system

//! Creates the objects of the scenes that the database builds; every
//! operation is virtual so that an application can put its own classes in
//! place. Each returns a new object with the creator's reference. Not
//! reference counted; a handle keeps a plain pointer to it.
class CColladaFactory
{
public:
    virtual ~CColladaFactory() {}

    //! Null.
    virtual void* createAnimation();
    //! The file's animator over clips, sharing one key hint among its tracks
    //! when the file asks for it.
    virtual CSceneNodeAnimator* createAnimator(CColladaDatabase& database, SLibraryAnimationClips* clips);
    virtual CLightSceneNode* createLight(CColladaDatabase& database, SLight* light);
    virtual CMaterial* createMaterial(CColladaDatabase& database, SMaterial* material, IRootSceneNode* root);
    virtual scene::IColladaMesh* createGeometry(CColladaDatabase& database, SGeometry* geometry);
    virtual CColladaMorphingMesh* createMorph(CColladaDatabase& database, SController* controller);
    virtual CSceneNode* createNode(CColladaDatabase& database, SNode* node);
    virtual CCameraSceneNode* createCameraNode(CColladaDatabase& database, SCamera* camera);
    virtual scene::ISceneNode* createMeshNode(CColladaDatabase& database, scene::IColladaMesh* mesh,
                                              IRootSceneNode* root, void* userProperty);
    virtual scene::ISceneNode* createSkinNode(CColladaDatabase& database, scene::IColladaMesh* mesh,
                                              IRootSceneNode* root, void* userProperty);
    virtual CRootSceneNode* createScene(CColladaDatabase& database);
    virtual scene::CColladaSkinnedMesh* createSkin(CColladaDatabase& database, SController* controller,
                                                   res::vector<res::String>* skeletonIds, IRootSceneNode* root);
    virtual scene::CColladaModularSkinnedMesh* createModularSkin(CColladaDatabase& database,
                                                                 SController* controller, IRootSceneNode* root);
    virtual CParticleSystemSceneNode* createParticleSystem(CColladaDatabase& database, SEmitter* emitter,
                                                           res::vector<res::String>* forceIds,
                                                           IRootSceneNode* root);
    virtual particle_system::CForceSceneNode* createParticleSystemGravityForce(CColladaDatabase& database,
                                                                               SForce* force);
    virtual particle_system::CForceSceneNode* createParticleSystemWindForce(CColladaDatabase& database,
                                                                            SForce* force);
    virtual particle_system::CForceSceneNode* createParticleSystemDeflectorForce(CColladaDatabase& database,
                                                                                 SForce* force);
};

} // namespace collada
} // namespace irr

#endif
