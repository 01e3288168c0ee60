// The per-frame update of the effect pools on real nodes, with the game
// clock moved by fixed frames: requests become emission, effects follow the
// player and stop on time.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ActorFlags.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "IBillboardSceneNode.h"
#include "IParticleBoxEmitter.h"
#include "IParticleSizeAffector.h"
#include "IParticleSystemSceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "LevelContext.h"
#include "MenuManager.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;

namespace
{

//! A level of that index with built pools whose frames run the update; the
//! player stands at a spot of our own and the menus are in the in-game
//! category.
struct UpdateBench
{
    // A failed bench leaves the constructor early with nothing hooked up, so every test asserts
    // bench.ok() before it touches a slot or a node.
    explicit UpdateBench(int level = 0) : bench(options(level)), player(0)
    {
        if (!bench.ok())
            return;
        // Both pictures are written before Create() so that the two names can load as separate
        // textures. PowerUpStartsStopsAndCrossRequest tells the two starts apart by texture
        // pointer, which proves nothing if neither file loads.
        const formats::Bytes white = formats::writeTga32(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
        for (const char* name : {"SFX_powerup.tga", "SFX_hunter.tga"})
            formats::saveBytes(bench.folder() + "/" + name, white);
        fx().Create();
        savedPlayer = bench.level().m_pPlayer;
        bench.level().m_pPlayer = &player;
        player.m_Pos = vector3df(1, 2, 3);
        player.m_FaceDir = vector3df(0, 1, 0);
        menus.reset(new MenuManager());
        // Effects follow the player only in this category; PlayerFollowingOnlyInGame switches it
        // to see them stay put.
        menus->m_category = MENU_CATEGORY_IN_GAME;
        getGame()->m_pMenuManager = menus.get();
        // From here on each bench frame runs one update with that frame's length. The callback
        // holds this bench's address, so a bench must stay where it was built.
        bench.onUpdate = [this](unsigned int dt) { fx().Update(dt); };
    }
    ~UpdateBench()
    {
        // Same test as in the constructor: without a working bench no player was saved and no
        // menus were set, so there is nothing to undo.
        if (!bench.ok())
            return;
        // The game's pointer is cleared here because the menus are destroyed right after this
        // body, before the bench itself, which is the first member and goes last.
        getGame()->m_pMenuManager = nullptr;
        bench.level().m_pPlayer = savedPlayer;
        // A global, not part of the bench: left set by the snow test, it would turn gravity round
        // in the tests that run after it.
        _is_G_reverse = false;
    }

    static LevelContext::Options options(int level)
    {
        LevelContext::Options o;
        o.level = level;
        return o;
    }

    SpecialFXManager& fx() { return bench.effects(); }
    SFX_PARTICLE& slot(int i) { return fx().m_particles[i]; }
    // Reads a slot's emission through its emitter, so the slot must have a node. The effects are
    // expected to set the minimum and maximum alike, which lets one number stand for the rate; 0
    // means that emission has stopped.
    irr::u32 rate(int i)
    {
        irr::scene::IParticleEmitter* e = slot(i).node->getEmitter();
        EXPECT_EQ(e->getMinParticlesPerSecond(), e->getMaxParticlesPerSecond()) << "slot " << i;
        return e->getMaxParticlesPerSecond();
    }
    vector3df pos(int i) { return slot(i).node->getPosition(); }
    irr::scene::IBillboardSceneNode* board(int i) { return fx().m_billboards[i].node; }

    LevelContext bench;
    CDynamicObject player;
    CDynamicObject* savedPlayer = nullptr;
    std::unique_ptr<MenuManager> menus;
};

void expectNear(const vector3df& got, const vector3df& want)
{
    // Positions are sums of small float steps such as 2.6 + 0.35, so they are compared with a
    // tolerance and not bit for bit.
    EXPECT_NEAR(got.X, want.X, 1e-5f);
    EXPECT_NEAR(got.Y, want.Y, 1e-5f);
    EXPECT_NEAR(got.Z, want.Z, 1e-5f);
}

struct SimpleCase
{
    const char* name;
    //! Writes the request.
    std::function<void(SpecialFXManager&)> request;
    //! Slots and the rates the start gives them.
    std::vector<std::pair<int, irr::u32>> rates;
    //! Elapsed ms the effect lasts (it stops on the first update past it).
    int life;
    //! The timer (or request) read after the stop.
    std::function<long long(SpecialFXManager&)> timer;
    // True where the timer still holds the start time after the effect has stopped, false where it
    // goes back to idle.
    bool timerKept;
};

std::function<void(SpecialFXManager&)> write(int slot, int value = SFX_TIMER_START)
{
    // The slot and value are captured by copy, since the returned function runs long after this
    // call has ended.
    return [slot, value](SpecialFXManager& fx) { fx.m_particles[slot].timer = value; };
}
std::function<long long(SpecialFXManager&)> timerOf(int slot)
{
    // Widened to long long so that slot timers and the manager's separate request fields can be
    // read through one signature.
    return [slot](SpecialFXManager& fx) { return fx.m_particles[slot].timer; };
}

} // namespace

// Each case runs on a fresh bench: request, one frame to start, frames up to the end of the life,
// one frame past it. A start happens in the update after the request, so elapsed time counts from
// that first frame.
TEST(EffectUpdate, SimpleSlotsStartAndStopOnTime)
{
    const std::vector<SimpleCase> cases = {
        {"mirage 0", write(0), {{0, 3}}, 200, timerOf(0), false},
        {"mirage 1", write(1), {{1, 20}}, 150, timerOf(1), false},
        {"mirage 2", write(2), {{2, 8}}, 200, timerOf(2), false},
        {"wide mirage", [](SpecialFXManager& fx) { fx.m_bigMirageRequest = SFX_TIMER_START; }, {{2, 15}}, 50,
         [](SpecialFXManager& fx) { return fx.m_bigMirageRequest; }, false},
        {"sparkle 5", write(5), {{5, 6}}, 3000, timerOf(5), false},
        {"hit", write(PARTICLE_HIT), {{PARTICLE_HIT, 25}}, 200, timerOf(PARTICLE_HIT), false},
        {"big hit",
         [](SpecialFXManager& fx) {
             // The flag goes with the same slot's ordinary request and doubles its rate from 25 to
             // 50. The start or the stop must use it up, as the check at the end of the loop
             // expects it cleared.
             fx.m_bigHit = true;
             fx.m_particles[PARTICLE_HIT].timer = SFX_TIMER_START;
         },
         {{PARTICLE_HIT, 50}}, 200, timerOf(PARTICLE_HIT), false},
        {"gem appear", write(25), {{25, 50}}, 200, timerOf(25), false},
        {"box smog", write(74), {{74, 10}}, 300, timerOf(74), false},
        {"box piece", write(75), {{75, 50}}, 300, timerOf(75), false},
        {"bonus ball", write(76), {{76, 100}, {77, 100}}, 300, timerOf(76), false},
        {"splash", write(81), {{81, 150}}, 300, timerOf(81), false},
        {"cannon smoke", write(82), {{82, 50}}, 300, timerOf(82), true},
        {"cannon ball", write(96), {{96, 80}, {97, 60}}, 300, timerOf(96), true},
        {"statue stone", write(98), {{98, 4}}, 500, timerOf(98), true},
        {"statue stone 99", write(99), {{99, 4}}, 500, timerOf(99), true},
    };
    // Two frame lengths show that the life is measured in clock time and not in frames. At 100 ms
    // some lives end exactly on a frame, which tests that the limit itself still counts as
    // running.
    for (unsigned int dt : {33u, 100u})
        for (const SimpleCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " dt " + std::to_string(dt));
            UpdateBench b;
            ASSERT_TRUE(b.bench.ok());
            c.request(b.fx());
            b.bench.frame(dt);
            // Read after the starting frame, because that is the clock value the slot stores as
            // its start time.
            const unsigned int started = b.bench.now();
            for (const auto& r : c.rates)
                EXPECT_EQ(b.rate(r.first), r.second);
            // The last update within the life still emits; the next stops.
            const int within = c.life / static_cast<int>(dt);
            // For a life of 200, 33 ms frames give 6 (198 ms, still emitting) and the next lands
            // on 231 and stops. With 100 ms frames, 2 give exactly 200, still emitting, and 300
            // stops. A life of 50 at 100 ms gives 0 frames here, so the very next one stops it.
            b.bench.frames(within, dt);
            for (const auto& r : c.rates)
                EXPECT_EQ(b.rate(r.first), r.second);
            b.bench.frame(dt);
            for (const auto& r : c.rates)
                EXPECT_EQ(b.rate(r.first), 0u);
            // Slots that keep their timer must hold the exact start time, so a restart or a later
            // overwrite would show up here too.
            EXPECT_EQ(c.timer(b.fx()), c.timerKept ? static_cast<long long>(started) : SFX_TIMER_IDLE);
            EXPECT_FALSE(b.fx().m_bigHit);
        }
}

