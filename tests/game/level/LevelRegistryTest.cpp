// The level's actor registry: UIDs, look-ups, bullet lending, and the
// routing of messages between actors, due now or later.

#include "ActorKit.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using velmora::testing::RecordingActor;
using velmora::testing::fillBulletPool;

//! Sets a flag when it goes.
class WatchedActor : public CDynamicObject
{
public:
    explicit WatchedActor(bool* gone) : CDynamicObject(20), Gone(gone) {}
    ~WatchedActor() override { *Gone = true; }
    bool* Gone;
};

class LevelRegistry : public ::testing::Test
{
protected:
    // The game object is global and keeps its clock from one test to the next, so each test starts
    // at 10000; the due times below are counted from there.
    void SetUp() override { getGame()->m_nFrameTimeStamp = 10000; }

    RecordingActor* add(int kind = 3, int waypointId = -1)
    {
        RecordingActor* a = new RecordingActor();
        a->m_WaypointId = waypointId;
        EXPECT_TRUE(Level.AddActor(a, kind));
        return a;
    }

    //! A game trigger's UID: handed out, never mapped.
    int triggerUid() { return Level.m_Uid++; }

    // Takes an absolute due time and goes straight to RouteMessage, where SendDelayedMsg takes a
    // delay and adds it to the clock. A test can thus route a message whose time has already
    // passed.
    void sendAt(RecordingActor* to, int id, int due)
    {
        MsgObject m = {};
        m.m_MsgId = id;
        m.m_ReceiverUid = to->m_ActorUid;
        m.m_Time = due;
        Level.RouteMessage(&m);
    }

    velmora::testing::ActorLevel Actors;
    CLevel& Level = Actors.level;
};

TEST_F(LevelRegistry, RegistrationHandsOutUidsInOrderAndKeepsTheKind)
{
    RecordingActor* a = add(6);
    // The trigger takes UID 1 between the two actors, so b gets UID 2 but stands at index 1 of
    // m_Actors. UIDs therefore go through a table and can't serve as indexes.
    const int trigger = triggerUid();
    RecordingActor* b = add(43);
    EXPECT_EQ(0u, a->m_ActorUid);
    EXPECT_EQ(1, trigger);
    EXPECT_EQ(2u, b->m_ActorUid);
    EXPECT_EQ(6, a->m_Kind);
    EXPECT_EQ(43, b->m_Kind);
    ASSERT_EQ(2u, Level.m_Actors.size());
    EXPECT_EQ(b, Level.m_Actors[1]);
    EXPECT_EQ(3, Level.m_Uid);
    EXPECT_FALSE(Level.AddActor(nullptr, 5)) << "a failed creation registers nothing";
    EXPECT_EQ(3, Level.m_Uid);
}

