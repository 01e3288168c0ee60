/*
 * Moves an ellipsoid against the triangles of a selector and returns where it stops, and finds the
 * nearest point where a line meets them. For a move, everything is divided by the radius so that
 * the ellipsoid becomes a unit sphere; the fetched triangles are tested one by one, the earliest
 * contact shortens the move, and the result is scaled back. The move ends at the contact, with no
 * slide along the surface. The variables at file level are shared by all instances: they supply
 * the triangles to ignore and keep the record of the last move that made contact, so queries must
 * not overlap.
 */
#include "CMySceneCollisionManager.h"

#include "CollisionState.h"
#include "ITriangleSelector.h"
#include "IVideoDriver.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace irr;

// Serves both ways: its ignore list is copied into every new query, and a query with a contact
// overwrites the whole record.
CMySceneCollisionManager::SCollisionData s_collision_data;
// Ids of the fetched triangles, in the same order as the triangle buffer; 0 stands for no id.
core::array<s32> g_triangle_index;
s32 g_triangle_uid_start = 0;
bool foundCollideWithWorld = false;

void ResetCollisionState()
{
    // The assignment would keep the ignore list's memory, which is why the list is cleared
    // separately afterwards.
    s_collision_data = CMySceneCollisionManager::SCollisionData();
    s_collision_data.ignoredTriangles.clear();
    g_triangle_index.clear();
    g_triangle_uid_start = 0;
    foundCollideWithWorld = false;
    _phy_col_index = 0;
    _out_normal_dot = 0.0f;
}

// The order of the factors decides which side is the front. For A (0,0,0), B (1,0,0), C (0,1,0)
// the normal is (0,0,-1); swapping them would turn every facing test in testTriangleIntersection
// around.
core::vector3df GetCollisionNormal(const core::triangle3df& t)
{
    return (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA).normalize();
}

