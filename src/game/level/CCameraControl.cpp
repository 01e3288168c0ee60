/*
 * Works out the game's view frame by frame. Update picks a routine by m_nMode; a typical one
 * computes a wanted view (m_vTargetEye, m_vTargetDir) and lets the current one (m_vEye, m_vDir,
 * m_vLookAt) jump or glide to it, and Apply then writes the current view to the scene's camera
 * node. SetControl starts a mode and runs its set-up, which fills the planes, path position or
 * wanted view that the mode's updates read. m_bSnap asks for a jump in the modes that test it. The
 * menu mode turns about a fixed look-at point, where the others derive that point from the eye.
 */
#include "CCameraControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ICameraSceneNode.h"
#include "MenuManager.h"
#include "MenuPage_SelectLevel.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::matrix4;
using irr::core::plane3df;
using irr::core::vector3df;
using irr::scene::ICameraSceneNode;

namespace
{
//! The angle the ideal eye height is taken below the view pitch (5.29 degrees).
const float k_heightPitch = 0.09232792f;
//! The head may drop this far below the view pitch (6 degrees).
const float k_minHeadPitch = 0.10471976f;
const float k_pitchUp = 0.29670599f;    // 17 degrees
const float k_fatPitchUp = 0.22689281f; // 13 degrees
//! The fixed distance of the cannon view.
const float k_toTargetDistance = 15.655f;
const float k_menuDistance = 6.5f;
//! Node field of view of the menu hall (67.5 degrees).
const float k_menuFov = 1.1780972f;
const float k_pi = 3.14159265358979f;

ICameraSceneNode* currentNode()
{
    Scene3d* scene = getScene();
    return scene ? scene->GetCurCameraNode() : nullptr;
}

//! The horizontal part of v, normalised.
vector3df horizontal(const vector3df& v)
{
    vector3df h(v.X, v.Y, 0.0f);
    h.normalize();
    return h;
}

//! v with its z replaced by tan(pitch), normalised.
vector3df pitched(vector3df v, float pitch)
{
    v.Z = std::tan(pitch);
    v.normalize();
    return v;
}

bool sameWithin(const vector3df& a, const vector3df& b, float tol)
{
    return std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol && std::fabs(a.Z - b.Z) <= tol;
}

//! The shortest-arc turn from one direction to another: its angle and unit
//! axis. The angle is 0 for equal directions, for an axis shorter than
//! 0.000001 and when the rotation's scalar part leaves [-1, 1].
float turnBetween(const vector3df& from, const vector3df& to, vector3df& axis)
{
    irr::core::quaternion q;
    q.rotationFromTo(from, to);
    axis = vector3df(q.X, q.Y, q.Z);
    const float len = axis.getLength();
    if (len < 0.000001f || q.W < -1.0f || q.W > 1.0f)
        return 0.0f;
    axis /= len;
    // W is the cosine of half the angle: for a quarter turn W is 0.7071, its arc cosine 0.7854,
    // and the result 1.5708.
    return 2.0f * std::acos(q.W);
}

//! v turned by angle radians about the unit axis k.
vector3df turnAbout(const vector3df& v, const vector3df& k, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Rodrigues' rotation formula; k must have length 1. Turning (1, 0, 0) by a quarter turn about
    // (0, 0, 1) gives (0, 1, 0).
    return v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0f - c));
}

//! The level-selection page on top of the menus' page stack, or null.
MenuPage_SelectLevel* selectionPage()
{
    MenuManager* menus = getGame()->m_pMenuManager;
    zqMenu* top = menus ? menus->TopPage() : nullptr;
    if (!top || top->m_id < MENU_PAGE_SELECT_WORLD || top->m_id > MENU_PAGE_SELECT_LEVEL + 5)
        return nullptr;
    return dynamic_cast<MenuPage_SelectLevel*>(top);
}

//! The six-door rooms: the world room and the sixth world's room.
bool sixDoors(int pageId)
{
    return pageId == MENU_PAGE_SELECT_WORLD || pageId == MENU_PAGE_SELECT_LEVEL + 5;
}
} // namespace

ICameraCallObserver* g_pCameraCallObserver = nullptr;

void CCameraControl::Log(const char* name, std::initializer_list<float> args) const
{
    if (g_pCameraCallObserver)
        g_pCameraCallObserver->OnCameraCall(*this, name, args);
}

CBoy* CCameraControl::Player() const
{
    return dynamic_cast<CBoy*>(m_pTarget);
}

vector3df CCameraControl::FollowedPoint() const
{
    // While held, the camera follows the point stored by AttachToBlackHole instead of the moving
    // target.
    return m_bHeld || !m_pTarget ? m_vHoldPos : m_pTarget->m_Pos;
}

// ---- The frame ----

