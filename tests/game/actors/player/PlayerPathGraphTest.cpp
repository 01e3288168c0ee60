// The player's path graph over written levels: adding paths, the direction
// query with its projection and cache, switching paths, saving the current
// one and placing the player.

#include "CMainGame.h"
#include "PathExpect.h"
#include "PathFixtures.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::PathTestActor;
using velmora::testing::segments;
using velmora::testing::WrittenLevel;

// Absolute tolerance for results that went through rounding, such as a distance of 2.001f along a
// segment.
const float k_tol = 1e-5f;
// Component of a unit vector at 45 degrees. It appears where two segments meet at a right angle:
// at (0, 4) on path A the travel direction is (h, h, 0) and the camera (-h, h, 0).
const float k_h = std::sqrt(0.5f);

// Way-point indices of the level below.
enum
{
    // The order has to match the order of calls in threePaths, because these values serve both as
    // link targets and as indices into the loaded way points. The ids written there are 100 plus
    // the index, so B1 is index 6 with id 106.
    A0, A1, A2, A3, // path A, number 7: (0,0) -> (0,4) -> (4,4) -> (4,10)
    MARK,           // A0's second link: the spawn position
    B0, B1, B2,     // path B, number 3
    C0, C1,         // path C, number 9
    OTHER,          // a platform, on no path
    // Equals 11, the first index past the level's way points; the refusal test uses it as a bad
    // reference.
    COUNT
};

// Returns the entry by reference so that parameters, links and the script row can be chained onto
// it.
formats::LevelWaypoint& player(formats::LevelEntry& e, int16_t id, std::array<float, 3> pos)
{
    return e.waypoint(id, pos).kindIs(WP_PLAYER);
}

// The second parameter on a path's first way point is the number the graph files that path under;
// the way points after it carry none. A0, A1 and B0 have different script rows (4, 5 and 6), so a
// test can tell which way point a row was taken from.
formats::LevelEntry threePaths()
{
    formats::LevelEntry e;
    // The order of the links matters: the first continues the path, the second names the spawn
    // position.
    player(e, 100, {0, 0, 0}).withParams({0, 7}).link(A1).link(MARK).script = 4;
    player(e, 101, {0, 4, 0}).link(A2).script = 5;
    player(e, 102, {4, 4, 0}).link(A3);
    player(e, 103, {4, 10, 0});
    e.waypoint(104, {1, 1, 1}).kindIs(WP_MARKER);
    player(e, 105, {10, 0, 2}).withParams({0, 3}).link(B1).script = 6;
    player(e, 106, {10, 5, 2}).link(B2);
    player(e, 107, {15, 5, 2});
    player(e, 108, {20, 0, 0}).withParams({0, 9}).link(C1);
    player(e, 109, {20, 3, 0});
    e.waypoint(110, {3, 3, 3}).kindIs(6);
    return e;
}

class PathGraph : public ::testing::Test
{
protected:
    // Graph is built from Actor, so Actor must stay declared before it: members are constructed in
    // order of declaration.
    PathGraph() : Graph(Actor.player()) {}

    // A failed ASSERT returns from this helper but does not stop the test that called it.
    void load(const formats::LevelEntry& e) { ASSERT_TRUE(Level.load(e)); }
    // The graph's map is keyed by these addresses, so a lookup matches as long as the level is not
    // loaded again.
    const WAYPOINT* wp(int index) const { return &Level.Res.m_pWaypoints[index]; }
    void add(int index) { Graph.AddWayPoint(wp(index), &Level.Res); }
    //! The segment of the current list the player's current segment is.
    int currentSegment() const
    {
        // Compares iterators, not contents, so -1 means that the player's segment is no node of
        // the current list. It needs a current list, so call it after a path was added.
        int i = 0;
        for (PathList::Iterator it = Graph.m_pCurPathList->begin(); it != Graph.m_pCurPathList->end(); ++it, ++i)
            if (it == Actor.m_CurPath)
                return i;
        return -1;
    }
    // Counts from 0 in the order the paths were added and does not check the position against the
    // size. The pointer stays good while more paths are added, since a linked list does not move
    // its nodes.
    PathList* list(int position)
    {
        irr::core::list<PathList>::Iterator it = Graph.m_PathListStore.begin();
        while (position-- > 0)
            ++it;
        return &*it;
    }
    PathList* listOf(int index) const
    {
        // The lookup gives null for a way point that is on no path, and callers get nullptr for
        // it.
        irr::core::map<const WAYPOINT*, PathList*>::Node* n = Graph.m_PathLists.find(wp(index));
        return n ? n->getValue() : nullptr;
    }

