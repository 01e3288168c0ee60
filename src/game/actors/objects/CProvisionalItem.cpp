/*
 * Drives a pooled pick-up from its throw to its return. Throw borrows an object and fills in its
 * start values; Update then steps a state machine in which UpdatePos runs either the flight
 * routine of the item's thrower or the common ground step. A landing starts the countdown in
 * m_LandTime, which ends in PROVISIONAL_ROLLING. Being taken, blinking out and outliving the time
 * limit all set PROVISIONAL_REMOVED, and the next Update gives the item back to its pool.
 */
#include "CProvisionalItem.h"

#include <algorithm>
#include <cmath>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMotionSensor.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace
{

const int k_sfxDiamondSmall = 37;
const int k_sfxDiamondBig = 36;
const int k_sfxHat = 39;
const int k_maxLives = 99;

const float k_gravity = -100.0f;
//! The slide after landing by thrower (statue, box, player), ms.
const float k_landLimits[] = {300.0f, 100.0f, 1000.0f};
//! The player's lost diamonds keep their throw velocity this long after landing.
const float k_lostSlide = 300.0f;
const int k_blinkFrom = 3000;
const int k_rollLife = 4000;
const float k_maxLifeTime = 6000.0f;
const float k_rollSpeed = 2.0f;
//! How far a grounded item may stand above the ground, and how steep a
//! ground face may be before the follow query starts higher.
const float k_groundGap = 0.1f;
const float k_steepAngle = 0.2f;
const float k_stepRaise = 0.2f;
const float k_followDrop = 8.0f;
const float k_lostDrift = 0.01f;

const int k_wallBits = COL_WALL | COL_GLUE_OTHER | COL_LIGHT_WALL | COL_NAIL_WALL;
const int k_ceilingBits = COL_CEILING | COL_NAIL_SIDE | COL_LIGHT_CEILING;
//! Results that do not land a falling item.
const int k_noLandingBits = k_ceilingBits | COL_GLUE_OTHER | COL_DEAD;

// Zero means the probe met nothing. One excluded bit is enough to refuse the landing, even when a
// ground bit is set beside it.
bool Lands(int bits)
{
    return bits != 0 && (bits & k_noLandingBits) == 0;
}

CBoy* Player()
{
    return mobs::Boy();
}

} // namespace

CProvisionalItem::CProvisionalItem(int typeId, int bulletKind)
    : CBullet(typeId), m_BulletKind(bulletKind), m_LandTime(0.0f), m_LifeTime(0.0f), m_Age(0), m_bTakeable(false)
{
    for (int id : {k_sfxDiamondSmall, k_sfxDiamondBig, k_sfxHat})
        objects::Preload(id);
}

CProvisionalItem::~CProvisionalItem() = default;

void CProvisionalItem::OnMessage(MsgObject*) {}

CDynamicObject* CProvisionalItem::Throw(int kind, const vector3df& at, const vector3df& spawnPos, int thrower,
                                        const vector3df& velocity)
{
    CLevel* level = g_pLevel;
    // Without a level the uid becomes -1, which takes the same null exit as an empty pool.
    const int uid = level ? level->GetFreeBullet(kind) : -1;
    CDynamicObject* item = uid < 0 ? nullptr : level->FindObj(uid);
    if (!item)
        return nullptr;
    item->m_Pos = at;
    if (item->m_pNode)
        item->m_pNode->setVisible(true);
    item->m_SpawnPos = spawnPos;
    // A reused object may still hold the clocks and flags of its last flight; this state makes its
    // next Update reset them before it moves.
    item->m_State = PROVISIONAL_START;
    item->m_ActiveRange = 8;
    item->m_SpawnParam = thrower;
    item->m_MoveVel = velocity;
    return item;
}

float CProvisionalItem::LandLimit() const
{
    // An unknown thrower must not index past the table; it gets the statue's 300 ms.
    return m_SpawnParam >= 0 && m_SpawnParam <= 2 ? k_landLimits[m_SpawnParam] : k_landLimits[0];
}

