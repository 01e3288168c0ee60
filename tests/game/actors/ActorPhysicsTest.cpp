// The actor physics step and its collision queries, on writer-made collision
// worlds through the real Scene3d and collision manager, with actors whose
// hooks are scripted and recorded.

#include "ActorFlags.h"
#include "ActorKit.h"
#include "ActorPhysics.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CollisionState.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "LevelContext.h"
#include "Scene3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using irr::core::aabbox3df;
using irr::core::triangle3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;

const float k_gravity = -22.8f;

void expectVec(const vector3df& v, float x, float y, float z, float tol = 1e-5f)
{
    EXPECT_NEAR(x, v.X, tol);
    EXPECT_NEAR(y, v.Y, tol);
    EXPECT_NEAR(z, v.Z, tol);
}

//! An actor whose reactions a test scripts; every hook call is logged.
class ScriptedActor : public CDynamicObject
{
public:
    //! A box of size (sx, sy, sz) standing on pos, never turned.
    ScriptedActor(const vector3df& pos, const vector3df& size = vector3df(1, 1, 1)) : CDynamicObject(20)
    {
        m_Pos = m_LastPos = pos;
        m_ModelBox = aabbox3df(-size.X / 2, -size.Y / 2, 0, size.X / 2, size.Y / 2, size.Z);
        m_BoxMode = 2;
        m_Accel = vector3df();
        UpdateBBox();
    }

    void SetCheckFlag() override
    {
        CDynamicObject::SetCheckFlag();
        if (setFlags)
            setFlags(*this);
    }
    int OnCollisionLevel(int bits) override
    {
        log.push_back("level " + std::to_string(bits) + " pass " + std::to_string(_phy_update_flag));
        return onLevel ? onLevel(*this, bits) : CDynamicObject::OnCollisionLevel(bits);
    }
    int OnCollisionDynamic(int bits) override
    {
        log.push_back("actor " + std::to_string(bits));
        return onDynamic ? onDynamic(*this, bits) : CDynamicObject::OnCollisionDynamic(bits);
    }
    int OnInvalidPosition(int code) override
    {
        codes.push_back(code);
        return onInvalid ? onInvalid(*this, code) : 1;
    }
    void OnNotCollisionGround(int bits) override { log.push_back("not ground " + std::to_string(bits)); }
    int GetCollisionableList(CDynamicObject** out, float, vector3df, int) override
    {
        ++listCalls;
        passes.push_back(_phy_update_flag);
        for (size_t i = 0; i < candidates.size() && i < TOUCHABLE_LIST_SIZE; ++i)
            out[i] = candidates[i];
        return answerCount ? *answerCount : (int)candidates.size();
    }
    int GetLastValidPos(vector3df* out) override
    {
        for (size_t i = 0; i < lastValid.size(); ++i)
            out[i] = lastValid[i];
        return lastValid.empty() ? CDynamicObject::GetLastValidPos(out) : (int)lastValid.size();
    }
    int GetCheckDynamicFlag(CDynamicObject*) override { return pushOut; }

    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& s : log)
            n += s.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    std::function<void(ScriptedActor&)> setFlags;
    std::function<int(ScriptedActor&, int)> onLevel, onDynamic, onInvalid;
    std::vector<CDynamicObject*> candidates;
    //! What GetCollisionableList answers, when not the number of candidates.
    std::optional<int> answerCount;
    std::vector<vector3df> lastValid;
    int pushOut = 0;
    int listCalls = 0;
    //! The pass under way at each candidate list request.
    std::vector<int> passes;
    std::vector<std::string> log;
    std::vector<int> codes;
};

//! A still box; its answer to GetBox() may be scripted by call number.
class BoxActor : public CDynamicObject
{
public:
    BoxActor(const vector3df& lo, const vector3df& hi) : CDynamicObject(20)
    {
        m_ModelBox = aabbox3df(lo, hi);
        m_BoxMode = 2;
        UpdateBBox();
        m_bCachedGetBox = false;
        calls = 0;
    }
    aabbox3df GetBox() override
    {
        ++calls;
        return byCall ? byCall(calls) : CDynamicObject::GetBox();
    }
    using CDynamicObject::GetBox;
    std::function<aabbox3df(int)> byCall;
    int calls = 0;
};

//! A headless level whose collision world is spec.
struct World
{
    explicit World(const formats::LevelSpec& spec) : bench(LevelContext::Options())
    {
        EXPECT_TRUE(bench.ok());
        EXPECT_NE(bench.buildWorld(spec), nullptr);
        ResetCollisionState();
        ResetPhysicsState();
    }
    LevelContext bench;
};

formats::LevelSpec floorLevel()
{
    formats::LevelSpec s;
    formats::Shape solid = shape::floor(-10, 60, 0);
    solid.add(shape::wall(20, 0, 6, shape::Facing::MinusY));
    solid.add(shape::slope(30, 0, 30, 10));
    s.collide(formats::ColKind::Solid, solid);
    return s;
}

//! Falls in mode 1 under gravity at 30 frames a second.
void fall(ScriptedActor& a)
{
    a.m_PhysicsMode = 1;
    a.m_Accel = vector3df(0, 0, k_gravity);
    a.m_Step = 1.0f / 30.0f;
}