    PathTestActor Actor;
    WrittenLevel Level;
    PlayerPathGraph Graph;
};

TEST_F(PathGraph, TheFirstPathBecomesCurrent)
{
    load(threePaths());
    // Differs from what the path gives, so the spawn position checked below must have been written
    // by the add.
    Actor.m_SpawnPos = vector3df(9, 9, 9);
    add(A0);

    ASSERT_EQ(1u, Graph.m_PathListStore.size());
    PathList* a = list(0);
    EXPECT_EQ(a, Graph.m_pCurPathList);
    EXPECT_EQ(nullptr, Graph.m_pSavedPathList);
    // An open chain of four way points makes three segments.
    const std::vector<const Path*> s = segments(*a);
    ASSERT_EQ(3u, s.size()); // once: no way back
    EXPECT_VEC(vector3df(0, 0, 0), s[0]->m_Start);
    EXPECT_VEC(vector3df(4, 4, 0), s[2]->m_Start);
    EXPECT_VEC(vector3df(4, 10, 0), s[2]->m_End);
    // The segments live in the graph's own store; the actor's list stays empty.
    EXPECT_TRUE(Actor.m_PathList.empty());
    EXPECT_EQ(0, currentSegment());

    ASSERT_TRUE(Graph.m_PathListIndex.find(a));
    EXPECT_EQ(7, Graph.m_PathListIndex.find(a)->getValue());
    // One entry for each way point of path A, leading to the same list. The marker is linked from
    // A0 but gets no entry.
    EXPECT_EQ(4u, Graph.m_PathLists.size());
    for (int i : {A0, A1, A2, A3})
        EXPECT_EQ(a, listOf(i)) << i;
    EXPECT_EQ(nullptr, listOf(MARK));

    EXPECT_EQ(4, Actor.m_ScriptRow);
    EXPECT_VEC(vector3df(1, 1, 1), Actor.m_SpawnPos);
    EXPECT_VEC(vector3df(0, 0, 0), Actor.m_Pos);
}

TEST_F(PathGraph, LaterPathsLeaveTheCurrentOneAndItsSegment)
{
    load(threePaths());
    add(A0);
    // Moves the player off the first segment, so that a reset by the next add would show. The
    // point lies 5 along the first segment, past its length of 4, so the search goes on to the
    // second and stops there at 0.3.
    vector3df at(0.3f, 5, 0);
    Graph.GetMoveDirThoughWayPoint(at, true, false);
    ASSERT_EQ(1, currentSegment());
    Actor.m_SpawnPos = vector3df(9, 9, 9);

    add(B0);
    ASSERT_EQ(2u, Graph.m_PathListStore.size());
    EXPECT_EQ(list(0), Graph.m_pCurPathList);
    EXPECT_EQ(1, currentSegment()); // still a node of path A
    EXPECT_EQ(3, Graph.m_PathListIndex.find(list(1))->getValue());
    EXPECT_EQ(list(1), listOf(B2));
    EXPECT_EQ(2u, segments(*list(1)).size());
    // B0 carries script row 6, but the first path's row is kept, and so is the spawn position set
    // by hand.
    EXPECT_EQ(4, Actor.m_ScriptRow);
    EXPECT_VEC(vector3df(9, 9, 9), Actor.m_SpawnPos);
    EXPECT_TRUE(Actor.m_PathList.empty());
}

