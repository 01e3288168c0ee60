// The collision manager's screen side: projecting world points to the
// screen, casting rays from screen positions, and picking scene nodes by
// their bounding boxes along a ray.

#include "CMySceneCollisionManager.h"

#include <cfloat>
#include <cmath>

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"

using namespace irr;

namespace
{

const core::position2d<s32> k_nothingToProjectWith(-1000, -1000);
const core::position2d<s32> k_behindCamera(-10000, -10000);

//! A rounded screen offset as an integer. Points close to the camera plane
//! project arbitrarily far: they stay far off screen, well inside the
//! integer range (so does a point that is not a number).
s32 ScreenOffset(f32 v)
{
    // The result is added to or taken from half a view port, so this bound leaves headroom: a
    // billion plus a few thousand still fits an s32.
    const f32 limit = 1.0e9f;
    const f32 r = std::floor(0.5f + v);
    // Negated because a value that is not a number fails every comparison; testing r <= -limit
    // instead would let it reach the cast.
    if (!(r > -limit))
        return -(s32)limit;
    if (r > limit)
        return (s32)limit;
    return (s32)r;
}

//! The view port's size.
core::dimension2d<s32> ViewPortSize(const video::IVideoDriver* driver)
{
    const core::rect<s32>& vp = driver->getViewPort();
    return core::dimension2d<s32>(vp.LowerRightCorner.X - vp.UpperLeftCorner.X,
                                  vp.LowerRightCorner.Y - vp.UpperLeftCorner.Y);
}

} // namespace

core::position2d<s32> CMySceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                                   scene::ICameraSceneNode* camera)
{
    if (!m_pSceneManager || !m_pDriver)
        return k_nothingToProjectWith;
    if (!camera)
        camera = m_pSceneManager->getActiveCamera();
    if (!camera)
        return k_nothingToProjectWith;

    const core::dimension2d<s32> size = ViewPortSize(m_pDriver);
    const s32 halfW = size.Width / 2;
    const s32 halfH = size.Height / 2;

    // The product applies the view matrix to the point first, then the projection. t[3] is kept
    // for its sign and as the perspective divisor.
    core::matrix4 trans = camera->getProjectionMatrix();
    trans *= camera->getViewMatrix();
    f32 t[4];
    trans.transformVect(t, pos);
    if (t[3] < 0)
        return k_behindCamera;

    // A point exactly in the camera plane has t[3] of 0; a factor of 1 avoids dividing by it.
    const f32 z = t[3] == 0 ? 1.0f : 1.0f / t[3];
    // Projected coordinates have their origin in the middle of the view port. At 800 by 600, t[0]
    // = t[1] = 1 and t[3] = 2 give x = 400 + 200 = 600 and y = 300 - 150 = 150; y is subtracted
    // because projected Y points up.
    s32 x = halfW + ScreenOffset(z * (f32)halfW * t[0]);
    s32 y = halfH - ScreenOffset(z * (f32)halfH * t[1]);
    m_pDriver->Orientation3D_Internal2ScreenPos(x, y);
    return core::position2d<s32>(x, y);
}

core::line3d<f32> CMySceneCollisionManager::getRayFromScreenCoordinates(core::position2d<s32> pos,
                                                                        scene::ICameraSceneNode* camera)
{
    // A line of length 0 is the failure result; getSceneNodeFromScreenCoordinatesBB compares start
    // with end to notice it.
    core::line3d<f32> ln(0, 0, 0, 0, 0, 0);
    if (!m_pSceneManager)
        return ln;
    if (!camera)
        camera = m_pSceneManager->getActiveCamera();
    if (!camera)
        return ln;
    // The position is a fraction of the view port; without one there is no
    // ray to cast.
    if (!m_pDriver)
        return ln;
    const core::dimension2d<s32> size = ViewPortSize(m_pDriver);
    if (size.Width <= 0 || size.Height <= 0)
        return ln;

    const scene::SViewFrustum* f = camera->getViewFrustum();
    if (!f)
        return ln;
    // One corner and two edges span the far plane: X 200 in a width of 800 gives dx = 0.25, a
    // quarter of the way from left to right. Positions outside the view port are not clamped and
    // land beyond the edges.
    const core::vector3df farLeftUp = f->getFarLeftUp();
    const core::vector3df lr = f->getFarRightUp() - farLeftUp;
    const core::vector3df ud = f->getFarLeftDown() - farLeftUp;
    const f32 dx = (f32)pos.X / (f32)size.Width;
    const f32 dy = (f32)pos.Y / (f32)size.Height;

    ln.start = f->cameraPosition;
    // Orthogonal rays run parallel, so the start is shifted from the camera by the same offset as
    // the end is from the far plane's middle.
    if (camera->isOrthogonal())
        ln.start += lr * (dx - 0.5f) + ud * (dy - 0.5f);
    ln.end = farLeftUp + lr * dx + ud * dy;
    return ln;
}

