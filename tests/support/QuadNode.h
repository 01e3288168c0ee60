#ifndef VELMORA_TEST_SUPPORT_QUAD_NODE_H
#define VELMORA_TEST_SUPPORT_QUAD_NODE_H

// Header only: it needs the scene-node base, which only the test programs
// that use it link.

#include "CMeshBuffer.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"

namespace velmora
{
namespace testing
{

//! A node that draws one unlit coloured quad in its z = 0 plane, from
//! (x0, y0) to (x1, y1), in the solid pass.
class QuadNode : public irr::scene::ISceneNode
{
public:
    QuadNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::video::SColor colour,
             irr::f32 x0 = -6, irr::f32 y0 = 6, irr::f32 x1 = 6, irr::f32 y1 = 14)
        : irr::scene::ISceneNode(parent, manager)
    {
        const irr::f32 corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (const auto& c : corners)
            Buffer.Vertices.push_back(irr::video::S3DVertex(c[0], c[1], 0, 0, 0, -1, colour, 0, 0));
        const irr::u16 indices[6] = {0, 2, 1, 0, 3, 2};
        for (irr::u16 i : indices)
            Buffer.Indices.push_back(i);
        Buffer.recalculateBoundingBox();
        Buffer.Material.Lighting = false;
        Buffer.Material.BackfaceCulling = false;
    }

    void OnRegisterSceneNode() override
    {
        if (isVisible())
            SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_SOLID);
        irr::scene::ISceneNode::OnRegisterSceneNode();
    }
    void render() override
    {
        irr::video::IVideoDriver* driver = SceneManager->getVideoDriver();
        driver->setTransform(irr::video::ETS_WORLD, AbsoluteTransformation);
        driver->setMaterial(Buffer.Material);
        driver->drawMeshBuffer(&Buffer);
    }
    const irr::core::aabbox3df& getBoundingBox() const override { return Buffer.getBoundingBox(); }
    irr::u32 getMaterialCount() const override { return 1; }
    irr::video::SMaterial& getMaterial(irr::u32) override { return Buffer.Material; }

private:
    irr::scene::SMeshBuffer Buffer;
};

} // namespace testing
} // namespace velmora

#endif
