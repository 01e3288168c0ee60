// The level's sky: the panorama's scrolling with the camera, the clouds, the
// frame queue, its drawing, the level music at the first drawing, and the
// scene's own animations.

#include "ActorKit.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GameClock.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "LevelContext.h"
#include "PaintRecorder.h"
#include "SoundRecorder.h"
#include "SpriteBankWriter.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;
using velmora::testing::RecordingActor;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

struct Frame
{
    int frame, x, y;
    bool operator==(const Frame& o) const { return frame == o.frame && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Frame& f)
{
    return out << "(" << f.frame << " at " << f.x << "," << f.y << ")";
}

//! A restarted level of the index on a 480-pixel screen, its camera looking
//! along x from the origin, one background update made (the first view
//! direction taken, the clouds placed), the clock at 1000.
class BackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setRand(321);
        getGame()->m_nScreenWidth = 480;
    }
    void start(int index)
    {
        level.reset(new CLevel());
        level->m_nLevel = index;
        player = new RecordingActor(20);
        ASSERT_TRUE(level->AddActor(player, WP_PLAYER));
        level->m_pPlayer = player;
        level->Restart(false);
        camera().m_vDir = vector3df(1, 0, 0);
        camera().m_vEye = vector3df(0, 0, 0);
        camera().m_vUp = vector3df(0, 0, 1);
        player->m_Pos = vector3df();
        level->UpdateBackground();
    }

    CCameraControl& camera() { return level->m_Camera; }

    std::vector<Frame> queue() const
    {
        std::vector<Frame> out;
        for (int i = 0; i < level->m_nBgFrames; ++i)
            out.push_back({level->m_BgFrames[i].frame, level->m_BgFrames[i].x, level->m_BgFrames[i].y});
        return out;
    }

    velmora::testing::TestGameClock clock{1000};
    std::unique_ptr<CLevel> level;
    RecordingActor* player = nullptr;
};

// Turns of the camera: 512 pixels for a quarter turn, wrapped into range;
// the second layer along in world 2; no scrolling in world 4 and level 25.
TEST_F(BackgroundTest, TurningScrollsByTheAngle)
{
    const struct
    {
        int level;
        vector3df dir;
        float scroll, scroll2;
    } cases[] = {
        {0, {0, 1, 0}, 10.0f, 10.0f},       // a quarter to the left: 522, wrapped
        {0, {0, -1, 0}, -502.0f, 10.0f},    // to the right
        {0, {1, 1, 0}, 266.0f, 10.0f},      // an eighth, left
        {0, {1, 0, -5}, 10.0f, 10.0f},      // a change of pitch only
        {8, {0, -1, 0}, -502.0f, -502.0f},  // world 2: both layers
        {22, {0, -1, 0}, -502.0f, -502.0f}, // as does level 22
        {24, {0, -1, 0}, -502.0f, 10.0f},   // turns, does not move
        {16, {0, -1, 0}, 10.0f, 10.0f},     // world 4
        {25, {0, -1, 0}, 10.0f, 10.0f},     // the final boss
    };
    for (const auto& c : cases)
    {
        start(c.level);
        level->m_fBgScroll = level->m_fBgScroll2 = 10.0f;
        camera().m_vDir = c.dir;
        level->UpdateBackground();
        EXPECT_NEAR(level->m_fBgScroll, c.scroll, 1e-3f) << c.level << " " << c.dir.X << "," << c.dir.Y;
        EXPECT_NEAR(level->m_fBgScroll2, c.scroll2, 1e-3f) << c.level;
    }
}

