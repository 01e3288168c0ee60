// The eddy and the black hole: delayed respawn orders for the eddy's hidden
// mobs, and the hole's catch, count-down and swallowing of the player.

#include "CBlackHole.h"
#include "CEddy.h"
#include "CMob.h"
#include "CSpriteSceneNode.h"
#include "MobWorld.h"
#include "SpecialFXManager.h"
#include "StandingObjectKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::MobWorld;
using velmora::testing::RecordingActor;

formats::LevelSpec Floor()
{
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, formats::shape::floor(-40, 60, 0));
    return spec;
}

// ---- Eddy --------------------------------------------------------------------------------

//! Mobs at way points 0-2, way point 3 a mob way point holding a plain
//! actor, way point 4 one that made no actor, the eddy at 5 linked to all.
struct EddyWorld
{
    EddyWorld() : w(Files(), Floor())
    {
        if (!w.ready)
            return;
        for (int i = 0; i < 3; ++i)
            mobs.push_back(w.make<CMob>(i));
        plain = velmora::testing::makeActor<RecordingActor>(w.bench, 20, WP_MOB, {0, 12, 0}, 3);
        eddy = w.make<CEddy>(5);
        // The level's frame delivers the due delayed messages first.
        std::function<void(unsigned int)> actors = w.bench.onUpdate;
        w.bench.onUpdate = [this, actors](unsigned int dt) {
            w.level().SendDelayedMessages();
            actors(dt);
        };
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::mobFiles(1);
        files.models.push_back(velmora::testing::modelOfType(57, {-1, -1, 0}, {1, 1, 0.2f}, {"idle"}));
        auto& e = files.level.entry;
        for (int i = 0; i < 5; ++i)
            e.waypoint(static_cast<int16_t>(i), {0, 3.0f * (i + 1), 0}).kindIs(WP_MOB).withParams({0, 0, 0, 0});
        auto& eddy = e.waypoint(5, {0, -5, 0}).kindIs(WP_EDDY);
        for (int16_t i = 0; i < 5; ++i)
            eddy.link(i);
        return files;
    }
    bool ready() const { return eddy && plain && mobs.size() == 3 && mobs[0] && mobs[1] && mobs[2]; }

    MobWorld w;
    std::vector<CMob*> mobs;
    RecordingActor* plain = nullptr;
    CEddy* eddy = nullptr;
};

// Three hidden mobs, one of them turned to stone: two MSG_RESPAWN orders in
// one update, due 3000 ms later, when the two jump in at the eddy; the eddy
// gives no new order for 3500 ms. Links to a plain actor or to no actor are
// left out.
TEST(Eddy, RespawnsItsHiddenMobsAfter3000MsThenWaits3500)
{
    EddyWorld e;
    ASSERT_TRUE(e.ready());
    EXPECT_EQ(e.eddy->m_MobIds.size(), 5u);
    e.w.bench.frame(100);
    EXPECT_EQ(e.eddy->m_State, CEddy::EDDY_WATCH);
    EXPECT_FALSE(e.eddy->m_bActive);
    ASSERT_EQ(e.eddy->m_Mobs.size(), 3u) << "the plain actor and the missing one are left out";

    for (CMob* m : e.mobs)
    {
        m->SetAppear(false);
        m->m_State = ACTOR_STATE_HIDDEN;
    }
    e.mobs[1]->m_StoneUid = 999;
    e.w.bench.frame(100);
    EXPECT_EQ(e.eddy->m_State, CEddy::EDDY_WAIT);
    ASSERT_EQ(e.w.level().m_DelayedMsgs.size(), 2u);
    for (const MsgObject& m : e.w.level().m_DelayedMsgs)
    {
        EXPECT_EQ(m.m_MsgId, MSG_RESPAWN);
        EXPECT_EQ(m.m_Extra.m_Vec, e.eddy->m_Pos);
        EXPECT_EQ(m.m_Extra.m_Int, 0);
    }
    const int sentAt = e.w.bench.now();
    e.w.until([&] { return e.mobs[0]->m_State != ACTOR_STATE_HIDDEN; }, 100, 100);
    EXPECT_EQ(static_cast<int>(e.w.bench.now()) - sentAt, 3000);
    EXPECT_EQ(e.mobs[0]->m_State, CMob::MOB_RESPAWN_JUMP);
    EXPECT_EQ(e.mobs[2]->m_State, CMob::MOB_RESPAWN_JUMP);
    EXPECT_EQ(e.mobs[0]->m_Pos, e.eddy->m_Pos);
    EXPECT_EQ(e.mobs[1]->m_State, ACTOR_STATE_HIDDEN) << "a stone is not respawned";
    EXPECT_EQ(e.plain->ids(), std::vector<int>{});

    // Hidden again at once: no order until more than 3500 ms have passed
    // since the last ones (3600 in 100 ms frames); the next update orders.
    e.mobs[0]->m_State = ACTOR_STATE_HIDDEN;
    e.w.bench.frames(5, 100);
    EXPECT_EQ(e.eddy->m_EddyTimer, 3500);
    EXPECT_EQ(e.eddy->m_State, CEddy::EDDY_WAIT);
    e.w.bench.frame(100);
    EXPECT_EQ(e.eddy->m_State, CEddy::EDDY_WATCH);
    EXPECT_TRUE(e.w.level().m_DelayedMsgs.empty());
    e.w.bench.frame(100);
    EXPECT_EQ(e.w.level().m_DelayedMsgs.size(), 1u);
}