void CProvisionalItem::Update(long dt)
{
    switch (m_State)
    {
    case PROVISIONAL_START:
        // The item does not move in this update, but the clocks below already count it because the
        // state is now PROVISIONAL_FLYING.
        m_State = PROVISIONAL_FLYING;
        m_LifeTime = 0.0f;
        m_Accel = vector3df(0.0f, 0.0f, k_gravity);
        m_Age = 0;
        m_bTakeable = false;
        m_bActive = false;
        m_LandTime = 0.0f;
        break;
    case PROVISIONAL_FLYING:
        // The player's own lost diamonds cannot be caught in the air.
        m_bTakeable = m_SpawnParam != THROWN_BY_PLAYER;
        UpdatePos(dt);
        break;
    case PROVISIONAL_ROLLING:
        // With the sensor off a rolling item lies still; with it on, the tilt keeps moving it.
        if (CMainGame::g_isMotionSenorEnable)
            UpdatePos(dt);
        m_bTakeable = true;
        m_LandTime += static_cast<float>(dt);
        // m_Age counts from the throw, not from the landing. Past 3000 ms the item alternates 100
        // ms hidden and 100 ms shown: at 3050 the remainder is 50 and it is hidden, at 3150 it is
        // 150 and it is shown.
        if (m_Age > k_rollLife)
            m_State = PROVISIONAL_REMOVED;
        else if (m_Age > k_blinkFrom)
            SetVisible(m_Age % 200 > 99);
        break;
    case PROVISIONAL_LANDED:
        m_bTakeable = true;
        UpdatePos(dt);
        break;
    case PROVISIONAL_REMOVED:
        m_bTakeable = false;
        ReturnToPool();
        m_LifeTime = 0.0f;
        break;
    default:
        break;
    }

    // Tested after the state's work, so an item whose time ran out in this same update can still
    // be taken. A stunned player picks up nothing.
    if (!_is_gameover && m_bTakeable && FastCollideWithPlayerBox())
    {
        CBoy* boy = Player();
        if (boy && boy->m_SubType != CBoy::SUB_TYPE_STUN)
            Take();
    }

    m_Age += static_cast<int32_t>(dt);
    // The range test relies on the numeric order of the states. This limit also ends items that
    // never reach PROVISIONAL_ROLLING, such as one that finds no ground.
    if (m_State >= PROVISIONAL_FLYING && m_State <= PROVISIONAL_LANDED)
    {
        m_LifeTime += static_cast<float>(dt);
        if (m_LifeTime > k_maxLifeTime)
            m_State = PROVISIONAL_REMOVED;
    }
    CBullet::Update(dt);
}

void CProvisionalItem::Take()
{
    if (SpecialFXManager* fx = getGame()->m_pSpecialFX)
    {
        if (m_BulletKind == BULLET_THROWN_ONE_UP)
            objects::ShowOneUpWord(m_Pos + vector3df(0.0f, 0.0f, 0.5f));
        if (SFX_PARTICLE* gem = fx->getGetGemSFX(true))
        {
            gem->setPosition(m_Pos, 0.0f);
            gem->timer = SFX_TIMER_START;
        }
    }
    // The removed state clears m_bTakeable on the next update, so the gift is given once. It is
    // given even when there is no effects manager.
    m_State = PROVISIONAL_REMOVED;
    AdjustPlayerAttributes();
}

void CProvisionalItem::AdjustPlayerAttributes()
{
    CLevel* level = g_pLevel;
    switch (m_BulletKind)
    {
    case BULLET_THROWN_DIAMOND:
        objects::Play(k_sfxDiamondSmall);
        if (level)
            level->AdjustHp(1);
        break;
    case BULLET_THROWN_BIG_DIAMOND:
        objects::Play(k_sfxDiamondBig);
        if (level)
            level->AdjustHp(10);
        break;
    case BULLET_THROWN_ONE_UP:
        objects::Play(k_sfxHat);
        // The cap holds at the limit: 99 + 1 is cut back to 99.
        if (level)
            level->m_nLives = std::min(level->m_nLives + 1, k_maxLives);
        break;
    default:
        break;
    }
}

vector3df CProvisionalItem::UpdateMotionSpeed()
{
    if (!CMainGame::g_isMotionSenorEnable)
        return m_MoveVel;
    CBoy* boy = Player();
    if (!boy)
        return vector3df();
    const float x = CMotionSensor::GetX(), y = CMotionSensor::GetY(), z = CMotionSensor::GetZ();
    // The angle of the y reading out of the x-z plane; only its sign is used. Readings (0, 3, 4)
    // give about 0.64 and roll the item forward, while a tilt of exactly 0 rolls it backward.
    const float tilt = std::atan2(y, std::sqrt(z * z + x * x));
    vector3df d = boy->m_PathGraph.m_PathCacheDir;
    if (!mobs::IsZero(d))
        d.normalize();
    return d * (tilt > 0.0f ? k_rollSpeed : -k_rollSpeed);
}

