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

//! A source of world-space triangles for collision and picking. The game's
//! own selectors derive from it too.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
    virtual ~ITriangleSelector() {}

    //! Number of triangles the selector holds.
    virtual s32 getTriangleCount() const = 0;

    //! Writes at most arraySize triangles, each taken through transform
    //! (when not null), and tells how many were written.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::matrix4* transform = 0) const = 0;

    //! The triangles near a box.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const = 0;

    //! The triangles near a line.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::line3d<f32>& line, const core::matrix4* transform = 0) const = 0;
};

} // namespace scene
} // namespace irr

#endif
