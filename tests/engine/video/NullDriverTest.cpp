/*
 * Covers the behaviour that drivers inherit from the null driver: creation, texture flags,
 * primitive limits, resizing, frame counters, lights, feature switches and fixed answers. One
 * subclass opens up protected state for reading. Tests that need a primitive limit or counted draw
 * calls use the recording driver instead. Frame counters are read after endScene(), and the log is
 * cleared just before the call whose message is checked.
 */
#include "CNullDriver.h"
#include "CRecordingVideoDriver.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using namespace irr::video;

namespace
{
// Gives the creation reference back even when a failed ASSERT leaves the test early.
struct DriverHolder
{
    // Takes over the caller's reference without a grab, so the pointer must not be dropped
    // elsewhere.
    explicit DriverHolder(IVideoDriver* d) : driver(d) {}
    ~DriverHolder()
    {
        if (driver)
            driver->drop();
    }
    IVideoDriver* driver;
};

// Exposes the feature switches and the texture flags.
class CInspectableDriver : public CNullDriver
{
public:
    CInspectableDriver() : CNullDriver(0, core::dimension2d<s32>(320, 480)) {}
    bool feature(u32 i) const { return FeatureEnabled[i]; }
    u32 flags() const { return TextureCreationFlags; }
};
} // namespace

TEST(NullDriver, CreationRegistersOneRendererPerBuiltInType)
{
    DriverHolder h(createNullDriver(0, core::dimension2d<s32>(320, 480)));
    IVideoDriver* d = h.driver;
    ASSERT_TRUE(d);
    EXPECT_EQ(1, d->getReferenceCount());
    ASSERT_EQ(26u, d->getMaterialRendererCount());
    for (u32 i = 0; i < 26; ++i)
    {
        // The position in the table equals the material type's value, which is why the enum can be
        // used as an index further down.
        EXPECT_STREQ(sBuiltInMaterialTypeNames[i], d->getMaterialRendererName(i));
        ASSERT_TRUE(d->getMaterialRenderer(i));
        EXPECT_FALSE(d->getMaterialRenderer(i)->isTransparent());
        // The table holds the only reference.
        EXPECT_EQ(1, d->getMaterialRenderer(i)->getReferenceCount());
    }
    EXPECT_STREQ("trans_alphach", d->getMaterialRendererName(EMT_TRANSPARENT_ALPHA_CHANNEL));
    EXPECT_EQ(EDT_NULL, d->getDriverType());
    EXPECT_STREQ(L"Irrlicht NullDevice", d->getName());
}

TEST(NullDriver, TextureCreationFlagsStartAt0x12AndTheFourQualityFlagsExcludeEachOther)
{
    CInspectableDriver d;
    // 0x12 is 0x10 for mip maps plus 0x02 for 32 bit.
    EXPECT_EQ(0x12u, d.flags());
    EXPECT_TRUE(d.getTextureCreationFlag(ETCF_ALWAYS_32_BIT));
    EXPECT_TRUE(d.getTextureCreationFlag(ETCF_CREATE_MIP_MAPS));

    // Setting 16 bit (0x01) clears 32 bit (0x02) and leaves mip maps alone: 0x12 becomes 0x11.
    d.setTextureCreationFlag(ETCF_ALWAYS_16_BIT, true);
    EXPECT_EQ(0x11u, d.flags());
    // Switching a quality flag off does not bring the earlier one back, so just 0x10 remains.
    d.setTextureCreationFlag(ETCF_ALWAYS_16_BIT, false);
    EXPECT_EQ(0x10u, d.flags());

    // Speed is replaced when quality (0x04) is set, while the alpha flag (0x20) takes no part in
    // the exclusion: 0x10 + 0x20 + 0x04 = 0x34. Without mip maps that leaves 0x24.
    d.setTextureCreationFlag(ETCF_OPTIMIZED_FOR_SPEED, true);
    d.setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, true);
    d.setTextureCreationFlag(ETCF_OPTIMIZED_FOR_QUALITY, true);
    EXPECT_EQ(0x34u, d.flags());
    d.setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    EXPECT_EQ(0x24u, d.flags());
}

