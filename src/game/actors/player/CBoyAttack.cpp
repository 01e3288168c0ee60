// The player's attacks: the shots of the shooting forms and the melee box
// that finds the actors an attack hits.

#include "CBoy.h"
#include "CBoyServices.h"

#include "ActorFlags.h"
#include "CLevel.h"
#include "CPlayerBullet.h"
#include "ISceneNode.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"
#include "matrix4.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{
//! The attack box's scale along the model's axes; zero for none.
vector3df AttackScale(int kind, int form, int level)
{
    switch (kind)
    {
    case ATTACK_NORMAL:
        // Only the normal attack depends on form and level; the form is tested first, so the final
        // boss level's smaller box never applies to the fat or cookie form.
        if (form == CBoy::SUB_TYPE_FAT)
            return vector3df(1.5f, 1.5f, 1.0f);
        if (form == CBoy::SUB_TYPE_COOKIE)
            return vector3df(3.8f, 3.8f, 1.0f);
        return level == LEVEL_INDEX_FINAL_BOSS ? vector3df(1.8f, 1.8f, 0.88f) : vector3df(3.8f, 3.8f, 0.88f);
    case ATTACK_HIP_LANDING:
    case ATTACK_HIP_DROP:
    case ATTACK_ROLL:
        return vector3df(1.7f, 1.7f, 1.2f);
    case ATTACK_DASH:
        return vector3df(1.3f, 1.1f, 1.1f);
    default:
        return vector3df(0.0f, 0.0f, 0.0f);
    }
}
} // namespace

// Returns the number of actors messaged, or ThrowShot's 1 or 0 when the attack becomes a shot.
// OnBoxTopFace, OnBoxUnderside and OnBoxSide call it in the middle of a physics step.
int CBoy::DoAttack(int kind)
{
    const bool shooter = m_SubType != SUB_TYPE_NORMAL && m_SubType != SUB_TYPE_FAT && m_SubType != SUB_TYPE_COOKIE;
    const bool kick = boy::same(GetCurAnimName(), "kick");
    // A kick with a target stays a melee hit even in a shooting form, as do kinds above
    // ATTACK_NORMAL.
    if (shooter && kind <= ATTACK_NORMAL && !(m_pKickTarget && kick))
        return ThrowShot();

    const aabbox3df box = AttackBox(kind);
    // These two kinds pass over everything but breakable actors.
    const bool onlyBreakable = kind == ATTACK_HIP_LANDING || kind == ATTACK_ROLL;
    CLevel* level = g_pLevel;
    if (!level)
        return 0;
    ExtraMsg extra = {};
    extra.m_Vec = m_Pos;
    // The kick animation overrides the kind passed in, and a hip landing is reported as 0.
    extra.m_Int = kick ? ATTACK_KICK : (kind == ATTACK_HIP_LANDING ? 0 : kind);
    int hits = 0;
    for (irr::u32 i = 0; i < level->m_ActiveList.size(); ++i)
    {
        CDynamicObject* a = level->m_ActiveList[i];
        if (!a || !a->m_bVisible || (onlyBreakable && !a->m_bBreakable))
            continue;
        if (!a->GetBox().intersectsWithBox(box))
            continue;
        TestSendMessage(MSG_ATTACKED, a->m_ActorUid, &extra);
        // Counts actors whose box overlapped, whatever they did with the message.
        ++hits;
    }
    return hits;
}

aabbox3df CBoy::AttackBox(int kind)
{
    aabbox3df box = GetBox();
    if (kind == ATTACK_HIP_LANDING)
        return box;

    vector3df offset(0.0f, 0.0f, 0.0f);
    if (kind == ATTACK_NORMAL)
    {
        // With a box 0.6 wide the offset is 1.2 along the facing direction, or 0.6 for the fat
        // form.
        const float c = m_BoxSize.X * 2.0f * (m_SubType == SUB_TYPE_FAT ? 0.5f : 1.0f);
        offset = m_FaceDir * c;
        offset.Z += _is_G_reverse ? -0.1f : 0.1f;
    }
    else if (kind == ATTACK_HIP_DROP)
    {
        offset.Z = SignByGravity(-0.2f * m_BoxSize.Z);
    }

    const vector3df s = AttackScale(kind, m_SubType, g_pLevel ? g_pLevel->m_nLevel : -1);
    // A zero X marks a kind without a scale: its box keeps its size and takes only the offset.
    if (s.X != 0.0f)
    {
        // Scaled about the model's origin along its own axes.
        irr::core::matrix4 model;
        if (m_pNode)
            model = m_pNode->getAbsoluteTransformation();
        else
            model.setTranslation(m_Pos);
        irr::core::matrix4 inverse;
        // If the transform can't be inverted, the box stays unscaled but is still shifted below.
        if (model.getInverse(inverse))
        {
            irr::core::matrix4 scale;
            scale.setScale(s);
            // Read right to left: into model space, scale, back to the world. A corner 0.3 from
            // the origin along X ends 1.14 away at scale 3.8.
            const irr::core::matrix4 m = model * scale * inverse;
            m.transformBoxEx(box);
        }
    }
    // Added after scaling, so the offset is not multiplied as well.
    box.MinEdge += offset;
    box.MaxEdge += offset;
    return box;
}

// Returns 1 when a shot was launched, 0 when the form has none, its motion is too young or no
// bullet was obtained.
int CBoy::ThrowShot()
{
    int kind;
    if (m_SubType == SUB_TYPE_FIRE && m_MotionTime >= 200)
        kind = BULLET_PLAYER_FIRE_BALL;
    else if (m_SubType == SUB_TYPE_SHOOT && m_MotionTime >= 50)
        kind = BULLET_PLAYER_SHOT;
    else
        return 0;
    CLevel* level = g_pLevel;
    const int uid = level ? level->GetFreeBullet(kind) : -1;
    // A negative uid also covers a null level, which is therefore not dereferenced here or below.
    CPlayerBullet* shot = uid < 0 ? nullptr : dynamic_cast<CPlayerBullet*>(level->FindObj(uid));
    if (!shot)
    {
        // A slot of another class: give it back.
        if (uid >= 0)
            level->SetBulletFree(uid);
        return 0;
    }
    const bool fireBall = kind == BULLET_PLAYER_FIRE_BALL;
    shot->m_Pos = m_Pos + vector3df(0.0f, 0.0f, SignByGravity(fireBall ? 0.5f : 0.8f));
    if (!fireBall)
        shot->m_ShotScale = CPlayerBullet::ShotScale(m_FaceDir);
    // Must follow the line that sets m_Pos, since it copies the raised start position.
    shot->m_SpawnPos = shot->m_Pos;
    shot->m_FlyTime = 0;
    shot->m_State = CPlayerBullet::STATE_FLYING;
    shot->m_ActiveRange = 8;
    shot->SetAppear(false);
    shot->m_FaceDir = m_FaceDir;
    SpecialFXManager* fx = boy::effects();
    shot->m_TrailSlot = fx ? (fireBall ? fx->m_fireBallIndex : fx->m_arrowIndex) : 0;
    return 1;
}
