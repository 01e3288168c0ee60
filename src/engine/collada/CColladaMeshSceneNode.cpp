/*
 * Draws a mesh in up to two passes, solid and transparent, using the node's own materials or,
 * where there are none, those of the mesh buffers. prepareMaterial fills the materials and raises
 * MaterialsChanged; the next OnRegisterSceneNode of a visible node sorts the buffers by
 * transparency and registers the node for the passes it needs. render then draws the buffers whose
 * flag matches the current pass, so a changed transparency takes effect only after
 * MaterialsChanged is raised again.
 */
#include "CColladaMeshSceneNode.h"

#include <typeinfo>

#include "CColladaMesh.h"
#include "CMaterial.h"
#include "CRootSceneNode.h"
#include "IMaterialRenderer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace irr
{
namespace scene
{

CColladaMeshSceneNode::CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* node,
                                             s32 id, const core::vector3df& position,
                                             const core::quaternion& rotation, const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), Node(node), Mesh(mesh), Root(root), ReadOnlyMaterials(false),
      MaterialsChanged(true), TransparentCount(0), SolidCount(0)
{
    // Paired with the drop in the destructor; Node and Root are kept without a reference.
    if (Mesh)
        Mesh->grab();
}

CColladaMeshSceneNode::~CColladaMeshSceneNode()
{
    for (u32 i = 0; i < Materials.size(); ++i)
        if (Materials[i])
            Materials[i]->drop();
    if (Mesh)
        Mesh->drop();
}

// Entries are appended, so Materials must be empty on entry for slot i to belong to buffer i.
void CColladaMeshSceneNode::prepareMaterial()
{
    if (!Mesh)
        return;
    const u32 n = Mesh->getMeshBufferCount();
    Materials.reallocate(n);
    for (u32 i = 0; i < n; ++i)
    {
        // The binding list may be shorter than the buffer count; a buffer past its end counts as
        // unbound.
        const collada::SMaterial* binding =
            i < Mesh->getMaterialBindings().size() ? Mesh->getMaterialBindings()[i] : 0;
        collada::CMaterial* material =
            collada::CMaterial::share(Mesh->getDatabase(), const_cast<collada::SMaterial*>(binding), Root);
        // A buffer without a material keeps a null slot and draws with its
        // own material.
        Materials.push_back(material);
    }
    MaterialsChanged = true;
}

// Needs a mesh. The result is null only if the fallback is taken and the mesh has no buffer at i.
const video::SMaterial* CColladaMeshSceneNode::drawingMaterial(u32 i)
{
    if (ReadOnlyMaterials || i >= Materials.size() || !Materials[i])
    {
        IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        return buffer ? &buffer->getMaterial() : 0;
    }
    Materials[i]->refreshTexture();
    return &Materials[i]->getMaterial();
}

// Without a driver or renderer a buffer counts as solid. Three buffers of which the second is
// transparent give flags 0, 1, 0, a SolidCount of 2 and a TransparentCount of 1.
void CColladaMeshSceneNode::onMaterialChanged()
{
    TransparentCount = 0;
    SolidCount = 0;
    const u32 n = Mesh ? Mesh->getMeshBufferCount() : 0;
    Transparent.set_used(n);
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    for (u32 i = 0; i < n; ++i)
    {
        bool transparent = false;
        const video::SMaterial* material = drawingMaterial(i);
        if (material && driver)
        {
            video::IMaterialRenderer* renderer = driver->getMaterialRenderer(material->MaterialType);
            transparent = renderer && renderer->isTransparent();
        }
        Transparent[i] = transparent ? 1 : 0;
        if (transparent)
            ++TransparentCount;
        else
            ++SolidCount;
    }
}

void CColladaMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // While the node is hidden the flag stays raised, so the sorting is put off and not lost.
    if (MaterialsChanged)
    {
        onMaterialChanged();
        MaterialsChanged = false;
    }
    bool accepted = false;
    if (SceneManager)
    {
        // The passes are registered independently, so a mixed mesh asks for both. The mesh
        // prepares its buffers if at least one request was accepted.
        if (SolidCount > 0)
            accepted = SceneManager->registerNodeForRendering(this, ESNRP_SOLID) != 0;
        if (TransparentCount > 0 && SceneManager->registerNodeForRendering(this, ESNRP_TRANSPARENT) != 0)
            accepted = true;
    }
    if (accepted && Mesh)
        Mesh->onPrepareBuffersForRendering(IColladaMesh::EPBS_REGISTER);
    ISceneNode::OnRegisterSceneNode();
}

void CColladaMeshSceneNode::OnAnimate(u32 timeMs)
{
    if (!isVisible())
        return;
    ISceneNode::OnAnimate(timeMs);
    if (Mesh)
        Mesh->OnAnimate(timeMs);
}

E_STILL_ANIMATION CColladaMeshSceneNode::getStillAnimation() const
{
    // Exact types are compared because a derived node or mesh may animate in ways unknown here;
    // those answer ESA_NEVER.
    if (typeid(*this) != typeid(CColladaMeshSceneNode))
        return ESA_NEVER;
    return !Mesh || typeid(*Mesh) == typeid(CColladaMesh) ? ESA_WHOLE : ESA_NEVER;
}

void CColladaMeshSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!Mesh || !driver)
        return;
    // A pass other than the transparent one is treated as solid.
    const char wanted = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT ? 1 : 0;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    Mesh->onPrepareBuffersForRendering(IColladaMesh::EPBS_RENDER);
    const u32 n = Mesh->getMeshBufferCount();
    // The second bound matters if the mesh has gained buffers since the last sorting; they have no
    // flag yet and are not drawn.
    for (u32 i = 0; i < n && i < Transparent.size(); ++i)
    {
        if (Transparent[i] != wanted)
            continue;
        IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        const video::SMaterial* material = buffer ? drawingMaterial(i) : 0;
        if (!material)
            continue;
        driver->setMaterial(*material);
        driver->drawMeshBuffer(buffer);
    }
}

const core::aabbox3d<f32>& CColladaMeshSceneNode::getBoundingBox() const
{
    static const core::aabbox3d<f32> none(0, 0, 0, 0, 0, 0);
    return Mesh ? Mesh->getBoundingBox() : none;
}

const c8* CColladaMeshSceneNode::getUID() const
{
    // The scene node record takes precedence; the mesh's id serves only when there is no record.
    const c8* uid = Node ? Node->uid.c_str() : (Mesh ? Mesh->getId() : 0);
    return uid ? uid : "";
}

// The index must lie within Materials, which prepareMaterial fills. ReadOnlyMaterials is not
// consulted here, unlike in drawingMaterial.
video::SMaterial& CColladaMeshSceneNode::getMaterial(u32 i)
{
    // A buffer without a material of the node shows its own.
    if (!Materials[i])
        return Mesh->getMeshBuffer(i)->getMaterial();
    Materials[i]->refreshTexture();
    return Materials[i]->getMaterial();
}

} // namespace scene
} // namespace irr
