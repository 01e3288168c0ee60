/*
 * Runs a boss fight in rounds of four steps: a flight with the light beam, two volleys of blows,
 * then one ball. Update dispatches on m_State once a frame, while SetState does the entry work and
 * zeroes m_StateTime, so waits count from entry. m_CycleCount rises after each step and picks the
 * next state, clip or pattern; m_AttackType serves first as the count of beam flights left, then
 * as the blow pattern. Blows and balls are borrowed from the level's bullet pool. Hits arrive
 * through OnMessage, and losing the last life leads through STATE_DYING to STATE_DEAD.
 */
#include "CBossUFO.h"

#include <cstring>

#include "ActorFlags.h"
#include "BossRules.h"
#include "CBossUFOBlow.h"
#include "CBoyServices.h"
#include "CCameraControl.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CSpriteSceneNode.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sfxTorch = 25;
const int k_sfxBigLaser = 168;
const int k_sfxBombThrow = 170;
const int k_sfxHurt = 171;
const int k_sfxTransform = 172;
const int k_sfxSmallLaser = 173;
const float k_flySpeed = 3.0f;
const int k_lives = 5;
const int k_hitFlashMs = 1000;
const float k_beamReach = 10.0f;
const float k_beamRadius = 0.5f;
const int k_startRange = 6;
//! The UFO faces -x for the whole fight.
const vector3df k_facing(-1.0f, 0.0f, 0.0f);
//! Its hit shows the rings in the custom colour, without the burst.
const boss::EffectSwitches k_ufoHit = {true, true, false, false, false, 1, 1.0f};

// Suits callers that run every frame, such as DoAttack: a sound still playing is left alone
// instead of starting over.
void PlayIfSilent(int id)
{
    if (!CSfxPlayer::m_instance.IsSfxPlaying(id))
        mobs::PlayOnce(id);
}

//! The first node under n (depth first) that has a material.
irr::scene::ISceneNode* FirstMeshUnder(irr::scene::ISceneNode* n, int depth = 0)
{
    // The depth limit bounds the recursion. The node passed in is not tested itself, only what
    // lies below it, and each child is tested before its own subtree.
    if (!n || depth > 16)
        return nullptr;
    for (irr::scene::ISceneNode* c : n->getChildren())
    {
        if (c->getMaterialCount() > 0)
            return c;
        if (irr::scene::ISceneNode* m = FirstMeshUnder(c, depth + 1))
            return m;
    }
    return nullptr;
}
} // namespace

// One table shared by every instance. The states below index it up to entry 6, so k_fixPosCount
// must not drop below 7.
vector3df CBossUFO::fixPos[CBossUFO::k_fixPosCount];

CBossUFO::CBossUFO(int typeId)
    : CEnemy(typeId), m_pBlows(), m_StateTime(0), m_HitTime(0), m_Lives(k_lives), m_AttackType(0), m_AttackStep(0),
      m_BlowVariant(0), m_CycleCount(0), m_PassStart(), m_PassEnd(), m_LightHeight(0.0f)
{
    m_ActiveRange = k_startRange;
    fixPos[0] = vector3df(0.0f, 0.0f, 0.0f);
    for (int id : {k_sfxTorch, k_sfxBigLaser, k_sfxBombThrow, k_sfxTransform, k_sfxSmallLaser, k_sfxHurt})
        objects::Preload(id);
}

// Sets m_State directly; the remaining setup waits for the STATE_START case in Update, which also
// zeroes m_StateTime. The wider boss range replaces the one from the constructor here.
void CBossUFO::ReInit()
{
    CEnemy::ReInit();
    m_Lives = k_lives;
    m_State = STATE_START;
    m_AttackType = m_AttackStep = m_CycleCount = 0;
    ClearBlows();
    SetGravityZones(false);
    m_HitTime = 0;
    m_ActiveRange = boss::k_bossRange;
    StartAnim("fly", true);
    m_FaceDir = k_facing;
    _is_boss_dead = false;
}

bool CBossUFO::ClipIs(const char* name) const
{
    return std::strcmp(GetCurAnimName(), name) == 0;
}

// A boss without a timeline counts as finished, so states that wait on this cannot hang.
bool CBossUFO::ClipDone() const
{
    return !m_pTimeline || IsCurAnimFinished();
}

// Keeps a looping "fly" running instead of restarting it; a "fly" that does not loop is started
// again as a loop.
void CBossUFO::Fly()
{
    if (ClipIs("fly") && GetCurAnimLoop())
        return;
    StartAnim("fly", true);
}

