// Path segments and the base walk of an actor along them: building segments
// from way-point chains, the step along the path, the circular movement and
// the placement at a way point.

#include "PathExpect.h"
#include "PathFixtures.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::PathTestActor;
using velmora::testing::segments;
using velmora::testing::WrittenLevel;

// Tolerance for single numbers, equal to the one EXPECT_VEC uses for components.
const float k_tol = 1e-5f;

struct Ends
{
    vector3df start, end;
};

// Compares the list with the expected ends, segment by segment. The size check is fatal and
// returns from this helper before a shorter list could be indexed past its end, but the calling
// test goes on.
void expectSegments(const std::vector<Ends>& expected, const PathList& list)
{
    const std::vector<const Path*> got = segments(list);
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_VEC(expected[i].start, got[i]->m_Start);
        EXPECT_VEC(expected[i].end, got[i]->m_End);
    }
}

TEST(PathSegment, PositionsDirectionsAndLength)
{
    // The ends differ by (3, 4, 0), which gives length 5 and direction (0.6, 0.8, 0).
    const Path p(vector3df(1, 2, 3), vector3df(4, 6, 3));
    EXPECT_FLOAT_EQ(5, p.m_fLength);
    EXPECT_FLOAT_EQ(5, p.GetLength());
    EXPECT_VEC(vector3df(0.6f, 0.8f, 0), p.m_Dir);
    EXPECT_VEC(vector3df(0.6f, 0.8f, 0), p.m_StartDir);
    // A new segment has zero camera vectors; InitializePathList fills them in for player chains.
    EXPECT_VEC(vector3df(), p.m_CamDirStart);
    EXPECT_VEC(vector3df(), p.m_CamDirEnd);

    // Distances outside 0 to 5 are clamped to the nearer end: -1 answers the start and 6 the end.
    // 2.5 is halfway, (2.5, 4, 3).
    const struct
    {
        float d;
        vector3df pos;
    } cases[] = {{-1, {1, 2, 3}}, {0, {1, 2, 3}}, {2.5f, {2.5f, 4, 3}}, {5, {4, 6, 3}}, {6, {4, 6, 3}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.d);
        EXPECT_VEC(c.pos, p.GetPos(c.d));
    }

    const Path none;
    EXPECT_EQ(0, none.m_fLength);
    EXPECT_VEC(vector3df(), none.m_Start);
    EXPECT_VEC(vector3df(), none.m_Dir);
}

TEST(PathSegment, CameraAndTravelDirectionsInterpolate)
{
    Path p(vector3df(0, 0, 0), vector3df(0, 4, 0));
    p.m_CamDirStart = vector3df(-1, 0, 0);
    p.m_CamDirEnd = vector3df(0, 1, 0);
    const float h = std::sqrt(0.5f);
    EXPECT_VEC(vector3df(-1, 0, 0), p.GetCamDir(0));
    // Halfway along the length of 4 the blend of the two vectors is (-0.5, 0.5, 0), which is
    // brought back to unit length as (-h, h, 0).
    EXPECT_VEC(vector3df(-h, h, 0), p.GetCamDir(2));
    EXPECT_VEC(vector3df(0, 1, 0), p.GetCamDir(4));
    // Travel direction (c.y, -c.x, 0): along +y where the camera looks along -x.
    EXPECT_VEC(vector3df(0, 1, 0), p.GetDir(0));
    EXPECT_VEC(vector3df(h, h, 0), p.GetDir(2));
    EXPECT_VEC(vector3df(1, 0, 0), p.GetDir(4));
}

// With no length to divide by, the distance is ignored and the start's values are returned. The
// camera vector (0, -2, 0) comes back normalized as (0, -1, 0), and the travel direction (c.y,
// -c.x, 0) of that is (-1, 0, 0). The end's vector plays no part.
TEST(PathSegment, ASegmentOfLengthZeroAnswersItsStart)
{
    Path p(vector3df(3, 3, 1), vector3df(3, 3, 1));
    p.m_CamDirStart = vector3df(0, -2, 0);
    p.m_CamDirEnd = vector3df(5, 0, 0);
    EXPECT_EQ(0, p.m_fLength);
    EXPECT_VEC(vector3df(), p.m_Dir);
    for (float d : {-1.f, 0.f, 1.f})
    {
        SCOPED_TRACE(d);
        const vector3df pos = p.GetPos(d);
        EXPECT_VEC(vector3df(3, 3, 1), pos);
        EXPECT_VEC(vector3df(0, -1, 0), p.GetCamDir(d));
        EXPECT_VEC(vector3df(-1, 0, 0), p.GetDir(d));
    }
}