TEST_F(PathGraph, AWayPointAlreadyInTheGraphAddsNothing)
{
    load(threePaths());
    add(A0);
    add(B0);
    // Away from both path starts, so an add that placed the player again would be noticed.
    Actor.m_Pos = vector3df(5, 5, 5);

    for (int again : {A0, A1, B0, B2})
    {
        SCOPED_TRACE(again);
        add(again);
        EXPECT_EQ(2u, Graph.m_PathListStore.size());
        // Four way points of path A and three of path B.
        EXPECT_EQ(7u, Graph.m_PathLists.size());
        EXPECT_EQ(2u, Graph.m_PathListIndex.size());
        EXPECT_EQ(list(0), Graph.m_pCurPathList);
        EXPECT_EQ(0, currentSegment());
        EXPECT_EQ(3u, segments(*list(0)).size());
        EXPECT_VEC(vector3df(5, 5, 5), Actor.m_Pos);
        EXPECT_EQ(4, Actor.m_ScriptRow);
    }

    // Except the script row while there is none.
    Actor.m_ScriptRow = -1;
    // A row of -1 stands for none. The path of A1 is already stored, so no list is added, yet its
    // row 5 is taken over.
    add(A1);
    EXPECT_EQ(5, Actor.m_ScriptRow);
    EXPECT_EQ(2u, Graph.m_PathListStore.size());
}

TEST_F(PathGraph, AFirstPathWithOneLinkStartsAtZero)
{
    load(threePaths());
    Actor.m_SpawnPos = vector3df(9, 9, 9);
    // B0 has one link and so names no spawn position; the earlier (9, 9, 9) is replaced by zero,
    // not kept.
    add(B0);
    EXPECT_EQ(list(0), Graph.m_pCurPathList);
    EXPECT_VEC(vector3df(), Actor.m_SpawnPos);
    EXPECT_EQ(6, Actor.m_ScriptRow);
}

TEST_F(PathGraph, AClosedChainIsAddedAndEnds)
{
    formats::LevelEntry e;
    player(e, 1, {0, 0, 0}).withParams({0, 2}).link(1);
    player(e, 2, {0, 4, 0}).link(2);
    // Closes the loop. Building must stop on meeting the first way point again, after three
    // segments, or it would never end.
    player(e, 3, {4, 4, 0}).link(0);
    load(e);
    add(0);
    EXPECT_EQ(3u, segments(*list(0)).size());
    EXPECT_EQ(3u, Graph.m_PathLists.size());
    add(2);
    EXPECT_EQ(1u, Graph.m_PathListStore.size());
}

TEST_F(PathGraph, AQueryProjectsOntoTheCurrentSegment)
{
    load(threePaths());
    add(A0);
    // On A's first segment (camera (-1, 0, 0) to (-h, h, 0)) halfway: the
    // travel direction is turned by 22.5 degrees.
    const vector3df halfway(std::sin(0.39269908f), std::cos(0.39269908f), 0);

    // Halfway because the point lies 2 along a segment of length 4; its offset of 0.5 in X does
    // not count.
    vector3df pos(0.5f, 2, 3);
    EXPECT_VEC(halfway, Graph.GetMoveDirThoughWayPoint(pos, false, false));
    EXPECT_VEC(vector3df(0.5f, 2, 3), pos);
    EXPECT_FLOAT_EQ(2, Actor.m_PathPos);
    // Without snapping the position is cached as it came, not as its projection.
    EXPECT_VEC(vector3df(0.5f, 2, 3), Graph.m_PathCachePos);
    EXPECT_VEC(halfway, Graph.m_PathCacheDir);

    // Snapping moves X and Y onto the segment but keeps the height. The cache then holds the
    // snapped position, so asking again from there counts as a repeat.
    vector3df snapped(-0.5f, 1, 3);
    Graph.GetMoveDirThoughWayPoint(snapped, true, false);
    EXPECT_VEC(vector3df(0, 1, 3), snapped);
    EXPECT_FLOAT_EQ(1, Actor.m_PathPos);
    EXPECT_VEC(vector3df(0, 1, 3), Graph.m_PathCachePos);
}