// Mode 1 under gravity alone: the horizontal pass has no move, the vertical
// pass lands on the floor, and from then on the ground bits keep
// OnNotCollisionGround quiet; in mode 4 it is never called.
TEST(ActorPhysics, ModeOneLandsOnTheFloorAndModeFourNeverAsksForGround)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 5, 2));
    fall(a);
    int frames = 0;
    for (; frames < 60 && a.count("level") == 0; ++frames)
        EXPECT_EQ(a.UpdatePhysics(), 1);
    ASSERT_EQ(a.count("level"), 1);
    EXPECT_EQ(a.count("not ground"), frames - 1);
    EXPECT_EQ(_phy_update_flag, 1);
    EXPECT_EQ(a.m_ColFlags & COL_GROUND, COL_GROUND);
    expectVec(a.m_Pos, 0, 5, 0, 0.01f);
    for (int i = 0; i < 10; ++i)
        a.UpdatePhysics();
    expectVec(a.m_Pos, 0, 5, 0, 0.01f);
    EXPECT_EQ(a.count("not ground"), frames - 1);
    // Every contact came in the vertical pass: the horizontal one had no move.
    EXPECT_EQ(a.count("level 1 pass 1"), a.count("level"));
    EXPECT_EQ(a.count("level"), 11);

    ScriptedActor b(vector3df(0, 5, 2));
    fall(b);
    b.m_PhysicsMode = 4;
    b.m_ExtSpeed = vector3df(0, 3, 0);
    for (int i = 0; i < 10; ++i)
        b.UpdatePhysics();
    EXPECT_EQ(b.count("not ground"), 0);
    EXPECT_EQ(_phy_update_flag, 0);
    EXPECT_FLOAT_EQ(b.m_Pos.Z, 2);
    EXPECT_GT(b.m_Pos.Y, 5.1f);
}

// Every pass order and move of the modes, with the extra velocities added.
TEST(ActorPhysics, ModesChooseThePassesAndTheirMoves)
{
    World w(floorLevel());
    struct Case
    {
        int mode;
        std::vector<int> passes;
        vector3df end;
    };
    // Horizontal (0, 1, 0) + extra (0, 0.5, 0); vertical (0, 0, 1) + extra (0, 0, 2); step 0.1.
    const Case cases[] = {
        {1, {0, 1}, {0, 5.15f, 3.3f}}, {2, {1, 0}, {0, 5.15f, 3.3f}}, {4, {0}, {0, 5.15f, 3}},
        {5, {1}, {0, 5, 3.3f}},        {3, {2}, {0, 5.15f, 3.3f}},
    };
    for (const Case& c : cases)
    {
        struct Extra : ScriptedActor
        {
            using ScriptedActor::ScriptedActor;
            vector3df GetExteriorVxy() override { return vector3df(0, 0.5f, 0); }
            vector3df GetExteriorVz() override { return vector3df(0, 0, 2); }
        } a(vector3df(0, 5, 3));
        a.m_PhysicsMode = c.mode;
        a.m_Step = 0.1f;
        a.m_ExtSpeed = vector3df(0, 1, 0);
        a.m_Speed = vector3df(0, 0, 1);
        // Every move asks the actor query once: its list requests tell the passes.
        a.setFlags = [](ScriptedActor& s) { s.m_bCheckDynamic = true; };
        a.UpdatePhysics();
        EXPECT_EQ(a.passes, c.passes) << "mode " << c.mode;
        expectVec(a.m_Pos, c.end.X, c.end.Y, c.end.Z, 1e-5f);
    }
}

// A move shorter than 0.001 ends the pass at once: no query, no hook.
TEST(ActorPhysics, ATinyMoveStaysAndCallsNoHook)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 19.5f, 0.5f));
    BoxActor touching(vector3df(-1, 19.5f, 0), vector3df(1, 21, 2));
    a.candidates = {&touching};
    a.setFlags = [](ScriptedActor& s) { s.m_bCheckDynamic = true; };
    a.m_PhysicsMode = 4;
    a.m_Step = 0.1f;
    a.m_ExtSpeed = vector3df(0, 0.005f, 0);
    a.UpdatePhysics();
    expectVec(a.m_Pos, 0, 19.5f, 0.5f, 0);
    EXPECT_TRUE(a.log.empty());
    EXPECT_EQ(a.listCalls, 0);
    EXPECT_EQ(touching.calls, 0);
}

