// The game singleton's frame: the game-state machine, its entry and exit
// actions, drawing, and the application's suspend and resume.
#include <GLES/gl.h>

#include "Accelerometer.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMotionSensor.h"
#include "CSfxPlayer.h"
#include "GS_Splash.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "HUD.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNode.h"
#include "ITimer.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "MenuPage_About.h"
#include "MenuPage_InGameMenu.h"
#include "MenuPage_SelectLevel.h"
#include "MenuPage_Sound.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "StringManager.h"


// Each call of Loop measures the elapsed time, applies a pending state change, then runs Update
// and Paint for the state in m_nGameState. Update carries loading and play forward and asks for
// the next state, either through m_nNextGameState, which the next frame applies, or at once
// through SetNextGameState. A change runs the old state's exit action before the new one's entry
// action, and these keep the menu stack, the state stack, the sounds and the HUD in step. Suspend
// makes Loop return early until Resume is called.
bool CMainGame::g_isMotionSenorEnable = true;

namespace
{
const unsigned int k_maxFrameTime = 100;
const unsigned int k_fpsWindow = 1000;
// The title's two particle effects and where they burn.
const int k_titleParticles[] = {102, 103};
const int k_titleParticleRate = 30;
const int k_titleParticleX = 240;
const int k_titleParticleY = 195;
const float k_titleParticleDepth = 11.0f;
const int k_titleMusic = 99; // m_splash
const float k_menuSlideOffset = 295.0f;
const int k_introFinished = 2;
//! How long the maker's logo shows (ms), and the stamp that says the loading
//! page has replaced it.
const unsigned int k_logoMs = 3000;
// Must not be positive: Update pushes the loading page only while m_logoStartTime is above zero,
// so this stamp keeps the page from being pushed again on the next frame.
const int32_t k_logoReplaced = -2;
const int k_introNotStarted = -1;
const int k_endingLevel = 26;
const int k_openingLevel = 27;
// When m_nLevel holds this value on entry to the main menu, the about page is opened and the level
// is put back to 26.
const int k_afterEndingLevel = 100;

// The stage's entry of a door table, or entry 0 for a stage past the table
// (the cut-scene levels have stages 6, 7 and 80).
template <class T, int N> const T& doorEntry(const T (&table)[N], int stage)
{
    // N is taken from the array itself, so the bound follows the table's size. A negative stage
    // falls back too: -1 and 80 both give table[0].
    return stage >= 0 && stage < N ? table[stage] : table[0];
}

// Only an open entry changes, so a level already marked done keeps its mark when it is entered
// again. EnterSelectLevel relies on this: an entry still open there has not been entered yet.
void openOnce(int32_t& state)
{
    if (state == LEVEL_STATE_OPEN)
        state = LEVEL_STATE_PLAYED;
}
} // namespace

// ---- Frame -----------------------------------------------------------------------

