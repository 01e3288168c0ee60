/*
 * Drives the dragon that carries the wizard: Update steps through numbered states, and Tail closes
 * each frame with contact damage, the wizard's seat, the walk and the clock. The attack cycle
 * hangs on m_Phase, which Walk reads: 0 and 1 lead to throwing the wizard's mobs 4 and 5, 2 makes
 * the wizard call, and 3 starts the laser states 5 to 7, after which it is 0 again. Crushing hits
 * break in with state 8, or with the fall of state 9. State 1 waits hidden until a caller sets
 * another state.
 */
#include "CBossDragon.h"

#include <cstring>

#include "BossRules.h"
#include "CBossWizard.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMob.h"
#include "CSfxPlayer.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "RidingCommon.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{
const int k_sfxLaser = 158;
const int k_sfxWalk = 159;
const int k_sfxHurt = 154;
const float k_walkSpeed = 1.8f;
//! The model's walk box reaches 6 units less far along y than its mesh.
const float k_boxCut = 6.0f;
const float k_faintHeight = 0.57f;

//! A throwable mob still flying or running off. A missing entry, or one
//! that is no mob (it has no thrown state), counts as busy: never thrown.
bool Busy(const CDynamicObject* m)
{
    return !dynamic_cast<const CMob*>(m) || m->m_State == CMob::MOB_THROWN || m->m_State == CMob::MOB_RUNNING_OFF;
}

//! Brings the absolute transformations from root down to n up to date:
//! a node out of view is not updated by the scene, and its bones and boxes
//! would be read where it stood when it left the view.
void UpdateChain(irr::scene::ISceneNode* root, irr::scene::ISceneNode* n)
{
    irr::scene::ISceneNode* chain[32];
    int count = 0;
    for (irr::scene::ISceneNode* p = n; p && count < 32; p = p->getParent())
    {
        chain[count++] = p;
        if (p == root)
            break;
    }
    // The chain was collected from n upward and is updated from its far end, because each absolute
    // transformation builds on its parent's.
    while (count > 0)
        chain[--count]->updateAbsolutePosition(false);
}

//! The absolute position of the named node of root; false without it.
bool NodePos(irr::scene::ISceneNode* root, const char* name, vector3df& out)
{
    irr::scene::ISceneNode* n = root ? root->getSceneNodeFromName(name) : nullptr;
    if (!n)
        return false;
    UpdateChain(root, n);
    out = n->getAbsolutePosition();
    return true;
}
} // namespace

CBossDragon::CBossDragon(int typeId)
    : CEnemy(typeId), m_StateTime(0), m_Lives(0), m_MobIndex(0), m_Phase(0), m_WizardWaypointId(0),
      m_pWizard(nullptr)
{
    m_State = 0;
    m_ActiveRange = boss::k_bossRange;
    for (int id : {k_sfxLaser, k_sfxWalk, k_sfxHurt})
        objects::Preload(id);
}

void CBossDragon::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (!wp)
        return;
    // Searches from the last link to the first and keeps the id of the first that resolves; state
    // 0 of Update looks the wizard up by it.
    for (int k = wp->linkCount - 1; k >= 0; --k)
        if (WAYPOINT* link = riding::Linked(wp, res, k))
        {
            m_WizardWaypointId = link->id;
            return;
        }
}

void CBossDragon::UpdateBBox()
{
    CEnemy::UpdateBBox();
    // This counts on the base building the box anew on each call, or the cut would add up. Tail
    // adds it back for the contact test.
    m_Box.MaxEdge.Y -= k_boxCut;
}

void CBossDragon::SetState(int state)
{
    switch (state)
    {
    case 1:
        SetAppear(false);
        break;
    case 2:
        StartAnim("walk", true);
        break;
    case 3:
    case 4:
        StartAnim("mouth_open", false);
        break;
    case 5:
        StartAnim("dragon_launch_laser", false);
        break;
    case 6:
        StartAnim("mouth_jet", false);
        break;
    case 7:
        StartAnim("dragon_close_mouth", false);
        break;
    case 9:
        StartAnim("falling", false);
        break;
    case 10:
        StartAnim("rise", false);
        break;
    default:
        break;
    }
    // m_Phase and m_MobIndex are not touched here, so changing state does not by itself lose the
    // place in the attack cycle.
    m_State = state;
    m_StateTime = 0;
}

