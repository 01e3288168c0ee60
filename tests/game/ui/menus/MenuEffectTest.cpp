// The menu transition on a recording driver: construction, the grid and its
// index list, the wave and rotate updates, and what Render hands the driver.

#include "MenuEffect.h"

#include "CMainGame.h"
#include "CRecordingVideoDriver.h"
#include "GameClock.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <cmath>

using irr::core::dimension2d;
using irr::s32;
using irr::video::CRecordingVideoDriver;

namespace
{

// These tests run the menu transition on a driver that records its calls, so they can read back
// the textures, transforms and triangle lists it was given. A test builds a MenuEffect, which
// fetches its textures through the global game object, picks a type with SetType, sets m_isRunning
// by hand, feeds milliseconds to Update and then checks fields, vertices or what Render sent.
// SetType also rewinds the time and stops the effect, so the running flag has to be set after it.
// The wave reads its ripple phase from the game clock as well, so those tests hold a test clock.
class MenuEffectTest : public ::testing::Test
{
protected:
    MenuEffectTest()
    {
        getGame()->m_pDriver = &Driver;
        getGame()->m_pStringManager = nullptr;
    }
    ~MenuEffectTest() override { getGame()->m_pDriver = nullptr; }

    //! A 320 x 64 logo under the name the default language asks for.
    void addLogo() { Driver.addTexture(dimension2d<s32>(320, 64), "Velmora.tga"); }

    // Effects are locals of the test bodies, so they are destroyed while this driver is still
    // alive and can take their textures out of it. The fixture's destructor clears the global
    // pointer before this member goes.
    CRecordingVideoDriver Driver;
};

TEST_F(MenuEffectTest, ConstructionTakesTheLogoAddsTheCaptureTargetAndStandsStill)
{
    addLogo();
    MenuEffect effect;
    ASSERT_NE(effect.m_pLogoTexture, nullptr);
    EXPECT_EQ(effect.m_pLogoTexture, Driver.findTexture("Velmora.tga"));
    EXPECT_EQ(effect.m_material.TextureLayer[0].Texture, effect.m_pLogoTexture);

    const auto targets = Driver.textureCallsOf(CRecordingVideoDriver::ETC_ADD_RENDER_TARGET);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Size, dimension2d<s32>(256, 256));
    EXPECT_EQ(effect.m_pCaptureTexture, targets[0].Texture);
    // The cache holds the only reference.
    EXPECT_EQ(effect.m_pCaptureTexture->getReferenceCount(), 1);
    // The constructor touches the render target once, with a null texture, and that call clears
    // the depth buffer but leaves the picture in the back buffer alone.
    const auto sets = Driver.textureCallsOf(CRecordingVideoDriver::ETC_SET_RENDER_TARGET);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Texture, nullptr);
    EXPECT_FALSE(sets[0].ClearBackBuffer);
    EXPECT_TRUE(sets[0].ClearZBuffer);

    EXPECT_EQ(effect.m_type, MENU_EFFECT_WAVE);
    EXPECT_EQ(effect.m_fadeTime, 2000);
    EXPECT_EQ(effect.m_transformTime, 3000);
    EXPECT_EQ(effect.m_time, 0);
    EXPECT_FALSE(effect.m_isRunning);

    const irr::video::SMaterial& m = effect.m_material;
    EXPECT_EQ(m.MaterialType, irr::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
    // The number is pinned as well as the name, so an entry inserted earlier in the enum fails
    // here.
    EXPECT_EQ(static_cast<int>(m.MaterialType), 25);
    EXPECT_EQ(m.Ambient.color, 0xFFFFFFFFu);
    EXPECT_EQ(m.Diffuse.color, 0xFFFFFFFFu);
    EXPECT_EQ(m.Specular.color, 0xFFFFFFFFu);
    EXPECT_EQ(m.Emissive.color, 0u);
    EXPECT_FLOAT_EQ(m.Shininess, 0.0f);
    EXPECT_FLOAT_EQ(m.Thickness, 1.0f);
    EXPECT_TRUE(m.GouraudShading);
    EXPECT_TRUE(m.TextureLayer[0].BilinearFilter);
    EXPECT_FALSE(m.Lighting);
    EXPECT_EQ(m.ZBuffer, 0u);
    EXPECT_FALSE(m.ZWriteEnable);
    EXPECT_FALSE(m.BackfaceCulling);
    EXPECT_FALSE(m.FrontfaceCulling);
    EXPECT_FALSE(m.FogEnable);
    EXPECT_FALSE(m.NormalizeNormals);
    EXPECT_FALSE(m.Wireframe);
    EXPECT_FALSE(m.PointCloud);
}