scene::ISceneNode* CMySceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos,
                                                                                 s32 idBitMask,
                                                                                 bool noDebugObjects)
{
    const core::line3d<f32> ray = getRayFromScreenCoordinates(pos, 0);
    if (ray.start.equals(ray.end))
        return 0;
    return getSceneNodeFromRayBB(ray, idBitMask, noDebugObjects, 0);
}

scene::ISceneNode* CMySceneCollisionManager::getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask,
                                                                   bool noDebugObjects, scene::ISceneNode* root)
{
    // Starting at the largest float lets the first box hit become the pick. The root itself is not
    // tested, only what lies below it.
    f32 best = FLT_MAX;
    scene::ISceneNode* bestNode = 0;
    if (!root && m_pSceneManager)
        root = m_pSceneManager->getRootSceneNode();
    if (root)
        getPickedNodeBB(root, ray, idBitMask, noDebugObjects, best, bestNode);
    return bestNode;
}

scene::ISceneNode* CMySceneCollisionManager::getSceneNodeFromCameraBB(scene::ICameraSceneNode* camera, s32 idBitMask,
                                                                      bool noDebugObjects)
{
    if (!camera)
        return 0;
    const core::vector3df start = camera->getAbsolutePosition();
    core::vector3df along = camera->getTarget() - start;
    along.normalize();
    const core::vector3df end = start + along * camera->getFarValue();
    return getSceneNodeFromRayBB(core::line3d<f32>(start, end), idBitMask, noDebugObjects, 0);
}

// Walks the tree depth first, sharing one best distance and node by reference across all levels.
// The filters apply to each node alone: children of a hidden or masked-out node are still
// searched.
void CMySceneCollisionManager::getPickedNodeBB(scene::ISceneNode* node, const core::line3df& ray, s32 idBitMask,
                                               bool noDebugObjects, f32& outBestDistance,
                                               scene::ISceneNode*& outBestNode)
{
    const core::list<scene::ISceneNode*>& children = node->getChildren();
    for (core::list<scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
    {
        scene::ISceneNode* current = *it;
        core::matrix4 toObject;
        // A node that flattens space has no object space to take the ray
        // into: it cannot be picked, though its children still can.
        if (current->isVisible() && (!noDebugObjects || !current->isDebugObject()) &&
            (idBitMask == 0 || (current->getID() & idBitMask) != 0) &&
            current->getAbsoluteTransformation().getInverse(toObject))
        {
            // The box is axis-aligned only in the node's own space, so the ray is taken there. It
            // is a copy because siblings and children need the world ray.
            core::line3df local = ray;
            toObject.transformVect(local.start);
            toObject.transformVect(local.end);
            const core::aabbox3df& box = current->getBoundingBox();
            if (box.intersectsWithLine(local))
            {
                // A node ranks by the squared distance from the ray's start to its box's farthest
                // corner, which favours a small box over a larger one around it. From the origin,
                // X 4 to 6 with Y and Z -1 to 1 scores 36 + 1 + 1 = 38; X 0 to 10 with Y and Z -5
                // to 5 scores 150.
                f32 distance = 0;
                for (int c = 0; c < 8; ++c)
                {
                    const core::vector3df corner((c & 4) ? box.MaxEdge.X : box.MinEdge.X,
                                                 (c & 1) ? box.MaxEdge.Y : box.MinEdge.Y,
                                                 (c & 2) ? box.MaxEdge.Z : box.MinEdge.Z);
                    const f32 d = local.start.getDistanceFromSQ(corner);
                    if (d > distance)
                        distance = d;
                }
                // Strictly less, so on a tie the node visited first stays.
                if (distance < outBestDistance)
                {
                    outBestDistance = distance;
                    outBestNode = current;
                }
            }
        }
        getPickedNodeBB(current, ray, idBitMask, noDebugObjects, outBestDistance, outBestNode);
    }
}