CDynamicObject* CBossDragon::WizardMob(int i) const
{
    return m_pWizard ? m_pWizard->Mob(i) : nullptr;
}

bool CBossDragon::MobBusy(int i) const
{
    return Busy(WizardMob(i));
}

void CBossDragon::Throw()
{
    CMob* m = dynamic_cast<CMob*>(WizardMob(m_MobIndex + 4));
    // Busy is also true for null, so m is a valid mob from here on.
    if (Busy(m))
        return;
    // Without its mouth bone the dragon throws from its own position.
    vector3df mouth;
    if (!NodePos(m_pNode, "Bone04", mouth))
        mouth = m_Pos;
    m->SetAppear(true);
    m->StartAnim("idle", true);
    m->m_Pos = mouth + k_left_vec * 2.0f + k_down_vec;
    if (CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr)
        m->m_Pos.X = player->m_Pos.X;
    m->m_Speed.Z = 0.0f;
    // Index 0 is thrown at 2.5 units per second, index 1 at 5.5.
    m->m_MoveVel = k_left_vec * (3.0f * static_cast<float>(m_MobIndex) + 2.5f);
    m->m_FaceDir = k_left_vec;
    m->m_PatrolTo = CBossWizard::fixPos[5];
    m->m_State = CMob::MOB_THROWN;
    m->m_ActionTime = 0;
    m->UpdateDisplayMatrix();
}

void CBossDragon::Laser()
{
    irr::scene::ISceneNode* box = m_pNode ? m_pNode->getSceneNodeFromName("Box02") : nullptr;
    irr::scene::ISceneNode* mesh = box ? box->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH) : nullptr;
    if (!mesh)
        return;
    UpdateChain(m_pNode, mesh);
    aabbox3df laser = mesh->getTransformedBoundingBox();
    // A unit comes off the top and the bottom, so a beam box from z 0 to 4 hurts only between 1
    // and 3.
    laser.MinEdge.Z += 1.0f;
    laser.MaxEdge.Z -= 1.0f;
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (player && laser.intersectsWithBox(player->GetBox()))
        mobs::HurtPlayer(*this);
}

void CBossDragon::DoAttack(int kind)
{
    if (kind == 0)
        Throw();
    else if (kind == 1)
        Laser();
}

void CBossDragon::CallWizardFire()
{
    // The wizard's riding state throws his fires when this clip ends.
    if (m_pWizard)
        m_pWizard->StartAnim("call_l", false);
    // With the clock at 0 and phase 3, Walk starts the laser 3000 ms after this call, with or
    // without a wizard.
    m_StateTime = 0;
    m_Phase = 3;
}

void CBossDragon::Walk()
{
    // A walk that finds the dragon still hidden, as state 1 leaves it, is its entrance: it
    // appears, the blackout ends and the cycle starts from phase 0.
    const bool hidden = m_pNode ? !m_pNode->isVisible() : !m_bVisible;
    if (hidden)
    {
        SetAppear(true);
        m_bHarmful = false;
        if (CMainGame* game = getGame(); game && game->m_pHUD)
            game->m_pHUD->m_blackout = 0;
        if (m_pWizard)
            m_pWizard->SetState(11);
        m_Phase = 0;
    }
    // The wait depends on the phase: 2 calls the wizard from 2000 ms on, 3 goes to the laser from
    // 3000, and 0 and 1 wait for 4000 before a throw.
    const int t = m_StateTime;
    if (t < 2000)
        return;
    if (t < 3000)
    {
        if (m_Phase == 2)
            CallWizardFire();
        return;
    }
    if (t < 4000)
    {
        if (m_Phase == 3)
            SetState(5);
        else if (m_Phase == 2)
            CallWizardFire();
        return;
    }
    switch (m_Phase)
    {
    case 0:
        m_MobIndex = 0;
        [[fallthrough]];
    case 1:
        if (m_MobIndex == 0)
        {
            // Phase 1 with index 0 comes from a hit that reset the index.
            if (MobBusy(4))
            {
                // A busy mob is passed over, not waited for. From phase 0 the other mob gets its
                // turn on the next frame; from phase 1 the throws end and the wizard's call
                // follows.
                m_Phase = m_Phase == 0 ? 1 : 2;
                m_MobIndex = 1;
            }
            else
                SetState(3);
        }
        else if (MobBusy(5))
        {
            m_Phase = 2;
            m_MobIndex = 2;
        }
        else
            SetState(4);
        break;
    case 2:
        CallWizardFire();
        break;
    case 3:
        SetState(5);
        break;
    default:
        break;
    }
}