void CCameraControl::Update(unsigned int dt)
{
    if (!m_pTarget)
        return;
    // A transition takes the place of the mode's update, and does so after its time has run out
    // too, until m_bTransCam is cleared.
    if (m_bTransCam)
    {
        UpdateTransCam(dt);
        return;
    }
    CBoy* boy = Player();
    if (boy && m_pTarget->m_Kind == WP_PLAYER && boy->m_Motion == MOTION_FAIL)
        return;

    switch (m_nMode)
    {
    case CAM_TARGET:
        UpdateFollowTarget(dt);
        break;
    case CAM_PATH:
        UpdateTargetFromPath(dt);
        break;
    case CAM_TO_TARGET:
        UpdateToTargetCam(dt);
        break;
    case CAM_FOLLOW_SPEED:
        m_vEye += m_pTarget->m_ExtSpeed * (0.7f * static_cast<float>(dt) / 1000.0f);
        m_vLookAt = m_vEye + m_vDir;
        break;
    case CAM_FIXED:
        UpdateFixedCam(dt);
        break;
    case CAM_LOOP:
        UpdateLoopCam(dt);
        break;
    case CAM_BACK_TO_TARGET:
        // The goal is worked out anew each frame while the camera glides to it. Once a glide step
        // finds nothing left to change, m_bSnap stays set and the camera is locked to the goal.
        UpdateTargetCam(dt);
        if (m_bSnap)
            SnapToTarget();
        else if (UpdateToTargetCam(dt))
            m_bSnap = true;
        break;
    case CAM_MANUAL:
        UpdateManualCam(dt);
        break;
    case CAM_MAIN_MENU:
        UpdateMainMenuCam(dt);
        break;
    default:
        m_vTargetEye.Z = UpdateCamZ(dt, m_vEye.Z);
        m_vEye = m_vTargetEye;
        m_vLookAt = m_vEye + m_vDir;
        break;
    }
}

void CCameraControl::Apply()
{
    vector3df eye = m_vEye;
    vector3df lookAt = m_vLookAt;
    if (m_bShake)
    {
        // With 6 frames the view is lowered by the full strength in frames 0 to 2 and raised in 3
        // to 5, by half the strength for kind 0. Kind 0 then ends; other kinds start over until
        // ShakeScreen turns them off.
        const int half = m_nShakeFrames / 2;
        float dz;
        if (m_nShakeFrame < half)
            dz = -m_fShakeStrength;
        else
            dz = m_nShakeKind != 0 ? m_fShakeStrength : m_fShakeStrength / 2.0f;
        // Eye and look-at point move together, so the view direction does not tilt.
        eye.Z += dz;
        lookAt.Z += dz;
        ++m_nShakeFrame;
        if (m_nShakeKind != 0)
        {
            if (m_nShakeFrame == m_nShakeFrames)
                m_nShakeFrame = 0;
        }
        else if (m_nShakeFrame >= m_nShakeFrames)
        {
            // A single shake of no length ends after its one frame rather
            // than staying raised.
            m_bShake = false;
        }
    }
    ICameraSceneNode* node = currentNode();
    if (!node)
        return;
    node->setPosition(eye);
    node->setTarget(lookAt);
    node->setUpVector(m_vUp);
}

void CCameraControl::SnapToTarget()
{
    m_vEye = m_vTargetEye;
    m_vDir = m_vTargetDir;
    if (m_nMode == CAM_MAIN_MENU)
    {
        // A pending turn is dropped, and the look-at point is set 6.5 units ahead because the
        // menu's turns use it as their centre.
        m_fTurnAngle = 0.0f;
        m_fDistance = k_menuDistance;
        m_vLookAt = m_vEye + m_vDir * k_menuDistance;
    }
    else
        m_vLookAt = m_vEye + m_vDir;
}

void CCameraControl::SwitchToTargetCam()
{
    Log("SwitchToTargetCam");
    SnapToTarget();
}

// ---- Following the player ----

void CCameraControl::GetTargetEye(const vector3df& p, const vector3df& d, float x, vector3df& eye,
                                  vector3df& view) const
{
    // The view is the travel direction turned left by 90 degrees, so the path is seen from the
    // side. With p at the origin, d (1, 0, 0), x 1.5, pitch 0 and a distance of 10 the eye is at
    // (1.5, -10, 0).
    view = vector3df(-d.Y, d.X, 0.0f);
    view.normalize();
    view = pitched(view, m_fPitch);
    eye = p + d * x - view * m_fDistance;
}

