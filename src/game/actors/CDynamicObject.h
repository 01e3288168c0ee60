#ifndef VELMORA_C_DYNAMIC_OBJECT_H
#define VELMORA_C_DYNAMIC_OBJECT_H

// The base of every actor of a level: its model's scene nodes, position,
// facing and rotation, the boxes the collision code uses, the path it moves
// along, its message inbox, its physics state, its animation clip state and
// the flags that tell the collision code how to treat it. The level drives
// each actor once per frame through the virtual operations.

#include <cmath>
#include <cstdint>

#include "CMySceneCollisionManager.h"
#include "MsgObject.h"
#include "Path.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "irrList.h"
#include "irrString.h"
#include "quaternion.h"
#include "vector3d.h"

class CGameResource;
class CLevel;
class Scene3d;
struct WAYPOINT;

namespace irr
{
namespace scene
{
class IMesh;
class ISceneNode;
class ITimelineController;
class ITriangleSelector;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

//! No position: where the level parks pooled projectiles that are not in use.
extern const irr::core::vector3df k_magic;
extern const irr::core::vector3df k_zero_vec;
//! The default facing, and the direction yaw is measured from.
extern const irr::core::vector3df k_right_vec;
extern const irr::core::vector3df k_left_vec;
extern const irr::core::vector3df k_up_vec;
extern const irr::core::vector3df k_down_vec;

//! The player faces forward along his path (one byte, initially set). The
//! player's flag; the actor base reads it for GetFaceDir.
extern bool _is_forward;

enum
{
    //! The state every class uses for hidden or out of play.
    ACTOR_STATE_HIDDEN = 100,
    //! Messages the inbox ring has room for (it holds one fewer).
    ACTOR_INBOX_SIZE = 20,
    //! Type ids from this one on are sprite actors drawn as a billboard.
    ACTOR_SPRITE_TYPE_FIRST = 4096
};

class CDynamicObject
{
public:
    //! Every member at its default; the type id selects the model.
    explicit CDynamicObject(int typeId);
    //! Releases the root node, drops the triangle selector and deletes the
    //! path segments.
    virtual ~CDynamicObject();

    // ---- The level's per-frame hooks and the physics step's questions ----

    //! Drains the inbox, runs the physics step (when a mode is set), turns
    //! and places the root node, advances the clip and refreshes the box.
    virtual void Update(long dt);
    //! Moves along the path list at m_fSpeed; an actor without a path stays.
    virtual void UpdatePos(long dt);
    //! Builds the path list from the chain of way points that starts at wp
    //! (there and back unless once); without links the actor only turns
    //! toward wp.
    virtual void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once);
    //! Back to the start state: state 0, empty inbox, at the spawn point,
    //! still. Visibility, facing, kind, type and clips are left.
    virtual void ReInit();
    //! State 0: the actor came back into the level's active list.
    virtual void ReUpdate();
    virtual void SetSpeed(float speed);
    //! The world box the actor would have at pos; never writes m_Box.
    virtual irr::core::aabbox3df GetBox(const irr::core::vector3df* pos);
    //! The world box at m_Pos, cached while the position stays within 1e-6.
    //! A class that answers it in its own way clears m_bCachedGetBox.
    virtual irr::core::aabbox3df GetBox();
    //! GetBox()'s answer read in place, without the call, while the base
    //! class's cache holds it; null otherwise. For loops over many actors.
    const irr::core::aabbox3df* CachedBox() const { return m_bCachedGetBox && BoxCacheHolds() ? &m_Box : nullptr; }
    //! The class's reaction to a message; the base ignores it.
    virtual void OnMessage(MsgObject* msg);
    //! The physics step; returns 1.
    virtual int UpdatePhysics();
    //! Box test of the move against other actors: the contact's code, 0 for none.
    virtual int checkDynamicWithAABBox(const irr::core::vector3df& move, float& dist);
    //! The actors this one may touch: the count written to out (the base: 0).
    virtual int GetCollisionableList(CDynamicObject** out, float range, irr::core::vector3df move, int mode);
    //! Positions to fall back to: writes m_LastPos and answers 1.
    virtual int GetLastValidPos(irr::core::vector3df* out);
    //! Whether to collide with other (the base: 0, never).
    virtual int GetCheckDynamicFlag(CDynamicObject* other);
    //! Recomputes m_Box at m_Pos and m_BoxSize.
    virtual void UpdateBBox();
    virtual void PreUpdateSpeed();
    //! Level check on; ground, actors and valid position off.
    virtual void SetCheckFlag();
    virtual void PostUpdateSpeed();
    //! Extra horizontal and vertical velocity (the base: none).
    virtual irr::core::vector3df GetExteriorVxy();
    virtual irr::core::vector3df GetExteriorVz();
    virtual int OnCollisionLevel(int bits);
    virtual void OnNotCollisionGround(int bits);
    virtual int OnCollisionDynamic(int bits);
    virtual int OnInvalidPosition(int code);
    //! Starts a straight timed move from from to to (ms 0 counts as 1);
    //! anim and loop are the subclasses'.
    virtual void SetManualMoveState(irr::core::vector3df from, irr::core::vector3df to, long ms, int anim,
                                    int nextAnim, bool loop);
    //! Advances the manual move; at its end the actor stands at its target
    //! and the level's cut-scene step flags are set.
    virtual void UpdateManualMove(long dt);

