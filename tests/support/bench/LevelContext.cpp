/*
 * Runs a game level for tests on a device of its own, in a temporary folder and on a clock the
 * test moves. Open writes the files, starts the device and fills the game singleton with a level,
 * effects, HUD and pads; the destructor takes these out again and restores the saved game states.
 * Between the two, the load functions bring in content and frame() advances clocks, pads and scene
 * together. The state is shared through the singleton and CDynamicObject::g_pLevel, so two
 * contexts must not overlap.
 */
#include "LevelContext.h"

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CollisionState.h"
#include "CollisionWorld.h"
#include "GameDevice.h"
#include "GameFlags.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "MenuEffect.h"
#include "RecordStore.h"
#include "Scene3d.h"
#include "Scene3dInternal.h"
#include "SpecialFXManager.h"
#include "os.h"

namespace velmora
{
namespace testing
{

namespace
{
//! The scene manager's update takes the engine clock for this time.
const float k_timeFromEngineClock = -123456.0f;

// Takes the options by value so that the delegating constructor can change the level inside its
// initializer list.
LevelContext::Options withLevel(LevelContext::Options options, int level)
{
    options.level = level;
    return options;
}
} // namespace

formats::ModelNames gameModelNames()
{
    // A type outside 0 to MODEL_COUNT - 1 gets an empty name instead of reading past the table.
    return [](int type) { return std::string(type >= 0 && type < Scene3d::MODEL_COUNT ? names[type] : ""); };
}

LevelContext::LevelContext(const formats::LevelFiles& files) : LevelContext(files, withLevel(Options(), files.level.level))
{
}

// Clock takes its start from Settings, as options has already been moved from.
LevelContext::LevelContext(const formats::LevelFiles& files, Options options)
    : Settings(std::move(options)), Clock(Settings.startMs)
{
    Open(&files);
}

LevelContext::LevelContext(Options options) : Settings(std::move(options)), Clock(Settings.startMs)
{
    Open(nullptr);
}

// Any step that fails returns before Ok is set. The constructor still completes, so the destructor
// runs and has to cope with whatever was made up to that point.
void LevelContext::Open(const formats::LevelFiles* files)
{
    const CMainGame* game = getGame();
    // Saved before anything can change them, so the destructor has valid values even after an
    // early return.
    SavedStates[0] = game->m_nGameState;
    SavedStates[1] = game->m_nPrevGameState;
    SavedStates[2] = game->m_nNextGameState;
    SoundRecorder::clear();
    ResetCollisionState();
    setRand(Settings.seed);
    // The engine clock reads the game clock and starts at 0.
    irr::os::Timer::setRealTimeSource(&TestGameClock::now);
    irr::os::Timer::setTime(0);

    if (Folder.path().empty())
        return;
    if (files && !files->write(Folder.path(), Settings.layout))
        return;
    // The save has to be in the folder before ReadOrCreateUserData runs further down.
    if (Settings.save && !formats::saveBytes(Folder.file("velmora.sav"), formats::buildSaveFile(*Settings.save)))
        return;

    Device.reset(new GameDevice(Folder.path(), Settings.width, Settings.height,
                                Settings.gl ? irr::video::EDT_OGLES1 : irr::video::EDT_NULL));
    if (!Device->ok())
        return;
    // Put at 0 once more, so the level's time starts there whatever creating the device did to the
    // engine clock.
    irr::os::Timer::setTime(0);

    CMainGame* g = getGame();
    g->m_nFrameTimeStamp = static_cast<int>(Clock.ms());
    g->m_nGameClock = 0;
    g->m_nFrameTime = 0;
    if (!g->ReadOrCreateUserData())
        return;
    g->m_bStartupFinished = true;

    CLevel* level = new CLevel();
    level->m_nLevel = Settings.level;
    level->m_pScene = &Device->scene();
    // The level is published both in the game and as the actors' level; the destructor deletes it
    // once and clears both pointers.
    g->m_pLevel = level;
    CDynamicObject::g_pLevel = level;
    g->m_pSpecialFX = new SpecialFXManager(level);
    g->m_pHUD = new HUD();
    g->m_pGamePads = CSingleton<GamePadManager>::GetInstance();
    g->m_pGamePads->GetGamePad(0)->Reset();
    g->m_pGamePads->ResetKeys();
    Ok = true;
}

// Tears down in dependency order: the level points at the device's scene, so loose models, HUD,
// effects and level all go before the device. Deleting a null pointer does nothing, which covers
// an Open that stopped early.
LevelContext::~LevelContext()
{
    CMainGame* g = getGame();
    for (irr::scene::ISceneNode* root : LooseRoots)
        root->drop();
    LooseRoots.clear();
    Resource.CleanUp();
    delete g->m_pHUD;
    g->m_pHUD = nullptr;
    delete g->m_pSpecialFX;
    g->m_pSpecialFX = nullptr;
    delete g->m_pLevel;
    g->m_pLevel = nullptr;
    CDynamicObject::g_pLevel = nullptr;
    if (g->m_pGamePads)
    {
        g->m_pGamePads->GetGamePad(0)->Reset();
        g->m_pGamePads->ResetKeys();
        // The pad manager belongs to its singleton, so it is reset and let go, not deleted.
        g->m_pGamePads = nullptr;
    }
    delete g->m_pRecordStore;
    g->m_pRecordStore = nullptr;
    g->m_bStartupFinished = false;
    // What the level's run left in the game: the menu effect of an ending,
    // a state change asked for, the game-wide flags.
    delete g->m_pMenuEffect;
    g->m_pMenuEffect = nullptr;
    g->m_nGameState = SavedStates[0];
    g->m_nPrevGameState = SavedStates[1];
    g->m_nNextGameState = SavedStates[2];
    resetGameFlags();
    Device.reset();
    irr::os::Timer::setRealTimeSource(nullptr);
    ResetCollisionState();
}

CMainGame& LevelContext::game()
{
    return *getGame();
}

irr::IrrlichtDevice* LevelContext::device()
{
    return Device ? Device->device() : nullptr;
}

Scene3d& LevelContext::scene()
{
    // Unlike device(), this does not check for null: it may be called only once Open has created
    // the device.
    return Device->scene();
}

CLevel& LevelContext::level()
{
    // Needs an Open that ran to its end, as do effects() and hud(); before that the pointer is not
    // set.
    return *getGame()->m_pLevel;
}

SpecialFXManager& LevelContext::effects()
{
    return *getGame()->m_pSpecialFX;
}

HUD& LevelContext::hud()
{
    return *getGame()->m_pHUD;
}

GamePad& LevelContext::pad()
{
    // Asks the singleton, not the game's pointer, so it does not depend on how far Open got.
    return *CSingleton<GamePadManager>::GetInstance()->GetGamePad(0);
}

int LevelContext::loadResource()
{
    return Resource.Load(formats::levelScriptsEntry(Settings.level));
}

// DoLoad works in steps: 0 asks for another call, 1 means loaded and any other value is a failure.
// Results of 0, 0, 1 therefore give true on the third call. The limit of 1000 calls turns a load
// that never finishes into false instead of a hang.
bool LevelContext::loadLevel()
{
    CLevel& l = level();
    l.m_nLoadStep = 0;
    for (int call = 0; call < 1000; ++call)
    {
        const int r = l.DoLoad();
        if (r != 0)
            return r == 1;
    }
    return false;
}

irr::scene::ISceneNode* LevelContext::loadScene()
{
    return scene().LoadScene(Settings.level);
}

irr::scene::ISceneNode* LevelContext::buildWorld(const formats::LevelSpec& spec)
{
    return buildCollisionWorld(scene(), spec);
}

LevelContext::Model LevelContext::loadModel(int type, bool attach)
{
    Model m;
    scene().LoadMeshSceneNode(type, m.timeline, m.mesh, m.root);
    if (!m.root)
        return m;
    if (attach && scene().m_pLevelRoot)
    {
        scene().m_pLevelRoot->addChild(m.root);
        m.root->drop();
    }
    else
    {
        // Without a parent, nobody else holds the loaded reference, so it is kept here for the
        // destructor to drop. This also happens when attach is true but the scene has no level
        // root.
        LooseRoots.push_back(m.root);
    }
    return m;
}

// The test clock moves first because the engine's tick reads it. Pads and onUpdate come before the
// scene update, so their changes show in the same frame. With dt 33, the game clock goes from 0 to
// 33 and the time stamp to the start time plus 33.
void LevelContext::frame(unsigned int dt)
{
    CMainGame* g = getGame();
    Clock.advance(dt);
    irr::os::Timer::tick();
    g->m_nFrameTime = dt;
    // Added as unsigned, where overflow wraps around; in signed arithmetic it would be undefined.
    g->m_nGameClock = static_cast<int>(static_cast<unsigned int>(g->m_nGameClock) + dt);
    g->m_nFrameTimeStamp = static_cast<int>(Clock.ms());
    pads.step(Frame, dt);
    if (onUpdate)
        onUpdate(dt);
    // Without a working device only the scene update is left out; clocks, pads and onUpdate still
    // advance.
    if (Device && Device->ok() && scene().m_pSceneManager)
        scene().m_pSceneManager->update(k_timeFromEngineClock, false);
    ++Frame;
}

void LevelContext::frames(int count, unsigned int dt)
{
    for (int i = 0; i < count; ++i)
        frame(dt);
}

} // namespace testing
} // namespace velmora
