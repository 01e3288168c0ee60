#ifndef VELMORA_S_MESH_H
#define VELMORA_S_MESH_H

#include "IMesh.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{

//! The plain mesh: holds one reference on each of its buffers. Its box is set
//! by whoever builds it, never recomputed from the buffers.
struct SMesh : public IMesh
{
    SMesh() {}

    ~SMesh() override
    {
        for (u32 i = 0; i < MeshBuffers.size(); ++i)
            MeshBuffers[i]->drop();
    }

    u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
    //! Not range-checked: index must be below the count.
    IMeshBuffer* getMeshBuffer(u32 index) const override { return MeshBuffers[index]; }

    //! Searches from the last buffer to the first, so the highest index wins.
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
    {
        for (u32 i = MeshBuffers.size(); i > 0; --i)
            if (material == MeshBuffers[i - 1]->getMaterial())
                return MeshBuffers[i - 1];
        return 0;
    }

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

    //! Takes a reference on the buffer; null is ignored.
    void addMeshBuffer(IMeshBuffer* buf)
    {
        if (!buf)
            return;
        buf->grab();
        MeshBuffers.push_back(buf);
    }

    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override
    {
        for (u32 i = 0; i < MeshBuffers.size(); ++i)
            MeshBuffers[i]->getMaterial().setFlag(flag, newvalue);
    }

    core::stringc getUserProperty() const override { return UserProperty; }

    core::stringc UserProperty;
    core::array<IMeshBuffer*> MeshBuffers;
    core::aabbox3df BoundingBox;

private:
    SMesh(const SMesh&);
    SMesh& operator=(const SMesh&);
};

} // namespace scene
} // namespace irr

#endif