// Slot 2 serves both the wide and the ordinary mirage, so each start has to write the emitter box
// again. A box set only once would leave the second effect with the first one's size.
TEST(EffectUpdate, BurstBoxesFollowTheRequest)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    auto box = [&](int i) {
        // The cast is unchecked: it holds only for slots whose emitter is a box, as those of slot
        // 2 and the hit are.
        return static_cast<irr::scene::IParticleBoxEmitter*>(b.slot(i).node->getEmitter())->getBox();
    };
    b.fx().m_bigMirageRequest = SFX_TIMER_START;
    b.bench.frame(33);
    EXPECT_FLOAT_EQ(box(2).MaxEdge.X, 0.9f);
    EXPECT_FLOAT_EQ(box(2).MinEdge.Z, -0.2f);
    // Only 33 ms after the wide start, so its 50 ms life is not over; the ordinary request must
    // still win the box, 0.6 against 0.9.
    b.slot(2).timer = SFX_TIMER_START;
    b.bench.frame(33);
    EXPECT_FLOAT_EQ(box(2).MaxEdge.X, 0.6f);
    EXPECT_FLOAT_EQ(box(2).MinEdge.Z, -0.15f);
    b.fx().m_bigHit = true;
    b.slot(PARTICLE_HIT).timer = SFX_TIMER_START;
    b.bench.frame(33);
    EXPECT_FLOAT_EQ(box(PARTICLE_HIT).MinEdge.Z, -1.2f);
}

