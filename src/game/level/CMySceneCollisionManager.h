#ifndef VELMORA_C_MY_SCENE_COLLISION_MANAGER_H
#define VELMORA_C_MY_SCENE_COLLISION_MANAGER_H

#include "ISceneCollisionManager.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{
class ISceneManager;
} // namespace scene
namespace video
{
class IVideoDriver;
} // namespace video
} // namespace irr

//! The normal the collision queries use for a stored triangle:
//! (C - A) x (B - A), normalised (left as it is when of length 0).
irr::core::vector3df GetCollisionNormal(const irr::core::triangle3df& triangle);

//! The game's collision manager: one step of an ellipsoid swept against a
//! selector's triangles (in the space where the ellipsoid is a unit sphere),
//! and the first triangle a segment meets. An ellipsoid hit replaces the
//! shared record s_collision_data.
class CMySceneCollisionManager : public irr::scene::ISceneCollisionManager
{
public:
    //! One ellipsoid test: the move, the nearest contact and what was
    //! fetched. Ellipsoid space unless said otherwise.
    struct SCollisionData
    {
        SCollisionData();
        SCollisionData(const SCollisionData& other);
        //! Copies every field; the ignore list is copied into the room this
        //! record already has, so a grown record copies without allocating.
        SCollisionData& operator=(const SCollisionData& other);

        irr::core::vector3df radius;             //!< ellipsoid radii, world units
        irr::core::vector3df worldVelocity;      //!< requested move, world units
        irr::core::vector3df worldPosition;      //!< ellipsoid centre, world units
        irr::core::vector3df velocity;
        irr::core::vector3df normalizedVelocity; //!< the move itself when of length 0
        irr::core::vector3df basePoint;          //!< centre at the start of the step
        irr::core::aabbox3df searchBox;          //!< world box the move sweeps
        bool foundCollision;
        //! The nearest contact came from a plane the move runs parallel to
        //! while the sphere already cuts it.
        bool embedded;
        //! 0 face, 1-3 corner A, B, C, 4-6 edge AB, BC, CA.
        irr::s32 contactKind;
        irr::f32 contactTime;                    //!< fraction of the move
        irr::f32 nearestDistance;
        irr::core::vector3df intersectionPoint;
        irr::core::triangle3df intersectionTriangle;
        irr::s32 triangleId;                     //!< 0 when the selector gives no ids
        irr::s32 triangleHits;                   //!< every triangle touched in the step
        irr::s32 fetchedCount;
        irr::f32 veryCloseDistance;
        irr::scene::ITriangleSelector* selector; //!< not owned
        irr::core::array<irr::s32> ignoredTriangles;
    };

    //! The driver is grabbed when not null; the scene manager is not.
    CMySceneCollisionManager(irr::scene::ISceneManager* smgr, irr::video::IVideoDriver* driver);
    ~CMySceneCollisionManager();

    bool getCollisionPoint(const irr::core::line3df& ray, irr::scene::ITriangleSelector* selector,
                           irr::core::vector3df& outCollisionPoint, irr::core::triangle3df& outTriangle) override;

    //! The position unchanged for a null selector or a radius with a 0
    //! component (nothing else happens); else collideEllipsoidWithWorld.
    irr::core::vector3df getCollisionResultPosition(irr::scene::ITriangleSelector* selector,
                                                    const irr::core::vector3df& position,
                                                    const irr::core::vector3df& radius,
                                                    const irr::core::vector3df& move,
                                                    irr::core::triangle3df& outTriangle, bool& outFalling,
                                                    irr::f32 veryCloseDistance,
                                                    const irr::core::vector3df& gravity) override;

    //! The ellipsoid step in world units. Gravity is not used and outFalling
    //! is always false.
    irr::core::vector3df collideEllipsoidWithWorld(irr::scene::ITriangleSelector* selector,
                                                   const irr::core::vector3df& position,
                                                   const irr::core::vector3df& radius,
                                                   const irr::core::vector3df& move, irr::f32 veryCloseDistance,
                                                   const irr::core::vector3df& gravity,
                                                   irr::core::triangle3df& outTriangle, bool& outFalling);

    //! One step from pos by vel, both in ellipsoid space; the new position.
    irr::core::vector3df collideWithWorld(SCollisionData& record, irr::core::vector3df& pos,
                                          irr::core::vector3df& vel);

    //! Sweeps the unit sphere of the record against one triangle and keeps
    //! the contact when it is the nearest so far.
    void testTriangleIntersection(SCollisionData* record, const irr::core::triangle3df& triangle, int id);

    //! The smaller root of a x^2 + b x + c strictly between 0 and maxR.
    static bool getLowestRoot(irr::f32 a, irr::f32 b, irr::f32 c, irr::f32 maxR, irr::f32* root);

    //! The segment from the camera (null: the active one) through the view
    //! port position to the far plane; the zero line when there is nothing
    //! to cast it with.
    irr::core::line3d<irr::f32> getRayFromScreenCoordinates(irr::core::position2d<irr::s32> pos,
                                                            irr::scene::ICameraSceneNode* camera = 0) override;
    //! Where the point shows through the camera (null: the active one), in
    //! the driver's screen orientation; (-1000, -1000) with nothing to
    //! project with, (-10000, -10000) for a point behind the camera.
    irr::core::position2d<irr::s32> getScreenCoordinatesFrom3DPosition(
        irr::core::vector3df pos, irr::scene::ICameraSceneNode* camera = 0) override;

    // The node whose bounding box the ray (from a screen position, from the
    // camera along its view, or given) meets with the nearest far corner.
    // Only visible nodes are picked, debug objects not when noDebugObjects,
    // and with a non-zero mask only nodes whose id shares a bit with it.
    irr::scene::ISceneNode* getSceneNodeFromScreenCoordinatesBB(irr::core::position2d<irr::s32> pos,
                                                                irr::s32 idBitMask = 0,
                                                                bool noDebugObjects = false) override;
    irr::scene::ISceneNode* getSceneNodeFromRayBB(irr::core::line3d<irr::f32> ray, irr::s32 idBitMask = 0,
                                                  bool noDebugObjects = false,
                                                  irr::scene::ISceneNode* root = 0) override;
    irr::scene::ISceneNode* getSceneNodeFromCameraBB(irr::scene::ICameraSceneNode* camera, irr::s32 idBitMask = 0,
                                                     bool noDebugObjects = false) override;

    //! Searches the children of node (and theirs) for a better pick.
    void getPickedNodeBB(irr::scene::ISceneNode* node, const irr::core::line3df& ray, irr::s32 idBitMask,
                         bool noDebugObjects, irr::f32& outBestDistance, irr::scene::ISceneNode*& outBestNode);

private:
    irr::scene::ISceneManager* m_pSceneManager;
    irr::video::IVideoDriver* m_pDriver;
    //! Receives the selector's triangles for each test; only ever grows.
    irr::core::array<irr::core::triangle3df> m_Triangles;
    //! The record of the ellipsoid test under way, kept so that its ignore
    //! list keeps its room between tests.
    SCollisionData m_Record;

    //! Makes room for the selector's triangles; the pointer to write to.
    irr::core::triangle3df* reserveTriangles(irr::scene::ITriangleSelector* selector, irr::s32& room);
};

#endif