float CCameraControl::UpdateCamZ(unsigned int dt, float z0)
{
    // The height is found in two steps: a slow glide towards an ideal taken from the ground, then
    // a limit on the angle to the player's head. m_vTargetEye must already hold the new x and y,
    // since h is measured from it.
    const vector3df r = FollowedPoint();
    const float h = vector3df(m_vTargetEye.X - r.X, m_vTargetEye.Y - r.Y, 0.0f).getLength();
    CBoy* boy = Player();
    m_fMaxPitchUp = boy && boy->m_SubType == CBoy::SUB_TYPE_FAT ? k_fatPitchUp : k_pitchUp;
    const float a = std::asin(std::max(-1.0f, std::min(1.0f, m_vTargetDir.Z)));
    const float ground = _is_hang || !boy ? r.Z : boy->m_GroundZ;
    // For a level view (a = 0) and h = 10 the ideal is tan(5.29 degrees) * 10 = 0.93 above the
    // ground, or as far below it with gravity reversed.
    const float ideal =
        ground - std::tan(_is_G_reverse ? k_heightPitch - a : a - k_heightPitch) * h;
    if (m_bSnap)
        return ideal;

    float z = z0;
    // In the air, unless he hangs, the glide stops, so a jump does not rock the view; only the
    // head limit below can then move it.
    if (!_is_in_air || _is_hang)
    {
        const float most = h * static_cast<float>(dt) / 2500.0f;
        if (std::fabs(ideal - z0) < most)
            z = ideal;
        else
            z = ideal > z0 ? z0 + most : z0 - most;
    }
    const float head = boy && boy->IsFalling() ? r.Z : r.Z + 1.2f;
    const float delta = std::atan2(head - z, h) - a;
    // Each branch puts the eye at the height where the head's angle equals the limit it passed.
    if (delta > m_fMaxPitchUp)
        z = head - h * std::tan(a + m_fMaxPitchUp);
    else if (delta < -k_minHeadPitch)
        z = head - h * std::tan(a - k_minHeadPitch);
    return z;
}

void CCameraControl::UpdateTargetCam(unsigned int dt)
{
    const vector3df r = FollowedPoint();
    // Saved before m_vTargetEye is overwritten, because UpdateCamZ glides from the last wanted
    // height.
    const float z0 = m_vTargetEye.Z;
    vector3df f = m_pTarget->GetFaceDir();
    f.normalize();
    m_fLookAheadGoal = _is_forward ? 1.0f : -1.0f;
    CBoy* boy = Player();
    if (boy && boy->m_PathGraph.m_pCurPathList && boy->m_CurPath != boy->m_PathGraph.m_pCurPathList->end())
    {
        vector3df dir = (*boy->m_CurPath)->GetCamDir(boy->m_PathPos);
        dir.normalize();
        m_vTargetDir = pitched(dir, m_fPitch);
    }
    // On the way back to the player there is no look-ahead, and the height comes straight from the
    // pitch and distance instead of UpdateCamZ.
    if (m_nMode == CAM_BACK_TO_TARGET)
        m_fLookAhead = 0.0f;
    m_vTargetEye = r + f * m_fLookAhead - m_vTargetDir * m_fDistance;
    if (m_nMode != CAM_BACK_TO_TARGET)
        m_vTargetEye.Z = UpdateCamZ(dt, z0);
}

void CCameraControl::UpdateFollowTarget(unsigned int dt)
{
    UpdateTargetCam(dt);
    CBoy* boy = Player();
    // Cleared after UpdateTargetCam, whose UpdateCamZ call needs it to take the ideal height at
    // once.
    if (m_bSnap)
        m_bSnap = false;
    else
    {
        const float speed = (m_pTarget->m_Pos - m_pTarget->m_LastPos).getLength() * 1000.0f / static_cast<float>(dt);
        const int motion = boy ? boy->m_Motion : -1;
        const bool carried = boy && boy->m_pCarrier;
        // The look-ahead moves while the player travels at 0.2 units per second or more, or runs.
        // Standing idle holds it, unless something carries him.
        bool smooth = (speed >= 0.2f || motion == MOTION_RUN) && !(motion == MOTION_IDLE && !carried);
        if (!smooth)
            smooth = std::strcmp(m_pTarget->GetCurAnimName(), "run_turn") == 0 || motion == MOTION_SLOWDOWN;
        if (smooth)
        {
            // One unit per second: after the player turns round, going from 1 to -1 takes 2
            // seconds.
            const float step = 0.001f * static_cast<float>(dt);
            if (m_fLookAhead < m_fLookAheadGoal)
                m_fLookAhead = std::min(m_fLookAhead + step, m_fLookAheadGoal);
            else if (m_fLookAhead > m_fLookAheadGoal)
                m_fLookAhead = std::max(m_fLookAhead - step, m_fLookAheadGoal);
        }
    }
    SnapToTarget();
    for (const plane3df* plane : {&m_planeBegin, &m_planeEnd})
    {
        // A negative value means that the eye has passed an end of the path; it is slid back along
        // the player's facing onto the plane. m_vTargetEye is left alone, so the next frame starts
        // from the unlimited goal.
        if (plane->Normal.dotProduct(m_vEye) + plane->D < -0.000001f)
        {
            vector3df hit;
            if (plane->getIntersectionWithLine(m_vEye, m_pTarget->m_FaceDir, hit))
                m_vEye = hit;
            m_vLookAt = m_vEye + m_vDir;
        }
    }
}

