#ifndef VELMORA_PATH_H
#define VELMORA_PATH_H

// Straight path segments and the base walk of an actor along them.
//
// An actor that moves along a course follows a list of `Path` segments
// built from a chain of way points (each way point's first link names the
// next one). The actor owns the list and the fields that say where it is;
// the operations below work on those fields through a `PathActor` view, so
// the actor base and the player's path graph share one implementation.

#include "irrList.h"
#include "irrTypes.h"
#include "vector3d.h"

struct WAYPOINT;
class CGameResource;

//! Default facing of an actor; the answer of a path query with no direction
//! to give.
extern const irr::core::vector3df k_right_vec;

//! A straight segment with the camera directions at its two ends.
class Path
{
public:
    //! All fields zero.
    Path();
    //! Start, end, length and unit direction (also kept in m_StartDir); the
    //! camera directions zero.
    Path(const irr::core::vector3df& start, const irr::core::vector3df& end);

    //! The point at distance d from the start, clamped to the start below 0
    //! and to the end past the length. A segment of length 0 answers its start.
    irr::core::vector3df GetPos(irr::f32 d) const;
    //! The camera direction at distance d: the normalised interpolation of
    //! the two ends' directions. A segment of length 0 answers the start's.
    irr::core::vector3df GetCamDir(irr::f32 d) const;
    //! The horizontal travel direction at distance d: for the camera
    //! direction c there, normalised (c.y, -c.x, 0).
    irr::core::vector3df GetDir(irr::f32 d) const;
    //! Distance between start and end.
    irr::f32 GetLength() const;

    irr::f32 m_fLength;
    irr::core::vector3df m_Start;
    irr::core::vector3df m_End;
    irr::core::vector3df m_Dir;      //!< unit direction start to end; zero for a segment of length 0
    irr::core::vector3df m_StartDir; //!< the direction as given at construction
    irr::core::vector3df m_CamDirStart;
    irr::core::vector3df m_CamDirEnd;
};

//! An actor's segments in travel order; whoever holds the list owns them.
typedef irr::core::list<Path*> PathList;

//! The fields of an actor that the path operations read and write. The actor
//! owns them; this names them.
struct PathActor
{
    PathList& m_PathList;
    PathList::Iterator& m_CurPath; //!< a node of m_PathList, or the end when it is empty
    irr::f32& m_PathPos;           //!< distance travelled along the current segment
    bool& m_bPathForward;
    irr::f32& m_fSpeed;            //!< units per second along the path
    irr::f32& m_Step;              //!< the frame step in seconds
    irr::core::vector3df& m_Pos;
    irr::core::vector3df& m_LastPos;
    irr::core::vector3df& m_FaceDir;
    irr::core::vector3df& m_CircleCenter;
    irr::f32& m_CircleSpeed;       //!< radians per second
    irr::core::vector3df& m_CircleAxis;
};

namespace paths
{

//! Deletes the segments of the list and empties it.
void DeletePathList(PathList& list);

//! Builds the actor's segments from the chain of way points that starts at
//! wp. Without links the actor only turns toward wp. With links a segment
//! is appended for each link followed, until the chain ends at a way point
//! without links or comes back to the start of a segment already listed
//! (closed); an open chain is then walked back to its start unless `once`.
//! Every segment of a chain that starts at a player way point carries camera
//! directions. The actor stands at wp on the first segment.
void InitializePathList(const PathActor& actor, const WAYPOINT* wp, const CGameResource* res, bool once);

//! One step along the path: the position takes the point at m_PathPos (so it
//! lags one step behind it), then m_PathPos moves by speed times step. In
//! the frame that reaches the segment's end (or start, going backward) the
//! next (previous) segment becomes current, wrapping around the list.
//! Nothing without a path.
void UpdatePos(const PathActor& actor, long dt);

//! Turns the offset from m_CircleCenter about m_CircleAxis by m_CircleSpeed
//! times dt / 1000, clockwise seen from the axis tip for a positive speed.
//! m_LastPos is left alone.
void UpdateCirclePos(const PathActor& actor, long dt);

//! Places the actor at wp, facing its first link when it has one.
void SetPathEntry(const PathActor& actor, const WAYPOINT* wp, const CGameResource* res);

} // namespace paths

#endif
