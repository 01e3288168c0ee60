// Drawing of the base driver: the primitives draw nothing (drawVertexPrimitiveList
// only counts), the conveniences are built on the primitives through the
// interface so that a derived driver supplies only those.
#include "CNullDriver.h"

#include <cmath>

namespace irr
{
namespace video
{

// The base renders nothing and only adds to two running totals, so one call with 12 triangles
// raises PrimitivesDrawn by 12 and DrawCalls by 1. primCount is a number of primitives, not of
// indices. An override that does not call this body has to keep the totals itself.
void CNullDriver::drawVertexPrimitiveList(const void*, u32, const void*, u32 primCount,
                                          E_VERTEX_TYPE, scene::E_PRIMITIVE_TYPE, E_INDEX_TYPE)
{
    PrimitivesDrawn += primCount;
    ++DrawCalls;
}

// The vertices travel on as an untyped pointer, so the EVT_ tag is what tells the receiver their
// layout and must match the parameter type. The same holds for EIT_16BIT and the u16 indices. A
// list uses three indices per triangle, so triangleCount 12 needs 36 of them.
void CNullDriver::drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount,
                                          const u16* indexList, u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_STANDARD,
                            scene::EPT_TRIANGLES, EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount,
                                          const u16* indexList, u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_2TCOORDS,
                            scene::EPT_TRIANGLES, EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount,
                                          const u16* indexList, u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_TANGENTS,
                            scene::EPT_TRIANGLES, EIT_16BIT);
}

// A fan shares its first vertex among its triangles, so n triangles need n + 2 indices, not 3n: 4
// triangles take 6. The count passed on is still the number of triangles.
void CNullDriver::drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount,
                                         const u16* indexList, u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_STANDARD,
                            scene::EPT_TRIANGLE_FAN, EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount,
                                         const u16* indexList, u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_2TCOORDS,
                            scene::EPT_TRIANGLE_FAN, EIT_16BIT);
}

// draw3DTriangle and draw3DBox send their edges through here, so overriding this one method is
// enough to make both visible.
void CNullDriver::draw3DLine(const core::vector3df&, const core::vector3df&, SColor)
{
}

void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
    draw3DLine(triangle.pointA, triangle.pointB, color);
    draw3DLine(triangle.pointB, triangle.pointC, color);
    draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3d<f32>& box, SColor color)
{
    // Corners from the middle and half diagonal: index bit 2 picks -diag on X,
    // bit 0 -diag on Y, bit 1 -diag on Z.
    const core::vector3df middle = (box.MinEdge + box.MaxEdge) * 0.5f;
    // This points from the middle to MinEdge, so for an ordered box its components are negative or
    // zero. For a box from 0 to 2 on each axis, middle is 1 and diag is -1: c[0] is (0,0,0), c[7]
    // is (2,2,2) and c[5], with bits 2 and 0 set, is (2,2,0).
    const core::vector3df diag = middle - box.MaxEdge;
    core::vector3df c[8];
    for (u32 i = 0; i < 8; ++i)
        c[i] = core::vector3df(middle.X + ((i & 4) ? -diag.X : diag.X),
                               middle.Y + ((i & 1) ? -diag.Y : diag.Y),
                               middle.Z + ((i & 2) ? -diag.Z : diag.Z));

    // The two corners of an edge differ in exactly one index bit, hence along one axis. The first
    // four pairs ring the side with bit 0 set, the next four the opposite side, and the last four
    // join the two along Y. Changing the bit meaning above means rebuilding this table.
    static const u32 edges[12][2] = {{5, 1}, {1, 3}, {3, 7}, {7, 5}, {0, 2}, {2, 6},
                                     {6, 4}, {4, 0}, {1, 0}, {3, 2}, {7, 6}, {5, 4}};
    for (u32 e = 0; e < 12; ++e)
        draw3DLine(c[edges[e][0]], c[edges[e][1]], color);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
    if (!texture)
        return;
    draw2DImage(texture, destPos,
                core::rect<s32>(core::position2d<s32>(0, 0), texture->getOriginalSize()), 0,
                SColor(0xFFFFFFFF), false);
}

// The whole-image and the row overloads both end in this one, so a driver that overrides it gets
// them as well.
void CNullDriver::draw2DImage(const ITexture*, const core::position2d<s32>&, const core::rect<s32>&,
                              const core::rect<s32>*, SColor, bool)
{
}

// Draws a row of pieces of one texture from left to right, as for the glyphs of a text. Y stays
// fixed and clipRect applies to each piece alike. An empty index array draws nothing.
void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32> >& sourceRects,
                              const core::array<s32>& indices, s32 kerningWidth,
                              const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
    core::position2d<s32> target(pos);
    for (u32 i = 0; i < indices.size(); ++i)
    {
        // An index outside the source rectangles ends the row.
        const s32 index = indices[i];
        if (index < 0 || (u32)index >= sourceRects.size())
            break;
        draw2DImage(texture, target, sourceRects[index], clipRect, color, useAlphaChannelOfTexture);
        // With pos.X 10, kerningWidth 1 and pieces 8 and 6 wide, the first lands at 10, the second
        // at 19, and a third would start at 26.
        target.X += sourceRects[index].getWidth() + kerningWidth;
    }
}

void CNullDriver::draw2DImage(const ITexture*, const core::rect<s32>&, const core::rect<s32>&,
                              const core::rect<s32>*, const SColor*, bool)
{
}

void CNullDriver::draw2DImage(const ITexture*, const core::rect<s32>&, const core::rect<s32>&,
                              const core::matrix4&, const core::rect<s32>*, const SColor*, bool)
{
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DRectangle(const core::rect<s32>&, SColor, SColor, SColor, SColor,
                                  const core::rect<s32>*)
{
}

void CNullDriver::draw2DLine(const core::position2d<s32>&, const core::position2d<s32>&, SColor)
{
}

// The outline is made of count straight lines. Offsets are truncated toward zero, so with radius
// 11 and count 3 the corners lie at (0,11), (9,-5) and (-9,-5) from the centre. A count of 2 draws
// the same line twice, and anything lower draws nothing.
void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
    if (count < 2)
        return;

    // Corners start straight below the centre (y grows downwards); each edge
    // runs from a corner back to the one before it, the last closes the ring.
    core::position2d<s32> first;
    core::position2d<s32> previous;
    for (s32 j = 0; j < count; ++j)
    {
        const f32 angle = (f32)j / (f32)count * 6.2831855f;
        const core::position2d<s32> corner(center.X + (s32)(std::sin((f64)angle) * radius),
                                           center.Y + (s32)(std::cos((f64)angle) * radius));
        if (j == 0)
            first = corner;
        else
            draw2DLine(corner, previous, color);
        previous = corner;
    }
    draw2DLine(previous, first, color);
}

void CNullDriver::drawStencilShadowVolume(const core::vector3df*, s32, bool)
{
}

void CNullDriver::drawStencilShadow(bool, SColor, SColor, SColor, SColor)
{
}

} // namespace video
} // namespace irr