void CCameraControl::SetUpTargetCam()
{
    CBoy* boy = Player();
    PathList* list = boy ? boy->m_PathGraph.m_pCurPathList : nullptr;
    if (!list || list->empty())
        return;
    vector3df eye, view;
    const Path* first = *list->begin();
    const vector3df n = horizontal(first->m_End - first->m_Start);
    GetTargetEye(first->m_Start, n, 1.5f, eye, view);
    // The normals point into the path. For a path along x from 0 to 100 the eye is held between x
    // = 1.5 and x = 98.5.
    m_planeBegin = plane3df(eye, n);
    const Path* last = *list->getLast();
    const vector3df n2 = horizontal(last->m_End - last->m_Start);
    GetTargetEye(last->m_End, n2, -1.5f, eye, view);
    m_planeEnd = plane3df(eye, -n2);
}

// ---- Along the path ----

void CCameraControl::SetUpPathCam()
{
    CBoy* boy = Player();
    m_fPathSpeed = 1.2f;
    PathList* list = boy ? boy->m_PathGraph.m_pCurPathList : nullptr;
    if (!list || list->empty() || boy->m_CurPath == list->end())
    {
        m_pPathList = nullptr;
        m_pPathNode = PathList::Iterator();
        return;
    }
    m_pPathList = list;
    // The camera starts on the player's segment but walks on by itself from here, at m_fPathSpeed.
    m_pPathNode = boy->m_CurPath;
    m_vPathPos = boy->m_Pos;
    m_fPathDist = boy->m_PathPos;
    vector3df d = (*m_pPathNode)->m_End - (*m_pPathNode)->m_Start;
    d.normalize();
    GetTargetEye(boy->m_Pos, d, 0.0f, m_vTargetEye, m_vTargetDir);
    if (!m_bFollowHeight)
        m_fDistance = 19.0f;
}

void CCameraControl::UpdateTargetFromPath(unsigned int dt)
{
    if (_is_gameover)
        return;
    const float z0 = m_vTargetEye.Z;
    const PathList::Iterator none;
    if (m_pPathNode != none)
    {
        m_fPathDist += m_fPathSpeed * static_cast<float>(dt) / 1000.0f;
        const float len = (*m_pPathNode)->GetLength();
        if (m_fPathDist > len)
        {
            // The rest is carried over: 5.1 on a segment of length 5 becomes 0.1 on the next.
            // After the last segment the iterator equals none.
            m_fPathDist -= len;
            ++m_pPathNode;
        }
    }
    if (m_pPathNode != none)
    {
        m_vPathPos = (*m_pPathNode)->GetPos(m_fPathDist);
        m_vTargetDir = pitched((*m_pPathNode)->GetCamDir(m_fPathDist), m_fPitch);
    }
    else if (m_pPathList && !m_pPathList->empty())
        m_vPathPos = (*m_pPathList->getLast())->m_End;
    m_vTargetEye = m_vPathPos - m_vTargetDir * m_fDistance;
    if (m_bFollowHeight)
        m_vTargetEye.Z = UpdateCamZ(dt, z0);
    if (m_bSnap)
    {
        m_bSnap = false;
        SnapToTarget();
    }
    else
        ApproachToPathCam(dt);
}

void CCameraControl::ApproachToPathCam(unsigned int dt)
{
    const float secs = static_cast<float>(dt) / 1000.0f;
    m_vEye.Z = m_vTargetEye.Z;
    vector3df f(m_vTargetEye.X - m_vEye.X, m_vTargetEye.Y - m_vEye.Y, 0.0f);
    const float d = f.getLength();
    f.normalize();
    vector3df axis;
    const float theta = turnBetween(m_vDir, m_vTargetDir, axis);
    if (m_fApproachSpeed < 3.0f)
        m_fApproachSpeed += 8.85f * secs;
    float step = std::min(m_fApproachSpeed * secs, d);
    if (theta > 0.0f && d > 0.0f)
    {
        // Turn and move are kept in proportion so that they end together: with d = 2, theta = 1
        // and step 0.1 the turn is 0.05. If that exceeds 30 degrees per second, the move is cut in
        // the same ratio; at 50 ms the turn is then 0.026 and the step 0.052.
        float turn = step * theta / d;
        const float limit = 0.5235988f * secs;
        if (turn > limit)
        {
            turn = limit;
            step = limit * d / theta;
        }
        m_vEye += f * step;
        m_vDir = turnAbout(m_vDir, axis, turn);
        m_vDir.normalize();
    }
    else
        m_vEye += f * step;
    m_vLookAt = m_vEye + m_vDir;
}

// ---- Moving to a view ----

void CCameraControl::SetUpToTargetCam()
{
    if (!m_pTarget)
        return;
    vector3df f = m_pTarget->GetFaceDir();
    f.normalize();
    // For a player at the origin facing (1, 0, 0) the view is level along (0, 1, 0) and the eye
    // stands at (4.5, -15.655, 3.3).
    m_vTargetDir = vector3df(-f.Y, f.X, 0.0f);
    m_vTargetEye = m_pTarget->m_Pos + f * 4.5f + vector3df(0.0f, 0.0f, 3.3f) - m_vTargetDir * k_toTargetDistance;
}