// This slot has no life of its own: ten seconds of frames do not end it.
TEST(EffectUpdate, FireBallRunsUntilItsStopRequest)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    b.slot(PARTICLE_MENU_FIRE_BALL).timer = SFX_TIMER_START;
    b.bench.frames(100, 100);
    EXPECT_EQ(b.rate(PARTICLE_MENU_FIRE_BALL), 50u);
    // What the second start value means depends on the slot. Here it is the request to stop, while
    // the power-up takes it as a start with another texture and the glow as a stronger request.
    b.slot(PARTICLE_MENU_FIRE_BALL).timer = SFX_TIMER_START_B;
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_MENU_FIRE_BALL), 0u);
    EXPECT_EQ(b.slot(PARTICLE_MENU_FIRE_BALL).timer, SFX_TIMER_IDLE);
}

// The request is written once, before the loop. Each round is 1 + 5 + 1 + 25 frames, and the timer
// is back at its start value at the end, so the next round's first frame starts the bubbles
// unaided.
TEST(EffectUpdate, BubblesComeBackEveryThreeSeconds)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    b.slot(PARTICLE_BUBBLE).timer = SFX_TIMER_START;
    for (int round = 0; round < 3; ++round)
    {
        b.bench.frame(100); // started
        EXPECT_EQ(b.rate(PARTICLE_BUBBLE), 14u);
        b.bench.frames(5, 100); // 500 ms
        EXPECT_EQ(b.rate(PARTICLE_BUBBLE), 14u);
        b.bench.frame(100);
        // Emission has ended at 600 ms, but the timer must keep running, since the three-second
        // wait is counted from the same start.
        EXPECT_EQ(b.rate(PARTICLE_BUBBLE), 0u);
        b.bench.frames(25, 100); // 3100 ms: the request again
        EXPECT_EQ(b.slot(PARTICLE_BUBBLE).timer, SFX_TIMER_START);
    }
}