//! A level with way points 0 p1, 1 p2, 2 p3 (and 3 p4 unless asked), linked
//! as the case says.
class PathChains : public ::testing::Test
{
protected:
    static const vector3df P1, P2, P3, P4;

    // Adds a way point and returns it, so that the caller can chain link() to it. A link names the
    // target's position in the entry, counted from 0, and not its id: link(1) leads to the second
    // way point added, whatever id it has.
    formats::LevelWaypoint& add(formats::LevelEntry& e, int16_t id, const vector3df& p, int16_t kind)
    {
        return e.waypoint(id, {p.X, p.Y, p.Z}).kindIs(kind);
    }

    PathTestActor Actor;
    WrittenLevel Level;
};
// P1, P2 and P3 form a 3-4-5 triangle in the plane z = 1, which keeps the unit vectors round. P4
// lies off the chain and serves as a position the actor must be moved away from.
const vector3df PathChains::P1(0, 0, 1), PathChains::P2(0, 4, 1), PathChains::P3(3, 4, 1), PathChains::P4(9, 9, 9);

// An open chain gets its segments again in reverse unless it is walked once. A chain whose last
// point links back gets no return segments: it ends with the segment that reaches a way point
// already met, so P3 linked to P2 gives P1-P2, P2-P3, P3-P2 and stops there. For a closed chain
// the once flag makes no difference.
TEST_F(PathChains, OpenAndClosedChains)
{
    enum Shape
    {
        OPEN,
        CLOSED,
        OPEN_FROM_THE_MIDDLE
    };
    const struct
    {
        const char* name;
        Shape shape;
        bool once;
        int16_t kind;
        std::vector<Ends> expected;
    } cases[] = {
        {"open, there and back", OPEN, false, 6, {{P1, P2}, {P2, P3}, {P3, P2}, {P2, P1}}},
        {"open, once", OPEN, true, 6, {{P1, P2}, {P2, P3}}},
        {"closed", CLOSED, false, 6, {{P1, P2}, {P2, P3}, {P3, P1}}},
        {"closed, once", CLOSED, true, 6, {{P1, P2}, {P2, P3}, {P3, P1}}},
        {"closed player chain", CLOSED, false, WP_PLAYER, {{P1, P2}, {P2, P3}, {P3, P1}}},
        {"loop into the middle", OPEN_FROM_THE_MIDDLE, false, WP_PLAYER, {{P1, P2}, {P2, P3}, {P3, P2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        formats::LevelEntry e;
        add(e, 10, P1, c.kind).link(1);
        add(e, 11, P2, c.kind).link(2);
        formats::LevelWaypoint& last = add(e, 12, P3, c.kind);
        if (c.shape == CLOSED)
            last.link(0);
        else if (c.shape == OPEN_FROM_THE_MIDDLE)
            last.link(1);
        WrittenLevel level;
        ASSERT_TRUE(level.load(e));
        PathTestActor actor;
        // Starts away from the chain, so that the checks below show both positions being set to
        // the first way point.
        actor.m_Pos = actor.m_LastPos = P4;
        paths::InitializePathList(actor.path(), &level.Res.m_pWaypoints[0], &level.Res, c.once);
        expectSegments(c.expected, actor.m_PathList);
        EXPECT_VEC(P1, actor.m_Pos);
        EXPECT_VEC(P1, actor.m_LastPos);
        EXPECT_TRUE(actor.m_CurPath == actor.m_PathList.begin());
        // With a link to follow, the building of the list leaves the default facing alone.
        EXPECT_VEC(k_right_vec, actor.m_FaceDir);
    }
}

// From P1 to P3 the offset is (3, 4, 0), so the facing becomes (0.6, 0.8, 0). The actor itself
// stays where it is, and the current segment is the end of the empty list.
TEST_F(PathChains, AWayPointWithoutLinksTurnsTheActorTowardItAndBuildsNothing)
{
    formats::LevelEntry e;
    add(e, 1, P3, 6);
    add(e, 2, P1, 6);
    ASSERT_TRUE(Level.load(e));
    Actor.m_Pos = Actor.m_LastPos = P1;
    paths::InitializePathList(Actor.path(), &Level.Res.m_pWaypoints[0], &Level.Res, false);
    EXPECT_TRUE(Actor.m_PathList.empty());
    EXPECT_TRUE(Actor.m_CurPath == Actor.m_PathList.end());
    EXPECT_VEC(vector3df(0.6f, 0.8f, 0), Actor.m_FaceDir);
    EXPECT_VEC(P1, Actor.m_Pos);

    // Standing on it: the facing stays.
    paths::InitializePathList(Actor.path(), &Level.Res.m_pWaypoints[1], &Level.Res, false);
    EXPECT_VEC(vector3df(0.6f, 0.8f, 0), Actor.m_FaceDir);
    EXPECT_TRUE(Actor.m_PathList.empty());
}

TEST_F(PathChains, PlayerChainsCarryCameraVectors)
{
    // p1 -> p2 -> p3, bending left at p2. Normals (-dy, dx, 0): p1-p2 (-1, 0, 0),
    // p2-p3 (0, 1, 0).
    const float h = std::sqrt(0.5f);
    formats::LevelEntry e;
    add(e, 1, P1, WP_PLAYER).link(1);
    add(e, 2, P2, WP_PLAYER).link(2);
    add(e, 3, P3, WP_PLAYER);
    ASSERT_TRUE(Level.load(e));
    paths::InitializePathList(Actor.path(), &Level.Res.m_pWaypoints[0], &Level.Res, true);
    std::vector<const Path*> s = segments(Actor.m_PathList);
    ASSERT_EQ(2u, s.size());
    EXPECT_VEC(vector3df(-1, 0, 0), s[0]->m_CamDirStart);
    // At a bend both neighbours share one vector, the normalized sum of their normals: (-1, 0, 0)
    // + (0, 1, 0) gives (-h, h, 0). The camera therefore turns without a jump where the segments
    // meet.
    EXPECT_VEC(vector3df(-h, h, 0), s[0]->m_CamDirEnd);
    EXPECT_VEC(vector3df(-h, h, 0), s[1]->m_CamDirStart);
    // The last point takes the normal of the segment before its incoming one.
    EXPECT_VEC(vector3df(-1, 0, 0), s[1]->m_CamDirEnd);

    // A single segment: both ends get its normal.
    PathTestActor one;
    // Starting at the second way point leaves p2-p3 alone in the chain.
    paths::InitializePathList(one.path(), &Level.Res.m_pWaypoints[1], &Level.Res, true);
    s = segments(one.m_PathList);
    ASSERT_EQ(1u, s.size());
    EXPECT_VEC(vector3df(0, 1, 0), s[0]->m_CamDirStart);
    EXPECT_VEC(vector3df(0, 1, 0), s[0]->m_CamDirEnd);
}

// The path points of a player's chain carry camera vectors as his own way
// points do: the travel direction along every segment comes from them.
TEST_F(PathChains, CameraVectorsOnEverySegmentOfAPlayerChainOnly)
{
    formats::LevelEntry e;
    add(e, 1, P1, WP_PLAYER).link(1);
    add(e, 2, P2, WP_PATH_POINT).link(2);
    add(e, 3, P3, WP_PATH_POINT);
    // Leads into the same two path points from the same spot as the first way point, but is not of
    // the player kind. The kind of the way point the chain starts at decides whether there are
    // camera vectors.
    add(e, 4, P1, 6).link(1);
    ASSERT_TRUE(Level.load(e));
    paths::InitializePathList(Actor.path(), &Level.Res.m_pWaypoints[0], &Level.Res, true);
    std::vector<const Path*> s = segments(Actor.m_PathList);
    ASSERT_EQ(2u, s.size());
    EXPECT_VEC(vector3df(-1, 0, 0), s[0]->m_CamDirStart);
    EXPECT_VEC(vector3df(-std::sqrt(0.5f), std::sqrt(0.5f), 0), s[0]->m_CamDirEnd);
    EXPECT_VEC(vector3df(-std::sqrt(0.5f), std::sqrt(0.5f), 0), s[1]->m_CamDirStart);
    EXPECT_VEC(vector3df(-1, 0, 0), s[1]->m_CamDirEnd);

    // A chain that does not start at a player way point has none.
    PathTestActor other;
    paths::InitializePathList(other.path(), &Level.Res.m_pWaypoints[3], &Level.Res, true);
    s = segments(other.m_PathList);
    ASSERT_EQ(2u, s.size());
    for (const Path* p : s)
    {
        EXPECT_VEC(vector3df(), p->m_CamDirStart);
        EXPECT_VEC(vector3df(), p->m_CamDirEnd);
    }
}

TEST_F(PathChains, AClosedPlayerChainEndsAtTheWayPointItComesBackTo)
{
    // p1 -> p2 -> p3 -> p1. Normals: p1-p2 (-1, 0, 0), p2-p3 (0, 1, 0),
    // p3-p1 (0.8, -0.6, 0). p1 met again ends the chain and takes the normal
    // of the segment before its incoming one, p2-p3.
    formats::LevelEntry e;
    add(e, 1, P1, WP_PLAYER).link(1);
    add(e, 2, P2, WP_PLAYER).link(2);
    add(e, 3, P3, WP_PLAYER).link(0);
    ASSERT_TRUE(Level.load(e));
    paths::InitializePathList(Actor.path(), &Level.Res.m_pWaypoints[0], &Level.Res, false);
    const std::vector<const Path*> s = segments(Actor.m_PathList);
    ASSERT_EQ(3u, s.size());
    const float h = std::sqrt(0.5f);
    // The sum of the normals of p2-p3 and p3-p1: (0, 1, 0) + (0.8, -0.6, 0) = (0.8, 0.4, 0),
    // brought to unit length.
    const vector3df atP3 = vector3df(0.8f, 0.4f, 0).normalize();
    // The first segment starts with the vector that the last one ends with, not with its own
    // normal (-1, 0, 0), so the camera does not jump when the walk comes round.
    EXPECT_VEC(vector3df(0, 1, 0), s[0]->m_CamDirStart);
    EXPECT_VEC(vector3df(-h, h, 0), s[0]->m_CamDirEnd);
    EXPECT_VEC(vector3df(-h, h, 0), s[1]->m_CamDirStart);
    EXPECT_VEC(atP3, s[1]->m_CamDirEnd);
    EXPECT_VEC(atP3, s[2]->m_CamDirStart);
    EXPECT_VEC(vector3df(0, 1, 0), s[2]->m_CamDirEnd);
}

TEST(PathWalk, EachFramePlacesTheActorWhereTheLastFrameLeftItsPathPosition)
{
    PathTestActor a;
    // The list's paths are deleted by the actor's destructor, so they have to come from new.
    a.m_PathList.push_back(new Path(vector3df(0, 0, 0), vector3df(0, 0.15f, 0)));
    a.m_PathList.push_back(new Path(vector3df(0, 0.15f, 0), vector3df(1, 0.15f, 0)));
    a.m_CurPath = a.m_PathList.begin();
    // The step is in seconds and the time passed to UpdatePos in milliseconds; the test keeps the
    // two in agreement, 0.03 and 30.
    a.m_fSpeed = 2;
    a.m_Step = 0.03f;

    // Speed 2 at 0.03 s: 0.06 per frame, the position one frame behind; the
    // frame that reaches the end moves on to the next segment's start.
    const struct
    {
        // In the fourth frame the path position 0.18 is past the length 0.15: the actor is placed
        // at the end, and the next segment starts at 0. The 0.03 left over is dropped, not carried
        // round the corner.
        float posY, lastY, pathPos;
        int segment;
    } frames[] = {{0, 0, 0.06f, 0}, {0.06f, 0, 0.12f, 0}, {0.12f, 0.06f, 0.18f, 0}, {0.15f, 0.12f, 0, 1}};
    int n = 0;
    for (const auto& f : frames)
    {
        SCOPED_TRACE(n++);
        paths::UpdatePos(a.path(), 30);
        EXPECT_VEC(vector3df(0, f.posY, 0), a.m_Pos);
        EXPECT_VEC(vector3df(0, f.lastY, 0), a.m_LastPos);
        EXPECT_NEAR(f.pathPos, a.m_PathPos, k_tol);
        EXPECT_TRUE(*a.m_CurPath == segments(a.m_PathList)[f.segment]);
    }
    // The start of the second segment is the corner just reached, so the actor stands there for a
    // second frame while the path position moves on to 0.06.
    paths::UpdatePos(a.path(), 30);
    EXPECT_VEC(vector3df(0, 0.15f, 0), a.m_Pos);
    EXPECT_NEAR(0.06f, a.m_PathPos, k_tol);
}

TEST(PathWalk, BackwardAtTheStartGoesToTheEndOfThePreviousSegment)
{
    PathTestActor a;
    a.m_PathList.push_back(new Path(vector3df(0, 0, 0), vector3df(0, 2, 0)));
    a.m_PathList.push_back(new Path(vector3df(0, 2, 0), vector3df(4, 2, 0)));
    a.m_CurPath = a.m_PathList.begin();
    a.m_bPathForward = false;
    a.m_fSpeed = 1;
    a.m_Step = 0.5f;

    // At the first segment's start the previous one is the last one.
    paths::UpdatePos(a.path(), 500);
    // The change of segment takes the whole frame: the actor is put at the end of the last
    // segment, 4 along it, and no step is taken off yet. The next frame places it there again and
    // then lowers the path position to 3.5.
    EXPECT_TRUE(*a.m_CurPath == segments(a.m_PathList)[1]);
    EXPECT_FLOAT_EQ(4, a.m_PathPos);
    EXPECT_VEC(vector3df(4, 2, 0), a.m_Pos);
    EXPECT_VEC(vector3df(0, 0, 0), a.m_LastPos);

    paths::UpdatePos(a.path(), 500);
    EXPECT_VEC(vector3df(4, 2, 0), a.m_Pos);
    EXPECT_FLOAT_EQ(3.5f, a.m_PathPos);
    // Seven of these frames place the actor at 3.5 down to 0.5 and bring the path position to 0.
    // The eighth finds it at the start and goes over to the end of the first segment, 2 along it.
    for (int i = 0; i < 8; ++i)
        paths::UpdatePos(a.path(), 500);
    EXPECT_VEC(vector3df(0.5f, 2, 0), a.m_LastPos);
    EXPECT_TRUE(*a.m_CurPath == segments(a.m_PathList)[0]);
    EXPECT_FLOAT_EQ(2, a.m_PathPos);
    EXPECT_VEC(vector3df(0, 2, 0), a.m_Pos);
}

// An empty list leaves the position and the path position as they were, even with a speed and a
// step set.
TEST(PathWalk, NothingWithoutAPath)
{
    PathTestActor a;
    a.m_Pos = a.m_LastPos = vector3df(1, 2, 3);
    a.m_fSpeed = 5;
    a.m_Step = 1;
    paths::UpdatePos(a.path(), 1000);
    EXPECT_VEC(vector3df(1, 2, 3), a.m_Pos);
    EXPECT_EQ(0, a.m_PathPos);
}

// Ties the two halves together: the list built from a loaded level is walked by UpdatePos. Four
// segments of length 1 at 0.5 per frame take three frames each, so a corner appears twice in the
// trail, as the end of one segment and the start of the next. The last two entries show the walk
// going on from the last segment to the first.
TEST_F(PathChains, AnActorWalksAWrittenChainThereAndBack)
{
    formats::LevelEntry e;
    add(e, 1, vector3df(2, 0, 1), 6).link(1);
    add(e, 2, vector3df(2, 1, 1), WP_PATH_POINT).link(2);
    add(e, 3, vector3df(3, 1, 1), WP_PATH_POINT);
    ASSERT_TRUE(Level.load(e));
    paths::InitializePathList(Actor.path(), &Level.Res.m_pWaypoints[0], &Level.Res, false);
    Actor.m_fSpeed = 2;
    Actor.m_Step = 0.25f;

    // Half a unit per frame: start, middle, next start, for each of the four
    // segments, then round again.
    const vector3df trail[] = {{2, 0, 1},    {2, 0.5f, 1}, {2, 1, 1},    {2, 1, 1},    {2.5f, 1, 1}, {3, 1, 1},
                               {3, 1, 1},    {2.5f, 1, 1}, {2, 1, 1},    {2, 1, 1},    {2, 0.5f, 1}, {2, 0, 1},
                               {2, 0, 1},    {2, 0.5f, 1}};
    int frame = 0;
    for (const vector3df& p : trail)
    {
        SCOPED_TRACE(frame++);
        paths::UpdatePos(Actor.path(), 250);
        EXPECT_VEC(p, Actor.m_Pos);
    }
}

// The angle is the speed in radians per second times the milliseconds given: pi / 2 over 1000 and
// pi over 500 are both a quarter turn. A negative speed turns the other way, and zero time leaves
// the actor in place. In the third case the part of the offset along the axis, 3, is kept while
// the rest turns.
TEST(PathCircle, TurnsClockwiseSeenFromTheAxisTip)
{
    const float pi = 3.14159265f;
    const vector3df centre(5, -2, 7);
    const struct
    {
        vector3df axis, offset;
        float speed;
        long dt;
        vector3df turned;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, pi / 2, 1000, {0, -1, 0}},
        {{0, 0, 1}, {1, 0, 0}, -pi / 2, 1000, {0, 1, 0}},
        {{0, 0, 1}, {2, 0, 3}, pi, 500, {0, -2, 3}},
        {{1, 0, 0}, {0, 1, 0}, pi / 2, 1000, {0, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}, pi / 2, 0, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        // The actor's m_Step stays 0 here, so the turn comes from the time passed in.
        PathTestActor a;
        a.m_CircleCenter = centre;
        a.m_CircleAxis = c.axis;
        a.m_CircleSpeed = c.speed;
        a.m_Pos = centre + c.offset;
        // A value the turn could not produce: the check below shows that the circular movement
        // leaves the last position to others.
        a.m_LastPos = vector3df(-9, -9, -9);
        paths::UpdateCirclePos(a.path(), c.dt);
        EXPECT_VEC(centre + c.turned, a.m_Pos);
        EXPECT_VEC(vector3df(-9, -9, -9), a.m_LastPos);
    }
}

TEST_F(PathChains, PathEntryPlacesTheActorFacingItsFirstLink)
{
    formats::LevelEntry e;
    add(e, 1, P1, 6).link(1);
    // Seen from P1 this is (0, 4, 3) away, so the facing is (0, 0.8, 0.6): the height counts as
    // well.
    add(e, 2, vector3df(0, 4, 4), 6);
    // Stands at the same spot as the way point it links to, which leaves no direction to take a
    // facing from.
    add(e, 3, P1, 6).link(0);
    ASSERT_TRUE(Level.load(e));
    Actor.m_FaceDir = vector3df(1, 0, 0);
    paths::SetPathEntry(Actor.path(), &Level.Res.m_pWaypoints[0], &Level.Res);
    EXPECT_VEC(P1, Actor.m_Pos);
    EXPECT_VEC(vector3df(0, 0.8f, 0.6f), Actor.m_FaceDir);

    // Without links, or with the link at the same spot, the facing stays.
    for (int wp : {1, 2})
    {
        SCOPED_TRACE(wp);
        // Set anew for each case, since the call before may have turned the actor.
        Actor.m_FaceDir = vector3df(1, 0, 0);
        paths::SetPathEntry(Actor.path(), &Level.Res.m_pWaypoints[wp], &Level.Res);
        EXPECT_VEC(Level.Res.m_pWaypoints[wp].pos, Actor.m_Pos);
        EXPECT_VEC(vector3df(1, 0, 0), Actor.m_FaceDir);
    }
    // Placing the actor builds no segments; that is left to InitializePathList.
    EXPECT_TRUE(Actor.m_PathList.empty());
}

} // namespace