void CMainGame::Loop()
{
    if (m_bSuspended)
        return;

    const unsigned int t = GetCurrentTimeMiliseconds();
    ++m_nFpsFrames;
    // The stamps are stored signed but subtracted as unsigned, so the difference stays right when
    // the millisecond counter wraps.
    const unsigned int fpsTime = static_cast<unsigned int>(m_nFpsTime) + (t - static_cast<unsigned int>(m_nFpsLastTime));
    m_nFpsTime = static_cast<int>(fpsTime);
    m_nFpsLastTime = static_cast<int>(t);
    if (fpsTime > k_fpsWindow)
    {
        // Dividing by the time that really passed allows for the frame that overran the window: 31
        // frames in 1033 ms give 31000 / 1033 = 30. The divisor is above 1000 here, so it cannot
        // be zero.
        m_nFps = static_cast<int>(static_cast<unsigned int>(m_nFpsFrames) * 1000u / fpsTime);
        m_nFpsFrames = 0;
        m_nFpsTime = 0;
    }

    // The step is held between 1 and 100 ms. After a 250 ms hitch, or the gap left by a suspend,
    // the game moves on by 100 ms and the rest is dropped, because the new stamp comes from the
    // real clock. A reading of 0 becomes 1, so Update gets a positive step.
    unsigned int dt = GetCurrentTimeMiliseconds() - static_cast<unsigned int>(m_nFrameTimeStamp);
    if (dt > k_maxFrameTime)
        dt = k_maxFrameTime;
    else if (dt == 0)
        dt = 1;
    m_nFrameTime = dt;
    m_nGameClock = static_cast<int>(static_cast<unsigned int>(m_nGameClock) + dt);
    m_nFrameTimeStamp = static_cast<int>(GetCurrentTimeMiliseconds());

    unsigned int pressed = 0;
    if (m_pGamePads)
    {
        m_pGamePads->Update(dt);
        if (GamePad* pad = m_pGamePads->GetGamePad(0))
            pressed = pad->GetKeysPressed();
        if (pressed & GAMEPAD_KEY_STEP_MODE)
            m_bSingleStep = !m_bSingleStep;
    }

    irr::ITimer* timer = m_pDevice ? m_pDevice->getTimer() : nullptr;
    if (m_bSingleStep)
    {
        // In single-step mode the timer, the state change and Update go ahead only on a press of
        // the step key. Paint still runs each frame, so the halted picture stays on the screen.
        if (pressed & GAMEPAD_KEY_STEP)
        {
            if (timer)
                timer->tick();
            DoChangeGameState();
            Update(dt);
        }
        Paint();
        return;
    }

    if (m_pScene)
        m_pScene->PauseScene(m_bPaused);
    if (timer)
        timer->tick();
    // The change comes before Update, so a state asked for during the last frame has had its entry
    // action by the time it is first updated.
    DoChangeGameState();
    Update(dt);
    Paint();
}

