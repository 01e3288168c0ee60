// Recording fakes of the 3D scene, the level, its camera controller, the
// in-level state and the actor base.
#include "CDynamicObject.h"
#include "CLevel.h"
#include "FakeLog.h"
#include "IrrlichtDevice.h"
#include "SGS_Game.h"
#include "Scene3d.h"

using fakes::record;

bool _is_can_pause = true;
CLevel* CDynamicObject::g_pLevel = nullptr;

void CDynamicObject::StartAnim(const char* clip, bool loop)
{
    // The loop flag is spelt out as a word, so StartAnim("run", true) is logged as
    // "CDynamicObject::StartAnim(run,loop)" and false gives "once". The clip is appended as a C
    // string and must not be null.
    record(std::string("CDynamicObject::StartAnim(") + clip + "," + (loop ? "loop" : "once") + ")");
}

// An actor without a model whose virtual operations do nothing (the menu
// boy of the tests).
CDynamicObject::CDynamicObject(int typeId)
    : m_pMeshNode(nullptr), m_pNode(nullptr), m_pTimeline(nullptr), m_pSelector(nullptr), m_TypeId(typeId)
{
}
CDynamicObject::~CDynamicObject() {}
void CDynamicObject::Update(long) {}
void CDynamicObject::UpdatePos(long) {}
void CDynamicObject::InitializePathList(WAYPOINT*, CGameResource*, bool) {}
void CDynamicObject::ReInit() {}
void CDynamicObject::ReUpdate() {}
void CDynamicObject::SetSpeed(float) {}
irr::core::aabbox3df CDynamicObject::GetBox(const irr::core::vector3df*)
{
    // A default-constructed box, whatever the actor's position; both overloads answer the same.
    return irr::core::aabbox3df();
}
irr::core::aabbox3df CDynamicObject::GetBox()
{
    return irr::core::aabbox3df();
}
void CDynamicObject::OnMessage(MsgObject*) {}
int CDynamicObject::UpdatePhysics()
{
    // Unlike the other integer operations of this fake, which answer 0, this one answers 1.
    return 1;
}
int CDynamicObject::checkDynamicWithAABBox(const irr::core::vector3df&, float&)
{
    // The float passed by reference is left as it was, so a caller sees its own starting value
    // after the 0.
    return 0;
}
int CDynamicObject::GetCollisionableList(CDynamicObject**, float, irr::core::vector3df, int)
{
    return 0;
}
int CDynamicObject::GetLastValidPos(irr::core::vector3df*)
{
    // The vector behind the pointer is not written; the 0 is the whole answer.
    return 0;
}
int CDynamicObject::GetCheckDynamicFlag(CDynamicObject*)
{
    return 0;
}
void CDynamicObject::UpdateBBox() {}
void CDynamicObject::PreUpdateSpeed() {}
void CDynamicObject::SetCheckFlag() {}
void CDynamicObject::PostUpdateSpeed() {}
irr::core::vector3df CDynamicObject::GetExteriorVxy()
{
    return irr::core::vector3df();
}
irr::core::vector3df CDynamicObject::GetExteriorVz()
{
    return irr::core::vector3df();
}
int CDynamicObject::OnCollisionLevel(int)
{
    return 0;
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
void CDynamicObject::SetManualMoveState(irr::core::vector3df, irr::core::vector3df, long, int, int, bool) {}
void CDynamicObject::UpdateManualMove(long) {}

// Keeps the device's scene manager and driver, which the sprite painters read.
Scene3d::Scene3d(irr::IrrlichtDevice* device)
    : m_UICamera(1), m_CurLevel(-1), m_pSceneManager(device ? device->getSceneManager() : nullptr),
      m_pDriver(device ? device->getVideoDriver() : nullptr), m_pLight(nullptr),
      m_pLevelRoot(nullptr), m_pUIRoot(nullptr), m_pOverlayRoot(nullptr), m_Cameras(), m_CameraCount(0),
      m_CurCamera(0), m_pCollisionManager(nullptr), m_DebugBoxCount(0), m_nNoRecord(0)
{
    // A null device is accepted: the initialisers above then leave the scene manager and the
    // driver null instead of calling through it.
    record("Scene3d::Scene3d");
}

Scene3d::~Scene3d() {}

void Scene3d::Init()
{
    record("Scene3d::Init");
}

void Scene3d::Render()
{
    record("Scene3d::Render");
}

void Scene3d::DrawUIMeshs(bool flag)
{
    // The flag is logged by meaning: true gives "Scene3d::DrawUIMeshs(menu)", false gives
    // "Scene3d::DrawUIMeshs(game)".
    record(std::string("Scene3d::DrawUIMeshs(") + (flag ? "menu" : "game") + ")");
}

void Scene3d::PauseScene(bool pause)
{
    record(std::string("Scene3d::PauseScene(") + (pause ? "1" : "0") + ")");
}

// The fake's world point is the screen point with the depth.
irr::core::vector3df Scene3d::ConvertScreen2World(int x, int y, float depth)
{
    // No camera takes part: (100, 50) at depth 10 gives (100, 50, 10), so a test can work out the
    // expected point by hand.
    return irr::core::vector3df(static_cast<float>(x), static_cast<float>(y), depth);
}

// The level's resource block is never loaded here.
CGameResource::~CGameResource() {}

CLevel::CLevel()
    : m_nLevel(-1), m_nLoadStep(0), m_nMobCount(0), m_pScene(nullptr), m_nLives(0), m_nDiamonds(0), m_nLevelMask(0)
{
    // Until a level number is set, m_nLevel is -1; GetCurWorld then gives 0, as -1 / 4 truncates
    // to zero, and GetCurLevel gives -1.
    record("CLevel::CLevel");
}

CLevel::~CLevel() {}

int CLevel::DoLoad()
{
    record("CLevel::DoLoad");
    // Looked up on each call, so a test can change the answer between two load steps.
    return fakes::control().doLoadResult;
}

void CLevel::Restart(bool atCheckPoint)
{
    record(std::string("CLevel::Restart(") + (atCheckPoint ? "1" : "0") + ")");
}

void CLevel::ClearLevel()
{
    // No member changes here; m_nLevel keeps its value, and with it the answers of GetCurWorld and
    // GetCurLevel.
    record("CLevel::ClearLevel");
}

int CLevel::GetCurWorld() const
{
    // Levels 0 to 19 form five worlds of four, so level 7 is in world 1. Levels 20 to 25 are world
    // 5, and anything above falls back to world 0.
    if (m_nLevel <= 19)
        return m_nLevel / 4;
    return m_nLevel <= 25 ? 5 : 0;
}

int CLevel::GetCurLevel() const
{
    // Level 7 is number 3 of its world and level 22 is number 2. There is no upper bound here: 26
    // gives 6, although GetCurWorld answers 0 for it.
    return m_nLevel <= 19 ? m_nLevel % 4 : m_nLevel - 20;
}

void CCameraControl::Update(unsigned int)
{
    record("CCameraControl::Update");
}

void CCameraControl::Apply()
{
    record("CCameraControl::Apply");
}

void CCameraControl::SwitchToTargetCam()
{
    record("CCameraControl::SwitchToTargetCam");
}

void CCameraControl::RotationXYBy(float degrees)
{
    // The cast drops the fraction towards zero, so 12.9 is logged as 12 and -0.5 as 0.
    record("CCameraControl::RotationXYBy(" + std::to_string(static_cast<int>(degrees)) + ")");
}

SGS_Game::SGS_Game(CLevel* level) : m_pLevel(level) {}

// The level passed to the constructor is not deleted; it stays with whoever created it.
SGS_Game::~SGS_Game() {}

void SGS_Game::Reset()
{
    record("SGS_Game::Reset");
    // The base part is still reset, after the entry is written, so whatever the base logs would
    // follow this entry.
    zqGameState::Reset();
}

void SGS_Game::Init()
{
    record("SGS_Game::Init");
}

void SGS_Game::Update(unsigned int)
{
    record("SGS_Game::Update");
}

void SGS_Game::Render()
{
    record("SGS_Game::Render");
}

void SGS_Game::OnMouseEnter(int, int, int id, bool)
{
    // Just the id reaches the log; the coordinates and the flag are dropped, so a test can't check
    // them through this entry.
    record("SGS_Game::OnMouseEnter(" + std::to_string(id) + ")");
}

void SGS_Game::OnMouseAction(int, int, int id, bool)
{
    record("SGS_Game::OnMouseAction(" + std::to_string(id) + ")");
}

void SGS_Game::OnMouseLeave(int id, bool)
{
    record("SGS_Game::OnMouseLeave(" + std::to_string(id) + ")");
}

void SGS_Game::OnMouseDrag(int, int, int, int, int id, bool)
{
    record("SGS_Game::OnMouseDrag(" + std::to_string(id) + ")");
}
