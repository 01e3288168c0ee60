// Screen orientation: the base's accessors, the 3D transforms used by the
// camera and the picking code, and the 2D clipping of textured rectangles.
#include "CNullDriver.h"

#include <cmath>

namespace irr
{
namespace video
{

void CNullDriver::setOrthoOrientation(E_ORTHO_ORIENTATION)
{
}

E_ORTHO_ORIENTATION CNullDriver::getOrthoOrientation() const
{
    return EOO_0;
}

void CNullDriver::setOrientation3D(E_ORTHO_ORIENTATION)
{
}

E_ORTHO_ORIENTATION CNullDriver::getOrientation3D() const
{
    return EOO_0;
}

namespace
{
// The one position map of both directions, by the 3D orientation over the
// view port's size.
void mapPosition(const IVideoDriver& driver, s32& x, s32& y)
{
    const core::rect<s32>& vp = driver.getViewPort();
    const s32 w = vp.LowerRightCorner.X - vp.UpperLeftCorner.X;
    const s32 h = vp.LowerRightCorner.Y - vp.UpperLeftCorner.Y;
    const s32 ox = x;
    const s32 oy = y;
    switch (driver.getOrientation3D())
    {
    case EOO_90:
        x = oy;
        y = h - ox;
        break;
    case EOO_180:
        x = w - ox;
        y = h - oy;
        break;
    case EOO_270:
        x = w - oy;
        y = ox;
        break;
    default:
        break;
    }
}
} // namespace

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
    mapPosition(*this, x, y);
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
    // The same map as the other direction (its own inverse only for 0 and 2).
    mapPosition(*this, x, y);
}

void CNullDriver::Orientation3DViewTransform(f32* M, s32 orientation)
{
    if (orientation == EOO_90 || orientation == EOO_270)
        for (u32 i = 0; i < 16; i += 4)
        {
            const f32 t = M[i];
            M[i] = M[i + 1];
            M[i + 1] = t;
        }
    if (orientation == EOO_180 || orientation == EOO_270)
        for (u32 i = 1; i < 16; i += 4)
            M[i] = -M[i];
    if (orientation == EOO_90 || orientation == EOO_180)
        for (u32 i = 0; i < 16; i += 4)
            M[i] = -M[i];
}

void CNullDriver::Orientation3DProjectionTransform(f32* M, s32 orientation)
{
    if (orientation != EOO_90 && orientation != EOO_270)
        return;
    // Widen the field of view for the landscape aspect 480/320.
    const f32 half = std::atan(1.0f / M[5]);
    const f32 aspect = M[5] / M[0];
    const f32 fov = 2.0f * half;
    const f32 wide = 2.0f * std::atan(std::tan(fov * 0.5f) * 480.0f / 320.0f);
    M[5] = (f32)(1.0 / std::tan((f64)(wide * 0.5f)));
    M[0] = M[5] / aspect;
}

namespace
{
// Moves one edge of the destination to the clip limit. The texture
// coordinate of that edge moves toward the opposite one by the same
// fraction, and the corner colours m0 and m1 of that edge slide toward k0
// and k1, the corners across the rectangle from them.
void cutEdge(s32& edge, s32 limit, s32 opposite, f32& tex, f32 texOpposite, SColor* colors, u32 k0,
             u32 m0, u32 k1, u32 m1)
{
    // The span is empty only with an inverted clip rectangle.
    const s32 span = edge - opposite;
    const f32 f = span != 0 ? (f32)(edge - limit) / (f32)span : 0.0f;
    tex = tex + f * (texOpposite - tex);
    if (colors)
    {
        colors[m0] = colors[k0].getInterpolated(colors[m0], f);
        colors[m1] = colors[k1].getInterpolated(colors[m1], f);
    }
    edge = limit;
}
} // namespace

bool CNullDriver::clip(core::rect<s32>& dest, core::rect<f32>& tex, const core::rect<s32>& clipRect,
                       SColor* colors)
{
    core::position2d<s32>& ul = dest.UpperLeftCorner;
    core::position2d<s32>& lr = dest.LowerRightCorner;
    const core::position2d<s32>& cul = clipRect.UpperLeftCorner;
    const core::position2d<s32>& clr = clipRect.LowerRightCorner;
    core::position2d<f32>& tul = tex.UpperLeftCorner;
    core::position2d<f32>& tlr = tex.LowerRightCorner;

    if (ul.X > clr.X || ul.Y > clr.Y || lr.X < cul.X || lr.Y < cul.Y)
        return false;

    // Colours: 0 upper-left, 1 lower-left, 2 lower-right, 3 upper-right.
    // Edges are cut right, bottom, left, top, each on what the last left.
    if (clr.X < lr.X)
        cutEdge(lr.X, clr.X, ul.X, tlr.X, tul.X, colors, 0, 3, 1, 2);
    if (clr.Y < lr.Y)
        cutEdge(lr.Y, clr.Y, ul.Y, tlr.Y, tul.Y, colors, 0, 1, 3, 2);
    if (cul.X > ul.X)
        cutEdge(ul.X, cul.X, lr.X, tul.X, tlr.X, colors, 3, 0, 2, 1);
    if (cul.Y > ul.Y)
        cutEdge(ul.Y, cul.Y, lr.Y, tul.Y, tlr.Y, colors, 1, 0, 2, 3);
    return true;
}

} // namespace video
} // namespace irr