namespace
{
const f32 k_largestFloat = FLT_MAX;
// Below this a direction counts as parallel to a plane, which also keeps the divisions by the dot
// product away from zero.
const f32 k_parallel = 1e-6f;

u32 signBits(f32 f)
{
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    u32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

core::vector3df minimum(const core::vector3df& a, const core::vector3df& b)
{
    return core::vector3df(core::min_(a.X, b.X), core::min_(a.Y, b.Y), core::min_(a.Z, b.Z));
}

core::vector3df maximum(const core::vector3df& a, const core::vector3df& b)
{
    return core::vector3df(core::max_(a.X, b.X), core::max_(a.Y, b.Y), core::max_(a.Z, b.Z));
}

// Copies into the room the destination has, growing it only when needed.
void copyIds(core::array<s32>& to, const core::array<s32>& from)
{
    const u32 n = from.size();
    to.set_used(n);
    for (u32 i = 0; i < n; ++i)
        to[i] = from[i];
}

// The segment's range on one axis misses the triangle's range on it.
bool missesOnAxis(f32 s, f32 e, f32 a, f32 b, f32 c)
{
    // The comparisons are strict, so a segment that just touches the triangle's range is kept.
    // This matters for triangles lying flat in an axis plane.
    const f32 lo = s < e ? s : e;
    const f32 hi = s < e ? e : s;
    return (lo > a && lo > b && lo > c) || (hi < a && hi < b && hi < c);
}
} // namespace

CMySceneCollisionManager::SCollisionData::SCollisionData()
    : foundCollision(false), embedded(false), contactKind(0), contactTime(0), nearestDistance(0),
      intersectionTriangle(core::vector3df(), core::vector3df(), core::vector3df()), triangleId(0),
      triangleHits(0), fetchedCount(0), veryCloseDistance(0), selector(0)
{
}

CMySceneCollisionManager::SCollisionData::SCollisionData(const SCollisionData& other)
{
    *this = other;
}

// Copies field by field, so a field added to the record must be added here too, or it will be lost
// when a result is stored.
CMySceneCollisionManager::SCollisionData& CMySceneCollisionManager::SCollisionData::operator=(
    const SCollisionData& other)
{
    if (this == &other)
        return *this;
    radius = other.radius;
    worldVelocity = other.worldVelocity;
    worldPosition = other.worldPosition;
    velocity = other.velocity;
    normalizedVelocity = other.normalizedVelocity;
    basePoint = other.basePoint;
    searchBox = other.searchBox;
    foundCollision = other.foundCollision;
    embedded = other.embedded;
    contactKind = other.contactKind;
    contactTime = other.contactTime;
    nearestDistance = other.nearestDistance;
    intersectionPoint = other.intersectionPoint;
    intersectionTriangle = other.intersectionTriangle;
    triangleId = other.triangleId;
    triangleHits = other.triangleHits;
    fetchedCount = other.fetchedCount;
    veryCloseDistance = other.veryCloseDistance;
    selector = other.selector;
    copyIds(ignoredTriangles, other.ignoredTriangles);
    return *this;
}

CMySceneCollisionManager::CMySceneCollisionManager(scene::ISceneManager* smgr, video::IVideoDriver* driver)
    : m_pSceneManager(smgr), m_pDriver(driver)
{
    // The driver is reference-counted: this grab is matched by the drop in the destructor. The
    // scene manager is held without a count.
    if (m_pDriver)
        m_pDriver->grab();
    // Room to start with, not a limit; reserveTriangles enlarges the buffer when a selector has
    // more.
    m_Triangles.reallocate(500);
    if (s_collision_data.ignoredTriangles.allocated_size() < 10)
        s_collision_data.ignoredTriangles.reallocate(10);
}

CMySceneCollisionManager::~CMySceneCollisionManager()
{
    if (m_pDriver)
        m_pDriver->drop();
}

// The buffer is shared by both kinds of query and does not shrink here. The pointer holds only
// until the next call, which may move the buffer.
core::triangle3df* CMySceneCollisionManager::reserveTriangles(scene::ITriangleSelector* selector, s32& room)
{
    room = selector->getTriangleCount();
    if (room < 0)
        room = 0;
    if (m_Triangles.size() < (u32)room)
        m_Triangles.set_used((u32)room);
    return m_Triangles.pointer();
}

core::vector3df CMySceneCollisionManager::getCollisionResultPosition(
    scene::ITriangleSelector* selector, const core::vector3df& position, const core::vector3df& radius,
    const core::vector3df& move, core::triangle3df& outTriangle, bool& outFalling, f32 veryCloseDistance,
    const core::vector3df& gravity)
{
    // The radius is a divisor further on, so a zero on any axis returns the position unmoved, with
    // both output arguments untouched.
    if (!selector || radius.X == 0 || radius.Y == 0 || radius.Z == 0)
        return position;
    return collideEllipsoidWithWorld(selector, position, radius, move, veryCloseDistance, gravity, outTriangle,
                                     outFalling);
}

// Converts between world units and the unit-sphere space of collideWithWorld. The caller's
// triangle is written only when there was a contact.
core::vector3df CMySceneCollisionManager::collideEllipsoidWithWorld(
    scene::ITriangleSelector* selector, const core::vector3df& position, const core::vector3df& radius,
    const core::vector3df& move, f32 veryCloseDistance, const core::vector3df&, core::triangle3df& outTriangle,
    bool& outFalling)
{
    // A new record (assignment keeps the ignore list's room).
    SCollisionData& r = m_Record;
    r = SCollisionData();
    r.radius = radius;
    r.worldVelocity = move;
    r.worldPosition = position;
    r.veryCloseDistance = veryCloseDistance;
    r.selector = selector;
    copyIds(r.ignoredTriangles, s_collision_data.ignoredTriangles);

    // With radius (2,4,2), position (10,8,6) becomes (5,2,3), and the ellipsoid a sphere of radius
    // 1.
    core::vector3df ePosition = position / radius;
    core::vector3df eVelocity = move / radius;

    const core::vector3df end = position + move;
    // The box stays in world units; it covers the start, the end and the ellipsoid's extent around
    // both.
    r.searchBox.MinEdge = minimum(position, end) - radius;
    r.searchBox.MaxEdge = maximum(position, end) + radius;

    const core::vector3df p = collideWithWorld(r, ePosition, eVelocity);

    outFalling = false;
    if (r.triangleHits != 0)
    {
        outTriangle = r.intersectionTriangle;
        // Only the caller's copy goes back to world units; the triangle and contact point in the
        // stored record stay divided by the radius.
        outTriangle.pointA *= radius;
        outTriangle.pointB *= radius;
        outTriangle.pointC *= radius;
        s_collision_data = r;
        foundCollideWithWorld = true;
    }
    // After a contact the two counts are already equal; without one the stored count can only
    // rise.
    if (r.fetchedCount > s_collision_data.fetchedCount)
        s_collision_data.fetchedCount = r.fetchedCount;
    return p * radius;
}

// Works in unit-sphere space and returns the new centre there: the full move if nothing is met,
// otherwise a point just short of the contact.
core::vector3df CMySceneCollisionManager::collideWithWorld(SCollisionData& r, core::vector3df& pos,
                                                           core::vector3df& vel)
{
    r.velocity = vel;
    r.normalizedVelocity = vel;
    r.normalizedVelocity.normalize();
    r.basePoint = pos;
    r.foundCollision = false;
    r.nearestDistance = k_largestFloat;
    if (!r.selector)
        return pos + vel;

    s32 room = 0;
    core::triangle3df* triangles = reserveTriangles(r.selector, room);
    // Emptied before the fetch, so that ids left by an earlier query are not paired with the new
    // triangles.
    g_triangle_index.set_used(0);

    core::matrix4 scale;
    // Has the selector deliver the triangles already divided by the radius, in the space of pos
    // and vel.
    scale.setScale(core::vector3df(1.0f / r.radius.X, 1.0f / r.radius.Y, 1.0f / r.radius.Z));
    s32 count = 0;
    r.selector->getTriangles(triangles, room, count, r.searchBox, &scale);
    r.fetchedCount = count;

    const u32 ids = g_triangle_index.size();
    const u32 ignored = r.ignoredTriangles.size();
    for (s32 i = 0; i < count; ++i)
    {
        // If there are fewer ids than triangles, the rest count as 0, and those are never ignored.
        const s32 id = (u32)i < ids ? g_triangle_index[(u32)i] : 0;
        bool skip = false;
        if (id != 0)
            for (u32 k = 0; k < ignored && !skip; ++k)
                skip = r.ignoredTriangles[k] == id;
        if (!skip)
            testTriangleIntersection(&r, triangles[i], id);
    }

    if (!r.foundCollision)
        return pos + vel;
    // Already closer than the margin: not moving at all avoids a step backwards.
    if (r.nearestDistance < r.veryCloseDistance)
        return pos;

    core::vector3df direction = vel;
    direction.normalize();
    // Stops the margin short of the contact: with a distance of 0.5 and a margin of 0.01 the
    // centre moves 0.49.
    core::vector3df v = direction * (r.nearestDistance - r.veryCloseDistance);
    const core::vector3df newPosition = r.basePoint + v;
    v.normalize();
    r.intersectionPoint -= v * r.veryCloseDistance;
    return newPosition;
}

// Finds when the moving unit sphere first touches one triangle, on its face, a corner or an edge,
// and keeps the contact in the record if it is nearer than those before.
void CMySceneCollisionManager::testTriangleIntersection(SCollisionData* r, const core::triangle3df& tri, int id)
{
    const core::vector3df& A = tri.pointA;
    const core::vector3df& B = tri.pointB;
    const core::vector3df& C = tri.pointC;

    // Facing away only beyond the tolerance that tells a parallel move: a
    // slide along a wall may lean away from it by a rounding error.
    const core::vector3df N = GetCollisionNormal(tri);
    if (N.dotProduct(r->normalizedVelocity) > k_parallel)
        return;

    // The centre's signed distance from the plane at the start; nv is how much it changes over the
    // whole move.
    const f32 dist = N.dotProduct(r->basePoint) - N.dotProduct(A);
    const f32 nv = N.dotProduct(r->velocity);

    bool embedded = false;
    f32 t0;
    f32 t1;
    if (std::fabs(nv) <= k_parallel)
    {
        // Moving parallel to the plane, the sphere either never reaches it or cuts it all the way,
        // so the whole move from 0 to 1 is open to contact.
        if (std::fabs(dist) >= 1.0f)
            return;
        embedded = true;
        t0 = 0.0f;
        t1 = 1.0f;
    }
    else
    {
        // The times at which the centre is one radius from the plane on either side. With dist 3
        // and nv -4 they are 1 and 0.5, so they are swapped and contact starts halfway.
        t0 = (-1.0f - dist) / nv;
        t1 = (1.0f - dist) / nv;
        if (t0 > t1)
        {
            const f32 s = t1;
            t1 = t0;
            t0 = s;
        }
        // The plane is reached only after the move's end or was left before its start.
        if (t0 > 1.0f || t1 < 0.0f)
            return;
        t0 = core::clamp(t0, 0.0f, 1.0f);
        t1 = core::clamp(t1, 0.0f, 1.0f);
    }

    bool found = false;
    f32 t = 1.0f;
    s32 kind = 0;
    core::vector3df point;

    if (!embedded)
    {
        // The point of the sphere nearest the plane, at the moment it touches.
        const core::vector3df q = r->basePoint - N + r->velocity * t0;
        const core::vector3df e1 = B - A;
        const core::vector3df e2 = C - A;
        const f32 a = e1.dotProduct(e1);
        const f32 b = e1.dotProduct(e2);
        const f32 c = e2.dotProduct(e2);
        const core::vector3df w = q - A;
        const f32 d = w.dotProduct(e1);
        const f32 e = w.dotProduct(e2);
        // Barycentric coordinates of q, left multiplied by a * c - b * b to save a division. With
        // edges (1,0,0) and (0,1,0) and w (0.25,0.25,0), x and y are 0.25 and z is -0.5, which is
        // inside.
        const f32 x = d * c - e * b;
        const f32 y = e * a - d * b;
        const f32 z = x + y - (a * c - b * b);
        // Inside when z is negative and x, y are not, by their sign bits:
        // -0.0 counts as negative.
        if ((signBits(z) & ~(signBits(x) | signBits(y))) & 0x80000000u)
        {
            found = true;
            t = t0;
            kind = 0;
            point = q;
        }
    }

    // A face contact is the earliest possible for this triangle, so corners and edges matter only
    // without one.
    if (!found)
    {
        const core::vector3df& base = r->basePoint;
        const core::vector3df& vel = r->velocity;
        const f32 velSq = vel.getLengthSQ();
        f32 root;

        // Corners, then edges, each against the earliest time found so far:
        // a later one replaces a contact only when met strictly earlier, so
        // a tie keeps the first in the order A, B, C, AB, BC, CA.
        const core::vector3df* corners[3] = {&A, &B, &C};
        for (int k = 0; k < 3; ++k)
        {
            const core::vector3df& P = *corners[k];
            // Solves for the time when the distance between centre and corner is exactly 1; b and
            // c are the terms of that quadratic, velSq its leading one.
            const f32 b = 2.0f * vel.dotProduct(base - P);
            const f32 c = (P - base).getLengthSQ() - 1.0f;
            if (getLowestRoot(velSq, b, c, t, &root))
            {
                t = root;
                kind = 1 + k;
                point = P;
                found = true;
            }
        }

        const core::vector3df* edges[3][2] = {{&A, &B}, {&B, &C}, {&C, &A}};
        for (int k = 0; k < 3; ++k)
        {
            const core::vector3df& P0 = *edges[k][0];
            const core::vector3df edge = *edges[k][1] - P0;
            const core::vector3df s = P0 - base;
            const f32 L = edge.getLengthSQ();
            const f32 ev = edge.dotProduct(vel);
            const f32 es = edge.dotProduct(s);
            // The same question for the endless line through the edge. An edge of zero length
            // makes a2 zero, which getLowestRoot refuses, so the division by L below is not
            // reached.
            const f32 a2 = L * -velSq + ev * ev;
            const f32 b2 = L * (2.0f * vel.dotProduct(s)) - 2.0f * ev * es;
            const f32 c2 = L * (1.0f - s.getLengthSQ()) + es * es;
            if (getLowestRoot(a2, b2, c2, t, &root))
            {
                // Where the contact lies along the edge, 0 at its first point and 1 at its second;
                // beyond these the line was met outside the edge.
                const f32 f = (ev * root - es) / L;
                if (f >= 0.0f && f <= 1.0f)
                {
                    t = root;
                    kind = 4 + k;
                    point = P0 + edge * f;
                    found = true;
                }
            }
        }
    }

    if (!found)
        return;

    // Counts every triangle touched, not just the nearest; the caller takes a count other than
    // zero as a contact.
    ++r->triangleHits;
    const f32 distance = t * r->velocity.getLength();
    // Strictly nearer, so of two triangles at the same distance the first one fetched stays.
    if (!r->foundCollision || distance < r->nearestDistance)
    {
        r->nearestDistance = distance;
        r->contactTime = t;
        r->embedded = embedded;
        r->intersectionPoint = point;
        r->contactKind = kind;
        r->foundCollision = true;
        r->intersectionTriangle = tri;
        r->triangleId = id;
    }
}

// Gives the smaller root lying strictly between 0 and maxR. For a = 1, b = -3, c = 2 the roots are
// 1 and 2: maxR 1.5 gives 1, while maxR 1 gives none. On failure root is not written.
bool CMySceneCollisionManager::getLowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32* root)
{
    // Not a quadratic: no root (rather than dividing 0 by 0).
    if (a == 0.0f)
        return false;
    const f32 D = b * b - 4.0f * a * c;
    if (D < 0.0f)
        return false;
    const f32 sqrtD = std::sqrt(D);
    f32 r1 = (-b - sqrtD) / (2.0f * a);
    f32 r2 = (sqrtD - b) / (2.0f * a);
    // A negative a, which the edge test passes, turns the order of the two roots around.
    if (r1 > r2)
    {
        const f32 s = r2;
        r2 = r1;
        r1 = s;
    }
    if (r1 > 0.0f && r1 < maxR)
    {
        *root = r1;
        return true;
    }
    // Reached when the first root is not usable, for example negative because the start lies
    // between the two.
    if (r2 > 0.0f && r2 < maxR)
    {
        *root = r2;
        return true;
    }
    return false;
}