bool CCameraControl::UpdateToTargetCam(unsigned int dt)
{
    bool changed = false;
    // One number limits both parts: in 20 ms the eye moves up to 0.1 units and the direction turns
    // up to 0.1 radians.
    const float step = 0.005f * static_cast<float>(dt);
    const vector3df toTarget = m_vTargetEye - m_vEye;
    if (toTarget.getLength() > step)
    {
        m_vEye += vector3df(toTarget).normalize() * step;
        changed = true;
    }
    else if (!(m_vEye.X == m_vTargetEye.X && m_vEye.Y == m_vTargetEye.Y && m_vEye.Z == m_vTargetEye.Z))
    {
        // The last bit is taken exactly, so the next call can find nothing changed and return
        // true.
        m_vEye = m_vTargetEye;
        changed = true;
    }
    vector3df axis;
    const float theta = turnBetween(m_vDir, m_vTargetDir, axis);
    if (theta > step)
    {
        m_vDir = turnAbout(m_vDir, axis, step);
        m_vDir.normalize();
        changed = true;
    }
    else if (theta > 0.0f)
    {
        m_vDir = m_vTargetDir;
        changed = true;
    }
    m_vLookAt = m_vEye + m_vDir;
    return !changed;
}

void CCameraControl::SetUpFixedCam()
{
    CBoy* boy = Player();
    PathList* list = boy ? boy->m_PathGraph.m_pCurPathList : nullptr;
    if (!list || list->empty())
        return;
    const Path* first = *list->begin();
    const vector3df n = horizontal(first->m_End - first->m_Start);
    m_vTargetDir = vector3df(-n.Y, n.X, std::tan(m_fPitch));
    m_vTargetDir.normalize();
    const vector3df mid = (first->m_Start + first->m_End) * 0.5f;
    m_vTargetEye = mid - m_vTargetDir * m_fDistance;
}

void CCameraControl::UpdateFixedCam(unsigned int dt)
{
    if (m_bSnap)
    {
        SnapToTarget();
        m_bSnap = false;
    }
    else if (sameWithin(m_vEye, m_vTargetEye, 0.000001f))
    {
        // Having arrived, the eye and its goal get the same new height, so this branch stays in
        // force until one of them is set anew.
        m_vTargetEye.Z = UpdateCamZ(dt, m_vEye.Z);
        m_vEye = m_vTargetEye;
        m_vLookAt = m_vEye + m_vDir;
    }
    else
        UpdateToTargetCam(dt);
}

void CCameraControl::MoveTo(vector3df point, unsigned int ms, float distance)
{
    Log("MoveTo", {point.X, point.Y, point.Z, static_cast<float>(ms), distance});
    m_nMode = CAM_MANUAL;
    vector3df f = m_pTarget ? m_pTarget->GetFaceDir() : k_right_vec;
    if (distance != 0.0f)
        m_fDistance = distance;
    m_vTargetDir = vector3df(-f.Y, f.X, 0.0f);
    m_vTargetDir.normalize();
    m_vTargetDir = pitched(m_vTargetDir, m_fPitch);
    m_fMoveTime = 0.0f;
    m_vMoveFrom = m_vEye;
    m_vTargetEye = point - m_vTargetDir * m_fDistance;
    m_fMoveDuration = static_cast<float>(ms);
}

void CCameraControl::UpdateManualCam(unsigned int dt)
{
    // A duration of 0 is caught here as well, before the division below.
    if (m_fMoveTime >= m_fMoveDuration)
    {
        m_vEye = m_vTargetEye;
        m_vDir = m_vTargetDir;
    }
    else
    {
        m_vDir = m_vTargetDir;
        m_fMoveTime += static_cast<float>(dt);
        m_vEye = m_vMoveFrom + (m_vTargetEye - m_vMoveFrom) * (m_fMoveTime / m_fMoveDuration);
    }
    m_vLookAt = m_vEye + m_vDir;
}

// ---- Loop scrolling ----

void CCameraControl::StartLoopCam()
{
    Log("StartLoopCam");
    m_bHeld = false;
    m_bTransCam = false;
    m_bSnap = false;
    m_fApproachSpeed = 0.0f;
    m_vUp = k_up_vec;
    m_fLookAhead = 1.0f;
    m_nMode = CAM_LOOP;
    if (Scene3d* scene = getScene())
        scene->SetCurCamera(0);
    m_bLoopStopped = false;
}

void CCameraControl::StopLoopCam()
{
    Log("StopLoopCam");
    m_bLoopStopped = true;
}

