/*
 * Carries a level actor through a frame: Update drains the message ring, steps physics when a mode
 * is set, turns the facing into the root node's rotation, advances the clip and rebuilds the world
 * box. The order matters, because the box is computed from the rotation the display step has just
 * written. Position, rotation, scale and model box are shared fields that feed two box caches, one
 * keyed by position and one by all inputs. Outgoing messages pass through Route to the level,
 * while incoming ones wait in the ring. Clip ends arrive through a static callback that sets flags
 * UpdateAnim reads.
 */
#include "CDynamicObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CLevel.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "IMeshSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "ITriangleSelector.h"
#include "SMaterial.h"
#include "Scene3d.h"
#include "matrix4.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using irr::scene::ISceneNode;

// 1234567 is below 2^24, so a float holds it exactly and a comparison for equality with this
// marker is reliable.
const vector3df k_magic(1234567.0f, 1234567.0f, 1234567.0f);
const vector3df k_zero_vec(0.0f, 0.0f, 0.0f);
const vector3df k_right_vec(0.0f, 1.0f, 0.0f);
const vector3df k_left_vec(0.0f, -1.0f, 0.0f);
const vector3df k_up_vec(0.0f, 0.0f, 1.0f);
const vector3df k_down_vec(0.0f, 0.0f, -1.0f);

bool _is_forward = true;

CLevel* CDynamicObject::g_pLevel = nullptr;