// Camera moves: 10 pixels a unit against the side the player went to; 13 for
// the second layer; a jump of a unit or more places the clouds afresh.
TEST_F(BackgroundTest, MovingScrollsByTheDistanceAndAJumpReplacesTheClouds)
{
    const struct
    {
        int level;
        float eyeX;
        vector3df playerMove;
        float scroll, scroll2;
    } cases[] = {
        {0, 0.5f, {0, -1, 0}, -5.0f, 0.0f}, // toward the camera's right
        {0, 0.5f, {0, 1, 0}, 5.0f, 0.0f},   // toward its left
        {0, 0.5f, {0, 0, 3}, 5.0f, 0.0f},   // no horizontal move
        {8, 0.5f, {0, -1, 0}, -5.0f, -6.5f},
        {24, 0.5f, {0, -1, 0}, 0.0f, 0.0f},
        {16, 0.5f, {0, -1, 0}, 0.0f, 0.0f},
        {0, 2.0f, {0, -1, 0}, 0.0f, 0.0f}, // a jump
        {0, 1.0f, {0, -1, 0}, 0.0f, 0.0f}, // a unit is a jump already
    };
    for (const auto& c : cases)
    {
        start(c.level);
        int before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = level->m_Clouds[i].x = 100 + i;
        camera().m_vEye = vector3df(c.eyeX, 0, 0);
        player->m_Pos = c.playerMove;
        setRand(777);
        const int r[3] = {getRand(0, 170), getRand(170, 340), getRand(340, 510)};
        setRand(777);
        level->UpdateBackground();
        EXPECT_NEAR(level->m_fBgScroll, c.scroll, 1e-4f) << c.level << " " << c.eyeX;
        EXPECT_NEAR(level->m_fBgScroll2, c.scroll2, 1e-4f) << c.level << " " << c.eyeX;
        const bool jump = c.eyeX >= 1.0f;
        const int o = static_cast<int>(level->m_fBgScroll);
        for (int i = 0; i < 3; ++i)
        {
            const int want = jump ? (o + r[i] > 480 ? -195 - o : r[i] - o) : before[i];
            EXPECT_EQ(level->m_Clouds[i].x, want) << c.level << " cloud " << i;
        }
        if (c.level != 24 && c.level != 16)
        {
            EXPECT_EQ(level->m_vPrevCamEye, camera().m_vEye);
            EXPECT_EQ(level->m_vPrevPlayerPos, c.playerMove);
        }
    }
}

// An eye too far out to measure (its distance from the axis is infinite or
// not a number) moves nothing and places the clouds afresh, as a jump does;
// an offset that is not a number starts afresh at 0: the scroll stays
// finite, whatever the camera does.
TEST_F(BackgroundTest, AnEyeTooFarOutOrANaNScrollKeepTheScrollFinite)
{
    const float nan = std::nanf("");
    const vector3df far(0, -2.48e28f, 0);
    const struct
    {
        int level;
        vector3df prevEye, eye;
        float scroll;
    } cases[] = {
        {0, far, far + vector3df(1, 0, 0), 0.0f}, // infinity less infinity
        {8, far, far + vector3df(1, 0, 0), 0.0f},
        {0, {0, 0, 0}, far, 0.0f},
        {0, {0, 0, 0}, {INFINITY, 0, 0}, 0.0f},
        {0, {0, 0, 0}, {0.5f, 0, 0}, nan},
        {0, {0, 0, 0}, {0, 0, 0}, 3e30f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.level << " " << c.eye.X << "," << c.eye.Y << " " << c.scroll);
        start(c.level);
        level->m_fBgScroll = level->m_fBgScroll2 = c.scroll;
        for (int i = 0; i < 3; ++i)
            level->m_Clouds[i].x = 100 + i;
        level->m_vPrevCamEye = c.prevEye;
        camera().m_vEye = c.eye;
        player->m_Pos = vector3df(0, -1, 0);
        setRand(777);
        const int r[3] = {getRand(0, 170), getRand(170, 340), getRand(340, 510)};
        setRand(777);
        level->UpdateBackground();
        EXPECT_EQ(level->m_fBgScroll, 0.0f);
        if (c.level == 8)
        {
            EXPECT_EQ(level->m_fBgScroll2, 0.0f);
        }
        const bool jump = c.eye.X != 0.5f && c.scroll == 0.0f;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(level->m_Clouds[i].x, jump ? (r[i] > 480 ? -195 : r[i]) : 100 + i) << "cloud " << i;
    }
}