TEST_F(PathGraph, ARepeatedQueryAnswersFromTheCacheAndChangesNothing)
{
    load(threePaths());
    add(A0);
    vector3df pos(0.5f, 2, 3);
    Graph.GetMoveDirThoughWayPoint(pos, false, false);
    // A real query at this position would write 2, so a surviving 42 shows that nothing was
    // projected.
    Actor.m_PathPos = 42;
    Graph.m_PathCacheDir = vector3df(0, 0, 1); // marks an answer from the cache

    for (bool snap : {false, true})
        for (float z : {3.f, -8.f})
        {
            SCOPED_TRACE(snap);
            // Height takes no part in the cache comparison: 3 and -8 both hit. A hit also leaves X
            // at 0.5 with snapping on.
            vector3df again(0.5f, 2, z);
            EXPECT_VEC(vector3df(0, 0, 1), Graph.GetMoveDirThoughWayPoint(again, snap, false));
            EXPECT_VEC(vector3df(0.5f, 2, z), again);
            EXPECT_EQ(42, Actor.m_PathPos);
            EXPECT_EQ(0, currentSegment());
        }
    // A step away is a new query.
    vector3df moved(0.5f, 2.001f, 3);
    // The marker direction has Z 1, so a Z near 0 means that the direction was worked out afresh.
    EXPECT_NEAR(0, Graph.GetMoveDirThoughWayPoint(moved, true, false).Z, k_tol);
    EXPECT_NEAR(2.001f, Actor.m_PathPos, k_tol);
    EXPECT_VEC(vector3df(0, 2.001f, 3), moved);
}