// The base friction of a push: -28 times its speed, none at a squared
// length of 1e-4 or less; the push itself stops at 0.01 or less.
TEST(ActorPhysics, APushFadesByTwentyEightTimesItsSpeed)
{
    const struct
    {
        vector3df ext;
        vector3df accel, kept;
    } cases[] = {
        {{2, 0, -1}, {-56, 0, 28}, {2, 0, -1}},
        {{0, 0.5f, 0}, {0, -14, 0}, {0, 0.5f, 0}},
        {{0.05f, 0.05f, 0}, {-1.4f, -1.4f, 0}, {0, 0, 0}}, // slowed and stopped at once
        {{0, 0.005f, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ext.Y);
        CDynamicObject a(20);
        a.m_ExtSpeed = c.ext;
        a.m_ExtAccel = vector3df(9, 9, 9);
        a.PostUpdateSpeed();
        expectVec(a.m_ExtAccel, c.accel.X, c.accel.Y, c.accel.Z, 1e-5f);
        expectVec(a.m_ExtSpeed, c.kept.X, c.kept.Y, c.kept.Z, 0);
    }
}

// A sweep's first contact sub-step is the first of 1..k whose box (with
// the one before it when swept) touches the other box, bounds included: over
// boxes on a quarter grid, where edges meet exactly at sub-steps, and over
// irregular ones, in every direction, against a plain walk of the sub-steps.
TEST(ActorPhysics, FirstContactSubStepIsTheFirstTouchingSubStep)
{
    auto walk = [](const aabbox3df& box, const vector3df& d, int k, bool swept, const aabbox3df& other) {
        for (int i = 1; i <= k; ++i)
        {
            aabbox3df at(box.MinEdge + d * (float)i, box.MaxEdge + d * (float)i);
            if (swept)
                at.addInternalBox(aabbox3df(box.MinEdge + d * (float)(i - 1), box.MaxEdge + d * (float)(i - 1)));
            if (at.intersectsWithBox(other))
                return i;
        }
        return 0;
    };
    // A fixed table first: touching exactly at sub-step 3 (bounds included),
    // a box thinner than a sub-step that only the swept box meets, moves
    // backwards, and a miss to the side.
    const aabbox3df unit(vector3df(0, 0, 0), vector3df(1, 1, 1));
    struct Case
    {
        vector3df d;
        int k;
        bool swept;
        aabbox3df other;
        int first;
    };
    const Case cases[] = {
        {{0, 1, 0}, 10, false, aabbox3df(vector3df(0, 4, 0), vector3df(1, 5, 1)), 3},
        {{0, 1, 0}, 10, false, aabbox3df(vector3df(0, 4.5f, 0), vector3df(1, 4.6f, 1)), 4},
        {{0, 2, 0}, 10, false, aabbox3df(vector3df(0, 3.2f, 0), vector3df(1, 3.4f, 1)), 0},
        {{0, 2, 0}, 10, true, aabbox3df(vector3df(0, 3.2f, 0), vector3df(1, 3.4f, 1)), 2},
        {{0, -1, 0}, 10, false, aabbox3df(vector3df(0, -6, 0), vector3df(1, -4, 1)), 4},
        {{0, 1, 0}, 10, true, aabbox3df(vector3df(1.5f, 4, 0), vector3df(2, 5, 1)), 0},
        {{0, 1, 0}, 2, false, aabbox3df(vector3df(0, 4, 0), vector3df(1, 5, 1)), 0},
        {{0, 0, 0}, 4, false, aabbox3df(vector3df(1, 1, 1), vector3df(2, 2, 2)), 1},
        {{0, 0.5f, 0}, 30, false, aabbox3df(vector3df(0, 10.5f, 0), vector3df(1, 11, 1)), 19},
        {{0, -0.5f, 0}, 30, true, aabbox3df(vector3df(0, -10.2f, 0), vector3df(1, -10.1f, 1)), 21},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CSubStepSweep(unit, c.d, c.k, c.swept).FirstContact(c.other), c.first)
            << c.d.X << "," << c.d.Y << "," << c.d.Z << " k " << c.k << " swept " << c.swept;
        EXPECT_EQ(walk(unit, c.d, c.k, c.swept, c.other), c.first);
    }
    // A box without end on one side has no hull to reject by: far along
    // that side it is still met.
    const aabbox3df endless(-INFINITY, 0, 0, 1, 1, 1);
    const aabbox3df farSide(-100, 4, 0, -99, 5, 1);
    for (int k : {3, 10})
        EXPECT_EQ(CSubStepSweep(endless, vector3df(0, 1, 0), k, false).FirstContact(farSide), 3) << k;

    uint32_t seed = 7;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    auto grid = [&next]() { return (float)((int)(next() >> 24) % 41 - 20) * 0.25f; };
    auto any = [&next]() { return ((float)(next() >> 8) / 16777216.0f - 0.5f) * 13.0f; };
    // The sweep against the walk, with a direction flag drawn last; true for
    // a contact.
    auto agrees = [&](const aabbox3df& box, const vector3df& d, int k, const aabbox3df& other, int n) {
        const bool swept = (next() >> 31) != 0;
        const int expected = walk(box, d, k, swept, other);
        EXPECT_EQ(CSubStepSweep(box, d, k, swept).FirstContact(other), expected) << n;
        return expected != 0;
    };
    int contacts = 0;
    for (int n = 0; n < 20000; ++n)
    {
        auto value = [&]() { return n % 2 ? any() : grid(); };
        auto boxOf = [&value]() {
            aabbox3df b(vector3df(value(), value(), value()));
            b.addInternalPoint(value(), value(), value());
            return b;
        };
        const aabbox3df box = boxOf();
        const aabbox3df other = boxOf();
        const vector3df d = n % 3 ? vector3df(value(), value(), value()) * 0.25f
                                  : vector3df(0.0f, value() * 0.25f, n % 5 ? 0.0f : -0.0f);
        contacts += agrees(box, d, 1 + (int)(next() >> 26), other, n);
    }
    // Both answers are well represented.
    EXPECT_GT(contacts, 2000);
    EXPECT_LT(contacts, 18000);

    // Long sweeps of short sub-steps (the finest level over a long move):
    // boxes far from the origin, where adding a sub-step may leave an edge
    // where it was, and boxes given with their corners swapped.
    int longContacts = 0;
    for (int n = 0; n < 4000; ++n)
    {
        const float far = n % 4 == 0 ? 65536.0f : n % 4 == 1 ? 3.0e6f : 0.0f;
        auto at = [&]() { return far + any(); };
        aabbox3df box(at(), at(), at(), at(), at(), at());
        if (n % 3)
            box.repair();
        aabbox3df other(at(), at(), at(), at(), at(), at());
        other.repair();
        const vector3df d(any() * 0.002f, any() * 0.002f, n % 7 ? any() * 0.002f : 0.0f);
        longContacts += agrees(box, d, 100 + (int)(next() >> 22), other, n);
    }
    EXPECT_GT(longContacts, 200);
    EXPECT_LT(longContacts, 3800);
}

