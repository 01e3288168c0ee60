#ifndef VELMORA_AABBOX3D_H
#define VELMORA_AABBOX3D_H

#include "line3d.h"
#include "plane3d.h"

namespace irr
{
namespace core
{

//! Axis-aligned box from its minimum to its maximum corner.
template <class T> class aabbox3d
{
public:
    aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
    aabbox3d(const vector3d<T>& min, const vector3d<T>& max) : MinEdge(min), MaxEdge(max) {}
    explicit aabbox3d(const vector3d<T>& init) : MinEdge(init), MaxEdge(init) {}
    aabbox3d(T minx, T miny, T minz, T maxx, T maxy, T maxz)
        : MinEdge(minx, miny, minz), MaxEdge(maxx, maxy, maxz)
    {
    }

    bool operator==(const aabbox3d<T>& o) const { return MinEdge == o.MinEdge && o.MaxEdge == MaxEdge; }
    bool operator!=(const aabbox3d<T>& o) const { return !(*this == o); }

    //! Makes the box the single given point.
    void reset(T x, T y, T z)
    {
        MaxEdge.set(x, y, z);
        MinEdge = MaxEdge;
    }
    void reset(const aabbox3d<T>& initValue) { *this = initValue; }
    void reset(const vector3d<T>& initValue)
    {
        MaxEdge = initValue;
        MinEdge = initValue;
    }

    void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }
    //! Grows the maximum on each axis the point exceeds, then the minimum on
    //! each axis the point falls below.
    void addInternalPoint(T x, T y, T z)
    {
        if (x > MaxEdge.X)
            MaxEdge.X = x;
        if (y > MaxEdge.Y)
            MaxEdge.Y = y;
        if (z > MaxEdge.Z)
            MaxEdge.Z = z;
        if (x < MinEdge.X)
            MinEdge.X = x;
        if (y < MinEdge.Y)
            MinEdge.Y = y;
        if (z < MinEdge.Z)
            MinEdge.Z = z;
    }
    //! Grows by the other box's maximum corner, then by its minimum corner.
    void addInternalBox(const aabbox3d<T>& b)
    {
        addInternalPoint(b.MaxEdge);
        addInternalPoint(b.MinEdge);
    }

    //! Bounds included: boxes that only touch intersect.
    bool intersectsWithBox(const aabbox3d<T>& other) const
    {
        return MinEdge.X <= other.MaxEdge.X && MinEdge.Y <= other.MaxEdge.Y && MinEdge.Z <= other.MaxEdge.Z &&
               MaxEdge.X >= other.MinEdge.X && MaxEdge.Y >= other.MinEdge.Y && MaxEdge.Z >= other.MinEdge.Z;
    }

    //! True when this box lies wholly inside other, bounds included.
    bool isFullInside(const aabbox3d<T>& other) const
    {
        return MinEdge.X >= other.MinEdge.X && MinEdge.Y >= other.MinEdge.Y && MinEdge.Z >= other.MinEdge.Z &&
               MaxEdge.X <= other.MaxEdge.X && MaxEdge.Y <= other.MaxEdge.Y && MaxEdge.Z <= other.MaxEdge.Z;
    }

    //! Bounds included.
    bool isPointInside(const vector3d<T>& p) const
    {
        return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y &&
               p.Z >= MinEdge.Z && p.Z <= MaxEdge.Z;
    }
    //! Bounds excluded.
    bool isPointTotalInside(const vector3d<T>& p) const
    {
        return p.X > MinEdge.X && p.X < MaxEdge.X && p.Y > MinEdge.Y && p.Y < MaxEdge.Y && p.Z > MinEdge.Z &&
               p.Z < MaxEdge.Z;
    }