void CCameraControl::UpdateLoopCam(unsigned int dt)
{
    if (m_bLoopStopped)
        return;
    double y = static_cast<double>(m_vEye.Y) - 1.8 * static_cast<double>(dt) / 1000.0;
    if (y <= -13.0)
    {
        // Example: from -12.95 a 50 ms step gives -13.04, which wraps to 12.96. The level's actors
        // move by the same 26 units, so the picture does not jump.
        y += 26.0;
        const vector3df shift(0.0f, 26.0f, 0.0f);
        CLevel* level = getGame()->m_pLevel;
        if (level)
        {
            for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
            {
                CDynamicObject* a = level->m_Actors[i];
                if (!a)
                    continue;
                a->m_Pos += shift;
                // Shifted too, or the actor would seem to have moved 26 units in one frame;
                // UpdateFollowTarget measures speed from this difference.
                a->m_LastPos += shift;
                if (a->m_pNode)
                    a->m_pNode->setPosition(a->m_pNode->getPosition() + shift);
            }
        }
    }
    m_vEye.Y = static_cast<float>(y);
    m_vLookAt = m_vEye + m_vDir;
}

// ---- Transition, hold, shake ----

void CCameraControl::StartTransCam(bool in)
{
    Log("StartTransCam", {in ? 1.0f : 0.0f});
    m_bTransCam = true;
    m_nTransTime = 0;
    m_bTransIn = in;
    // Leaving replays the values stored on the way in, so a call with true must have come first.
    if (!in)
        return;
    m_vTransDirFrom = m_vDir;
    const vector3df player = m_pTarget ? m_pTarget->m_Pos : m_vEye;
    m_vTransDirTo = player - m_vEye + vector3df(0.0f, 0.0f, 0.85f);
    m_vTransDirTo.normalize();
    m_fTransFovFrom = GetCamFov(currentNode());
    m_fTransFovTo = 0.39f * m_fTransFovFrom;
    m_nTransDuration = 500;
}

void CCameraControl::UpdateTransCam(unsigned int dt)
{
    if (m_nTransTime >= m_nTransDuration)
        return;
    m_nTransTime = std::min(m_nTransTime + static_cast<int>(dt), m_nTransDuration);
    float s = static_cast<float>(m_nTransTime) / static_cast<float>(m_nTransDuration);
    // After 125 of 500 ms s is 0.25 on the way in and 0.75 on the way out.
    if (!m_bTransIn)
        s = 1.0f - s;
    m_vDir = m_vTransDirFrom + (m_vTransDirTo - m_vTransDirFrom) * s;
    SetCamFov(currentNode(), m_fTransFovFrom + s * (m_fTransFovTo - m_fTransFovFrom));
    m_vLookAt = m_vEye + m_vDir;
}

void CCameraControl::StopTransCam()
{
    Log("StopTransCam");
    if (!m_bTransCam)
        return;
    SetCamFov(currentNode(), m_fTransFovFrom);
    m_bTransCam = false;
}

void CCameraControl::AttachToBlackHole(bool hold)
{
    Log("AttachToBlackHole", {hold ? 1.0f : 0.0f});
    m_bHeld = hold;
    if (!m_pTarget)
        return;
    const vector3df pos = m_pTarget->m_Pos;
    if (hold)
    {
        m_vHoldPos = pos;
        return;
    }
    // The followed point comes back to the player without a jump; the
    // look-ahead smoothing then brings it back to its goal.
    const float h = vector3df(m_vHoldPos.X - pos.X, m_vHoldPos.Y - pos.Y, 0.0f).getLength();
    float sign = (m_vHoldPos - pos).dotProduct(m_pTarget->m_FaceDir) > 0.0f ? -1.0f : 1.0f;
    if (_is_forward)
        sign = -sign;
    m_fLookAhead += sign * h;
}

void CCameraControl::ShakeScreen(int kind, bool on, float strength, int frames)
{
    Log("ShakeScreen", {static_cast<float>(kind), on ? 1.0f : 0.0f, strength, static_cast<float>(frames)});
    m_bShake = on;
    m_nShakeFrame = 0;
    m_nShakeKind = kind;
    m_nShakeFrames = frames;
    m_fShakeStrength = strength;
}

// ---- Modes ----

void CCameraControl::SetControl(int mode, bool snap)
{
    Log("SetControl", {static_cast<float>(mode), snap ? 1.0f : 0.0f});
    m_bHeld = false;
    m_bTransCam = false;
    m_fApproachSpeed = 0.0f;
    m_vUp = k_up_vec;
    // Modes that test it jump to their view in the next update; without it they glide from the
    // current one.
    m_bSnap = snap;
    m_nMode = mode;
    m_fLookAhead = 1.0f;
    if (Scene3d* scene = getScene())
        scene->SetCurCamera(0);
    switch (mode)
    {
    case CAM_TARGET:
        SetUpTargetCam();
        break;
    case CAM_PATH:
        SetUpPathCam();
        break;
    case CAM_TO_TARGET:
        SetUpToTargetCam();
        break;
    case CAM_FIXED:
        SetUpFixedCam();
        break;
    case CAM_MAIN_MENU:
        SetUpMainMenuCam();
        break;
    default:
        break;
    }
}

// ---- The main menu's hall ----