// Japanese and German have logos of their own, while the other languages tried fall back to the
// plain name. All three textures are loaded, so a wrong choice shows up as a wrong pointer and not
// merely as null.
TEST_F(MenuEffectTest, TheLogoFollowsTheLanguageAndBothTexturesGoWithTheEffect)
{
    Driver.addTexture(dimension2d<s32>(8, 8), "Velmora.tga");
    Driver.addTexture(dimension2d<s32>(8, 8), "Velmora_jp.tga");
    Driver.addTexture(dimension2d<s32>(8, 8), "Velmora_de.tga");
    StringManager strings;
    getGame()->m_pStringManager = &strings;
    struct Case
    {
        int language;
        const char* logo;
    };
    const Case cases[] = {{LANGUAGE_JP, "Velmora_jp.tga"},
                          {LANGUAGE_DE, "Velmora_de.tga"},
                          {LANGUAGE_UK, "Velmora.tga"},
                          {LANGUAGE_FR, "Velmora.tga"},
                          {LANGUAGE_KR, "Velmora.tga"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        // Set before the effect is built, because the logo is already chosen when the constructor
        // returns.
        strings.m_nLanguage = c.language;
        // Both pointers outlive the effect and are only compared by address afterwards.
        const irr::video::ITexture* logo = nullptr;
        const irr::video::ITexture* capture = nullptr;
        {
            MenuEffect effect;
            ASSERT_NE(effect.m_pLogoTexture, nullptr);
            logo = effect.m_pLogoTexture;
            EXPECT_EQ(logo, Driver.findTexture(c.logo));
            capture = effect.m_pCaptureTexture;
            // Drops the records of the construction, so that the removals counted below come from
            // the destructor alone.
            Driver.clearRecords();
        }
        const auto removed = Driver.textureCallsOf(CRecordingVideoDriver::ETC_REMOVE);
        ASSERT_EQ(removed.size(), 2u);
        // The order is fixed too: the logo goes first, then the capture target.
        EXPECT_EQ(removed[0].Texture, logo);
        EXPECT_EQ(removed[1].Texture, capture);
        // The logo was removed from the cache: put it back for the next case.
        Driver.addTexture(dimension2d<s32>(8, 8), c.logo);
    }
    // The string manager is a local of this test, so the global must let go of it before it is
    // destroyed.
    getGame()->m_pStringManager = nullptr;
}

TEST_F(MenuEffectTest, IndexListCoversTheGridQuadByQuad)
{
    MenuEffect effect;
    struct Case
    {
        int i, j;
    };
    // The four corner quads and one inside: a wrong row length would still pass at 0,0 but not at
    // the others.
    for (const Case& c : {Case{0, 0}, Case{48, 0}, Case{0, 48}, Case{48, 48}, Case{17, 31}})
    {
        SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
        // Vertices run 50 to a row but quads only 49, hence the two different strides. Quad 17,31
        // starts at vertex 50 * 31 + 17 = 1567 and at index 6 * (49 * 31 + 17) = 9216, and its two
        // triangles are 1567, 1568, 1618 and 1567, 1618, 1617.
        const int a = 50 * c.j + c.i;
        const irr::u16* q = effect.m_indices + 6 * (49 * c.j + c.i);
        const int expected[6] = {a, a + 1, a + 51, a, a + 51, a + 50};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(q[k], expected[k]) << k;
    }
    int highest = 0;
    for (irr::u16 index : effect.m_indices)
        highest = index > highest ? index : highest;
    // The last of the 50 x 50 vertices, so no index reads past the vertex array and the far corner
    // is used.
    EXPECT_EQ(highest, 2499);
    // 49 x 49 quads of two triangles give 4802 triangles.
    EXPECT_EQ(sizeof(effect.m_indices) / sizeof(effect.m_indices[0]), 4802u * 3u);
}

TEST_F(MenuEffectTest, ResetLaysTheGridOverTheLogoOrTheLogicalScreen)
{
    addLogo();
    MenuEffect effect;
    const irr::video::S3DVertex* v = effect.m_vertices;
    EXPECT_FLOAT_EQ(v[0].Position.X, -160.0f);
    EXPECT_FLOAT_EQ(v[0].Position.Y, -32.0f);
    EXPECT_FLOAT_EQ(v[0].Position.Z, 0.0f);
    // The step is the size divided by 50, not 49: 320 / 50 = 6.4 and 64 / 50 = 1.28. The last
    // column therefore lies at -160 + 49 * 6.4 = 153.6, one step short of the right edge, although
    // its texture coordinate is already 1.
    EXPECT_NEAR(v[1].Position.X - v[0].Position.X, 6.4f, 1e-4);
    EXPECT_NEAR(v[50].Position.Y - v[0].Position.Y, 1.28f, 1e-4);
    EXPECT_FLOAT_EQ(v[0].TCoords.X, 0.0f);
    EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.0f);
    EXPECT_FLOAT_EQ(v[2499].TCoords.Y, 1.0f);
    EXPECT_FLOAT_EQ(v[2499].TCoords.X, 1.0f);
    EXPECT_FLOAT_EQ(v[0].Normal.Z, 1.0f);
    EXPECT_EQ(v[0].Color.color, 0xFFFFFFFFu);
    EXPECT_NEAR(effect.m_distance[0], std::sqrt(160.0f * 160.0f + 32.0f * 32.0f), 1e-3);
    // Column 25 and row 25 fall exactly on the origin, since -160 + 25 * 6.4 = 0 and -32 + 25 *
    // 1.28 = 0.
    EXPECT_FLOAT_EQ(effect.m_distance[50 * 25 + 25], 0.0f);

    effect.SetType(MENU_EFFECT_ROTATE);
    // The rotate covers the 480 x 320 screen instead of the logo, so the last vertex is at -240 +
    // 49 * 9.6 = 230.4 and -160 + 49 * 6.4 = 153.6.
    EXPECT_FLOAT_EQ(v[2499].Position.X, 230.4f);
    EXPECT_FLOAT_EQ(v[2499].Position.Y, 153.6f);
    EXPECT_FLOAT_EQ(v[2499].Position.Z, 0.0f);
    // V runs the other way here than over the logo: 1 in the first row and 0 in the last.
    EXPECT_FLOAT_EQ(v[2499].TCoords.Y, 0.0f);
    EXPECT_FLOAT_EQ(v[0].TCoords.Y, 1.0f);
    EXPECT_FLOAT_EQ(v[0].Position.X, -240.0f);
    EXPECT_FLOAT_EQ(v[0].Position.Y, -160.0f);
    EXPECT_NEAR(effect.m_distance[2499], std::sqrt(230.4f * 230.4f + 153.6f * 153.6f), 1e-3);
    EXPECT_EQ(effect.m_material.TextureLayer[0].Texture, effect.m_pCaptureTexture);
}

