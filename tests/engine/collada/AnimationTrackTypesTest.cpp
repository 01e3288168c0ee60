/*
 * Loads small generated animations and checks what each channel type turns its keys into. The
 * helper named both does the usual work: it creates the track object, evaluates the same time
 * through it and through the evaluator it names, and returns the two results side by side. Tests
 * then compare them with hand-worked values, and with each other where the two are meant to
 * differ. Image lists have no evaluator and a lookup of their own, so they get a separate test.
 * The closing tests pin which class, evaluator, value size and key stride belong to each type
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <typeinfo>

#include "AnimationTracks.h"
#include "SColor.h"
#include "SMaterial.h"
#include "TrackFixture.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"

// What each channel type makes of its keys, through the track object and
// through its evaluator; the blends by value kind; the two class tables.

using namespace irr;
using namespace irr::collada;
using namespace irr::collada::animation_track;
using namespace tracktest;

namespace
{

const float NoWeight = -1.0f;
const float HalfPi = 1.57079632679f;
const float S45 = 0.70710678f;                       // sin and cos of a quarter turn's half
const float S22 = 0.38268343f, C22 = 0.92387953f;    // of an eighth turn's half

// A pointer to the function, so calls through this name have to spell out every argument.
const auto spec = animationSpec;

//! Value at t from start, through the track object and through the
//! evaluator the track names (hinted forms; weighted ones unless NoWeight).
//! Without an evaluator the second is the first.
template <class T>
std::pair<T, T> both(const SAnimation& a, int t, const T& start, float weight = NoWeight)
{
    // Each side gets its own copy of the start value, because many types write part of the target
    // or mix with it.
    T byTrack = start, byEvaluator = start;
    CAnimationTrack* track = createTrack(a);
    EXPECT_NE(track, nullptr);
    // The ASSERT macros need a void function, so a missing track is reported and then left by
    // hand.
    if (!track)
        return {byTrack, byEvaluator};
    // The getValue forms are called on CAnimationTrackEx, so the cast relies on each evaluator
    // named by a track deriving from it. A null pointer stays null through the cast.
    const CAnimationTrackEx* ex = static_cast<const CAnimationTrackEx*>(track->getAnimationTrackEx());
    // Starting from key 0 matters for times that fall on key 1: the walk stops at span 0-1 with
    // ratio 1 and does not hold key 1. Interpolated types give the same value either way, held
    // types do not.
    int hint = 0, exHint = 0;
    if (weight == NoWeight)
    {
        track->getValue(t, &byTrack, hint, true);
        if (ex)
            ex->getValue(a, t, &byEvaluator, exHint, true);
    }
    else
    {
        track->getValue(t, &byTrack, hint, weight, true);
        if (ex)
            ex->getValue(a, t, &byEvaluator, exHint, weight, true);
    }
    // Without an evaluator the pair is equal by construction, so comparing its halves proves
    // nothing for such a type.
    if (!ex)
        byEvaluator = byTrack;
    track->drop();
    return {byTrack, byEvaluator};
}

void expectVector(const core::vector3df& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.X, x);
    EXPECT_FLOAT_EQ(v.Y, y);
    EXPECT_FLOAT_EQ(v.Z, z);
}

void expectRotation(const core::quaternion& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.X, x, 1e-6);
    EXPECT_NEAR(q.Y, y, 1e-6);
    EXPECT_NEAR(q.Z, z, 1e-6);
    EXPECT_NEAR(q.W, w, 1e-6);
}

// Writes into the loaded animation's second source, where the list's track later reads one handle
// per key. There is no bounds check, so pass no more handles than the list has keys.
void setHandles(SImage& image, std::initializer_list<u32> handles)
{
    u32* words = image.imageList->animation.sources[1].as<u32>();
    for (u32 h : handles)
        *words++ = h;
}

} // namespace

TEST(AnimationTrackTypes, VectorsWriteTheirComponents)
{
    Loaded f(animationFile({
        spec(bdae::ChannelType::Position, {0, 100}, bdae::floatKeys({1, 2, 3, 5, 6, 7})),
        spec(bdae::ChannelType::PositionX, {0, 100}, bdae::floatKeys({10, 20})),
        spec(bdae::ChannelType::PositionY, {0, 100}, bdae::floatKeys({10, 20})),
        spec(bdae::ChannelType::PositionZ, {0, 100}, bdae::floatKeys({10, 20})),
        spec(bdae::ChannelType::Scale, {0, 100}, bdae::floatKeys({2, 2, 2, 4, 4, 4})),
        spec(32, {0, 100}, bdae::floatKeys({1, 1, 1, 3, 3, 3})),
    }));
    // Three different negative numbers, so a component that should stay untouched can be told from
    // a written one.
    const core::vector3df start(-1, -2, -3);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const auto r = both(f[i], 25, start);
        EXPECT_EQ(r.first, r.second);
        const auto w = both(f[i], 0, start, 0.25f);
        EXPECT_EQ(w.first, w.second);
    }
    // A quarter of the way from (1, 2, 3) to (5, 6, 7) adds 1 to each component.
    expectVector(both(f[0], 25, start).first, 2, 3, 4);
    expectVector(both(f[0], 100, start).first, 5, 6, 7);
    // A single-axis type replaces its own component, here with the midpoint of 10 and 20, and
    // leaves the other two at the start value.
    expectVector(both(f[1], 50, start).first, 15, -2, -3);
    expectVector(both(f[2], 50, start).first, -1, 15, -3);
    expectVector(both(f[3], 50, start).first, -1, -2, 15);
    expectVector(both(f[4], 50, start).first, 3, 3, 3);
    expectVector(both(f[5], 50, start).first, 2, 2, 2);
    // Weighted: out = w * v + (1 - w) * out; the single-axis forms touch one
    // component only.
    expectVector(both(f[0], 0, core::vector3df(5, 6, 7), 0.25f).first, 4, 5, 6);
    // 0.25 * 10 + 0.75 * 2 = 4 for Y. The next line interpolates first and mixes after: the key
    // value is 15, and 0.5 * 15 + 0.5 * 2 = 8.5.
    expectVector(both(f[2], 0, core::vector3df(1, 2, 3), 0.25f).first, 1, 4, 3);
    expectVector(both(f[2], 50, core::vector3df(1, 2, 3), 0.5f).first, 1, 8.5f, 3);
}

TEST(AnimationTrackTypes, RotationsAndTheAngleAxisRule)
{
    Loaded f(animationFile({
        spec(bdae::ChannelType::Rotation, {0, 100}, bdae::floatKeys({0, 0, 0, 1, 0, S45, 0, S45})),
        spec(bdae::ChannelType::RotationAngle, {0, 100}, bdae::floatKeys({HalfPi, 2 * HalfPi})),
        spec(bdae::ChannelType::RotationAngle, {0, 100}, bdae::floatKeys({0, 2 * HalfPi})),
    }));
    const core::quaternion identity(0, 0, 0, 1);
    auto r = both(f[0], 0, identity);
    expectRotation(r.first, 0, 0, 0, 1);
    r = both(f[0], 50, identity);
    expectRotation(r.first, 0, S22, 0, C22);
    expectRotation(r.second, 0, S22, 0, C22);
    // The target already equals key 1, so the slerp must leave it where it is at whatever weight.
    r = both(f[0], 100, core::quaternion(0, S45, 0, S45), 0.5f); // slerp(out, key 1, w)
    expectRotation(r.first, 0, S45, 0, S45);
    // Key 0 is the identity, so half the weight takes the target's quarter turn back to an eighth:
    // sine 0.3827, cosine 0.9239.
    r = both(f[0], 0, core::quaternion(0, S45, 0, S45), 0.5f);
    expectRotation(r.first, 0, S22, 0, C22);
    expectRotation(r.second, 0, S22, 0, C22);

    // The axis comes from the target: none (identity) gives Y; a rotation
    // about X keeps X; a W out of range gives Y. The target's angle is unused.
    struct
    {
        core::quaternion start;
        float x, y, z;
    } axes[] = {
        {identity, 0, S45, 0},
        {core::quaternion(std::sin(0.15f), 0, 0, std::cos(0.15f)), S45, 0, 0},
        {core::quaternion(0, 0, -3, 0.5f), 0, 0, -S45},
        {core::quaternion(1, 0, 0, 1.5f), 0, S45, 0},
    };
    for (const auto& row : axes)
    {
        r = both(f[1], 0, row.start);
        expectRotation(r.first, row.x, row.y, row.z, S45);
        expectRotation(r.second, row.x, row.y, row.z, S45);
    }
    r = both(f[2], 50, identity); // angle lerped to a quarter turn
    expectRotation(r.first, 0, S45, 0, S45);
    expectRotation(r.second, 0, S45, 0, S45);

    // Weighted: the track object rotates about Y whatever the target's axis
    // and mixes by slerp; the evaluator leaves the target alone.
    const core::quaternion aboutX(S45, 0, 0, S45);
    // From identity, half the weight of a quarter turn about Y is an eighth turn for the track,
    // while the evaluator returns the start value.
    r = both(f[1], 0, identity, 0.5f);
    expectRotation(r.first, 0, S22, 0, C22);
    expectRotation(r.second, 0, 0, 0, 1);
    // At full weight the old rotation about X is gone from the track's result, which makes the
    // fixed Y axis visible.
    r = both(f[1], 0, aboutX, 1.0f);
    expectRotation(r.first, 0, S45, 0, S45);
    expectRotation(r.second, S45, 0, 0, S45);
}

TEST(AnimationTrackTypes, TextureOffsetsWriteOneMatrixElement)
{
    Loaded f(animationFile({
        spec(bdae::ChannelType::TextureOffsetU, {0, 100}, bdae::floatKeys({0.25f, 1.25f})),
        spec(bdae::ChannelType::TextureOffsetV, {0, 100}, bdae::floatKeys({0.25f, 1.25f})),
    }));
    for (int i = 0; i < 2; ++i)
    {
        const auto r = both(f[i], 50, core::matrix4());
        for (const core::matrix4& m : {r.first, r.second})
        {
            // core::matrix4 can carry a flag saying it is known to be the identity. Writing an
            // element has to clear it, or later matrix code could treat the changed matrix as the
            // identity.
            EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
            for (u32 e = 0; e < 16; ++e)
            {
                // Indices 0, 5, 10 and 15 form the diagonal of the 4x4 matrix.
                const float identity = (e % 5 == 0) ? 1.0f : 0.0f;
                // U goes to element 8 and V to element 9. Halfway between 0.25 and 1.25 is 0.75,
                // and the other fifteen elements must match the identity.
                EXPECT_FLOAT_EQ(m[e], e == 8u + i ? 0.75f : identity) << "element " << e;
            }
        }
        // No weighted forms: the matrix stays as it was.
        const auto w = both(f[i], 50, core::matrix4(), 0.5f);
        EXPECT_TRUE(w.first.getDefinitelyIdentityMatrix());
        EXPECT_FLOAT_EQ(w.first[8 + i], 0.0f);
        EXPECT_FLOAT_EQ(w.second[8 + i], 0.0f);
    }
}

TEST(AnimationTrackTypes, FloatsAndMorphWeightsCopyAndInterpolate)
{
    Loaded f(animationFile({
        spec(bdae::ChannelType::MorphWeight, {0, 100}, bdae::floatKeys({0.5f, 1.5f})),
        spec(27, {0, 100}, bdae::floatKeys({-2, 2})),
        spec(45, {0, 100}, bdae::floatKeys({-2, 2})),
    }));
    EXPECT_FLOAT_EQ(both(f[0], 0, 9.0f).first, 0.5f);
    // 0.5 + 0.25 * (1.5 - 0.5) = 0.75. For the two types below, -2 + 0.75 * 4 = 1.
    EXPECT_FLOAT_EQ(both(f[0], 25, 9.0f).second, 0.75f);
    EXPECT_FLOAT_EQ(both(f[1], 75, 9.0f).first, 1.0f);
    EXPECT_FLOAT_EQ(both(f[2], 75, 9.0f).second, 1.0f);
    EXPECT_FLOAT_EQ(both(f[1], 75, 9.0f, 0.5f).first, 9.0f); // no weighted forms
    EXPECT_FLOAT_EQ(both(f[1], 75, 9.0f, 0.5f).second, 9.0f);
}

TEST(AnimationTrackTypes, TransparencyWritesTheDiffuseAlphaOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // key x 255 through a signed 64-bit integer, low 8 bits kept.
    const struct
    {
        float key;
        u32 alpha;
    } rows[] = {{0.5f, 127}, {1.0f, 255}, {0.0f, 0},   {1.5f, 126},   {-0.5f, 129},
                {nan, 0},    {1e30f, 0},  {inf, 0},    {-1e30f, 0},   {100.0f, 0x9C}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        Loaded f(animationFile({spec(bdae::ChannelType::Transparency, {0}, bdae::floatKeys({row.key}))}));
        video::SMaterial start;
        // The starting alpha 0x11 matches no expected alpha, so a missed write fails in each row.
        // The ambient colour below stands guard for a field that must not change.
        start.Diffuse = video::SColor(0x11, 200, 100, 50);
        start.Ambient = video::SColor(1, 2, 3, 4);
        const auto r = both(f[0], 0, start);
        for (const video::SMaterial& m : {r.first, r.second})
        {
            EXPECT_EQ(m.Diffuse.color, video::SColor(row.alpha, 200, 100, 50).color);
            EXPECT_EQ(m.Ambient.color, start.Ambient.color);
        }
    }
    // Interpolated keys: the lerped opacity.
    Loaded f(animationFile({spec(bdae::ChannelType::Transparency, {0, 100}, bdae::floatKeys({0, 1}))}));
    // The opacity is interpolated first and scaled after: 0.5 * 255 = 127.5, cut to 127.
    EXPECT_EQ(both(f[0], 50, video::SMaterial()).second.Diffuse.getAlpha(), 127u);
}

TEST(AnimationTrackTypes, VisibilityLightAndMaterialColoursHoldTheirKeys)
{
    // A light key is three bytes and a material key four, so each colour channel here has two
    // keys. The visibility key 0.999 sits just under 1 to show that it counts as hidden.
    Loaded f(animationFile({
        spec(bdae::ChannelType::Visibility, {0, 100, 200}, bdae::floatKeys({0.999f, 1.0f, 0.0f})),
        spec(bdae::ChannelType::LightColor, {0, 100}, bdae::byteKeys({255, 128, 0, 0, 0, 255})),
        spec(bdae::ChannelType::DiffuseColor, {0, 100}, bdae::byteKeys({10, 20, 30, 40, 50, 60, 70, 80})),
        spec(bdae::ChannelType::AmbientColor, {0, 100}, bdae::byteKeys({10, 20, 30, 40, 50, 60, 70, 80})),
    }));
    EXPECT_EQ(both(f[0], 0, 7u).first, 0u);
    EXPECT_EQ(both(f[0], 0, 7u).second, 0u);
    // Time 150 lies between the keys 1.0 and 0.0 and yields the first of them, since a flag has no
    // halfway value.
    EXPECT_EQ(both(f[0], 150, 7u).first, 1u); // not interpolated
    EXPECT_EQ(both(f[0], 150, 7u).second, 1u);
    EXPECT_EQ(both(f[0], 250, 7u).first, 0u);
    // Key 1's time reached by the walk from key 0: the span 0-1 at ratio 1,
    // which for a held type is key 0.
    EXPECT_EQ(both(f[0], 100, 7u).first, 0u);

    const video::SColorf start(0.1f, 0.2f, 0.3f, 0.4f);
    for (int t : {0, 50}) // between two keys: the first one
    {
        const auto c = both(f[1], t, start);
        for (const video::SColorf& v : {c.first, c.second})
        {
            EXPECT_FLOAT_EQ(v.r, 1.0f);
            EXPECT_FLOAT_EQ(v.g, 128 / 255.0f);
            EXPECT_FLOAT_EQ(v.b, 0.0f);
            // Light keys carry no alpha, so the target keeps its own 0.4.
            EXPECT_FLOAT_EQ(v.a, 0.4f);
        }
    }
    for (int i : {2, 3})
    {
        const auto c = both(f[i], 50, video::SColor(0xFFFFFFFF));
        // Keys store red, green, blue, alpha, while the SColor constructor takes alpha first:
        // bytes 10, 20, 30, 40 become SColor(40, 10, 20, 30).
        EXPECT_EQ(c.first.color, video::SColor(40, 10, 20, 30).color);
        EXPECT_EQ(c.second.color, c.first.color);
        // Time 150 is past the last key at 100, so the second colour is held.
        EXPECT_EQ(both(f[i], 150, video::SColor(0)).first.color, video::SColor(80, 50, 60, 70).color);
    }
}

TEST(AnimationTrackTypes, ImageListRepeatsOverItsPeriodThroughItsOwnValue)
{
    velmora::formats::BdaeWriter w;
    const auto images = w.root().vec(bdae::Root::Images, 3, bdae::Size::Image);
    bdae::writeImageList(w, images[0], "list", {0, 100, 200}, {"a.tga", "b.tga", "c.tga"});
    bdae::writeImageList(w, images[1], "still", {0}, {"a.tga"});
    bdae::writeImageList(w, images[2], "back", {-100, -50}, {"a.tga", "b.tga"});
    // The times run from -100 to -50, a distance of 50, yet the period is expected at 0 or below:
    // it does not measure from the first key.
    Loaded f(w.bytes());
    // The frame texture handles, as the load pass fills them.
    setHandles(f.root().images[0], {11, 22, 33});
    setHandles(f.root().images[1], {44});
    setHandles(f.root().images[2], {55, 66});
    SAnimation& list = f.root().images[0].imageList->animation;
    CImageFileList* track = dynamic_cast<CImageFileList*>(createTrack(list));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getAnimationTrackEx(), nullptr);
    EXPECT_EQ(track->getPeriod(), 200);
    u32 handle = 0;
    // Lies beyond the last key, 2, so a lookup that clamped or updated the hint would change it.
    int hint = 5;
    const struct
    {
        int time;
        u32 own, standard;
    } rows[] = {{250, 11, 33}, {150, 22, 22}, {399, 22, 33}, {400, 11, 33}, {-50, 11, 11}, {0, 11, 11}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.time);
        track->getValue(row.time, &handle);
        EXPECT_EQ(handle, row.own);
        track->getValue(row.time, &handle, hint);
        EXPECT_EQ(handle, row.own);
        EXPECT_EQ(hint, 5); // neither read nor written
        // The bool argument selects the standard lookup instead of the list's own two forms above.
        track->getValue(row.time, &handle, true);
        EXPECT_EQ(handle, row.standard);
    }
    track->drop();

    // A period of 0 or below gives key 0 from the list's own value.
    for (int i : {1, 2})
    {
        track = dynamic_cast<CImageFileList*>(createTrack(f.root().images[i].imageList->animation));
        ASSERT_NE(track, nullptr);
        EXPECT_LE(track->getPeriod(), 0);
        // Time 75 is past the last key of both lists, where a normal search would hold the last
        // key; the second list would then give 66 and not 55. A period of 0 also could not be used
        // for a remainder, which C++ leaves undefined.
        track->getValue(75, &handle);
        EXPECT_EQ(handle, i == 1 ? 44u : 55u);
        track->getValue(-75, &handle, hint);
        EXPECT_EQ(handle, i == 1 ? 44u : 55u);
        track->drop();
    }
}

// ------------------------------------------------------------- the tables

TEST(AnimationTrackTypes, ChannelTypesBuildTheirClassesAndNameTheirEvaluators)
{
    // Keeps two evaluator pointers because the one a track object names and the one the type table
    // returns can differ, as they do for the scale types 10 to 13.
    struct SType
    {
        const std::type_info* track; // null: no track
        IAnimationTrackEx* trackEx;  // the track object's evaluator
        IAnimationTrackEx* table;    // the channel-type table's
        int valueSize;
        int keyStride;
    };
    // Expected for a type number missing from the map: no track, no evaluator and a key stride of
    // 0.
    const SType none = {nullptr, nullptr, nullptr, 0, 0};
    const SType floatParameter = {&typeid(CFloat), &CFloatEx::s_Instance, &CFloatEx::s_Instance, 4, 4};
    const SType vectorParameter = {&typeid(CVector3d), &CVector3dEx::s_Instance, &CVector3dEx::s_Instance, 12, 12};
    std::map<int, SType> types = {
        {1, {&typeid(CPosition), &CPositionEx::s_Instance, &CPositionEx::s_Instance, 12, 12}},
        {2, {&typeid(CPositionX), &CPositionXEx::s_Instance, &CPositionXEx::s_Instance, 12, 4}},
        {3, {&typeid(CPositionY), &CPositionYEx::s_Instance, &CPositionYEx::s_Instance, 12, 4}},
        {4, {&typeid(CPositionZ), &CPositionZEx::s_Instance, &CPositionZEx::s_Instance, 12, 4}},
        {5, {&typeid(CQuaternion), &CQuaternionEx::s_Instance, &CQuaternionEx::s_Instance, 16, 16}},
        {9, {&typeid(CQuaternionAngle), &CQuaternionAngleEx::s_Instance, &CQuaternionAngleEx::s_Instance, 16, 4}},
        // Scale: position track objects; the table has CVector3dEx for 10 and
        // nothing for the components.
        {10, {&typeid(CPosition), &CPositionEx::s_Instance, &CVector3dEx::s_Instance, 12, 12}},
        {11, {&typeid(CPositionX), &CPositionXEx::s_Instance, nullptr, 12, 4}},
        {12, {&typeid(CPositionY), &CPositionYEx::s_Instance, nullptr, 12, 4}},
        {13, {&typeid(CPositionZ), &CPositionZEx::s_Instance, nullptr, 12, 4}},
        {15, {&typeid(COffsetU), &COffsetUEx::s_Instance, &COffsetUEx::s_Instance, 4, 4}},
        {16, {&typeid(COffsetV), &COffsetVEx::s_Instance, &COffsetVEx::s_Instance, 4, 4}},
        {17, {&typeid(CWeight), &CWeightEx::s_Instance, &CWeightEx::s_Instance, 4, 4}},
        {18, {&typeid(CImageFileList), nullptr, nullptr, 4, 4}},
        {19, {&typeid(CLightColor), &CLightColorEx::s_Instance, &CLightColorEx::s_Instance, 16, 3}},
        {23, {&typeid(CVisibility), &CVisibilityEx::s_Instance, &CVisibilityEx::s_Instance, 4, 4}},
        {24, {&typeid(CLightColor4), &CLightColor4Ex::s_Instance, &CLightColor4Ex::s_Instance, 4, 4}},
        {25, {&typeid(CTransparency), &CTransparencyEx::s_Instance, &CTransparencyEx::s_Instance,
              static_cast<int>(sizeof(video::SMaterial)), 4}},
        {32, vectorParameter},
        {38, vectorParameter},
        // Ambient colour: a track, outside the table.
        {46, {&typeid(CLightColor4), &CLightColor4Ex::s_Instance, nullptr, 4, 4}},
    };
    // Fills 27 to 45 with the float parameter, stepping over 32 and 38, which the map already
    // lists as vectors and the assignment would overwrite.
    for (int t = 27; t <= 45; ++t)
        if (t != 32 && t != 38)
            types[t] = floatParameter;

    std::vector<bdae::AnimationSpec> specs;
    // The range starts at -1 and ends at 48 to cover numbers outside the known types at both ends.
    // One animation is made per number in order, so type t sits at index t + 1.
    for (int t = -1; t <= 48; ++t)
        specs.push_back(spec(t, {0}, bdae::floatKeys({0, 0, 0, 0})));
    // The four zero floats are enough bytes for the widest key stride in the table, 16.
    Loaded f(animationFile(specs));
    for (int t = -1; t <= 48; ++t)
    {
        SCOPED_TRACE(t);
        const auto found = types.find(t);
        const SType& want = found == types.end() ? none : found->second;
        EXPECT_EQ(getEvaluator(t), want.table);
        EXPECT_EQ(getKeyStride(t), want.keyStride);
        CAnimationTrack* track = createTrack(f[t + 1]);
        if (!want.track)
        {
            EXPECT_EQ(track, nullptr);
            continue;
        }
        ASSERT_NE(track, nullptr);
        // On a polymorphic object typeid gives the exact class, so a CPositionX where CPosition is
        // expected would fail, even though it derives from it.
        EXPECT_EQ(typeid(*track), *want.track);
        EXPECT_EQ(track->getReferenceCount(), 1);
        EXPECT_EQ(track->getAnimationTrackEx(), want.trackEx);
        EXPECT_EQ(track->getValueSize(), want.valueSize);
        // Types 11, 12, 13 and 46 have a track but no table entry, so there is no evaluator to ask
        // for a size.
        if (want.table)
        {
            EXPECT_EQ(want.table->getValueSize(), want.valueSize);
        }
        track->drop();
    }
    // The component classes derive from the position classes.
    EXPECT_NE(dynamic_cast<const CPositionEx*>(&CPositionZEx::s_Instance), nullptr);
    Loaded one(animationFile({spec(2, {0}, bdae::floatKeys({0}))}));
    CAnimationTrack* x = createTrack(one[0]);
    EXPECT_NE(dynamic_cast<CPosition*>(x), nullptr);
    x->drop();
}

TEST(AnimationTrackTypes, EvaluatorOfALoadedAnimationComesFromItsWord)
{
    Loaded f(animationFile({spec(10, {0}, bdae::floatKeys({0, 0, 0}))}));
    // The lookup by animation follows this word, not the channel type: the channel is still 10,
    // yet 0 gives no evaluator. The word is overwritten in the loaded data to try three values on
    // one animation.
    f[0].evaluator = 0;
    EXPECT_EQ(getEvaluator(f[0]), nullptr);
    f[0].evaluator = 10;
    EXPECT_EQ(getEvaluator(f[0]), &CVector3dEx::s_Instance);
    // Type 46 builds a track with an evaluator of its own, but the number is outside the table, so
    // looking it up here gives null.
    f[0].evaluator = 46;
    EXPECT_EQ(getEvaluator(f[0]), nullptr);
}

TEST(AnimationTrackTypes, AnimationWithoutChannelBuildsNoTrack)
{
    velmora::formats::BdaeWriter w;
    // The entry gets an id and nothing else. With no channel there is no type to choose a class
    // by, and createTrack must answer with null.
    w.library(bdae::Root::Animations, 1).str(bdae::Animation::Id, "bare");
    Loaded f(w.bytes());
    EXPECT_EQ(createTrack(f.root().animations[0]), nullptr);
}
