// The bench's recorders: the sound player's calls, the effect slots, the
// HUD's state and the camera's call log are read back; a run with one seed
// records the same twice.

#include <gtest/gtest.h>

#include <vector>

#include "CLevel.h"
#include "CameraCallLog.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "HUD.h"
#include "LevelContext.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using velmora::testing::CameraCall;
using velmora::testing::CameraCallLog;
using velmora::testing::LevelContext;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

// Returns a reference to the one static player, so that calls from the tests and from runSeeded's
// update land in the same recorded log.
CSfxPlayer& player()
{
    return CSfxPlayer::m_instance;
}

// Drives the player through plays, music and stops, checking along the way which ids still count
// as playing, then compares the whole log in call order. The last number of an entry is the
// bench's time: 1000 before any frame has run, 1040 once frame(40) has passed.
TEST(BenchRecorder, SoundCallsAreRecordedWithTheirTimes)
{
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    player().ReadWholeBuffer(108);
    player().Play(108, 1, 100);
    EXPECT_TRUE(player().IsSfxPlaying(108));
    EXPECT_FALSE(player().IsSfxPlaying(109));
    bench.frame(40);
    player().Play(120, -1, 100);
    player().Stop(108);
    EXPECT_FALSE(player().IsSfxPlaying(108));
    EXPECT_TRUE(player().IsSfxPlaying(120));
    player().PlayMusic(70, -1);
    player().PlayMusic(70, -1);
    EXPECT_TRUE(player().IsSfxPlaying(70));
    player().PlayMusic(71, 1);
    EXPECT_FALSE(player().IsSfxPlaying(70)) << "a new music stops the one before";
    player().StopMusic();
    EXPECT_FALSE(player().IsSfxPlaying(71));
    EXPECT_TRUE(player().IsSfxPlaying(120));
    player().StopAll();
    EXPECT_FALSE(player().IsSfxPlaying(120));
    player().Play(37, 1, 100);
    // Marks 37 as run out without adding an entry, so the expected log ends with its Play.
    SoundRecorder::finish(37);
    EXPECT_FALSE(player().IsSfxPlaying(37)) << "a single play that ran out";

    // Arguments a call does not take have fixed values: the stops carry zeros, StopMusic and
    // StopAll the id -1, and PlayMusic a 100 that the test never passes. The IsSfxPlaying queries
    // leave no entry.
    const std::vector<SoundCall> want = {
        {SoundCall::ReadWholeBuffer, 108, 0, 0, 1000}, {SoundCall::Play, 108, 1, 100, 1000},
        {SoundCall::Play, 120, -1, 100, 1040},         {SoundCall::Stop, 108, 0, 0, 1040},
        {SoundCall::PlayMusic, 70, -1, 100, 1040},     {SoundCall::PlayMusic, 70, -1, 100, 1040},
        {SoundCall::PlayMusic, 71, 1, 100, 1040},      {SoundCall::StopMusic, -1, 0, 0, 1040},
        {SoundCall::StopAll, -1, 0, 0, 1040},          {SoundCall::Play, 37, 1, 100, 1040},
    };
    EXPECT_EQ(SoundRecorder::calls(), want);
    // Lists the ids given to Play, in order. 70 and 71 went through PlayMusic and are absent.
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{108, 120, 37}));
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 70), 2);
}

