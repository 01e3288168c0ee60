#ifndef VELMORA_PLAYER_PATH_GRAPH_H
#define VELMORA_PLAYER_PATH_GRAPH_H

// The player's path graph. Every way point of the player's kind starts a
// path of its own; level scripts and gates switch the player between them,
// and every move, input and collision of the player asks the current path
// for his direction of travel. The player embeds the graph and hands it his
// path fields; the graph keeps the player's current segment (m_CurPath,
// m_PathPos) inside the current path list. Its geometry is two-dimensional:
// only x and y of positions and segment ends count.

#include "Path.h"

#include "irrMap.h"

#include <functional>

//! The player's fields that the graph reads and writes: the base's path
//! fields, his script row and his start position.
struct PlayerPathActor
{
    PathActor path;
    irr::s32& m_ScriptRow;
    irr::core::vector3df& m_SpawnPos;
};

class PlayerPathGraph
{
public:
    //! The player's part of a path switch, run by ActiveWayPoint once the
    //! new path list is found and before it becomes current: when the player
    //! stands at a gate, the gate gets MSG_GATE_ARRIVE with the list's
    //! number as the first payload word, and the player walks on by himself
    //! (MOTION_WALK_AUTO).
    typedef std::function<void(irr::s32 listNumber)> GateStep;

    explicit PlayerPathGraph(const PlayerPathActor& actor);
    //! Deletes the segments of every path list.
    ~PlayerPathGraph();

    //! Adds the path that starts at wp, unless wp is already in the graph.
    //! The script row is taken from wp while it is -1. The first path added
    //! becomes the current one, and the start position is wp's second link
    //! (zero without one).
    void AddWayPoint(const WAYPOINT* wp, const CGameResource* res);

    //! The unit travel direction at pos, from the current segment and its
    //! neighbours; with snap, pos moves onto the path (its height stays). A
    //! repeat of the last query's position answers the last direction and
    //! changes nothing. The search walks one way only; segments of length 0
    //! are passed over; with no usable segment the answer is the last
    //! direction, or k_right_vec before the first.
    irr::core::vector3df GetMoveDirThoughWayPoint(irr::core::vector3df& pos, bool snap, bool);

    //! Switches to the path list of the way point with that index in res, at
    //! its first segment that starts at the way point (the list's first when
    //! none does). gateStep runs in between. A bad index, a way point on no
    //! path or a list without number changes nothing and prints one line on
    //! standard error.
    void ActiveWayPoint(int index, const CGameResource* res, const GateStep& gateStep = GateStep());

    //! Remembers the current path list and writes its position in the store
    //! (0 for the first) into the saved game's path index.
    void SavePathList();

    //! Places the player at p and snaps him onto the current path, facing
    //! along it. (Setting the forward flag is the player's.)
    void SetPos(const irr::core::vector3df& p);

    irr::core::list<PathList> m_PathListStore;                //!< owns every segment
    irr::core::map<const WAYPOINT*, PathList*> m_PathLists;   //!< the first list through each way point
    irr::core::map<PathList*, irr::s32> m_PathListIndex;      //!< each list's number (parameter 1 of its way point)
    PathList* m_pCurPathList;
    PathList* m_pSavedPathList;
    irr::core::vector3df m_PathCachePos;
    irr::core::vector3df m_PathCacheDir;

private:
    PlayerPathGraph(const PlayerPathGraph&) = delete;
    PlayerPathGraph& operator=(const PlayerPathGraph&) = delete;

    PlayerPathActor m_Actor;
};

#endif