// At the finest level the candidates are taken in the order of their first
// contact sub-steps, the earlier in the list first on equal ones; grazed
// ones are dropped from the list on the way, those after the contact stay.
TEST(ActorPhysics, BoxSweepTakesCandidatesInTheOrderOfTheirContacts)
{
    World w(floorLevel());
    // The mover spans x and y -0.5..0.5 and moves 0.5 along y.
    BoxActor side(vector3df(0.5f, 0.2f, 0), vector3df(1.5f, 0.3f, 1));
    BoxActor left(vector3df(-0.5f, 0.805f, 0), vector3df(0, 1, 1));
    BoxActor laterSide(vector3df(-1.5f, 0.6f, 0), vector3df(-0.5f, 0.7f, 1));
    BoxActor right(vector3df(0, 0.805f, 0), vector3df(0.5f, 1, 1));
    struct Case
    {
        std::vector<CDynamicObject*> list;
        CDynamicObject* touched;
        std::vector<CDynamicObject*> after;
    };
    const Case cases[] = {
        {{&side, &left, &laterSide, &right}, &left, {nullptr, &left, nullptr, &right}},
        {{&side, &right, &laterSide, &left}, &right, {nullptr, &right, nullptr, &left}},
        {{&laterSide, &right, &side, &left}, &right, {nullptr, &right, nullptr, &left}},
    };
    for (const Case& c : cases)
    {
        ScriptedActor a(vector3df(0, 0, 0));
        a.candidates = c.list;
        float dist = 2;
        ASSERT_EQ(a.checkDynamicWithAABBox(vector3df(0, 0.5f, 0), dist), COL_ACTOR_BOX);
        EXPECT_EQ(_out_touched, c.touched);
        expectVec(_out_normal, 0, -1, 0);
        // Sub-steps of 0.01: the 31st reaches 0.805.
        expectVec(_out_col_pt, 0, 0.31f, 0, 1e-4f);
        expectVec(_out_new_pos, 0, 0.30f, 0, 1e-4f);
        ASSERT_EQ(_touchable_list_size, 4);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(_touchable_list[j], c.after[j]) << j;
    }
}

// The box sweep at 12 units a frame stops one sub-step short of a box 5
// away; a grazing approach passes; a face found only at the last tolerance
// still stops; none at any tolerance does not.
TEST(ActorPhysics, BoxSweepStopsShortPassesGrazingAndWalksTheToleranceLadder)
{
    World w(floorLevel());
    {
        ScriptedActor a(vector3df(0, 0, 0));
        BoxActor wall(vector3df(-1, 5.5f, -1), vector3df(1, 6.5f, 2));
        a.candidates = {&wall};
        float dist = 20;
        EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 12, 0), dist), COL_ACTOR_BOX);
        EXPECT_EQ(_out_touched, &wall);
        expectVec(_out_normal, 0, -1, 0);
        expectVec(_out_col_pt, 0, 5, 0, 1e-4f);
        expectVec(_out_new_pos, 0, 4.99f, 0, 1e-4f);
        expectVec(_out_new_speed, 0, 4.99f, 0, 1e-4f);

        // Through the step, with a hook that stops where the query says.
        a.m_PhysicsMode = 4;
        a.m_Step = 0.1f;
        a.m_ExtSpeed = vector3df(0, 120, 0);
        a.setFlags = [](ScriptedActor& s) {
            s.m_bCheckLevel = false;
            s.m_bCheckDynamic = true;
        };
        a.onDynamic = [](ScriptedActor& s, int) {
            s.m_Pos = _out_new_pos;
            s.m_Move = vector3df();
            return 1;
        };
        a.UpdatePhysics();
        EXPECT_EQ(a.count("actor 262144"), 1);
        EXPECT_LT(a.m_Pos.Y, 5.0f);
        EXPECT_GE(a.m_Pos.Y, 4.99f - 1e-4f);
    }
    {
        // Mended: a box thinner than a coarse sub-step is not jumped over
        // (12 in sub-steps of 6 would test the mover only at 6 and 12).
        ScriptedActor a(vector3df(0, 0, 0));
        BoxActor thin(vector3df(-1, 8, 0), vector3df(1, 9, 1));
        a.candidates = {&thin};
        float dist = 20;
        EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 12, 0), dist), COL_ACTOR_BOX);
        expectVec(_out_new_pos, 0, 7.49f, 0, 1e-4f);
    }
    {
        // Up a tall wall at a shallow angle to it: dot = -1/sqrt(5) > -0.607.
        ScriptedActor a(vector3df(0, 0, 0));
        BoxActor wall(vector3df(-1, 5.5f, -10), vector3df(1, 6.5f, 100));
        a.candidates = {&wall};
        float dist = 20;
        EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 6, 12), dist), 0);
        // Steeper into it (dot = -2/sqrt(5)) it stops.
        EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 12, 6), dist), COL_ACTOR_BOX);
    }
    struct Ladder
    {
        float gap;
        int code;
    };
    // The box reported for the face test lies gap beyond the contact.
    for (const Ladder& c : {Ladder{5.0f, COL_ACTOR_BOX}, Ladder{2.0f, COL_ACTOR_BOX}, Ladder{5.2f, 0}})
    {
        ScriptedActor a(vector3df(0, 0, 0));
        BoxActor near(vector3df(-1, 0.503f, 0), vector3df(1, 2, 1));
        near.byCall = [&](int call) {
            aabbox3df b(-1, 0.503f, 0, 1, 2, 1);
            if (call > 1)
                b.MinEdge.Y += c.gap, b.MaxEdge.Y += c.gap;
            return b;
        };
        a.candidates = {&near};
        float dist = 2;
        EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 0.005f, 0), dist), c.code) << c.gap;
        if (c.code)
            expectVec(_out_new_pos, 0, 0, 0);
    }
}