void CMainGame::Update(unsigned int dt)
{
    if (g_isMotionSenorEnable)
    {
        float x = 0, y = 0, z = 0;
        GetAccelerometerParams(&x, &y, &z);
        CMotionSensor::Update(x, y, z);
    }

    // -1 means no request; 0 and 1 are handed to Restart as its flag. Paint leaves out scene, HUD
    // and menus while a request is pending, so one made later in this Update blanks a single frame
    // before it is served here.
    if (m_nRestartRequest >= 0)
    {
        if (m_pLevel)
            m_pLevel->Restart(m_nRestartRequest != 0);
        if (m_pHUD)
            m_pHUD->Reset();
        m_nRestartRequest = -1;
    }

    MenuManager* menus = m_pMenuManager;
    // The state object and the switch value are both read before the cases run. A case that
    // changes state at once still finishes as the old state, and the new one gets its first update
    // in the next frame.
    zqGameState* state = CurrentState();
    switch (m_nGameState)
    {
    case GAME_STATE_BOOT:
        if (FirstTimeInit())
            m_nNextGameState = GAME_STATE_MENU_LOADING;
        break;

    case GAME_STATE_SPLASH:
        if (state)
            state->Update(dt);
        if (m_pSpecialFX)
            m_pSpecialFX->Update(dt);
        break;

    case GAME_STATE_MENU_LOADING:
        if (!menus)
            break;
        // The maker's logo stays for three seconds, then the loading page
        // takes its place.
        if (menus->m_logoStartTime > 0 &&
            GetCurrentTimeMiliseconds() - static_cast<unsigned int>(menus->m_logoStartTime) > k_logoMs - 1)
        {
            menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
            menus->m_logoStartTime = k_logoReplaced;
        }
        // One step is taken per frame, so the screen is redrawn between them: first the menu
        // objects, then the texts if a language is already known, then Load3dMenu until it reports
        // that it is done.
        if (menus->m_loadStep == 0)
            menus->CreateMenu(MENU_CATEGORY_MAIN);
        else if (!menus->m_languageApplied && m_pStringManager && m_pStringManager->m_nLanguage != -1)
            menus->LoadLanguage(true);
        else if (menus->Load3dMenu())
        {
            if (m_pSpecialFX)
                m_pSpecialFX->Create();
            const bool noLanguage = !m_pStringManager || m_pStringManager->m_nLanguage == -1;
            if (m_userData.firstRun && noLanguage)
            {
                // The main-menu state has to be on the stack before the change, because the entry
                // action calls Init on whatever is on top. The other routes get it from an exit
                // action: that of the splash, or that of the level.
                PushState(m_pMainMenuState);
                SetNextGameState(GAME_STATE_MAIN_MENU, true);
            }
            else if (menus->m_boyState == k_introFinished)
                SetNextGameState(GAME_STATE_MAIN_MENU, true);
            else
                m_nNextGameState = GAME_STATE_SPLASH;
        }
        break;

    case GAME_STATE_MAIN_MENU:
        if (TitleTexturesHeld() && menus && menus->m_boyState == k_introFinished)
        {
            for (irr::video::ITexture*& texture : m_pTitleTextures)
            {
                if (texture && m_pDriver)
                    m_pDriver->removeTexture(texture);
                // Clearing the pointer drops a reference that removeTexture has made stale, and
                // lets TitleTexturesHeld turn false, so the release is not repeated.
                texture = nullptr;
            }
        }
        if (state)
            state->Update(dt);
        if (m_pLevel)
        {
            m_pLevel->m_Camera.Update(dt);
            m_pLevel->m_Camera.Apply();
        }
        // The intro waits while firstRun is set, since the language is then still to be chosen.
        // Moving m_boyState from -1 to 0 keeps this start from happening again in the next frame.
        if (menus && !m_userData.firstRun && menus->m_boyState == k_introNotStarted)
        {
            menus->m_boyState = 0;
            menus->m_bgScroll = k_menuSlideOffset;
        }
        if (m_pSpecialFX)
            m_pSpecialFX->Update(dt);
        break;

    case GAME_STATE_START_LEVEL:
        if (menus && m_nPrevGameState == GAME_STATE_MAIN_MENU)
        {
            // The id is read before DeleteMenu takes the pages away. The main menu's exit has
            // normally left the loading page on top already, and knowing that lets PushLoadingPage
            // put it back without playing its effect again.
            const zqMenu* top = menus->TopPage();
            const int noted = top ? top->m_id : -1;
            menus->DeleteMenu();
            PushLoadingPage(noted);
        }
        if (m_nPrevGameState == GAME_STATE_IN_LEVEL)
        {
            if (m_pLevel && m_pLevel->m_pScene)
                m_pLevel->m_pScene->Init();
            if (menus && menus->m_pMenuBoy)
                menus->SetMainMenuCamera();
        }
        if (menus)
            menus->CreateMenu(MENU_CATEGORY_IN_GAME);
        // The change is made at once, so this state lasts for one update and m_nPrevGameState
        // becomes GAME_STATE_START_LEVEL.
        SetNextGameState(GAME_STATE_LEVEL_LOADING, true);
        if (m_pLevel)
            m_pLevel->m_nMobCount = 0;
        break;

    case GAME_STATE_LEVEL_LOADING:
        if (menus)
            menus->Update(dt);
        // Entering GAME_STATE_START_LEVEL deletes the HUD, so a null pointer here marks the first
        // update of a new load. That is why the level's step counter goes back to 0 together with
        // the new HUD.
        if (!m_pHUD)
        {
            m_pHUD = new HUD();
            m_pHUD->Init();
            if (m_pLevel)
                m_pLevel->m_nLoadStep = 0;
        }
        if (m_pLevel)
        {
            // DoLoad is called once per frame: 1 means the level is ready, a negative value means
            // it failed, and anything else leaves the state as it is for another call next frame.
            const int loaded = m_pLevel->DoLoad();
            if (loaded == 1)
            {
                if (m_pSpecialFX)
                    m_pSpecialFX->Create();
                m_pLevel->Restart(false);
                m_nNextGameState = GAME_STATE_IN_LEVEL;
                if (menus)
                    menus->PopPage();
            }
            else if (loaded < 0)
            {
                // The level cannot be loaded: back to the menus' main page,
                // as the in-game quit item goes, not to the level room.
                m_pLevel->ClearLevel();
                m_bLevelSelectReturn = false;
                m_nNextGameState = GAME_STATE_MENU_LOADING;
            }
            m_pLevel->m_Camera.Update(dt);
            m_pLevel->m_Camera.Apply();
        }
        break;

    case GAME_STATE_IN_LEVEL:
        // A frozen HUD stops the state's update, while the HUD itself and the effects go on.
        // Pausing works the other way round: those two stop and the state is still updated.
        if (!(m_pHUD && m_pHUD->m_isFrozen) && state)
            state->Update(dt);
        if (!m_bPaused && m_pSpecialFX)
            m_pSpecialFX->Update(dt);
        if (!m_bPaused && m_pHUD)
            m_pHUD->Update(dt);
        break;

    default:
        break;
    }

    if (m_pMenuEffect)
        m_pMenuEffect->Update(static_cast<long>(dt));
    CSfxPlayer::m_instance.Update(dt);
}