    // ---- Collision queries (the physics step's and the actors' own) ----

    //! Level query of the box moving from pos by move: the contact bits (0
    //! for none); a contact fills _out_col_pt (the base position there),
    //! _out_tri and _out_normal.
    int checkCollision(const irr::core::vector3df& pos, const irr::core::vector3df& move);
    //! checkCollision with the collision record taken from data and given
    //! back into it; the results go to _out_test_col_pt, _out_test_tri and
    //! _phy_test_col_index, every other global is left as it was.
    int testCollision(const irr::core::vector3df& pos, const irr::core::vector3df& move,
                      CMySceneCollisionManager::SCollisionData& data);
    //! checkDynamicWithAABBox as if the actor stood at from; m_Pos and every
    //! global are restored, the actor hit is left in _out_test_touched.
    int testDynamicWithAABBox(const irr::core::vector3df& from, const irr::core::vector3df& move, float& dist);
    //! The number of candidates the box, moved to pos, overlaps; pos goes to
    //! _out_col_pt when there is one.
    int checkValidPosition(const irr::core::vector3df& pos, float range);
    //! Whether the player stands closer than 1.2 r.
    bool CollideWithPlayer(float r);
    //! Whether this box and the player's overlap (bounds included).
    bool FastCollideWithPlayerBox();
    //! The face of this box the player's box touches (tolerance -0.03), 0 for none.
    int CollideWithPlayerBox2();
    bool CollideWithPlayerBox();
    //! Whether the player's box, swept by move, lies on this box's top (its
    //! bottom while gravity is reversed).
    bool PlayerCollideFromTop(float tol, const irr::core::vector3df& move);
    //! Straight toward target by at most step; nothing within 0.01.
    void MoveToPos(irr::core::vector3df target, float step);

    // ---- Placing, showing, the model ----

    //! Shows or hides the root node; the actor is visible and active alike.
    void SetAppear(bool on);
    //! Shows or hides the root node only.
    void SetVisible(bool on);
    //! The facing, reversed while the player faces backward (_is_forward clear).
    irr::core::vector3df GetFaceDir() const;
    //! The mesh of the mesh node; null without one.
    irr::scene::IMesh* GetMesh() const;
    //! Ambient, diffuse and emissive colour of the mesh node's material 0.
    void SetMeshColor(irr::video::SColor c);
    //! Layer-0 texture of the mesh node's material 0; answers the one that
    //! was there (null without a mesh node).
    irr::video::ITexture* SetMeshTexture(irr::video::ITexture* t);
    //! Collide against the mesh's triangles instead of the box; switching on
    //! makes a new triangle selector, switching off keeps it.
    void SetMeshCollision(bool on);
    //! Takes the model box from the "bbox" node's mesh, else the mesh node,
    //! and refreshes the world box.
    void InitBBox();
    //! The node whose transformed box is a model's box: the first mesh node
    //! under root's "bbox" child, else mesh (null when neither exists).
    static irr::scene::ISceneNode* ModelBoxNode(irr::scene::ISceneNode* root, irr::scene::ISceneNode* mesh);
    void SetSpawnPos(irr::core::vector3df p) { m_SpawnPos = p; }
    //! Whether d (the player's position minus the caller's) lies inside the
    //! cylinder of squared radius r2 and half height h.
    bool InPlayerArea(irr::core::vector3df d, float r2, float h) const;
    //! m_Rotation from the facing; the root node at m_Pos with it.
    void UpdateDisplayMatrix();
    //! Turns about m_CircleCenter and m_CircleAxis by m_CircleSpeed.
    void UpdateCirclePos(long dt);
    //! At wp, facing its first link when it has one.
    void SetPathEntry(WAYPOINT* wp, CGameResource* res);
    //! Whether the actor is drawn as a sprite (type id 4096 and above).
    bool IsSpriteActor() const { return m_TypeId >= ACTOR_SPRITE_TYPE_FIRST; }

