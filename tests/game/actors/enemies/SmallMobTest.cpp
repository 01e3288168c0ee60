// The balloon fish, the penguin, the starfish and the jellyfish in a bench
// level over writer-made collision.

#include "ASprite.h"
#include "CMob.h"
#include "CSmallMobs.h"
#include "MobWorld.h"
#include "SpriteBankWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::MobWorld;
using velmora::testing::SoundRecorder;
namespace shape = formats::shape;
namespace wpk = formats::wp;

formats::LevelSpec floorAndWall()
{
    formats::LevelSpec spec;
    const shape::Lane lane{-20.0f, 20.0f};
    formats::Shape solid = shape::floor(-40, 60, 0, lane);
    solid.add(shape::wall(3, -1, 4, shape::Facing::MinusY, lane));
    spec.collide(formats::ColKind::Solid, solid);
    return spec;
}

//! Every sprite bank of the table with five animations (0-4) of two
//! one-tick frames, written into the bench's folder.
void writeSpriteBanks(const std::string& folder)
{
    std::vector<formats::Bytes> banks;
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
    {
        formats::SpriteBank b;
        b.modules = {{0, 0, 4, 4}};
        formats::SpriteAFrame f;
        f.frame = static_cast<uint8_t>(b.addFrame({formats::SpriteFModule()}, 0, 0, 4, 4));
        for (int anim = 0; anim < 5; ++anim)
            b.addAnim({f, f});
        banks.push_back(formats::buildSpriteBank(b));
    }
    ASSERT_TRUE(formats::writeSpriteLibrary(folder + "/spriteslib.bar", banks));
}

// With the values 500 and 3000 the fish stays deflated 500 ms and inflated
// 3000 ms (the first frame past each), with its inflating and deflating
// animations between; touching it hurts only while it is inflated.
TEST(SmallMob, TheBalloonFishHurtsOnlyInflated)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    files.level.entry.waypoint(0, {0, 0, 1}).kindIs(wpk::WP_MOB_BALLOONFISH).withParams({500, 3000});
    MobWorld w(files, floorAndWall());
    ASSERT_TRUE(w.ready);
    writeSpriteBanks(w.bench.folder());
    CMobBalloonfish* fish = w.make<CMobBalloonfish>(0);
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(fish->m_pNode, nullptr);
    EXPECT_EQ(fish->m_ActiveRange, 1);

    // Times spent in each state, in 100 ms frames.
    std::vector<std::pair<int, int>> spans;
    for (int f = 0; f < 120; ++f)
    {
        w.bench.frame(100);
        if (spans.empty() || spans.back().first != fish->m_State)
            spans.push_back({fish->m_State, 0});
        spans.back().second += 100;
        if (fish->m_State == 1)
        {
            MobWorld::post(fish, MSG_TOUCH, CUBE_FACE_POS_Y);
        }
    }
    ASSERT_GE(spans.size(), 5u);
    // 1 (state 0 passes within the first frame), 2, 3, 4, 1, ...
    EXPECT_EQ(spans[0].first, 1);
    EXPECT_EQ(spans[1].first, 2);
    EXPECT_EQ(spans[2].first, 3);
    EXPECT_EQ(spans[3].first, 4);
    EXPECT_EQ(spans[0].second, 600);
    EXPECT_EQ(spans[2].second, 3100);
    EXPECT_EQ(spans[4].first, 1);
    EXPECT_EQ(spans[4].second, 600);
    // Every touch while deflated did nothing.
    EXPECT_TRUE(w.toPlayer().empty());

    w.until([&] { return fish->m_State == 3; }, 40, 100);
    MobWorld::post(fish, MSG_TOUCH, CUBE_FACE_POS_Y);
    w.bench.frame(100);
    EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});

    // Hit: it dies with its animation, leaves no stone, and hides.
    SoundRecorder::clear();
    MobWorld::post(fish, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame(100);
    EXPECT_EQ(fish->m_State, 5);
    EXPECT_EQ(fish->m_StoneUid, -1);
    const std::vector<int> played = SoundRecorder::played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == 58 || played[0] == 59);
    w.until([&] { return fish->m_State == ACTOR_STATE_HIDDEN; }, 20, 100);
    EXPECT_EQ(fish->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(fish->m_pNode->isVisible());
}