void CMainGame::Paint()
{
    // Alpha is writable only for the clear, which sets it to 1. Masking it afterwards keeps
    // blended drawing from changing the alpha of the frame buffer.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    irr::video::IVideoDriver* driver = m_pDriver;
    const irr::video::SColor black(0xff000000);
    const bool capture = m_bCaptureRequest;
    if (driver)
        driver->beginScene(!capture && m_nGameState != GAME_STATE_LEVEL_LOADING, true, black);
    irr::video::ITexture* captureTexture = m_pMenuEffect ? m_pMenuEffect->m_pCaptureTexture : nullptr;
    const bool toTexture = capture && captureTexture && driver;
    // A render target is drawn in the screen's buffer and taken from its
    // lower-left corner when left. The captured frame is drawn there in a
    // view port of the texture's size, under the screen's own 2D mapping, so
    // that the whole logical frame lands in the texture.
    const irr::core::dimension2d<irr::s32> screen = driver ? driver->getScreenSize() : irr::core::dimension2d<irr::s32>();
    if (toTexture)
    {
        const irr::core::dimension2d<irr::s32>& size = captureTexture->getSize();
        // The rectangle counts from the top, so the lower-left corner needs an offset: with a
        // screen 320 high and a texture 256 high, it runs from 64 to 320.
        driver->setViewPort(irr::core::rect<irr::s32>(0, screen.Height - size.Height, size.Width, screen.Height));
    }

    if (m_nRestartRequest == -1)
    {
        zqGameState* state = CurrentState();
        Scene3d* levelScene = m_pLevel ? m_pLevel->m_pScene : nullptr;
        // The level object's scene is also the backdrop of the menus, so it is drawn directly
        // here. In play the game state draws the scene itself.
        if ((m_nGameState == GAME_STATE_MENU_LOADING || m_nGameState == GAME_STATE_MAIN_MENU) && levelScene)
            levelScene->Render();
        else if (m_nGameState == GAME_STATE_IN_LEVEL && state)
            state->Render();

        if (driver)
            driver->beginScene2D(true);
        if (m_nGameState == GAME_STATE_SPLASH && state)
            state->Render();
        if (m_nGameState == GAME_STATE_IN_LEVEL && m_pHUD)
            m_pHUD->Render();
        // Effects go below the menus while paused, above them in play.
        if (m_bPaused && m_pSpecialFX)
            m_pSpecialFX->Render();
        if (m_nGameState != GAME_STATE_SPLASH && m_pMenuManager)
            m_pMenuManager->Render();
        if (!m_bPaused && m_pSpecialFX)
            m_pSpecialFX->Render();
        if (driver)
            driver->endScene2D();

        if (m_pScene)
            m_pScene->DrawUIMeshs(m_nGameState == GAME_STATE_SPLASH || m_nGameState == GAME_STATE_MAIN_MENU);
        if (m_pMenuEffect)
            m_pMenuEffect->Render();
    }

    if (capture)
    {
        if (toTexture)
        {
            // Setting the target and leaving it again is what takes the picture. The first call
            // must not clear, or the frame just drawn would be lost; the second goes back to the
            // screen and clears it, after which the full view port is restored.
            driver->setRenderTarget(captureTexture, false, false, irr::video::SColor(0));
            driver->setRenderTarget(nullptr, true, true, irr::video::SColor(0));
            driver->setViewPort(irr::core::rect<irr::s32>(0, 0, screen.Width, screen.Height));
        }
        // Lowered even when there was no texture to fill, so a request lasts for one frame.
        m_bCaptureRequest = false;
    }
    if (driver)
        driver->endScene();
}

// ---- Entry and exit actions ---------------------------------------------------------