// A slot request written through the game's forwarding getters is in the
// manager's pools; the HUD keeps its state, result flag and door button;
// the camera reports its calls with their arguments and takes their modes.
TEST(BenchRecorder, EffectSlotsHudStateAndCameraCalls)
{
    // Constructed ahead of the bench and so destroyed after it: the log outlives the level whose
    // camera it listens to.
    CameraCallLog cameraCalls;
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    CMainGame& g = bench.game();
    SpecialFXManager& fx = bench.effects();

    ASSERT_NE(g.getParticle(PARTICLE_HIT), nullptr);
    EXPECT_EQ(g.getParticle(PARTICLE_HIT)->timer, SFX_TIMER_IDLE);
    g.getParticle(PARTICLE_HIT)->timer = SFX_TIMER_START;
    g.getBillboard(BILLBOARD_SOUND_WORD)->timer = SFX_TIMER_START;
    // PARTICLE_HIT is index 6 and BILLBOARD_SOUND_WORD index 2. A start request reads as -2, while
    // the untouched neighbour at 5 still has the idle value -1.
    EXPECT_EQ(fx.m_particles[6].timer, -2);
    EXPECT_EQ(fx.m_billboards[2].timer, -2);
    EXPECT_EQ(fx.m_particles[5].timer, -1);
    // The bounds are tested at the last index and one past it: 107 particles, 33 billboards and 21
    // sprites. Past the end the getters return null.
    EXPECT_EQ(g.getParticle(106), &fx.m_particles[106]);
    EXPECT_EQ(g.getParticle(107), nullptr);
    EXPECT_EQ(g.getParticle(-1), nullptr);
    EXPECT_EQ(g.getBillboard(32), &fx.m_billboards[32]);
    EXPECT_EQ(g.getBillboard(33), nullptr);
    EXPECT_EQ(g.getSprite3d(20), &fx.m_sprites[20]);
    EXPECT_EQ(g.getSprite3d(21), nullptr);
    fx.m_impactRequest = -2;
    fx.m_reverseGravitySFX.Active(true);
    EXPECT_TRUE(fx.m_reverseGravitySFX.IsActive());

    HUD& hud = bench.hud();
    EXPECT_EQ(hud.m_state, HUD_STATE_NORMAL);
    hud.SetState(HUD_STATE_CANNON);
    hud.SetState(HUD_STATE_SWIM);
    EXPECT_EQ(hud.m_state, HUD_STATE_SWIM);
    // Remembers one step back: after NORMAL, CANNON, SWIM it is CANNON.
    EXPECT_EQ(hud.m_prevState, HUD_STATE_CANNON);
    hud.SetShowResult(true);
    hud.EnableEnterDoorButton(true);
    EXPECT_TRUE(hud.m_showResult);
    EXPECT_TRUE(hud.m_isDoorButtonOn);

    CCameraControl& camera = bench.level().m_Camera;
    EXPECT_EQ(camera.m_nMode, CAM_TARGET);
    camera.SetControl(CAM_BACK_TO_TARGET, true);
    camera.ShakeScreen(0, true, 0.5f, 2);
    camera.MoveTo(vector3df(1, 2, 3), 500, 4.5f);
    camera.AttachToBlackHole(false);
    camera.Update(33);
    camera.Apply();
    // The later calls replaced the CAM_BACK_TO_TARGET that SetControl asked for.
    EXPECT_EQ(camera.m_nMode, CAM_MANUAL);
    const std::vector<CameraCall>& log = cameraCalls.calls;
    ASSERT_EQ(log.size(), 4u) << "the frame's Update and Apply are not reported";
    EXPECT_EQ(log[0].name, "SetControl");
    // Arguments are logged as floats, so the enum becomes 6 and true becomes 1. A vector is spread
    // over three entries, as in MoveTo below.
    EXPECT_EQ(log[0].args, (std::vector<float>{6, 1}));
    EXPECT_EQ(log[1].name, "ShakeScreen");
    EXPECT_EQ(log[1].args, (std::vector<float>{0, 1, 0.5f, 2}));
    EXPECT_EQ(log[2].name, "MoveTo");
    EXPECT_EQ(log[2].args, (std::vector<float>{1, 2, 3, 500, 4.5f}));
    EXPECT_EQ(log[3].name, "AttachToBlackHole");
    EXPECT_EQ(log[3].args, (std::vector<float>{0}));
}

//! What one run records: its sounds, its effect requests and camera calls.
struct Record
{
    std::vector<SoundCall> sounds;
    std::vector<int> timers;
    std::vector<std::string> camera;
    bool operator==(const Record& o) const
    {
        return sounds == o.sounds && timers == o.timers && camera == o.camera;
    }
};

//! Twenty frames of a small actor-like update that draws random numbers
//! to choose its sounds, effect slots and camera shakes.
Record runSeeded(unsigned int seed)
{
    CameraCallLog cameraCalls;
    LevelContext::Options options;
    // The seed has to be in the options before the bench is built from them.
    options.seed = seed;
    LevelContext bench(options);
    EXPECT_TRUE(bench.ok());
    bench.onUpdate = [&bench](unsigned int) {
        player().Play(getRand(0, 100) < 51 ? 109 : 108, 1, 100);
        // 0 to 106 are the valid particle indices, so the slot can be used without a null check.
        SFX_PARTICLE* slot = bench.game().getParticle(getRand(0, 106));
        if (slot->timer == SFX_TIMER_IDLE)
            slot->timer = SFX_TIMER_START;
        // A shake takes one more number than a frame without one, so the draws of later frames
        // shift with it.
        if (getRand(0, 3) == 0)
            bench.level().m_Camera.ShakeScreen(0, true, getRand(0.1f, 0.5f), 2);
    };
    bench.frames(20);
    Record r;
    r.sounds = SoundRecorder::calls();
    for (const SFX_PARTICLE& p : bench.effects().m_particles)
        r.timers.push_back(p.timer);
    // The third argument of ShakeScreen is the one drawn at random, so it is the one worth
    // comparing.
    for (const CameraCall& c : cameraCalls.calls)
        r.camera.push_back(c.name + " " + std::to_string(c.args[2]));
    return r;
}

TEST(BenchRecorder, OneSeedRecordsAlike)
{
    const Record first = runSeeded(77);
    const Record second = runSeeded(77);
    // One Play per frame gives 20. Without this check two empty records would also compare equal.
    ASSERT_EQ(first.sounds.size(), 20u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == runSeeded(78)) << "another seed draws other numbers";
}

} // namespace
