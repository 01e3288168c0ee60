#ifndef VELMORA_E_PRIMITIVE_TYPES_H
#define VELMORA_E_PRIMITIVE_TYPES_H

namespace irr
{
namespace scene
{

//! How a vertex list is assembled into primitives.
enum E_PRIMITIVE_TYPE
{
    EPT_POINTS = 0,
    EPT_LINE_STRIP = 1,
    EPT_LINE_LOOP = 2,
    EPT_LINES = 3,
    EPT_TRIANGLE_STRIP = 4,
    EPT_TRIANGLE_FAN = 5,
    EPT_TRIANGLES = 6,
    EPT_QUAD_STRIP = 7,
    EPT_QUADS = 8,
    EPT_POLYGON = 9,
    EPT_POINT_SPRITES = 10
};

} // namespace scene
} // namespace irr

#endif