TEST_F(MenuEffectTest, WaveFadesInRipplesInwardAndThenStaysFlatAndDrawn)
{
    velmora::testing::TestGameClock clock(5000);
    addLogo();
    MenuEffect effect;
    effect.m_isRunning = true;
    // Forty steps make 4000 ms, so the last ten run beyond the 3000 ms transform and check that
    // the time stays clamped.
    for (int step = 1; step <= 40; ++step)
    {
        // The clock moves before Update, so the phase Update reads is the one the expectation
        // below works out from clock.ms().
        clock.advance(100);
        effect.Update(100);
        const int t = step * 100;
        SCOPED_TRACE(t);
        // Integer division cuts the fraction off: at 100 ms, 25500 / 2000 gives 12. The fade is
        // complete at 2000 ms, a second before the ripple ends.
        const int alpha = t > 2000 ? 255 : t * 255 / 2000;
        ASSERT_EQ(effect.m_alpha, alpha);
        ASSERT_EQ(effect.m_vertices[1234].Color.color, (static_cast<irr::u32>(alpha) << 24) | 0xFFFFFFu);
        const int clamped = t < 3000 ? t : 3000;
        ASSERT_EQ(effect.m_time, clamped);
        // The front shrinks from 500 to 0 while the amplitude halves from 20 to 10. At 1500 ms
        // they are 250 and 15.
        ASSERT_NEAR(effect.m_waveFront, 500.0f - 500.0f * clamped / 3000.0f, 1e-3);
        ASSERT_NEAR(effect.m_waveAmplitude, 20.0f - 10.0f * clamped / 3000.0f, 1e-4);
        // A vertex inside the front moves with the ripple.
        const float d = effect.m_distance[0];
        // The corner lies about 163.2 from the centre. The front is still 166.7 at 2000 ms and 150
        // at 2100 ms, so the corner ripples up to step 20 and is flat from step 21 on.
        const float z = d < effect.m_waveFront
                            ? effect.m_waveAmplitude *
                                  static_cast<float>(std::sin(static_cast<double>(d / 12.0f + clock.ms() / 50.0f)))
                            : 0.0f;
        ASSERT_NEAR(effect.m_vertices[0].Position.Z, z, 1e-4);
    }
    EXPECT_EQ(effect.m_alpha, 255);
    // With the front at 0 no distance is below it, not even the centre's own 0, so every height is
    // exactly zero and needs no tolerance.
    for (const irr::video::S3DVertex& v : effect.m_vertices)
        ASSERT_EQ(v.Position.Z, 0.0f);
    // The finished wave goes on running and drawing, unlike the finished rotate.
    EXPECT_TRUE(effect.m_isRunning);
    effect.Render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    EXPECT_EQ(Driver.TriangleLists[0].triangles, 4802u);
    EXPECT_EQ(Driver.TriangleLists[0].v.size(), 2500u);
    EXPECT_EQ(Driver.TriangleLists[0].material.TextureLayer[0].Texture, effect.m_pLogoTexture);
}