TEST_F(LevelRegistry, FindObjAnswersOnlyUidsMappedToActorsOfThisLevel)
{
    RecordingActor* first = add();
    RecordingActor* second = add();
    const int trigger = triggerUid();
    RecordingActor* last = add();
    struct Case
    {
        int uid;
        CDynamicObject* actor;
    };
    // The misses differ in kind: the trigger's 2 lies in the table without an actor, 4 is the next
    // UID to be handed out, 999 is the last slot of the table, and -1, 1000 and 123456 lie outside
    // it. A look-up has to check the range before it reads the table.
    const Case cases[] = {
        {0, first},   {1, second},  {3, last},
        {trigger, nullptr},  // a game trigger's UID has no table entry
        {-1, nullptr},       {static_cast<int>(0xFFFFFFFFu), nullptr},
        {Level.m_Uid, nullptr},  // not handed out yet
        {999, nullptr},      {1000, nullptr}, {123456, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actor, Level.FindObj(c.uid)) << "uid " << c.uid;

    // An entry past the actors (the array emptied behind the table's back).
    Level.m_pUidIndex[2] = 7;
    // Slot 2 belonged to the trigger and now names index 7 of an array of three actors, so the
    // index needs its own check against the size of m_Actors.
    EXPECT_EQ(nullptr, Level.FindObj(2));
}

TEST_F(LevelRegistry, TheThousandAndFirstUidIsRefusedAndReported)
{
    // Moves the counter to the last UID that fits, which saves registering 999 actors first. UIDs
    // run from 0 to 999, and the next one, 1000, is refused.
    Level.m_Uid = 999;
    RecordingActor* last = add();
    EXPECT_EQ(999u, last->m_ActorUid);
    EXPECT_EQ(last, Level.FindObj(999));

    bool gone = false;
    ::testing::internal::CaptureStderr();
    // AddActor deletes what it refuses, so the caller must not touch or delete the actor after a
    // false return.
    EXPECT_FALSE(Level.AddActor(new WatchedActor(&gone), 3));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(gone) << "the refused actor is deleted";
    EXPECT_EQ(1000, Level.m_Uid);
    EXPECT_EQ(1u, Level.m_Actors.size());
    EXPECT_NE(std::string::npos, err.find("UID 1000")) << err;
    EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
}

TEST_F(LevelRegistry, WayPointLookUpAnswersTheFirstActorInCreationOrder)
{
    add(3, 12);
    RecordingActor* first17 = add(3, 17);
    add(3, 17);
    EXPECT_EQ(static_cast<int>(first17->m_ActorUid), Level.GetObjUidOnWaypiont(17));
    // UID 0 is a valid answer, so a caller has to test for -1 and not for zero.
    EXPECT_EQ(0, Level.GetObjUidOnWaypiont(12));
    EXPECT_EQ(-1, Level.GetObjUidOnWaypiont(5));
    EXPECT_EQ(-1, Level.GetObjUidOnWaypiont(-1)) << "actors not made from a way point are not found by -1";
}

TEST_F(LevelRegistry, LendingTakesTheFirstFreeSlotOfTheKindAndSkipsFailedOnes)
{
    EXPECT_EQ(-1, Level.GetFreeBullet(202)) << "no pool";
    CDynamicObject* a = new CDynamicObject(4096);
    CDynamicObject* b = new CDynamicObject(4096);
    CDynamicObject* c = new CDynamicObject(4097);
    CDynamicObject* d = new CDynamicObject(4096);
    // Slots 0 to 4 hold the kinds 201, 202, 202, 203 and 202, with no actor in slot 1. Asking for
    // 202 thus gives b from slot 2, then d from slot 4, then -1.
    fillBulletPool(Level, {{201, a}, {202, nullptr}, {202, b}, {203, c}, {202, d}});
    for (CDynamicObject* x : {a, b, c, d})
        x->m_ActiveRange = 0;

    EXPECT_EQ(static_cast<int>(b->m_ActorUid), Level.GetFreeBullet(202)) << "slot 1 failed: never lent";
    EXPECT_EQ(2, b->m_ActiveRange);
    EXPECT_EQ(static_cast<int>(d->m_ActorUid), Level.GetFreeBullet(202));
    EXPECT_EQ(-1, Level.GetFreeBullet(202)) << "exhausted";
    EXPECT_FALSE(Level.m_pBulletUsed[1]);
    EXPECT_EQ(0, c->m_ActiveRange) << "other kinds untouched";

    b->m_Pos = b->m_LastPos = irr::core::vector3df(1, 2, 3);
    Level.SetBulletFree(static_cast<int>(b->m_ActorUid));
    EXPECT_EQ(k_magic, b->m_Pos);
    EXPECT_EQ(k_magic, b->m_LastPos);
    EXPECT_EQ(0, b->m_ActiveRange);
    EXPECT_EQ(static_cast<int>(b->m_ActorUid), Level.GetFreeBullet(202)) << "the freed slot is lent again";

    // A UID of no actor changes nothing.
    const int before[5] = {Level.m_pBulletUsed[0], Level.m_pBulletUsed[1], Level.m_pBulletUsed[2],
                           Level.m_pBulletUsed[3], Level.m_pBulletUsed[4]};
    Level.SetBulletFree(-1);
    Level.SetBulletFree(Level.m_Uid);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(before[i], Level.m_pBulletUsed[i]) << i;
}

TEST_F(LevelRegistry, ADueMessageIsInTheInboxBeforeTheSendReturns)
{
    RecordingActor* from = add();
    RecordingActor* to = add();
    from->SendMsg(MSG_TOUCH, to->m_ActorUid, nullptr);
    from->SendDelayedMsg(MSG_TRIGGER, 0, to->m_ActorUid, nullptr);
    EXPECT_EQ(2, to->m_InboxWrite - to->m_InboxRead);
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());

    // A full inbox drops it, at once.
    for (int i = 0; i < 17; ++i)
        from->SendMsg(MSG_TOUCH, to->m_ActorUid, nullptr);
    // The inbox holds 2 + 17 = 19 messages by now and has no room for a twentieth. The new message
    // is lost and the older ones stay, so entry 1 is still the trigger and entry 18 the last
    // touch.
    from->SendMsg(MSG_DESTROY, to->m_ActorUid, nullptr);
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());
    to->ProcessMessage();
    ASSERT_EQ(19u, to->received.size());
    EXPECT_EQ(MSG_TRIGGER, to->received[1].m_MsgId);
    EXPECT_EQ(MSG_TOUCH, to->received[18].m_MsgId);
}

