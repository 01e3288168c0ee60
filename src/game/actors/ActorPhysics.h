#ifndef VELMORA_ACTOR_PHYSICS_H
#define VELMORA_ACTOR_PHYSICS_H

// What the actor physics step and its collision queries hand to the hooks:
// the result globals of the last query, the candidate array of the actor
// queries, and the result codes beyond the level's COL_ bits.

#include "aabbox3d.h"
#include "triangle3d.h"
#include "vector3d.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

class CDynamicObject;

enum
{
    //! A contact with another actor's box.
    COL_ACTOR_BOX = 0x40000,
    //! A contact with another actor's triangles.
    COL_ACTOR_MESH = 0x80000,
    //! The level's ground bits (ground, steep, glue, nail, rolls, ice, light).
    COL_GROUND_BITS = 0x3759,
    //! Codes of OnInvalidPosition.
    INVALID_POS_FIRST = 0x100001,
    INVALID_POS_STUCK = 0x100002,
    INVALID_POS_MOVED = 0x100003,
    //! Room of the candidate array.
    TOUCHABLE_LIST_SIZE = 128,
    //! Earlier positions GetLastValidPos may offer.
    LAST_VALID_POS_MAX = 31
};

//! Where the actor stops.
extern irr::core::vector3df _out_new_pos;
//! The contact point (the base position at the contact for level contacts).
extern irr::core::vector3df _out_col_pt;
//! Unit normal of the surface hit.
extern irr::core::vector3df _out_normal;
//! The triangle hit (zero for box contacts).
extern irr::core::triangle3df _out_tri;
//! _out_new_pos - m_Pos.
extern irr::core::vector3df _out_new_speed;
//! The actor hit.
extern CDynamicObject* _out_touched;
//! Results of testCollision and testDynamicWithAABBox.
extern irr::core::vector3df _out_test_col_pt;
extern irr::core::triangle3df _out_test_tri;
extern CDynamicObject* _out_test_touched;
extern int _phy_test_col_index;
//! Candidates of the current actor query, filtered in place (null = dropped).
extern CDynamicObject* _touchable_list[TOUCHABLE_LIST_SIZE];
extern int _touchable_list_size;
//! The pass under way: 0 horizontal, 1 vertical, 2 both moves.
extern int _phy_update_flag;
//! OR of the result bits, and collision iterations, of the current pass.
extern int _phy_col_flag;
extern int _phy_update_loop;

//! Every global above back to zero (for tests).
void ResetPhysicsState();

//! A box moved by d at each of the sub-steps 1..k; when swept, the box at a
//! sub-step also takes in where it was one sub-step before. Made once for
//! all the candidates of a sweep.
class CSubStepSweep
{
public:
    CSubStepSweep(const irr::core::aabbox3df& box, const irr::core::vector3df& d, int k, bool swept);
    //! The first sub-step at which the box touches other (bounds
    //! included), 0 for none.
    int FirstContact(const irr::core::aabbox3df& other) const;
    //! False only when other lies outside the hull of the whole sweep, so
    //! that no sub-step meets it: a cheap test without branches to run
    //! before FirstContact over many candidates.
    bool MayTouch(const irr::core::aabbox3df& other) const
    {
#if defined(__SSE2__)
        // Min edges against the hull's max edges and negated max edges
        // against its negated min edges, so that one "<=" serves all six
        // sides at once; negation is exact and a NaN fails either way.
        const float* f = reinterpret_cast<const float*>(&other);
        const __m128 low = _mm_xor_ps(_mm_loadu_ps(f), m_FlipLow);      // min x y z, -max x
        const __m128 high = _mm_xor_ps(_mm_loadu_ps(f + 2), m_FlipHigh); // min z, max x, -max y z
        const int inside =
            _mm_movemask_ps(_mm_cmple_ps(low, m_LimitLow)) | (_mm_movemask_ps(_mm_cmple_ps(high, m_LimitHigh)) << 4);
        return !m_HullValid | ((inside & 0xCF) == 0xCF);
#else
        // Every test evaluated (&, not &&): far candidates miss on any axis,
        // which a chain of branches mispredicts.
        return !m_HullValid ||
               ((m_Hull.MinEdge.X <= other.MaxEdge.X) & (m_Hull.MinEdge.Y <= other.MaxEdge.Y) &
                (m_Hull.MinEdge.Z <= other.MaxEdge.Z) & (m_Hull.MaxEdge.X >= other.MinEdge.X) &
                (m_Hull.MaxEdge.Y >= other.MinEdge.Y) & (m_Hull.MaxEdge.Z >= other.MinEdge.Z));
#endif
    }

private:
    //! Boxes of the first sub-steps kept made.
    enum { KEPT = 4 };
    irr::core::aabbox3df At(int i) const;
    bool LeadingPast(const irr::core::aabbox3df& at, const irr::core::aabbox3df& other) const;
    //! First sub-step past every leading side, from an estimate checked
    //! against the sub-steps' own boxes, with its box in at; 0 when the
    //! check fails.
    int EstimatedLeading(const irr::core::aabbox3df& other, irr::core::aabbox3df& at) const;
    int SearchedLeading(const irr::core::aabbox3df& other) const;

    irr::core::aabbox3df m_Box;
    irr::core::vector3df m_D;
    int m_K;
    bool m_Swept;
    //! Every edge moves one way only as the sub-step grows (finite values).
    bool m_Monotone;
    //! m_Hull holds every sub-step's box (monotone, at least one sub-step).
    bool m_HullValid;
    //! 1 / d on each axis moved along, for the estimates.
    double m_InvD[3];
    //! The trailing sides of sub-step 1 with the leading sides of sub-step k:
    //! every sub-step's box lies inside it (when monotone).
    irr::core::aabbox3df m_Hull;
    irr::core::aabbox3df m_At[KEPT];
#if defined(__SSE2__)
    //! The hull's sides and sign flips in the lanes MayTouch compares.
    __m128 m_LimitLow, m_LimitHigh, m_FlipLow, m_FlipHigh;
#endif
};

#endif