// One timer drives two slots that stop at different times: the power-up by 600 ms, its cross by
// 700 ms. The timer may go idle only with the later one, or the cross would never be switched off.
TEST(EffectUpdate, PowerUpStartsStopsAndCrossRequest)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    b.slot(PARTICLE_POWER_UP).timer = SFX_TIMER_START;
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP), 10u);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP_CROSS), 60u);
    // The driver hands out the same texture object for a name it has already loaded, so comparing
    // pointers tells which picture is set.
    EXPECT_EQ(b.slot(PARTICLE_POWER_UP).node->getMaterial(0).getTexture(0), driver->getTexture("SFX_powerup.tga"));
    b.bench.frames(5, 100); // 500
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP), 10u);
    b.bench.frame(100); // 600
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP), 0u);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP_CROSS), 60u);
    b.bench.frame(100); // 700
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP_CROSS), 0u);
    EXPECT_EQ(b.slot(PARTICLE_POWER_UP).timer, SFX_TIMER_IDLE);

    // The cross request: slot 3 is switched off again from the next update.
    b.fx().m_crossRequest = SFX_TIMER_START;
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP), 10u);
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP), 0u);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP_CROSS), 60u);
    b.bench.frames(2, 100); // 300
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP_CROSS), 60u);
    // 400 ms after the request. Started this way the cross ends sooner than with the power-up,
    // where it still emits at 600 ms.
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP_CROSS), 0u);
    EXPECT_EQ(b.fx().m_crossRequest, SFX_TIMER_IDLE);

    b.slot(PARTICLE_POWER_UP).timer = SFX_TIMER_START_B;
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_POWER_UP), 10u);
    EXPECT_EQ(b.slot(PARTICLE_POWER_UP).node->getMaterial(0).getTexture(0), driver->getTexture("SFX_hunter.tga"));
}

// The flash starts 0.6 along the facing and 0.6 up, then moves on each frame: two long steps of
// 0.35 and after that short ones of 0.07. In Y this reads 2.6, 2.95, 3.3, 3.37.
TEST(EffectUpdate, AttackFlashStepsFadesAndEnds)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    // Facing (0, 2, 0) normalises to (0, 1, 0); p = (1, 2, 3).
    b.player.m_FaceDir = vector3df(0, 2, 0);
    b.slot(PARTICLE_ATTACK).timer = SFX_TIMER_START;
    // Reads the node's size, not the manager's m_attackFlashSize; the two differ in the first
    // frame, where the size asked for is zero.
    auto size = [&] { return b.board(BILLBOARD_ATTACK)->getSize().Width; };
    b.bench.frame(30); // e = 0: first long step
    expectNear(b.fx().m_attackDir, vector3df(0, 1, 0));
    expectNear(b.pos(PARTICLE_ATTACK), vector3df(1, 2.6f + 0.35f, 3.6f));
    expectNear(b.board(BILLBOARD_ATTACK)->getPosition(), vector3df(1, 2.95f, 3.6f));
    EXPECT_TRUE(b.board(BILLBOARD_ATTACK)->isVisible());
    // The node takes no zero size; the kept size is the one asked for.
    EXPECT_FLOAT_EQ(b.fx().m_attackFlashSize.Width, 0.0f);
    EXPECT_EQ(b.rate(PARTICLE_ATTACK), 50u);
    b.bench.frame(30); // e = 30: second long step
    expectNear(b.pos(PARTICLE_ATTACK), vector3df(1, 3.3f, 3.6f));
    EXPECT_FLOAT_EQ(size(), 1.0f);
    b.bench.frame(30); // e = 60: short step, f = 0
    expectNear(b.pos(PARTICLE_ATTACK), vector3df(1, 3.37f, 3.6f));
    EXPECT_FLOAT_EQ(size(), 2.0f);
    // A size that the effect never asks for, planted by hand: if it survives the next frame, the
    // update at e = 90 wrote none.
    b.board(BILLBOARD_ATTACK)->setSize(irr::core::dimension2d<irr::f32>(5, 5));
    b.bench.frame(30); // e = 90: size left alone
    EXPECT_FLOAT_EQ(size(), 5.0f);
    b.bench.frame(30); // e = 120: f = 0
    EXPECT_FLOAT_EQ(size(), 2.0f);
    expectNear(b.slot(PARTICLE_ATTACK).node->getEmitter()->getDirection(), vector3df(0, 0, 0.003f));
    b.bench.frames(5, 30); // e = 270
    EXPECT_EQ(b.rate(PARTICLE_ATTACK), 50u);
    b.bench.frame(30); // e = 300
    // From e = 120 on the flash shrinks in a line over 280 ms. At 300, f = 300 - 120 = 180, which
    // gives 2 x (1 - 180/280), about 0.71; at 400 it would reach zero, and there it is hidden.
    EXPECT_FLOAT_EQ(size(), 2.0f * (1.0f - 180.0f / 280.0f));
    EXPECT_EQ(b.rate(PARTICLE_ATTACK), 0u);
    b.bench.frames(3, 30); // e = 390
    EXPECT_TRUE(b.board(BILLBOARD_ATTACK)->isVisible());
    b.bench.frame(10); // e = 400
    EXPECT_FALSE(b.board(BILLBOARD_ATTACK)->isVisible());
    EXPECT_EQ(b.slot(PARTICLE_ATTACK).timer, SFX_TIMER_IDLE);
}

