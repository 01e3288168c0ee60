#ifndef VELMORA_PATH_CHAIN_H
#define VELMORA_PATH_CHAIN_H

// The chain of way points that a path follows: from a way point along each
// one's first link.

#include <set>
#include <vector>

struct WAYPOINT;
class CGameResource;

namespace paths
{

struct Chain
{
    //! The way points in link order. When the chain comes back to a way
    //! point already walked, that way point ends the list a second time.
    std::vector<const WAYPOINT*> points;
    bool closed = false; //!< it came back
};

//! Walks from wp along first links until a way point without links or the
//! first way point met twice, so a chain that loops still ends.
Chain walkChain(const WAYPOINT* wp, const CGameResource* res);

} // namespace paths

#endif
