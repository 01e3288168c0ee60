// The level's frame: the pad masks turned into the player's input records,
// the active list (which actors run and which are drawn this frame), the
// blob shadows under the shown actors, and the order in which actors, the
// player, the triggers, the camera and the background are updated.

#include "CLevel.h"

#include <cstdlib>

#include "CBoy.h"
#include "CDynamicObject.h"
#include "CGameTrigger.h"
#include "CMainGame.h"
#include "ECullingTypes.h"
#include "GamePad.h"
#include "HUD.h"
#include "ISceneManager.h"
#include "CMySceneCollisionManager.h"
#include "ISceneNode.h"
#include "Scene3d.h"
#include "WaypointKinds.h"
#include "os.h"
#include "quaternion.h"
#include "triangle3d.h"

// Each frame turns pad state into queued input records, rebuilds the list of running actors, then
// steps actors, player, triggers, camera and background. The list is built from the player and
// camera positions before the actors and player move. Building it also attaches or detaches scene
// nodes and hands out shadow nodes, counted by m_nShadows, so old shadows are removed first. The
// marks in m_ActiveTaken and the number in m_ActivePass live on between frames. g_bShowScene only
// sets the level root's visibility and stops no update.
bool g_bShowScene = true;

using irr::core::vector3df;

namespace
{
const unsigned k_leftKeys = GAMEPAD_KEY_LEFT | GAMEPAD_KEY_WALK_LEFT | GAMEPAD_KEY_RUN_LEFT;
const unsigned k_rightKeys = GAMEPAD_KEY_RIGHT | GAMEPAD_KEY_WALK_RIGHT | GAMEPAD_KEY_RUN_RIGHT;
const unsigned k_downKeys = GAMEPAD_KEY_DOWN | GAMEPAD_KEY_WALK_DOWN | GAMEPAD_KEY_RUN_DOWN;

//! Stick offset to a walking strength (integer maths, as the player expects).
int Walk(int u)
{
    // Multiplying before dividing keeps the fraction. The walk distance gives 0 and the run
    // distance 255; nothing is clamped, so offsets outside that span leave 0-255.
    return 255 * (u - JOYSTICK_WALK_DISTANCE) / (JOYSTICK_RUN_DISTANCE - JOYSTICK_WALK_DISTANCE);
}

// Same scale for the outer ring: strength starts again at 0 at the run distance and reaches 255 at
// the edge of the ball circle. The input code, not the value, tells walking from running.
int Run(int u)
{
    return 255 * (u - JOYSTICK_RUN_DISTANCE) / (JOYSTICK_BALL_MAX_MOVE_DISTANCE - JOYSTICK_RUN_DISTANCE);
}

//! One axis of the stick word, 0-510 (255 centred). The offset is clamped
//! to the ball circle first: beyond it the axis would leave its ten bits.
int StickAxis(int u)
{
    if (u > JOYSTICK_BALL_MAX_MOVE_DISTANCE)
        u = JOYSTICK_BALL_MAX_MOVE_DISTANCE;
    if (u < -JOYSTICK_BALL_MAX_MOVE_DISTANCE)
        u = -JOYSTICK_BALL_MAX_MOVE_DISTANCE;
    // Dead zone: a small offset reads as exactly centred.
    if (std::abs(u) < JOYSTICK_WALK_DISTANCE)
        return 255;
    // The ends map to 0 and 510, so an axis is never negative and fits the ten bits it gets in the
    // stick word.
    return 255 * u / JOYSTICK_BALL_MAX_MOVE_DISTANCE + 255;
}

//! Appends input records; a record without a value of its own repeats the
//! value of the one before.
class RecordWriter
{
public:
    explicit RecordWriter(CBoy* boy) : m_pBoy(boy) {}