    // ---- Making actors ----

    //! The actor of way point wp, standing at its position + 1.2 x offset,
    //! with its model, box, clip callback, path and facing; index is the
    //! level's (stars, flex and wheel platforms). Null, with a line, for a
    //! kind that makes no actor or has no class. The caller owns it.
    static CDynamicObject* CreateObj(WAYPOINT* wp, CGameResource* res, Scene3d* scene,
                                     irr::core::vector3df offset, int index);
    //! One pooled projectile of the bullet kind, hidden and parked at
    //! k_magic. Null, with a line, for a kind outside 201-217 or without
    //! class.
    static CDynamicObject* CreateBulletObj(int kind, CGameResource* res, Scene3d* scene);

    //! The impact effect of a hit by m_AttackSfxKind at p (usually m_Pos),
    //! from the special-effects pools, and the streak of a fresh impact.
    void CallAttackSFX(irr::core::vector3df p);

    // ---- Messages ----

    //! Due now, from this actor.
    void SendMsg(MsgName id, uint32_t receiver, ExtraMsg* extra);
    void SendMsg(MsgName id, uint32_t receiver, uint32_t sender, ExtraMsg* extra);
    //! Due delay ms after the frame time stamp, from this actor.
    void SendDelayedMsg(MsgName id, long delay, uint32_t receiver, ExtraMsg* extra);
    void SendDelayedMsg(MsgName id, long delay, uint32_t receiver, uint32_t sender, ExtraMsg* extra);
    //! A copy into the inbox; dropped when the ring is full (19 waiting).
    void ReciveMsg(MsgObject* msg);
    //! Hands every waiting message, in arrival order, to OnMessage;
    //! messages that arrive meanwhile are handled in the same drain.
    void ProcessMessage();

    // ---- Clips ----

    //! Plays the named clip of the model's timeline; without a timeline
    //! nothing happens. The queued clip is dropped.
    void StartAnim(const char* name, bool loop);
    //! Sprite actors: plays animation n of the sprite node.
    void StartAnim(int n, bool loop);
    //! Queues the clip that follows the current one.
    void SetNextAnim(const char* name, bool loop);
    //! Per frame: whether the clip ended or finished, and the queued clip.
    void UpdateAnim();
    bool IsCurAnimFinished() const { return m_bAnimFinished; }
    const char* GetCurAnimName() const { return m_CurAnimName.c_str(); }
    void SetCurAnimLoop(bool loop);
    bool GetCurAnimLoop() const;
    //! Frames count at 30 per second from the clip's start.
    void SetCurFrame(float frame);
    float GetCurFrame() const;
    //! The end-of-clip callback of every actor's timeline; data is the actor.
    static void AnimCtrlCallback(irr::scene::ITimelineController* timeline, void* data);

    // ---- Members ----

