/*
 * Gives the mobs, and some other actors, common steps for finding the player, sending contact
 * messages, querying the ground and changing a mob's look or life cycle. The functions keep no
 * state of their own: they read the current level through CDynamicObject::g_pLevel and change only
 * the actor passed in. Without a level or player the queries return null, 0 or false, and the
 * message helpers send nothing.
 */
#include "MobSupport.h"

#include "CBoy.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "CStone.h"
#include "ISceneNode.h"
#include "Scene3d.h"
#include "line3d.h"

using irr::core::vector3df;

namespace mobs
{

// The kinds are separate bits, so a Probe result can be masked with this. The extern declaration
// in the header is what makes the constant visible to other files.
const int k_groundKinds =
    COL_GROUND | COL_GLUE_GROUND | COL_NAIL_GROUND | COL_LEFT_ROLL | COL_RIGHT_ROLL | COL_ICE_GROUND | COL_LIGHT_GROUND;

void PlayOnce(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}

// An exact test, used as a guard before normalising; a very short vector still counts as a
// direction.
bool IsZero(const vector3df& v)
{
    return v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f;
}

vector3df Flat(const vector3df& v)
{
    // Dropping z before normalising keeps the length 1: (3, 4, 5) gives (0.6, 0.8, 0).
    vector3df d(v.X, v.Y, 0.0f);
    if (!IsZero(d))
        d.normalize();
    return d;
}

irr::core::aabbox3df Moved(irr::core::aabbox3df b, const vector3df& d)
{
    b.MinEdge += d;
    b.MaxEdge += d;
    return b;
}

// Can be null while Player() is not, when the player is of another class.
CBoy* Boy()
{
    CLevel* level = CDynamicObject::g_pLevel;
    return level ? dynamic_cast<CBoy*>(level->m_pPlayer) : nullptr;
}

CDynamicObject* Player()
{
    CLevel* level = CDynamicObject::g_pLevel;
    return level ? level->m_pPlayer : nullptr;
}

void HurtPlayer(CDynamicObject& mob)
{
    CDynamicObject* player = Player();
    if (!player)
        return;
    ExtraMsg extra = {};
    extra.m_Vec = mob.m_Pos;
    extra.m_Int = 0;
    mob.SendMsg(MSG_HURT_PLAYER, player->m_ActorUid, &extra);
}

void StompPlayer(CDynamicObject& mob, bool zeroPayload)
{
    CDynamicObject* player = Player();
    if (!player)
        return;
    ExtraMsg extra = {};
    mob.SendMsg(MSG_STOMPED, player->m_ActorUid, zeroPayload ? &extra : nullptr);
}

// Without a scene hit and tri are left untouched, so read them only when the result is not 0.
int Probe(const vector3df& from, const vector3df& to, vector3df& hit, irr::core::triangle3df& tri)
{
    CLevel* level = CDynamicObject::g_pLevel;
    if (!level || !level->m_pScene)
        return 0;
    irr::core::line3df line(from, to);
    return level->m_pScene->GetCollisionGround(line, hit, tri, false);
}

bool PlayerAhead(const CDynamicObject& mob)
{
    CDynamicObject* player = Player();
    if (!player)
        return false;
    vector3df d = player->m_Pos - mob.m_Pos;
    if (!IsZero(d))
        d.normalize();
    // True for less than 90 degrees off the facing: facing (1, 0, 0) with the player at offset (3,
    // 4, 0) gives 0.6. Exactly sideways, or at the same position, gives 0 and so false.
    return mob.m_FaceDir.dotProduct(d) > 0.0f;
}

CDynamicObject* FirstOverlapping(const CDynamicObject& self, const irr::core::aabbox3df& box,
                                 const std::function<bool(const CDynamicObject&)>& test)
{
    CLevel* level = CDynamicObject::g_pLevel;
    if (!level)
        return nullptr;
    const irr::core::array<CDynamicObject*>& list = level->m_ActiveList;
    for (irr::u32 i = 0; i < list.size(); ++i)
    {
        CDynamicObject* a = list[i];
        // The result is the first match in list order, not the nearest. The box comes last, so it
        // is fetched only for actors that passed the other tests.
        if (a != &self && a->m_bActive && test(*a) && box.intersectsWithBox(a->GetBox()))
            return a;
    }
    return nullptr;
}

void DropStone(CStone& stone)
{
    stone.m_SpawnParam = 1;
    stone.m_ExtSpeed = vector3df();
    stone.m_Speed.Z = 0.0f;
    stone.m_LastPos = vector3df();
    stone.StartAnim("stone_good", true);
}

void HangStone(CStone& stone)
{
    // With model box edges at -0.5 and 0.5 the stone starts 1 unit lower.
    stone.m_Pos.Z -= stone.m_ModelBox.MaxEdge.Z - stone.m_ModelBox.MinEdge.Z;
    stone.m_SpawnParam = 1;
    stone.m_MoveVel = vector3df();
    stone.m_LastPos = vector3df();
    stone.StartAnim("stone_good", true);
}

// Mirroring one axis reverses the triangles' winding, so the culled side must be swapped or the
// mesh would show its inside. Call it once per mob: a second call turns the scales back but leaves
// the culling swapped.
void TurnUpsideDown(CDynamicObject& mob)
{
    if (mob.m_pNode)
    {
        vector3df s = mob.m_pNode->getScale();
        s.Z = -s.Z;
        mob.m_pNode->setScale(s);
    }
    mob.m_Scale.Z = -mob.m_Scale.Z;
    if (mob.m_pMeshNode && mob.m_pMeshNode->getMaterialCount() > 0)
    {
        irr::video::SMaterial& m = mob.m_pMeshNode->getMaterial(0);
        m.BackfaceCulling = false;
        m.FrontfaceCulling = true;
    }
}

void HideWhenClipEnds(CDynamicObject& mob)
{
    if (!mob.IsCurAnimFinished())
        return;
    mob.SetAppear(false);
    mob.m_State = ACTOR_STATE_HIDDEN;
}

void MarkIfHidden(CDynamicObject& mob)
{
    if (mob.m_State == ACTOR_STATE_HIDDEN)
        mob.m_bWasHidden = true;
}

// Does the restart in the mob's own update, after MarkIfHidden has only left a note. Clearing the
// mark keeps it to one restart for each reactivation.
void RestartIfMarked(CDynamicObject& mob)
{
    if (!mob.m_bWasHidden)
        return;
    mob.ReInit();
    mob.m_bWasHidden = false;
}

const vector3df k_noPos(10000.0f, 10000.0f, 10000.0f);

} // namespace mobs