TEST_F(MenuEffectTest, AtTheStartTheWholeLogoRipples)
{
    velmora::testing::TestGameClock clock(1234);
    addLogo();
    MenuEffect effect;
    effect.m_isRunning = true;
    // After 1 ms the front is still about 499.8, far beyond the corner at 163.2, which is the
    // farthest vertex.
    effect.Update(1);
    int moving = 0;
    for (int n = 0; n < MenuEffect::VERTEX_COUNT; ++n)
        if (effect.m_distance[n] < effect.m_waveFront)
            ++moving;
    EXPECT_EQ(moving, MenuEffect::VERTEX_COUNT);
    // At 1234 ms the corner's phase is 163.17 / 12 + 1234 / 50, about 38.28. Its sine is about
    // 0.55, so a zero here cannot be a chance crossing.
    EXPECT_NE(effect.m_vertices[0].Position.Z, 0.0f);
}

TEST_F(MenuEffectTest, RotateSwirlsTheInsideFadesAndEndsDrawingNothing)
{
    MenuEffect effect;
    effect.SetType(MENU_EFFECT_ROTATE);
    EXPECT_EQ(effect.m_transformTime, 1000);
    EXPECT_FALSE(effect.m_isRunning);
    // Given after SetType, which would put the standard 1000 ms back.
    effect.SetTransformTime(2000);
    effect.m_isRunning = true;
    effect.Update(1000);
    EXPECT_EQ(effect.m_time, 1000);
    EXPECT_EQ(effect.m_alpha, 255 - 255 * 1000 / 2000);
    // The front grows from the centre here, to 300 at the full time, so halfway it stands at 150.
    EXPECT_FLOAT_EQ(effect.m_waveFront, 150.0f);
    effect.Update(999);
    EXPECT_TRUE(effect.m_isRunning);
    EXPECT_EQ(effect.m_time, 1999);
    effect.Update(1);
    EXPECT_EQ(effect.m_time, 2000);

    // A later SetType gives the standard length again and stops it.
    effect.SetType(MENU_EFFECT_ROTATE);
    EXPECT_EQ(effect.m_transformTime, 1000);
    EXPECT_EQ(effect.m_time, 0);
    EXPECT_FALSE(effect.m_isRunning);
    effect.m_isRunning = true;

    // One step of 50 ms: the inside turns by 50 x -0.3 degrees, the
    // outside stays; every colour takes the alpha.
    const irr::video::S3DVertex before = effect.m_vertices[50 * 26 + 26]; // (9.6, 6.4)
    const irr::video::S3DVertex outside = effect.m_vertices[0];
    effect.Update(50);
    EXPECT_EQ(effect.m_alpha, 255 - 255 * 50 / 1000);
    EXPECT_FLOAT_EQ(effect.m_waveFront, 15.0f);
    const float a = 50 * -0.3f * 0.017453292f;
    const irr::video::S3DVertex& after = effect.m_vertices[50 * 26 + 26];
    EXPECT_NEAR(after.Position.X, before.Position.X * std::cos(a) - before.Position.Y * std::sin(a), 1e-5);
    EXPECT_NEAR(after.Position.Y, before.Position.X * std::sin(a) + before.Position.Y * std::cos(a), 1e-5);
    EXPECT_LT(after.Position.Y, before.Position.Y); // clockwise
    EXPECT_EQ(effect.m_vertices[0].Position, outside.Position);
    EXPECT_EQ(effect.m_vertices[0].Color.color, (static_cast<irr::u32>(255 - 12) << 24) | 0xFFFFFFu);

    // Up to 950 ms, then a 70 ms step passes the end: the time clamps and
    // nothing else changes.
    for (int t = 50; t < 950; t += 50)
        effect.Update(50);
    ASSERT_EQ(effect.m_time, 950);
    const int alpha = effect.m_alpha;
    const float front = effect.m_waveFront;
    // Update turns the vertices in place, so a copy is needed to compare with afterwards.
    irr::video::S3DVertex kept[MenuEffect::VERTEX_COUNT];
    std::copy(effect.m_vertices, effect.m_vertices + MenuEffect::VERTEX_COUNT, kept);
    effect.Update(70);
    EXPECT_EQ(effect.m_time, 1000);
    // The alpha stays at the 950 ms value, 255 - 242 = 13, and does not reach 0. The picture
    // disappears because Render stops drawing it, not because it has faded out.
    EXPECT_EQ(effect.m_alpha, alpha);
    EXPECT_EQ(effect.m_waveFront, front);
    for (int n = 0; n < MenuEffect::VERTEX_COUNT; ++n)
    {
        ASSERT_EQ(effect.m_vertices[n].Position, kept[n].Position) << n;
        ASSERT_EQ(effect.m_vertices[n].Color.color, kept[n].Color.color) << n;
    }
    // The flag is still set, so the empty lists below come from the time having run out.
    EXPECT_TRUE(effect.m_isRunning);
    Driver.clearRecords();
    effect.Render();
    EXPECT_TRUE(Driver.TriangleLists.empty());
    EXPECT_TRUE(Driver.TransformCalls.empty());
}