// Neither a zero facing nor one straight up the Z axis has a part in the X-Y plane to normalise.
// The effects then use the stored direction, (1, 0, 0) on this fresh manager, instead of dividing
// by a zero length.
TEST(EffectUpdate, AttackWithoutFacingKeepsTheLastDirection)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    const vector3df facings[] = {vector3df(0, 0, 0), vector3df(0, 0, 1)};
    for (const vector3df& f : facings)
    {
        b.player.m_FaceDir = f;
        // In the second round both effects are still running. Writing the start value restarts
        // them from the player's spot, so the expected positions are the same as in the first
        // round.
        b.slot(PARTICLE_ATTACK).timer = SFX_TIMER_START;
        b.slot(PARTICLE_SNOW).timer = SFX_TIMER_START;
        b.bench.frame(33);
        expectNear(b.fx().m_attackDir, vector3df(1, 0, 0));
        expectNear(b.pos(PARTICLE_SNOW), vector3df(1.3f, 2, 3.5f));
        expectNear(b.pos(PARTICLE_ATTACK), vector3df(1.6f + 0.35f, 2, 3.6f));
    }
}

// Reversed gravity turns the height offset round: the snow sits 0.5 below the player, at 2.5,
// where the test above has it at 3.5.
TEST(EffectUpdate, SnowFollowsTheFacingUnderReversedGravity)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    _is_G_reverse = true;
    b.player.m_FaceDir = vector3df(3, 0, 4);
    b.slot(PARTICLE_SNOW).timer = SFX_TIMER_START;
    b.bench.frame(100);
    expectNear(b.pos(PARTICLE_SNOW), vector3df(1.3f, 2, 2.5f));
    expectNear(b.pos(PARTICLE_SNOW + 1), vector3df(1.3f, 2, 2.5f));
    // The emitter direction keeps the whole facing, (3, 0, 4) / 5 x 0.002, while the position
    // above ignores its vertical part and moves a full 0.3 in X. The second slot has no request of
    // its own and runs on the first one's timer.
    expectNear(b.slot(PARTICLE_SNOW + 1).node->getEmitter()->getDirection(), vector3df(0.0012f, 0, 0.0016f));
    EXPECT_EQ(b.rate(PARTICLE_SNOW + 1), 50u);
    b.bench.frames(3, 100);
    EXPECT_EQ(b.rate(PARTICLE_SNOW), 50u);
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_SNOW), 0u);
    EXPECT_EQ(b.rate(PARTICLE_SNOW + 1), 0u);
    EXPECT_EQ(b.slot(PARTICLE_SNOW).timer, SFX_TIMER_IDLE);
}