TEST(NullDriver, CheckPrimitiveCountFollowsTheDriversLimit)
{
    CInspectableDriver base;
    // The base's limit is the largest u32, so no count can exceed it.
    EXPECT_TRUE(base.checkPrimitiveCount(0xFFFFFFFF));

    CRecordingVideoDriver d;
    d.setMaximalPrimitiveCount(65535);
    // The limit itself is still allowed.
    EXPECT_TRUE(d.checkPrimitiveCount(65535));
    EXPECT_FALSE(d.checkPrimitiveCount(65536));
}

TEST(NullDriver, ResizeKeepsAPartialViewPortAndFollowsAFullOne)
{
    CRecordingVideoDriver d(core::dimension2d<s32>(320, 480));
    EXPECT_EQ(core::rect<s32>(0, 0, 320, 480), d.getViewPort());

    // A full-screen view port follows the new size.
    d.OnResize(core::dimension2d<s32>(480, 320));
    // The view port is compared with the old screen size. It covered all of 320 x 480, so it is
    // replaced by the new full rectangle.
    EXPECT_EQ(core::rect<s32>(0, 0, 480, 320), d.getViewPort());
    EXPECT_EQ(core::dimension2d<s32>(480, 320), d.getScreenSize());

    // A part of the screen stays; only the size changes.
    d.setViewPort(core::rect<s32>(10, 20, 110, 220));
    d.OnResize(core::dimension2d<s32>(320, 480));
    // This port is 100 x 200 and did not cover the 480 x 320 screen, so it is kept as it is.
    EXPECT_EQ(core::rect<s32>(10, 20, 110, 220), d.getViewPort());
    EXPECT_EQ(core::dimension2d<s32>(320, 480), d.getScreenSize());
}