// The penguin walks at 1.5 units/s, turns at the wall (pushed half its
// radius back out), and when the player comes near in front of it jumps on
// its belly and slides at him at 3 units/s.
TEST(SmallMob, ThePenguinTurnsAtTheWallAndChargesAtThePlayer)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0.05f}).kindIs(wpk::WP_MOB).withParams({14}).link(1);
    e.waypoint(1, {0, 5, 2}).kindIs(wpk::WP_PATH_POINT);
    MobWorld w(files, floorAndWall(), 2, {0, -8, 0});
    ASSERT_TRUE(w.ready);
    CMobPenguin* p = w.make<CMobPenguin>(0);
    ASSERT_NE(p, nullptr);
    // Its facing lost the way point's climb.
    EXPECT_EQ(p->m_FaceDir, vector3df(0, 1, 0));
    EXPECT_EQ(p->m_StartFaceDir, vector3df(0, 1, 0));
    w.bench.frames(3, 100);
    EXPECT_EQ(p->m_State, 2);
    EXPECT_EQ(p->m_fSpeed, 1.5f);
    const float y = p->m_Pos.Y;
    w.bench.frame(100);
    EXPECT_NEAR(p->m_Pos.Y, y + 0.15f, 1e-5f);
    EXPECT_NEAR(p->m_Pos.Z, 0.01f, 1e-5f);

    w.until([&] { return p->m_FaceDir.Y < 0.0f; }, 40, 100);
    ASSERT_EQ(p->m_FaceDir, vector3df(0, -1, 0));
    EXPECT_NEAR(p->m_Pos.Y, 3.0f - p->m_BoxSize.X / 4.0f, 1e-4f);
    EXPECT_EQ(p->m_State, 2);

    // Ahead now, within 4 and level with it: the charge.
    SoundRecorder::clear();
    w.boy->m_Pos = vector3df(0.5f, -0.5f, 0);
    w.bench.frame(100);
    EXPECT_EQ(p->m_State, 4);
    EXPECT_EQ(std::string(p->GetCurAnimName()), "jump_up");
    EXPECT_EQ(p->m_fSpeed, 3.0f);
    const vector3df d = vector3df(0.5f, -0.5f, 0) - p->m_Pos;
    EXPECT_NEAR(p->m_FaceDir.X, d.X / std::sqrt(d.X * d.X + d.Y * d.Y), 1e-5f);
    EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 16), 1);
    // The player steps aside: it slides on in that direction.
    w.boy->m_Pos = vector3df(10, -20, 0);
    const vector3df at = p->m_Pos;
    w.bench.frame(100);
    EXPECT_NEAR((p->m_Pos - at).getLength(), 0.3f, 1e-4f);
    w.until([&] { return std::string(p->GetCurAnimName()) == "slide"; }, 10, 100);
    EXPECT_EQ(std::string(p->GetCurAnimName()), "slide");
    EXPECT_EQ(p->m_State, 4);
}

