/*
 * Keeps a rectangle as two corners and computes size, area and centre from them on each call. The
 * constructors store the corners as given, so a rectangle can be inverted; isValid detects that
 * and repair reorders it. The point and overlap tests compare the corners as they stand and so
 * expect an ordered rectangle. Moving, clipping and growing by a point change the corners in
 * place.
 */
#ifndef VELMORA_RECT_H
#define VELMORA_RECT_H

#include "dimension2d.h"
#include "position2d.h"

namespace irr
{
namespace core
{

//! Axis-aligned rectangle from its upper-left to its lower-right corner
//! (32-bit integers or floats).
template <class T> class rect
{
public:
    rect() : UpperLeftCorner(0, 0), LowerRightCorner(0, 0) {}
    rect(T x, T y, T x2, T y2) : UpperLeftCorner(x, y), LowerRightCorner(x2, y2) {}
    rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
        : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight)
    {
    }
    rect(const position2d<T>& pos, const dimension2d<T>& size)
        : UpperLeftCorner(pos), LowerRightCorner(pos.X + size.Width, pos.Y + size.Height)
    {
    }

    rect<T> operator+(const position2d<T>& pos) const
    {
        rect<T> r(*this);
        return r += pos;
    }
    rect<T>& operator+=(const position2d<T>& pos)
    {
        UpperLeftCorner += pos;
        LowerRightCorner += pos;
        return *this;
    }
    rect<T> operator-(const position2d<T>& pos) const
    {
        rect<T> r(*this);
        return r -= pos;
    }
    rect<T>& operator-=(const position2d<T>& pos)
    {
        UpperLeftCorner -= pos;
        LowerRightCorner -= pos;
        return *this;
    }

    bool operator==(const rect<T>& o) const
    {
        return UpperLeftCorner == o.UpperLeftCorner && LowerRightCorner == o.LowerRightCorner;
    }
    bool operator!=(const rect<T>& o) const { return !(*this == o); }

    // The plain difference of the corners, negative when they are inverted. An integer rectangle
    // from 0 to 10 has width 10, although isPointInside accepts the 11 positions 0 to 10.
    T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
    T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }
    // Inversion on one axis makes this negative, but on both axes the signs cancel, so a positive
    // area does not prove that isValid() holds.
    T getArea() const { return getWidth() * getHeight(); }
    dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }
    position2d<T> getCenter() const
    {
        // Integer centres are rounded toward zero: edges 0 and 5 give 2, edges -3 and 0 give -1.
        // The sum of the two edges has to fit in T.
        return position2d<T>((UpperLeftCorner.X + LowerRightCorner.X) / 2,
                             (UpperLeftCorner.Y + LowerRightCorner.Y) / 2);
    }

    //! Inside with all four edges included.
    bool isPointInside(const position2d<T>& pos) const
    {
        return UpperLeftCorner.X <= pos.X && UpperLeftCorner.Y <= pos.Y && LowerRightCorner.X >= pos.X &&
               LowerRightCorner.Y >= pos.Y;
    }

    //! True when the two rectangles overlap by more than an edge.
    bool isRectCollided(const rect<T>& other) const
    {
        // The comparisons are strict, so (0, 0)-(10, 10) and (10, 0)-(20, 10), which share only
        // the edge X = 10, do not collide, although isPointInside accepts (10, 5) for both.
        return LowerRightCorner.Y > other.UpperLeftCorner.Y && UpperLeftCorner.Y < other.LowerRightCorner.Y &&
               LowerRightCorner.X > other.UpperLeftCorner.X && UpperLeftCorner.X < other.LowerRightCorner.X;
    }

    //! Cuts this rectangle to the other; a rectangle wholly outside ends empty.
    void clipAgainst(const rect<T>& other)
    {
        if (other.LowerRightCorner.X < LowerRightCorner.X)
            LowerRightCorner.X = other.LowerRightCorner.X;
        if (other.LowerRightCorner.Y < LowerRightCorner.Y)
            LowerRightCorner.Y = other.LowerRightCorner.Y;
        if (other.UpperLeftCorner.X > UpperLeftCorner.X)
            UpperLeftCorner.X = other.UpperLeftCorner.X;
        if (other.UpperLeftCorner.Y > UpperLeftCorner.Y)
            UpperLeftCorner.Y = other.UpperLeftCorner.Y;
        // Without overlap the steps above leave the corners crossed. Clipping (0, 0)-(10, 10) to
        // (20, 20)-(30, 30) moves the upper-left corner to (20, 20); pulling it back to (10, 10)
        // gives zero size instead of a negative one.
        if (UpperLeftCorner.Y > LowerRightCorner.Y)
            UpperLeftCorner.Y = LowerRightCorner.Y;
        if (UpperLeftCorner.X > LowerRightCorner.X)
            UpperLeftCorner.X = LowerRightCorner.X;
    }

    //! Swaps corners so that the upper-left one is the smaller on each axis.
    void repair()
    {
        // Each axis is put in order on its own, so a rectangle inverted only in X keeps its Y
        // values.
        if (LowerRightCorner.X < UpperLeftCorner.X)
        {
            const T t = LowerRightCorner.X;
            LowerRightCorner.X = UpperLeftCorner.X;
            UpperLeftCorner.X = t;
        }
        if (LowerRightCorner.Y < UpperLeftCorner.Y)
        {
            const T t = LowerRightCorner.Y;
            LowerRightCorner.Y = UpperLeftCorner.Y;
            UpperLeftCorner.Y = t;
        }
    }

    bool isValid() const
    {
        // Equal corners pass, so an empty rectangle counts as valid.
        return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y;
    }

    void addInternalPoint(const position2d<T>& p) { addInternalPoint(p.X, p.Y); }
    void addInternalPoint(T x, T y)
    {
        // The rectangle only grows to take in the point, and what it already covers stays. A
        // default rectangle covers (0, 0), so adding (5, 5) gives (0, 0)-(5, 5); to bound a set of
        // points, start with both corners on the first one.
        if (x > LowerRightCorner.X)
            LowerRightCorner.X = x;
        if (y > LowerRightCorner.Y)
            LowerRightCorner.Y = y;
        if (x < UpperLeftCorner.X)
            UpperLeftCorner.X = x;
        if (y < UpperLeftCorner.Y)
            UpperLeftCorner.Y = y;
    }

    position2d<T> UpperLeftCorner;
    position2d<T> LowerRightCorner;
};

typedef rect<f32> rectf;
typedef rect<s32> recti;

} // namespace core
} // namespace irr

#endif