TEST(NullDriver, BeginSceneClearsTheFrameCountersAndEndSceneReportsThem)
{
    CRecordingVideoDriver d;
    d.beginScene();
    // Null arrays are enough here, because the counters look at the primitive count: 7 + 5 = 12
    // primitives in 2 calls.
    d.drawVertexPrimitiveList(0, 3, 0, 7, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
    d.drawVertexPrimitiveList(0, 3, 0, 5, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
    d.endScene();
    EXPECT_EQ(12u, d.getPrimitiveCountDrawn(0));
    EXPECT_EQ(2u, d.getDrawCallCount());
    EXPECT_EQ(0u, d.getDrawCall2DCount());

    d.beginScene();
    d.endScene();
    // An empty frame brings the per-frame numbers back to 0 while the total stays at 12.
    EXPECT_EQ(0u, d.getPrimitiveCountDrawn(0));
    EXPECT_EQ(0u, d.getDrawCallCount());
    EXPECT_EQ(12u, d.getPrimitiveCountDrawn(7)); // the total
}

TEST(NullDriver, DynamicLightsAreCopiedAndIndexedSafely)
{
    CInspectableDriver d;
    SLight l;
    l.Radius = 7.0f;
    d.addDynamicLight(l);
    // Changing the same object after it was added must not reach the stored light, so entry 0
    // keeps 7.
    l.Radius = 9.0f;
    d.addDynamicLight(l);
    ASSERT_EQ(2u, d.getDynamicLightCount());
    ASSERT_TRUE(d.getDynamicLight(0));
    EXPECT_FLOAT_EQ(7.0f, d.getDynamicLight(0)->Radius);
    // With two lights, 2 is the first index past the end.
    EXPECT_EQ(nullptr, d.getDynamicLight(2));
    // The base reports a maximum of 0 and yet stores what it is given, so the maximum is no limit
    // for addDynamicLight().
    EXPECT_EQ(0u, d.getMaximalDynamicLightAmount());
    d.deleteAllDynamicLights();
    EXPECT_EQ(0u, d.getDynamicLightCount());
    EXPECT_EQ(nullptr, d.getDynamicLight(0));
}

TEST(NullDriver, DisableFeatureSwitchesWithinTheTableAndIgnoresOtherValues)
{
    CInspectableDriver d;
    for (u32 i = 0; i < EVDF_COUNT; ++i)
        EXPECT_TRUE(d.feature(i));
    d.disableFeature(EVDF_MIP_MAP, true);
    EXPECT_FALSE(d.feature(EVDF_MIP_MAP));
    d.disableFeature(EVDF_MIP_MAP, false);
    EXPECT_TRUE(d.feature(EVDF_MIP_MAP));

    // Past the table: nothing is written (the field after it stays as it was).
    d.setMaxTextureSize(core::dimension2d<s32>(0, 0));
    d.disableFeature((E_VIDEO_DRIVER_FEATURE)24, false);
    d.disableFeature((E_VIDEO_DRIVER_FEATURE)31, false);
    EXPECT_EQ(core::dimension2d<s32>(0, 0), d.getMaxTextureSize());
    // The switch was turned on again above. It can hold a feature back, but it does not make the
    // driver offer one.
    EXPECT_FALSE(d.queryFeature(EVDF_MIP_MAP)); // the base offers nothing
}

TEST(NullDriver, FixedAnswersOfTheBase)
{
    CInspectableDriver d;
    EXPECT_FALSE(d.checkDriverReset());
    EXPECT_EQ(ECF_R5G6B5, d.getColorFormat());
    EXPECT_STREQ("Not available on this driver.", d.getVendorInfo().c_str());
    EXPECT_EQ(0xFFFFFFFFu, d.getMaximalPrimitiveCount());
    EXPECT_EQ(nullptr, d.getGPUProgrammingServices());
    EXPECT_EQ(nullptr, d.getMeshManipulator());
    EXPECT_EQ(nullptr, d.createScreenShot());
    EXPECT_EQ(nullptr, d.getExposedVideoData().Window);
    EXPECT_FALSE(d.setClipPlane(0, core::plane3df()));
    EXPECT_EQ(EOO_0, d.getOrthoOrientation());
    EXPECT_EQ(EOO_0, d.getOrientation3D());
    // With no render target set, the answer is the screen size.
    EXPECT_EQ(core::dimension2d<s32>(320, 480), d.getCurrentRenderTargetSize());

    // The ambient light is only stored by derived drivers.
    d.setAmbientLight(SColorf(0.5f, 0.5f, 0.5f, 0.5f));
    // The call above changes nothing: the getter still gives black with alpha 1.
    EXPECT_FLOAT_EQ(0.0f, d.getAmbientLight().r);
    EXPECT_FLOAT_EQ(1.0f, d.getAmbientLight().a);
    EXPECT_TRUE(d.getTransform(ETS_PROJECTION).getDefinitelyIdentityMatrix());
}

TEST(NullDriver, TooManyPrimitivesLogTheLimitAsAnError)
{
    CRecordingVideoDriver d;
    d.setMaximalPrimitiveCount(65535);
    // Clearing after the driver is set up keeps lines from its construction out of the count.
    capturedLog().clear();
    EXPECT_FALSE(d.checkPrimitiveCount(65536));
    ASSERT_EQ(1u, capturedLog().size());
    // The text is compared letter for letter, and the drawing tests for OpenGL ES look for the
    // same string.
    EXPECT_EQ("Could not draw triangles, too many primitives(65536), maxium is 65535.", capturedLog()[0].Text);
    EXPECT_EQ(ELL_ERROR, capturedLog()[0].Level);

    capturedLog().clear();
    // A count exactly at the limit passes without a message.
    EXPECT_TRUE(d.checkPrimitiveCount(65535));
    EXPECT_TRUE(capturedLog().empty());
}

TEST(NullDriver, PrintVersionNamesTheRenderer)
{
    CInspectableDriver d;
    capturedLog().clear();
    d.printVersion();
    ASSERT_EQ(1u, capturedLog().size());
    // getName() returns wide characters, while the log text is narrow, so this also checks the
    // conversion.
    EXPECT_EQ("Using renderer: Irrlicht NullDevice", capturedLog()[0].Text);
    EXPECT_EQ(ELL_INFORMATION, capturedLog()[0].Level);
}
