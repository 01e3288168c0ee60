#include "CColladaFactory.h"

#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaLightSceneNode.h"
#include "CForceSceneNode.h"
#include "CRootSceneNode.h"
#include "irrMemHint.h"

namespace irr
{
namespace collada
{

// Kinds whose classes are not built yet answer null; the construction skips
// a null element.

void* CColladaFactory::createAnimation() { return 0; }

scene::ISceneNodeAnimator* CColladaFactory::createAnimator(CColladaDatabase&, SLibraryAnimationClips*) { return 0; }

CLightSceneNode* CColladaFactory::createLight(CColladaDatabase&, SLight* light)
{
    return light ? new (MEMHINT_NONE) CLightSceneNode(*light) : 0;
}

CMaterial* CColladaFactory::createMaterial(CColladaDatabase&, SMaterial*, IRootSceneNode*) { return 0; }

scene::IColladaMesh* CColladaFactory::createGeometry(CColladaDatabase&, SGeometry*) { return 0; }

CColladaMorphingMesh* CColladaFactory::createMorph(CColladaDatabase&, SController*) { return 0; }

CSceneNode* CColladaFactory::createNode(CColladaDatabase& database, SNode* node)
{
    return new (MEMHINT_NONE) CSceneNode(database, node);
}

CCameraSceneNode* CColladaFactory::createCameraNode(CColladaDatabase& database, SCamera* camera)
{
    return camera ? new (MEMHINT_NONE) CCameraSceneNode(database, *camera) : 0;
}

scene::ISceneNode* CColladaFactory::createMeshNode(CColladaDatabase&, scene::IColladaMesh*, IRootSceneNode*, void*)
{
    return 0;
}

scene::ISceneNode* CColladaFactory::createSkinNode(CColladaDatabase&, scene::IColladaMesh*, IRootSceneNode*, void*)
{
    return 0;
}

CRootSceneNode* CColladaFactory::createScene(CColladaDatabase& database)
{
    return new (MEMHINT_NONE) CRootSceneNode(database);
}

scene::CColladaSkinnedMesh* CColladaFactory::createSkin(CColladaDatabase&, SController*, res::vector<res::String>*,
                                                        IRootSceneNode*)
{
    return 0;
}

scene::CColladaModularSkinnedMesh* CColladaFactory::createModularSkin(CColladaDatabase&, SController*,
                                                                      IRootSceneNode*)
{
    return 0;
}

CParticleSystemSceneNode* CColladaFactory::createParticleSystem(CColladaDatabase&, SEmitter*,
                                                                res::vector<res::String>*, IRootSceneNode*)
{
    return 0;
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemGravityForce(CColladaDatabase& database,
                                                                                    SForce* force)
{
    return new (MEMHINT_NONE) particle_system::CGravityForceSceneNode(database, force);
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemWindForce(CColladaDatabase& database,
                                                                                 SForce* force)
{
    return new (MEMHINT_NONE) particle_system::CWindForceSceneNode(database, force);
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemDeflectorForce(CColladaDatabase& database,
                                                                                      SForce* force)
{
    return new (MEMHINT_NONE) particle_system::CDeflectorForceSceneNode(database, force);
}

} // namespace collada
} // namespace irr
