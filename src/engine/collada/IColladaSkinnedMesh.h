#ifndef VELMORA_I_COLLADA_SKINNED_MESH_H
#define VELMORA_I_COLLADA_SKINNED_MESH_H

#include "CColladaMeshBuffer.h"
#include "IColladaMesh.h"
#include "S3DVertexComponentArrays.h"

namespace irr
{
namespace scene
{

//! The base of the skinned meshes. The skinned-mesh node reads the skinning
//! flag and the skin buffer's pointers, and lends a block through the render
//! arrays while it draws.
class IColladaSkinnedMesh : public IColladaMesh
{
public:
    explicit IColladaSkinnedMesh(const collada::CColladaDatabase& database)
        : IColladaMesh(database), SkinningEnabled(true)
    {
        setDefaultComponentArrays(SkinBufferArrays);
        setDefaultComponentArrays(RenderArrays);
    }

    using IMesh::getMeshBuffer;
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
    void setBoundingBox(const core::aabbox3df&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    //! Deforms the vertices by the joints into the render arrays.
    virtual void skin() = 0;
    virtual void setIsSkinningEnabled(bool on) { SkinningEnabled = on; }

    bool isSkinningEnabled() const { return SkinningEnabled; }
    //! The mesh's own skinned data: no position while it skins into a block
    //! its node lends.
    const video::S3DVertexComponentArrays& getSkinBufferArrays() const { return SkinBufferArrays; }
    //! What the mesh's proxies show.
    video::S3DVertexComponentArrays& getRenderArrays() { return RenderArrays; }
    const video::S3DVertexComponentArrays& getRenderArrays() const { return RenderArrays; }

protected:
    //! Whether a prepare step skins: registration when the mesh shows its
    //! own skinned data, drawing when it shows a block the node lends.
    bool skinsAt(E_PREPARE_BUFFER_STEP step) const
    {
        const void* render = RenderArrays.Position.Data;
        const void* own = SkinBufferArrays.Position.Data;
        if (step == EPBS_REGISTER)
            return render && render == own;
        return step == EPBS_RENDER && render != own;
    }

    bool SkinningEnabled;
    video::S3DVertexComponentArrays SkinBufferArrays;
    video::S3DVertexComponentArrays RenderArrays;
};

} // namespace scene
} // namespace irr

#endif
