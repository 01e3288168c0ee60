#ifndef VELMORA_C_CAMERA_CONTROL_H
#define VELMORA_C_CAMERA_CONTROL_H

// The level's camera controller: once per frame it decides where the camera
// of the 3D scene stands, where it looks and how it shakes, by the rule of
// its mode (following the player, running along his path, moving to a
// point, scrolling in a loop, orbiting the main menu's hall). One instance
// lives in the level; the main menu drives the same one. Every node call
// goes to the scene's current camera. Besides, a few static helpers set the
// projection values of any camera node for the landscape screen.
//
// The operations the level, the actors and the menus call from outside
// (frame update and apply aside) are reported with their arguments to a
// call observer, which tests set; the game sets none and keeps nothing.

#include <initializer_list>

#include "Path.h"
#include "plane3d.h"
#include "vector3d.h"

class CDynamicObject;
class CBoy;
class MenuPage_SelectLevel;

namespace irr
{
namespace scene
{
class ICameraSceneNode;
} // namespace scene
} // namespace irr

//! Camera modes.
enum
{
    CAM_TARGET = 0,
    CAM_PATH = 1,
    CAM_TO_TARGET = 2,
    CAM_FOLLOW_SPEED = 3,
    CAM_FIXED = 4,
    CAM_LOOP = 5,
    CAM_BACK_TO_TARGET = 6,
    CAM_MANUAL = 7,
    CAM_MAIN_MENU = 8
};

class CCameraControl;

//! A watcher of the operations called on the controllers. The game sets
//! none: the pointer stays null and a call only tests it.
class ICameraCallObserver
{
public:
    virtual ~ICameraCallObserver() {}
    //! name: the operation; args: its arguments as numbers (flags 0 or 1,
    //! vectors as three), valid during the report.
    virtual void OnCameraCall(const CCameraControl& camera, const char* name, std::initializer_list<float> args) = 0;
};

//! Null in the game.
extern ICameraCallObserver* g_pCameraCallObserver;

class CCameraControl
{
public:
    //! Every member at its default (below).
    CCameraControl() {}

    //! One frame: nothing without a followed actor; a running transition
    //! runs alone; a player in his failing motion freezes everything else;
    //! otherwise the mode's rule.
    void Update(unsigned int dt);
    //! Shake, then eye, look-at and up vector to the current camera node.
    void Apply();
    //! Eye and direction take the target's at once (in the main menu, the
    //! turn is dropped and the distance is back to 6.5).
    void SwitchToTargetCam();
    //! Orbits the eye about the look-at point, counter-clockwise seen from
    //! above by the angle in degrees.
    void RotationXYBy(float degrees);

    //! Switches the mode (snap: jump to the new view at once) and runs its
    //! set-up; ends the hold and the transition camera; camera 0 becomes
    //! the scene's current camera.
    void SetControl(int mode, bool snap);
    //! Shakes the view: kind 0 once, any other repeating until switched off.
    void ShakeScreen(int kind, bool on, float strength, int frames);
    //! Loop scrolling on (mode CAM_LOOP) and off (the mode stays).
    void StartLoopCam();
    void StopLoopCam();
    //! Holds the followed point where the player is, or lets it go without
    //! a jump of the view.
    void AttachToBlackHole(bool hold);
    //! A timed move of the eye toward the view of point (mode CAM_MANUAL);
    //! a distance of 0 keeps the current one.
    void MoveTo(irr::core::vector3df point, unsigned int ms, float distance);
    //! The transition camera toward the player (in) or back, and its end.
    void StartTransCam(bool in);
    void StopTransCam();

    // ---- The main menu's hall ----

    //! Adds degrees to the turn still to make (nothing for 0), at the drag
    //! speed.
    void AddRotatingAngle(float degrees);
    //! Selects the door the view faces, when the page allows it, and sets
    //! the turn that faces it exactly.
    void FaceMenuDoor();
    //! A timed turn by degrees with a change of distance, over ms; 0 ms
    //! applies both at once.
    void MoveToForMenuCam(float distance, float degrees, unsigned int ms);
    //! Drops any pending turn and timed move.
    void ResetMenuMoveToParametor();
    //! No timed move runs.
    bool MenuCamMoveFinished() const { return m_fMoveDuration == 0.0f; }

    //! Aspect 320 / 480, then the projection turned a quarter about the
    //! view axis (the screen is held sideways).
    static void UpdateIPhoneViewMatrix(irr::scene::ICameraSceneNode* node);
    static void SetCamFar(irr::scene::ICameraSceneNode* node, float zFar);
    static void SetCamNear(irr::scene::ICameraSceneNode* node, float zNear);
    //! fov is the landscape field of view; the node gets fov x 480 / 320.
    static void SetCamFov(irr::scene::ICameraSceneNode* node, float fov);
    //! The node's field of view as a landscape one (x 320 / 480).
    static float GetCamFov(irr::scene::ICameraSceneNode* node);