    // The first record of a frame without its own value carries 0, the initial m_Value.
    void Push(int event, int code) { Push(event, code, m_Value); }
    void Push(int event, int code, int value)
    {
        m_Value = value;
        if (!m_pBoy)
            return;
        // A record is three consecutive entries with no separator, so the count and order of these
        // pushes must not change.
        m_pBoy->m_InputQueue.push_back(event);
        m_pBoy->m_InputQueue.push_back(code);
        m_pBoy->m_InputQueue.push_back(value);
    }

private:
    // Not owned; null when the player is not a CBoy, and then records are dropped.
    CBoy* m_pBoy;
    int m_Value = 0;
};

//! Horizontal radius² and height of a range class around the player.
struct RangeLimits
{
    // Squared so that Within needs no square root: 225 means 15 units.
    float radiusSq;
    // Reach both above and below the centre, so the full span is twice this.
    float height;
};

//! The level's radii² A, B, F and height V.
struct LevelRanges
{
    // Besides limiting actors around the player, f and v also bound what is shown around the
    // camera's focus.
    float a, b, f, v;
};

// By default the radii are 13, 5 and 15 units; the listed levels use 15 for all three and differ
// only in height.
LevelRanges RangesOfLevel(int level)
{
    switch (level)
    {
    case 3:
        return {225.0f, 225.0f, 225.0f, 9.0f};
    case 7:
        return {225.0f, 225.0f, 225.0f, 15.0f};
    case 15:
        return {225.0f, 225.0f, 225.0f, 50.0f};
    default:
        return {169.0f, 25.0f, 225.0f, 9.0f};
    }
}

// Classes 4 and 5 have fixed radii of 35 and 10 units whatever the level; classes not listed get f
// and v.
RangeLimits LimitsOfClass(int rangeClass, const LevelRanges& r)
{
    switch (rangeClass)
    {
    case 1:
        return {r.a, r.v};
    case 3:
        return {r.b, r.v};
    case 4:
        return {1225.0f, r.v};
    case 5:
        return {100.0f, 12.0f};
    case 6:
        return {r.f, 12.0f};
    case 7:
        return {r.f, r.v + 1.0f};
    default:
        return {r.f, r.v};
    }
}

// An upright cylinder with its edge excluded: an offset of (12, 5) gives 169 and is outside a
// radiusSq of 169.
bool Within(const vector3df& p, const vector3df& centre, float radiusSq, float height)
{
    const float dx = p.X - centre.X;
    const float dy = p.Y - centre.Y;
    return dx * dx + dy * dy < radiusSq && std::abs(p.Z - centre.Z) < height;
}

//! Classes that are reset when they leave the player's range.
bool ResetOutOfRange(int rangeClass)
{
    return rangeClass == 1 || (rangeClass >= 3 && rangeClass <= 6);
}

const int k_typeUfo = 88;
const int k_typeUfoAlt = 89;

//! Takes the actor's node out of the scene; an actor that still runs keeps
//! its animations going.
void Detach(CDynamicObject* a, bool inRange)
{
    // The node is used again after removal, here and in ShowObj, so something other than its
    // parent must hold a reference to it.
    irr::scene::ISceneNode* node = a->m_pNode;
    if (!node)
        return;
    if (node->getParent())
        node->remove();
    // A detached node is no longer reached by the scene's own traversal, so its animation is
    // advanced by hand.
    if (inRange)
        node->OnAnimate(irr::os::Timer::getTime());
}
} // namespace

