#ifndef VELMORA_C_LEVEL_H
#define VELMORA_C_LEVEL_H

// The running level. It loads a level one step per call (resources, scene,
// one way point per call, the bullet pools, the finish), owns the actors of
// the level, finds them by UID and by way-point id, lends pooled
// projectiles, routes the messages between actors and sorts the actors into
// activation groups. It runs the level scripts and their cut-scenes
// (CLevelScript.cpp), the frame: pad input, active list, shadows and the
// updates (CLevelFrame.cpp), and check points, results, restart
// (CLevelResult.cpp), the sky and the drawing (CLevelBackground.cpp).

#include "CCameraControl.h"
#include "ASprite.h"
#include "CGameResource.h"
#include "MsgObject.h"
#include "irrArray.h"
#include "irrList.h"

#include <cstdint>
#include <string>

class ASprite;
class CDynamicObject;
class CGameTrigger;
class Scene3d;
struct USER_DATA;

namespace irr
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace irr

//! Level indices with a meaning of their own.
enum
{
    LEVEL_INDEX_FINAL_BOSS = 25,
    LEVEL_INDEX_ENDING = 26,
    LEVEL_INDEX_INTRO = 27
};

//! Script action types the level runs while it loads.
enum
{
    SCRIPT_ACT_SET_BITS = 8,
    SCRIPT_ACT_SET_GROUP = 9,
    SCRIPT_ACT_SOUND = 11
};

//! Music id of each level, 0-27; no music for any other index.
const int MUSIC_INDEX_COUNT = 28;
extern const int MUSIC_INDEX[MUSIC_INDEX_COUNT];

//! The other script action types: the player's and the actors' messages,
//! the camera, and the cut-scene steps.
enum
{
    SCRIPT_ACT_PLAYER_MSG = 5,
    SCRIPT_ACT_ACTIVATE_WAYPOINT = 6,
    SCRIPT_ACT_ACTOR_MSG = 7,
    SCRIPT_ACT_CAMERA_MODE = 10,
    SCRIPT_ACT_CAMERA_MOVE = 12,
    SCRIPT_ACT_CAMERA_RESTORE = 13,
    SCRIPT_ACT_HURT_PLAYER = 14,
    SCRIPT_ACT_CUTSCENE_BEGIN = 100,
    SCRIPT_ACT_CUTSCENE_END = 101,
    SCRIPT_ACT_DIALOGUE = 102,
    SCRIPT_ACT_MOVE_ACTOR = 103,
    SCRIPT_ACT_WAIT = 104,
    SCRIPT_ACT_SHOW_ACTOR = 105,
    SCRIPT_ACT_FOCUS_ACTOR = 106,
    SCRIPT_ACT_PARTICLE = 107,
    SCRIPT_ACT_TRANSITION = 108,
    SCRIPT_ACT_STARS = 109,
    SCRIPT_ACT_MUSIC = 110
};

//! The save record inside the game singleton.
USER_DATA* getSave();
//! The record holds a check-point position (not 0 on some axis, beyond 1e-6).
bool CheckPointStored(const USER_DATA& record);

//! The in-game menu may open (game-wide flag, one byte).
extern bool _is_can_pause;

//! The level scene is shown (its root's visibility is set from it every frame).
extern bool g_bShowScene;

class CLevel
{
public:
    CLevel();
    ~CLevel();

    //! One loading step: 1 when the level is ready, 0 while loading, -1
    //! when the level cannot be loaded (one line on standard error says
    //! why; ClearLevel then frees what was made). A level of W way points
    //! takes W + 4 calls: resources and record, scene, one way point per
    //! call, the bullet pools, the finish.
    int DoLoad();
    //! Puts the loaded level back to its start, or to the stored check
    //! point (atCheckPoint), without reloading: messages dropped, clocks,
    //! lives and diamonds, every actor's ReInit, camera, background, pad,
    //! cut-scene state, HUD, music; a boss level started afresh runs its
    //! introduction.
    void Restart(bool atCheckPoint);
    //! Frees everything of the level: pending messages, actors, groups,
    //! triggers, the bullet pool, the resource block, its scene nodes and the
    //! scene. The load step and the level index stay for the shell to set.
    void ClearLevel();

    //! World of the current level: level / 4 up to level 19, 5 for 20-25,
    //! 0 above.
    int GetCurWorld() const;
    //! Stage of the current level: level % 4 up to level 19, level - 20 above.
    int GetCurLevel() const;
    //! The level ends in a boss fight: stage 3 of levels up to 19, and 25.
    bool IsBossLevel() const;
    //! Adds n diamonds (n may be negative). Past 99 the counter loses 100
    //! and a life is won, below 0 it gains 100 and a life is lost (one wrap
    //! per call at most); lives stay at most 99.
    void AdjustHp(int n);
    //! Ends the level as won: results into the record, the level done, the
    //! next level and world opened, the check point dropped, saved; with
    //! show the HUD's result screen opens.
    void SaveShowResult(bool show);

