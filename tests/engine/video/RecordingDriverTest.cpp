/*
 * Drives the recording video driver through state changes and draw calls, then reads its public
 * lists to check what it kept. State set beforehand, such as the world matrix, the material or the
 * render target, is stored with each draw, so a test sets state first, draws next and inspects
 * last. The driver still answers as a real one does for transforms, lights, renderers and
 * textures, and those answers are checked beside the records. Each test builds its own driver, so
 * the counts start from nothing.
 */
#include "CRecordingVideoDriver.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::video;

typedef CRecordingVideoDriver Rec;

TEST(RecordingDriver, RecordsStateWithEachDrawCall)
{
    Rec d;
    core::matrix4 world;
    world.setTranslation(core::vector3df(1, 2, 3));
    d.setTransform(ETS_WORLD, world);
    SMaterial m;
    m.MaterialType = EMT_TRANSPARENT_ADD_COLOR;
    d.setMaterial(m);
    // The null vertex and index pointers are accepted, as only the counts matter here: 4 vertices
    // and 2 triangles. The null mesh buffer on the next line is recorded as a call too.
    d.drawVertexPrimitiveList(0, 4, 0, 2, EVT_2TCOORDS, scene::EPT_TRIANGLES, EIT_16BIT);
    d.drawMeshBuffer(0);

    ASSERT_EQ(1u, d.TransformCalls.size());
    EXPECT_EQ(ETS_WORLD, d.TransformCalls[0].State);
    // The translation sits in elements 12 to 14, so z = 3 is read at index 14 and, in the recorded
    // call below, y = 2 at index 13.
    EXPECT_EQ(3.0f, d.getTransform(ETS_WORLD)[14]);
    EXPECT_TRUE(d.getTransform(ETS_VIEW).getDefinitelyIdentityMatrix());
    ASSERT_EQ(1u, d.Materials.size());
    ASSERT_EQ(2u, d.Calls.size());
    EXPECT_EQ(EMT_TRANSPARENT_ADD_COLOR, d.Calls[0].Material.MaterialType);
    EXPECT_EQ(2.0f, d.Calls[0].World[13]);
    EXPECT_EQ(Rec::ECK_MESH_BUFFER, d.Calls[1].Kind);

    // The base still counts the primitives.
    d.endScene();
    // The triangle list adds 2 and the null mesh buffer adds none. The count is read after
    // endScene, which closes the frame.
    EXPECT_EQ(2u, d.getPrimitiveCountDrawn(0));
}

TEST(RecordingDriver, RenderersAnswerTransparencyAsSet)
{
    Rec d;
    ASSERT_EQ(26u, d.getMaterialRendererCount());
    EXPECT_STREQ("trans_vertex_alpha", d.getMaterialRendererName(EMT_TRANSPARENT_VERTEX_ALPHA));
    // Must stay in ascending order: next moves on only at a match, so i = 13 and 14 match, 15 does
    // not, and 16 is then compared with the third entry. An entry out of order would block those
    // after it.
    const u32 transparent[] = {13, 14, 16, 17, 25};
    u32 next = 0;
    for (u32 i = 0; i < 26; ++i)
    {
        const bool expected = next < 5 && transparent[next] == i;
        if (expected)
            ++next;
        EXPECT_EQ(expected, d.getMaterialRenderer(i)->isTransparent()) << i;
    }
    d.setRendererTransparent(EMT_SOLID, true);
    d.setRendererTransparent(EMT_TRANSPARENT_ALPHA_CHANNEL, false);
    EXPECT_TRUE(d.getMaterialRenderer(EMT_SOLID)->isTransparent());
    EXPECT_FALSE(d.getMaterialRenderer(EMT_TRANSPARENT_ALPHA_CHANNEL)->isTransparent());
    d.setRendererTransparent(99, true); // no such renderer: ignored
}

TEST(RecordingDriver, LightsSizesAndOrientations)
{
    Rec d(core::dimension2d<s32>(320, 480));
    SLight l;
    l.Type = ELT_DIRECTIONAL;
    d.addDynamicLight(l);
    // Deleting empties the active lights but not the record, hence two entries in LightsAdded and
    // an active count of 1.
    d.deleteAllDynamicLights();
    d.addDynamicLight(SLight());
    EXPECT_EQ(2u, d.LightsAdded.size());
    EXPECT_EQ(ELT_DIRECTIONAL, d.LightsAdded[0].Type);
    EXPECT_EQ(1u, d.getDynamicLightCount());

    EXPECT_EQ(core::dimension2d<s32>(320, 480), d.getCurrentRenderTargetSize());
    // Changes only the reported target size; the screen size given to the constructor stays 320 by
    // 480.
    d.setRenderTargetSize(core::dimension2d<s32>(64, 64));
    EXPECT_EQ(core::dimension2d<s32>(64, 64), d.getCurrentRenderTargetSize());
    EXPECT_EQ(core::dimension2d<s32>(320, 480), d.getScreenSize());

    d.setOrthoOrientation(EOO_270);
    EXPECT_EQ(EOO_270, d.getOrthoOrientation());
    EXPECT_EQ(EOO_0, d.getOrientation3D());

    d.clearRecords();
    EXPECT_TRUE(d.LightsAdded.empty());
    EXPECT_TRUE(d.Calls.empty());
}