// Drops the pointers only. The blows belong to the level's pool and run on by themselves.
void CBossUFO::ClearBlows()
{
    for (CDynamicObject*& b : m_pBlows)
        b = nullptr;
}

// The scene node and the player's flag have to change together; each is skipped on its own when
// the level, node or player is absent.
void CBossUFO::SetGravityZones(bool on)
{
    irr::scene::ISceneNode* root = g_pLevel ? g_pLevel->m_pLevelRoot : nullptr;
    if (irr::scene::ISceneNode* zones = root ? root->getSceneNodeFromName("_4005_sz") : nullptr)
        zones->setVisible(on);
    if (CBoy* b = boy::player())
        b->m_bGravityZones = on;
}

// Switching off restores the scale only. m_LightHeight keeps its reach, which Pass reads, and
// STATE_LIGHT_ON sets it again before each beam flight.
void CBossUFO::SetLightHeight(bool on)
{
    irr::scene::ISceneNode* beam = m_pNode ? m_pNode->getSceneNodeFromName("Plane02") : nullptr;
    if (beam)
        beam->setScale(vector3df(1.2f, 1.2f, on ? 100.0f / 7.0f : 1.0f));
    if (on)
        m_LightHeight = k_beamReach;
}

void CBossUFO::SetState(int state)
{
    // Read before m_State is overwritten, because STATE_TO_HOVER picks its clip by the state it
    // came from.
    const int from = m_State;
    m_State = state;
    m_StateTime = 0;
    switch (state)
    {
    case STATE_TO_PASS:
        Fly();
        break;
    case STATE_LIGHT_ON:
        StartAnim("prepare_1", false);
        break;
    case STATE_PASS:
        StartAnim("attack_1", true);
        mobs::PlayOnce(k_sfxBigLaser);
        break;
    case STATE_LIGHT_OFF:
        StartAnim("back_1", false);
        break;
    case STATE_TO_HOVER:
        // Between the two volleys the clip is restarted without looping, so that ToHover can wait
        // for its end. Coming from the beam flight it starts with "fly", which ToHover follows
        // with "prepare_2".
        if (from == STATE_BLOWS)
            StartAnim("prepare_fire", false);
        else
            Fly();
        break;
    case STATE_BLOWS:
    {
        StartAnim("prepare_fire", true);
        int pattern;
        // Draws until the pattern differs from the last m_AttackType. A beam flight leaves 0
        // there, so the first volley of a round is never pattern 0. Pattern 3 belongs to the first
        // volley (count 1, 5, 9) and its mirror 4 to the second (count 2, 6, 10).
        do
        {
            const int b = getRand(0, 3);
            pattern = b == 3 && m_CycleCount % 4 == 2 ? 4 : b;
        } while (pattern == m_AttackType);
        m_AttackType = pattern;
        m_AttackStep = 0;
        // Drawn once per volley, so all its blows share one variant.
        m_BlowVariant = getRand(0, 1);
        ClearBlows();
        break;
    }
    case STATE_BACK:
        StartAnim("back_2", false);
        break;
    case STATE_HOMING_BALL:
        StartAnim("prepare_3", false);
        break;
    case STATE_DYING:
        Fly();
        boss::BeginDeath();
        break;
    default:
        break;
    }
}

