// The player played end to end: a writer-made level loaded by DoLoad and
// restarted, 30 ms frames through the level's frame, keys from a pad script;
// his position, motion and flags read after every frame.

#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "GamePad.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "Shapes.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

namespace formats = velmora::formats;
namespace shape = velmora::formats::shape;
using irr::core::vector3df;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;
using velmora::testing::LevelContext;

const int k_bossLevel = 3;
const unsigned k_dt = 30;

//! What the player was after one frame.
struct Sample
{
    vector3df pos;
    vector3df ext;
    int motion;
    int subType;
    int colFlags;
    int airTime;
    bool canPause;
};

//! The kit's player on a level of the given collision pieces; his path
//! runs along the way points given (the first one is where he starts, the
//! others of pointKind).
formats::LevelFiles RunFiles(int level, const std::vector<std::pair<formats::ColKind, formats::Shape>>& pieces,
                             const std::vector<vector3df>& path, int16_t pointKind = WP_PLAYER)
{
    formats::LevelFiles files = kitFiles(level);
    for (const auto& p : pieces)
        files.level.collide(p.first, p.second);
    auto& e = files.level.entry;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const int16_t kind = i == 0 ? int16_t(WP_PLAYER) : pointKind;
        auto& wp = e.waypoint(static_cast<int16_t>(i), {path[i].X, path[i].Y, path[i].Z}).kindIs(kind);
        if (i == 0)
            wp.withParams({0, 1});
        if (i + 1 < path.size())
            wp.link(static_cast<int16_t>(i + 1));
    }
    return files;
}

//! A loaded, restarted level run frame by frame through CLevel::Update.
struct PlayRun
{
    PlayRun(const formats::LevelFiles& files, int level = k_bossLevel) : bench(files, atLevel(level))
    {
        if (!bench.ok() || !bench.loadLevel())
            return;
        boy = dynamic_cast<CBoy*>(bench.level().m_pPlayer);
        if (!boy)
            return;
        bench.level().Restart(false);
        bench.onUpdate = [this](unsigned int dt) {
            bench.level().Update(static_cast<long>(dt));
            Sample s;
            s.pos = boy->m_Pos;
            s.ext = boy->m_ExtSpeed;
            s.motion = boy->m_Motion;
            s.subType = boy->m_SubType;
            s.colFlags = boy->m_ColFlags;
            s.airTime = boy->m_AirTime;
            s.canPause = _is_can_pause;
            trace.push_back(s);
        };
    }

    bool ready() const { return boy != nullptr; }
    void run(int frames) { bench.frames(frames, k_dt); }
    //! The first frame from `from` on in motion m; -1 when none.
    int first(int m, int from = 0) const
    {
        for (size_t i = static_cast<size_t>(from); i < trace.size(); ++i)
            if (trace[i].motion == m)
                return static_cast<int>(i);
        return -1;
    }
    float apex(int from = 0) const
    {
        float top = -1e9f;
        for (size_t i = static_cast<size_t>(from); i < trace.size(); ++i)
            top = std::max(top, trace[i].pos.Z);
        return top;
    }

    LevelContext bench;
    CBoy* boy = nullptr;
    std::vector<Sample> trace;
};

formats::LevelFiles Flat(int level = k_bossLevel)
{
    return RunFiles(level, {{formats::ColKind::Solid, shape::floor(-20, 200, 0)}}, {{0, 0, 0}, {0, 200, 0}});
}

formats::LevelFiles Bent()
{
    return RunFiles(k_bossLevel, {{formats::ColKind::Solid, shape::box({-30, -20, -1}, {30, 60, 0})}},
                    {{0, 0, 0}, {0, 5, 0}, {10, 15, 0}});
}