TEST_F(PathGraph, TheSearchWalksToNeighboursOneWayOnly)
{
    load(threePaths());
    add(A0);
    // The search compares the distance along a segment with its length. For (4.3, 7) that is 7 of
    // 4 on the first, 4.3 of 4 on the second and 3 of 6 on the third, where it stops. Beyond the
    // path's ends the distance is clamped: (4, 13) lies 9 along the last segment and gives 6. For
    // "no turning back", (-1, 5) lies 5 along the first segment and -1 along the second, which
    // becomes 0.
    const struct
    {
        const char* name;
        vector3df from; // a first query that picks the starting segment
        vector3df pos;
        int segment;
        float along;
        vector3df snapped, dir;
    } cases[] = {
        {"inside", {0, 1, 0}, {0.5f, 2, 1}, 0, 2, {0, 2, 1}, {std::sin(0.39269908f), std::cos(0.39269908f), 0}},
        {"two segments ahead", {0, 1, 0}, {4.3f, 7, 1}, 2, 3, {4, 7, 1}, {std::cos(0.39269908f), std::sin(0.39269908f), 0}},
        {"past the end", {0, 1, 0}, {4, 13, 1}, 2, 6, {4, 10, 1}, {1, 0, 0}},
        {"before the start", {4, 8, 0}, {-1, -2, 1}, 0, 0, {0, 0, 1}, {0, 1, 0}},
        {"two segments back", {4, 8, 0}, {-0.2f, 1, 1}, 0, 1, {0, 1, 1}, {}},
        // Forward from the first segment into the second, where the point lies
        // before the start: the search does not turn back.
        {"no turning back", {0, 1, 0}, {-1, 5, 1}, 1, 0, {0, 4, 1}, {k_h, k_h, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        vector3df from = c.from;
        Graph.GetMoveDirThoughWayPoint(from, true, false);
        vector3df pos = c.pos;
        const vector3df dir = Graph.GetMoveDirThoughWayPoint(pos, true, false);
        EXPECT_EQ(c.segment, currentSegment());
        EXPECT_NEAR(c.along, Actor.m_PathPos, k_tol);
        EXPECT_VEC(c.snapped, pos);
        EXPECT_VEC(c.snapped, Graph.m_PathCachePos);
        EXPECT_VEC(dir, Graph.m_PathCacheDir);
        // A zero direction in the table marks a case without a written value; the segment's own
        // answer at that distance is compared instead.
        if (c.dir.getLengthSQ() != 0)
            EXPECT_VEC(c.dir, dir);
        else
            EXPECT_VEC(segments(*list(0))[c.segment]->GetDir(c.along), dir);
    }
}

TEST_F(PathGraph, SegmentsWithoutHorizontalLengthArePassedOver)
{
    // (0,0,0) -> (0,2,0) -> (0,2,1) -> (0,2,1) -> (0,5,1): the middle two
    // segments differ only in height, or not at all.
    formats::LevelEntry e;
    player(e, 1, {0, 0, 0}).withParams({0, 1}).link(1);
    player(e, 2, {0, 2, 0}).link(2);
    player(e, 3, {0, 2, 1}).link(3);
    player(e, 4, {0, 2, 1}).link(4);
    player(e, 5, {0, 5, 1});
    load(e);
    add(0);
    // The unusable segments stay in the list and are counted, so the usable ones are numbers 0 and
    // 3.
    ASSERT_EQ(4u, segments(*list(0)).size());

    // Y 3.5 is past the first segment's length of 2. The next two are skipped, and the last one
    // starts at Y 2, which leaves 1.5 along it.
    vector3df ahead(0.1f, 3.5f, 7);
    Graph.GetMoveDirThoughWayPoint(ahead, true, false);
    EXPECT_EQ(3, currentSegment());
    EXPECT_FLOAT_EQ(1.5f, Actor.m_PathPos);
    EXPECT_VEC(vector3df(0, 3.5f, 7), ahead);

    vector3df back(0.1f, 1, 7);
    Graph.GetMoveDirThoughWayPoint(back, true, false);
    EXPECT_EQ(0, currentSegment());
    EXPECT_FLOAT_EQ(1, Actor.m_PathPos);
    EXPECT_VEC(vector3df(0, 1, 7), back);

    // Standing on one: the search starts at the next usable segment, and may
    // still go back from there.
    for (int onZero : {1, 2})
    {
        SCOPED_TRACE(onZero);
        // Matches no query made here. Both rounds ask at the same position, and an answer from the
        // cache would leave the segment where the loop put it.
        Graph.m_PathCachePos = vector3df(-1, -1, -1);
        Actor.m_CurPath = Graph.m_pCurPathList->begin();
        for (int i = 0; i < onZero; ++i)
            ++Actor.m_CurPath;
        vector3df pos(0, 1.5f, 0);
        const vector3df d = Graph.GetMoveDirThoughWayPoint(pos, true, false);
        // The search starts at segment 3, where Y 1.5 lies 0.5 before the start, and walks back to
        // segment 0.
        EXPECT_EQ(0, currentSegment());
        EXPECT_FLOAT_EQ(1.5f, Actor.m_PathPos);
        // A division by a zero length would show up here as NaN or infinity.
        EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Y));
    }
}