void CLevel::Update(long dt)
{
    // Nothing runs before a level is loaded.
    if (!m_pScene || !m_pLevelRoot || !m_pPlayer)
        return;
    RemoveAllShadows();
    PlayerControl();
    SendDelayedMessages();
    UpdateTrailer(dt);
    // Must precede the actor loop, which runs exactly what this call collects.
    UpdateActiveList();
    // In seconds, in floating point: whole seconds would stop every actor.
    const float step = static_cast<float>(dt / 1000.0);

    CBoy* boy = dynamic_cast<CBoy*>(m_pPlayer);
    // In exclusive mode the other actors, the triggers and the background stand still, though the
    // active list and shadows have already been refreshed.
    if (boy && boy->m_bExclusiveUpdate)
    {
        m_pPlayer->m_Step = step;
        m_pPlayer->Update(dt);
        m_Camera.Update(static_cast<unsigned int>(dt));
        m_Camera.Apply();
        return;
    }
    for (irr::u32 i = 0; i < m_ActiveList.size(); ++i)
    {
        CDynamicObject* a = m_ActiveList[i];
        // Set before Update so the actor has this frame's step: a dt of 16 gives 0.016.
        a->m_Step = step;
        a->Update(dt);
    }
    // The active list leaves the player out, so this is the player's one update in the frame.
    m_pPlayer->m_Step = step;
    m_pPlayer->Update(dt);
    UpdateTrigger(dt);
    m_Camera.Update(static_cast<unsigned int>(dt));
    m_Camera.Apply();
    // Comes after the camera, because the scroll is worked out from the camera's new direction and
    // eye.
    UpdateBackground();
}

void CLevel::UpdateTrigger(long dt)
{
    // Triggers run every frame, with no range test.
    for (irr::u32 i = 0; i < m_Triggers.size(); ++i)
        m_Triggers[i]->Update(dt);
}