// Held right from idle: walk at 3 gaining 2 units/s², run once 4.5 is
// reached, top speed 5.9.
TEST(PlayRun, RunFromIdle)
{
    PlayRun r(Flat());
    ASSERT_TRUE(r.ready());
    EXPECT_EQ(r.boy->m_Motion, MOTION_IDLE);
    r.bench.pads.hold(0, 80, GAMEPAD_KEY_RUN_RIGHT);
    r.run(80);
    // The press frame only presses; the held key walks from the next one.
    EXPECT_EQ(r.trace[0].motion, MOTION_IDLE);
    EXPECT_EQ(r.trace[1].motion, MOTION_WALK);
    EXPECT_NEAR(r.trace[1].ext.Y, 3.06f, 1e-4f);
    const int run = r.first(MOTION_RUN);
    // 0.75 s from 3 to 4.5 (25 frames); the run on the first frame that
    // starts at 4.5 or more.
    ASSERT_GT(run, 2);
    EXPECT_NEAR(r.trace[25].ext.Y, 4.5f, 1e-3f);
    EXPECT_GE(r.trace[run - 1].ext.Y, 4.5f);
    EXPECT_LT(r.trace[run - 2].ext.Y, 4.5f);
    EXPECT_EQ(run, 27);
    for (int f = 1; f < run; ++f)
        EXPECT_EQ(r.trace[f].motion, MOTION_WALK) << f;
    EXPECT_NEAR(r.trace.back().ext.Y, 5.9f, 1e-4f);
    EXPECT_EQ(r.trace.back().motion, MOTION_RUN);
    // Top speed from 3 + 2 t = 5.9: 1.45 s; then 5.9 x 0.03 a frame.
    EXPECT_NEAR(r.trace[79].pos.Y - r.trace[78].pos.Y, 5.9f * 0.03f, 1e-4f);
    EXPECT_NEAR(r.trace.back().pos.X, 0.0f, 1e-5f);
    EXPECT_NEAR(r.trace.back().pos.Z, 0.0015f, 0.005f);
}

// Along a bent path the run turns at the bend and stays on the path.
TEST(PlayRun, RunFollowsABentPath)
{
    PlayRun r(Bent());
    ASSERT_TRUE(r.ready());
    r.bench.pads.hold(0, 60, GAMEPAD_KEY_RUN_RIGHT);
    r.run(60);
    // The run's direction turns round the bend; he stays within 0.15 of
    // the path (the way points' direction is blended along a leg, so the
    // corner is cut a little) and then runs along the second leg.
    bool turned = false;
    for (size_t f = 0; f < r.trace.size(); ++f)
    {
        const vector3df p = r.trace[f].pos;
        if (p.Y <= 5.0f)
            EXPECT_NEAR(p.X, 0.0f, 0.15f) << f;
        else
            EXPECT_NEAR(p.X, p.Y - 5.0f, 0.15f) << f;
        if (f > 0 && r.trace[f - 1].pos.Y > 6.0f)
        {
            turned = true;
            const vector3df d = p - r.trace[f - 1].pos;
            EXPECT_NEAR(d.X, d.Y, 2e-3f) << f;
            EXPECT_GT(r.trace[f].ext.X, 1.0f) << f;
        }
    }
    EXPECT_GT(r.trace.back().pos.Y, 6.5f);
    EXPECT_TRUE(turned);
}

//! A straight path along +y in two legs: the player's way point at
//! (0, 0, 1), then path points at (0, 14, 0) and (0, 27, 0).
formats::LevelFiles TwoLegs()
{
    return RunFiles(k_bossLevel, {{formats::ColKind::Solid, shape::floor(-20, 60, 0)}},
                    {{0, 0, 1}, {0, 14, 0}, {0, 27, 0}}, WP_PATH_POINT);
}

