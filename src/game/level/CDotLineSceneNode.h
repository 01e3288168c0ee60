#ifndef VELMORA_C_DOT_LINE_SCENE_NODE_H
#define VELMORA_C_DOT_LINE_SCENE_NODE_H

// A row of small textured squares (dots) spaced evenly from one world point
// to another, each facing the game scene's active camera. Platforms, light
// balls and satellites show their paths with it.

#include "ISceneNode.h"
#include "S3DVertex.h"
#include "SMaterial.h"

namespace irr
{
namespace video
{
class IVideoDriver;
}
} // namespace irr

class CDotLineSceneNode : public irr::scene::ISceneNode
{
public:
    //! Dots are drawn in one call with 16-bit indices, four vertices each.
    static const int k_maxDots = 16384;

    //! A node without parent at start; the texture comes from the game
    //! scene's driver. A count of 0 or less makes a line that draws nothing;
    //! one above k_maxDots is drawn as k_maxDots dots between the same ends.
    CDotLineSceneNode(const char* texture, const irr::core::vector3df& start, const irr::core::vector3df& end,
                      int count);
    ~CDotLineSceneNode() override;

    //! Moves the ends (the dots move at the next render); the node's
    //! position stays.
    void ResetVertics(const irr::core::vector3df& start, const irr::core::vector3df& end);

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_Box; }
    //! The box is in world coordinates already.
    const irr::core::aabbox3d<irr::f32>& getTransformedBoundingBox() const override { return m_Box; }
    irr::video::SMaterial& getMaterial(irr::u32 i) override;
    irr::u32 getMaterialCount() const override { return 1; }
    irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_BILLBOARD; }

    const irr::core::vector3df& getStart() const { return m_Start; }
    const irr::core::vector3df& getEnd() const { return m_End; }
    //! The number of dots drawn.
    int getDotCount() const { return m_DotCount; }
    const irr::video::S3DVertex* getVertices() const { return m_pVertices; }
    const irr::u16* getIndices() const { return m_pIndices; }

private:
    CDotLineSceneNode(const CDotLineSceneNode&) = delete;
    CDotLineSceneNode& operator=(const CDotLineSceneNode&) = delete;

    void rebuildBox();

    irr::core::vector3df m_Start;
    irr::core::vector3df m_End;
    int m_DotCount;
    irr::core::aabbox3d<irr::f32> m_Box;
    irr::video::SMaterial m_Material;
    irr::video::S3DVertex* m_pVertices;
    irr::u16* m_pIndices;
    //! The driver that gave the texture; it outlives the scene's nodes.
    irr::video::IVideoDriver* m_pDriver;
};

#endif