void CLevel::PlayerControl()
{
    GamePad* pad = CSingleton<GamePadManager>::GetInstance()->GetGamePad(0);
    const unsigned P = pad ? pad->GetKeysPressed() : 0u;
    const unsigned K = pad ? pad->GetKeys() : 0u;
    // A newly pressed key is taken out of the held set, so one key never gives a pressed and a
    // held record from the same frame's state.
    const unsigned Hd = K & ~P;
    const unsigned Rl = pad ? pad->GetKeysReleased() : 0u;
    const HUD* hud = getGame()->m_pHUD;
    // Without a HUD the stick counts as centred.
    const int jx = hud ? hud->m_padPrevX : 0;
    const int jy = hud ? hud->m_padPrevY : 0;

    const unsigned now = Hd | P;
    // Left wins if both sides are down, and a side key counts whether it is held or new.
    const int jumpCode = (now & k_leftKeys) ? INPUT_JUMP_LEFT : (now & k_rightKeys) ? INPUT_JUMP_RIGHT : INPUT_JUMP;
    const bool side = (now & (k_leftKeys | k_rightKeys)) != 0;

    // One writer serves the whole frame, so the order of the pushes decides which value a record
    // without its own repeats.
    RecordWriter out(dynamic_cast<CBoy*>(m_pPlayer));
    if (P > 0)
    {
        if (P & (GAMEPAD_KEY_UP | GAMEPAD_KEY_RUN_UP))
            out.Push(INPUT_EVENT_PRESSED, INPUT_WALK_UP);
        if (P & GAMEPAD_KEY_JUMP)
            out.Push(INPUT_EVENT_PRESSED, jumpCode);
        // Both keys must go down in the same frame. The 37 is then repeated by an attack or action
        // record that follows.
        if ((P & k_downKeys) && (P & (k_leftKeys | k_rightKeys)))
            out.Push(INPUT_EVENT_PRESSED, INPUT_DOWN_SIDE, 37);
        if (P & GAMEPAD_KEY_ATTACK)
            out.Push(INPUT_EVENT_PRESSED, INPUT_ATTACK);
        if (P & GAMEPAD_KEY_ACTION)
            out.Push(INPUT_EVENT_PRESSED, INPUT_ACTION);
    }

    if (m_pLevelRoot)
        m_pLevelRoot->setVisible(g_bShowScene);

    if (Hd > 0)
    {
        // Leftward offsets are negative, so the sign is flipped to give a positive strength.
        if (Hd & GAMEPAD_KEY_WALK_LEFT)
            out.Push(INPUT_EVENT_HELD, INPUT_WALK_LEFT, Walk(-jx));
        if (Hd & GAMEPAD_KEY_LEFT)
            out.Push(INPUT_EVENT_HELD, INPUT_RUN_LEFT, 255);
        else if (Hd & GAMEPAD_KEY_RUN_LEFT)
            out.Push(INPUT_EVENT_HELD, INPUT_RUN_LEFT, Run(-jx));
        if (Hd & GAMEPAD_KEY_WALK_RIGHT)
            out.Push(INPUT_EVENT_HELD, INPUT_WALK_RIGHT, Walk(jx));
        if (Hd & (GAMEPAD_KEY_RIGHT | GAMEPAD_KEY_RUN_RIGHT))
            out.Push(INPUT_EVENT_HELD, INPUT_RUN_RIGHT, (Hd & GAMEPAD_KEY_RIGHT) ? 255 : Run(jx));
        // Repeats the last value pushed: after a held GAMEPAD_KEY_RIGHT the jump carries 255.
        if (Hd & GAMEPAD_KEY_JUMP)
            out.Push(INPUT_EVENT_HELD, jumpCode);
        if (Hd & GAMEPAD_KEY_WALK_UP)
            out.Push(INPUT_EVENT_HELD, INPUT_WALK_UP, Walk(-jy));
        if (Hd & (GAMEPAD_KEY_UP | GAMEPAD_KEY_RUN_UP))
            out.Push(INPUT_EVENT_HELD, INPUT_RUN_UP, (Hd & GAMEPAD_KEY_UP) ? 255 : Run(-jy));
        // With a side key down, the downward record changes to INPUT_DOWN_SIDE.
        if (Hd & GAMEPAD_KEY_WALK_DOWN)
            out.Push(INPUT_EVENT_HELD, side ? INPUT_DOWN_SIDE : INPUT_WALK_DOWN, Walk(jy));
        if (Hd & (GAMEPAD_KEY_DOWN | GAMEPAD_KEY_RUN_DOWN))
            out.Push(INPUT_EVENT_HELD, side ? INPUT_DOWN_SIDE : INPUT_RUN_DOWN,
                     (Hd & GAMEPAD_KEY_DOWN) ? 255 : Run(jy));
        if (Hd & GAMEPAD_KEY_ATTACK)
            out.Push(INPUT_EVENT_HELD, INPUT_ATTACK);
    }
    // Sent every frame, even with no key down. x sits above y: a centred stick gives (255 << 10) |
    // 255 = 261375. The release records below repeat this word as their value.
    out.Push(INPUT_EVENT_HELD, INPUT_STICK, (StickAxis(jx) << 10) | StickAxis(jy));

    if (Rl > 0)
    {
        if (Rl & GAMEPAD_KEY_WALK_LEFT)
            out.Push(INPUT_EVENT_RELEASED, INPUT_WALK_LEFT);
        if (Rl & (GAMEPAD_KEY_LEFT | GAMEPAD_KEY_RUN_LEFT))
            out.Push(INPUT_EVENT_RELEASED, INPUT_RUN_LEFT);
        if (Rl & GAMEPAD_KEY_WALK_RIGHT)
            out.Push(INPUT_EVENT_RELEASED, INPUT_WALK_RIGHT);
        if (Rl & (GAMEPAD_KEY_RIGHT | GAMEPAD_KEY_RUN_RIGHT))
            out.Push(INPUT_EVENT_RELEASED, INPUT_RUN_RIGHT);
        // The release is always plain INPUT_JUMP, even if the press was sent as a left or right
        // jump.
        if (Rl & GAMEPAD_KEY_JUMP)
            out.Push(INPUT_EVENT_RELEASED, INPUT_JUMP);
        if (Rl & (GAMEPAD_KEY_UP | GAMEPAD_KEY_RUN_UP))
            out.Push(INPUT_EVENT_RELEASED, INPUT_WALK_UP);
        if (Rl & (GAMEPAD_KEY_DOWN | GAMEPAD_KEY_RUN_DOWN))
            out.Push(INPUT_EVENT_RELEASED, INPUT_WALK_DOWN);
    }
}