void CBossDragon::Flash(int t)
{
    irr::scene::ISceneNode* box = m_pNode ? m_pNode->getSceneNodeFromName("Box01") : nullptr;
    irr::scene::ISceneNode* mesh = box ? box->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH) : nullptr;
    if (!mesh || mesh->getMaterialCount() == 0)
        return;
    // The colour stays in the material until it is written again, so a flash has to end with a
    // negative t, which puts back white.
    const irr::video::SColor c = t < 0 ? boss::White() : boss::FlashColour(t, boss::k_flashPeriod);
    irr::video::SMaterial& material = mesh->getMaterial(0);
    material.Ambient = c;
    material.Diffuse = c;
    material.Emissive = c;
}

void CBossDragon::Update(long dt)
{
    CEnemy::Update(dt);
    // Taken once before the switch, so a clip started by a step is judged on the next frame at the
    // earliest.
    const bool clipDone = !m_pTimeline || IsCurAnimFinished();
    switch (m_State)
    {
    case 0:
    {
        StartAnim("walk", true);
        SetAppear(false);
        m_MobIndex = 0;
        m_Lives = 3;
        m_bHarmful = false;
        m_StateTime = 0;
        m_Phase = 0;
        // This may stay null: the uses of m_pWizard in this class test it, and its mobs then count
        // as busy, so the cycle goes on without throws.
        m_pWizard = g_pLevel ? g_pLevel->FindObjAs<CBossWizard>(g_pLevel->GetObjUidOnWaypiont(m_WizardWaypointId))
                             : nullptr;
        if (m_pWizard)
            m_pWizard->m_pDragon = this;
        // Set once for the fight; Tail decides frame by frame whether it is applied.
        m_MoveVel = k_left_vec * k_walkSpeed;
        SetState(1);
        break;
    }
    case 2:
        Walk();
        break;
    case 3:
    case 4:
        if (m_StateTime >= 500 && m_StateTime < 1000)
        {
            DoAttack(0);
            // Moving the clock to 1000 closes the window, so one entry throws once. Both counters
            // go up even when Throw found the mob busy.
            m_StateTime = 1000;
            ++m_Phase;
            ++m_MobIndex;
        }
        // After the first throw a free mob 5 follows at once; a busy one sends the dragon back to
        // walking, and Walk tries it again later.
        if (clipDone)
            SetState(m_State == 3 && !MobBusy(5) ? 4 : 2);
        break;
    case 5:
        if (m_StateTime > 500 && !CSfxPlayer::m_instance.IsSfxPlaying(k_sfxLaser))
            mobs::PlayOnce(k_sfxLaser);
        if (clipDone)
            SetState(6);
        break;
    case 6:
        if (clipDone)
            SetState(7);
        DoAttack(1);
        if (m_StateTime % 100 <= 49 && g_pLevel)
            g_pLevel->m_Camera.ShakeScreen(0, true, 0.1f, 2);
        break;
    case 7:
        if (clipDone)
        {
            m_Phase = 0;
            SetState(2);
        }
        break;
    case 8:
        Flash(m_StateTime);
        StartAnim("walk", false);
        if (m_StateTime >= 1000)
        {
            SetState(2);
            // The index goes back to 0 but m_Phase is kept, so a dragon hit in phase 1 tries mob 4
            // again.
            m_MobIndex = 0;
            Flash(-1);
        }
        break;
    case 9:
    {
        const char* clip = GetCurAnimName();
        if (std::strcmp(clip, "falling") == 0)
        {
            if (m_StateTime % 100 <= 49 && g_pLevel)
                g_pLevel->m_Camera.ShakeScreen(0, true, 0.5f, 2);
            if (clipDone)
            {
                StartAnim("faint", true);
                if (m_pWizard)
                    m_pWizard->SetState(12);
                m_StateTime = 0;
            }
        }
        // The name is read again because the block above may just have started "faint"; the scale
        // then changes in the same frame. No step here leaves this state: the rise needs
        // SetState(10) from a caller.
        if (std::strcmp(GetCurAnimName(), "faint") == 0)
            m_Scale = vector3df(1.0f, 1.0f, k_faintHeight);
        break;
    }
    case 10:
        if (clipDone)
        {
            m_Scale = vector3df(1.0f, 1.0f, 1.0f);
            if (m_pWizard)
                m_pWizard->SetState(11);
            m_Phase = 0;
            SetState(2);
        }
        break;
    default:
        break;
    }
    Tail(dt);
}