void CMainGame::OnEnterGameState(int state)
{
    // DoChangeGameState calls this while m_nGameState still holds the state being left, so the new
    // state has to be taken from the argument.
    MenuManager* menus = m_pMenuManager;
    switch (state)
    {
    case GAME_STATE_SPLASH:
        if (menus)
            menus->PopPage();
        DeleteMenuEffect();
        m_pMenuEffect = new MenuEffect();
        m_pMenuEffect->m_isRunning = true;
        SetTitleParticles(true);
        CSfxPlayer::m_instance.PlayMusic(k_titleMusic, -1);
        // The splash takes the place of the state on top. After the first language choice that is
        // the main-menu state, which the splash's exit pushes again.
        PopState();
        // Deleted when the menus were left before the intro ended: made anew.
        if (!m_pSplashState)
            m_pSplashState = static_cast<GS_Splash*>(CreateStateInstance(STATE_INSTANCE_SPLASH));
        PushState(m_pSplashState);
        break;

    case GAME_STATE_MENU_LOADING:
        if (!menus)
            break;
        // Step 0 makes Update begin again with CreateMenu. Once the intro is over, the old menus
        // are also deleted and the loading page covers the rebuilding; before that the page stack
        // is left alone.
        menus->m_loadStep = 0;
        if (menus->m_boyState == k_introFinished)
        {
            const zqMenu* top = menus->TopPage();
            const int noted = top ? top->m_id : -1;
            menus->DeleteMenu();
            PushLoadingPage(noted);
        }
        break;

    case GAME_STATE_MAIN_MENU:
    {
        if (!m_userData.firstRun)
            CSfxPlayer::m_instance.PlayMusic(k_titleMusic, -1);
        if (zqGameState* current = CurrentState())
            current->Init();
        if (!menus)
            break;
        const bool noLanguage = !m_pStringManager || m_pStringManager->m_nLanguage == -1;
        if (m_userData.firstRun && noLanguage)
            menus->PushPage(menus->m_pages[MENU_PAGE_LANGUAGE]);
        else if (menus->m_boyState == k_introFinished && m_pLevel && m_pLevel->m_nLevel == k_afterEndingLevel)
        {
            m_pLevel->m_nLevel = k_endingLevel;
            m_userData.continueLevel = k_endingLevel;
            menus->PushPageWithoutEffect(menus->m_pages[MENU_PAGE_MAIN_MENU]);
            menus->PushPage(menus->m_pages[MENU_PAGE_ABOUT]);
        }
        else if (menus->m_boyState == k_introFinished && !m_bLevelSelectReturn)
        {
            menus->PushPage(menus->m_pages[MENU_PAGE_MAIN_MENU]);
            // The first visit opens only the main page and raises this flag. The next visit, after
            // a level, then takes the branch below and returns to the level selection, unless a
            // failed load has lowered the flag again.
            m_bLevelSelectReturn = true;
        }
        else if (menus->m_boyState == k_introFinished)
        {
            // The two lower pages are stacked without effect, so that the selection opened last
            // has the pages it belongs under beneath it.
            menus->PushPageWithoutEffect(menus->m_pages[MENU_PAGE_MAIN_MENU]);
            menus->PushPageWithoutEffect(menus->m_pages[MENU_PAGE_PLAY]);
            EnterSelectLevel();
        }
        else
            menus->PushPage(menus->m_pBlankPage);
        break;
    }

    case GAME_STATE_IN_LEVEL:
        if (zqGameState* current = CurrentState())
            current->Init();
        if (m_pHUD)
            m_pHUD->UpdateTouchRect();
        // The test for a negative level protects the index into levelStates. The opening level
        // marks neither a world nor a level as played.
        if (m_pLevel && m_pLevel->m_nLevel >= 0 && m_pLevel->m_nLevel != k_openingLevel)
        {
            // Only levels 0-25 have record states: level 26 (the ending)
            // would reach past them into the special items.
            const int level = m_pLevel->m_nLevel;
            const int world = m_pLevel->GetCurWorld();
            if (world >= 0 && world < USER_DATA_WORLD_COUNT)
                openOnce(m_userData.worldStates[world]);
            if (level < USER_DATA_LEVEL_COUNT)
                openOnce(m_userData.levelStates[level]);
        }
        if (menus)
            menus->PopPage();
        break;

    default:
        break;
    }

    // The HUD lives only through level loading and play. This runs after the entry actions above,
    // whichever case was taken.
    if (state != GAME_STATE_LEVEL_LOADING && state != GAME_STATE_IN_LEVEL)
        DeleteHUD();
}

