// The actor's physics step: the velocities become a move that slides through
// the level's collision meshes and the other actors' boxes or meshes, the
// class reacting through its hooks; with the collision queries the step and
// the actors use.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "ActorFlags.h"
#include "ActorPhysics.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CollisionState.h"
#include "GameUtils.h"
#include "Scene3d.h"
#include "line3d.h"

using irr::core::aabbox3df;
using irr::core::triangle3df;
using irr::core::vector3df;

vector3df _out_new_pos;
vector3df _out_col_pt;
vector3df _out_normal;
triangle3df _out_tri;
vector3df _out_new_speed;
CDynamicObject* _out_touched = nullptr;
vector3df _out_test_col_pt;
triangle3df _out_test_tri;
CDynamicObject* _out_test_touched = nullptr;
int _phy_test_col_index = 0;
CDynamicObject* _touchable_list[TOUCHABLE_LIST_SIZE];
int _touchable_list_size = 0;
int _phy_update_flag = 0;
int _phy_col_flag = 0;
int _phy_update_loop = 0;

void ResetPhysicsState()
{
    _out_new_pos = _out_col_pt = _out_normal = _out_new_speed = _out_test_col_pt = vector3df();
    _out_tri = _out_test_tri = triangle3df();
    _out_touched = _out_test_touched = nullptr;
    _phy_test_col_index = 0;
    std::fill(_touchable_list, _touchable_list + TOUCHABLE_LIST_SIZE, nullptr);
    _touchable_list_size = 0;
    _phy_update_flag = _phy_col_flag = _phy_update_loop = 0;
}

namespace
{
//! Collision iterations that hit something allowed in one step, less one.
const int k_maxIterations = 20;
//! Tolerances a box contact is looked for at, nearest first.
const float k_toleranceLadder[] = {-0.003f, -0.01f, -0.02f, -0.04f, -0.08f, -0.16f,
                                   -0.32f,  -0.64f, -1.28f, -2.56f, -5.12f};
//! Candidates whose memory is asked for ahead of their boxes.
const int k_ahead = 8;
//! Sub-steps the push-out of an overlapping start may take.
const int k_maxStepsBack = 1000000;

Scene3d* TheScene()
{
    CMainGame* game = getGame();
    return game ? game->m_pScene : nullptr;
}

CDynamicObject* ThePlayer()
{
    return CDynamicObject::g_pLevel ? CDynamicObject::g_pLevel->m_pPlayer : nullptr;
}

bool Moved(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) > 1e-6f || std::fabs(a.Y - b.Y) > 1e-6f || std::fabs(a.Z - b.Z) > 1e-6f;
}

//! (p3 - p1) x (p2 - p1), normalised (left as it is when of length 0).
vector3df TriangleNormal(const triangle3df& t)
{
    return (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA).normalize();
}

aabbox3df Shifted(aabbox3df box, const vector3df& by)
{
    box.MinEdge += by;
    box.MaxEdge += by;
    return box;
}

bool Finite(const vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

//! The box at sub-step i of a sweep.
aabbox3df BoxAtSubStep(const aabbox3df& box, const vector3df& d, int i, bool swept)
{
    aabbox3df at = Shifted(box, d * (float)i);
    if (swept)
        at.addInternalBox(Shifted(box, d * (float)(i - 1)));
    return at;
}

} // namespace

CSubStepSweep::CSubStepSweep(const aabbox3df& box, const vector3df& d, int k, bool swept)
    : m_Box(box), m_D(d), m_K(k), m_Swept(swept),
      m_Monotone(Finite(box.MinEdge) && Finite(box.MaxEdge) && Finite(d)), m_HullValid(m_Monotone && k >= 1)
{
    for (int i = 1; i <= k && i <= KEPT; ++i)
        m_At[i - 1] = BoxAtSubStep(box, d, i, swept);
    const float da[3] = {d.X, d.Y, d.Z};
    for (int a = 0; a < 3; ++a)
        m_InvD[a] = da[a] == 0.0f ? 0.0 : 1.0 / (double)da[a];
#if defined(__SSE2__)
    // The max edges' lanes change sign (see MayTouch).
    m_FlipLow = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);
    m_FlipHigh = _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f);
    m_LimitLow = m_LimitHigh = _mm_setzero_ps();