// The glow lasts only while it is asked for, so the request is written again before each frame.
// The star slot follows at five times the glow's rate: 120 to 24 here, 20 to 4 further down.
TEST(EffectUpdate, GlowBuildsUpAndFadesWhenNoLongerAsked)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    for (int i = 0; i < 30; ++i)
    {
        b.slot(PARTICLE_GLOW).timer = SFX_TIMER_START;
        b.bench.frame(33);
    }
    EXPECT_EQ(b.rate(PARTICLE_GLOW), 24u);
    EXPECT_EQ(b.rate(PARTICLE_REJUMP_STAR), 120u);
    EXPECT_TRUE(b.slot(PARTICLE_GLOW).node->isVisible());
    // The first frame without a request cuts both rates and the level to zero at once. The nodes
    // stay visible for a while longer, so that particles already in the air can still be seen.
    b.bench.frame(100);
    EXPECT_EQ(b.rate(PARTICLE_GLOW), 0u);
    EXPECT_EQ(b.rate(PARTICLE_REJUMP_STAR), 0u);
    EXPECT_EQ(b.fx().m_glowLevel, 0);
    b.bench.frames(5, 100); // 500 ms
    EXPECT_TRUE(b.slot(PARTICLE_GLOW).node->isVisible());
    b.bench.frame(100);
    EXPECT_FALSE(b.slot(PARTICLE_GLOW).node->isVisible());
    EXPECT_FALSE(b.slot(PARTICLE_REJUMP_STAR).node->isVisible());
    EXPECT_EQ(b.slot(PARTICLE_GLOW).timer, SFX_TIMER_IDLE);

    // The stronger request grows by four.
    b.slot(PARTICLE_GLOW).timer = SFX_TIMER_START_B;
    b.bench.frame(33);
    b.slot(PARTICLE_GLOW).timer = SFX_TIMER_START_B;
    b.bench.frame(33);
    EXPECT_EQ(b.rate(PARTICLE_GLOW), 4u);
    EXPECT_EQ(b.rate(PARTICLE_REJUMP_STAR), 20u);
}

// A scale of -1 means no word is showing and 0 asks for one. It grows by 0.2 a frame, and only the
// update after it has reached full size starts the timer, so the times below count from the sixth
// frame.
TEST(EffectUpdate, SoundWordGrowsHoldsBobsAndGoes)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    irr::scene::IBillboardSceneNode* word = b.board(BILLBOARD_SOUND_WORD);
    // A known height to measure the bobbing from.
    word->setPosition(vector3df(0, 0, 5));
    b.fx().m_soundWordScale = 0.0f;
    const float scales[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        b.bench.frame(33);
        EXPECT_FLOAT_EQ(b.fx().m_soundWordScale, scales[i]);
        EXPECT_FLOAT_EQ(word->getSize().Width, scales[i] * 1.2f);
        EXPECT_TRUE(word->isVisible());
        EXPECT_EQ(b.fx().m_billboards[BILLBOARD_SOUND_WORD].timer, i < 5 ? SFX_TIMER_IDLE : int(b.bench.now()));
    }
    b.bench.frames(2, 100); // 200 ms: still
    EXPECT_FLOAT_EQ(word->getPosition().Z, 5.0f);
    // Once 200 ms are past, the phase is the elapsed time divided by 50: 210 gives 4 and 260 gives
    // 5. An even phase lowers the word by 0.05 and an odd one raises it again, so it stays around
    // its spot.
    b.bench.frame(10); // 210: phase 4, down
    EXPECT_EQ(b.fx().m_soundWordPhase, 4);
    EXPECT_FLOAT_EQ(word->getPosition().Z, 4.95f);
    b.bench.frame(50); // 260: phase 5, up
    EXPECT_FLOAT_EQ(word->getPosition().Z, 5.0f);
    // One long frame to exactly 500 ms, the last moment at which the word still shows; the extra
    // millisecond below ends it.
    b.bench.frame(240); // 500
    EXPECT_TRUE(word->isVisible());
    b.bench.frame(1);
    EXPECT_FALSE(word->isVisible());
    EXPECT_EQ(b.fx().m_soundWordScale, -1.0f);
    EXPECT_EQ(b.fx().m_billboards[BILLBOARD_SOUND_WORD].timer, SFX_TIMER_IDLE);
}