// At the path point between the legs the run goes on along the second leg,
// on foot and in a jump over the point, and back the other way along the
// first.
TEST(PlayRun, RunGoesOnPastAPathPoint)
{
    const struct
    {
        const char* name;
        int jumpFrame; //!< -1: none
    } cases[] = {{"on foot", -1}, {"jumping over the point", 86}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayRun r(TwoLegs());
        ASSERT_TRUE(r.ready());
        r.bench.pads.hold(0, 139, GAMEPAD_KEY_RUN_RIGHT).hold(140, 279, GAMEPAD_KEY_RUN_LEFT);
        if (c.jumpFrame >= 0)
            r.bench.pads.hold(c.jumpFrame, c.jumpFrame + 5, GAMEPAD_KEY_JUMP);
        // Top speed from frame 53 on: 5.9 along +y, right through y 14
        // (frame 91), in the air too.
        r.run(140);
        for (int f = 53; f < 140; ++f)
        {
            EXPECT_NEAR(r.trace[f].ext.Y, 5.9f, 1e-4f) << f;
            EXPECT_NEAR(r.trace[f].pos.X, 0.0f, 1e-5f) << f;
        }
        EXPECT_NEAR(r.trace[91].pos.Y, 14.0478f, 1e-3f);
        EXPECT_EQ(r.trace[91].motion == MOTION_JUMP, c.jumpFrame >= 0);
        EXPECT_NEAR(r.trace[100].pos.Y, 15.6408f, 1e-3f);
        EXPECT_GT(r.trace[139].pos.Y, 22.5f);
        EXPECT_EQ(r.trace[139].motion, MOTION_RUN);
        EXPECT_NEAR((*r.boy->m_CurPath)->m_Start.Y, 14.0f, 1e-6f) << "on the second leg";
        // Back: past y 14 again and down the first leg.
        r.run(140);
        EXPECT_LT(r.trace[279].pos.Y, 6.0f);
        EXPECT_NEAR(r.trace[279].ext.Y, -5.9f, 1e-4f);
        EXPECT_NEAR(r.trace[279].pos.X, 0.0f, 1e-5f);
        EXPECT_NEAR((*r.boy->m_CurPath)->m_Start.Y, 0.0f, 1e-6f) << "on the first leg";
    }
}

//! Motions along the run with repeats dropped.
std::vector<int> Motions(const std::vector<Sample>& trace, int from = 0)
{
    std::vector<int> out;
    for (size_t f = static_cast<size_t>(from); f < trace.size(); ++f)
        if (out.empty() || out.back() != trace[f].motion)
            out.push_back(trace[f].motion);
    return out;
}

// A standing jump, tapped and held 300 ms: through the jump start within
// the press frame, the jump, the fall and the landing back to idle.
TEST(PlayRun, StandingJumpTappedAndHeld)
{
    float apexTapped = 0.0f;
    for (int held : {1, 10})
    {
        PlayRun r(Flat());
        ASSERT_TRUE(r.ready());
        r.run(3);
        r.bench.pads.hold(3, 3 + held - 1, GAMEPAD_KEY_JUMP);
        r.run(80);
        const std::vector<int> m = Motions(r.trace, 3);
        ASSERT_GE(m.size(), 4u) << held;
        EXPECT_EQ(m[0], MOTION_JUMP) << held;
        EXPECT_TRUE(m[1] == MOTION_FAST_FALL || m[1] == MOTION_FALL) << held;
        EXPECT_EQ(m[2], MOTION_LANDING) << held;
        EXPECT_EQ(m.back(), MOTION_IDLE) << held;
        const float apex = r.apex(3);
        const int landing = r.first(MOTION_LANDING, 3);
        EXPECT_NEAR(r.trace[landing].pos.Z, 0.0015f, 0.005f) << held;
        EXPECT_NEAR(r.trace.back().pos.Z, 0.0015f, 0.005f) << held;
        if (held == 1)
        {
            apexTapped = apex;
            EXPECT_LE(apex, 2.475f);
            EXPECT_GE(apex, 2.475f - 10.62f * 0.03f);
        }
        else
        {
            // Rising by the same height each frame while the take-off
            // speed is held (the hold time passes 125 within 5 frames).
            const float rise = r.trace[4].pos.Z - r.trace[3].pos.Z;
            for (int f = 5; f <= 6; ++f)
                EXPECT_NEAR(r.trace[f].pos.Z - r.trace[f - 1].pos.Z, rise, 1e-4f) << f;
            EXPECT_GE(apex - apexTapped, 0.6f);
            EXPECT_LE(apex - apexTapped, 1.33f);
        }
    }
}