// Of the biscuits and stones it overlaps, the first one ahead turns it: a
// stone behind it listed first does not hide the biscuit ahead.
TEST(SmallMob, ThePenguinTurnsAtTheFirstBlockAheadNotTheFirstItTouches)
{
    struct Case
    {
        const char* what;
        float stoneY, biscuitY;
        bool turns;
    };
    const Case cases[] = {
        {"stone behind, biscuit ahead", -0.6f, 0.6f, true},
        {"stone ahead, biscuit behind", 0.6f, -0.6f, true},
        {"both behind", -0.6f, -0.7f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        formats::LevelFiles files = velmora::testing::mobFiles(1);
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 0.05f}).kindIs(wpk::WP_MOB).withParams({14}).link(1);
        e.waypoint(1, {0, 5, 0}).kindIs(wpk::WP_PATH_POINT);
        MobWorld w(files, floorAndWall(), 0);
        ASSERT_TRUE(w.ready);
        CMobPenguin* p = w.make<CMobPenguin>(0);
        ASSERT_NE(p, nullptr);
        w.bench.frames(3, 100);
        ASSERT_EQ(p->m_State, 2);
        ASSERT_EQ(p->m_FaceDir, vector3df(0, 1, 0));
        auto block = [&](int type, int kind, float y) {
            auto* b = velmora::testing::makeActor<velmora::testing::RecordingActor>(w.bench, type, kind,
                                                                                    {0, p->m_Pos.Y + y, 0});
            b->m_ModelBox = irr::core::aabbox3df(-0.5f, -0.5f, 0, 0.5f, 0.5f, 0.02f);
            b->m_BoxMode = 2;
            b->UpdateBBox();
            b->m_bActive = true;
            w.level().m_ActiveList.push_back(b);
            return b;
        };
        // The stone comes first in the list.
        ASSERT_NE(block(23, BULLET_STONE, c.stoneY), nullptr);
        ASSERT_NE(block(33, WP_BISCUIT, c.biscuitY), nullptr);
        w.bench.frame(100);
        EXPECT_EQ(p->m_FaceDir, vector3df(0, c.turns ? -1.0f : 1.0f, 0));
    }
}

// A penguin hit turns into a falling stone; stomped through the touch it
// dies and bounces the player.
TEST(SmallMob, ThePenguinLeavesAFallingStoneOrIsStomped)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0.05f}).kindIs(wpk::WP_MOB).withParams({14}).link(2);
    e.waypoint(1, {-4, 0, 0}).kindIs(wpk::WP_MOB).withParams({14}).link(2);
    e.waypoint(2, {0, 5, 0}).kindIs(wpk::WP_PATH_POINT);
    MobWorld w(files, floorAndWall());
    ASSERT_TRUE(w.ready);
    CMobPenguin* a = w.make<CMobPenguin>(0);
    CMobPenguin* b = w.make<CMobPenguin>(1);
    ASSERT_TRUE(a && b);
    w.bench.frame(100);
    MobWorld::post(a, MSG_ATTACKED, ATTACK_NORMAL);
    MobWorld::post(b, MSG_TOUCH, CUBE_FACE_BOTTOM);
    w.bench.frame(100);
    EXPECT_EQ(a->m_State, ACTOR_STATE_HIDDEN);
    CStone* s = w.level().FindObjAs<CStone>(a->m_StoneUid);
    ASSERT_NE(s, nullptr);
    // It drops when released.
    EXPECT_EQ(s->m_SpawnParam, 1);
    EXPECT_EQ(std::string(s->GetCurAnimName()), "stone_good");
    EXPECT_EQ(b->m_State, 5);
    const std::vector<MsgObject> msgs = MobWorld::inbox(w.boy);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].m_MsgId, MSG_STOMPED);
    EXPECT_FALSE(msgs[0].m_bHasExtra);
}