// ---- Black hole --------------------------------------------------------------------------

//! A black hole at way point 0 (turns, reversed, enabled) standing 0.6 up.
struct HoleWorld
{
    HoleWorld(int16_t turns, int16_t reverse, int16_t enable = 1) : w(Files(turns, reverse, enable), Floor())
    {
        if (!w.ready || !velmora::testing::writeSpriteBanks(w.bench.folder()))
            return;
        hole = w.make<CBlackHole>(0);
    }
    static formats::LevelFiles Files(int16_t turns, int16_t reverse, int16_t enable)
    {
        formats::LevelFiles files = velmora::testing::mobFiles(1);
        files.models.push_back(velmora::testing::modelOfType(76, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}, {"idle", "idle1"}));
        files.level.entry.waypoint(0, {0, 5, 0.6f}).kindIs(WP_BLACK_HOLE).withParams({turns, reverse, enable});
        return files;
    }
    //! The player with his box's middle d from the hole.
    void putPlayer(const vector3df& d)
    {
        w.boy->m_Pos = hole->m_Pos + d - vector3df(0, 0, 0.5f * w.boy->m_BoxSize.Z);
    }
    //! The messages waiting for the player; his inbox empties.
    std::vector<MsgObject> toPlayer()
    {
        std::vector<MsgObject> out = MobWorld::inbox(w.boy);
        w.boy->m_InboxRead = w.boy->m_InboxWrite;
        return out;
    }

    MobWorld w;
    CBlackHole* hole = nullptr;
};

// The count-down: two MSG_SPRING take 2 turns to 0, a third leaves 0,
// MSG_RESPAWN gives 2 again; the sprite plays the animation of the count.
TEST(BlackHole, CountsTurnsDownToZeroAndBackOnRespawn)
{
    HoleWorld h(2, 0);
    ASSERT_NE(h.hole, nullptr);
    h.w.bench.frame(100);
    ASSERT_EQ(h.hole->m_State, CBlackHole::HOLE_ACTIVE);
    EXPECT_EQ(std::string(h.hole->GetCurAnimName()), "idle1");
    EXPECT_FALSE(h.hole->m_bActive);
    CSpriteSceneNode* sprite = h.hole->CountdownSprite();
    ASSERT_NE(sprite, nullptr);
    h.w.bench.frame(100);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getInstance()->GetCurAnim(), 2);
    for (int expected : {1, 0, 0})
    {
        MobWorld::post(h.hole, MSG_SPRING, 0, true);
        h.w.bench.frame(100);
        EXPECT_EQ(h.hole->m_Turns, expected);
    }
    h.w.bench.frame(100);
    EXPECT_EQ(sprite->getInstance()->GetCurAnim(), 0);
    MobWorld::post(h.hole, MSG_RESPAWN, 0, true);
    h.w.bench.frames(2, 100);
    EXPECT_EQ(h.hole->m_Turns, 2);
    EXPECT_EQ(sprite->getInstance()->GetCurAnim(), 2);
}