namespace
{
const float k_gravity = -22.8f;
const float k_pi = 3.14159265358979f;

// Compares axis by axis, not by distance. A NaN on either side makes the answer false, so a cache
// that relies on this recomputes.
bool SameWithin(const vector3df& a, const vector3df& b, float eps)
{
    return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps && std::fabs(a.Z - b.Z) <= eps;
}

// Suits types without padding bytes. 0.0 and -0.0 count as different here, which costs a
// recomputation but never gives a wrong match.
template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

// The actor starts with no model and with a clean box of half size 1 at the origin.
// m_LastBoxInputs is not listed because its own default mode of -1 equals no box mode, so the
// first computation cannot match a result that was never made.
CDynamicObject::CDynamicObject(int typeId)
    : m_Pos(), m_BoxPos(), m_Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_bBoxDirty(false), m_bCachedGetBox(true),
      m_LastPos(), m_BoxSize(), m_Step(0.0f), m_Rotation(0.0f, 0.0f, 0.0f, 1.0f), m_Kind(0),
      m_Accel(0.0f, 0.0f, k_gravity), m_TargetPos(), m_ExtSpeed(), m_Speed(), m_ExtAccel(), m_Move(), m_MoveLen(0.0f),
      m_ModelBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_Scale(1.0f, 1.0f, 1.0f), m_BoxMode(0), m_bCheckLevel(false),
      m_bCheckGround(false), m_bCheckDynamic(false), m_bCheckValidPos(false), m_bPhysicsRestart(false),
      m_PhysicsMode(0), m_ColFlags(0), m_PathList(), m_CurPath(), m_PathPos(0.0f), m_bPathForward(true),
      m_pMeshNode(nullptr), m_pNode(nullptr), m_pTimeline(nullptr), m_pSelector(nullptr), m_FaceDir(k_right_vec),
      m_SpawnPos(), m_WaypointId(-1), m_CircleCenter(), m_CircleSpeed(0.0f), m_CircleAxis(), m_TypeId(typeId),
      m_State(0), m_ActiveRange(2), m_GroupId(0), m_bVisible(false), m_bActive(true), m_bOneWay(false),
      m_bBreakable(false), m_bNoStoneCollision(false), m_bMeshCollision(false), m_bHarmful(false), m_bEnemyBody(false),
      m_bProjectile(false), m_bCarrier(false), m_bEnable(true), m_bEnableInit(true), m_bCastShadow(false),
      m_bWasHidden(false), m_ActorUid(0xFFFFFFFFu), m_fSpeed(0.0f), m_MoveVel(), m_ScriptRow(-1), m_SpawnParam(0),
      m_AttackSfxKind(-1), m_HostId(-1), m_pHost(nullptr), m_HostOffset(), m_bAnimLoop(false), m_bAnimFinished(false),
      m_bAnimEnded(false), m_bNextAnimLoop(false), m_CurAnimName(), m_NextAnimName(), m_Inbox(), m_InboxRead(0),
      m_InboxWrite(0), m_ManualMoveTime(-1), m_ManualMoveElapsed(0), m_ManualMoveNextAnim(-1)
{
}

CDynamicObject::~CDynamicObject()
{
    if (m_pNode)
    {
        // The parent's reference goes first: the creation reference this
        // actor holds is the one DeleteSceneNode gives back.
        if (m_pNode->getParent())
            m_pNode->remove();
        DeleteSceneNode(m_pNode);
    }
    m_pMeshNode = nullptr;
    m_pTimeline = nullptr;
    // The selector came from a create call, so this actor holds a reference to it and must give it
    // back.
    if (m_pSelector)
        m_pSelector->drop();
    m_pSelector = nullptr;
    paths::DeletePathList(m_PathList);
}

// ---- Per-frame step -------------------------------------------------------------

void CDynamicObject::Update(long)
{
    // Messages go first, so a handler that changes the position or m_PhysicsMode takes effect in
    // this same frame.
    ProcessMessage();
    if (m_PhysicsMode != 0)
        UpdatePhysics();
    UpdateDisplayMatrix();
    UpdateAnim();
    UpdateBBox();
}

void CDynamicObject::UpdateDisplayMatrix()
{
    // Yaw from (0, 1, 0), by the sign of x, plus a half turn: the models face -y.
    const float d = std::max(-1.0f, std::min(1.0f, m_FaceDir.dotProduct(k_right_vec)));
    // The clamp above keeps acos in its domain, as a dot product rounded slightly past 1 would
    // give NaN. Facing (0, 1, 0) gives angle 0, a half turn after the addition, and the quaternion
    // (0, 0, 1, 0). Facing (0, -1, 0) gives a full turn and (0, 0, 0, -1), which is no rotation at
    // all.
    float a = std::acos(d);
    if (m_FaceDir.X < 0.0f)
        a = -a;
    a += k_pi;
    // A quaternion holds the sine and cosine of half the angle; with x and y at zero the turn is
    // about the z axis alone.
    m_Rotation.set(0.0f, 0.0f, std::sin(a / 2.0f), std::cos(a / 2.0f));
    m_Rotation.normalize();
    if (m_pNode)
    {
        m_pNode->setPosition(m_Pos);
        m_pNode->setRotation(m_Rotation);
    }
}

void CDynamicObject::ReInit()
{
    m_State = 0;
    m_InboxRead = m_InboxWrite = 0;
    // m_LastPos moves along too, otherwise GetLastValidPos would still answer a place from before
    // the reset.
    m_Pos = m_LastPos = m_SpawnPos;
    m_bEnable = m_bEnableInit;
    m_AttackSfxKind = -1;
    // With an empty list there is no first segment to point at, so the path fields stay as they
    // are.
    if (!m_PathList.empty())
    {
        m_CurPath = m_PathList.begin();
        m_bPathForward = true;
        m_PathPos = 0.0f;
    }
    // Restores the Z part alone; X and Y of m_Accel keep their values.
    m_Accel.Z = k_gravity;
    m_ExtSpeed = m_Speed = m_ExtAccel = k_zero_vec;
    m_ManualMoveTime = -1;
    m_ManualMoveElapsed = 0;
    m_ManualMoveNextAnim = -1;
}

void CDynamicObject::ReUpdate()
{
    m_State = 0;
}

void CDynamicObject::SetSpeed(float speed)
{
    m_fSpeed = speed;
}

// ---- Boxes ------------------------------------------------------------------------

aabbox3df CDynamicObject::GetBox(const vector3df* pos)
{
    // This shortcut looks at the position alone. After a change of rotation, scale, model box or a
    // bone, the old box is still answered at an unchanged position until UpdateBBox marks it
    // dirty.
    if (!m_bBoxDirty && SameWithin(*pos, m_BoxPos, 1e-6f))
        return m_Box;

    // Box mode 1 reads a bone, which moves without these fields: always
    // computed.
    if (m_BoxMode != 1 && m_LastBoxInputs.mode == m_BoxMode && SameBits(m_LastBoxInputs.pos, *pos) &&
        SameBits(m_LastBoxInputs.rotation, m_Rotation) && SameBits(m_LastBoxInputs.scale, m_Scale) &&
        SameBits(m_LastBoxInputs.model, m_ModelBox))
        return m_LastBoxResult;

    vector3df origin = *pos;
    irr::core::quaternion q = m_Rotation;
    // Without a timeline, a root node or a "Bone1" below it, mode 1 falls back to pos and the
    // actor's own rotation. With the bone, pos has no influence on the result.
    if (m_BoxMode == 1 && m_pTimeline && m_pNode)
    {
        if (ISceneNode* bone = m_pNode->getSceneNodeFromScopeID("Bone1"))
        {
            origin = bone->getAbsolutePosition();
            q = bone->getRotation();
        }
    }

    // Row j of the engine's matrix is where model axis j goes, so scaling the
    // rows scales the model before it turns.
    irr::core::matrix4 m;
    // In mode 2 the matrix stays the identity, so the box is scaled and moved but keeps its axes.
    if (m_BoxMode != 2)
        q.getMatrix(m);
    const float scale[3] = {m_Scale.X, m_Scale.Y, m_Scale.Z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[4 * row + col] *= scale[row];
    m.setTranslation(origin);
    aabbox3df box = m_ModelBox;
    // Turning the box yields the axis-aligned box around the turned one, so it can grow: a square
    // of side 2 turned by 45 degrees about z becomes about 2.83 wide.
    m.transformBoxEx(box);
    // All inputs are stored together with the result; one left out would let a later call match on
    // old data. m_Box is not touched, so asking about another position leaves the actor's own box
    // alone.
    m_LastBoxInputs.pos = *pos;
    m_LastBoxInputs.rotation = m_Rotation;
    m_LastBoxInputs.scale = m_Scale;
    m_LastBoxInputs.model = m_ModelBox;
    m_LastBoxInputs.mode = m_BoxMode;
    m_LastBoxResult = box;
    return box;
}

aabbox3df CDynamicObject::GetBox()
{
    if (BoxCacheHolds())
        return m_Box;
    m_Box = GetBox(&m_Pos);
    // Records where m_Box was made, which is what BoxCacheHolds compares with. The dirty flag is
    // left set, so until UpdateBBox clears it each call passes the position cache by.
    m_BoxPos = m_Pos;
    return m_Box;
}

void CDynamicObject::UpdateBBox()
{
    // Forces both position checks to fail, so a turn on the spot is noticed. The full input
    // comparison may still answer, which is correct because it covers the rotation and scale as
    // well.
    m_bBoxDirty = true;
    GetBox();
    m_bBoxDirty = false;
    m_BoxSize = m_Box.MaxEdge - m_Box.MinEdge;
}

ISceneNode* CDynamicObject::ModelBoxNode(ISceneNode* root, ISceneNode* mesh)
{
    // The model's own box node, when it has one, else the mesh; a "bbox"
    // without a mesh below it counts as none.
    if (root)
        if (ISceneNode* bbox = root->getSceneNodeFromName("bbox"))
            if (ISceneNode* source = bbox->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH))
                return source;
    return mesh;
}

void CDynamicObject::InitBBox()
{
    // Without a source node m_ModelBox keeps its earlier value, at first the cube from -1 to 1.
    if (ISceneNode* source = ModelBoxNode(m_pNode, m_pMeshNode))
        m_ModelBox = source->getTransformedBoundingBox();
    m_BoxMode = 0;
    m_BoxPos = k_zero_vec;
    UpdateBBox();
}

// ---- Base answers of the physics step's questions ----------------------------------

int CDynamicObject::GetCollisionableList(CDynamicObject**, float, vector3df, int)
{
    // Nothing is written to out, so a caller must go by the count.
    return 0;
}

int CDynamicObject::GetLastValidPos(vector3df* out)
{
    *out = m_LastPos;
    return 1;
}

int CDynamicObject::GetCheckDynamicFlag(CDynamicObject*)
{
    return 0;
}

vector3df CDynamicObject::GetExteriorVxy()
{
    return k_zero_vec;
}

vector3df CDynamicObject::GetExteriorVz()
{
    return k_zero_vec;
}

void CDynamicObject::OnNotCollisionGround(int) {}

int CDynamicObject::OnCollisionDynamic(int)
{
    return 0;
}

int CDynamicObject::OnInvalidPosition(int)
{
    return 0;
}

// ---- Placing, showing, the model ------------------------------------------------------

void CDynamicObject::SetAppear(bool on)
{
    if (m_pNode)
        m_pNode->setVisible(on);
    // Both flags are set even when there is no node, so the actor's state does not depend on its
    // model being loaded.
    m_bVisible = on;
    m_bActive = on;
}

// Leaves m_bVisible and m_bActive alone: an actor hidden this way still counts as active.
void CDynamicObject::SetVisible(bool on)
{
    if (m_pNode)
        m_pNode->setVisible(on);
}

// The flag is one global, so clearing it reverses this answer for all actors. m_FaceDir itself is
// unchanged, and UpdateDisplayMatrix reads that field directly, so the model does not turn.
vector3df CDynamicObject::GetFaceDir() const
{
    return _is_forward ? m_FaceDir : -m_FaceDir;
}

irr::scene::IMesh* CDynamicObject::GetMesh() const
{
    // The cast gives null both for a missing node and for a node of another type.
    irr::scene::IMeshSceneNode* node = dynamic_cast<irr::scene::IMeshSceneNode*>(m_pMeshNode);
    return node ? node->getMesh() : nullptr;
}

void CDynamicObject::SetMeshColor(irr::video::SColor c)
{
    // Material 0 must exist before it is asked for.
    if (!m_pMeshNode || m_pMeshNode->getMaterialCount() == 0)
        return;
    irr::video::SMaterial& material = m_pMeshNode->getMaterial(0);
    material.Ambient = c;
    material.Diffuse = c;
    material.Emissive = c;
}

irr::video::ITexture* CDynamicObject::SetMeshTexture(irr::video::ITexture* t)
{
    if (!m_pMeshNode || m_pMeshNode->getMaterialCount() == 0)
        return nullptr;
    irr::video::SMaterial& material = m_pMeshNode->getMaterial(0);
    // The old texture is read before it is replaced so that the caller can put it back later. A
    // null answer can also mean that the layer had no texture.
    irr::video::ITexture* old = material.TextureLayer[0].Texture;
    material.TextureLayer[0].Texture = t;
    return old;
}

void CDynamicObject::SetMeshCollision(bool on)
{
    m_bMeshCollision = on;
    if (!on)
        return;
    if (m_pSelector)
        m_pSelector->drop();
    // Cleared before the new one is made, so that without a scene the field does not point at the
    // selector just dropped.
    m_pSelector = nullptr;
    Scene3d* scene = getGame()->m_pScene;
    if (scene && scene->m_pSceneManager)
        m_pSelector = scene->m_pSceneManager->createTriangleSelector(GetMesh(), m_pMeshNode);
}

bool CDynamicObject::InPlayerArea(vector3df d, float r2, float h) const
{
    // Comparing squares saves the root, and both bounds are exclusive: d = (3, 4, 1) gives 25,
    // which is outside for r2 = 25 and inside for r2 = 36 with h = 2.
    return d.X * d.X + d.Y * d.Y < r2 && std::fabs(d.Z) < h;
}

// ---- Messages ---------------------------------------------------------------------------

void CDynamicObject::Route(MsgName id, long delay, uint32_t receiver, uint32_t sender, ExtraMsg* extra)
{
    // Unused payload words are zero, so a receiver that reads them anyway
    // reads nothing left over.
    MsgObject msg = {};
    msg.m_MsgId = id;
    msg.m_SenderUid = sender;
    msg.m_ReceiverUid = receiver;
    // The sum is made unsigned because it may wrap, which is undefined for signed integers:
    // 2147483647 plus 1 ends up as -2147483648 in m_Time.
    msg.m_Time = static_cast<int32_t>(static_cast<uint32_t>(getGame()->m_nFrameTimeStamp) +
                                      static_cast<uint32_t>(delay));
    msg.m_bHasExtra = extra != nullptr;
    if (extra)
        msg.m_Extra = *extra;
    // The message lives on this stack frame, so the router must copy whatever it keeps after the
    // call. Without a level the message is dropped.
    if (g_pLevel)
        g_pLevel->RouteMessage(&msg);
}

void CDynamicObject::SendMsg(MsgName id, uint32_t receiver, ExtraMsg* extra)
{
    Route(id, 0, receiver, m_ActorUid, extra);
}

void CDynamicObject::SendMsg(MsgName id, uint32_t receiver, uint32_t sender, ExtraMsg* extra)
{
    Route(id, 0, receiver, sender, extra);
}

void CDynamicObject::SendDelayedMsg(MsgName id, long delay, uint32_t receiver, ExtraMsg* extra)
{
    Route(id, delay, receiver, m_ActorUid, extra);
}

void CDynamicObject::SendDelayedMsg(MsgName id, long delay, uint32_t receiver, uint32_t sender, ExtraMsg* extra)
{
    Route(id, delay, receiver, sender, extra);
}

void CDynamicObject::ReciveMsg(MsgObject* msg)
{
    // One slot stays free so that equal indices can only mean an empty ring. With read at 0 and
    // write at 19, next is 0 and the newest message is dropped without notice.
    const int32_t next = (m_InboxWrite + 1) % ACTOR_INBOX_SIZE;
    if (next == m_InboxRead)
        return;
    m_Inbox[m_InboxWrite] = *msg;
    m_InboxWrite = next;
}

void CDynamicObject::ProcessMessage()
{
    // The message leaves the ring before it is handled: a handler that
    // empties the inbox (ReInit) ends the drain instead of replaying the
    // ring's old slots.
    while (m_InboxRead != m_InboxWrite)
    {
        // Handled from a copy, because once the read index moves on the slot is free and a message
        // arriving during OnMessage may overwrite it.
        MsgObject msg = m_Inbox[m_InboxRead];
        m_InboxRead = (m_InboxRead + 1) % ACTOR_INBOX_SIZE;
        OnMessage(&msg);
    }
}

void CDynamicObject::OnMessage(MsgObject*) {}

// ---- Clips --------------------------------------------------------------------------------

void CDynamicObject::StartAnim(const char* name, bool loop)
{
    if (!m_pTimeline)
        return;
    // name may be the queued clip's own text: it is copied before the queue
    // is emptied.
    m_CurAnimName = name;
    // The loop flag and the cleared finished flag must be in place before the callback below runs,
    // since it reads the first and may set the second again.
    m_bAnimLoop = loop;
    m_bAnimFinished = false;
    const bool found = m_pTimeline->setClip(m_CurAnimName.c_str()) >= 0;
    m_pTimeline->setLoop(loop);
    m_NextAnimName = "";
    // A clip the model lacks is over before it starts: whoever waits for its
    // end must not wait for ever.
    if (!found && m_pTimeline->Callback)
        m_pTimeline->Callback(m_pTimeline, m_pTimeline->CallbackUserData);
}

void CDynamicObject::StartAnim(int n, bool loop)
{
    if (!IsSpriteActor())
        return;
    CSpriteSceneNode* sprite = dynamic_cast<CSpriteSceneNode*>(m_pNode);
    if (!sprite)
        return;
    // A negative or unknown n is passed on unchecked.
    sprite->StartAnim(n, loop);
    m_bAnimLoop = loop;
    m_bAnimFinished = false;
}

void CDynamicObject::SetNextAnim(const char* name, bool loop)
{
    if (!m_pTimeline)
        return;
    m_NextAnimName = name;
    m_bNextAnimLoop = loop;
    // A looping clip must stop at its end for the queued one to follow.
    if (m_bAnimLoop)
        m_pTimeline->setLoop(false);
}

void CDynamicObject::UpdateAnim()
{
    if (IsSpriteActor())
    {
        if (CSpriteSceneNode* sprite = dynamic_cast<CSpriteSceneNode*>(m_pNode))
            m_bAnimFinished = sprite->IsAnimEnd();
        return;
    }
    if (!m_pTimeline)
        return;
    // The flag lasts until the next update at most. A looping clip counts as ended when its time
    // stands exactly on the clip's start.
    m_bAnimEnded = false;
    if (m_bAnimLoop && m_pTimeline->getCurrentClipStart() == m_pTimeline->CurrentTime)
        m_bAnimEnded = true;
    if (m_bAnimFinished)
    {
        // StartAnim clears m_bAnimFinished, so the queued clip is started once. With nothing
        // queued the timeline is held at the clip's end on each update.
        if (m_NextAnimName.size() != 0)
            StartAnim(m_NextAnimName.c_str(), m_bNextAnimLoop);
        else
            m_pTimeline->jumpTo(m_pTimeline->getCurrentClipEnd());
    }
}

void CDynamicObject::SetCurAnimLoop(bool loop)
{
    m_bAnimLoop = loop;
    if (m_pTimeline)
        m_pTimeline->setLoop(loop);
}

bool CDynamicObject::GetCurAnimLoop() const
{
    return m_pTimeline ? m_pTimeline->getLoop() : false;
}

// The timeline counts in milliseconds: frame 15 becomes 500, and frame 10 becomes 333 because the
// fraction is cut off.
void CDynamicObject::SetCurFrame(float frame)
{
    if (m_pTimeline)
        m_pTimeline->jumpTo(m_pTimeline->getCurrentClipStart() + static_cast<int>(frame * 1000.0f / 30.0f));
}

float CDynamicObject::GetCurFrame() const
{
    if (!m_pTimeline)
        return 0.0f;
    // Because SetCurFrame cuts off the fraction, frame 10 reads back as about 9.99; round it
    // rather than truncate it when a whole frame number is needed.
    return static_cast<float>(m_pTimeline->CurrentTime - m_pTimeline->getCurrentClipStart()) * 30.0f / 1000.0f;
}

void CDynamicObject::AnimCtrlCallback(irr::scene::ITimelineController*, void* data)
{
    // The cast from void pointer adjusts nothing, so data must have been registered as a
    // CDynamicObject pointer, and the actor must still exist when the clip ends.
    CDynamicObject* actor = static_cast<CDynamicObject*>(data);
    if (!actor)
        return;
    actor->m_bAnimEnded = true;
    // A looping clip reports each end but does not finish.
    if (!actor->m_bAnimLoop)
        actor->m_bAnimFinished = true;
}

// ---- Manual moves ---------------------------------------------------------------------------

void CDynamicObject::SetManualMoveState(vector3df from, vector3df to, long ms, int, int nextAnim, bool)
{
    m_ManualMoveTime = static_cast<int32_t>(ms);
    m_ManualMoveNextAnim = nextAnim;
    const float seconds = static_cast<float>(ms != 0 ? ms : 1) / 1000.0f;
    // Units per second: 3 units in 1500 ms give a speed of 2.
    m_MoveVel = (to - from) / seconds;
    m_Pos = from;
    m_ManualMoveElapsed = 0;
}

// Call this only while a move is set. With m_ManualMoveTime at -1 the elapsed time already exceeds
// it, so the position would shift and the level flags would be set again. For 3 units in 1500 ms
// and steps of 1000 ms, the second step reaches 4 and the overshoot of 500 ms takes back 1,
// leaving 3.
void CDynamicObject::UpdateManualMove(long dt)
{
    m_ManualMoveElapsed += static_cast<int32_t>(dt);
    m_Pos += m_MoveVel * static_cast<float>(dt) / 1000.0f;
    if (m_ManualMoveElapsed < m_ManualMoveTime)
        return;
    // Back by the overshoot: the move ends at its target.
    m_Pos -= m_MoveVel * static_cast<float>(m_ManualMoveElapsed - m_ManualMoveTime) / 1000.0f;
    if (g_pLevel)
    {
        g_pLevel->m_bActionDone = true;
        g_pLevel->m_bAdvance = true;
    }
    m_ManualMoveTime = -1;
}