// A running jump flies 5.9 x the air time.
TEST(PlayRun, RunningJumpLandsFurther)
{
    PlayRun r(Flat());
    ASSERT_TRUE(r.ready());
    r.bench.pads.hold(0, 200, GAMEPAD_KEY_RUN_RIGHT).hold(60, 60, GAMEPAD_KEY_JUMP);
    r.run(140);
    const int jump = r.first(MOTION_JUMP, 55);
    ASSERT_GE(jump, 0);
    EXPECT_EQ(r.trace[jump - 1].motion, MOTION_RUN);
    // Landing with the run key held runs on: the landing is the first frame
    // on the ground again.
    int landing = -1;
    for (size_t f = static_cast<size_t>(jump); f < r.trace.size() && landing < 0; ++f)
        if (r.trace[f].colFlags & COL_GROUND)
            landing = static_cast<int>(f);
    ASSERT_GT(landing, jump);
    EXPECT_EQ(r.trace[landing + 1].motion, MOTION_RUN);
    const float airTime = (landing - jump) * 0.03f;
    const float distance = r.trace[landing].pos.Y - r.trace[jump - 1].pos.Y;
    EXPECT_NEAR(distance, 5.9f * airTime, 5.9f * 0.03f);
    // Up at 10.62 against 22.8, the fast fall's lighter 15.2 round the top,
    // down to the terminal 7.2: 35 frames.
    EXPECT_EQ(landing - jump, 35);
    EXPECT_NEAR(r.trace[landing].pos.Z, 0.0015f, 0.005f);
}

// A second press in the jump start rolls.
TEST(PlayRun, ASecondPressInTheJumpStartRolls)
{
    PlayRun r(Flat());
    ASSERT_TRUE(r.ready());
    r.run(2);
    r.boy->SetMotion(MOTION_JUMP_START);
    r.bench.pads.hold(2, 2, GAMEPAD_KEY_JUMP);
    r.run(1);
    EXPECT_EQ(r.trace.back().motion, MOTION_JUMP_ROLL);
}

formats::LevelFiles Ledge(formats::ColKind kind, const formats::Shape& extra, float floorEnd = 10)
{
    std::vector<std::pair<formats::ColKind, formats::Shape>> pieces = {
        {formats::ColKind::Solid, shape::floor(-20, floorEnd, 0)}};
    if (!extra.xyz.empty())
        pieces.push_back({kind, extra});
    return RunFiles(k_bossLevel, pieces, {{0, 0, 0}, {0, 200, 0}});
}

// Off a ledge he falls once 0.314 below the last ground; a wall stops the
// run; the 0.1 step is climbed.
TEST(PlayRun, LedgeWallAndStep)
{
    {
        PlayRun r(Ledge(formats::ColKind::Solid, shape::floor(10, 80, -10)));
        ASSERT_TRUE(r.ready());
        r.bench.pads.hold(0, 140, GAMEPAD_KEY_RUN_RIGHT);
        r.run(140);
        int fall = -1;
        for (size_t f = 0; f < r.trace.size() && fall < 0; ++f)
            if (r.trace[f].motion == MOTION_FALL || r.trace[f].motion == MOTION_FAST_FALL)
                fall = static_cast<int>(f);
        ASSERT_GT(fall, 0);
        EXPECT_GT(r.trace[fall].pos.Y, 10.0f);
        EXPECT_LT(r.trace[fall].pos.Z, 0.0015f - 0.314f + 0.01f);
        EXPECT_GT(r.trace[fall - 1].pos.Z, 0.0015f - 0.314f);
        EXPECT_NEAR(r.trace.back().pos.Z, -10.0f + 0.0015f, 0.005f);
    }
    {
        // Later meshes of a kind let walls through: the wall goes into the
        // floor's mesh.
        formats::Shape ground = shape::floor(-20, 200, 0);
        ground.add(shape::wall(10, 0, 4, shape::Facing::MinusY));
        PlayRun r(RunFiles(k_bossLevel, {{formats::ColKind::Solid, ground}}, {{0, 0, 0}, {0, 200, 0}}));
        ASSERT_TRUE(r.ready());
        r.bench.pads.hold(0, 100, GAMEPAD_KEY_RUN_RIGHT);
        r.run(100);
        const float half = r.boy->m_BoxSize.Y / 2.0f;
        EXPECT_LT(r.trace.back().pos.Y, 10.0f - half + 0.01f);
        EXPECT_GT(r.trace.back().pos.Y, 10.0f - half - 0.01f);
    }
    {
        PlayRun r(Ledge(formats::ColKind::Solid, shape::step(10, 0, 0.1f, 30)));
        ASSERT_TRUE(r.ready());
        r.bench.pads.hold(0, 100, GAMEPAD_KEY_RUN_RIGHT);
        r.run(100);
        EXPECT_GT(r.trace.back().pos.Y, 15.0f);
        EXPECT_NEAR(r.trace.back().pos.Z, 0.1015f, 0.01f);
    }
}