// Triangles count from both sides here, as there is no facing test. The outputs are written only
// when a point is found.
bool CMySceneCollisionManager::getCollisionPoint(const core::line3df& ray, scene::ITriangleSelector* selector,
                                                 core::vector3df& outPoint, core::triangle3df& outTriangle)
{
    if (!selector)
        return false;

    s32 room = 0;
    core::triangle3df* triangles = reserveTriangles(selector, room);
    s32 count = 0;
    // No transformation is passed, so unlike in collideWithWorld the triangles are not divided by
    // a radius.
    selector->getTriangles(triangles, room, count, ray, 0);

    core::vector3df lv = ray.getVector();
    lv.normalize();
    // Starting with the line's squared length drops hits beyond its end: a line of length 10
    // accepts d up to 100.
    f32 nearest = ray.getLengthSQ();
    bool found = false;

    for (s32 i = 0; i < count; ++i)
    {
        const core::triangle3df& tri = triangles[i];
        const core::vector3df& A = tri.pointA;
        const core::vector3df& B = tri.pointB;
        const core::vector3df& C = tri.pointC;
        // A cheap test per axis that spares most distant triangles the normal and the point-inside
        // test.
        if (missesOnAxis(ray.start.X, ray.end.X, A.X, B.X, C.X) ||
            missesOnAxis(ray.start.Y, ray.end.Y, A.Y, B.Y, C.Y) ||
            missesOnAxis(ray.start.Z, ray.end.Z, A.Z, B.Z, C.Z))
            continue;

        const core::vector3df N = GetCollisionNormal(tri);
        const f32 den = N.dotProduct(lv);
        if (std::fabs(den) <= k_parallel)
            continue;

        // The start's height above the plane as one product: two large dot
        // products would cancel, and a grazing ray divides the error by a
        // small den.
        const core::vector3df P = ray.start + lv * (-N.dotProduct(ray.start - A) / den);
        if (!tri.isPointInside(P))
            continue;

        const core::vector3df toP = P - ray.start;
        const f32 d = toP.getLengthSQ();
        core::vector3df direction = toP;
        direction.normalize();
        // P lies on the ray's line, so the dot product is close to 1 ahead of the start and -1
        // behind it; the test drops hits behind. At equal distance the later triangle wins.
        if (d <= nearest && (f64)direction.dotProduct(lv) > 0.9)
        {
            outTriangle = tri;
            outPoint = P;
            found = true;
            nearest = d;
        }
    }
    return found;
}