// An actor already inside a candidate that pushes it out steps back along
// its move until free; without the push-out flag the contact is the first
// overlapping sub-step.
TEST(ActorPhysics, AnOverlapAtTheStartStepsBackWhenTheCandidatePushesOut)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 0, 0));
    BoxActor inside(vector3df(-1, 0.205f, 0), vector3df(1, 3, 1));
    a.candidates = {&inside};
    a.pushOut = 1;
    float dist = 2;
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 0.05f, 0), dist), COL_ACTOR_BOX);
    // Sub-steps of 0.01: free once max y 0.5 - r 0.01 < 0.205, r = 30.
    expectVec(_out_new_pos, 0, -0.30f, 0, 1e-4f);
    expectVec(_out_col_pt, 0, -0.29f, 0, 1e-4f);
    a.pushOut = 0;
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 0.05f, 0), dist), COL_ACTOR_BOX);
    expectVec(_out_col_pt, 0, 0.01f, 0, 1e-4f);
    expectVec(_out_new_pos, 0, 0, 0, 1e-4f);

    // Deeper in, more steps; none when the candidate, asked again for the
    // step back, is clear of the start (its fourth answer).
    struct Case
    {
        float minY;
        bool clearWhenAskedAgain;
        float back;
    };
    for (const Case& c : {Case{-0.405f, false, 0.91f}, Case{0.105f, false, 0.40f}, Case{-0.405f, true, 0.0f}})
    {
        BoxActor deep(vector3df(-1, c.minY, 0), vector3df(1, 3, 1));
        deep.byCall = [&](int call) {
            return call > 3 && c.clearWhenAskedAgain ? aabbox3df(-1, 5, 0, 1, 6, 1) : aabbox3df(-1, c.minY, 0, 1, 3, 1);
        };
        a.candidates = {&deep};
        a.pushOut = 1;
        EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 0.05f, 0), dist), COL_ACTOR_BOX) << c.minY;
        expectVec(_out_new_pos, 0, -c.back, 0, 1e-4f);
        expectVec(_out_col_pt, 0, 0.01f - c.back, 0, 1e-4f);
    }
}

// The step back counts sub-steps until the box is free, at most 1,000,000:
// depths on each side of the doubling bounds of its search, and one past
// the limit. The count is the first free one, found by walking.
TEST(ActorPhysics, TheStepBackIsTheFirstFreeCountUpToTheLimit)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 0, 0));
    a.pushOut = 1;
    const vector3df move(0, 0.05f, 0);
    const vector3df d = move / 5.0f;
    struct Case
    {
        float minY;
        int steps;
    };
    const Case cases[] = {{0.495f, 1}, {0.485f, 2}, {0.475f, 3}, {-0.125f, 63}, {-0.135f, 64},
                          {-0.145f, 65}, {-9.5f, 1001}, {-10000.0f, 1000000}};
    for (const Case& c : cases)
    {
        // Wide and deep, so that its face towards the move is the one of
        // least overlap.
        BoxActor deep(vector3df(-1e5f, c.minY, -1e5f), vector3df(1e5f, 1e5f, 1e5f));
        int walked = 1;
        while (walked < 1000000 &&
               aabbox3df(a.GetBox().MinEdge - d * (float)walked, a.GetBox().MaxEdge - d * (float)walked)
                   .intersectsWithBox(deep.GetBox()))
            ++walked;
        EXPECT_EQ(walked, c.steps) << c.minY;
        a.candidates = {&deep};
        float dist = 2;
        ASSERT_EQ(a.checkDynamicWithAABBox(move, dist), COL_ACTOR_BOX) << c.minY;
        EXPECT_EQ(_out_new_pos.Y, -(d.Y * (float)c.steps)) << c.minY;
        EXPECT_EQ(_out_col_pt.Y, -(d.Y * (float)c.steps) + d.Y) << c.minY;
    }
}

// The sweep reads a candidate's box in place only while the base class's
// cache answers GetBox(): a class that answers it its own way is asked.
TEST(ActorPhysics, TheSweepAsksAClassThatAnswersItsBoxItsOwnWay)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 0, 0));
    ScriptedActor still(vector3df(0, 2, 0));
    ASSERT_EQ(still.CachedBox(), &still.m_Box);
    still.m_Pos.X += 1e-5f;
    EXPECT_EQ(still.CachedBox(), nullptr);
    EXPECT_EQ(still.GetBox().MinEdge.X, -0.5f + 1e-5f);
    EXPECT_EQ(still.CachedBox(), &still.m_Box);
    still.m_bBoxDirty = true;
    EXPECT_EQ(still.CachedBox(), nullptr);
    still.m_bBoxDirty = false;

    // Its cached box lies above the way; the box it answers stands in it.
    BoxActor lowered(vector3df(-1, 2, 10), vector3df(1, 3, 11));
    lowered.byCall = [](int) { return aabbox3df(-1, 2, 0, 1, 3, 1); };
    EXPECT_EQ(lowered.CachedBox(), nullptr);
    a.candidates = {&lowered};
    float dist = 2;
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 3, 0), dist), COL_ACTOR_BOX);
    EXPECT_EQ(_out_touched, &lowered);
    expectVec(_out_new_pos, 0, 1.49f, 0, 1e-4f);
    // A plain one whose box lies above lets the move pass.
    ScriptedActor plain(vector3df(0, 2.5f, 10));
    a.candidates = {&plain};
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 3, 0), dist), 0);
}

