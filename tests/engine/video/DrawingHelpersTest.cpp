/*
 * Runs the 2D and 3D drawing helpers on a driver that records primitive calls instead of drawing
 * them, then compares the records with expected geometry, colours and types. Each test makes its
 * own driver, calls a helper and reads Calls, or callsOf for one kind of call. The order of the
 * records matters in many checks, since the index of a record stands for one step of the helper.
 */
#include "CRecordingVideoDriver.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::video;

typedef CRecordingVideoDriver Rec;

TEST(DrawingHelpers, PolygonOfFourStartsBelowTheCentreAndLinksEachCornerToThePreviousOne)
{
    Rec d;
    d.draw2DPolygon(core::position2d<s32>(100, 100), 10.0f, SColor(0xFF00FF00), 4);
    const std::vector<Rec::SCall> lines = d.callsOf(Rec::ECK_LINE_2D);
    ASSERT_EQ(4u, lines.size());
    // Corners in the order they are computed, with y growing downwards. The first lies the full 10
    // pixels from the centre, the other three 9, so the comparison is exact to the pixel.
    const core::position2d<s32> c[4] = {{100, 110}, {109, 100}, {100, 91}, {91, 100}};
    // Edge i starts at the newer corner and ends at the one before it: 1 to 0, 2 to 1, 3 to 2. The
    // last edge closes the ring from corner 3 to corner 0.
    const int from[4] = {1, 2, 3, 3};
    const int to[4] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(c[from[i]], lines[i].Start2D) << "edge " << i;
        EXPECT_EQ(c[to[i]], lines[i].End2D) << "edge " << i;
        EXPECT_EQ(0xFF00FF00u, lines[i].Colors[0].color);
    }
}

TEST(DrawingHelpers, PolygonNeedsTwoCorners)
{
    // One corner, none or a negative count must record nothing at all, not even a closing edge.
    for (s32 count : {1, 0, -3})
    {
        Rec d;
        d.draw2DPolygon(core::position2d<s32>(0, 0), 10.0f, SColor(0xFFFFFFFF), count);
        EXPECT_TRUE(d.Calls.empty()) << count;
    }
    Rec d;
    d.draw2DPolygon(core::position2d<s32>(0, 0), 10.0f, SColor(0xFFFFFFFF), 2);
    // Two corners give one link and the closing edge, so two lines are recorded.
    EXPECT_EQ(2u, d.callsOf(Rec::ECK_LINE_2D).size());
}

namespace
{
// Three source rectangles side by side, 5, 7 and 9 wide. The widths differ so that a wrong index
// shows up as a wrong position in the row.
core::array<core::rect<s32> > widths579()
{
    core::array<core::rect<s32> > r;
    r.push_back(core::rect<s32>(0, 0, 5, 8));
    r.push_back(core::rect<s32>(5, 0, 12, 8));
    r.push_back(core::rect<s32>(12, 0, 21, 8));
    return r;
}
} // namespace

TEST(DrawingHelpers, KernedRowAdvancesByWidthPlusKerning)
{
    Rec d;
    CTestTexture* tex = new (MEMHINT_NONE) CTestTexture("font", core::dimension2d<s32>(32, 8));
    core::array<s32> indices;
    indices.push_back(2);
    indices.push_back(0);
    indices.push_back(1);
    const core::rect<s32> clip(0, 0, 100, 100);
    d.draw2DImage(tex, core::position2d<s32>(40, 7), widths579(), indices, 1, &clip, SColor(0x80FFFFFF), true);

    const std::vector<Rec::SCall> images = d.callsOf(Rec::ECK_IMAGE_2D);
    ASSERT_EQ(3u, images.size());
    // The row starts at 40. Index 2 is 9 wide, so with a kerning of 1 the next image is at 40 + 9
    // + 1 = 50; index 0 is 5 wide, which gives 50 + 5 + 1 = 56.
    const s32 xs[3] = {40, 50, 56};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(core::position2d<s32>(xs[i], 7), images[i].Start2D);
        EXPECT_EQ(widths579()[indices[i]], images[i].SourceRect);
        EXPECT_EQ(tex, images[i].Texture);
        EXPECT_TRUE(images[i].HasClip);
        EXPECT_EQ(clip, images[i].Clip);
        EXPECT_EQ(0x80FFFFFFu, images[i].Colors[0].color);
        EXPECT_TRUE(images[i].UseAlpha);
    }
    // Textures are reference counted: this gives back the reference that came with new, once the
    // pointer comparisons are done.
    tex->drop();
}

