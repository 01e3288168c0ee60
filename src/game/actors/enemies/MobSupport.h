#ifndef VELMORA_MOB_SUPPORT_H
#define VELMORA_MOB_SUPPORT_H

// Small helpers the mob classes share: sounds, the player, contact
// messages and the level's ground query.

#include <functional>

#include "CDynamicObject.h"
#include "CGameResource.h"
#include "WaypointKinds.h"
#include "aabbox3d.h"
#include "triangle3d.h"
#include "vector3d.h"

class CBoy;
class CStone;

namespace mobs
{

//! The level's ground kinds of a collision result.
extern const int k_groundKinds;

//! Plays the sound once at full volume.
void PlayOnce(int id);
bool IsZero(const irr::core::vector3df& v);
//! v normalised in x and y with z 0; zero stays zero.
irr::core::vector3df Flat(const irr::core::vector3df& v);
//! The box moved by d.
irr::core::aabbox3df Moved(irr::core::aabbox3df b, const irr::core::vector3df& d);
//! The level's player as CBoy, or null.
CBoy* Boy();
//! The level's player, or null.
CDynamicObject* Player();
//! MSG_HURT_PLAYER from the mob with its position and 0.
void HurtPlayer(CDynamicObject& mob);
//! MSG_STOMPED from the mob; with zeroPayload a zero payload, else none.
void StompPlayer(CDynamicObject& mob, bool zeroPayload);
//! The level's ground query of the segment: its bits (0 without a scene).
int Probe(const irr::core::vector3df& from, const irr::core::vector3df& to, irr::core::vector3df& hit,
          irr::core::triangle3df& tri);
//! Whether the player lies ahead of the mob (facing . unit direction > 0).
bool PlayerAhead(const CDynamicObject& mob);

//! The first active actor of the level's active list, other than self,
//! that passes test and whose box overlaps box (bounds included); null for
//! none.
CDynamicObject* FirstOverlapping(const CDynamicObject& self, const irr::core::aabbox3df& box,
                                 const std::function<bool(const CDynamicObject&)>& test);
//! A stone that drops straight down when released, still, "stone_good".
void DropStone(CStone& stone);
//! An upside-down mob's stone: lowered by the height of its own model box,
//! then falling, still, "stone_good".
void HangStone(CStone& stone);
//! Hangs the mob under a ceiling: its root node's and its box's z scale
//! negated, the first material culling front faces instead of back faces.
void TurnUpsideDown(CDynamicObject& mob);
//! A dying mob whose clip has ended is hidden (state ACTOR_STATE_HIDDEN).
void HideWhenClipEnds(CDynamicObject& mob);
//! A mob's ReUpdate: the level re-activates it while it is hidden, so it is
//! marked (m_bWasHidden) to start again.
void MarkIfHidden(CDynamicObject& mob);
//! The hidden state's frame: a mob marked by MarkIfHidden re-initialises
//! itself and is unmarked.
void RestartIfMarked(CDynamicObject& mob);
//! The links of a mob's way point in order, those that exist: one of kind
//! WP_PLATFORM goes to host, one of kind WP_PATH_POINT to pathPoint, others
//! are passed over.
template <class Host, class PathPoint>
void ForEachLink(const WAYPOINT* wp, const CGameResource* res, Host host, PathPoint pathPoint)
{
    if (!wp || !res)
        return;
    for (int k = 0; k < wp->linkCount; ++k)
    {
        WAYPOINT* linked = res->GetLinkedWaypoint(wp, k);
        if (!linked)
            continue;
        if (linked->kind == WP_PLATFORM)
            host(*linked);
        else if (linked->kind == WP_PATH_POINT)
            pathPoint(*linked);
    }
}
//! CallAttackSFX's marker for "no burst at a position".
extern const irr::core::vector3df k_noPos;

} // namespace mobs

#endif