TEST_F(PathGraph, APathWithNoUsableSegmentAnswersTheLastDirection)
{
    formats::LevelEntry e;
    // The two way points differ in height alone, so the path has a segment but none that can give
    // a direction.
    player(e, 1, {7, 7, 0}).withParams({0, 1}).link(1);
    player(e, 2, {7, 7, 2});
    player(e, 3, {0, 0, 0}).withParams({0, 2}).link(3);
    player(e, 4, {3, 4, 0});
    e.waypoint(5, {9, 9, 9}).kindIs(WP_PLAYER).withParams({0, 3}); // no links: an empty path
    load(e);
    add(0);
    add(2);
    add(4);
    ASSERT_EQ(3u, Graph.m_PathListStore.size());
    // A path without links is still stored, so code that walks a path cannot count on a first
    // segment.
    EXPECT_TRUE(list(2)->empty());

    // Before any direction was answered: k_right_vec.
    vector3df pos(1, 1, 1);
    // Snapping is asked for, but with no segment to project onto the position stays as it is.
    EXPECT_VEC(k_right_vec, Graph.GetMoveDirThoughWayPoint(pos, true, false));
    EXPECT_VEC(vector3df(1, 1, 1), pos);

    // A direction answered on a usable path is the last one.
    Graph.ActiveWayPoint(2, &Level.Res);
    // The end of a segment of length 5 from (0, 0), hence the direction (3/5, 4/5).
    vector3df on(3, 4, 0);
    EXPECT_VEC(vector3df(0.6f, 0.8f, 0), Graph.GetMoveDirThoughWayPoint(on, true, false));

    for (int path : {0, 4})
    {
        SCOPED_TRACE(path);
        Graph.ActiveWayPoint(path, &Level.Res);
        vector3df p(2, 2, 2);
        EXPECT_VEC(vector3df(0.6f, 0.8f, 0), Graph.GetMoveDirThoughWayPoint(p, true, false));
        EXPECT_VEC(vector3df(2, 2, 2), p);
        // Both rounds ask at (2, 2, 2); this keeps the second from being answered by the cache.
        Graph.m_PathCachePos = vector3df(-1, -1, -1);
    }
}

TEST_F(PathGraph, SwitchingPathsRefusesBadReferences)
{
    load(threePaths());
    add(A0);
    add(B0);
    add(C0);
    const struct
    {
        const char* name;
        int index;
        std::string says;
    } cases[] = {
        {"below the way points", -1, "ActiveWayPoint: no way point -1 in the level (script action)\n"},
        {"past the way points", COUNT, "ActiveWayPoint: no way point 11 in the level (script action)\n"},
        {"a platform", OTHER, "ActiveWayPoint: way point 10 (id 110) is on no path of the player (script action)\n"},
        {"a marker", MARK, "ActiveWayPoint: way point 4 (id 104) is on no path of the player (script action)\n"},
        {"a path without number", B1, "ActiveWayPoint: the path of way point 6 (id 106) has no number (script action)\n"},
    };
    // Takes away path B's number but leaves its way points mapped, which is the state the last
    // case needs.
    Graph.m_PathListIndex.remove(list(1));
    vector3df at(0.2f, 5, 0);
    // Puts the player on segment 1, so a refused switch that still went back to the first segment
    // would be caught.
    Graph.GetMoveDirThoughWayPoint(at, true, false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int gates = 0;
        ::testing::internal::CaptureStderr();
        // Counts the gate step, which a refused switch must not reach.
        Graph.ActiveWayPoint(c.index, &Level.Res, [&](irr::s32) { ++gates; });
        EXPECT_EQ(c.says, ::testing::internal::GetCapturedStderr());
        EXPECT_EQ(0, gates);
        EXPECT_EQ(list(0), Graph.m_pCurPathList);
        EXPECT_EQ(1, currentSegment());
    }
}