TEST_F(MenuEffectTest, RenderSetsTheTransformsOfTheTypeThenTheIdentityWorld)
{
    addLogo();
    struct Case
    {
        int type;
        float scaleXY, scaleZ;
        irr::core::vector3df translation;
        float m0, m1, m4, m5;
    };
    const Case cases[] = {
        {MENU_EFFECT_WAVE, 0.18f, 0.18f, irr::core::vector3df(0, -8, 0), 0.0f, -1.3333334f, 2.0f, 0.0f},
        {MENU_EFFECT_ROTATE, 0.179f, 1.0f, irr::core::vector3df(0.8f, 0.3f, 0), 1.3333334f, 0.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        MenuEffect effect;
        effect.SetType(c.type);
        effect.m_isRunning = true;
        Driver.clearRecords();
        effect.Render();
        const auto& calls = Driver.TransformCalls;
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].State, irr::video::ETS_WORLD);
        EXPECT_EQ(calls[1].State, irr::video::ETS_VIEW);
        EXPECT_EQ(calls[2].State, irr::video::ETS_PROJECTION);
        EXPECT_EQ(calls[3].State, irr::video::ETS_WORLD);
        EXPECT_TRUE(calls[3].Matrix.isIdentity());

        const irr::core::matrix4& world = calls[0].Matrix;
        const irr::core::matrix4& view = calls[1].Matrix;
        const float expectedWorld[16] = {c.scaleXY, 0, 0, 0, 0, c.scaleXY, 0, 0, 0, 0, c.scaleZ, 0,
                                         c.translation.X, c.translation.Y, c.translation.Z, 1};
        const float expectedView[16] = {c.scaleXY, 0, 0, 0, 0, c.scaleXY, 0, 0, 0, 0, c.scaleZ, 0, 0, 0, 10, 1};
        // The depth terms are those of a near plane at 1 and a far plane at 100: 100 / 99 =
        // 1.010101. The wave's X and Y terms sit off the diagonal, which turns the picture by a
        // quarter.
        const float expectedProjection[16] = {c.m0, c.m1, 0, 0, c.m4, c.m5, 0, 0,
                                              0, 0, 1.010101f, 1, 0, 0, -1.010101f, 0};
        for (int k = 0; k < 16; ++k)
        {
            EXPECT_NEAR(world[k], expectedWorld[k], 1e-6) << "world M" << k;
            EXPECT_NEAR(view[k], expectedView[k], 1e-6) << "view M" << k;
            EXPECT_NEAR(calls[2].Matrix[k], expectedProjection[k], 1e-6) << "projection M" << k;
        }

        ASSERT_EQ(Driver.TriangleLists.size(), 1u);
        const CRecordingVideoDriver::STriangleList& list = Driver.TriangleLists[0];
        EXPECT_EQ(list.triangles, 4802u);
        EXPECT_EQ(list.v.size(), 2500u);
        EXPECT_EQ(list.material.MaterialType, irr::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
        EXPECT_EQ(list.material.TextureLayer[0].Texture,
                  c.type == MENU_EFFECT_ROTATE ? effect.m_pCaptureTexture : effect.m_pLogoTexture);
        // The list keeps the world matrix that was current at the draw, so this fails if the
        // identity is set before the triangles are sent.
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(list.world[k], expectedWorld[k], 1e-6) << "world at the draw, M" << k;
    }
}