#endif
    if (!m_HullValid)
        return;
    const aabbox3df first = m_At[0];
    const aabbox3df last = At(k);
    m_Hull.MinEdge.set(d.X < 0.0f ? last.MinEdge.X : first.MinEdge.X, d.Y < 0.0f ? last.MinEdge.Y : first.MinEdge.Y,
                       d.Z < 0.0f ? last.MinEdge.Z : first.MinEdge.Z);
    m_Hull.MaxEdge.set(d.X < 0.0f ? first.MaxEdge.X : last.MaxEdge.X, d.Y < 0.0f ? first.MaxEdge.Y : last.MaxEdge.Y,
                       d.Z < 0.0f ? first.MaxEdge.Z : last.MaxEdge.Z);
#if defined(__SSE2__)
    static_assert(sizeof(aabbox3df) == 6 * sizeof(float), "a box is its six edges, side by side");
    m_LimitLow = _mm_set_ps(-m_Hull.MinEdge.X, m_Hull.MaxEdge.Z, m_Hull.MaxEdge.Y, m_Hull.MaxEdge.X);
    m_LimitHigh = _mm_set_ps(-m_Hull.MinEdge.Z, -m_Hull.MinEdge.Y, 0.0f, 0.0f);
#endif
}

aabbox3df CSubStepSweep::At(int i) const
{
    return i <= KEPT ? m_At[i - 1] : BoxAtSubStep(m_Box, m_D, i, m_Swept);
}

// The bounds tests on the sides the box moves towards (on an axis it does
// not move along, the maximum side).
bool CSubStepSweep::LeadingPast(const aabbox3df& at, const aabbox3df& other) const
{
    return (m_D.X < 0.0f ? at.MinEdge.X <= other.MaxEdge.X : at.MaxEdge.X >= other.MinEdge.X) &&
           (m_D.Y < 0.0f ? at.MinEdge.Y <= other.MaxEdge.Y : at.MaxEdge.Y >= other.MinEdge.Y) &&
           (m_D.Z < 0.0f ? at.MinEdge.Z <= other.MaxEdge.Z : at.MaxEdge.Z >= other.MinEdge.Z);
}

int CSubStepSweep::EstimatedLeading(const aabbox3df& other, aabbox3df& at) const
{
    // On each axis moved along, the leading side passes the other's near
    // side after (near - leading) / d sub-steps; the latest axis decides.
    const float d[3] = {m_D.X, m_D.Y, m_D.Z};
    const float low[3] = {m_Box.MinEdge.X, m_Box.MinEdge.Y, m_Box.MinEdge.Z};
    const float high[3] = {m_Box.MaxEdge.X, m_Box.MaxEdge.Y, m_Box.MaxEdge.Z};
    const float otherLow[3] = {other.MinEdge.X, other.MinEdge.Y, other.MinEdge.Z};
    const float otherHigh[3] = {other.MaxEdge.X, other.MaxEdge.Y, other.MaxEdge.Z};
    int i = 1;
    for (int a = 0; a < 3; ++a)
    {
        if (d[a] == 0.0f)
            continue;
        const double gap = d[a] < 0.0f ? (double)otherHigh[a] - (double)low[a] : (double)otherLow[a] - (double)high[a];
        // Any rounding of the estimate is put right below.
        const double steps = gap * m_InvD[a];
        if (steps <= 1.0)
            continue;
        if (!(steps < (double)m_K))
        {
            i = m_K;
            break;
        }
        int up = (int)steps;
        up += (double)up < steps;
        i = std::max(i, up);
    }
    // Rounding may put the estimate a sub-step off: the boxes themselves
    // say which sub-step is the first past (a search when it is further).
    at = At(i);
    if (!LeadingPast(at, other))
    {
        if (i >= m_K)
            return 0;
        at = At(i + 1);
        return LeadingPast(at, other) ? i + 1 : 0;
    }
    if (i == 1)
        return 1;
    const aabbox3df before = At(i - 1);
    if (!LeadingPast(before, other))
        return i;
    if (i > 2 && LeadingPast(At(i - 2), other))
        return 0;
    at = before;
    return i - 1;
}