// Textures added, rendered into and removed; the target and texture matrix
// in force go with each draw; a triangle list keeps its vertices as they
// were although the caller's array changes after the call.
TEST(RecordingDriver, TexturesTargetsAndTriangleListCopies)
{
    Rec d;
    ITexture* plain = d.addTexture(core::dimension2d<s32>(16, 16), "resultBackGround", ECF_A8R8G8B8);
    ITexture* target = d.addRenderTargetTexture(core::dimension2d<s32>(256, 256), "capture", ECF_A8R8G8B8);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(d.getTextureCount(), 2u);
    EXPECT_EQ(target->getSize(), core::dimension2d<s32>(256, 256));

    core::matrix4 mirror;
    mirror[0] = -1;
    d.setTransform(ETS_TEXTURE_0, mirror);
    EXPECT_TRUE(d.setRenderTarget(target, true, false, SColor(0x80102030)));
    const core::rect<s32> r(0, 0, 16, 16);
    const SColor colours[4] = {SColor(0xE6FFFFFF), SColor(0xE6FFFFFF), SColor(0xE6FFFFFF), SColor(0xE6FFFFFF)};
    d.draw2DImage(plain, r, r, &r, colours, true);
    S3DVertex quad[3];
    // Position 5 is in force at the draw and 9 is written after it, so finding 5 in the record
    // proves that the vertices were copied.
    quad[1].Position.X = 5;
    const u16 indices[3] = {0, 1, 2};
    d.drawIndexedTriangleList(quad, 3, indices, 1);
    quad[1].Position.X = 9;
    // A null target ends the rendering into the texture, so the line drawn next must carry a null
    // target while the earlier image keeps its own.
    d.setRenderTarget(0, true, true, SColor(0));
    d.draw2DLine(core::position2d<s32>(1, 2), core::position2d<s32>(3, 4), SColor(0xFFFF0000));
    // From here on plain is only compared as an address and never dereferenced.
    d.removeTexture(plain);

    const std::vector<Rec::SCall> images = d.callsOf(Rec::ECK_IMAGE_2D_RECT);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].RenderTarget, target);
    EXPECT_EQ(images[0].Texture0[0], -1.0f);
    EXPECT_EQ(images[0].Colors[2].color, 0xE6FFFFFFu);
    ASSERT_EQ(d.TriangleLists.size(), 1u);
    EXPECT_EQ(d.TriangleLists[0].v[1].Position.X, 5.0f);
    EXPECT_EQ(d.TriangleLists[0].indices, std::vector<u16>({0, 1, 2}));
    EXPECT_EQ(d.TriangleLists[0].renderTarget, target);
    // The indexed list shows up twice: with its data in TriangleLists and as one ordinary call in
    // the draw record.
    EXPECT_EQ(d.callsOf(Rec::ECK_VERTEX_PRIMITIVE_LIST).size(), 1u);
    const std::vector<Rec::SCall> lines = d.callsOf(Rec::ECK_LINE_2D);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].RenderTarget, nullptr);

    struct Expected
    {
        Rec::ETextureCallKind kind;
        const ITexture* texture;
        const char* name;
    };
    // One entry per texture call in the order made. Adding records the name as the caller wrote
    // it, a null target records an empty name, and removal records the lower-case name held by the
    // texture.
    const Expected expected[] = {{Rec::ETC_ADD, plain, "resultBackGround"},
                                 {Rec::ETC_ADD_RENDER_TARGET, target, "capture"},
                                 {Rec::ETC_SET_RENDER_TARGET, target, "capture"},
                                 {Rec::ETC_SET_RENDER_TARGET, nullptr, ""},
                                 {Rec::ETC_REMOVE, plain, "resultbackground"}}; // the texture's own name

    ASSERT_EQ(d.TextureCalls.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(d.TextureCalls[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(d.TextureCalls[i].Texture, expected[i].texture) << i;
        EXPECT_EQ(d.TextureCalls[i].Name, expected[i].name) << i;
    }
    EXPECT_TRUE(d.TextureCalls[2].ClearBackBuffer);
    EXPECT_FALSE(d.TextureCalls[2].ClearZBuffer);
    EXPECT_EQ(d.TextureCalls[2].Color.color, 0x80102030u);
    EXPECT_EQ(d.getTextureCount(), 1u);
}
