/*
 * Represents a segment by its two endpoints and works out length, middle and nearest point from
 * them on demand. Nothing is cached, so start and end may be changed directly, through setLine or
 * through the operators at any time. Adding or subtracting a vector shifts both ends by the same
 * amount.
 */
#ifndef VELMORA_LINE3D_H
#define VELMORA_LINE3D_H

#include "vector3d.h"

namespace irr
{
namespace core
{

//! A segment from start to end.
template <class T> class line3d
{
public:
    line3d() : start(0, 0, 0), end(1, 1, 1) {}
    line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
    line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) {}

    line3d<T> operator+(const vector3d<T>& p) const { return line3d<T>(start + p, end + p); }
    line3d<T>& operator+=(const vector3d<T>& p) { start += p; end += p; return *this; }
    line3d<T> operator-(const vector3d<T>& p) const { return line3d<T>(start - p, end - p); }
    line3d<T>& operator-=(const vector3d<T>& p) { start -= p; end -= p; return *this; }

    bool operator==(const line3d<T>& o) const
    {
        // Direction does not count: a segment equals its reverse, so two equal segments can still
        // give opposite getVector() results.
        return (start == o.start && end == o.end) || (end == o.start && start == o.end);
    }
    bool operator!=(const line3d<T>& o) const { return !(*this == o); }

    void setLine(T xa, T ya, T za, T xb, T yb, T zb) { start.set(xa, ya, za); end.set(xb, yb, zb); }
    void setLine(const vector3d<T>& s, const vector3d<T>& e) { start.set(s); end.set(e); }
    void setLine(const line3d<T>& line) { start.set(line.start); end.set(line.end); }

    T getLength() const { return start.getDistanceFrom(end); }
    T getLengthSQ() const { return start.getDistanceFromSQ(end); }
    vector3d<T> getMiddle() const { return (start + end) * (T)0.5; }
    vector3d<T> getVector() const { return end - start; }

    //! Assumes point lies on the line through start and end.
    bool isPointBetweenStartAndEnd(const vector3d<T>& point) const { return point.isBetweenPoints(start, end); }

    //! The point of the segment nearest to point.
    vector3d<T> getClosestPoint(const vector3d<T>& point) const
    {
        vector3d<T> c = point - start;
        vector3d<T> v = end - start;
        const T d = v.getLength();
        // A segment without length has no direction to project on, and the division below needs d
        // to be non-zero.
        if (d == 0)
            return start;
        v /= d;
        // With v at unit length, t is the distance along the segment to the foot of the
        // perpendicular. From (0, 0, 0) to (10, 0, 0), point (4, 3, 0) gives t = 4 and the result
        // (4, 0, 0); point (12, 3, 0) gives t = 12, past d, so end is returned.
        const T t = v.dotProduct(c);
        if (t < (T)0.0)
            return start;
        if (t > d)
            return end;
        v *= t;
        return start + v;
    }

    vector3d<T> start;
    vector3d<T> end;
};

typedef line3d<f32> line3df;
typedef line3d<s32> line3di;

} // namespace core
} // namespace irr

#endif