TEST_F(LevelRegistry, DueMessagesArriveInTheOrderOfStoring)
{
    RecordingActor* from = add();
    RecordingActor* to = add();
    // From a clock of 10000 the three fall due at 10100, 10050 and 10300. The second is due first,
    // so delivery has to look past stored messages that are not due yet.
    from->SendDelayedMsg(MSG_APPEAR, 100, to->m_ActorUid, nullptr);
    from->SendDelayedMsg(MSG_DISAPPEAR, 50, to->m_ActorUid, nullptr);
    from->SendDelayedMsg(MSG_HURT_CRY, 300, to->m_ActorUid, nullptr);
    EXPECT_EQ(0, to->m_InboxWrite);
    EXPECT_EQ(3u, Level.m_DelayedMsgs.size());

    getGame()->m_nFrameTimeStamp = 10099;
    Level.SendDelayedMessages();
    to->ProcessMessage();
    EXPECT_EQ(std::vector<int>{MSG_DISAPPEAR}, to->ids());

    getGame()->m_nFrameTimeStamp = 10200;
    Level.SendDelayedMessages();
    to->ProcessMessage();
    EXPECT_EQ((std::vector<int>{MSG_DISAPPEAR, MSG_APPEAR}), to->ids());
    EXPECT_EQ(1u, Level.m_DelayedMsgs.size());

    to->received.clear();
    Level.SendDelayedMessages();
    to->ProcessMessage();
    EXPECT_TRUE(to->received.empty()) << "nothing is delivered twice";

    // Both due in one frame: the order of storing, not of time.
    from->SendDelayedMsg(MSG_TRIGGER, 100, to->m_ActorUid, nullptr);
    // Stored at 10200, these two fall due at 10300 and 10250, next to MSG_HURT_CRY at 10300. By
    // time the touch would come first; it comes last because it was stored last.
    from->SendDelayedMsg(MSG_TOUCH, 50, to->m_ActorUid, nullptr);
    getGame()->m_nFrameTimeStamp = 10400;
    Level.SendDelayedMessages();
    to->ProcessMessage();
    EXPECT_EQ((std::vector<int>{MSG_HURT_CRY, MSG_TRIGGER, MSG_TOUCH}), to->ids());
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());
}

