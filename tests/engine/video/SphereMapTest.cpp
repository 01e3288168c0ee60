/*
 * Checks two functions that turn normals, and for the full map positions too, into sphere map
 * texture coordinates. The simple map scales the eye-space normal straight into a pair, while the
 * full one reflects the eye direction about the normal first. Identity matrices keep most inputs
 * in eye space already, so the expected pairs can be worked out by hand. Strides, counts, the
 * screen orientation and the missing normal matrix are covered as well.
 */
#include <gtest/gtest.h>

#include "SphereMapTexCoords.h"

using namespace irr;
using namespace irr::video;

namespace
{
const core::CMatrix4<f32> identity;

void expectPair(const core::vector2df& got, f32 u, f32 v, const char* what)
{
    EXPECT_NEAR(got.X, u, 1e-6f) << what;
    EXPECT_NEAR(got.Y, v, 1e-6f) << what;
}
} // namespace

TEST(SphereMap, SimpleMapFollowsTheEyeSpaceNormalAndTheOrientation)
{
    struct Case
    {
        core::vector3df normal;
        E_ORTHO_ORIENTATION orientation;
        f32 u, v;
    };
    // Unturned, a coordinate is 0.5 plus half the component, so x = 1 gives u = 1. A quarter turn
    // moves x into v, as 0 for EOO_90 and 1 for EOO_270. EOO_180 flips v and leaves u alone.
    const Case cases[] = {
        {core::vector3df(0.f, 0.f, 1.f), EOO_0, 0.5f, 0.5f},  {core::vector3df(1.f, 0.f, 0.f), EOO_0, 1.0f, 0.5f},
        {core::vector3df(1.f, 0.f, 0.f), EOO_90, 0.5f, 0.0f}, {core::vector3df(1.f, 0.f, 0.f), EOO_180, 1.0f, 0.5f},
        {core::vector3df(1.f, 0.f, 0.f), EOO_270, 0.5f, 1.0f}, {core::vector3df(0.f, 1.f, 0.f), EOO_180, 0.5f, 0.0f}
    };
    for (const Case& c : cases)
    {
        // The value -9 lies outside the expected results, so a pair that was not written fails the
        // check.
        core::vector2df out(-9.f, -9.f);
        computeSimpleSphereMapTexCoords(identity, 1, &c.normal, 12, &out, 8, false, c.orientation);
        expectPair(out, c.u, c.v, "simple");
    }
}

TEST(SphereMap, SimpleMapNormalisesOnlyWhenAskedAndUsesTheDirectionPart)
{
    core::CMatrix4<f32> mv;
    mv.setTranslation(core::vector3df(5.f, 5.f, 5.f)); // a direction ignores it
    const core::vector3df n(2.f, 0.f, 0.f);
    core::vector2df out;
    computeSimpleSphereMapTexCoords(mv, 1, &n, 12, &out, 8, true, EOO_0);
    expectPair(out, 1.0f, 0.5f, "normalised");
    computeSimpleSphereMapTexCoords(mv, 1, &n, 12, &out, 8, false, EOO_0);
    // The length of 2 is kept and nothing is clamped: 0.5 + 0.5 * 2 = 1.5.
    expectPair(out, 1.5f, 0.5f, "as transformed");
}

TEST(SphereMap, FullMapReflectsTheEyeDirectionAboutTheNormal)
{
    struct Case
    {
        const char* what;
        core::vector3df position, normal;
        f32 u, v;
    };
    // With r = e - 2(n.e)n, the first case turns e = (0,0,-1) into r = (0,0,1), whose zero x and y
    // give the centre. A position at the eye has no direction to normalise and must give the
    // centre too.
    const Case cases[] = {
        {"facing the eye", core::vector3df(0.f, 0.f, -1.f), core::vector3df(0.f, 0.f, 1.f), 0.5f, 0.5f},
        {"at the eye", core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f), 0.5f, 0.5f},
        // e = (1,0,0), n = (-1,0,0): r = (-1,0,0), m = 0.5 / sqrt(2).
        {"sideways", core::vector3df(3.f, 0.f, 0.f), core::vector3df(-1.f, 0.f, 0.f), 0.5f - 0.5f / std::sqrt(2.f),
         0.5f},
        // r = (0,0,-1) has no place on the map: the centre, not a division by zero.
        {"reflected away", core::vector3df(0.f, 0.f, -1.f), core::vector3df(1.f, 0.f, 0.f), 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        for (int o = 0; o < 4; ++o)
        {
            core::vector2df out(-9.f, -9.f);
            computeSphereMapTexCoords(identity, &identity, 1, &c.position, 12, &c.normal, 12, &out, 8,
                                      (E_ORTHO_ORIENTATION)o);
            // Turning the map leaves its centre in place, so the centred cases hold for all four
            // orientations. The sideways case, with u near 0.146, is compared only unturned.
            if (o == 0 || c.u == 0.5f)
                expectPair(out, c.u, c.v, c.what);
        }
}

TEST(SphereMap, StridesAreInBytesAndANonPositiveCountWritesNothing)
{
    // Interleaved position/normal records of 24 bytes, output with a gap.
    const f32 records[] = {0.f, 0.f, -1.f, 0.f, 0.f, 1.f, /* second */ 0.f, 0.f, -2.f, 0.f, 1.f, 0.f};
    const core::vector3df* positions = reinterpret_cast<const core::vector3df*>(records);
    const core::vector3df* normals = reinterpret_cast<const core::vector3df*>(records + 3);
    // With an output stride of 16 bytes the pairs land in out[0..1] and out[4..5]. The elements
    // between them must keep their -9.
    f32 out[8];
    for (f32& f : out)
        f = -9.f;
    core::vector2df* pairs = reinterpret_cast<core::vector2df*>(out);
    computeSphereMapTexCoords(identity, nullptr, 0, positions, 24, normals, 24, pairs, 16, EOO_0);
    computeSimpleSphereMapTexCoords(identity, -3, normals, 24, pairs, 16, false, EOO_0);
    for (f32 f : out)
        EXPECT_EQ(f, -9.f);

    computeSimpleSphereMapTexCoords(identity, 2, normals, 24, pairs, 16, false, EOO_0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_EQ(out[2], -9.f);
    EXPECT_FLOAT_EQ(out[4], 0.5f);
    // The second normal, (0,1,0), starts 24 bytes after the first and gives v = 0.5 + 0.5 = 1. A
    // stride taken in floats would miss it.
    EXPECT_FLOAT_EQ(out[5], 1.0f);

    // Without a normal matrix the normals are not normalised: a normal of
    // length 2 facing the eye reflects e = (0,0,-1) to (0,0,7).
    const core::vector3df p(0.f, 0.f, -1.f), n(0.f, 0.f, 2.f);
    computeSphereMapTexCoords(identity, nullptr, 1, &p, 12, &n, 12, pairs, 8, EOO_0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}