void CMainGame::OnExitGameState(int state)
{
    MenuManager* menus = m_pMenuManager;
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    switch (state)
    {
    case GAME_STATE_SPLASH:
        PopState();
        PushState(m_pMainMenuState);
        if (m_pMenuEffect)
        {
            m_pMenuEffect->SetType(MENU_EFFECT_ROTATE);
            m_pMenuEffect->m_isRunning = true;
        }
        SetTitleParticles(false);
        break;

    case GAME_STATE_MENU_LOADING:
        if (menus)
            menus->PopPage();
        break;

    case GAME_STATE_MAIN_MENU:
    {
        sound.StopAll();
        if (m_userData.firstRun)
        {
            // The first language choice goes to the title with the menus kept.
            m_userData.firstRun = 0;
            break;
        }
        if (m_pSpecialFX)
            m_pSpecialFX->Clear();
        if (!menus || menus->m_boyState != k_introFinished)
        {
            // The splash's exit has already popped this state from the stack. With the pointer
            // null, the next entry to the splash builds a new one.
            delete m_pSplashState;
            m_pSplashState = nullptr;
        }
        if (menus)
        {
            const zqMenu* top = menus->TopPage();
            const int noted = top ? top->m_id : -1;
            menus->DeleteMenu();
            PushLoadingPage(noted);
        }
        DeleteMenuEffect();
        sound.EmptyBuffer();
        UnLoadAllSprite();
        // m_nNextGameState still holds the target here, because DoChangeGameState resets it only
        // after both actions. The same test is used on leaving a level.
        if (m_nNextGameState == GAME_STATE_START_LEVEL)
        {
            PopState();
            PushState(m_pGameState);
        }
        break;
    }

    case GAME_STATE_IN_LEVEL:
    {
        sound.StopAll();
        if (m_pSpecialFX)
            m_pSpecialFX->Clear();
        if (menus)
        {
            const zqMenu* top = menus->TopPage();
            PushLoadingPage(top ? top->m_id : -1);
        }
        if (m_pLevel)
            m_pLevel->ClearLevel();
        sound.EmptyBuffer();
        UnLoadAllSprite();
        // When another level follows, the game state stays on the stack; only the way back to the
        // menus swaps it for the main-menu state.
        if (m_nNextGameState == GAME_STATE_MENU_LOADING)
        {
            PopState();
            PushState(m_pMainMenuState);
        }
        DeleteMenuEffect();
        break;
    }

    default:
        break;
    }
}

void CMainGame::PushLoadingPage(int notedTopId)
{
    zqMenu* loading = m_pMenuManager->m_pages[MENU_PAGE_LOAD];
    // Callers must have checked m_pMenuManager. If the loading page was on top before the stack
    // was cleared, it returns without effect and seems never to have left; over another page it
    // comes in with its effect.
    if (notedTopId == MENU_PAGE_LOAD)
        m_pMenuManager->PushPageWithoutEffect(loading);
    else
        m_pMenuManager->PushPage(loading);
}

void CMainGame::SetTitleParticles(bool burn)
{
    if (!m_pSpecialFX)
        return;
    for (int i : k_titleParticles)
    {
        SFX_PARTICLE* slot = m_pSpecialFX->getParticle(i);
        if (!slot || !slot->node)
            continue;
        if (burn && m_pScene)
            slot->node->setPosition(m_pScene->ConvertScreen2World(k_titleParticleX, k_titleParticleY,
                                                                  k_titleParticleDepth));
        // Equal minimum and maximum give a steady 30 particles per second. A rate of 0 only stops
        // new ones, so the particles still alive are cleared separately below.
        const int rate = burn ? k_titleParticleRate : 0;
        if (irr::scene::IParticleEmitter* emitter = slot->node->getEmitter())
        {
            emitter->setMinParticlesPerSecond(rate);
            emitter->setMaxParticlesPerSecond(rate);
        }
        if (!burn)
            m_pSpecialFX->ClearParticle(slot->node);
    }
}

