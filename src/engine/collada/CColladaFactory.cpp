/*
 * Creates the runtime objects for the records of a collada file. CColladaDatabase walks the
 * records, decides what is needed and calls these methods through its factory pointer, so the
 * choice of class and the first setup are kept in one place. The code here keeps no state between
 * calls, and what it returns carries a creation reference that the caller has to drop or pass on.
 * Materials and particle systems get a second setup step after construction; the others are
 * complete once their constructor has run.
 */
#include "CColladaFactory.h"

#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaLightSceneNode.h"
#include "CColladaMesh.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CSkinnedMeshSceneNode.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CMaterial.h"
#include "CForceSceneNode.h"
#include "CRootSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "irrMemHint.h"

namespace irr
{
namespace collada
{

void* CColladaFactory::createAnimation() { return 0; }

// The clips come from the caller, while the hint about shared keys is read from the document, so
// both are needed. Without either the result is null, which constructAnimator passes on.
CSceneNodeAnimator* CColladaFactory::createAnimator(CColladaDatabase& database, SLibraryAnimationClips* clips)
{
    const SCollada* collada = database.getCollada();
    if (!clips || !collada)
        return 0;
    return new (MEMHINT_NONE) CSceneNodeAnimator(*clips, collada->sharedKeyHint != 0);
}

CLightSceneNode* CColladaFactory::createLight(CColladaDatabase&, SLight* light)
{
    return light ? new (MEMHINT_NONE) CLightSceneNode(*light) : 0;
}

CMaterial* CColladaFactory::createMaterial(CColladaDatabase& database, SMaterial* material, IRootSceneNode* root)
{
    // A material without an effect isn't built, so callers have to expect null for a record that
    // does exist.
    if (!material || !material->effect)
        return 0;
    CMaterial* m = new (MEMHINT_NONE) CMaterial(database, material);
    // Preparation needs the constructed material and the root of the scene it is for, so it is a
    // separate step. The test covers an allocation that gave nothing.
    if (m)
        m->prepareMaterial(root);
    return m;
}

scene::IColladaMesh* CColladaFactory::createGeometry(CColladaDatabase& database, SGeometry* geometry)
{
    return geometry ? new (MEMHINT_NONE) scene::CColladaMesh(database, *geometry) : 0;
}

CColladaMorphingMesh* CColladaFactory::createMorph(CColladaDatabase& database, SController* controller)
{
    return controller ? new (MEMHINT_NONE) CColladaMorphingMesh(database, *controller) : 0;
}

// The record may be null here, unlike in most of the methods around it: constructVisualScene asks
// for a group node that has none.
CSceneNode* CColladaFactory::createNode(CColladaDatabase& database, SNode* node)
{
    return new (MEMHINT_NONE) CSceneNode(database, node);
}

CCameraSceneNode* CColladaFactory::createCameraNode(CColladaDatabase& database, SCamera* camera)
{
    return camera ? new (MEMHINT_NONE) CCameraSceneNode(database, *camera) : 0;
}

scene::ISceneNode* CColladaFactory::createMeshNode(CColladaDatabase&, scene::IColladaMesh* mesh, IRootSceneNode* root,
                                                   void*)
{
    if (!mesh)
        return 0;
    // Starts at the origin with no rotation and a scale of one. When the mesh node stands in for
    // its scene node, constructNode overwrites these values with those of the record; under a
    // group they stay, and the group does the moving.
    return new (MEMHINT_NONE) scene::CColladaMeshSceneNode(mesh, root, 0, -1, core::vector3df(0, 0, 0),
                                                           core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createSkinNode(CColladaDatabase&, scene::IColladaMesh* mesh, IRootSceneNode* root,
                                                   void*)
{
    if (!mesh)
        return 0;
    // The same neutral transform as for a mesh node. The caller picks this method by the type of
    // the mesh, which isn't tested here.
    return new (MEMHINT_NONE) CSkinnedMeshSceneNode(mesh, root, 0, -1, core::vector3df(0, 0, 0),
                                                    core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

CRootSceneNode* CColladaFactory::createScene(CColladaDatabase& database)
{
    return new (MEMHINT_NONE) CRootSceneNode(database);
}

// The skeleton ids are optional; constructSkin passes null for them. The root is handed over for
// use by the mesh, but the entry in its Skins list is made by constructSkin and not here.
scene::CColladaSkinnedMesh* CColladaFactory::createSkin(CColladaDatabase& database, SController* controller,
                                                        res::vector<res::String>* skeletonIds, IRootSceneNode* root)
{
    if (!controller)
        return 0;
    return new (MEMHINT_NONE) scene::CColladaSkinnedMesh(database, *controller, skeletonIds, root, true);
}

scene::CColladaModularSkinnedMesh* CColladaFactory::createModularSkin(CColladaDatabase& database,
                                                                      SController* controller, IRootSceneNode* root)
{
    // Grown as modules change; positions and normals lent by the node.
    if (!controller)
        return 0;
    return new (MEMHINT_NONE) scene::CColladaModularSkinnedMesh(database, controller, root, -1, true);
}

CParticleSystemSceneNode* CColladaFactory::createParticleSystem(CColladaDatabase& database, SEmitter* emitter,
                                                                res::vector<res::String>* forceIds,
                                                                IRootSceneNode* root)
{
    if (!emitter)
        return 0;
    CParticleSystemSceneNode* node = new (MEMHINT_NONE) CParticleSystemSceneNode(database, *emitter, forceIds, root);
    // Initialised before the caller can add material records, so nothing in this step may count on
    // them. The material is prepared later, once constructEmitter has filled them in.
    if (node)
        node->initParticleSystem();
    return node;
}

// The three force methods don't test the record: constructForce has ruled out null and chosen the
// method by the record's type. Another caller has to do the same.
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