// Direction and size are set for each slot at its start, but the life depends on one flag for all
// five. Slot 31's ordinary start leaves the flag off, so slot 30 keeps its larger look yet stops
// at 301 ms with the other.
TEST(EffectUpdate, GetGemFlagIsSharedByTheFiveSlots)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    b.slot(30).timer = SFX_TIMER_START_B;
    b.slot(31).timer = SFX_TIMER_START;
    b.bench.frame(100);
    EXPECT_FALSE(b.fx().m_getGemBig);
    expectNear(b.slot(30).node->getEmitter()->getDirection(), vector3df(0, 0, 0.0036f));
    expectNear(b.slot(31).node->getEmitter()->getDirection(), vector3df(0, 0, 0.0032f));
    auto target = [&](int i) {
        // The affectors are numbered from the first slot of the ring, so index 0 belongs to slot
        // 30 and index 3 to slot 33.
        return static_cast<irr::scene::IParticleSizeAffector*>(b.fx().m_getGemSizeAffectors[i])->getTargetSize();
    };
    EXPECT_FLOAT_EQ(target(0), 3.75f);
    EXPECT_FLOAT_EQ(target(1), 2.4f);
    b.bench.frames(3, 100); // 300
    EXPECT_EQ(b.rate(30), 50u);
    b.bench.frame(1); // 301
    EXPECT_EQ(b.rate(30), 0u);
    EXPECT_EQ(b.rate(31), 0u);

    // Alone, the long one lasts past 1125 ms.
    b.slot(32).timer = SFX_TIMER_START_B;
    b.bench.frame(100);
    b.bench.frames(11, 100); // 1100
    b.bench.frame(25); // 1125
    EXPECT_EQ(b.rate(32), 50u);
    b.bench.frame(1);
    EXPECT_EQ(b.rate(32), 0u);
    b.slot(33).timer = SFX_TIMER_START_C;
    b.bench.frame(100);
    EXPECT_FLOAT_EQ(target(3), 3.0f);
}

// A group is six slots in a row starting at 7, 13 or 19, and the request goes to its first slot.
// Level 7 is a boss level whose ring leaves out group 19, so that request must start nothing.
TEST(EffectUpdate, MonsterCrashStartsItsGroupOnly)
{
    struct Case
    {
        int level;
        int group;
    };
    for (const Case c : {Case{7, 7}, Case{0, 19}, Case{7, 19}})
    {
        // Level and group in one number for the failure message: 707, 19 and 719.
        SCOPED_TRACE(c.level * 100 + c.group);
        UpdateBench b(c.level);
        ASSERT_TRUE(b.bench.ok());
        // Only the first slot is placed; the start has to carry its position over to the other
        // five.
        b.slot(c.group).node->setPosition(vector3df(4, 5, 6));
        b.slot(c.group).timer = SFX_TIMER_START;
        b.bench.frame(100);
        const bool boss = c.level == 7 && c.group == 19;
        for (int i = 7; i <= 24; ++i)
        {
            const bool in = !boss && i >= c.group && i < c.group + 6;
            EXPECT_EQ(b.rate(i), in ? 10u : 0u) << i;
            if (in)
                expectNear(b.pos(i), vector3df(4, 5, 6));
        }
        // A request that the level does not serve is left standing, neither started nor cleared.
        EXPECT_EQ(b.slot(c.group).timer, boss ? SFX_TIMER_START : int(b.bench.now()));
        b.bench.frames(3, 100);
        b.bench.frame(1);
        EXPECT_EQ(b.rate(c.group), 0u);
    }
}