int CSubStepSweep::SearchedLeading(const aabbox3df& other) const
{
    int lo = 1, hi = m_K;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (LeadingPast(At(mid), other))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int CSubStepSweep::FirstContact(const aabbox3df& other) const
{
    // Each edge of the box at sub-step i moves one way only as i grows
    // (rounding keeps the order of finite sums), so the bounds tests on the
    // trailing sides hold up to some sub-step and those on the leading sides
    // from some sub-step on: a box that misses the hull of the first
    // sub-step's trailing sides and the last one's leading sides is met at
    // none. A NaN in other fails one of the tests everywhere, as it fails
    // the whole test.
    if (!MayTouch(other))
        return 0;
    // Touching from the first sub-step on: the common case of a neighbour
    // alongside, answered before any estimate.
    if (m_K >= 1 && m_At[0].intersectsWithBox(other))
        return 1;
    if (!m_Monotone || m_K <= KEPT)
    {
        for (int i = 1; i <= m_K; ++i)
            if (At(i).intersectsWithBox(other))
                return i;
        return 0;
    }
    // The first contact is the first sub-step past every leading side, if
    // the trailing ones still hold there.
    aabbox3df at;
    int first = EstimatedLeading(other, at);
    if (!first)
    {
        first = SearchedLeading(other);
        at = At(first);
    }
    // Confirmed with the whole test.
    return at.intersectsWithBox(other) ? first : 0;
}

namespace
{

//! What c->GetBox() answers, read in place while its cache holds it.
aabbox3df BoxNow(CDynamicObject* c)
{
    const aabbox3df* cached = c->CachedBox();
    return cached ? *cached : c->GetBox();
}

//! The first face of a that b touches over the tolerance ladder, 0 for none.
//! The face is the one of least overlap whatever the tolerance, which only
//! says whether there is one: the widest rung answers for the whole ladder.
int FaceOnLadder(const aabbox3df& a, const aabbox3df& b)
{
    return BoxesApproximateIntersects(a, b, k_toleranceLadder[std::size(k_toleranceLadder) - 1]);
}

//! The sub-steps of d that box must step back to leave other, at most
//! k_maxStepsBack. Each edge of the box moves one way only as the count
//! grows (rounding keeps the order of finite sums), so the overlap holds up
//! to some count and never after it: a search finds the first free count.
int StepsBack(const aabbox3df& box, const vector3df& d, const aabbox3df& other)
{
    auto overlaps = [&](int r) { return Shifted(box, d * -(float)r).intersectsWithBox(other); };
    if (!overlaps(0))
        return 0;
    // Mostly a few sub-steps: doubling counts bound the search first.
    int lo = 1, hi = 1;
    while (hi < k_maxStepsBack && overlaps(hi))
    {
        lo = hi + 1;
        hi = std::min(2 * hi, k_maxStepsBack);
    }
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (overlaps(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

//! Room for the candidates' boxes, made only as they are written (a frame
//! asks for thousands of candidate lists).
struct BoxRoom
{
    BoxRoom() {}
    union
    {
        aabbox3df at[TOUCHABLE_LIST_SIZE];
    };
};

//! The count a candidate list writer answered, kept inside the array.
int ClampCount(int n, int room)
{
    return n < 0 ? 0 : (n > room ? room : n);
}

//! The results of a query, kept aside and put back.
struct SavedResults
{
    SavedResults()
        : newPos(_out_new_pos), colPt(_out_col_pt), normal(_out_normal), tri(_out_tri), newSpeed(_out_new_speed),
          touched(_out_touched)
    {
    }
    void Restore() const
    {
        _out_new_pos = newPos;
        _out_col_pt = colPt;
        _out_normal = normal;
        _out_tri = tri;
        _out_new_speed = newSpeed;
        _out_touched = touched;
    }
    vector3df newPos, colPt, normal;
    triangle3df tri;
    vector3df newSpeed;
    CDynamicObject* touched;
};
} // namespace

// ---- The step -------------------------------------------------------------------

vector3df CDynamicObject::PhysicsMove(int which)
{
    if (which == 0)
        return (m_ExtSpeed + GetExteriorVxy()) * m_Step;
    if (which == 1)
        return (m_Speed + GetExteriorVz()) * m_Step;
    return (m_ExtSpeed + m_Speed + GetExteriorVxy() + GetExteriorVz()) * m_Step;
}

int CDynamicObject::UpdatePhysics()
{
    PreUpdateSpeed();
    SetCheckFlag();
    m_bPhysicsRestart = false;
    m_LastPos = m_Pos;
    // Counts every iteration that hit something in this call, restarts included.
    int iterations = 0;
    bool restarting = false;
    for (;;)
    {
        const float reach = std::max(m_BoxSize.X, std::max(m_BoxSize.Y, m_BoxSize.Z));
        m_ColFlags = 0;
        int order[2] = {2, -1};
        switch (m_PhysicsMode)
        {
        case 1: order[0] = 0; order[1] = 1; break;
        case 2: order[0] = 1; order[1] = 0; break;
        case 4: order[0] = 0; break;
        case 5: order[0] = 1; break;
        default: break;
        }
        bool restart = false;
        for (int pass = 0; pass < 2 && order[pass] >= 0 && !restart; ++pass)
        {
            _phy_update_flag = order[pass];
            m_Move = PhysicsMove(order[pass]);
            restart = PhysicsPass(reach, iterations, restarting && pass == 0);
        }
        if (!restart)
            break;
        restarting = true;
    }
    if (m_PhysicsMode != 4 && (m_ColFlags & COL_GROUND_BITS) == 0)
        OnNotCollisionGround(0);
    PostUpdateSpeed();
    return 1;
}

bool CDynamicObject::PhysicsPass(float reach, int& iterations, bool restarting)
{
    _phy_col_flag = 0;
    _phy_update_loop = 0;
    vector3df from = m_Pos;
    if (!restarting)
        s_collision_data.ignoredTriangles.set_used(0);
    bool checkLevel = m_bCheckLevel;
    bool checkGround = m_bCheckGround;
    bool checkDynamic = m_bCheckDynamic;
    bool checkValid = m_bCheckValidPos;
    m_bPhysicsRestart = false;
    Scene3d* scene = TheScene();
    int invalidEvents = 0;

    for (;;)
    {
        // Collision iterations until the move is free, spent or too short.
        for (;;)
        {
            if (Moved(m_Pos, from))
            {
                // A hook moved the actor: go on from where it is now.
                s_collision_data.ignoredTriangles.set_used(0);
                from = m_Pos;
            }
            m_MoveLen = m_Move.getLength();
            float dist = reach + m_MoveLen;
            m_TargetPos = from + m_Move;
            if (!(m_MoveLen >= 0.001f))
            {
                m_TargetPos = from;
                break;
            }

            int bits = 0;
            if (checkLevel)
            {
                bits = checkCollision(m_Pos, m_Move);
                if (bits)
                {
                    _out_new_pos = _out_col_pt;
                    _out_new_speed = _out_col_pt - m_Pos;
                    if (checkDynamic)
                        dist = reach + (m_Pos - _out_col_pt).getLength();
                }
            }
            else if (checkGround && scene)
            {
                irr::core::line3df ray(from, m_TargetPos);
                vector3df point;
                triangle3df tri;
                bits = scene->GetCollisionGround(ray, point, tri, false);
                if (!bits)
                {
                    const vector3df up(0.0f, 0.0f, m_BoxSize.Z);
                    irr::core::line3df raised(from + up, m_TargetPos + up);
                    bits = scene->GetCollisionGround(raised, point, tri, false);
                }
                if (bits)
                {
                    _out_tri = tri;
                    _out_col_pt = _out_new_pos = point;
                    _out_normal = TriangleNormal(tri);
                    _out_new_speed = point - m_Pos;
                    if (checkDynamic)
                        dist = reach + (m_Pos - point).getLength();
                }
            }
            _phy_col_flag |= bits;

            int result = bits;
            if (checkDynamic)
            {
                const SavedResults level;
                const int actor = checkDynamicWithAABBox(m_Move, dist);
                if (actor != 0 && (bits == 0 || (_out_new_pos - m_Pos).getLengthSQ() <
                                                    (level.newPos - m_Pos).getLengthSQ()))
                {
                    result = actor;
                    _phy_col_flag |= actor;
                }
                else
                {
                    level.Restore();
                }
            }

            if (result == 0)
            {
                m_Pos = m_TargetPos;
                break;
            }
            if (result < COL_ACTOR_BOX)
            {
                const bool answer = OnCollisionLevel(result) != 0;
                if (checkLevel)
                    checkLevel = answer;
                else if (checkGround)
                    checkGround = answer;
            }
            else
            {
                checkDynamic = OnCollisionDynamic(result) != 0;
            }
            ++_phy_update_loop;
            if (m_bPhysicsRestart)
                return true;
            if (++iterations > k_maxIterations)
            {
                m_Pos = m_TargetPos;
                break;
            }
            from = m_Pos;
        }

        // The end position must not overlap another actor.
        if (!checkValid || checkValidPosition(m_Pos, 0.0f) == 0)
            return false;
        ++invalidEvents;
        if (invalidEvents <= 2)
        {
            checkValid = OnInvalidPosition(INVALID_POS_FIRST) != 0;
        }
        else if (invalidEvents == 3)
        {
            vector3df candidates[LAST_VALID_POS_MAX];
            const int n = ClampCount(GetLastValidPos(candidates), LAST_VALID_POS_MAX);
            for (int i = 0; i < n; ++i)
            {
                if (checkValidPosition(candidates[i], 0.0f) == 0)
                {
                    m_TargetPos = candidates[i];
                    OnInvalidPosition(INVALID_POS_MOVED);
                    return m_bPhysicsRestart;
                }
            }
        }
        else
        {
            checkValid = OnInvalidPosition(INVALID_POS_STUCK) != 0;
        }
        checkDynamic = false;
        if (m_bPhysicsRestart)
            return true;
        // The events spend the same budget, so hooks that keep finding the
        // actor misplaced cannot hold the frame.
        if (++iterations > k_maxIterations)
            return false;
        from = m_Pos;
    }
}

// ---- Velocity and reaction hooks ----------------------------------------------------

void CDynamicObject::PreUpdateSpeed()
{
    m_ExtSpeed += m_ExtAccel * m_Step;
    m_Speed += m_Accel * m_Step;
}

void CDynamicObject::SetCheckFlag()
{
    m_bCheckLevel = true;
    m_bCheckGround = false;
    m_bCheckDynamic = false;
    m_bCheckValidPos = false;
}

void CDynamicObject::PostUpdateSpeed()
{
    // A push fades like friction and stops below 0.1 units per second.
    m_ExtAccel = m_ExtSpeed.getLengthSQ() <= 1e-4f ? vector3df(0.0f, 0.0f, 0.0f) : m_ExtSpeed * -28.0f;
    if (m_ExtSpeed.getLengthSQ() <= 0.01f)
        m_ExtSpeed = vector3df(0.0f, 0.0f, 0.0f);
}

int CDynamicObject::OnCollisionLevel(int bits)
{
    m_ColFlags |= bits;
    m_Pos = _out_new_pos;
    // The unreached part of the move, projected onto the surface's plane.
    const vector3df& n = _out_normal;
    const vector3df t = m_TargetPos;
    const float c = (_out_new_pos - t).dotProduct(n);
    m_Move = t + n * c - _out_new_pos;
    return 1;
}

// ---- Level queries ------------------------------------------------------------------

int CDynamicObject::checkCollision(const vector3df& pos, const vector3df& move)
{
    Scene3d* scene = TheScene();
    if (!scene)
        return 0;
    const vector3df radius = m_BoxSize * 0.5f;
    const vector3df end = pos + move;
    aabbox3df sweep = GetBox(&pos);
    sweep.addInternalBox(GetBox(&end));
    // The player under reversed gravity hangs below his position.
    const bool reversed = m_Kind == 13 && _is_G_reverse;
    const float half = m_BoxSize.Z * 0.5f;
    vector3df centre = pos;
    centre.Z += reversed ? -half : half;

    vector3df stop;
    triangle3df tri;
    const int bits = scene->GetCollisionWorld(sweep, centre, radius, move, stop, tri, reversed);
    if (bits)
    {
        _out_col_pt = stop;
        _out_col_pt.Z += reversed ? half : -half;
        _out_tri = tri;
        _out_normal = TriangleNormal(tri);
    }
    return bits;
}

int CDynamicObject::testCollision(const vector3df& pos, const vector3df& move,
                                  CMySceneCollisionManager::SCollisionData& data)
{
    // Kept in statics so that their arrays keep their room between calls.
    static CMySceneCollisionManager::SCollisionData s_savedRecord;
    static irr::core::array<irr::s32> s_savedIds;
    s_savedRecord = s_collision_data;
    s_savedIds = g_triangle_index;
    const SavedResults results;
    const irr::s32 colIndex = _phy_col_index;
    const irr::f32 normalDot = _out_normal_dot;
    const bool found = foundCollideWithWorld;

    s_collision_data = data;
    const int bits = checkCollision(pos, move);
    _out_test_col_pt = _out_col_pt;
    _out_test_tri = _out_tri;
    _phy_test_col_index = _phy_col_index;
    data = s_collision_data;

    s_collision_data = s_savedRecord;
    g_triangle_index = s_savedIds;
    results.Restore();
    _phy_col_index = colIndex;
    _out_normal_dot = normalDot;
    foundCollideWithWorld = found;
    return bits;
}

// ---- Actor queries ------------------------------------------------------------------

int CDynamicObject::checkDynamicWithAABBox(const vector3df& moveIn, float& dist)
{
    _touchable_list_size =
        ClampCount(GetCollisionableList(_touchable_list, dist, moveIn, 0), TOUCHABLE_LIST_SIZE);
    const int count = _touchable_list_size;
    float length = moveIn.getLength();
    // No direction to sweep along.
    if (count == 0 || !(length >= 1e-6f))
        return 0;

    aabbox3df box = GetBox();
    vector3df origin = m_Pos;
    vector3df move = moveIn;
    const vector3df u = moveIn / length;

    float step = length;
    int level = 3;
    if (length >= 10.0f)
        step = 10.0f, level = 0;
    else if (length >= 1.0f)
        step = 1.0f, level = 1;
    else if (length >= 0.1f)
        step = 0.1f, level = 2;
    else if (length >= 0.01f)
        step = 0.01f;

    // The candidates still in the sweep, in the order of the list: where
    // they are in it, their boxes (asked for once, at the first level) and
    // their first contact sub-steps at the level in hand. A candidate that
    // gives no contact at some level leaves the list.
    int index[TOUCHABLE_LIST_SIZE];
    BoxRoom room;
    aabbox3df* const boxes = room.at;
    int firsts[TOUCHABLE_LIST_SIZE];
    int live = 0;
    int k = 1;
    vector3df d;
    for (bool firstLevel = true;; firstLevel = false)
    {
        k = (int)std::ceil(length / step);
        if (k < 1)
            k = 1;
        d = move / (float)k;

        // The first overlapping sub-step of each candidate; the nearest.
        // The coarse levels test the box swept over each sub-step, so that
        // a box thinner than the sub-step is not jumped over.
        const CSubStepSweep sweep(box, d, k, level < 3);
        int nearest = k + 1;
        int kept = 0;
        auto keep = [&](int j, const aabbox3df& other) {
            const int first = sweep.FirstContact(other);
            if (!first)
            {
                _touchable_list[j] = nullptr;
                return;
            }
            nearest = std::min(nearest, first);
            index[kept] = j;
            boxes[kept] = other;
            firsts[kept] = first;
            ++kept;
        };
        if (firstLevel)
        {
            // Most candidates lie outside the hull of the whole sweep: they
            // leave at once, without branching on each.
            for (int j = 0; j < count; ++j)
            {
                // The lines the cached box lies on, asked for ahead.
                if (j + k_ahead < count)
                    if (const CDynamicObject* ahead = _touchable_list[j + k_ahead])
                    {
                        __builtin_prefetch(&ahead->m_Pos);
                        __builtin_prefetch(&ahead->m_bCachedGetBox);
                    }
                CDynamicObject* c = _touchable_list[j];
                if (!c)
                    continue;
                // The box is tested where it lies: a copy just written
                // would stall the wide reads of the test.
                bool near;
                if (const aabbox3df* cached = c->CachedBox())
                {
                    near = sweep.MayTouch(*cached);
                    boxes[live] = *cached;
                }
                else
                {
                    boxes[live] = c->GetBox();
                    near = sweep.MayTouch(boxes[live]);
                }
                index[live] = j;
                _touchable_list[j] = near ? c : nullptr;
                live += near;
            }
        }
        for (int s = 0; s < live; ++s)
            keep(index[s], boxes[s]);
        live = kept;
        if (live == 0)
            return 0;
        if (level == 3)
            break;
        if (nearest > 1)
        {
            const vector3df advance = d * (float)(nearest - 1);
            origin += advance;
            box = Shifted(box, advance);
            move -= advance;
            length = move.getLength();
        }
        step /= 10.0f;
        ++level;
    }

    // At the finest level the candidates are taken in the order of their
    // first contact sub-steps (and of the list on equal ones); one that
    // gives no contact is dropped and the next is taken. Few candidates get
    // here: an insertion sort, which keeps the list's order on equal ones.
    int order[TOUCHABLE_LIST_SIZE];
    for (int s = 0; s < live; ++s)
    {
        int t = s;
        for (; t > 0 && firsts[order[t - 1]] > firsts[s]; --t)
            order[t] = order[t - 1];
        order[t] = s;
    }
    for (int o = 0; o < live; ++o)
    {
        const int j = index[order[o]];
        const int nearest = firsts[order[o]];
        CDynamicObject* c = _touchable_list[j];
        if (!c)
            continue;
        if (c->m_bMeshCollision)
        {
            Scene3d* scene = TheScene();
            if (c->m_pSelector && scene && scene->m_pCollisionManager)
            {
                const float half = m_BoxSize.Z * 0.5f;
                const vector3df centre(m_Pos.X, m_Pos.Y, m_Pos.Z + half);
                triangle3df tri;
                bool falling = false;
                s_collision_data.ignoredTriangles.set_used(0);
                foundCollideWithWorld = false;
                // The whole move from m_Pos: the coarse sweep met no box of
                // the candidate before the origin it advanced to.
                vector3df stop = scene->m_pCollisionManager->getCollisionResultPosition(
                    c->m_pSelector, centre, m_BoxSize * 0.5f, moveIn, tri, falling, 0.0001f, vector3df());
                if (foundCollideWithWorld)
                {
                    stop.Z -= half;
                    _out_col_pt = _out_new_pos = stop;
                    _out_tri = tri;
                    _out_normal = TriangleNormal(tri);
                    _out_new_speed = _out_new_pos - m_Pos;
                    _out_touched = c;
                    return COL_ACTOR_MESH;
                }
            }
            // A model without triangles gives no contact.
            _touchable_list[j] = nullptr;
            continue;
        }

        // The contact's own tests ask the candidate for its box again.
        const int face = FaceOnLadder(Shifted(box, d * (float)nearest), BoxNow(c));
        const vector3df n = GetBoxFaceNormal((CUBE_FACE)(-1 - face));
        if (face == CUBE_FACE_NONE || u.dotProduct(n) > -0.607f)
        {
            // No face, or a grazing approach.
            _touchable_list[j] = nullptr;
            continue;
        }
        if (box.intersectsWithBox(BoxNow(c)) && GetCheckDynamicFlag(c) == 1)
        {
            // Already inside: back out along the move until free.
            const int r = StepsBack(GetBox(), d, BoxNow(c));
            _out_new_pos = m_Pos - d * (float)r;
            _out_col_pt = _out_new_pos + d;
        }
        else
        {
            _out_col_pt = origin + d * (float)nearest;
            _out_new_pos = _out_col_pt - d;
        }
        _out_normal = n;
        _out_tri = triangle3df();
        _out_new_speed = _out_new_pos - m_Pos;
        _out_touched = c;
        return COL_ACTOR_BOX;
    }
    return 0;
}

int CDynamicObject::testDynamicWithAABBox(const vector3df& from, const vector3df& move, float& dist)
{
    // The query may clear the ignore list and run the collision manager.
    static CMySceneCollisionManager::SCollisionData s_savedRecord;
    s_savedRecord = s_collision_data;
    const bool found = foundCollideWithWorld;
    const SavedResults results;
    CDynamicObject* list[TOUCHABLE_LIST_SIZE];
    std::memcpy(list, _touchable_list, sizeof list);
    const int listSize = _touchable_list_size;
    const vector3df pos = m_Pos;
    const aabbox3df cachedBox = m_Box;
    const vector3df cachedAt = m_BoxPos;

    m_Pos = from;
    const int code = checkDynamicWithAABBox(move, dist);
    _out_test_touched = code ? _out_touched : nullptr;

    m_Pos = pos;
    m_Box = cachedBox;
    m_BoxPos = cachedAt;
    std::memcpy(_touchable_list, list, sizeof list);
    _touchable_list_size = listSize;
    results.Restore();
    foundCollideWithWorld = found;
    s_collision_data = s_savedRecord;
    return code;
}

int CDynamicObject::checkValidPosition(const vector3df& pos, float range)
{
    _touchable_list_size =
        ClampCount(GetCollisionableList(_touchable_list, range, vector3df(), 1), TOUCHABLE_LIST_SIZE);
    const int count = _touchable_list_size;
    if (count == 0)
        return 0;
    const aabbox3df box = Shifted(GetBox(), pos - m_Pos);
    int left = 0;
    for (int j = 0; j < count; ++j)
    {
        CDynamicObject* c = _touchable_list[j];
        if (!c)
            continue;
        bool keep = !c->m_bMeshCollision;
        if (keep)
        {
            const aabbox3df other = c->GetBox();
            keep = box.intersectsWithBox(other);
            // A one-way actor counts only when this one stands on it.
            if (keep && c->m_bOneWay)
                keep = FaceOnLadder(box, other) == CUBE_FACE_BOTTOM;
        }
        if (keep)
            ++left;
        else
            _touchable_list[j] = nullptr;
    }
    if (left)
        _out_col_pt = pos;
    return left;
}

// ---- Contacts with the player -------------------------------------------------------

bool CDynamicObject::CollideWithPlayer(float r)
{
    CDynamicObject* player = ThePlayer();
    return player && (m_Pos - player->m_Pos).getLength() < 1.2f * r;
}

bool CDynamicObject::FastCollideWithPlayerBox()
{
    CDynamicObject* player = ThePlayer();
    return player && GetBox().intersectsWithBox(player->GetBox());
}

int CDynamicObject::CollideWithPlayerBox2()
{
    CDynamicObject* player = ThePlayer();
    return player ? BoxesApproximateIntersects(GetBox(), player->GetBox(), -0.03f) : CUBE_FACE_NONE;
}

bool CDynamicObject::CollideWithPlayerBox()
{
    return CollideWithPlayerBox2() != CUBE_FACE_NONE;
}

bool CDynamicObject::PlayerCollideFromTop(float tol, const vector3df& move)
{
    CDynamicObject* player = ThePlayer();
    if (!player)
        return false;
    aabbox3df swept = player->GetBox();
    if (std::fabs(move.X) > 1e-6f || std::fabs(move.Y) > 1e-6f || std::fabs(move.Z) > 1e-6f)
    {
        const vector3df to = player->m_Pos + move;
        swept.addInternalBox(player->GetBox(&to));
    }
    const int face = BoxesApproximateIntersects(GetBox(), swept, tol);
    return face == (_is_G_reverse ? CUBE_FACE_BOTTOM : CUBE_FACE_TOP);
}

void CDynamicObject::MoveToPos(vector3df target, float step)
{
    vector3df d = target - m_Pos;
    const float length = d.getLength();
    if (length <= 0.01f)
        return;
    if (length <= step)
        m_Pos = target;
    else
        m_Pos += d.normalize() * step;
}