// Mended: a move shorter than 1e-6 answers 0 (the sweep divides by it); a
// mesh candidate without triangles gives no contact; the count a list
// writer answers stays inside the array of 128.
TEST(ActorPhysics, MendsOfTheActorQuery)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 0, 0));
    BoxActor inside(vector3df(-1, -1, 0), vector3df(1, 1, 1));
    a.candidates = {&inside};
    a.pushOut = 1;
    float dist = 2;
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 1e-7f, 0), dist), 0);
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 0, 0), dist), 0);

    BoxActor meshless(vector3df(-1, 2, 0), vector3df(1, 3, 1));
    meshless.m_bMeshCollision = true;
    a.candidates = {&meshless};
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 5, 0), dist), 0);

    a.candidates.assign(TOUCHABLE_LIST_SIZE, &meshless);
    a.answerCount = 1000;
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 5, 0), dist), 0);
    EXPECT_EQ(_touchable_list_size, TOUCHABLE_LIST_SIZE);
    EXPECT_EQ(a.checkValidPosition(vector3df(0, 2, 0), 0), 0);
    EXPECT_EQ(_touchable_list_size, TOUCHABLE_LIST_SIZE);
    a.answerCount = -5;
    EXPECT_EQ(a.checkValidPosition(vector3df(0, 2, 0), 0), 0);
    EXPECT_EQ(_touchable_list_size, 0);
}

// The placement query: overlapping boxes count; mesh actors never; a
// one-way actor only when the box stands on it.
TEST(ActorPhysics, ValidPositionCountsOverlapsAndOneWayActorsFromAbove)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 0, 0));
    BoxActor block(vector3df(-1, 3, 0), vector3df(1, 4, 1));
    BoxActor mesh(vector3df(-1, 3, 0), vector3df(1, 4, 1));
    mesh.m_bMeshCollision = true;
    BoxActor oneWay(vector3df(-1, 3, -1), vector3df(1, 4, 0.02f));
    oneWay.m_bOneWay = true;
    a.candidates = {&block, &mesh, &oneWay};
    struct Case
    {
        vector3df at;
        int count;
    };
    // At y 3, z 0: inside the block, standing on the one-way top (0.02 into it).
    // At z -0.5: inside both, but not on top of the one-way actor.
    const Case cases[] = {{{0, 3, 0}, 2}, {{0, 3, -0.5f}, 1}, {{0, 8, 0}, 0}};
    for (const Case& c : cases)
    {
        _out_col_pt = vector3df(7, 7, 7);
        EXPECT_EQ(a.checkValidPosition(c.at, 0), c.count);
        if (c.count)
            expectVec(_out_col_pt, c.at.X, c.at.Y, c.at.Z);
        else
            expectVec(_out_col_pt, 7, 7, 7);
    }
}

// The events of an overlapping end position: FIRST, FIRST, then MOVED to
// the first free earlier position; with none free, STUCK until the
// iteration budget of the step is spent, however the hook answers.
TEST(ActorPhysics, InvalidPositionsGoFirstFirstMovedStuckAndEnd)
{
    World w(floorLevel());
    BoxActor big(vector3df(-3, -3, -3), vector3df(3, 3, 3));
    auto make = [&](std::vector<vector3df> earlier) {
        auto a = std::make_unique<ScriptedActor>(vector3df(0, 0, 0));
        a->candidates = {&big};
        a->lastValid = std::move(earlier);
        a->setFlags = [](ScriptedActor& s) {
            s.m_bCheckLevel = false;
            s.m_bCheckValidPos = true;
        };
        a->m_PhysicsMode = 5;
        return a;
    };

    auto moved = make({{0, 1, 0}, {0, 9, 0}, {0, 10, 0}});
    moved->UpdatePhysics();
    EXPECT_EQ(moved->codes, (std::vector<int>{INVALID_POS_FIRST, INVALID_POS_FIRST, INVALID_POS_MOVED}));
    expectVec(moved->m_TargetPos, 0, 9, 0);
    expectVec(moved->m_Pos, 0, 0, 0);

    auto stuck = make({{0, 1, 0}, {0, 2, 0}});
    stuck->UpdatePhysics();
    ASSERT_EQ(stuck->codes.size(), 20u);
    EXPECT_EQ(stuck->codes[0], INVALID_POS_FIRST);
    EXPECT_EQ(stuck->codes[1], INVALID_POS_FIRST);
    for (size_t i = 2; i < stuck->codes.size(); ++i)
        EXPECT_EQ(stuck->codes[i], INVALID_POS_STUCK) << i;

    // A hook that answers 0 turns the check off: one event only.
    auto quiet = make({});
    quiet->onInvalid = [](ScriptedActor&, int) { return 0; };
    quiet->UpdatePhysics();
    EXPECT_EQ(quiet->codes, std::vector<int>{INVALID_POS_FIRST});
}

