/*
 * Draws a mesh that the CPU may have deformed into world space, choosing on each draw where the
 * deformed vertices go. When the mesh has no skinned data of its own, render finds a temporary
 * block and points the mesh's render arrays at it. It then sets the world transformation, lets the
 * mesh prepare its buffers, draws those that belong to the current pass and points the arrays
 * back. That order matters, because preparation looks at the arrays and the block is given up
 * after drawing.
 */
#include "CSkinnedMeshSceneNode.h"

#include <climits>

#include "CColladaSkinnedMesh.h"
#include "IMaterialRenderer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "irrProcessBufferHeap.h"

namespace irr
{
namespace collada
{

// Skinned stays null when the mesh is of another kind; render then leaves all the work to the base
// class.
CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
                                             const core::vector3df& position, const core::quaternion& rotation,
                                             const core::vector3df& scale)
    : CColladaMeshSceneNode(mesh, root, node, id, position, rotation, scale),
      Skinned(dynamic_cast<scene::IColladaSkinnedMesh*>(mesh)), OwnBuffer(0), OwnBufferFloats(0)
{
    setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

CSkinnedMeshSceneNode::~CSkinnedMeshSceneNode() { irr::deleteHinted(OwnBuffer); }

void CSkinnedMeshSceneNode::setIsSkinningEnabled(bool on)
{
    if (Skinned)
        Skinned->setIsSkinningEnabled(on);
}

core::matrix4 CSkinnedMeshSceneNode::unskinnedTransform() const
{
    // The downcast is made only for ECMT_SKINNED; a modular skinned mesh takes the null path and
    // is placed by the node's transformation alone.
    const scene::CColladaSkinnedMesh* skin =
        Mesh->getType() == scene::ECMT_SKINNED ? static_cast<const scene::CColladaSkinnedMesh*>(Skinned) : 0;
    if (!skin || skin->isBindShapeIdentity())
        return AbsoluteTransformation;
    if (AbsoluteTransformation.getDefinitelyIdentityMatrix())
        return skin->getBindShape();
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    core::multiplyAffine(m, AbsoluteTransformation, skin->getBindShape());
    return m;
}

void CSkinnedMeshSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!Mesh || !driver)
        return;
    if (!Skinned)
    {
        CColladaMeshSceneNode::render();
        return;
    }
    const bool wantTransparent = SceneManager->getSceneNodeRenderPass() == scene::ESNRP_TRANSPARENT;
    video::S3DVertexComponentArrays& render = Skinned->getRenderArrays();
    const video::S3DVertexComponentArrays& own = Skinned->getSkinBufferArrays();

    // A block to skin into: from the scratch heap, else the node's own.
    void* block = 0;
    bool lent = false;
    // A block is needed only while skinning is on and the mesh holds no skinned positions itself.
    // Vertex count and the presence of normals are read from buffer 0.
    if (Skinned->isSkinningEnabled() && !own.Position.Data && Mesh->getMeshBufferCount() > 0)
    {
        const scene::IMeshBuffer* first = Mesh->getMeshBuffer(0);
        const video::S3DVertexComponentArrays* arrays = scene::componentArraysOf(first);
        const u64 n = first ? first->getVertexCount() : 0;
        const bool normals = arrays && arrays->Normal.Data;
        // Position and normal are interleaved as three floats each, 24 bytes a vertex, or 12
        // without normals. 1000 vertices with normals take 24000 bytes, which is 6000 floats.
        const u32 stride = normals ? 24 : 12;
        if (n > 0)
        {
            const u64 bytes = n * stride;
            // The size is computed in 64 bits and checked first because the heap takes an int; a
            // larger request goes straight to the node's own buffer.
            if (bytes <= static_cast<u64>(INT_MAX))
                block = allocProcessBuffer(static_cast<int>(bytes));
            lent = block != 0;
            if (!block)
            {
                const size_t floats = static_cast<size_t>(bytes / 4);
                // The own buffer only grows, and its old contents are dropped since skinning
                // rewrites them. A failed allocation records size 0, so the next draw that needs
                // the buffer tries again.
                if (OwnBufferFloats < floats)
                {
                    irr::deleteHinted(OwnBuffer);
                    OwnBuffer = new (MEMHINT_NONE) f32[floats];
                    OwnBufferFloats = OwnBuffer ? floats : 0;
                }
                block = OwnBuffer;
            }
        }
        if (block)
        {
            render.Position.Data = block;
            render.Position.Stride = stride;
            render.Normal.Data = normals ? static_cast<u8*>(block) + 12 : 0;
            render.Normal.Stride = normals ? 24 : 0;
        }
    }

    // Skinned vertices are in world space; unskinned ones are placed by the
    // node (in the bind shape).
    const bool skinned = own.Position.Data || (Skinned->isSkinningEnabled() && block);
    driver->setTransform(video::ETS_WORLD, skinned ? core::IdentityMatrix : unskinnedTransform());

    // For this step skinsAt holds only while the render and own position pointers differ, so the
    // block has to be installed before this call.
    Mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_RENDER);

    const u32 count = Mesh->getMeshBufferCount();
    for (u32 i = 0; i < count; ++i)
    {
        scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        const video::SMaterial* material = buffer ? drawingMaterial(i) : 0;
        if (!material)
            continue;
        // A material type without a renderer counts as opaque and is drawn outside the transparent
        // pass.
        video::IMaterialRenderer* renderer = driver->getMaterialRenderer(material->MaterialType);
        const bool transparent = renderer && renderer->isTransparent();
        if (transparent != wantTransparent)
            continue;
        driver->setMaterial(*material);
        driver->drawMeshBuffer(buffer);
    }

    if (block)
    {
        // Only a heap block goes back here; the node's own buffer is kept for later draws. The
        // render arrays are then reset so that they don't point into released memory.
        if (lent)
            releaseProcessBuffer(block);
        render.Position.Data = own.Position.Data;
        render.Position.Stride = own.Position.Stride;
        render.Normal.Data = own.Normal.Data;
        render.Normal.Stride = own.Normal.Stride;
    }
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

} // namespace collada
} // namespace irr