// Within 1.2 of the middle of the player's box: MSG_TOUCH while turns are
// left or he does not swirl, MSG_DESTROY once none are left and he swirls.
// The payload's first word is the integer 1 for a reversed hole and 0
// otherwise, every other word 0.
TEST(BlackHole, CatchesTouchesAndSwallowsWithTheWholeFirstWord)
{
    for (int16_t reverse : {1, 0})
    {
        SCOPED_TRACE(reverse);
        HoleWorld h(1, reverse);
        ASSERT_NE(h.hole, nullptr);
        h.w.bench.frame(100);
        EXPECT_EQ(std::string(h.hole->GetCurAnimName()), reverse ? "idle" : "idle1");
        struct Case
        {
            vector3df d;
            int turns;
            int motion;
            int expected; // the message, 0 for none
        };
        const Case cases[] = {
            {{0, 1.25f, 0}, 1, MOTION_WALK, 0},          {{0, 1.19f, 0}, 1, MOTION_WALK, MSG_TOUCH},
            {{0, 0, -1.19f}, 1, MOTION_SWIRL, MSG_TOUCH}, {{0.8f, 0.8f, 0}, 0, MOTION_WALK, MSG_TOUCH},
            {{0, 0.5f, 0}, 0, MOTION_SWIRL, MSG_DESTROY}, {{0, 0.5f, 0}, 0, MOTION_SWALLOWED, MSG_DESTROY},
            {{0.9f, 0.9f, 0}, 0, MOTION_SWIRL, 0}};
        for (const Case& c : cases)
        {
            h.hole->m_Turns = c.turns;
            h.w.boy->m_Motion = c.motion;
            h.putPlayer(c.d);
            h.w.bench.frame(30);
            const std::vector<MsgObject> msgs = h.toPlayer();
            ASSERT_EQ(msgs.size(), c.expected ? 1u : 0u) << c.d.X << " " << c.d.Y << " " << c.d.Z;
            if (!c.expected)
                continue;
            const MsgObject& m = msgs[0];
            EXPECT_EQ(m.m_MsgId, c.expected);
            EXPECT_TRUE(m.m_bHasExtra);
            EXPECT_EQ(m.m_Extra.GetVecXInt(), reverse);
            EXPECT_EQ(m.m_Extra.m_Vec.Y, 0.0f);
            EXPECT_EQ(m.m_Extra.m_Vec.Z, 0.0f);
            EXPECT_EQ(m.m_Extra.m_Int, 0);
        }
    }
}

// A disabled hole stays hidden until MSG_APPEAR, which shows it with the hit
// flash.
TEST(BlackHole, ADisabledHoleAppearsOnItsMessage)
{
    HoleWorld h(2, 0, 0);
    ASSERT_NE(h.hole, nullptr);
    h.putPlayer({0, 0, 0});
    h.w.bench.frames(3, 100);
    EXPECT_EQ(h.hole->m_State, CBlackHole::HOLE_INIT);
    EXPECT_FALSE(h.hole->m_pNode->isVisible());
    EXPECT_TRUE(h.toPlayer().empty());
    SFX_PARTICLE* flash = h.w.bench.effects().getParticle(PARTICLE_HIT);
    ASSERT_NE(flash, nullptr);
    ASSERT_EQ(flash->timer, SFX_TIMER_IDLE);
    MobWorld::post(h.hole, MSG_APPEAR, 0, true);
    h.w.bench.frames(2, 100);
    EXPECT_EQ(h.hole->m_State, CBlackHole::HOLE_ACTIVE);
    EXPECT_TRUE(h.hole->m_pNode->isVisible());
    EXPECT_EQ(flash->timer, SFX_TIMER_START);
    h.w.bench.frame(100);
    EXPECT_EQ(h.toPlayer().size(), 1u);
}

} // namespace