void CLevel::UpdateActiveList()
{
    // Emptied before the early return, so no actor of the previous frame stays listed.
    m_ActiveList.set_used(0);
    if (!m_pGroups || !m_pPlayer || !m_pScene)
        return;
    // Showing is judged around this point in front of the camera, running around the player, so an
    // actor may run unseen.
    const vector3df focus = m_Camera.m_vEye + m_Camera.m_vDir * m_Camera.m_fDistance;
    const vector3df player = m_pPlayer->m_Pos;
    const LevelRanges ranges = RangesOfLevel(m_nLevel);
    const bool allInRange = m_nLevel == LEVEL_INDEX_ENDING || m_nLevel == LEVEL_INDEX_INTRO;
    irr::scene::ISceneManager* smgr = m_pScene->m_pSceneManager;
    const int actorCount = static_cast<int>(m_Actors.size());
    // Only the group arrays that were made; the count may have grown since.
    const int groups = m_nGroups < m_nGroupArrays ? m_nGroups : m_nGroupArrays;
    // Marks for every actor, unset (0) for actors added since the last frame.
    while (m_ActiveTaken.size() < m_Actors.size())
        m_ActiveTaken.push_back(0);

    for (int g = 0; g < groups; ++g)
    {
        const irr::core::array<int>& members = m_pGroups[g];
        // A new pass number marks the members this group takes.
        if (++m_ActivePass == 0)
        {
            // After the counter wraps, old marks could match reused numbers, and 0 means not
            // taken; so all are cleared and counting restarts at 1.
            for (irr::u32 i = 0; i < m_ActiveTaken.size(); ++i)
                m_ActiveTaken[i] = 0;
            m_ActivePass = 1;
        }
        const irr::u32 pass = m_ActivePass;
        for (irr::u32 m = 0; m < members.size(); ++m)
        {
            const int index = members[m];
            if (index < 0 || index >= actorCount)
                continue;
            CDynamicObject* a = m_Actors[index];
            // Class 0 actors are passed over entirely: not run, shown or detached here.
            if (a == m_pPlayer || a->m_Kind == WP_PLAYER || a->m_ActiveRange == 0)
                continue;
            const int rangeClass = a->m_ActiveRange;
            const RangeLimits limits = LimitsOfClass(rangeClass, ranges);
            const bool inRange = allInRange || Within(a->m_Pos, player, limits.radiusSq, limits.height);

            if (inRange || rangeClass == 8 || rangeClass == 9)
            {
                m_ActiveList.push_back(a);
                m_ActiveTaken[index] = pass;
            }
            // Repeats on each pass that finds the actor out of range, not just when it leaves.
            if (!inRange && ResetOutOfRange(rangeClass))
                a->ReUpdate();

            if (rangeClass == 9)
                ShowObj(a);
            else if (Within(a->m_Pos, focus, ranges.f, ranges.v))
            {
                irr::core::aabbox3df box = a->GetBox();
                // These two kinds get a box stretched upwards, so they are not culled while only
                // their upper part is in view.
                if (a->m_Kind == WP_FIRE)
                    box.addInternalPoint(a->m_Pos + vector3df(0.0f, 0.0f, 2.6f));
                else if (a->m_Kind == WP_REVERSE_GRAVITY_DEVICE)
                    box.addInternalPoint(a->m_Pos + vector3df(0.0f, 0.0f, 3.6f));
                const bool culled = smgr && smgr->isCulled(box, irr::scene::EAC_FRUSTUM_BOX);
                if (!culled)
                {
                    // A class 3 actor is hidden outside the player's range even when the camera
                    // sees it.
                    if (rangeClass == 3 && !inRange)
                        Detach(a, inRange);
                    else
                        ShowObj(a);
                }
                else if (a->m_TypeId == k_typeUfo || a->m_TypeId == k_typeUfoAlt)
                    ShowObj(a);
                else
                    Detach(a, inRange);
            }
            else
                Detach(a, inRange);

            // Group 0 is exempt: its members are each judged alone.
            if (g != 0 && inRange)
            {
                // One member in range wakes the whole group; the rest is
                // not tested. A member already taken this frame is not
                // taken twice (it would run twice).
                for (irr::u32 k = 0; k < members.size(); ++k)
                {
                    // Starts from 0 to pick up members already found out of range: if only the
                    // third is in range, the first two are added after it.
                    const int other = members[k];
                    if (k == m || other < 0 || other >= actorCount)
                        continue;
                    CDynamicObject* b = m_Actors[other];
                    if (b == m_pPlayer || b->m_Kind == WP_PLAYER || b->m_ActiveRange == 0)
                        continue;
                    // Classes 8 and 9 may have been taken earlier in this group despite being out
                    // of range.
                    if (m_ActiveTaken[other] != pass)
                    {
                        m_ActiveList.push_back(b);
                        m_ActiveTaken[other] = pass;
                    }
                    // Woken members are shown without the focus or frustum test.
                    ShowObj(b);
                }
                break;
            }
        }
    }
}