// A logo that did not load: the grid is that of a 1 x 1 picture and the wave
// draws nothing, while it still keeps time.
TEST_F(MenuEffectTest, AMissingLogoLaysOutAUnitGridAndDrawsNothing)
{
    velmora::testing::TestGameClock clock;
    MenuEffect effect;
    EXPECT_EQ(effect.m_pLogoTexture, nullptr);
    EXPECT_FLOAT_EQ(effect.m_vertices[0].Position.X, -0.5f);
    EXPECT_FLOAT_EQ(effect.m_vertices[0].Position.Y, -0.5f);
    // The step is 1 / 50 = 0.02, and -0.5 + 49 * 0.02 = 0.48.
    EXPECT_FLOAT_EQ(effect.m_vertices[2499].Position.X, 0.48f);
    effect.m_isRunning = true;
    effect.Update(100);
    EXPECT_EQ(effect.m_alpha, 12);
    Driver.clearRecords();
    effect.Render();
    EXPECT_TRUE(Driver.TriangleLists.empty());
    // The rotate still draws the captured frame.
    effect.SetType(MENU_EFFECT_ROTATE);
    effect.m_isRunning = true;
    effect.Render();
    EXPECT_EQ(Driver.TriangleLists.size(), 1u);
}

// Without a driver nothing is added, drawn or removed, and time still runs.
TEST(MenuEffectWithoutDriver, KeepsTimeAndDrawsNothing)
{
    // This test has no fixture, so it clears the driver itself. The effect's destructor then runs
    // without a driver too.
    getGame()->m_pDriver = nullptr;
    MenuEffect effect;
    EXPECT_EQ(effect.m_pCaptureTexture, nullptr);
    effect.SetType(MENU_EFFECT_ROTATE);
    effect.m_isRunning = true;
    effect.Update(400);
    EXPECT_EQ(effect.m_time, 400);
    effect.Render();
}

} // namespace