void CBossDragon::Tail(long dt)
{
    const int s = m_State;
    // The dragon stands while waiting, hurt, fallen or rising. In the other states, the mouth and
    // laser ones included, it walks on and hurts by contact.
    const bool still = s == 1 || s == 8 || s == 9 || s == 10;
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (player && !still)
    {
        aabbox3df reach = GetBox();
        reach.MinEdge.Y -= 0.1f;
        reach.MinEdge.Z -= 0.1f;
        // Gives back the part UpdateBBox cut off, plus the margin, so contact hurts along the
        // whole mesh although m_Box ends 6 units short.
        reach.MaxEdge.Y += k_boxCut + 0.1f;
        reach.MaxEdge.Z += 0.1f;
        if (reach.intersectsWithBox(player->GetBox()))
            mobs::HurtPlayer(*this);
    }
    vector3df seat;
    if (m_pWizard && s != 1 && s != 8 && NodePos(m_pNode, "Bone25", seat))
        m_pWizard->m_Pos = m_pWizard->m_LastPos = seat;
    if (still)
    {
        if (g_pLevel)
            g_pLevel->m_Camera.StopLoopCam();
        CSfxPlayer::m_instance.Stop(k_sfxWalk);
    }
    else
    {
        if (g_pLevel)
            g_pLevel->m_Camera.StartLoopCam();
        m_Pos += m_MoveVel * m_Step;
        if (!CSfxPlayer::m_instance.IsSfxPlaying(k_sfxWalk))
            mobs::PlayOnce(k_sfxWalk);
    }
    // Rebuilt after the step, so the box matches the new position.
    UpdateBBox();
    m_StateTime += static_cast<int32_t>(dt);
}

void CBossDragon::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_CRUSHED:
        if (m_State == 1 || m_State == 8 || m_State == 9 || m_State == 10)
            break;
        // The dragon sends the cry to itself, so the sound comes a little after the hit.
        SendDelayedMsg(MSG_HURT_CRY, 300, m_ActorUid, nullptr);
        // Counting from 3, the first two hits only flash; the third brings the fall and refills
        // the count for the time after the rise.
        if (--m_Lives != 0)
            SetState(8);
        else
        {
            m_Lives = 3;
            SetState(9);
        }
        break;
    case MSG_HURT_CRY:
        mobs::PlayOnce(k_sfxHurt);
        break;
    default:
        break;
    }
}

void CBossDragon::ReInit()
{
    CEnemy::ReInit();
    // State 0 makes the next Update repeat the setup, lives and wizard lookup included. The scale
    // is reset below because a restart can come while the dragon lies flattened.
    m_State = 0;
    m_FaceDir = k_left_vec;
    SetAppear(false);
    m_ActiveRange = boss::k_bossRange;
    m_Scale = vector3df(1.0f, 1.0f, 1.0f);
}