    bool intersectsWithLine(const line3d<T>& line) const
    {
        return intersectsWithLine(line.getMiddle(), line.getVector().normalize(), (T)(line.getLength() * 0.5));
    }
    //! Separating-axis test of the segment middle +- vect * halflength.
    bool intersectsWithLine(const vector3d<T>& linemiddle, const vector3d<T>& linevect, T halflength) const
    {
        const vector3d<T> e = getExtent() * (T)0.5;
        const vector3d<T> t = getCenter() - linemiddle;
        if ((std::fabs(t.X) > e.X + halflength * std::fabs(linevect.X)) ||
            (std::fabs(t.Y) > e.Y + halflength * std::fabs(linevect.Y)) ||
            (std::fabs(t.Z) > e.Z + halflength * std::fabs(linevect.Z)))
            return false;
        T r = e.Y * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.Y);
        if (std::fabs(t.Y * linevect.Z - t.Z * linevect.Y) > r)
            return false;
        r = e.X * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.X);
        if (std::fabs(t.Z * linevect.X - t.X * linevect.Z) > r)
            return false;
        r = e.X * (T)std::fabs(linevect.Y) + e.Y * (T)std::fabs(linevect.X);
        if (std::fabs(t.X * linevect.Y - t.Y * linevect.X) > r)
            return false;
        return true;
    }

    //! FRONT or BACK when the whole box is on that side of the plane, else
    //! CLIPPED.
    EIntersectionRelation3D classifyPlaneRelation(const plane3d<T>& plane) const
    {
        vector3d<T> nearPoint(MaxEdge);
        vector3d<T> farPoint(MinEdge);
        if (plane.Normal.X > (T)0)
        {
            nearPoint.X = MinEdge.X;
            farPoint.X = MaxEdge.X;
        }
        if (plane.Normal.Y > (T)0)
        {
            nearPoint.Y = MinEdge.Y;
            farPoint.Y = MaxEdge.Y;
        }
        if (plane.Normal.Z > (T)0)
        {
            nearPoint.Z = MinEdge.Z;
            farPoint.Z = MaxEdge.Z;
        }
        if (plane.Normal.dotProduct(nearPoint) + plane.D > (T)0)
            return ISREL3D_FRONT;
        if (plane.Normal.dotProduct(farPoint) + plane.D > (T)0)
            return ISREL3D_CLIPPED;
        return ISREL3D_BACK;
    }

    vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / 2; }
    //! Maximum minus minimum corner.
    vector3d<T> getExtent() const { return MaxEdge - MinEdge; }

    //! The eight corners into edges[0..7]: corner i takes the maximum X when
    //! bit 2 of i is set, the maximum Y for bit 1 and the maximum Z for bit 0.
    void getEdges(vector3d<T>* edges) const
    {
        for (int i = 0; i < 8; ++i)
            edges[i].set((i & 4) ? MaxEdge.X : MinEdge.X, (i & 2) ? MaxEdge.Y : MinEdge.Y,
                         (i & 1) ? MaxEdge.Z : MinEdge.Z);
    }

    bool isEmpty() const { return MinEdge.equals(MaxEdge); }

    //! Swaps coordinates so that the minimum corner is the smaller on each axis.
    void repair()
    {
        T t;
        if (MinEdge.X > MaxEdge.X) { t = MinEdge.X; MinEdge.X = MaxEdge.X; MaxEdge.X = t; }
        if (MinEdge.Y > MaxEdge.Y) { t = MinEdge.Y; MinEdge.Y = MaxEdge.Y; MaxEdge.Y = t; }
        if (MinEdge.Z > MaxEdge.Z) { t = MinEdge.Z; MinEdge.Z = MaxEdge.Z; MaxEdge.Z = t; }
    }

    //! this * d + other * (1 - d), corner by corner.
    aabbox3d<T> getInterpolated(const aabbox3d<T>& other, f32 d) const
    {
        const f32 inv = 1.0f - d;
        return aabbox3d<T>((other.MinEdge * inv) + (MinEdge * d), (other.MaxEdge * inv) + (MaxEdge * d));
    }

    T getVolume() const
    {
        const vector3d<T> e = getExtent();
        return e.X * e.Y * e.Z;
    }
    T getArea() const
    {
        const vector3d<T> e = getExtent();
        return 2 * (e.X * e.Y + e.X * e.Z + e.Y * e.Z);
    }

    vector3d<T> MinEdge;
    vector3d<T> MaxEdge;
};

typedef aabbox3d<f32> aabbox3df;
typedef aabbox3d<s32> aabbox3di;

} // namespace core
} // namespace irr

#endif
