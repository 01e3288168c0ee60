// Game triggers made by the level from its trigger way points: the circle
// with and without the height check, the thin box swept by the player's
// move, other kinds, the script run while inside and its stop on leaving,
// rows the level does not hold, and a trigger at work in the level's frame.

#include <gtest/gtest.h>

#include "CGameTrigger.h"
#include "CSfxPlayer.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::ObjectLevel;
using velmora::testing::objectFiles;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

//! Sound 12 of the script's sound table, looping: stopped on leaving.
const int k_loopSound = 12;

//! Row 0: the player sends himself a message (one per run) and a looping
//! sound starts.
void AddRow(formats::LevelFiles& files)
{
    files.level.entry.script(100).action(SCRIPT_ACT_PLAYER_MSG, {7}).action(SCRIPT_ACT_SOUND, {2, 1, 1});
}

struct TriggerLevel
{
    explicit TriggerLevel(formats::LevelFiles files) : run((AddRow(files), files), 1) {}

    bool ready() { return run.ready() && !run.level().m_Triggers.empty(); }
    CGameTrigger* trigger(int i) { return run.level().m_Triggers[i]; }
    //! The player's waiting messages, then none.
    int takeRuns()
    {
        CBoy* b = run.boy;
        const int n = (b->m_InboxWrite - b->m_InboxRead + ACTOR_INBOX_SIZE) % ACTOR_INBOX_SIZE;
        b->m_InboxRead = b->m_InboxWrite = 0;
        return n;
    }
    //! The player at p, standing still there.
    void place(const vector3df& p)
    {
        run.boy->m_Pos = run.boy->m_LastPos = p;
    }

    ObjectLevel run;
};

// Kind 1: horizontally within the radius, bounds included; with the height
// check also less than 0.5 apart in height. Kind 3 holds nothing.
TEST(GameTrigger, CircleAreasAndOtherKinds)
{
    formats::LevelFiles files = objectFiles(1);
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(1, {2, 0, 0});
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(1, {2, 0, 0}).withParams({1});
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(3, {2, 2, 2});
    TriggerLevel t(files);
    ASSERT_TRUE(t.ready());
    ASSERT_EQ(t.run.level().m_Triggers.size(), 3u);
    CGameTrigger* free = t.trigger(0);
    CGameTrigger* flat = t.trigger(1);
    CGameTrigger* other = t.trigger(2);
    EXPECT_FALSE(free->m_bHeightCheck);
    EXPECT_TRUE(flat->m_bHeightCheck);
    struct Case
    {
        vector3df at;
        bool free, flat;
    };
    const Case cases[] = {{{10, 12, 1}, true, true},      {{11.5f, 11, 1}, true, true},
                          {{10, 12.01f, 1}, false, false}, {{10, 10, 6}, true, false},
                          {{10, 10, 1.4f}, true, true},    {{10, 10, 0.4f}, true, false},
                          {{10, 10, 1.6f}, true, false}};
    for (const Case& c : cases)
    {
        t.place(c.at);
        EXPECT_EQ(free->PlayerInArea(), c.free) << c.at.X << " " << c.at.Y << " " << c.at.Z;
        EXPECT_EQ(flat->PlayerInArea(), c.flat) << c.at.X << " " << c.at.Y << " " << c.at.Z;
        EXPECT_FALSE(other->PlayerInArea());
    }
}

// A box 0.02 thick (half size (a, b, 0.01)) that the player passes in one
// frame: neither his box before nor after meets it, their union does.
TEST(GameTrigger, ThinBoxCatchesAPlayerWhoCrossedItWithinOneFrame)
{
    formats::LevelFiles files = objectFiles(1);
    files.level.waypoint(WP_TRIGGER, {10, 10, 3}).area(2, {2, 1, 5}).scriptRow(0);
    TriggerLevel t(files);
    ASSERT_TRUE(t.ready());
    CGameTrigger* box = t.trigger(0);
    EXPECT_EQ(box->m_AreaHalfSize, vector3df(2, 1, 0.01f));
    CBoy* boy = t.run.boy;
    _is_can_pause = true;
    t.takeRuns();

    // Below it (his box ends under z 2.99) and above it (from 3.01 up).
    boy->m_Pos = vector3df(10, 10, 0);
    const float top = boy->GetBox().MaxEdge.Z, bottom = boy->GetBox().MinEdge.Z;
    ASSERT_GT(top - bottom, 0.1f);
    const vector3df below(10, 10.9f, 2.9f - top), above(10, 10.9f, 3.1f - bottom);
    for (const vector3df& p : {below, above})
    {
        t.place(p);
        EXPECT_FALSE(box->PlayerInArea());
    }
    boy->m_LastPos = above;
    boy->m_Pos = below;
    EXPECT_TRUE(box->PlayerInArea());
    box->Update(30);
    EXPECT_EQ(t.takeRuns(), 1);
}

