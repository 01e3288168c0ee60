/*
 * Builds triangle lists for level pieces and measures their extent. The builders all go through
 * quad, which settles the winding from a wanted direction, so they need only give corners in order
 * around the face. Compound pieces start from one quad and append the others with Shape::add,
 * which renumbers the indices. Quads do not share corners.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace velmora
{
namespace formats
{

Shape& Shape::add(const Shape& other)
{
    // Taken before the vertices are appended, as it is the offset of the new ones: adding a quad
    // to a quad turns 0, 1, 2 into 4, 5, 6. The combined count must fit 16-bit indices.
    const uint16_t base = static_cast<uint16_t>(vertexCount());
    xyz.insert(xyz.end(), other.xyz.begin(), other.xyz.end());
    for (uint16_t i : other.indices)
        indices.push_back(static_cast<uint16_t>(base + i));
    return *this;
}

void Shape::bounds(const std::vector<float>& xyz, Vec3& lo, Vec3& hi)
{
    lo = hi = Vec3{0, 0, 0};
    for (size_t axis = 0; axis < 3 && axis < xyz.size(); ++axis)
    {
        // Starting from the first point keeps the origin out of the result: x values 5 and 7 give
        // 5 to 7, not 0 to 7.
        lo[axis] = hi[axis] = xyz[axis];
        for (size_t i = axis; i < xyz.size(); i += 3)
        {
            lo[axis] = std::min(lo[axis], xyz[i]);
            hi[axis] = std::max(hi[axis], xyz[i]);
        }
    }
}

Vec3 Shape::min() const
{
    Vec3 lo, hi;
    bounds(xyz, lo, hi);
    return lo;
}

Vec3 Shape::max() const
{
    Vec3 lo, hi;
    bounds(xyz, lo, hi);
    return hi;
}

namespace shape
{

namespace
{
Vec3 minus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

const float k_degree = 3.14159265358979f / 180.0f;
} // namespace

Shape quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& towards)
{
    Shape s;
    for (const Vec3* v : {&a, &b, &c, &d})
        s.xyz.insert(s.xyz.end(), v->begin(), v->end());
    // Only the first triangle is tested, so the four corners must lie in one plane. A floor 4 wide
    // and 10 long has the product 40 and keeps its order; the same corners as a ceiling give -40,
    // and both triangles swap their last two indices.
    if (dot(cross(minus(b, a), minus(c, a)), towards) >= 0.0f)
        s.indices = {0, 1, 2, 0, 2, 3};
    else
        s.indices = {0, 2, 1, 0, 3, 2};
    return s;
}

Shape floor(float y0, float y1, float z, Lane lane)
{
    return quad({lane.x0, y0, z}, {lane.x1, y0, z}, {lane.x1, y1, z}, {lane.x0, y1, z}, {0, 0, 1});
}

Shape ceiling(float y0, float y1, float z, Lane lane)
{
    return quad({lane.x0, y0, z}, {lane.x1, y0, z}, {lane.x1, y1, z}, {lane.x0, y1, z}, {0, 0, -1});
}

Shape wall(float y, float z0, float z1, Facing facing, Lane lane)
{
    return quad({lane.x0, y, z0}, {lane.x1, y, z0}, {lane.x1, y, z1}, {lane.x0, y, z1},
                {0, facing == Facing::MinusY ? -1.0f : 1.0f, 0});
}

Shape slope(float y0, float z0, float degrees, float run, Lane lane)
{
    const float y1 = y0 + run;
    // The angle must stay below 90 degrees, where the tangent has no bound; 45 degrees over a run
    // of 4 rises 4.
    const float z1 = z0 + run * std::tan(degrees * k_degree);
    return quad({lane.x0, y0, z0}, {lane.x1, y0, z0}, {lane.x1, y1, z1}, {lane.x0, y1, z1}, {0, 0, 1});
}

Shape step(float y, float z, float height, float depth, Lane lane)
{
    Shape s = wall(y, z, z + height, Facing::MinusY, lane);
    s.add(floor(y, y + depth, z + height, lane));
    return s;
}

Shape ledge(float y0, float y1, float z, float thickness, Lane lane)
{
    // The sides at lane.x0 and lane.x1 stay open, unlike those of box.
    Shape s = floor(y0, y1, z, lane);
    s.add(ceiling(y0, y1, z - thickness, lane));
    s.add(wall(y0, z - thickness, z, Facing::MinusY, lane));
    s.add(wall(y1, z - thickness, z, Facing::PlusY, lane));
    return s;
}

Shape pit(float y0, float y1, float z, float depth, Lane lane)
{
    // The sides face into the hole, opposite to a ledge's ends. No other ground is cut, so the
    // caller must leave the gap from y0 to y1.
    Shape s = wall(y0, z - depth, z, Facing::PlusY, lane);
    s.add(wall(y1, z - depth, z, Facing::MinusY, lane));
    s.add(floor(y0, y1, z - depth, lane));
    return s;
}

Shape box(const Vec3& lo, const Vec3& hi)
{
    const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    Shape s = quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
    s.add(quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}));
    s.add(quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0}));
    s.add(quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0}));
    s.add(quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0}));
    s.add(quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}));
    return s;
}

Shape strip(float y0, float y1, float z0, float z1, float x)
{
    return quad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, {1, 0, 0});
}

} // namespace shape
} // namespace formats
} // namespace velmora