void CProvisionalItem::UpdatePos(long dt)
{
    if (m_State == PROVISIONAL_FLYING)
        UpdateFlight();
    else if (m_State == PROVISIONAL_ROLLING || m_State == PROVISIONAL_LANDED)
        UpdateOnGround(dt);
}

vector3df CProvisionalItem::HalfAlong(const vector3df& v)
{
    // Without a horizontal part there is no direction to push along: the
    // item stays where it is.
    const vector3df d = mobs::Flat(v);
    const vector3df ext = GetBox().getExtent();
    // Each axis uses its own extent: a direction of (1, 0) and a box 0.6 by 0.4 give (0.3, 0, 0).
    return vector3df(d.X * ext.X * 0.5f, d.Y * ext.Y * 0.5f, 0.0f);
}

void CProvisionalItem::FollowPlayerPath()
{
    if (CBoy* boy = Player())
    {
        // The lookup works on a copy, so the item's own position stays as it is.
        vector3df at = m_Pos;
        boy->m_PathGraph.GetMoveDirThoughWayPoint(at, false, false);
    }
}

void CProvisionalItem::UpdateFlight()
{
    const float s = m_Step;
    const float limit = LandLimit();
    // Saved before the move because the statue item's probe starts from it.
    m_LastPos = m_Pos;
    // Gravity goes into the velocity before the flight routines use it. With a step of 0.02 the
    // vertical speed falls by 2 per update, so the box's launch speed of 12 is used up after six.
    m_MoveVel += m_Accel * s;
    if (m_SpawnParam == THROWN_BY_PLAYER)
        FlyAsLost(s, limit);
    else if (m_SpawnParam == THROWN_BY_BOX)
        FlyAsBoxItem();
    else
        FlyAsStatueItem(limit);
    // FlyAsBoxItem does not set the countdown itself and depends on this line.
    if (m_State == PROVISIONAL_LANDED)
        m_LandTime = limit;
}

void CProvisionalItem::FlyAsLost(float s, float limit)
{
    // The throw's horizontal velocity is left out here; the drift of 0.01 is added per update, not
    // per second.
    const float half = 0.5f * s * s;
    const vector3df next(m_Pos.X + half * m_Accel.X + k_lostDrift, m_Pos.Y + half * m_Accel.Y + k_lostDrift,
                         m_Pos.Z + half * m_Accel.Z + s * m_MoveVel.Z);
    vector3df hit;
    irr::core::triangle3df tri;
    if (Lands(mobs::Probe(m_Pos, next, hit, tri)))
    {
        // Only the vertical part is cleared. X and Y are kept because UpdateOnGround uses them for
        // the first part of the slide.
        m_MoveVel.Z = 0.0f;
        m_State = PROVISIONAL_LANDED;
        m_Pos = hit + vector3df(0.0f, 0.0f, k_groundGap);
        m_LandTime = limit;
        return;
    }
    m_Pos = next;
}

void CProvisionalItem::FlyAsBoxItem()
{
    const vector3df move = m_MoveVel * m_Step;
    // Box, centre and radius must be read before the move, as they describe the start of the
    // sweep.
    const irr::core::aabbox3df box = GetBox();
    const vector3df centre = box.getCenter();
    const vector3df radius = box.getExtent() * 0.5f;
    m_Pos += move;
    CLevel* level = g_pLevel;
    if (!level || !level->m_pScene)
        return;
    // The joined box covers both the old and the new place, so the query's range holds the whole
    // step.
    irr::core::aabbox3df sweep = box;
    sweep.addInternalBox(GetBox());
    vector3df stop;
    irr::core::triangle3df tri;
    const int bits = level->m_pScene->GetCollisionWorld(sweep, centre, radius, move, stop, tri, false);
    if (!bits)
        return;
    // Kind 202 is placed by its box's middle; the others by their base.
    const float lower = m_BulletKind == BULLET_THROWN_DIAMOND ? radius.Z : 0.0f;
    if (bits & k_wallBits)
    {
        // The push back needs the direction of approach, so it comes before the velocity is turned
        // round. The vertical speed is kept and the arc goes on.
        m_Pos = stop - HalfAlong(m_MoveVel);
        m_Pos.Z -= lower;
        m_MoveVel.X = -m_MoveVel.X;
        m_MoveVel.Y = -m_MoveVel.Y;
    }
    else if (bits & k_ceilingBits)
    {
        m_MoveVel.Z = 0.0f;
    }
    else
    {
        // Any result that is neither wall nor ceiling lands a box item. For a small diamond with a
        // half height of 0.25 the offset from the stop point is 0.1 - 0.25 = -0.15.
        m_MoveVel.Z = 0.0f;
        m_Pos = stop + vector3df(0.0f, 0.0f, k_groundGap - lower);
        m_State = PROVISIONAL_LANDED;
        FollowPlayerPath();
    }
}