    // ---- Check points, results and restart; background, drawing, music ----

    //! 100 a life, 1 a diamond, and the bonus of the collected special items.
    int CalcLevelScore();
    //! Lives, diamonds, items, best score and the player's check point into
    //! the record, then saved.
    void SaveCheckPoint();
    //! The level's camera mode, pitch and distance; a stored path camera is
    //! taken up again.
    void InitLevelStartCam(bool fromCheckPoint);
    //! Scrolls the panorama with the camera's turns and moves, drifts the
    //! clouds and queues the frames Render paints.
    void UpdateBackground();
    //! The queued background, the scene, then the level music when asked.
    void Render();
    //! Queues one frame of the background bank (15 at most).
    void RenderBackgroundFrame(int frame, int x, int y);
    //! Plays clip once on the animator n + 1 steps into the level root's
    //! animator list (the first for a negative n).
    void PlaySceneAnim(int n, int clip);

    enum
    {
        //! Frames the background queue holds.
        BG_FRAME_COUNT = 15,
        //! A cloud's x while it is not placed.
        BG_CLOUD_NOT_PLACED = 10000
    };
    struct BgCloud
    {
        int32_t x;
        int32_t y;
    };
    struct BgFrame
    {
        int32_t frame;
        int32_t x;
        int32_t y;
    };
    //! The world's background bank; null outside the levels that have one.
    ASprite* m_pBgSprite = nullptr;
    //! Panorama and second-layer offsets in pixels, in [-512, 512].
    float m_fBgScroll = 0.0f;
    float m_fBgScroll2 = 0.0f;
    //! Cloud positions relative to the integer panorama offset.
    BgCloud m_Clouds[3] = {};
    //! Time of the last cloud step (ms of the system clock); 0 not started.
    int32_t m_nCloudTime = 0;
    //! The camera's flat view direction last frame; x 100 none yet.
    irr::core::vector3df m_vPrevCamDir = irr::core::vector3df(100.0f, 0.0f, 0.0f);
    irr::core::vector3df m_vPrevCamEye;
    //! The player's position when the eye was last taken.
    irr::core::vector3df m_vPrevPlayerPos;
    BgFrame m_BgFrames[BG_FRAME_COUNT] = {};
    int32_t m_nBgFrames = 0;

    // ---- Loading actors, groups, scripts ----

    //! One actor step of the loading: way point m_nLoadStep - 3, the bullet
    //! pools right after the last way point, 1 once both are done, else 0;
    //! -1 when the level has to be refused.
    int CreateActorsFromRes();
    //! Group 0 for every actor, then the groups the script with id 0 names.
    void InitializeActorsGroupList();
    //! Outside a cut-scene: runs script row `row` until an action says stop
    //! (run true), or stops the scene sounds the row loops (run false).
    //! Inside one: launches the row's next action (run is ignored). A row
    //! the resource does not hold runs nothing.
    void RunScript(int row, bool run);
    //! One action of script row `row` at `index`: 1 to go on, 0 to stop.
    int LaunchAction(int row, SCRIPT_ACTION* action, int index);
    //! Preloads every sound a script's sound action can play.
    void LoadScriptSceneSounds();

    // ---- Cut-scenes: the step per frame, the end, and what the HUD draws ----

    //! One frame of a running cut-scene: the skip, the wait, the stars, the
    //! focus, the dialogue touches, the transition, then the next action
    //! when the current one is finished. Nothing outside a cut-scene; a
    //! stored check point ends the cut-scene at once, as a skip does.
    void UpdateTrailer(long dt);
    //! Ends the cut-scene: the opening and the ending hand over to the
    //! menus' loading; any other level gives the player back and puts the
    //! actors the cut-scene used back at their start.
    void EndTrailer();

    //! A dialogue box is shown; the focus display and the star burst run.
    bool m_bDialogue = false;
    bool m_bFocus = false;
    bool m_bStars = false;
    //! First text line of the page shown, and the dialogue's line count.
    int m_nDialogueLine = 0;
    int m_nDialogueLines = 0;
    //! Camera mode and distance when the cut-scene began.
    int m_nSavedCamMode = 0;
    float m_fSavedCamDistance = 0.0f;
    //! Focus time left and time since the star burst began, in ms.
    int m_nFocusTime = 0;
    int m_nStarsTime = 0;
    //! The dialogue box: x, y (the two floats) and style 4-8 (the int).
    EXT_DRAW_INFO m_DialogueBox;
    //! The dialogue text: x, y and string id; the focus display keeps its
    //! time, its second value and its first value here instead.
    EXT_DRAW_INFO m_DialogueText;