void CBossUFO::Update(long dt)
{
    // While this returns true the whole frame is skipped, so m_StateTime and the hit flash stand
    // still too.
    if (boss::CutSceneFrame(*this, dt, true))
        return;
    switch (m_State)
    {
    case STATE_START:
        boss::BeginFight(*this, fixPos, k_fixPosCount);
        m_Lives = k_lives;
        m_AttackType = 0;
        m_StateTime = 0;
        m_CycleCount = 0;
        SetState(STATE_TO_PASS);
        if (!_is_magnetic)
            if (CDynamicObject* p = g_pLevel ? g_pLevel->m_pPlayer : nullptr)
                SendMsg(MSG_TOGGLE_MAGNETIC, p->m_ActorUid, nullptr);
        m_FaceDir = k_facing;
        break;
    case STATE_TO_PASS:
        // Alternates by round: counts 0 and 8 give two flights, from point 3 to 2 and back, while
        // count 4 gives a single one from 2 to 3. Either way the flights end at point 3.
        if ((m_CycleCount / 4) % 2 == 1)
        {
            m_AttackType = 1;
            m_PassStart = fixPos[2];
            m_PassEnd = fixPos[3];
        }
        else
        {
            m_AttackType = 2;
            m_PassStart = fixPos[3];
            m_PassEnd = fixPos[2];
        }
        // FlyTo stands first so that the boss moves on every frame; the 500 ms is a minimum stay
        // even if it is already there.
        if (boss::FlyTo(*this, m_PassStart, k_flySpeed) && m_StateTime >= 500)
            SetState(STATE_LIGHT_ON);
        break;
    case STATE_LIGHT_ON:
        SetLightHeight(true);
        if (ClipDone())
            SetState(STATE_PASS);
        break;
    case STATE_PASS:
        Pass();
        break;
    case STATE_LIGHT_OFF:
        if (ClipDone())
        {
            SetLightHeight(false);
            SetState(STATE_TO_HOVER);
        }
        break;
    case STATE_TO_HOVER:
        ToHover();
        break;
    case STATE_BLOWS:
        Blows();
        break;
    case STATE_BACK:
        if (ClipDone())
            SetState(STATE_HOMING_BALL);
        break;
    case STATE_HOMING_BALL:
        HomingBall();
        break;
    case STATE_DYING:
        SetVisible(boss::DeathBlinkVisible(m_StateTime));
        // m_StateTime has counted since SetState entered STATE_DYING. Moving to STATE_DEAD makes
        // EndFight run once per death.
        if (m_StateTime > boss::k_deathHideMs)
        {
            SetAppear(false);
            boss::EndFight();
            SetState(STATE_DEAD);
        }
        break;
    default:
        break;
    }
    // Tested after the switch, so a death that finishes in this frame already counts as dead here.
    if (m_State != STATE_DYING && m_State != STATE_DEAD)
        boss::ContactDamage(*this, m_Pos, MSG_EXTRA_STRONG);
    m_StateTime += static_cast<int32_t>(dt);
    Flash(dt);
    CEnemy::Update(dt);
}

// Flies the beam legs and changes the player when the beam touches him. The beam test still runs
// in the frame that ends the last leg.
void CBossUFO::Pass()
{
    if (boss::FlyTo(*this, m_PassEnd, k_flySpeed))
    {
        // m_AttackType holds the legs left. From 2 it drops to 1 and the boss turns back to point
        // 3; from 1 it drops to 0 and the step is over.
        const int was = m_AttackType--;
        if (was == 2)
            m_PassEnd = fixPos[3];
        else
        {
            ++m_CycleCount;
            SetState(STATE_LIGHT_OFF);
        }
    }
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (!player)
        return;
    // The player must be below the boss, less than m_LightHeight down and within k_beamRadius
    // sideways. With offsets 0.3 and 0.3 the sum 0.18 is under 0.25 and hits; 0.4 and 0.4 give
    // 0.32 and miss. The message repeats each frame he stays inside.
    const float h = m_Pos.Z - player->m_Pos.Z;
    const float dx = m_Pos.X - player->m_Pos.X;
    const float dy = m_Pos.Y - player->m_Pos.Y;
    if (h > 0.0f && h < m_LightHeight && dx * dx + dy * dy < k_beamRadius * k_beamRadius)
    {
        ExtraMsg extra = {};
        extra.SetVecXInt(1);
        SendMsg(MSG_UFO_FORM, player->m_ActorUid, &extra);
        PlayIfSilent(k_sfxTransform);
    }
}

// Once at point 1, the name of the current clip serves as the sub-state: "fly", then a prepare
// clip, then an attack clip whose end starts the volley.
void CBossUFO::ToHover()
{
    if (!boss::FlyTo(*this, fixPos[1], k_flySpeed))
        return;
    if (ClipIs("fly"))
        StartAnim("prepare_2", false);
    else if (ClipIs("prepare_2") || ClipIs("prepare_fire"))
    {
        if (IsCurAnimFinished())
        {
            StartAnim(m_CycleCount % 4 == 2 ? "attack_2" : "attack_22", false);
            mobs::PlayOnce(k_sfxSmallLaser);
        }
    }
    else if (ClipDone())
    {
        SetState(STATE_BLOWS);
        // Ends the zones that HomingBall switched on in the previous round; they stay on
        // throughout the beam flight between.
        SetGravityZones(false);
    }
}