bool CMainGame::TitleTexturesHeld() const
{
    for (const irr::video::ITexture* texture : m_pTitleTextures)
        if (texture)
            return true;
    return false;
}

void CMainGame::DeleteHUD()
{
    delete m_pHUD;
    // Update takes a null pointer as the sign to build a new HUD, so it must be cleared along with
    // the delete.
    m_pHUD = nullptr;
}

void CMainGame::DeleteMenuEffect()
{
    delete m_pMenuEffect;
    m_pMenuEffect = nullptr;
}

// ---- Suspend and resume ---------------------------------------------------------------

MenuPage_InGameMenu* CMainGame::InGameMenuPage() const
{
    if (!m_pMenuManager)
        return nullptr;
    // The cast gives null if the slot is empty or holds another kind of page, so callers have to
    // test the result.
    return dynamic_cast<MenuPage_InGameMenu*>(m_pMenuManager->m_pages[MENU_PAGE_IN_GAME_MENU]);
}

bool CMainGame::CanIngamePause()
{
    const MenuPage_InGameMenu* page = InGameMenuPage();
    // A missing in-game menu page does not forbid pausing here; a page whose leaving has been
    // confirmed does.
    return _is_can_pause && m_pHUD && m_pHUD->m_isShown && !(page && page->m_leaveConfirmed);
}

bool CMainGame::IsIngamePause()
{
    const MenuPage_InGameMenu* page = InGameMenuPage();
    return page && page->InGameMenuIsActive();
}

void CMainGame::Suspend()
{
    CSfxPlayer::m_instance.PauseAll();
    m_bSuspended = true;

    MenuManager* menus = m_pMenuManager;
    MenuPage_InGameMenu* page = InGameMenuPage();
    if (m_nGameState == GAME_STATE_IN_LEVEL && menus && page && CanIngamePause())
    {
        if (page->InGameMenuIsActive())
        {
            // The in-game menu is active but is covered by another page or not ready yet. The top
            // page gets its exit call while it is still on the stack, then the stack is rebuilt
            // with the in-game menu alone.
            if (!(menus->TopPage() == page && page->m_isReady))
            {
                if (zqMenu* top = menus->TopPage())
                    top->OnPageExit();
                menus->ClearMenuStack();
                menus->PushPage(page);
            }
        }
        else
            menus->PushPage(page);
    }

    // From here on input that was in progress is dropped in the state, the menus and the HUD,
    // because Loop will not update them until Resume.
    if (zqGameState* state = CurrentState())
        state->ResetRectangles();

    if (menus)
    {
        if (menus->m_confirm.IsShown())
            menus->m_confirm.ResetButton();
        if (zqMenu* top = menus->TopPage())
        {
            // The sound page only has its two grab flags lowered; other pages have their items
            // unselected. The id is compared first, so the cast is tried only on a page that
            // claims the type.
            if (MenuPage_Sound* sound = top->m_id == MENU_PAGE_SOUND ? dynamic_cast<MenuPage_Sound*>(top) : nullptr)
                sound->m_sfxGrabbed = sound->m_bgmGrabbed = false;
            else
            {
                top->UnSelectAllItem();
                if (MenuPage_About* about = top->m_id == MENU_PAGE_ABOUT ? dynamic_cast<MenuPage_About*>(top) : nullptr)
                    about->m_isTouching = false;
            }
        }
    }

    if (m_pHUD)
        m_pHUD->ResetAllButton();
}

void CMainGame::Resume()
{
    m_bSuspended = false;
    // With the in-game menu active the sounds stay paused, so coming back to a paused level is
    // silent.
    if (m_pMenuManager && !IsIngamePause())
        CSfxPlayer::m_instance.UnpauseAll();
}

// ---- Effects and the level selection ------------------------------------------------------

SFX_PARTICLE* CMainGame::getParticle(int i)
{
    return m_pSpecialFX ? m_pSpecialFX->getParticle(i) : nullptr;
}