// A jellyfish that has gone once around its path vanishes with the
// monster-crash effect where it was; a starfish keeps swimming, facing its
// start direction all the way.
TEST(SmallMob, TheJellyfishVanishesAtTheWrapTheStarfishSwimsOn)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 1}).kindIs(wpk::WP_MOB).withParams({13}).link(2);
    e.waypoint(1, {5, 0, 1}).kindIs(wpk::WP_MOB).withParams({12}).link(4).link(5);
    e.waypoint(2, {0, 0, 1}).kindIs(wpk::WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 2, 1}).kindIs(wpk::WP_PATH_POINT);
    e.waypoint(4, {5, 0, 1}).kindIs(wpk::WP_PATH_POINT).link(5);
    e.waypoint(5, {5, 1, 1}).kindIs(wpk::WP_PATH_POINT);
    MobWorld w(files, floorAndWall());
    ASSERT_TRUE(w.ready);
    CMobStarfish* jelly = w.make<CMobStarfish>(0);
    CMobStarfish* star = w.make<CMobStarfish>(1);
    ASSERT_TRUE(jelly && star);
    EXPECT_TRUE(jelly->m_bJellyfish);
    EXPECT_FALSE(star->m_bJellyfish);
    EXPECT_EQ(jelly->m_fSpeed, 2.0f);
    EXPECT_EQ(star->m_fSpeed, 0.9f);
    EXPECT_EQ(star->m_StartFaceDir, vector3df(0, 1, 0));

    bool starHidden = false;
    bool starTurned = false;
    int frames = 0;
    while (jelly->m_State != ACTOR_STATE_HIDDEN && frames < 300)
    {
        w.bench.frame();
        ++frames;
        starHidden = starHidden || star->m_State == ACTOR_STATE_HIDDEN;
        starTurned = starTurned || star->m_FaceDir != vector3df(0, 1, 0);
    }
    ASSERT_EQ(jelly->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_TRUE(jelly->m_bPathWrapped);
    EXPECT_EQ(jelly->m_AttackSfxKind, 9);
    EXPECT_FALSE(jelly->m_pNode->isVisible());
    // At the far end of its one-way path when it vanished.
    EXPECT_NEAR(jelly->m_LastPos.Y, 2.0f, 1e-5f);
    // The starfish's path runs there and back: it went around too.
    w.until([&] { return star->m_bPathWrapped; }, 300);
    EXPECT_TRUE(star->m_bPathWrapped);
    w.bench.frames(10);
    EXPECT_FALSE(starHidden || star->m_State == ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(starTurned);
    EXPECT_TRUE(star->m_pNode->isVisible());

    // An eddy's MSG_RESPAWN puts the starfish back at its start at once.
    MobWorld::post(star, MSG_RESPAWN, 0);
    w.bench.frame();
    EXPECT_FALSE(star->m_bPathWrapped);
    EXPECT_EQ(star->m_State, 0);
    EXPECT_EQ(star->m_Pos, star->m_SpawnPos);
}

} // namespace

namespace
{

// Killed, each small mob plays its death and hides; hidden it stays so
// until the level has marked it (ReUpdate), and the next frame starts it
// again where it began.
TEST(SmallMob, AHiddenMobMarkedByTheLevelStartsAgain)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 1}).kindIs(wpk::WP_MOB_BALLOONFISH).withParams({500, 3000});
    e.waypoint(1, {-4, 0, 0.05f}).kindIs(wpk::WP_MOB).withParams({14}).link(3);
    e.waypoint(2, {4, 0, 1}).kindIs(wpk::WP_MOB).withParams({13}).link(3);
    e.waypoint(3, {0, 5, 1}).kindIs(wpk::WP_PATH_POINT);
    MobWorld w(files, floorAndWall());
    ASSERT_TRUE(w.ready);
    writeSpriteBanks(w.bench.folder());
    const std::vector<CEnemy*> mobs = {w.make<CMobBalloonfish>(0), w.make<CMobPenguin>(1), w.make<CMobStarfish>(2)};
    for (CEnemy* mob : mobs)
        ASSERT_NE(mob, nullptr);
    w.bench.frames(3, 30);
    for (CEnemy* mob : mobs)
    {
        const vector3df start = mob->m_SpawnPos;
        MobWorld::post(mob, MSG_ATTACKED, ATTACK_FIRE_BALL);
        w.until([&] { return mob->m_State == ACTOR_STATE_HIDDEN; }, 100, 30);
        ASSERT_EQ(mob->m_State, ACTOR_STATE_HIDDEN) << mob->m_TypeId;
        mob->Update(30);
        EXPECT_EQ(mob->m_State, ACTOR_STATE_HIDDEN) << mob->m_TypeId;
        mob->ReUpdate();
        EXPECT_TRUE(mob->m_bWasHidden);
        mob->Update(30);
        EXPECT_FALSE(mob->m_bWasHidden);
        EXPECT_EQ(mob->m_State, 0) << mob->m_TypeId;
        EXPECT_EQ(mob->m_Pos, start) << mob->m_TypeId;
        EXPECT_TRUE(mob->m_pNode->isVisible()) << mob->m_TypeId;
    }
}

} // namespace
