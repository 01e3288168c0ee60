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
    d.drawVertexPrimitiveList(0, 4, 0, 2, EVT_2TCOORDS, scene::EPT_TRIANGLES, EIT_16BIT);
    d.drawMeshBuffer(0);

    ASSERT_EQ(1u, d.TransformCalls.size());
    EXPECT_EQ(ETS_WORLD, d.TransformCalls[0].State);
    EXPECT_EQ(3.0f, d.getTransform(ETS_WORLD)[14]);
    EXPECT_TRUE(d.getTransform(ETS_VIEW).getDefinitelyIdentityMatrix());
    ASSERT_EQ(1u, d.Materials.size());
    ASSERT_EQ(2u, d.Calls.size());
    EXPECT_EQ(EMT_TRANSPARENT_ADD_COLOR, d.Calls[0].Material.MaterialType);
    EXPECT_EQ(2.0f, d.Calls[0].World[13]);
    EXPECT_EQ(Rec::ECK_MESH_BUFFER, d.Calls[1].Kind);

    // The base still counts the primitives.
    d.endScene();
    EXPECT_EQ(2u, d.getPrimitiveCountDrawn(0));
}

TEST(RecordingDriver, RenderersAnswerTransparencyAsSet)
{
    Rec d;
    ASSERT_EQ(26u, d.getMaterialRendererCount());
    EXPECT_STREQ("trans_vertex_alpha", d.getMaterialRendererName(EMT_TRANSPARENT_VERTEX_ALPHA));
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
    d.deleteAllDynamicLights();
    d.addDynamicLight(SLight());
    EXPECT_EQ(2u, d.LightsAdded.size());
    EXPECT_EQ(ELT_DIRECTIONAL, d.LightsAdded[0].Type);
    EXPECT_EQ(1u, d.getDynamicLightCount());

    EXPECT_EQ(core::dimension2d<s32>(320, 480), d.getCurrentRenderTargetSize());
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