void CCameraControl::SetUpMainMenuCam()
{
    // The values fit together: the eye is the look-at point minus 6.5 times the direction, as in 0
    // - 6.5 * 0.9438583 = -6.135079 and 2.5 + 6.5 * 0.3303504 = 4.647278. Change them together.
    m_vEye = m_vTargetEye = vector3df(-6.135079f, 0.0f, 4.647278f);
    m_vDir = m_vTargetDir = vector3df(0.9438583f, 0.0f, -0.3303504f);
    m_vLookAt = vector3df(0.0f, 0.0f, 2.5f);
    m_fDistance = k_menuDistance;
    if (ICameraSceneNode* node = currentNode())
    {
        // Set directly, as k_menuFov is already the node's angle and SetCamFov would scale it by
        // 1.5.
        node->setFOV(k_menuFov);
        UpdateIPhoneViewMatrix(node);
    }
    m_fTurnAccel = 0.0f;
}

void CCameraControl::RotationXYBy(float degrees)
{
    Log("RotationXYBy", {degrees});
    m_vDir.normalize();
    m_vDir.rotateXYBy(degrees);
    m_vDir.normalize();
    m_vEye = m_vLookAt - m_vDir * m_fDistance;
}

void CCameraControl::AddRotatingAngle(float degrees)
{
    if (degrees == 0.0f)
        return;
    m_fTurnAngle += degrees;
    while (m_fTurnAngle > 360.0f)
        m_fTurnAngle -= 360.0f;
    // Degrees per update here, whereas a timed move keeps degrees per millisecond in the same
    // field.
    m_fTurnSpeed = 6.0f;
    m_fTurnAccel = 0.0f;
}

void CCameraControl::FaceMenuDoor()
{
    MenuPage_SelectLevel* page = selectionPage();
    if (!page || !page->m_canSnapToDoor)
        return;
    const vector3df d = horizontal(m_vDir);
    const bool six = sixDoors(page->m_id);
    const vector3df* doors = six ? MENU_WORLD_DOOR_VECTOR : MENU_LEVEL_DOOR_VECTOR;
    const int count = six ? 6 : 4;
    // The cosines of 30 and 45 degrees: half the gap between six or four evenly spaced doors.
    const float threshold = six ? 0.8660254f : 0.70710677f;
    for (int i = 0; i < count; ++i)
    {
        const float dot = d.dotProduct(doors[i]);
        if (dot < threshold)
            continue;
        const float degrees = std::acos(std::min(dot, 1.0f)) * 180.0f / k_pi;
        // A positive angle means a clockwise turn in UpdateMainMenuCam. A view 10 degrees
        // anticlockwise of its door gives +10, which brings it back to the door.
        m_fTurnAngle = doors[i].crossProduct(d).Z > 0.0f ? degrees : -degrees;
        page->SetLevelIndex(i);
        return;
    }
}

void CCameraControl::MoveToForMenuCam(float distance, float degrees, unsigned int ms)
{
    if (ms == 0)
    {
        // No time to spread the move over: it happens at once, and the
        // turn speeds stay as they are.
        m_fMoveTime = 0.0f;
        m_fMoveDuration = 0.0f;
        m_fDistanceRate = 0.0f;
        m_fTurnAngle = 0.0f;
        m_fDistance += distance;
        m_vDir.normalize();
        m_vDir.rotateXYBy(-degrees);
        m_vDir.normalize();
        m_vEye = m_vLookAt - m_vDir * m_fDistance;
        return;
    }
    m_fMoveTime = 0.0f;
    m_fTurnAngle = degrees;
    m_fMoveDuration = static_cast<float>(ms);
    // Both rates are per millisecond: 90 degrees in 500 ms make a turn speed of 0.18.
    m_fDistanceRate = distance / static_cast<float>(ms);
    m_fTurnSpeed = std::fabs(degrees) / static_cast<float>(ms);
}

void CCameraControl::ResetMenuMoveToParametor()
{
    m_fTurnSpeed = 0.0f;
    m_fMoveDuration = 0.0f;
    m_fMoveTime = 0.0f;
    m_fDistanceRate = 0.0f;
    m_fTurnAngle = 0.0f;
}