TEST_F(LevelRegistry, MessagesToNoActorAreDroppedNowOrWhenDue)
{
    RecordingActor* from = add();
    const int trigger = triggerUid();
    const uint32_t receivers[] = {static_cast<uint32_t>(trigger), 0xFFFFFFFFu, 500u, 1000u};
    for (uint32_t r : receivers)
    {
        from->SendMsg(MSG_TRIGGER, r, nullptr);
        from->SendDelayedMsg(MSG_TRIGGER, 200, r, nullptr);
    }
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size()) << "routed: dropped at once";

    // Kept for a receiver that is not there when it falls due: removed.
    for (uint32_t r : receivers)
    {
        // Stored directly, since RouteMessage would drop it at once and the check made on delivery
        // would not be reached.
        MsgObject m = {};
        m.m_MsgId = MSG_TRIGGER;
        m.m_ReceiverUid = r;
        m.m_Time = 10100;
        Level.StoreDelayedMessage(&m);
    }
    getGame()->m_nFrameTimeStamp = 10100;
    Level.SendDelayedMessages();
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());
    from->ProcessMessage();
    EXPECT_TRUE(from->received.empty());
}

TEST_F(LevelRegistry, DeliveryAcrossTheWrapOfTheTimeStamp)
{
    RecordingActor* to = add();
    const int start = static_cast<int>(0xFFFFFFF0u);
    getGame()->m_nFrameTimeStamp = start;
    to->SendDelayedMsg(MSG_HURT_CRY, 40, to->m_ActorUid, nullptr);
    ASSERT_EQ(1u, Level.m_DelayedMsgs.size()) << "due after the wrap: kept";
    // -16 + 40 = 24, which is 0x18. Compared as plain unsigned numbers, 0x18 would look long past
    // at 0xFFFFFFF0, and the message would go out 40 too early.
    EXPECT_EQ(0x18, Level.m_DelayedMsgs.begin()->m_Time);

    // The stamps are 20, 39 and 40 after the start: 0xFFFFFFF0u + 20 wraps to 4, 0x17 is one
    // short, and 0x18 is the due time itself, at which the message has to go out.
    const struct
    {
        unsigned int stamp;
        bool delivered;
    } frames[] = {{0xFFFFFFF0u + 20, false}, {0x17u, false}, {0x18u, true}};
    for (const auto& f : frames)
    {
        getGame()->m_nFrameTimeStamp = static_cast<int>(f.stamp);
        Level.SendDelayedMessages();
        EXPECT_EQ(f.delivered ? 0u : 1u, Level.m_DelayedMsgs.size()) << std::hex << f.stamp;
    }
    to->ProcessMessage();
    EXPECT_EQ(std::vector<int>{MSG_HURT_CRY}, to->ids());

    // A message due just before the wrap, routed just after it, is delivered at once.
    getGame()->m_nFrameTimeStamp = 5;
    sendAt(to, MSG_TOUCH, start);
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());
    EXPECT_EQ(1, to->m_InboxWrite - to->m_InboxRead);
}

TEST_F(LevelRegistry, ClearingAndRestartingDropEveryPendingMessage)
{
    RecordingActor* to = add();
    for (int i = 0; i < 5; ++i)
        to->SendDelayedMsg(MSG_TRIGGER, 100 + i, to->m_ActorUid, nullptr);
    Level.ClearDelayedMessages();
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());

    for (int i = 0; i < 5; ++i)
        to->SendDelayedMsg(MSG_TRIGGER, 100 + i, to->m_ActorUid, nullptr);
    Level.Restart(false);
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());

    to->SendDelayedMsg(MSG_TRIGGER, 100000, to->m_ActorUid, nullptr);
    // Comes last, since clearing the level also empties m_Actors and gives up the UID table that
    // finding a receiver needs.
    Level.ClearLevel();
    EXPECT_EQ(0u, Level.m_DelayedMsgs.size());
    EXPECT_EQ(0u, Level.m_Actors.size());
    EXPECT_EQ(nullptr, Level.m_pUidIndex);
}

} // namespace
