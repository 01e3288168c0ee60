#ifndef VELMORA_S_ANIMATED_MESH_H
#define VELMORA_S_ANIMATED_MESH_H

#include "IAnimatedMesh.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{

//! The plain animated mesh: one mesh per frame, one reference on each. Its
//! buffer queries answer for frame 0 whatever frame is shown.
struct SAnimatedMesh : public IAnimatedMesh
{
    SAnimatedMesh() : BoundingBox(0.f, 0.f, 0.f, 0.f, 0.f, 0.f), Type(EAMT_UNKNOWN) {}

    ~SAnimatedMesh() override
    {
        for (u32 i = 0; i < Meshes.size(); ++i)
            Meshes[i]->drop();
    }

    u32 getFrameCount() const override { return Meshes.size(); }

    //! Null without frames; frame is not range-checked, the rest is not used.
    IMesh* getMesh(s32 frame, s32 = 255, s32 = -1, s32 = -1) override
    {
        if (Meshes.empty())
            return 0;
        return Meshes[(u32)frame];
    }

    //! Takes a reference on the mesh; null is ignored.
    void addMesh(IMesh* mesh)
    {
        if (!mesh)
            return;
        mesh->grab();
        Meshes.push_back(mesh);
    }

    //! The first frame's box merged with every further frame's; the origin
    //! alone without frames.
    void recalculateBoundingBox()
    {
        BoundingBox.reset(0.f, 0.f, 0.f);
        if (Meshes.empty())
            return;
        BoundingBox = Meshes[0]->getBoundingBox();
        for (u32 i = 1; i < Meshes.size(); ++i)
        {
            const core::aabbox3df& b = Meshes[i]->getBoundingBox();
            BoundingBox.addInternalPoint(b.MaxEdge);
            BoundingBox.addInternalPoint(b.MinEdge);
        }
    }

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    E_ANIMATED_MESH_TYPE getMeshType() const override { return Type; }

    u32 getMeshBufferCount() const override { return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount(); }
    IMeshBuffer* getMeshBuffer(u32 index) const override
    {
        return Meshes.empty() ? 0 : Meshes[0]->getMeshBuffer(index);
    }
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
    {
        return Meshes.empty() ? 0 : Meshes[0]->getMeshBuffer(material);
    }

    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override
    {
        for (u32 i = 0; i < Meshes.size(); ++i)
            Meshes[i]->setMaterialFlag(flag, newvalue);
    }

    core::aabbox3df BoundingBox;
    core::array<IMesh*> Meshes;
    E_ANIMATED_MESH_TYPE Type;

private:
    SAnimatedMesh(const SAnimatedMesh&);
    SAnimatedMesh& operator=(const SAnimatedMesh&);
};

} // namespace scene
} // namespace irr

#endif
