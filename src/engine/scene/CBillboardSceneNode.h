#ifndef VELMORA_C_BILLBOARD_SCENE_NODE_H
#define VELMORA_C_BILLBOARD_SCENE_NODE_H

#include "IBillboardSceneNode.h"
#include "S3DVertex.h"
#include "SMaterial.h"

namespace irr
{
namespace scene
{

//! A textured rectangle centred on the node, facing the active camera and
//! turned in place by the node's own rotation. The quad is built in world
//! space at every render.
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
    CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
                        video::SColor colorTop = video::SColor(0xFFFFFFFF),
                        video::SColor colorBottom = video::SColor(0xFFFFFFFF));
    ~CBillboardSceneNode() override;

    //! A component of 0 is stored as 1; the culling box is sized from the
    //! size as given.
    void setSize(const core::dimension2d<f32>& size) override;
    const core::dimension2d<f32>& getSize() const override { return Size; }
    void setColor(const video::SColor& overallColor) override;
    void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
    void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return BBox; }
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return 1; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    //! The shades go to corners 1 and 0 only; the size through setSize.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }
    ISceneNode* clone() override;

    //! The four corners of the last render, in world space.
    const video::S3DVertex* getVertices() const { return vertices; }

private:
    core::dimension2d<f32> Size;
    core::aabbox3d<f32> BBox;
    video::SMaterial Material;
    video::S3DVertex vertices[4];
    u16 indices[6];
};

} // namespace scene
} // namespace irr

#endif