    int m_nMode = CAM_TARGET;
    //! The next update jumps straight to the target view.
    bool m_bSnap = false;
    //! The followed actor (the player in a level, the boy in the menu).
    CDynamicObject* m_pTarget = nullptr;
    //! Eye position, look-at point and up vector written to the node.
    irr::core::vector3df m_vEye;
    irr::core::vector3df m_vLookAt;
    //! View direction, unit length.
    irr::core::vector3df m_vDir;
    irr::core::vector3df m_vUp = irr::core::vector3df(0.0f, 0.0f, 1.0f);
    //! The eye never passes these (CAM_TARGET): before the start and beyond
    //! the end of the player's path list.
    irr::core::plane3df m_planeBegin = irr::core::plane3df(irr::core::vector3df(0.0f, 1.0f, 0.0f), -0.0f);
    irr::core::plane3df m_planeEnd = irr::core::plane3df(irr::core::vector3df(0.0f, 1.0f, 0.0f), -0.0f);
    //! Pitch of every computed view direction (radians).
    float m_fPitch = -0.0072256629f;
    //! Highest pitch of the eye-to-head line above m_fPitch (17 degrees;
    //! 13 in the fat form).
    float m_fMaxPitchUp = 0.29670599f;
    //! From the followed point back to the eye.
    float m_fDistance = 15.5f;
    irr::core::vector3df m_vTargetEye;
    irr::core::vector3df m_vTargetDir;
    //! Offset of the followed point along the player's facing, and where it
    //! goes (+1 facing forward, -1 backward).
    float m_fLookAhead = 0.0f;
    float m_fLookAheadGoal = 1.0f;
    //! Units per second of the CAM_PATH approach.
    float m_fApproachSpeed = 0.0f;
    //! The player's path list and the segment on which the CAM_PATH point
    //! runs (the list's end: none).
    PathList* m_pPathList = nullptr;
    PathList::Iterator m_pPathNode;
    //! CAM_PATH follows the player's height and keeps the distance.
    bool m_bFollowHeight = true;
    float m_fPathDist = 0.0f;
    float m_fPathSpeed = 1.2f;
    irr::core::vector3df m_vPathPos;
    bool m_bShake = false;
    int m_nShakeKind = 0;
    int m_nShakeFrames = 0;
    float m_fShakeStrength = 1.0f;
    int m_nShakeFrame = 0;
    //! The followed point while held.
    irr::core::vector3df m_vHoldPos;
    bool m_bHeld = false;
    bool m_bTransCam = false;
    irr::core::vector3df m_vTransDirFrom;
    irr::core::vector3df m_vTransDirTo;
    //! Landscape fields of view at the start and the end of the transition.
    float m_fTransFovFrom = 0.0f;
    float m_fTransFovTo = 0.0f;
    int m_nTransTime = 0;
    int m_nTransDuration = 0;
    bool m_bTransIn = false;
    //! Elapsed time of a manual or menu move (ms).
    float m_fMoveTime = 0.0f;
    //! Main-menu turning: degrees still to turn (positive clockwise seen
    //! from above), degrees per frame (per ms in a timed move), change of
    //! that speed per frame, distance change per ms of a timed move.
    float m_fTurnAngle = 0.0f;
    float m_fTurnSpeed = 6.0f;
    float m_fTurnAccel = 0.0f;
    float m_fDistanceRate = 0.0f;
    //! Duration of a manual or menu move (ms); 0 = none.
    float m_fMoveDuration = 0.0f;
    irr::core::vector3df m_vMoveFrom;
    bool m_bLoopStopped = true;

private:
    //! Tells the call observer, when there is one.
    void Log(const char* name, std::initializer_list<float> args = {}) const;

    //! The followed actor when it is the player, else null.
    CBoy* Player() const;
    //! The followed point: the held position, else the actor's.
    irr::core::vector3df FollowedPoint() const;

    //! Looking sideways at a path: the eye and view for the point p on a
    //! path of direction d, shifted by x along it.
    void GetTargetEye(const irr::core::vector3df& p, const irr::core::vector3df& d, float x,
                      irr::core::vector3df& eye, irr::core::vector3df& view) const;
    //! The height of the target eye by the height following; z0 is where
    //! it was.
    float UpdateCamZ(unsigned int dt, float z0);
    void UpdateTargetCam(unsigned int dt);
    //! The steps of the modes.
    void UpdateFollowTarget(unsigned int dt);
    void UpdateTargetFromPath(unsigned int dt);
    void ApproachToPathCam(unsigned int dt);
    //! True only when nothing moved.
    bool UpdateToTargetCam(unsigned int dt);
    void UpdateFixedCam(unsigned int dt);
    void UpdateManualCam(unsigned int dt);
    void UpdateLoopCam(unsigned int dt);
    void UpdateTransCam(unsigned int dt);
    void UpdateMainMenuCam(unsigned int dt);

    //! The mode's set-up of SetControl.
    void SetUpTargetCam();
    void SetUpPathCam();
    void SetUpToTargetCam();
    void SetUpFixedCam();
    void SetUpMainMenuCam();

    //! Eye and direction take the target's (no log).
    void SnapToTarget();
    //! The turn of the main menu ended: the door faced is selected and the
    //! boy sent to it.
    void EndMenuTurn(MenuPage_SelectLevel* page);
};

#endif