TEST(EffectUpdate, PlayerFollowingOnlyInGame)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    const int followers[] = {0, 1, 2, PARTICLE_GLOW, PARTICLE_REJUMP_STAR};
    // With a view direction set, a pull toward the camera would show up as a shift in Y. The spots
    // expected below contain none.
    b.bench.level().m_Camera.m_vDir = vector3df(0, 2, 0);
    // Neither idle nor a start value, so both slots count as running and would follow the player
    // if the category allowed it.
    b.slot(PARTICLE_POWER_UP).timer = 5;
    b.slot(5).timer = 5;
    b.menus->m_category = MENU_CATEGORY_MAIN;
    std::vector<vector3df> before;
    for (int i : followers)
        before.push_back(b.pos(i));
    const vector3df before5 = b.pos(5);
    b.bench.frame(33);
    for (size_t k = 0; k < before.size(); ++k)
        expectNear(b.pos(followers[k]), before[k]);
    expectNear(b.pos(5), before5);

    b.menus->m_category = MENU_CATEGORY_IN_GAME;
    // Two spots, so that a position taken over once and never refreshed fails on the second.
    for (const vector3df& p : {vector3df(1, 2, 3), vector3df(2, 2, 3)})
    {
        b.player.m_Pos = p;
        // Running, not yet over.
        b.slot(PARTICLE_POWER_UP).timer = static_cast<int>(b.bench.now());
        b.slot(5).timer = static_cast<int>(b.bench.now());
        b.bench.frame(33);
        for (int i : followers)
            expectNear(b.pos(i), p);
        expectNear(b.pos(PARTICLE_POWER_UP), p + vector3df(0, -0.3f, 0.3f));
        expectNear(b.pos(PARTICLE_POWER_UP_CROSS), p + vector3df(0, -0.3f, 0.3f));
        expectNear(b.pos(5), p + vector3df(0, 0, 0.5f));
    }
    // Idle power-up and sparkle slots stay where they are.
    b.slot(PARTICLE_POWER_UP).timer = SFX_TIMER_IDLE;
    b.slot(5).timer = SFX_TIMER_IDLE;
    // The followers move to the new spot, but these two slots must keep the one from the last
    // round: (2, 2, 3) with their offsets added.
    b.player.m_Pos = vector3df(7, 7, 7);
    b.bench.frame(33);
    expectNear(b.pos(PARTICLE_POWER_UP), vector3df(2, 1.7f, 3.3f));
    expectNear(b.pos(5), vector3df(2, 2, 3.5f));
}

// Requests still waiting when the pools are cleared must not fire on the nodes built afterwards,
// for instance when they were made just before a level change.
TEST(EffectUpdate, RequestLostOverClearAndRecreate)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    b.slot(PARTICLE_HIT).timer = SFX_TIMER_START;
    b.slot(PARTICLE_ATTACK).timer = SFX_TIMER_START;
    b.fx().Clear();
    // The slots have no nodes between Clear() and Create(), and the update still runs, with two
    // start values written just before.
    b.bench.frame(33); // nothing but the iris; no node is touched
    b.fx().Create();
    for (const SFX_PARTICLE& s : b.fx().m_particles)
        EXPECT_EQ(s.timer, SFX_TIMER_IDLE);
    for (const SFX_BILLBOARD& s : b.fx().m_billboards)
        EXPECT_EQ(s.timer, SFX_TIMER_IDLE);
    b.bench.frame(33);
    EXPECT_EQ(b.rate(PARTICLE_HIT), 0u);
}

// Nodes are taken from single slots, from followers, and from slot 8 inside a group, to show that
// each use of a node is checked by itself and that one gap does not stop the rest.
TEST(EffectUpdate, DrivenSlotsWithoutANodeAreSkipped)
{
    UpdateBench b;
    ASSERT_TRUE(b.bench.ok());
    const int bare[] = {1, 2, PARTICLE_GLOW, PARTICLE_REJUMP_STAR, 8, PARTICLE_HIT, PARTICLE_ATTACK, 30};
    std::vector<irr::scene::IParticleSystemSceneNode*> kept;
    for (int i : bare)
    {
        kept.push_back(b.slot(i).node);
        b.slot(i).node = nullptr;
        b.slot(i).timer = SFX_TIMER_START;
    }
    irr::scene::IBillboardSceneNode* flash = b.board(BILLBOARD_ATTACK);
    b.fx().m_billboards[BILLBOARD_ATTACK].node = nullptr;
    b.slot(7).timer = SFX_TIMER_START;
    // 660 ms of frames, enough to take the hit, the attack and the monster crash through start,
    // running and stop without their nodes.
    b.bench.frames(20, 33);
    // The group's other members still start with the group.
    EXPECT_EQ(b.slot(8).timer, b.slot(7).timer);
    EXPECT_EQ(b.rate(7), 0u); // stopped after 300 ms
    // The nodes go back in the order they were taken, so the slots are whole again before the
    // bench is torn down.
    for (size_t k = 0; k < kept.size(); ++k)
        b.slot(bare[k]).node = kept[k];
    b.fx().m_billboards[BILLBOARD_ATTACK].node = flash;
}