    // ---- Blob shadows ----

    //! Loads the ten shadow nodes (model 79), not placed.
    void CreateShadowSceneNode();
    //! Takes every shadow node out of the scene.
    void RemoveAllShadows();
    //! Deletes the shadow nodes.
    void DeleteShadows();

    // ---- The frame: pad input, active list, shadows ----

    //! The level's frame of dt ms: shadows taken away, pad input, due
    //! messages, cut-scene, active list; then the active actors, the player,
    //! the triggers, the camera and the background (only the player and the
    //! camera while the player runs alone). Nothing before a level is loaded.
    void Update(long dt);
    //! Pad 0's masks and the HUD's stick into the player's input records.
    void PlayerControl();
    //! Which actors run and which are drawn this frame, by their range class
    //! around the player and the view from the camera's focus point.
    void UpdateActiveList();
    //! Update of every game trigger.
    void UpdateTrigger(long dt);
    //! Hangs the actor's node in the scene when it has no parent, and places
    //! its shadow when it casts one.
    void ShowObj(CDynamicObject* obj);
    //! The next free shadow node on the ground under the actor (ten at most).
    void AddShadow(CDynamicObject* obj);

    // ---- Actors by UID and way point ----

    enum
    {
        //! UIDs a level can hold: actors, game triggers and pooled bullets.
        UID_TABLE_SIZE = 1000
    };

    //! Gives the actor the next UID and the kind, appends it to m_Actors and
    //! maps the UID to it. A UID beyond the table is refused: the actor is
    //! deleted, nothing changes, one line says so, and the answer is false.
    //! A null actor registers nothing (false).
    bool AddActor(CDynamicObject* actor, int kind);
    //! The actor of a UID handed out in this level, or null.
    CDynamicObject* FindObj(int uid);
    //! The actor of a UID as class T, or null when there is none or it is of
    //! another class. Companions paired by UID + k go through it: a creator
    //! that gave null took no UID, so the neighbour may be someone else's.
    template <class T>
    T* FindObjAs(int uid)
    {
        return dynamic_cast<T*>(FindObj(uid));
    }
    //! The UID of the first actor made from way point wpId, or -1.
    int GetObjUidOnWaypiont(int wpId);
    //! Takes the first free pool slot of the bullet kind: its UID (range
    //! class 2 for the bullet), or -1 when none is free.
    int GetFreeBullet(int kind);
    //! Gives a pooled bullet back: parked at k_magic, range class 0, its slot
    //! free. A UID of no actor changes nothing.
    void SetBulletFree(int uid);

    // ---- Messages ----

    //! Into the receiver's inbox when due, else a copy is kept; a message to
    //! no actor is dropped.
    void RouteMessage(MsgObject* msg);
    //! Delivers every kept message that is due, in the order of storing.
    void SendDelayedMessages();
    //! Keeps a copy until it is due.
    void StoreDelayedMessage(MsgObject* msg);
    void ClearDelayedMessages();

    int m_nLevel;      //!< 0-25 levels, 26 ending, 27 opening, 100 after the ending; -1 none
    int m_nLoadStep;   //!< DoLoad calls made for this level; 0 = start
    int m_nMobCount;   //!< reset by the shell when a level starts
    Scene3d* m_pScene; //!< set by start-up
    //! The player (one of m_Actors); null until he is made.
    CDynamicObject* m_pPlayer = nullptr;
    //! The level's entry of "scripts.bar".
    CGameResource m_Resource;
    //! The loaded level scene; the whirlpool model kept loaded (hidden).
    irr::scene::ISceneNode* m_pLevelRoot = nullptr;
    irr::scene::ISceneNode* m_pHiddenModel = nullptr;
    //! Activation groups: per group the indices in m_Actors.
    irr::core::array<int>* m_pGroups = nullptr;
    int m_nGroups = 0;
    //! The grid mask while a grid way point is made: one entry per column
    //! and layer, m_nBiscuitMaskWidth columns.
    int* m_pBiscuitMask = nullptr;
    int m_nBiscuitMaskWidth = 0;
    int m_nBiscuitMaskLayers = 0;
    //! Level-mask items made so far.
    int m_nMaskItemCount = 0;
    //! Game triggers (not in m_Actors); the level owns them.
    irr::core::array<CGameTrigger*> m_Triggers;
    //! 2 in levels 2, 6, 22 and 25, else 0.
    int m_nLevelMode = 0;
    //! From the first loading step until the end of the first Restart.
    bool m_bJustLoaded = false;
    //! The level's music is to start.
    bool m_bPlayMusic = false;
    enum
    {
        SHADOW_NODE_COUNT = 10
    };
    irr::scene::ISceneNode* m_pShadowNodes[SHADOW_NODE_COUNT] = {};
    int m_nShadows = 0;
    //! The script being run, its current action and that action's type.
    int m_nCurScript = -1;
    int m_nCurAction = -1;
    int m_nCurActionType = -1;
    //! The actor a cut-scene shows.
    CDynamicObject* m_pFocusActor = nullptr;
    //! Actors a cut-scene moved or hid (also in m_Actors).
    irr::core::array<CDynamicObject*> m_TouchedActors;
    CCameraControl m_Camera;
    int m_nLives;
    int m_nDiamonds;
    int m_nLevelMask;  //!< special items collected in this run (bits 0-2)

