// The actor's inbox, its sends and the payload words.

#include "ActorKit.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"

#include <gtest/gtest.h>

namespace
{

using velmora::testing::RecordingActor;

//! A level (the actors' g_pLevel) at frame time stamp 5000 with registered
//! recording actors without models.
class ActorMessages : public ::testing::Test
{
protected:
    // The non-zero stamp lets a test tell a message stamped by a send from one built by message(),
    // whose m_Time is 0.
    void SetUp() override { getGame()->m_nFrameTimeStamp = 5000; }

    RecordingActor* add()
    {
        RecordingActor* a = new RecordingActor();
        EXPECT_TRUE(Level.AddActor(a, 3));
        return a;
    }

    static MsgObject message(int id)
    {
        MsgObject m = {};
        m.m_MsgId = id;
        return m;
    }

    velmora::testing::ActorLevel Actors;
    // Bound to a member of Actors, so it must stay declared after it: members are initialised in
    // declaration order.
    CLevel& Level = Actors.level;
};

// The second round shows that an inbox that was filled and drained takes nineteen again, not only
// a fresh one.
TEST_F(ActorMessages, TheInboxHoldsNineteenDropsTheNewestAndTakesNineteenAgainAfterADrain)
{
    RecordingActor* a = add();
    for (int round = 0; round < 2; ++round)
    {
        a->received.clear();
        // Ids 1 to 20 go in with no drain between them; id 20 finds no room, so 1 to 19 must come
        // out.
        for (int i = 1; i <= 20; ++i)
        {
            MsgObject m = message(i);
            a->ReciveMsg(&m);
        }
        a->ProcessMessage();
        // Fatal on a mismatch, because the loop below indexes received[0] to received[18].
        ASSERT_EQ(19u, a->received.size()) << "round " << round;
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(i + 1, a->received[i].m_MsgId) << "arrival order, round " << round;
        EXPECT_EQ(a->m_InboxRead, a->m_InboxWrite);
    }
}

TEST_F(ActorMessages, ASelfSendFromTheHandlerIsHandledInTheSameDrain)
{
    RecordingActor* a = add();
    // The id check matters: the MSG_APPEAR sent here comes back to this handler in the same drain,
    // and an unconditional send would queue another one each time.
    a->onMessage = [](RecordingActor& self, const MsgObject& m) {
        if (m.m_MsgId == MSG_TRIGGER)
            self.SendMsg(MSG_APPEAR, self.m_ActorUid, nullptr);
    };
    MsgObject first = message(MSG_TRIGGER);
    MsgObject second = message(MSG_TOUCH);
    a->ReciveMsg(&first);
    a->ReciveMsg(&second);
    a->Update(33);
    // MSG_APPEAR comes last because it is queued behind MSG_TOUCH, which was already waiting when
    // the handler sent it.
    EXPECT_EQ((std::vector<int>{MSG_TRIGGER, MSG_TOUCH, MSG_APPEAR}), a->ids());
    EXPECT_EQ(a->m_ActorUid, a->received[2].m_SenderUid);
}

// A handler that restarts the actor (as mobs do on MSG_RESPAWN) empties the
// inbox: the drain ends there instead of replaying the ring's old slots.
TEST_F(ActorMessages, AHandlerThatEmptiesTheInboxEndsTheDrain)
{
    RecordingActor* a = add();
    a->onMessage = [](RecordingActor& self, const MsgObject& m) {
        if (m.m_MsgId == MSG_RESPAWN)
            self.ReInit();
    };
    MsgObject respawn = message(MSG_RESPAWN);
    MsgObject later = message(MSG_TOUCH);
    a->ReciveMsg(&respawn);
    a->ReciveMsg(&later);
    a->ProcessMessage();
    EXPECT_EQ(std::vector<int>{MSG_RESPAWN}, a->ids());
    // Both indices must be 0, not merely equal: a drain that still advanced the read index after
    // the handler's ReInit would leave 1 here.
    EXPECT_EQ(0, a->m_InboxRead);
    EXPECT_EQ(0, a->m_InboxWrite);
}

TEST_F(ActorMessages, SendsStampTheFrameTimeAndTheSender)
{
    RecordingActor* from = add();
    RecordingActor* to = add();
    ExtraMsg extra = {};
    extra.m_Vec = irr::core::vector3df(1.5f, -2.0f, 3.25f);
    extra.m_Int = ATTACK_SHOT;

    // The four sends cover both functions, each with and without an explicit sender uid. Without
    // one the sending actor's own uid is stamped; 77 and 12 belong to no actor added here and must
    // arrive unchanged.
    from->SendMsg(MSG_ATTACKED, to->m_ActorUid, &extra);
    from->SendMsg(MSG_TOUCH, to->m_ActorUid, 77u, nullptr);
    // With a delay of 0 the message is due at once, so the single drain below handles it and its
    // time is still 5000.
    from->SendDelayedMsg(MSG_STOMPED, 0, to->m_ActorUid, nullptr);
    from->SendDelayedMsg(MSG_DESTROY, 0, to->m_ActorUid, 12u, nullptr);
    to->ProcessMessage();

    ASSERT_EQ(4u, to->received.size());
    const uint32_t senders[4] = {from->m_ActorUid, 77u, from->m_ActorUid, 12u};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(senders[i], to->received[i].m_SenderUid) << i;
        EXPECT_EQ(to->m_ActorUid, to->received[i].m_ReceiverUid) << i;
        EXPECT_EQ(5000, to->received[i].m_Time) << i;
    }
    const MsgObject& attacked = to->received[0];
    EXPECT_TRUE(attacked.m_bHasExtra);
    EXPECT_EQ(1.5f, attacked.m_Extra.m_Vec.X);
    EXPECT_EQ(-2.0f, attacked.m_Extra.m_Vec.Y);
    EXPECT_EQ(3.25f, attacked.m_Extra.m_Vec.Z);
    EXPECT_EQ(ATTACK_SHOT, attacked.GetAttackKind());
}

