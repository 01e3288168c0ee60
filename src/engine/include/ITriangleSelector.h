#ifndef VELMORA_I_TRIANGLE_SELECTOR_H
#define VELMORA_I_TRIANGLE_SELECTOR_H

#include "IReferenceCounted.h"
#include "aabbox3d.h"
#include "line3d.h"
#include "matrix4.h"
#include "triangle3d.h"

namespace irr
{
namespace scene
{

//! A source of triangles for collision and picking. Each query copies at most
//! arraySize triangles, transformed into world space (and by transform when
//! not null), and reports how many it wrote.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
    virtual s32 getTriangleCount() const = 0;

    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::matrix4* transform = 0) const = 0;

    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const = 0;

    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::line3d<f32>& line, const core::matrix4* transform = 0) const = 0;
};

} // namespace scene
} // namespace irr

#endif