    //! Messages not yet due, in the order of storing.
    irr::core::list<MsgObject> m_DelayedMsgs;
    //! Every actor of the level in creation order; the level owns them.
    irr::core::array<CDynamicObject*> m_Actors;
    //! The actors that run this frame (the player is never among them).
    irr::core::array<CDynamicObject*> m_ActiveList;
    //! Per index in m_Actors: the group pass of UpdateActiveList that last
    //! took the actor (a member is taken once per pass). Passes are numbered
    //! by m_ActivePass; 0 is none.
    irr::core::array<irr::u32> m_ActiveTaken;
    irr::u32 m_ActivePass = 0;
    //! UID to index in m_Actors (UID_TABLE_SIZE entries, -1 for none); made
    //! by the first registration.
    int* m_pUidIndex = nullptr;
    //! The bullet pool: UID (-1 when the bullet could not be made), in use
    //! and bullet kind of each slot.
    int* m_pBulletUids = nullptr;
    bool* m_pBulletUsed = nullptr;
    int* m_pBulletKinds = nullptr;
    int m_nBulletCount = 0;
    //! The cut-scene's current action has finished / the next one may start.
    bool m_bActionDone = false;
    bool m_bAdvance = false;
    //! A cut-scene runs (the player's pause rule reads it).
    bool m_bInCutScene = false;
    //! A touch asked for the next dialogue page (set by the HUD).
    bool m_bDialogueTouch = false;
    //! The player asked to skip the cut-scene (set by the HUD).
    bool m_bSkipRequest = false;
    //! A skip ended the cut-scene.
    bool m_bSkipped = false;
    //! Wait left in ms (also the skip delay).
    int m_nWaitTime = 0;
    //! Draw the 2D background behind the scene.
    bool m_bShowBackground = true;
    //! Set when the opening cut-scene hands over to level 0; the loading
    //! page clears it as it leaves.
    bool m_bIntroDone = false;
    //! The player may fire the cannon he sits in.
    bool m_bCanFireCannon = true;

    //! The next UID; 0 at the start of every level load.
    int m_Uid = 0;

private:
    //! Deletes every actor, trigger and group and frees the UID table and
    //! the bullet pool.
    void ClearObjects();
    //! The UID table, all unmapped, when there is none yet.
    void MakeUidTable();
    //! Registers a made actor with kind; false (actor deleted, the refusal
    //! noted) when the UID table is full. A null actor is skipped (true).
    bool Register(CDynamicObject* actor, int kind);
    //! The actors of way point i; false when the level has to be refused.
    bool CreateActorsOfWaypoint(int i);
    //! A grid of biscuits or bonus items; false as above.
    bool CreateGrid(WAYPOINT* wp, int kind);
    //! The bullet pools of the level's row.
    int CreateBulletPools();
    //! Prints "Level N not loaded: <reason>" and answers -1.
    int Refuse(const std::string& reason);
    //! The actor made from way point index n (not id), or null.
    CDynamicObject* ActorOfWaypointIndex(int n);
    //! The load page's boy one step on.
    static void MoveLoadingBoy();

    // The script actions of the cut-scenes and the player (CLevelScript.cpp).
    //! Types other than the loading ones and the sound: 1 to go on, 0 to stop.
    int LaunchSceneAction(const SCRIPT_ACTION* action);
    void BeginTrailer();
    void ShowDialogue(const SCRIPT_ACTION* action);
    void StartStars();
    //! Ends the cut-scene as the player's skip does.
    void SkipTrailer(long dt);
    //! The position of way point index n; false outside the level's way points.
    bool WaypointPos(int n, irr::core::vector3df& pos) const;
    //! Adds the actor to m_TouchedActors unless it is there already.
    void Touch(CDynamicObject* actor);

    //! Why the level is being refused; empty while all is well.
    std::string m_LoadError;
    //! Group arrays made by InitializeActorsGroupList (0 before).
    int m_nGroupArrays = 0;

    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
};

#endif