// A message without payload carries zero words, whatever the sender sent
// before; its attack kind is "none".
TEST_F(ActorMessages, AMessageWithoutPayloadIsZeroFilledAndHasNoAttackKind)
{
    RecordingActor* from = add();
    RecordingActor* to = add();
    ExtraMsg extra = {};
    extra.m_Vec = irr::core::vector3df(9.0f, 8.0f, 7.0f);
    extra.m_Int = ATTACK_KICK;
    // The first send carries non-zero words, so any left over would show up in the second message.
    from->SendMsg(MSG_ATTACKED, to->m_ActorUid, &extra);
    from->SendMsg(MSG_ATTACKED, to->m_ActorUid, nullptr);
    to->ProcessMessage();

    ASSERT_EQ(2u, to->received.size());
    EXPECT_EQ(ATTACK_KICK, to->received[0].GetAttackKind());
    const MsgObject& bare = to->received[1];
    EXPECT_FALSE(bare.m_bHasExtra);
    EXPECT_EQ(ATTACK_NONE, bare.GetAttackKind());
    EXPECT_EQ(0.0f, bare.m_Extra.m_Vec.X);
    EXPECT_EQ(0.0f, bare.m_Extra.m_Vec.Y);
    EXPECT_EQ(0.0f, bare.m_Extra.m_Vec.Z);
    EXPECT_EQ(0, bare.m_Extra.m_Int);
}

TEST_F(ActorMessages, PayloadWordsCarryAnIntegerAndAFloatBitForBit)
{
    // As float bits, -1 and 0x7FC00001 are NaNs and 1 and 2 are denormals, values that float
    // arithmetic or conversion could change. The checks therefore compare the integers read back.
    const int32_t ints[] = {1, 2, -1, 0x7FC00001, 123456789};
    for (int32_t v : ints)
    {
        ExtraMsg e = {};
        e.SetVecXInt(v);
        EXPECT_EQ(v, e.GetVecXInt());
        MsgObject copy = {};
        copy.m_Extra = e;
        EXPECT_EQ(v, copy.m_Extra.GetVecXInt()) << "survives copying";
    }
    const float floats[] = {0.033f, -1.5f, 1e-30f, 0.0f};
    for (float v : floats)
    {
        ExtraMsg e = {};
        e.SetIntFloat(v);
        EXPECT_EQ(v, e.GetIntFloat());
    }
    ExtraMsg step = {};
    step.SetIntFloat(1.0f);
    // In IEEE 754 single precision 1.0f has sign 0, biased exponent 127 and mantissa 0, which
    // gives 0x3F800000; a value conversion would have stored 1.
    EXPECT_EQ(0x3F800000, step.m_Int) << "the float's bits, not its value";
}

} // namespace