// Falling from high up, the held jump opens the cap only after 400 ms of
// fall and 100 ms of hold; the release closes it.
TEST(PlayRun, CapOpensAfterFallAndHold)
{
    PlayRun r(Ledge(formats::ColKind::Solid, shape::floor(3, 80, -60), 3));
    ASSERT_TRUE(r.ready());
    r.bench.pads.hold(0, 200, GAMEPAD_KEY_RUN_RIGHT);
    while (r.bench.frameIndex() < 60 && (r.trace.empty() || r.trace.back().motion != MOTION_FALL))
        r.run(1);
    ASSERT_EQ(r.trace.back().motion, MOTION_FALL);
    const int fall = r.bench.frameIndex() - 1;
    // The second jump spent (a press in the fall would roll instead).
    r.boy->m_bSecondJump = true;
    r.bench.pads.hold(fall + 2, fall + 30, GAMEPAD_KEY_JUMP);
    r.run(40);
    for (int f = fall; f < fall + 14; ++f)
        EXPECT_EQ(r.trace[f].motion, MOTION_FALL) << f;
    const int open = r.first(MOTION_CAP_OPEN);
    ASSERT_GT(open, 0);
    // Over 399 ms of fall after frame 14 of it, then 100 ms of hold (the
    // fourth 30 ms frame).
    EXPECT_EQ(r.trace[fall + 13].airTime, 390);
    EXPECT_EQ(open, fall + 14 + 4);
    EXPECT_EQ(r.first(MOTION_CAP_CLOSE), fall + 31);
}

// On ice a released run key slides into the stop; the saucer sinks at 0.4
// with the stick centred.
TEST(PlayRun, IceSlideAndSaucer)
{
    {
        PlayRun r(RunFiles(k_bossLevel, {{formats::ColKind::Ice, shape::floor(-20, 200, 0)}}, {{0, 0, 0}, {0, 200, 0}}));
        ASSERT_TRUE(r.ready());
        r.bench.pads.hold(0, 40, GAMEPAD_KEY_RUN_RIGHT);
        r.run(60);
        const int stop = r.first(MOTION_STOP_SNOW, 41);
        ASSERT_GT(stop, 0);
        EXPECT_GT(r.trace[stop + 1].pos.Y, r.trace[stop].pos.Y);
    }
    {
        // The saucer flies in the fourth world.
        PlayRun r(Flat(19), 19);
        ASSERT_TRUE(r.ready());
        r.boy->m_Pos.Z = 10.0f;
        r.boy->SetBoySubType(CBoy::SUB_TYPE_UFO, false);
        r.boy->SetMotion(MOTION_WALK_AUTO_ALT);
        r.run(10);
        ASSERT_EQ(r.trace.back().subType, CBoy::SUB_TYPE_UFO);
        for (int f = 1; f < 10; ++f)
            EXPECT_NEAR(r.trace[f].pos.Z - r.trace[f - 1].pos.Z, -0.4f * 0.03f, 1e-4f) << f;
    }
}

// Outside a boss level he appears over 2000 ms and ends idle; no pause
// meanwhile.
TEST(PlayRun, AppearanceOutsideABossLevel)
{
    PlayRun r(Flat(1), 1);
    ASSERT_TRUE(r.ready());
    EXPECT_EQ(r.boy->m_Motion, MOTION_ALT_MODEL);
    r.run(200);
    const int idle = r.first(MOTION_IDLE);
    ASSERT_GT(idle, 0);
    EXPECT_GE(idle * 30, 2000);
    for (int f = 0; f < idle; ++f)
        EXPECT_FALSE(r.trace[f].canPause) << f;
    EXPECT_TRUE(r.trace.back().canPause);
    EXPECT_EQ(r.trace.back().motion, MOTION_IDLE);
}

} // namespace
