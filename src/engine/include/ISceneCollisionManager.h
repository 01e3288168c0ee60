#ifndef VELMORA_I_SCENE_COLLISION_MANAGER_H
#define VELMORA_I_SCENE_COLLISION_MANAGER_H

#include "IReferenceCounted.h"
#include "line3d.h"
#include "position2d.h"
#include "triangle3d.h"
#include "vector3d.h"

namespace irr
{
namespace scene
{

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

//! Geometric queries against triangle selectors and the scene: the first
//! triangle a segment meets, how far an ellipsoid moves before it touches a
//! triangle, and conversions between screen and world for picking.
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneCollisionManager() {}

    //! The nearest point where the segment meets one of the selector's
    //! triangles, and that triangle; false when it meets none.
    virtual bool getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
                                   core::vector3df& outCollisionPoint, core::triangle3df& outTriangle) = 0;

    //! Where an ellipsoid at position with the given radii ends when it moves
    //! by move against the selector's triangles, kept veryCloseDistance away
    //! from the first contact. outTriangle receives the contact's triangle.
    virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& position,
                                                       const core::vector3df& radius, const core::vector3df& move,
                                                       core::triangle3df& outTriangle, bool& outFalling,
                                                       f32 veryCloseDistance, const core::vector3df& gravity) = 0;

    // Picking and screen conversion. Without an implementation they answer
    // as with nothing to project with: the zero line, a point far off screen,
    // no node.
    virtual core::line3d<f32> getRayFromScreenCoordinates(core::position2d<s32> /*pos*/,
                                                         ICameraSceneNode* /*camera*/ = 0)
    {
        return core::line3d<f32>(0, 0, 0, 0, 0, 0);
    }
    virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df /*pos*/,
                                                                     ICameraSceneNode* /*camera*/ = 0)
    {
        return core::position2d<s32>(-1000, -1000);
    }
    virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> /*pos*/, s32 /*idBitMask*/ = 0,
                                                            bool /*noDebugObjects*/ = false)
    {
        return 0;
    }
    virtual ISceneNode* getSceneNodeFromRayBB(core::line3d<f32> /*ray*/, s32 /*idBitMask*/ = 0,
                                              bool /*noDebugObjects*/ = false, ISceneNode* /*root*/ = 0)
    {
        return 0;
    }
    virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* /*camera*/, s32 /*idBitMask*/ = 0,
                                                 bool /*noDebugObjects*/ = false)
    {
        return 0;
    }
};

} // namespace scene
} // namespace irr

#endif