// A hook that neither moves the actor nor gives up: 21 iterations, the last
// one ending where it aimed.
TEST(ActorPhysics, TwentyOneIterationsThenTheAimedPosition)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 18, 1));
    a.m_PhysicsMode = 4;
    a.m_Step = 0.1f;
    a.m_ExtSpeed = vector3df(0, 30, 0);
    a.onLevel = [](ScriptedActor&, int) { return 1; };
    a.UpdatePhysics();
    EXPECT_EQ(a.count("level 2 pass 0"), 21);
    EXPECT_EQ(_phy_update_loop, 21);
    EXPECT_EQ(_phy_col_flag, COL_WALL);
    expectVec(a.m_Pos, 0, 21, 1);

    // A restart goes back to the first pass and keeps counting.
    ScriptedActor r(vector3df(0, 18, 1));
    r.m_PhysicsMode = 1;
    r.m_Step = 0.1f;
    r.m_ExtSpeed = vector3df(0, 30, 0);
    int restarts = 0;
    r.onLevel = [&](ScriptedActor& s, int) {
        if (restarts++ < 3)
            s.m_bPhysicsRestart = true;
        return 1;
    };
    r.UpdatePhysics();
    EXPECT_EQ(r.count("level 2 pass 0"), 21 + 3);
    expectVec(r.m_Pos, 0, 21, 1);
}

// The test forms put back every global they touch.
TEST(ActorPhysics, TestFormsLeaveTheGlobalsAsTheyWere)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(0, 15, 1));
    BoxActor block(vector3df(-1, 17, 0), vector3df(1, 18, 2));
    a.candidates = {&block, nullptr, &block};

    // Globals as a query inside a hook would find them.
    a.checkCollision(vector3df(0, 5, 3), vector3df(0, 0, -5));
    s_collision_data.ignoredTriangles.push_back(77);
    _out_new_pos = vector3df(1, 2, 3);
    _out_new_speed = vector3df(4, 5, 6);
    _out_touched = &a;
    _touchable_list_size = 3;
    const vector3df colPt = _out_col_pt, normal = _out_normal;
    const triangle3df tri = _out_tri;
    const irr::s32 index = _phy_col_index;
    const irr::f32 dot = _out_normal_dot;
    const vector3df worldPosition = s_collision_data.worldPosition;
    const irr::u32 ids = g_triangle_index.size();

    CMySceneCollisionManager::SCollisionData data;
    EXPECT_EQ(a.testCollision(vector3df(0, 15, 1), vector3df(0, 10, 0), data), COL_WALL);
    expectVec(_out_test_col_pt, 0, 19.5f, 1, 0.01f);
    EXPECT_TRUE(data.foundCollision);
    float dist = 10;
    EXPECT_EQ(a.testDynamicWithAABBox(vector3df(0, 10, 0), vector3df(0, 10, 0), dist), COL_ACTOR_BOX);
    EXPECT_EQ(_out_test_touched, &block);

    expectVec(a.m_Pos, 0, 15, 1, 0);
    expectVec(a.GetBox().MinEdge, -0.5f, 14.5f, 1, 0);
    expectVec(_out_col_pt, colPt.X, colPt.Y, colPt.Z, 0);
    expectVec(_out_normal, normal.X, normal.Y, normal.Z, 0);
    EXPECT_EQ(_out_tri, tri);
    expectVec(_out_new_pos, 1, 2, 3, 0);
    expectVec(_out_new_speed, 4, 5, 6, 0);
    EXPECT_EQ(_out_touched, &a);
    EXPECT_EQ(_touchable_list_size, 3);
    EXPECT_EQ(_phy_col_index, index);
    EXPECT_EQ(_out_normal_dot, dot);
    EXPECT_EQ(g_triangle_index.size(), ids);
    expectVec(s_collision_data.worldPosition, worldPosition.X, worldPosition.Y, worldPosition.Z, 0);
    ASSERT_EQ(s_collision_data.ignoredTriangles.size(), 1u);
    EXPECT_EQ(s_collision_data.ignoredTriangles[0], 77);
}

// The level query: the ellipsoid stands on the actor's base, or hangs from
// it for the player under reversed gravity.
TEST(ActorPhysics, LevelQueryCentreFollowsThePlayersGravity)
{
    formats::LevelSpec s;
    formats::Shape solid = shape::floor(-10, 10, 0);
    solid.add(shape::ceiling(-10, 10, 4));
    s.collide(formats::ColKind::Solid, solid);
    World w(s);
    struct Case
    {
        int kind;
        bool reversed;
        vector3df move;
        int bits;
        float z;
    };
    const Case cases[] = {
        {20, false, {0, 0, -5}, COL_GROUND, 0},  {13, false, {0, 0, -5}, COL_GROUND, 0},
        {13, true, {0, 0, 5}, COL_GROUND, 4},    {20, true, {0, 0, 5}, COL_CEILING, 3},
    };
    for (const Case& c : cases)
    {
        _is_G_reverse = c.reversed;
        ScriptedActor a(vector3df(0, 0, 2));
        a.m_Kind = c.kind;
        EXPECT_EQ(a.checkCollision(a.m_Pos, c.move), c.bits) << c.kind << c.reversed;
        EXPECT_NEAR(_out_col_pt.Z, c.z, 0.01f) << c.kind << c.reversed;
    }
    _is_G_reverse = false;
}

// The base level reaction on a 45° plane keeps the rest of the move in it.
TEST(ActorPhysics, BaseLevelReactionSlidesTheRestAlongThePlane)
{
    World w(floorLevel());
    ScriptedActor a(vector3df(5, 5, 5));
    _out_new_pos = vector3df(0, 0, 0);
    _out_normal = vector3df(0, -1, 1).normalize();
    a.m_TargetPos = vector3df(0, 2, 0);
    EXPECT_EQ(a.CDynamicObject::OnCollisionLevel(COL_GROUND), 1);
    expectVec(a.m_Pos, 0, 0, 0);
    expectVec(a.m_Move, 0, 1, 1);
    EXPECT_NEAR(a.m_Move.dotProduct(_out_normal), 0, 1e-6f);
    EXPECT_EQ(a.m_ColFlags, COL_GROUND);
}

