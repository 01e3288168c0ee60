#ifndef VELMORA_FORMATS_SHAPES_H
#define VELMORA_FORMATS_SHAPES_H

// Triangle shapes of test levels and models, in world units: a level runs
// along y, z points up, and its pieces span a lane of x. Every triangle
// (v0, v1, v2) has the normal (v1 - v0) x (v2 - v0) pointing out of the
// solid side (a floor winds counter-clockwise seen from above), so the
// collision queries see floors as ground, walls as walls and so on.
//
//   formats::Shape ground = formats::shape::floor(-5, 60, 0);
//   ground.add(formats::shape::wall(20, 0, 4, formats::shape::Facing::MinusY));

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora
{
namespace formats
{

typedef std::array<float, 3> Vec3;

struct Shape
{
    //! x, y, z of each vertex.
    std::vector<float> xyz;
    //! Three 16-bit vertex indices a triangle.
    std::vector<uint16_t> indices;

    //! Appends the other shape's triangles.
    Shape& add(const Shape& other);
    size_t vertexCount() const { return xyz.size() / 3; }
    size_t triangleCount() const { return indices.size() / 3; }
    //! Smallest and largest corner (the origin for no vertex).
    Vec3 min() const;
    Vec3 max() const;
    //! The smallest and largest corner of the points x, y, z, ...
    static void bounds(const std::vector<float>& xyz, Vec3& lo, Vec3& hi);
};

namespace shape
{

//! The x extent of a level piece.
struct Lane
{
    float x0 = -2.0f;
    float x1 = 2.0f;
};

//! The side a wall shows.
enum class Facing
{
    MinusY,
    PlusY
};

//! The quad a, b, c, d (in order around it) as two triangles wound so that
//! their normal points along `towards`.
Shape quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& towards);
//! Ground at height z over y0..y1, normal up.
Shape floor(float y0, float y1, float z, Lane lane = Lane());
//! A ceiling at height z over y0..y1, normal down.
Shape ceiling(float y0, float y1, float z, Lane lane = Lane());
//! A wall across the lane at y from z0 up to z1.
Shape wall(float y, float z0, float z1, Facing facing, Lane lane = Lane());
//! Ground tilted by degrees from the floor: from height z0 at y0 it rises
//! along +y over `run` units of y (falls for negative degrees).
Shape slope(float y0, float z0, float degrees, float run, Lane lane = Lane());
//! A step up at y: its riser from z to z + height facing -y, and its tread
//! at z + height from y to y + depth.
Shape step(float y, float z, float height, float depth, Lane lane = Lane());
//! A platform over y0..y1: its top at z, its underside thickness lower and
//! its two ends (facing -y at y0, +y at y1).
Shape ledge(float y0, float y1, float z, float thickness, Lane lane = Lane());
//! A hole in the ground at height z from y0 to y1, depth deep: the two
//! sides facing into it and its bottom.
Shape pit(float y0, float y1, float z, float depth, Lane lane = Lane());
//! A closed box from lo to hi, faces out.
Shape box(const Vec3& lo, const Vec3& hi);
//! An upright strip in the plane x over y0..y1 and z0..z1 facing +x, the
//! side from which the game camera looks at a level.
Shape strip(float y0, float y1, float z0, float z1, float x);

} // namespace shape
} // namespace formats
} // namespace velmora

#endif