void CLevel::ShowObj(CDynamicObject* obj)
{
    if (!obj)
        return;
    irr::scene::ISceneNode* node = obj->m_pNode;
    // Called every frame, so a node that already has a parent is left where it is.
    if (node && !node->getParent() && m_pScene && m_pScene->m_pLevelRoot)
        m_pScene->m_pLevelRoot->addChild(node);
    if (obj->m_bCastShadow)
        AddShadow(obj);
}

void CLevel::AddShadow(CDynamicObject* obj)
{
    // Shadow nodes are a fixed pool, first come first served: once it is used up, later actors get
    // none.
    if (!obj || !obj->m_pNode || !obj->m_pNode->isVisible() || m_nShadows >= SHADOW_NODE_COUNT || !m_pScene)
        return;
    irr::scene::ISceneNode* shadow = m_pShadowNodes[m_nShadows];
    if (!shadow)
        return;
    const irr::core::aabbox3df box = obj->GetBox();
    const vector3df size = box.getExtent();
    const vector3df& p = obj->m_Pos;
    // Starts half a box height above the position so ground level with it is still hit. With z 10
    // and height 2 the ray runs from 11 to -20.
    irr::core::line3df ray(vector3df(p.X, p.Y, p.Z + size.Z * 0.5f), vector3df(p.X, p.Y, p.Z - 30.0f));
    vector3df hit;
    irr::core::triangle3df triangle;
    if (!m_pScene->GetCollisionGround(ray, hit, triangle, false))
        return;

    const vector3df up(0.0f, 0.0f, 1.0f);
    const vector3df n = GetCollisionNormal(triangle);
    irr::core::quaternion turn(0.0f, 0.0f, 0.0f, 1.0f);
    // A degenerate triangle has no normal: the shadow then lies flat.
    if (n.getLengthSQ() > 0.0f)
        turn.rotationFromTo(up, n);
    // Lifted slightly so the shadow does not lie in the same plane as the ground and flicker.
    shadow->setPosition(hit + vector3df(0.0f, 0.0f, 0.05f));
    shadow->setRotation(turn);
    // Scales with the footprint: a box of 2 by 1 gives 6 by 3.
    shadow->setScale(vector3df(3.0f * size.X, 3.0f * size.Y, 3.0f));
    if (!shadow->getParent() && m_pScene->m_pLevelRoot)
        m_pScene->m_pLevelRoot->addChild(shadow);
    // Counted only once placed, so an actor with no ground below uses up no node.
    ++m_nShadows;
}