// Wrapping carries the clouds with the panorama; clouds leaving the screen
// come back on the other side.
TEST_F(BackgroundTest, CloudsWrapWithThePanoramaAndReEnter)
{
    const struct
    {
        float scroll;
        int x, wantX;
        float wantScroll;
    } cases[] = {
        {520.0f, -600, -88, 8.0f},   // wrapped down: the cloud keeps its place on the screen
        {-530.0f, 600, 88, -18.0f},  // wrapped up
        {0.0f, 481, -195, 0.0f},     // past the right edge
        {0.0f, 480, 480, 0.0f},
        {0.0f, -196, 480, 0.0f},     // past the left edge
        {0.0f, -195, -195, 0.0f},
        {100.0f, 400, -295, 100.0f}, // relative to the scroll
    };
    for (const auto& c : cases)
    {
        start(0);
        level->m_fBgScroll = c.scroll;
        level->m_Clouds[0].x = c.x;
        level->UpdateBackground();
        EXPECT_NEAR(level->m_fBgScroll, c.wantScroll, 1e-4f) << c.scroll << " " << c.x;
        EXPECT_EQ(level->m_Clouds[0].x, c.wantX) << c.scroll << " " << c.x;
    }
}

// The clouds drift a pixel whenever more than 50 ms of the system clock
// passed, also in world 4, where nothing scrolls; the clock may wrap.
TEST_F(BackgroundTest, CloudsDriftEveryFiftyMilliseconds)
{
    start(16);
    ASSERT_EQ(level->m_nCloudTime, 1000);
    int x[3];
    for (int i = 0; i < 3; ++i)
        x[i] = level->m_Clouds[i].x = 10 * i;
    camera().m_vDir = vector3df(0, 1, 0);
    camera().m_vEye = vector3df(0.5f, 0, 0);
    clock.set(1050);
    level->UpdateBackground();
    EXPECT_EQ(level->m_fBgScroll, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(level->m_Clouds[i].x, x[i]);
    clock.set(1051);
    level->UpdateBackground();
    EXPECT_EQ(level->m_fBgScroll, 0.0f);
    EXPECT_EQ(level->m_nCloudTime, 1051);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(level->m_Clouds[i].x, x[i] + 1);

    level->m_nCloudTime = static_cast<int32_t>(0xFFFFFFF0u);
    clock.set(40);
    level->UpdateBackground();
    EXPECT_EQ(level->m_Clouds[0].x, x[0] + 2);
    EXPECT_EQ(level->m_nCloudTime, 40);
}

// The pairs of a 480-pixel screen, the decoration of world 1, the second
// layer, level 25's lone copy; the clouds last.
TEST_F(BackgroundTest, FramesQueuedForTheScreen)
{
    const struct
    {
        int level;
        float scroll, scroll2;
        std::vector<Frame> frames;
    } cases[] = {
        {0, -20.0f, 0.0f, {{0, -20, 0}}},
        {0, 10.0f, 0.0f, {{0, 10, 0}, {0, -502, 0}}},
        {0, -33.0f, 0.0f, {{0, -33, 0}, {0, 479, 0}}},
        {0, -32.0f, 0.0f, {{0, -32, 0}}},
        {0, 0.0f, 0.0f, {{0, 0, 0}, {0, -512, 0}}},
        {4, -20.0f, 0.0f, {{0, -20, 0}, {4, 160, -22}}},
        {9, -20.0f, 30.0f, {{0, -20, 0}, {4, 30, 0}, {4, -482, 0}}},
        {22, -20.0f, -100.0f, {{0, -20, 0}, {4, -100, 0}, {4, 412, 0}}},
        {25, 0.0f, 0.0f, {{0, -512, 0}}},
        {25, -20.0f, 0.0f, {}},
    };
    for (const auto& c : cases)
    {
        start(c.level);
        level->m_fBgScroll = c.scroll;
        level->m_fBgScroll2 = c.scroll2;
        level->UpdateBackground();
        std::vector<Frame> got = queue();
        ASSERT_EQ(got.size(), c.frames.size() + 3) << c.level << " " << c.scroll;
        const int o = static_cast<int>(c.scroll);
        for (int i = 0; i < 3; ++i)
        {
            const Frame cloud = {1 + i, o + level->m_Clouds[i].x, level->m_Clouds[i].y};
            EXPECT_EQ(got[c.frames.size() + static_cast<size_t>(i)], cloud) << c.level << " " << c.scroll;
            EXPECT_GE(level->m_Clouds[i].y, 1);
            EXPECT_LE(level->m_Clouds[i].y, 25);
        }
        got.resize(c.frames.size());
        EXPECT_EQ(got, c.frames) << c.level << " " << c.scroll;
    }
}

TEST_F(BackgroundTest, TheQueueHoldsFifteenFrames)
{
    start(0);
    level->m_nBgFrames = 0;
    for (int i = 0; i < 20; ++i)
        level->RenderBackgroundFrame(i, i, -i);
    ASSERT_EQ(level->m_nBgFrames, CLevel::BG_FRAME_COUNT);
    EXPECT_EQ(queue().back(), (Frame{14, 14, -14}));
}

// The music request is served by the first drawing, except where the boss
// or the cut-scene brings its own; no index outside the table plays.
TEST(LevelMusic, PlayedAtTheFirstDrawing)
{
    const struct
    {
        int level, music;
    } cases[] = {{23, 72}, {0, 73}, {20, 74}, {27, 93}, {3, -1}, {19, -1}, {25, -1}, {26, -1}, {100, -1}, {-1, -1}};
    for (const auto& c : cases)
    {
        SoundRecorder::clear();
        CLevel level;
        level.m_nLevel = c.level;
        level.m_bShowBackground = false;
        level.m_bPlayMusic = true;
        level.Render();
        level.Render();
        EXPECT_FALSE(level.m_bPlayMusic);
        std::vector<SoundCall> want;
        if (c.music >= 0)
            want.push_back({SoundCall::PlayMusic, c.music, -1, 100, SoundRecorder::calls().empty()
                                                                         ? 0u
                                                                         : SoundRecorder::calls()[0].time});
        EXPECT_EQ(SoundRecorder::calls(), want) << c.level;
    }
}

//! A timeline that keeps what it is told.
class RecordingTimeline : public irr::scene::ITimelineController
{
public:
    void setClip(irr::s32 index) override { clip = index; }
    irr::s32 setClip(const char*) override { return -1; }
    irr::s32 getClipIndex(const char*) const override { return -1; }
    irr::s32 getClipCount() const override { return 0; }
    irr::s32 getClipStart(irr::s32) const override { return 0; }
    irr::s32 getClipEnd(irr::s32) const override { return 0; }
    irr::s32 getClipLength(irr::s32) const override { return 0; }
    irr::s32 getCurrentClipStart() const override { return 0; }
    irr::s32 getCurrentClipEnd() const override { return 0; }
    irr::s32 getCurrentClipLength() const override { return 0; }
    irr::s32 getCurrentClipIndex() const override { return clip; }
    const char* getClipName(irr::s32) const override { return nullptr; }
    void setLoop(bool on) override { loop = on; }
    void setRange(irr::s32, irr::s32) override {}
    int clip = -1;
    bool loop = true;
};

class TimedAnimator : public irr::scene::ISceneNodeAnimator
{
public:
    void animateNode(irr::scene::ISceneNode*, irr::u32) override {}
};

// The scene's own animations: the animator n + 1 steps into the root's list.
TEST(LevelSceneAnim, PlaysAClipOnceOnTheChosenAnimator)
{
    formats::LevelFiles files(3);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    CLevel& level = bench.level();
    level.PlaySceneAnim(0, 1); // no root: nothing
    irr::scene::ISceneNode* root = bench.loadScene();
    ASSERT_NE(root, nullptr);
    level.m_pLevelRoot = root;
    level.PlaySceneAnim(0, 1); // no animators: nothing

    RecordingTimeline* timelines[3];
    for (int i = 0; i < 3; ++i)
    {
        TimedAnimator* a = new TimedAnimator();
        timelines[i] = new RecordingTimeline();
        if (i != 2)
            a->setTimelineCtrl(timelines[i]);
        root->addAnimator(a);
        a->drop();
    }
    const struct
    {
        int n, clip;
        std::vector<int> clips; //!< of the three timelines afterwards
    } cases[] = {
        {0, 4, {-1, 4, -1}}, {-1, 5, {5, 4, -1}}, {-7, 6, {6, 4, -1}}, {1, 7, {6, 4, -1}}, {2, 8, {6, 4, -1}},
    };
    for (const auto& c : cases)
    {
        level.PlaySceneAnim(c.n, c.clip);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(timelines[i]->clip, c.clips[static_cast<size_t>(i)]) << c.n << " timeline " << i;
    }
    EXPECT_FALSE(timelines[0]->loop);
    EXPECT_FALSE(timelines[1]->loop);
    EXPECT_TRUE(timelines[2]->loop);
    level.m_pLevelRoot = nullptr;
    for (RecordingTimeline* t : timelines)
        t->drop();
}

} // namespace