// A plain actor dropped over a 30° slope lands on it and slides down.
TEST(ActorPhysics, SlidesDownAThirtyDegreeSlope)
{
    World w(floorLevel());
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);
    // Height of the base above the plane below it for a ball of radius 0.5.
    const float lift = 0.5f / std::cos(30.0f * 3.14159265f / 180.0f) - 0.5f;
    ScriptedActor a(vector3df(0, 37, 6));
    fall(a);
    for (int i = 0; i < 20 && a.count("level") == 0; ++i)
        a.UpdatePhysics();
    ASSERT_GT(a.count("level"), 0);
    const float landedY = a.m_Pos.Y;
    EXPECT_NEAR(a.m_Pos.Z, (landedY - 30) * tan30 + lift, 0.01f);
    for (int i = 0; i < 10; ++i)
        a.UpdatePhysics();
    EXPECT_LT(a.m_Pos.Y, landedY - 0.5f);
    EXPECT_NEAR(a.m_Pos.Z, (a.m_Pos.Y - 30) * tan30 + lift, 0.01f);
}

// A moving box meets the triangles of an actor with mesh collision made
// from a writer-made model.
TEST(ActorPhysics, MeshCollisionActorStopsAMovingBox)
{
    formats::LevelFiles files;
    formats::ModelSpec box("box");
    box.boxLo = {-1, -1, 0};
    box.boxHi = {1, 1, 2};
    files.models.push_back(box);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    ResetCollisionState();
    CDynamicObject* solid =
        velmora::testing::makeActor<CDynamicObject>(bench.level(), bench.scene(), 2, 20, vector3df(0, 5, 0));
    ASSERT_NE(solid, nullptr);
    solid->m_pNode->updateAbsolutePosition(true);
    solid->SetMeshCollision(true);
    ASSERT_NE(solid->m_pSelector, nullptr);

    ScriptedActor a(vector3df(0, 0, 0.5f));
    a.candidates = {solid};
    float dist = 20;
    EXPECT_EQ(a.checkDynamicWithAABBox(vector3df(0, 12, 0), dist), COL_ACTOR_MESH);
    EXPECT_EQ(_out_touched, solid);
    // The model table scales the model: its near face is the box's.
    expectVec(_out_new_pos, 0, solid->GetBox().MinEdge.Y - 0.5f, 0.5f, 0.01f);
    EXPECT_NEAR(std::fabs(_out_normal.Y), 1, 1e-5f);
    EXPECT_NE(_out_tri, triangle3df());
}

// Contacts with the player: distance, boxes, standing on top (below under
// reversed gravity); and the straight move toward a target.
TEST(ActorPhysics, PlayerContactsAndMoveToPos)
{
    World w(floorLevel());
    ScriptedActor platform(vector3df(0, 0, 0), vector3df(2, 2, 1));
    ScriptedActor player(vector3df(0, 0, 1));
    EXPECT_FALSE(platform.PlayerCollideFromTop(-0.05f, vector3df()));
    w.bench.level().m_pPlayer = &player;

    struct Case
    {
        vector3df at;
        bool reversed;
        vector3df move;
        bool top;
    };
    const Case cases[] = {
        {{0, 0, 1}, false, {}, true},          {{0, 0, 1}, true, {}, false},
        {{0, 0, -1}, true, {}, true},          {{0, 0, -1}, false, {}, false},
        {{0, 0, 1.5f}, false, {}, false},      {{0, 0, 1.5f}, false, {0, 0, -0.6f}, true},
    };
    for (const Case& c : cases)
    {
        player.m_Pos = c.at;
        _is_G_reverse = c.reversed;
        EXPECT_EQ(platform.PlayerCollideFromTop(-0.05f, c.move), c.top) << c.at.Z << c.reversed;
    }
    _is_G_reverse = false;

    player.m_Pos = vector3df(0, 1.52f, 0);
    EXPECT_TRUE(platform.CollideWithPlayer(1.27f));
    EXPECT_FALSE(platform.CollideWithPlayer(1.26f));
    EXPECT_FALSE(platform.FastCollideWithPlayerBox());
    EXPECT_EQ(platform.CollideWithPlayerBox2(), CUBE_FACE_POS_Y);
    EXPECT_TRUE(platform.CollideWithPlayerBox());
    player.m_Pos = vector3df(0, 1.5f, 0);
    EXPECT_TRUE(platform.FastCollideWithPlayerBox());
    player.m_Pos = vector3df(0, 1.6f, 0);
    EXPECT_FALSE(platform.CollideWithPlayerBox());

    struct Move
    {
        vector3df target;
        float step;
        vector3df end;
    };
    const Move moves[] = {{{0.005f, 0, 0}, 1, {0, 0, 0}}, {{0, 3, 0}, 1, {0, 1, 0}}, {{0, 0, 0.5f}, 1, {0, 0, 0.5f}}};
    for (const Move& m : moves)
    {
        platform.m_Pos = vector3df();
        platform.MoveToPos(m.target, m.step);
        expectVec(platform.m_Pos, m.end.X, m.end.Y, m.end.Z, 0);
    }
}

} // namespace