TEST(DrawingHelpers, KernedRowStopsAtAnIndexOutsideTheSources)
{
    // The first index past the three sources, a negative one and one far outside.
    for (s32 bad : {3, -1, 1000})
    {
        Rec d;
        core::array<s32> indices;
        indices.push_back(1);
        indices.push_back(bad);
        // A valid index after the bad one proves that the row ends there: if the bad index were
        // merely skipped, two images would be recorded.
        indices.push_back(0);
        d.draw2DImage(0, core::position2d<s32>(0, 0), widths579(), indices, 0, 0, SColor(0xFFFFFFFF), false);
        const std::vector<Rec::SCall> images = d.callsOf(Rec::ECK_IMAGE_2D);
        ASSERT_EQ(1u, images.size()) << bad;
        EXPECT_EQ(nullptr, images[0].Texture); // a null texture is passed on
    }
    Rec d;
    d.draw2DImage(0, core::position2d<s32>(0, 0), widths579(), core::array<s32>(), 0, 0,
                  SColor(0xFFFFFFFF), false);
    EXPECT_TRUE(d.Calls.empty());
}

TEST(DrawingHelpers, WholeImageAtAPosition)
{
    Rec d;
    // Unlike the indexed form, this one records nothing for a null texture; its source rectangle
    // is the size of the texture.
    d.draw2DImage(0, core::position2d<s32>(3, 4));
    EXPECT_TRUE(d.Calls.empty());

    CTestTexture* tex = new (MEMHINT_NONE) CTestTexture("Title.TGA", core::dimension2d<s32>(64, 32));
    // The texture holds its name in lower case, so a lookup by name has to use that form.
    EXPECT_STREQ("title.tga", tex->getName().c_str());
    d.draw2DImage(tex, core::position2d<s32>(3, 4));
    ASSERT_EQ(1u, d.Calls.size());
    const Rec::SCall& c = d.Calls[0];
    EXPECT_EQ(Rec::ECK_IMAGE_2D, c.Kind);
    EXPECT_EQ(core::position2d<s32>(3, 4), c.Start2D);
    EXPECT_EQ(core::rect<s32>(0, 0, 64, 32), c.SourceRect);
    // The short call implies no clipping, opaque white and no alpha.
    EXPECT_FALSE(c.HasClip);
    EXPECT_EQ(0xFFFFFFFFu, c.Colors[0].color);
    EXPECT_FALSE(c.UseAlpha);
    tex->drop();
}

TEST(DrawingHelpers, OneColourRectangleUsesTheFourColourForm)
{
    Rec d;
    const core::rect<s32> clip(1, 2, 3, 4);
    d.draw2DRectangle(SColor(0x11223344), core::rect<s32>(5, 6, 7, 8), &clip);
    ASSERT_EQ(1u, d.Calls.size());
    EXPECT_EQ(Rec::ECK_RECTANGLE_2D, d.Calls[0].Kind);
    EXPECT_EQ(core::rect<s32>(5, 6, 7, 8), d.Calls[0].DestRect);
    EXPECT_EQ(clip, d.Calls[0].Clip);
    // The single colour must reach all four corners, or the rectangle would show a gradient.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0x11223344u, d.Calls[0].Colors[i].color);
}