void CBossUFO::Blows()
{
    // Pattern placed and blows finished are separate conditions: DoAttack reports true only on a
    // frame after its last placement, and BlowsDone then holds the state until the blows are free.
    if (DoAttack(m_AttackType) && BlowsDone())
    {
        // Has to follow DoAttack, which starts this sound again whenever it is silent.
        CSfxPlayer::m_instance.Stop(k_sfxTorch);
        ++m_CycleCount;
        SetState(m_CycleCount % 4 == 2 ? STATE_TO_HOVER : STATE_BACK);
        return;
    }
    // Shakes in the first half of each 100 ms during the first second. Patterns that zero
    // m_StateTime after placing blows start that second anew each time.
    if (m_StateTime < 1000 && m_StateTime % 100 <= 49)
        if (CCameraControl* cam = boy::camera())
            cam->ShakeScreen(0, true, 0.5f, 2);
}

// Steps through "prepare_3", "attack_3" and "back_3" by clip name; the end of the last one closes
// the round.
void CBossUFO::HomingBall()
{
    if (ClipIs("prepare_3"))
    {
        if (IsCurAnimFinished())
            StartAnim("attack_3", false);
    }
    else if (ClipIs("attack_3"))
    {
        if (!IsCurAnimFinished())
            return;
        // Started before the ball is fetched, so with an empty pool the round still goes on, just
        // without a ball and with the zones left as they were.
        StartAnim("back_3", false);
        const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_AUTO_TRACK_BALL) : -1;
        CDynamicObject* ball = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
        if (!ball)
            return;
        ball->m_Pos = ball->m_LastPos = vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z - 0.7f);
        ball->SetAppear(true);
        ball->m_FaceDir = vector3df(0.0f, 0.0f, -1.0f);
        ball->m_MoveVel = vector3df(0.0f, 0.0f, -1.35f);
        ball->m_State = 0;
        SetGravityZones(true);
        mobs::PlayOnce(k_sfxBombThrow);
    }
    else if (ClipIs("back_3") && IsCurAnimFinished())
    {
        ++m_CycleCount;
        SetState(STATE_TO_PASS);
    }
}

// Takes a blow from the pool and arms it at p. An empty pool leaves null in the slot, which
// BlowsDone skips, so a volley may be thinner but cannot stall.
void CBossUFO::PlaceBlow(int slot, const vector3df& p)
{
    if (slot < 0 || slot >= k_blowSlots)
        return;
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_UFO_BLOW) : -1;
    CDynamicObject* blow = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
    m_pBlows[slot] = blow;
    if (!blow)
        return;
    blow->m_Pos = blow->m_LastPos = p;
    blow->m_State = CBossUFOBlow::STATE_WARNING;
    blow->StartAnim(1, true);
    blow->SetAppear(false);
    blow->SetVisible(true);
    if (CBossUFOBlow* b = dynamic_cast<CBossUFOBlow*>(blow))
    {
        b->m_Variant = m_BlowVariant;
        b->m_StartTime = getGame()->m_nGameClock;
    }
}

bool CBossUFO::BlowsDone() const
{
    for (const CDynamicObject* b : m_pBlows)
        if (b && b->m_State != CBossUFOBlow::STATE_FREE)
            return false;
    return true;
}