TEST_F(PathGraph, SwitchingPathsStartsAtTheWayPoint)
{
    load(threePaths());
    add(A0);
    add(B0);
    std::vector<irr::s32> gates;
    const PlayerPathGraph::GateStep gate = [&](irr::s32 number) { gates.push_back(number); };

    ::testing::internal::CaptureStderr();
    // Path B's second segment starts at B1, so the switch lands on segment 1 and not at the path's
    // beginning.
    Graph.ActiveWayPoint(B1, &Level.Res, gate);
    EXPECT_EQ(list(1), Graph.m_pCurPathList);
    EXPECT_EQ(1, currentSegment());

    // The path already current: only the gate step.
    Actor.m_CurPath = Graph.m_pCurPathList->begin();
    // The gate step gets path B's number again, which is the second 3 expected at the end.
    Graph.ActiveWayPoint(B2, &Level.Res, gate);
    EXPECT_EQ(0, currentSegment());

    // No segment starts at the last way point of a path: its first segment.
    Graph.ActiveWayPoint(A2, &Level.Res, gate);
    EXPECT_EQ(list(0), Graph.m_pCurPathList);
    EXPECT_EQ(2, currentSegment());
    // The gate step is optional; leaving it out here is why the list below does not end with
    // another 3.
    Graph.ActiveWayPoint(B2, &Level.Res);
    EXPECT_EQ(list(1), Graph.m_pCurPathList);
    EXPECT_EQ(0, currentSegment());
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ((std::vector<irr::s32>{3, 3, 7}), gates);
}

TEST_F(PathGraph, SavingRemembersThePathAndWritesItsPosition)
{
    load(threePaths());
    add(A0);
    add(B0);
    add(C0);
    USER_DATA& record = getGame()->m_userData;
    const struct
    {
        int wayPoint;
        // The place in the store, counted from 0 in order of adding, and not the path's number:
        // path C has number 9 and is written as 2.
        int position;
    } cases[] = {{C1, 2}, {A3, 0}, {B0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        // A value that no case expects, so a record left unwritten would show.
        record.pathIndex = 77;
        Graph.ActiveWayPoint(c.wayPoint, &Level.Res);
        Graph.SavePathList();
        EXPECT_EQ(c.position, record.pathIndex);
        EXPECT_EQ(list(c.position), Graph.m_pSavedPathList);
        EXPECT_EQ(list(c.position), Graph.m_pCurPathList);
    }
}

TEST_F(PathGraph, TwoWrittenPlayerPathsSwitchAndPlaceThePlayer)
{
    // As the level creates them: every player way point in order.
    load(threePaths());
    // Way points after a path's first are already in the graph when their turn comes, so nine
    // calls leave three lists.
    for (int i = 0; i < Level.Res.m_nWaypoints; ++i)
        if (Level.Res.m_pWaypoints[i].kind == WP_PLAYER)
            add(i);
    ASSERT_EQ(3u, Graph.m_PathListStore.size());
    EXPECT_EQ(list(0), Graph.m_pCurPathList);

    irr::s32 arrived = -1;
    Graph.ActiveWayPoint(B0, &Level.Res, [&](irr::s32 number) { arrived = number; });
    EXPECT_EQ(3, arrived);
    Actor.m_FaceDir = vector3df(0, 0, 1);
    // Path B's first segment is 5 long and Y 5.5 lies beyond it, so the search moves on to the
    // second, which runs along Y 5. X 13 is 3 from its start at 10.
    Graph.SetPos(vector3df(13, 5.5f, 2.5f));

    EXPECT_VEC(vector3df(13, 5, 2.5f), Actor.m_Pos);
    // The last position keeps the point as given, before it was pulled onto the path.
    EXPECT_VEC(vector3df(13, 5.5f, 2.5f), Actor.m_LastPos);
    EXPECT_EQ(1, currentSegment());
    EXPECT_FLOAT_EQ(3, Actor.m_PathPos);
    // B: (10,0) -> (10,5) -> (15,5); camera (-1,0) at (10,0), (-h,h) at
    // (10,5), (-1,0) at (15,5): 3/5 of the way along the second segment.
    const vector3df c = vector3df(-1, 0, 0).getInterpolated(vector3df(-k_h, k_h, 0), 0.6f).normalize();
    // The travel direction is the camera vector turned by a quarter: a camera at (-1, 0) faces (0,
    // 1). The weight of 0.6 goes to the vector getInterpolated is called on, here the camera at
    // the segment's end.
    EXPECT_VEC(vector3df(c.Y, -c.X, 0), Actor.m_FaceDir);
}

} // namespace