void CProvisionalItem::FlyAsStatueItem(float limit)
{
    m_Pos += m_MoveVel * m_Step;
    vector3df hit;
    irr::core::triangle3df tri;
    const int bits = mobs::Probe(m_LastPos, m_Pos, hit, tri);
    if (bits & k_wallBits)
    {
        // The item is held at the wall and loses its horizontal speed, so from here it only rises
        // or falls along it.
        m_Pos.X = hit.X;
        m_Pos.Y = hit.Y;
        m_MoveVel.X = m_MoveVel.Y = 0.0f;
    }
    else if (Lands(bits))
    {
        m_MoveVel.Z = 0.0f;
        m_State = PROVISIONAL_LANDED;
        m_Pos = hit + vector3df(0.0f, 0.0f, k_groundGap);
        m_LandTime = limit;
    }
}

void CProvisionalItem::UpdateOnGround(long dt)
{
    const float s = m_Step;
    const float limit = LandLimit();
    // The player's countdown starts at 1000, so the throw velocity holds while more than 700 ms
    // remain, the first 300 ms of the slide. After that the sensor may steer.
    const vector3df v =
        m_State == PROVISIONAL_LANDED && m_SpawnParam == THROWN_BY_PLAYER && m_LandTime > limit - k_lostSlide
            ? m_MoveVel
            : UpdateMotionSpeed();
    if (m_State == PROVISIONAL_LANDED)
    {
        m_LandTime -= static_cast<float>(dt);
        if (m_LandTime < 0.0f)
        {
            m_State = PROVISIONAL_ROLLING;
            m_LandTime = 0.0f;
        }
    }
    m_LastPos = m_Pos;
    m_Pos += v * s;

    vector3df hit;
    irr::core::triangle3df tri;
    const int bits = mobs::Probe(m_LastPos, m_Pos, hit, tri);
    if (bits & k_wallBits)
    {
        m_Pos -= HalfAlong(v);
        // m_MoveVel drives the item only while the sensor is off; with it on, the direction is
        // worked out anew each update. The return skips the ground query for this step.
        if (!CMainGame::g_isMotionSenorEnable)
            m_MoveVel = -m_MoveVel;
        return;
    }
    vector3df start = m_LastPos;
    // On steep ground the query starts 0.2 higher, so that it begins above the rising face instead
    // of under it.
    bool raise = (bits & (COL_STEEP | COL_ICE_STEEP)) != 0;
    if (!raise && (bits & mobs::k_groundKinds))
    {
        const vector3df n = tri.getNormal().normalize();
        // Rounding can push the product slightly past 1, where acos has no value. A product of
        // 0.97 gives about 0.25 and raises the start; 0.99 gives about 0.14 and does not.
        const float c = std::max(-1.0f, std::min(1.0f, n.dotProduct(k_up_vec)));
        raise = std::acos(c) > k_steepAngle;
    }
    if (raise)
        start.Z += k_stepRaise;
    // With a step of 0.02 the query reaches 0.16 below the item. If it finds no ground the item
    // keeps its height.
    const vector3df below(m_Pos.X, m_Pos.Y, m_Pos.Z - k_followDrop * s);
    const int follow = mobs::Probe(start, below, hit, tri);
    if (follow & (mobs::k_groundKinds | COL_STEEP | COL_ICE_STEEP))
        m_Pos = hit + vector3df(0.0f, 0.0f, k_groundGap);
    if (m_SpawnParam == THROWN_BY_BOX && follow)
        FollowPlayerPath();
}
