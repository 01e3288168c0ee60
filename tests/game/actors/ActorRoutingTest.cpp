// Actors of a written level find each other through the level and talk
// through its router: the real actor base, the level's way points read from
// "scripts.bar", a pooled projectile, a delayed message handled in the
// receiver's update of the frame it falls due.

#include "ActorKit.h"
#include "CBullet.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "LevelContext.h"

#include <gtest/gtest.h>

namespace
{

using velmora::testing::LevelContext;
using velmora::testing::RecordingActor;

TEST(ActorRouting, ActorsOfAWrittenLevelFindEachOtherLendASnowballAndTalkLater)
{
    formats::LevelFiles files(0);
    const int saucerWp = files.level.waypoint(formats::wp::WP_UFO, {0, 5, 0}).id;
    const int fishWp = files.level.waypoint(formats::wp::WP_MOB_BALLOONFISH, {0, 9, 1}).id;
    const int markWp = files.level.waypoint(formats::wp::WP_MARKER, {3, 9, 1}).id;
    files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(88)));
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    ASSERT_EQ(0, bench.loadResource());
    CGameResource& res = bench.resource();
    ASSERT_EQ(3, res.m_nWaypoints);

    // The level's loading road: an actor per way point of an actor kind,
    // then the pool.
    for (int i = 0; i < res.m_nWaypoints; ++i)
    {
        const WAYPOINT& wp = res.m_pWaypoints[i];
        if (wp.kind >= 2)
        {
            ASSERT_NE(nullptr, velmora::testing::makeActor<RecordingActor>(bench, 88, wp.kind, wp.pos, wp.id));
        }
    }
    CBullet* ball = velmora::testing::makeBullet<CBullet>(bench.scene(), 88);
    velmora::testing::fillBulletPool(bench.level(), {{formats::wp::BULLET_SNOWBALL, ball}});
    CLevel& level = bench.level();

    RecordingActor* saucer = dynamic_cast<RecordingActor*>(level.FindObj(level.GetObjUidOnWaypiont(saucerWp)));
    RecordingActor* fish = dynamic_cast<RecordingActor*>(level.FindObj(level.GetObjUidOnWaypiont(fishWp)));
    ASSERT_NE(nullptr, saucer);
    ASSERT_NE(nullptr, fish);
    EXPECT_EQ(formats::wp::WP_UFO, saucer->m_Kind);
    EXPECT_EQ(9.0f, fish->m_Pos.Y);
    EXPECT_EQ(-1, level.GetObjUidOnWaypiont(markWp));
    ASSERT_NE(nullptr, ball->m_pNode);
    EXPECT_FALSE(ball->m_pNode->isVisible()) << "parked hidden";
    EXPECT_EQ(k_magic, ball->m_Pos);

    // The saucer throws the snowball at the fish and tells it 200 ms later.
    const int ballUid = level.GetFreeBullet(formats::wp::BULLET_SNOWBALL);
    ASSERT_EQ(static_cast<int>(ball->m_ActorUid), ballUid);
    EXPECT_EQ(2, ball->m_ActiveRange);
    EXPECT_EQ(-1, level.GetFreeBullet(formats::wp::BULLET_SNOWBALL));
    ball->SetAppear(true);
    ball->m_Pos = saucer->m_Pos;
    ball->m_MoveVel = irr::core::vector3df(0, 10, 0);
    ExtraMsg hit = {};
    hit.m_Vec = fish->m_Pos;
    hit.m_Int = ATTACK_SNOWBALL;
    const int sentAt = bench.game().m_nFrameTimeStamp;
    saucer->SendDelayedMsg(MSG_ATTACKED, 200, fish->m_ActorUid, &hit);
    EXPECT_EQ(1u, level.m_DelayedMsgs.size());

    // The level's frame order: due messages first, then the actors.
    bench.onUpdate = [&](unsigned int dt) {
        level.SendDelayedMessages();
        ball->UpdatePos(dt);
        ball->Update(dt);
        fish->Update(dt);
    };
    int frames = 0;
    while (fish->received.empty() && frames < 10)
    {
        bench.frame();
        ++frames;
    }
    EXPECT_EQ(7, frames) << "the first frame stamped 200 ms or more after the send";
    ASSERT_EQ(1u, fish->received.size());
    const MsgObject& m = fish->received[0];
    EXPECT_EQ(MSG_ATTACKED, m.m_MsgId);
    EXPECT_EQ(saucer->m_ActorUid, m.m_SenderUid);
    EXPECT_EQ(sentAt + 200, m.m_Time);
    EXPECT_EQ(ATTACK_SNOWBALL, m.GetAttackKind());
    EXPECT_EQ(9.0f, m.m_Extra.m_Vec.Y);
    EXPECT_TRUE(level.m_DelayedMsgs.empty());
    EXPECT_NEAR(5.0f + 7 * 0.33f, ball->m_Pos.Y, 1e-4f);
    EXPECT_NEAR(5.0f + 7 * 0.33f, ball->m_pNode->getPosition().Y, 1e-4f) << "the node follows the flight";

    // Its flight over, the snowball goes back to the pool and out again.
    level.SetBulletFree(ballUid);
    EXPECT_EQ(k_magic, ball->m_Pos);
    EXPECT_EQ(ballUid, level.GetFreeBullet(formats::wp::BULLET_SNOWBALL));
}

} // namespace