void CCameraControl::UpdateMainMenuCam(unsigned int dt)
{
    MenuPage_SelectLevel* page = selectionPage();
    if (!page)
        return;
    // A running timed move goes on even in a cut scene; the free turning below does not.
    const bool timed = m_fMoveDuration != 0.0f;
    if (page->m_isCutScene && !timed)
        return;

    float step;
    if (timed)
    {
        m_fMoveTime += static_cast<float>(dt);
        if (m_fMoveTime >= m_fMoveDuration)
        {
            m_fDistance += (m_fMoveTime - m_fMoveDuration) * m_fDistanceRate;
            m_fMoveDuration = 0.0f;
            m_fDistanceRate = 0.0f;
            m_fTurnAngle = 0.0f;
            return;
        }
        m_fDistance += static_cast<float>(dt) * m_fDistanceRate;
        step = static_cast<float>(dt) * m_fTurnSpeed;
    }
    else
    {
        const float a = std::fabs(m_fTurnAngle);
        bool snapped = false;
        // While less than 15 degrees are left to turn, a released touch or an arrow turn is
        // redirected to the door in view; clearing the flag makes that happen once.
        if (a < 15.0f && page->m_isTouchReleased && page->m_lastRect != 1)
        {
            FaceMenuDoor();
            page->m_isTouchReleased = false;
            snapped = true;
        }
        else if (m_fTurnAngle != 0.0f && a < 15.0f && page->m_isArrowTurn)
        {
            FaceMenuDoor();
            page->m_isArrowTurn = false;
            snapped = true;
        }
        // The slowdown depends on the angle left: 15 degrees lose 0.55 per update, from 6 to 5.45,
        // 4.9 and so on. Angles up to 0.5 are left out, which also avoids a division by nearly
        // zero.
        if (snapped && std::fabs(m_fTurnAngle) > 0.5f)
            m_fTurnAccel = -8.25f / std::fabs(m_fTurnAngle);
        // The floor of 0.5 makes sure that a slowing turn still reaches its end.
        m_fTurnSpeed = std::max(m_fTurnSpeed + m_fTurnAccel, 0.5f);
        step = m_fTurnSpeed;
    }

    float a = m_fTurnAngle;
    if (a == 0.0f)
        return;
    bool ended;
    if (a > 0.0f)
    {
        // Never more than the angle left: with 0.3 left and a step of 0.5 it turns by 0.3, and a
        // becomes -0.2, which marks the end.
        m_vDir.rotateXYBy(-std::min(a, step));
        a -= step;
        ended = a <= 0.0f;
    }
    else
    {
        m_vDir.rotateXYBy(std::min(-a, step));
        a += step;
        ended = a >= 0.0f;
    }
    m_fTurnAngle = a;
    m_vDir.normalize();
    m_vEye = m_vLookAt - m_vDir * m_fDistance;
    if (ended)
        EndMenuTurn(page);
}

void CCameraControl::EndMenuTurn(MenuPage_SelectLevel* page)
{
    // Called to report the door to the page; the angle it leaves is cleared next, so the order
    // matters.
    FaceMenuDoor();
    m_fTurnAngle = 0.0f;
    MenuManager* menus = getGame()->m_pMenuManager;
    const bool six = sixDoors(page->m_id);
    const vector3df* spots = six ? MENU_BOY_WORLD_POS : MENU_BOY_LEVEL_POS;
    const int centre = six ? 5 : 3;
    const int count = six ? 7 : 5;
    CDynamicObject* boy = menus->m_pMenuBoy;
    if (boy && boy->m_pNode && sameWithin(boy->m_pNode->getPosition(), spots[centre], 0.000001f))
        return;
    // The spot array has the centre among the door spots, so the selection has to skip it: with
    // four doors 0 to 2 are taken as they are and 3 becomes 4.
    int index = page->m_selected;
    if (index == centre)
        index = centre + 1;
    if (index < 0 || index >= count)
        return;
    menus->SetMenuBoyTargetPos(spots[index]);
}

// ---- Projection helpers ----

void CCameraControl::UpdateIPhoneViewMatrix(ICameraSceneNode* node)
{
    if (!node)
        return;
    // An Irrlicht camera rebuilds its projection when the aspect ratio is set, which discards the
    // turn of an earlier call; otherwise the quarter turns would add up.
    node->setAspectRatio(0.6666667f);
    const matrix4& p = node->getProjectionMatrix();
    // A quarter turn about the view axis; c is the cosine as the float
    // computation of a right angle gives it.
    const float c = 1.1924881e-8f;
    const float m[16] = {c, -1.0f, -0.0f, 0.0f, 1.0f, c, 0.0f, 0.0f, 0.0f, -0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    matrix4 r(matrix4::EM4CONST_NOTHING);
    if (p.getDefinitelyIdentityMatrix())
    {
        for (int i = 0; i < 16; ++i)
            r[i] = m[i];
    }
    else
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += m[4 * i + k] * p[4 * k + j];
                r[4 * i + j] = sum;
            }
    }
    node->setProjectionMatrix(r, false);
}

void CCameraControl::SetCamFar(ICameraSceneNode* node, float zFar)
{
    if (!node)
        return;
    // Changing a parameter rebuilds the projection without the quarter turn, so it has to be
    // applied again; the two setters below need it for the same reason.
    node->setFarValue(zFar);
    UpdateIPhoneViewMatrix(node);
}

void CCameraControl::SetCamNear(ICameraSceneNode* node, float zNear)
{
    if (!node)
        return;
    node->setNearValue(zNear);
    UpdateIPhoneViewMatrix(node);
}

void CCameraControl::SetCamFov(ICameraSceneNode* node, float fov)
{
    if (!node)
        return;
    // The node gets 1.5 times the game's angle, and GetCamFov undoes it: 0.8 is stored as 1.2 and
    // read back as 0.8.
    node->setFOV(fov * 480.0f / 320.0f);
    UpdateIPhoneViewMatrix(node);
}

float CCameraControl::GetCamFov(ICameraSceneNode* node)
{
    return node ? node->getFOV() * 320.0f / 480.0f : 0.0f;
}
