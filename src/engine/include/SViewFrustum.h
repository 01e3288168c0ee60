#ifndef VELMORA_S_VIEW_FRUSTUM_H
#define VELMORA_S_VIEW_FRUSTUM_H

#include "IVideoDriver.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "vector3d.h"

#include <cmath>

namespace irr
{
namespace scene
{

//! A camera's view volume: six planes whose normals point out of it, the box
//! around the camera position and the far corners, and the matrices it was
//! built from.
struct SViewFrustum
{
    enum VFPLANES
    {
        VF_FAR_PLANE = 0,
        VF_NEAR_PLANE,
        VF_LEFT_PLANE,
        VF_RIGHT_PLANE,
        VF_BOTTOM_PLANE,
        VF_TOP_PLANE,
        VF_PLANE_COUNT
    };

    //! Slots of the matrices beyond the driver's view, world and projection.
    enum E_TRANSFORMATION_STATE_3
    {
        ETS_VIEW_PROJECTION_3 = video::ETS_PROJECTION + 1,
        ETS_VIEW_MODEL_INVERSE_3,
        ETS_CURRENT_3,
        ETS_COUNT_3
    };

    SViewFrustum() : boundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f) {}

    //! Keeps the derived matrices in step with the one that changed: a new
    //! view renews the view-projection product and the inverse view, a new
    //! world the current matrix. Other states change nothing.
    void setTransformState(video::E_TRANSFORMATION_STATE state)
    {
        switch (state)
        {
        case video::ETS_VIEW:
            multiplyFull(Matrices[ETS_VIEW_PROJECTION_3], Matrices[video::ETS_PROJECTION], Matrices[video::ETS_VIEW]);
            Matrices[ETS_VIEW_MODEL_INVERSE_3] = Matrices[video::ETS_VIEW];
            Matrices[ETS_VIEW_MODEL_INVERSE_3].makeInverse();
            break;
        case video::ETS_WORLD:
        {
            const core::matrix4& vp = Matrices[ETS_VIEW_PROJECTION_3];
            const core::matrix4& world = Matrices[video::ETS_WORLD];
            core::matrix4& current = Matrices[ETS_CURRENT_3];
            if (vp.isIdentity())
                current = world;
            else if (world.isIdentity())
                current = vp;
            else
                multiplyFull(current, vp, world);
            break;
        }
        default:
            break;
        }
    }

    core::matrix4& getTransform(u32 state) { return Matrices[state]; }
    const core::matrix4& getTransform(u32 state) const { return Matrices[state]; }

    //! The planes from the view-projection matrix, turned to point outwards.
    void recalculatePlanes()
    {
        const core::matrix4& m = Matrices[ETS_VIEW_PROJECTION_3];
        setPlane(VF_FAR_PLANE, m[3] - m[2], m[7] - m[6], m[11] - m[10], m[15] - m[14]);
        setPlane(VF_NEAR_PLANE, m[2], m[6], m[10], m[14]);
        setPlane(VF_LEFT_PLANE, m[3] + m[0], m[7] + m[4], m[11] + m[8], m[15] + m[12]);
        setPlane(VF_RIGHT_PLANE, m[3] - m[0], m[7] - m[4], m[11] - m[8], m[15] - m[12]);
        setPlane(VF_BOTTOM_PLANE, m[3] + m[1], m[7] + m[5], m[11] + m[9], m[15] + m[13]);
        setPlane(VF_TOP_PLANE, m[3] - m[1], m[7] - m[5], m[11] - m[9], m[15] - m[13]);
    }

    //! The box around the camera position and the four far corners.
    void recalculateBoundingBox()
    {
        boundingBox.reset(cameraPosition);
        boundingBox.addInternalPoint(getFarLeftUp());
        boundingBox.addInternalPoint(getFarRightUp());
        boundingBox.addInternalPoint(getFarLeftDown());
        boundingBox.addInternalPoint(getFarRightDown());
    }

    core::vector3df getFarLeftUp() const { return corner(VF_FAR_PLANE, VF_TOP_PLANE, VF_LEFT_PLANE); }
    core::vector3df getFarRightUp() const { return corner(VF_FAR_PLANE, VF_TOP_PLANE, VF_RIGHT_PLANE); }
    core::vector3df getFarLeftDown() const { return corner(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_LEFT_PLANE); }
    core::vector3df getFarRightDown() const { return corner(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_RIGHT_PLANE); }

    const core::aabbox3d<f32>& getBoundingBox() const { return boundingBox; }

    //! True when all eight corners of the box (centre +- half extent) lie on
    //! the outer side of one of the planes, by more than the rounding
    //! tolerance; a corner on a plane keeps the box.
    bool isBoxOutside(const core::aabbox3d<f32>& box) const
    {
        const core::vector3df centre = box.getCenter();
        const core::vector3df half = box.getExtent() * 0.5f;
        // The corners take these coordinates on each axis.
        const core::vector3df low(centre.X + -half.X, centre.Y + -half.Y, centre.Z + -half.Z);
        const core::vector3df high(centre.X + half.X, centre.Y + half.Y, centre.Z + half.Z);

        for (u32 p = 0; p < VF_PLANE_COUNT; ++p)
        {
            // Rounding is monotonic, so the corner that takes the smaller
            // product on each axis has the smallest dot product as computed
            // (summed in the same order): all eight are outside exactly when
            // it is. A NaN product leaves a corner that is not outside, and
            // gives NaN here.
            const core::vector3df& n = planes[p].Normal;
            const f32 x = nearerProduct(n.X, low.X, high.X);
            const f32 y = nearerProduct(n.Y, low.Y, high.Y);
            const f32 z = nearerProduct(n.Z, low.Z, high.Z);
            if (x + y + z + planes[p].D > core::ROUNDING_ERROR_32)
                return true;
        }
        return false;
    }

    core::vector3df cameraPosition;
    core::plane3d<f32> planes[VF_PLANE_COUNT];
    core::aabbox3d<f32> boundingBox;
    core::matrix4 Matrices[ETS_COUNT_3];

private:
    //! The smaller of n * a and n * b; NaN when either is.
    static f32 nearerProduct(f32 n, f32 a, f32 b)
    {
        const f32 pa = n * a;
        const f32 pb = n * b;
        if (pa != pa || pb != pb)
            return pa + pb;
        return pa < pb ? pa : pb;
    }

    //! r = a * b with the flag clear (a flagged factor only skips work; the
    //! elements are those of the full product).
    static void multiplyFull(core::matrix4& r, const core::matrix4& a, const core::matrix4& b)
    {
        r = a * b;
        r.setDefinitelyIdentityMatrix(false);
    }

    //! A plane whose normal has no length is left as it was: it cannot be
    //! scaled and would only spread NaNs into culling.
    void setPlane(u32 i, f32 nx, f32 ny, f32 nz, f32 d)
    {
        const f32 length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length == 0.0f)
            return;
        const f32 s = -1.0f / length;
        planes[i].Normal.set(nx * s, ny * s, nz * s);
        planes[i].D = d * s;
    }

    //! Where three planes meet; (0, 0, 0) when they do not meet in a point.
    core::vector3df corner(u32 a, u32 b, u32 c) const
    {
        core::vector3df p(0.0f, 0.0f, 0.0f);
        planes[a].getIntersectionWithPlanes(planes[b], planes[c], p);
        return p;
    }
};

} // namespace scene
} // namespace irr

#endif