// Inside in normal play the row runs in every update; when play stops
// being normal (or he leaves) the row is stopped once: its looping sound.
TEST(GameTrigger, RunsWhileInsideAndStopsOnceWhenPlayIsNoLongerNormal)
{
    formats::LevelFiles files = objectFiles(1);
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(1, {2, 0, 0}).scriptRow(0);
    TriggerLevel t(files);
    ASSERT_TRUE(t.ready());
    CGameTrigger* trigger = t.trigger(0);
    t.place(vector3df(10, 10, 1));
    _is_can_pause = true;
    t.takeRuns();
    SoundRecorder::clear();
    for (int i = 0; i < 3; ++i)
        trigger->Update(30);
    EXPECT_EQ(t.takeRuns(), 3);
    EXPECT_TRUE(trigger->m_bInside);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, k_loopSound), 1);

    _is_can_pause = false;
    for (int i = 0; i < 3; ++i)
        trigger->Update(30);
    _is_can_pause = true;
    EXPECT_EQ(t.takeRuns(), 0);
    EXPECT_FALSE(trigger->m_bInside);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, k_loopSound), 1);

    // Back in normal play, then walking out: stopped once more.
    trigger->Update(30);
    t.place(vector3df(10, 13, 1));
    trigger->Update(30);
    trigger->Update(30);
    EXPECT_EQ(t.takeRuns(), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, k_loopSound), 2);
    // A restart keeps what the trigger knew.
    trigger->m_bInside = true;
    t.run.level().Restart(false);
    EXPECT_TRUE(trigger->m_bInside);
}

// A row of -1 or past the level's scripts runs nothing, stops nothing and
// leaves the level's current script alone.
TEST(GameTrigger, RowsTheLevelDoesNotHoldRunNothing)
{
    formats::LevelFiles files = objectFiles(1);
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(1, {2, 0, 0});
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(1, {2, 0, 0}).scriptRow(1);
    files.level.waypoint(WP_TRIGGER, {10, 10, 1}).area(1, {2, 0, 0}).scriptRow(32000);
    TriggerLevel t(files);
    ASSERT_TRUE(t.ready());
    ASSERT_EQ(t.run.level().m_Triggers.size(), 3u);
    _is_can_pause = true;
    t.takeRuns();
    SoundRecorder::clear();
    t.run.level().m_nCurScript = 0;
    for (int i = 0; i < 3; ++i)
    {
        CGameTrigger* trigger = t.trigger(i);
        t.place(vector3df(10, 10, 1));
        trigger->Update(30);
        EXPECT_TRUE(trigger->m_bInside);
        t.place(vector3df(0, 0, 0));
        trigger->Update(30);
        EXPECT_FALSE(trigger->m_bInside);
    }
    EXPECT_EQ(t.takeRuns(), 0);
    EXPECT_TRUE(SoundRecorder::calls().empty());
    EXPECT_EQ(t.run.level().m_nCurScript, 0);
}

// In the level's frame: the kit's player standing in a circle around his
// start runs the row once per frame, after his own update.
TEST(GameTrigger, RunsInTheLevelFrame)
{
    formats::LevelFiles files = objectFiles(1);
    files.level.waypoint(WP_TRIGGER, {0, 0, 0}).area(1, {1.5f, 0, 0}).scriptRow(0);
    TriggerLevel t(files);
    ASSERT_TRUE(t.ready());
    int runs = 0;
    t.run.bench.onUpdate = [&](unsigned int dt) {
        t.run.level().Update(static_cast<long>(dt));
        runs += t.takeRuns();
    };
    // His entrance first: no normal play yet, no run.
    t.run.bench.frame(30);
    EXPECT_FALSE(_is_can_pause);
    for (int i = 0; i < 200 && !_is_can_pause; ++i)
        t.run.bench.frame(30);
    ASSERT_TRUE(_is_can_pause);
    runs = 0;
    t.run.bench.frames(5, 30);
    EXPECT_TRUE(_is_can_pause);
    EXPECT_EQ(runs, 5);
    EXPECT_TRUE(t.trigger(0)->m_bInside);
}

} // namespace