    // What every other actor's sweep reads of this one, side by side after
    // the object's start so that a sweep touches few cache lines.
    irr::core::vector3df m_Pos;
    irr::core::vector3df m_BoxPos;
    irr::core::aabbox3df m_Box;
    bool m_bBoxDirty;
    //! GetBox() is the base class's cache (see CachedBox).
    bool m_bCachedGetBox;
    // What the actor's own physics step reads and writes, next to them.
    irr::core::vector3df m_LastPos;
    irr::core::vector3df m_BoxSize;
    //! Frame step in seconds, written by the level before Update.
    float m_Step;
    irr::core::quaternion m_Rotation;
    int32_t m_Kind;
    irr::core::vector3df m_Accel;
    irr::core::vector3df m_TargetPos;
    irr::core::vector3df m_ExtSpeed;
    irr::core::vector3df m_Speed;
    irr::core::vector3df m_ExtAccel;
    irr::core::vector3df m_Move;
    float m_MoveLen;
    irr::core::aabbox3df m_ModelBox;
    irr::core::vector3df m_Scale;
    //! 0 the box turns with the actor, 1 it follows the "Bone1" node, 2 it does not turn.
    int32_t m_BoxMode;
    bool m_bCheckLevel;
    bool m_bCheckGround;
    bool m_bCheckDynamic;
    bool m_bCheckValidPos;
    bool m_bPhysicsRestart;
    int32_t m_PhysicsMode;
    int32_t m_ColFlags;

private:
    //! m_Box is the box at m_Pos: clean, and the position within 1e-6 of
    //! where it was made.
    bool BoxCacheHolds() const
    {
        return !m_bBoxDirty && std::fabs(m_Pos.X - m_BoxPos.X) <= 1e-6f && std::fabs(m_Pos.Y - m_BoxPos.Y) <= 1e-6f &&
               std::fabs(m_Pos.Z - m_BoxPos.Z) <= 1e-6f;
    }
    //! What the last box computation was made from, and its result: the
    //! same inputs, bit for bit, give the same box.
    struct BoxInputs
    {
        irr::core::vector3df pos;
        irr::core::quaternion rotation;
        irr::core::vector3df scale;
        irr::core::aabbox3df model;
        int32_t mode = -1;
    };
    BoxInputs m_LastBoxInputs;
    irr::core::aabbox3df m_LastBoxResult;

public:
    PathList m_PathList;
    PathList::Iterator m_CurPath;
    float m_PathPos;
    bool m_bPathForward;
    irr::scene::ISceneNode* m_pMeshNode;
    //! Root scene node of the model: position, rotation and visibility.
    irr::scene::ISceneNode* m_pNode;
    irr::scene::ITimelineController* m_pTimeline;
    irr::scene::ITriangleSelector* m_pSelector;
    irr::core::vector3df m_FaceDir;
    irr::core::vector3df m_SpawnPos;
    int32_t m_WaypointId;
    irr::core::vector3df m_CircleCenter;
    float m_CircleSpeed;
    irr::core::vector3df m_CircleAxis;
    int32_t m_TypeId;
    int32_t m_State;
    int32_t m_ActiveRange;
    int32_t m_GroupId;
    bool m_bVisible;
    bool m_bActive;
    bool m_bOneWay;
    bool m_bBreakable;
    bool m_bNoStoneCollision;
    bool m_bMeshCollision;
    bool m_bHarmful;
    bool m_bEnemyBody;
    bool m_bProjectile;
    bool m_bCarrier;
    bool m_bEnable;
    bool m_bEnableInit;
    bool m_bCastShadow;
    bool m_bWasHidden;
    //! Unique in the level; 0xFFFFFFFF is none.
    uint32_t m_ActorUid;
    float m_fSpeed;
    irr::core::vector3df m_MoveVel;
    int32_t m_ScriptRow;
    int32_t m_SpawnParam;
    int32_t m_AttackSfxKind;
    int32_t m_HostId;
    CDynamicObject* m_pHost;
    irr::core::vector3df m_HostOffset;
    bool m_bAnimLoop;
    bool m_bAnimFinished;
    bool m_bAnimEnded;
    bool m_bNextAnimLoop;
    irr::core::stringc m_CurAnimName;
    irr::core::stringc m_NextAnimName;
    MsgObject m_Inbox[ACTOR_INBOX_SIZE];
    int32_t m_InboxRead;
    int32_t m_InboxWrite;
    //! -1: no manual move.
    int32_t m_ManualMoveTime;
    int32_t m_ManualMoveElapsed;
    int32_t m_ManualMoveNextAnim;

    //! The running level; set by the game's start-up.
    static CLevel* g_pLevel;

protected:
    //! The path operations' view of this actor's fields.
    PathActor PathFields();

private:
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;

    //! One pass of the physics step (its collision iterations and the
    //! valid-position check); iterations counts across passes. True when a
    //! hook asked for a restart.
    bool PhysicsPass(float reach, int& iterations, bool restarting);
    //! The move of a pass: 0 horizontal, 1 vertical, 2 both.
    irr::core::vector3df PhysicsMove(int which);

    //! Hands a filled message to the level's router.
    void Route(MsgName id, long delay, uint32_t receiver, uint32_t sender, ExtraMsg* extra);
};

#endif