TEST(DrawingHelpers, IndexedTrianglesGoToTheVertexListWithTheirTypes)
{
    Rec d;
    const u16 idx[12] = {};
    // Standard vertices are read (the recording driver copies the list).
    const S3DVertex standard[6];
    // v0 points at six real vertices, enough for the largest count passed with it. v1 and v2 only
    // borrow the address of the index array to select the overload by type; no vertices lie behind
    // them, so they must not be read.
    const S3DVertex* v0 = standard;
    const S3DVertex2TCoords* v1 = reinterpret_cast<const S3DVertex2TCoords*>(idx);
    const S3DVertexTangents* v2 = reinterpret_cast<const S3DVertexTangents*>(idx);
    d.drawIndexedTriangleList(v0, 3, idx, 1);
    d.drawIndexedTriangleList(v1, 4, idx, 2);
    d.drawIndexedTriangleList(v2, 5, idx, 3);
    d.drawIndexedTriangleFan(v0, 6, idx, 4);
    d.drawIndexedTriangleFan(v1, 7, idx, 5);

    const struct
    {
        E_VERTEX_TYPE v;
        scene::E_PRIMITIVE_TYPE p;
    } expected[5] = {{EVT_STANDARD, scene::EPT_TRIANGLES},    {EVT_2TCOORDS, scene::EPT_TRIANGLES},
                     {EVT_TANGENTS, scene::EPT_TRIANGLES},    {EVT_STANDARD, scene::EPT_TRIANGLE_FAN},
                     {EVT_2TCOORDS, scene::EPT_TRIANGLE_FAN}};
    ASSERT_EQ(5u, d.Calls.size());
    for (u32 i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i].v, d.Calls[i].VertexType) << i;
        EXPECT_EQ(expected[i].p, d.Calls[i].PrimitiveType) << i;
        EXPECT_EQ(EIT_16BIT, d.Calls[i].IndexType);
        // Call i was given i + 3 vertices and i + 1 primitives, so a swapped pair of arguments or
        // a record out of order fails.
        EXPECT_EQ(i + 3, d.Calls[i].VertexCount);
        EXPECT_EQ(i + 1, d.Calls[i].PrimitiveCount);
        // Compares addresses: the helpers hand on the caller's index array itself.
        EXPECT_EQ(idx, d.Calls[i].Indices);
    }
    EXPECT_EQ(5, d.Calls[3].PrimitiveType); // a fan is primitive type 5
}

TEST(DrawingHelpers, TriangleAndBoxOutlines)
{
    Rec d;
    const core::vector3df a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    d.draw3DTriangle(core::triangle3df(a, b, c), SColor(0xFFFF0000));
    ASSERT_EQ(3u, d.Calls.size());
    // The outline runs a to b, b to c, c to a, each edge starting where the last one ended.
    EXPECT_EQ(a, d.Calls[0].Start3D);
    EXPECT_EQ(b, d.Calls[0].End3D);
    EXPECT_EQ(b, d.Calls[1].Start3D);
    EXPECT_EQ(c, d.Calls[1].End3D);
    EXPECT_EQ(c, d.Calls[2].Start3D);
    EXPECT_EQ(a, d.Calls[2].End3D);

    // Drops the three triangle edges, so that the records below belong to the box alone.
    d.clearRecords();
    // The six bounds are all different, so a coordinate taken from the wrong axis fails the corner
    // checks.
    d.draw3DBox(core::aabbox3d<f32>(core::vector3df(-1, 2, 3), core::vector3df(4, 5, 6)), SColor(0xFF0000FF));
    const std::vector<Rec::SCall> lines = d.callsOf(Rec::ECK_LINE_3D);
    ASSERT_EQ(12u, lines.size());
    // Every edge is axis-parallel, joins two corners of the box, and each of
    // the twelve is different.
    for (u32 i = 0; i < 12; ++i)
    {
        const core::vector3df& s = lines[i].Start3D;
        const core::vector3df& e = lines[i].End3D;
        for (const core::vector3df* p : {&s, &e})
        {
            EXPECT_TRUE(p->X == -1 || p->X == 4);
            EXPECT_TRUE(p->Y == 2 || p->Y == 5);
            EXPECT_TRUE(p->Z == 3 || p->Z == 6);
        }
        // Exactly one axis may differ: 0 would be an edge without length, 2 or 3 a diagonal.
        EXPECT_EQ(1, (s.X != e.X) + (s.Y != e.Y) + (s.Z != e.Z)) << i;
        // Direction is ignored in the comparison. A box has just twelve edges, so twelve valid
        // ones without a repeat cover it completely.
        for (u32 j = 0; j < i; ++j)
            EXPECT_FALSE((lines[j].Start3D == s && lines[j].End3D == e) ||
                         (lines[j].Start3D == e && lines[j].End3D == s))
                << i << " repeats " << j;
        EXPECT_EQ(0xFF0000FFu, lines[i].Colors[0].color);
    }
}
