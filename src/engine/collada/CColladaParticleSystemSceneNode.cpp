/*
 * Ties a particle emitter record to the scene graph: the node lists itself with its root, holds
 * the materials of its bindings and offers itself to force nodes. prepareMaterial() turns the
 * material records into shared materials, which getMaterial() then serves by index. attach() needs
 * the named nodes to be in the tree already, because it looks them up under the scene root.
 * Rendering sets transforms and nothing more.
 */
#include "CColladaParticleSystemSceneNode.h"

#include "CForceSceneNode.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace irr
{
namespace collada
{

CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& database, SEmitter& emitter,
                                                   res::vector<res::String>* forceIds, IRootSceneNode* root)
    : scene::ISceneNode(-1), IObject(emitter.id.c_str(), database), ViewMatrix(0), Emitter(&emitter),
      ForceIds(forceIds), Root(root)
{
    if (Root)
        Root->ParticleSystems.push_back(this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    for (u32 i = 0; i < Materials.size(); ++i)
        Materials[i]->drop();
}

void CParticleSystemSceneNode::prepareMaterial()
{
    Materials.reallocate(MaterialRecords.size());
    for (u32 i = 0; i < MaterialRecords.size(); ++i)
    {
        // A material that cannot be built is left out.
        CMaterial* material = CMaterial::share(Database, MaterialRecords[i], Root);
        if (!material)
            continue;
        // Leaving one out closes the gap: if record 1 of 0, 1 and 2 fails, record 2 becomes
        // material 1, so the indices of the two arrays need not match.
        Materials.push_back(material);
    }
}

void CParticleSystemSceneNode::attach(scene::ISceneNode* sceneRoot)
{
    if (!ForceIds || !sceneRoot)
        return;
    Forces.reallocate(static_cast<u32>(ForceIds->count > 0 ? ForceIds->count : 0));
    for (const res::String& id : *ForceIds)
    {
        const char* text = id.c_str();
        // The id's first character is skipped unread, so an empty id must be caught first or the
        // lookup would start past its terminator.
        scene::ISceneNode* node = text && *text ? sceneRoot->getSceneNodeFromUID(text + 1) : 0;
        if (!node)
            continue;
        // Only direct children are looked at, and the type test is what makes the static_cast
        // valid.
        for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
            if ((*it)->getType() == scene::ESNT_COLLADA_FORCE)
                static_cast<particle_system::CForceSceneNode*>(*it)->bind(this);
    }
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, scene::ESNRP_TRANSPARENT);
}

void CParticleSystemSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return;
    if (ViewMatrix)
    {
        scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
        *ViewMatrix = camera ? camera->getViewFrustum()->getTransform(video::ETS_VIEW) : core::IdentityMatrix;
    }
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
}

const core::aabbox3d<f32>& CParticleSystemSceneNode::getBoundingBox() const
{
    static const core::aabbox3d<f32> box(-1, -1, -1, 1, 1, 1);
    return box;
}

const c8* CParticleSystemSceneNode::getUID() const
{
    const c8* id = Emitter->id.c_str();
    return id ? id : "";
}

video::SMaterial& CParticleSystemSceneNode::getMaterial(u32 i)
{
    // Refreshed on each request, so the caller gets the current texture; i must be below
    // getMaterialCount().
    Materials[i]->refreshTexture();
    return Materials[i]->getMaterial();
}

} // namespace collada
} // namespace irr