SFX_BILLBOARD* CMainGame::getBillboard(int i)
{
    return m_pSpecialFX ? m_pSpecialFX->getBillboard(i) : nullptr;
}

SFX_SPRITE3D* CMainGame::getSprite3d(int i)
{
    return m_pSpecialFX ? m_pSpecialFX->getSprite3d(i) : nullptr;
}

void CMainGame::EnterSelectLevel()
{
    MenuManager* menus = m_pMenuManager;
    if (!menus || !m_pLevel)
        return;
    const int w = m_pLevel->GetCurWorld();
    const int s = m_pLevel->GetCurLevel();
    CDynamicObject* boy = menus->m_pMenuBoy;
    CCameraControl& camera = m_pLevel->m_Camera;
    // Puts the menu figure at one point and gives it another to head for; passing the same point
    // twice leaves it standing. Without a figure nothing happens, and the pages still open.
    auto place = [&](const irr::core::vector3df& at, const irr::core::vector3df& target) {
        if (!boy)
            return;
        if (boy->m_pNode)
            boy->m_pNode->setPosition(at);
        menus->SetMenuBoyTargetPos(target);
    };
    auto levelPage = [&](int id) { return dynamic_cast<MenuPage_SelectLevel*>(menus->m_pages[id]); };

    MenuPage_SelectLevel* worldPage = levelPage(MENU_PAGE_SELECT_WORLD);
    const bool worldOk = w >= 0 && w < USER_DATA_WORLD_COUNT;
    // The world page is shown when level 0 has not been entered yet, or after stage 3 or later
    // when the next world is open but not entered: w = 1, s = 3 looks at worldStates[2]. The limit
    // w <= 4 keeps the index w + 1 at 5 or below.
    if ((w == 0 && s == 0 && m_userData.levelStates[0] == LEVEL_STATE_OPEN) ||
        (s >= 3 && worldOk && w <= 4 && m_userData.worldStates[w + 1] == LEVEL_STATE_OPEN))
    {
        const irr::core::vector3df p = MENU_BOY_WORLD_OUTSIDE_POS[6] + irr::core::vector3df(0, 0, -5);
        place(p, p);
        camera.SwitchToTargetCam();
        camera.RotationXYBy(270);
        if (worldPage)
        {
            worldPage->m_isOpenedFromLevel = true;
            menus->PushPage(worldPage);
        }
        return;
    }

    if (worldPage)
    {
        // The world page goes underneath with the current world selected, so the level page opened
        // next lies on top of it.
        worldPage->SelectItem(w);
        menus->PushPageWithoutEffect(worldPage);
    }

    if (w == 5 && s >= 5)
    {
        place(MENU_BOY_WORLD_POS[5], MENU_BOY_WORLD_POS[5]);
        if (MenuPage_SelectLevel* page = levelPage(MENU_PAGE_SELECT_LEVEL + 5))
        {
            page->m_isOpenedFromLevel = true;
            menus->PushPage(page);
        }
        if (boy)
            boy->StartAnim("wait", true);
        camera.SwitchToTargetCam();
        camera.RotationXYBy(270);
        return;
    }

    // World 5 takes its doors from the world tables, the others from the level tables. The figure
    // starts at the outside position and heads for the matching inside one.
    if (w == 5)
        place(doorEntry(MENU_BOY_WORLD_OUTSIDE_POS, s), doorEntry(MENU_BOY_WORLD_POS, s));
    else
        place(doorEntry(MENU_BOY_LEVEL_OUTSIDE_POS, s), doorEntry(MENU_BOY_LEVEL_POS, s));
    if (boy)
        boy->StartAnim(s == 3 ? "wait" : "run", true);
    if (worldOk)
        if (MenuPage_SelectLevel* page = levelPage(MENU_PAGE_SELECT_LEVEL + w))
        {
            page->m_isOpenedFromLevel = true;
            menus->PushPage(page);
        }
    camera.SwitchToTargetCam();
    // The angle is looked up with the same stage and the same choice of table family as the
    // positions, so the view fits the door where the figure was placed.
    camera.RotationXYBy(w == 5 ? doorEntry(MENU_WORLD_DOOR_ANGLE, s) : doorEntry(MENU_LEVEL_DOOR_ANGLE, s));
}