// Places the blows of one pattern over several frames, with m_AttackStep counting the placements
// made. Returns true once none are left, and at once for an unknown type.
bool CBossUFO::DoAttack(int type)
{
    PlayIfSilent(k_sfxTorch);
    const vector3df& p2 = fixPos[2];
    const vector3df& p3 = fixPos[3];
    const vector3df& p4 = fixPos[4];
    const vector3df& p5 = fixPos[5];
    const vector3df& p6 = fixPos[6];
    const vector3df d = p6 - p5;
    switch (type)
    {
    case 0:
        if (m_AttackStep >= 1)
            return true;
        if (m_StateTime >= 500)
        {
            // Three pairs along the line from point 5 to 6, stretched by 0.6 in Y at both ends.
            // With Y from 0 to 6, h.Y is 3.6, the centres lie at -0.6, 3 and 6.6, and each pair
            // sits 0.3 to either side.
            const vector3df a(p5.X, p5.Y - 0.6f, p4.Z);
            const vector3df h((p6.X - p5.X) / 2.0f, (p6.Y - p5.Y + 1.2f) / 2.0f, (p6.Z - p5.Z) / 2.0f);
            for (int i = 0; i < 3; ++i)
            {
                const vector3df c = a + h * static_cast<float>(i);
                PlaceBlow(2 * i, c - h / 12.0f);
                PlaceBlow(2 * i + 1, c + h / 12.0f);
            }
            m_AttackStep = 1;
        }
        return false;
    case 1:
    {
        if (m_AttackStep >= 2)
            return true;
        if (m_StateTime < (m_AttackStep == 0 ? 500 : 1500))
            return false;
        const vector3df b(p5.X, p5.Y - 0.5f, p4.Z);
        const vector3df e = (p3 - p2) * 0.2f;
        // Puts the two waves half a step apart. For a step of 1 the first lands at -0.25, 0.75 and
        // so on, the second at 0.25, 1.25 and so on, in the gaps.
        const vector3df shift = e / (m_AttackStep == 0 ? -4.0f : 4.0f);
        // The seventh blow of step 0 and the first of step 1 share slot 6.
        for (int k = 0; k < 7; ++k)
            PlaceBlow(6 * m_AttackStep + k, b + e * static_cast<float>(k) + shift);
        // Makes the 1500 ms wait of the second wave count from the first wave, not from the start
        // of the state.
        m_StateTime = 0;
        ++m_AttackStep;
        return false;
    }
    case 2:
        if (m_AttackStep >= 1)
            return true;
        if (m_StateTime >= 500)
        {
            const vector3df b(p5.X, p5.Y - 0.5f, p4.Z);
            const vector3df e = d * 0.2f;
            // Six blows a fifth of the span apart, all moved back by a sixth of a step: for a step
            // of 1 at about -0.17, 0.83, up to 4.83.
            for (int k = 0; k < 6; ++k)
                PlaceBlow(k, b + e * static_cast<float>(k) - e / 6.0f);
            m_AttackStep = 1;
        }
        return false;
    case 3:
    case 4:
    {
        if (m_AttackStep >= 6)
            return true;
        if (m_StateTime < 150)
            return false;
        // One blow every 150 ms, at 0, 0.2, up to 1.0 of the span. Type 3 walks from point 5 to 6,
        // type 4 from 6 to 5.
        const float k = static_cast<float>(m_AttackStep);
        const vector3df p = type == 3 ? vector3df(p5.X, p5.Y, p4.Z) + d * (0.2f * k)
                                      : vector3df(p6.X, p6.Y, p4.Z) - d * (0.2f * k);
        PlaceBlow(m_AttackStep, p);
        m_StateTime = 0;
        ++m_AttackStep;
        return false;
    }
    default:
        return true;
    }
}

// Writes the colour every frame, white when no hit is running, so the tint needs no separate
// reset.
void CBossUFO::Flash(long dt)
{
    irr::video::SColor c = boss::White();
    if (m_HitTime >= 1)
    {
        m_HitTime -= static_cast<int32_t>(dt);
        // Reached when the frame oversteps the end: 10 ms left and a dt of 16 give -6, which is
        // clamped to 0 and shown red for this frame. The next one is white.
        if (m_HitTime < 0)
        {
            m_HitTime = 0;
            c = irr::video::SColor(255, 255, 0, 0);
        }
        else
            c = boss::FlashColour(m_HitTime, boss::k_flashPeriod);
    }
    irr::scene::ISceneNode* cyl = m_pNode ? m_pNode->getSceneNodeFromName("Cylinder01") : nullptr;
    irr::scene::ISceneNode* mesh = FirstMeshUnder(cyl);
    if (!mesh)
        return;
    irr::video::SMaterial& m = mesh->getMaterial(0);
    m.Ambient = m.Diffuse = m.Emissive = c;
}

void CBossUFO::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_HURT_CRY)
    {
        mobs::PlayOnce(k_sfxHurt);
        return;
    }
    // A ball reaching the UFO while it dies or is dead would start the death,
    // the music and the result again.
    if (msg->m_MsgId != MSG_HURT_PLAYER || m_State == STATE_DYING || m_State == STATE_DEAD)
        return;
    // Each hit costs a life, even during the flash of the one before. With k_lives at 5 the fifth
    // hit starts the death and skips the hit effects below.
    --m_Lives;
    mobs::PlayOnce(k_sfxHurt);
    if (m_Lives <= 0)
    {
        boss::ShowEffect(boss::k_deathEffect, vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 1.0f));
        SetState(STATE_DYING);
        return;
    }
    boss::ShowEffect(k_ufoHit, msg->m_Extra.m_Vec);
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    SFX_SPRITE3D* hit = fx ? fx->getSprite3d(SPRITE3D_UFO_HIT) : nullptr;
    if (hit && hit->node)
    {
        hit->node->StartAnim(1, false);
        hit->node->setPosition(m_Pos);
        hit->node->setVisible(true);
    }
    m_HitTime = k_hitFlashMs;
}
