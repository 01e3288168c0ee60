// The game singleton's two-phase start-up, the sound output and the full release.
#include <cstdio>
#include <string>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "DataFiles.h"
#include "GS_Splash.h"
#include "GamePad.h"
#include "HUD.h"
#include "IEventReceiver.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "PDL.h"
#include "RecordStore.h"
#include "SDLSoundBackend.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "StringManager.h"

namespace
{
const char* const k_dataArchive = "data.bar";
const int k_logoBank = 55;
const int k_frameBank = 61;
const int k_fontCount = 9;
const int k_glyphA = 33; // the frame of the letter A gives a font's line height

// The title pictures, then "ship.tga", which the menu manager keeps.
const char* const k_titleTextures[TITLE_TEXTURE_COUNT] = {"splash1.tga",    "splash2.tga",   "MainMenuBG3.tga",
                                                          "MainMenuBG4.tga", "Velmora.tga",   "Velmora_de.tga",
                                                          "Velmora_jp.tga"};
const char* const k_shipTexture = "ship.tga";

// The Japanese fonts: character spacing, the Latin font whose line
// spacing and height they take, and what they add to that height.
struct JapaneseFont
{
    int bank;
    int spacing;
    int latin;
    int extraHeight;
};
const JapaneseFont k_japaneseFonts[] = {{4, 1, 2, 3}, {5, 2, 0, 0}, {6, 1, 3, 0}, {8, 1, 7, 3}};
const int k_japaneseMarker = 5;

//! Takes the engine's error lines while it is the device's receiver (the
//! engine's refusals reach the receiver as log events); the rest goes on to
//! the receiver it replaced.
class EngineErrors : public irr::IEventReceiver
{
public:
    explicit EngineErrors(irr::IrrlichtDevice* device) : Device(device), Previous(device->getEventReceiver())
    {
        Device->setEventReceiver(this);
    }
    ~EngineErrors() override { Device->setEventReceiver(Previous); }
    EngineErrors(const EngineErrors&) = delete;
    EngineErrors& operator=(const EngineErrors&) = delete;

    bool OnEvent(const irr::SEvent& event) override
    {
        if (event.EventType == irr::EET_LOG_TEXT_EVENT && event.LogEvent.Level >= irr::ELL_ERROR)
        {
            if (First.empty() && event.LogEvent.Text)
                First = event.LogEvent.Text;
            return true;
        }
        return Previous && Previous->OnEvent(event);
    }

    //! The first error line, without the ": <file>" the engine puts after it.
    std::string first(const std::string& file) const
    {
        const std::string tail = ": " + file;
        if (First.size() > tail.size() && First.compare(First.size() - tail.size(), tail.size(), tail) == 0)
            return First.substr(0, First.size() - tail.size());
        return First;
    }

private:
    irr::IrrlichtDevice* Device;
    irr::IEventReceiver* Previous;
    std::string First;
};

//! Mounts the data archive; a missing, foreign or damaged one is reported.
void mountDataArchive(irr::IrrlichtDevice* device)
{
    irr::io::IFileSystem* files = device->getFileSystem();
    if (!files)
        return;
    // A ZIP archive starts with an entry's header, or, empty, with its end record.
    unsigned char head[4] = {0, 0, 0, 0};
    if (FILE* f = std::fopen(k_dataArchive, "rb"))
    {
        const size_t got = std::fread(head, 1, sizeof(head), f);
        std::fclose(f);
        if (got < sizeof(head) || head[0] != 'P' || head[1] != 'K' ||
            !((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6)))
            ReportDataFile(k_dataArchive, "not a ZIP archive");
    }
    EngineErrors errors(device);
    if (!files->addZipFileArchive(k_dataArchive, true, true))
        ReportUnreadFile(k_dataArchive, "cannot be opened");
    else if (!errors.first(k_dataArchive).empty())
        ReportDataFile(k_dataArchive, "damaged (" + errors.first(k_dataArchive) + ")");
}
} // namespace

bool CMainGame::FirstTimeInit()
{
    if (!m_pDevice)
    {
        // Nothing can be made without the device: start-up stays in boot.
        if (!m_bNoDevicePrinted)
            std::printf("\nm_pDevice == NULL");
        m_bNoDevicePrinted = true;
        return false;
    }

    if (!m_pSprites)
    {
        mountDataArchive(m_pDevice);
        m_pGamePads = CSingleton<GamePadManager>::GetInstance();
        m_pScene = new Scene3d(m_pDevice);
        m_pLevel = new CLevel();
        m_pLevel->m_pScene = m_pScene;
        CDynamicObject::g_pLevel = m_pLevel;
        AllocSpriteTable();
        LoadSprite(k_logoBank);
        LoadSprite(k_frameBank);
        m_pMenuManager = new MenuManager();
        return false;
    }

    for (irr::video::ITexture*& texture : m_pTitleTextures)
        texture = nullptr;
    m_pShipTexture = nullptr;
    if (m_pDriver)
    {
        for (int i = 0; i < TITLE_TEXTURE_COUNT; ++i)
            m_pTitleTextures[i] = LoadDataTexture(k_titleTextures[i]);
        m_pShipTexture = LoadDataTexture(k_shipTexture);
    }

    m_pSpecialFX = new SpecialFXManager(m_pLevel);
    m_pStringManager = new StringManager();
    m_pStringManager->m_nLanguage = -1;

    for (int i = 0; i < k_fontCount; ++i)
        LoadSprite(i);
    SetFontMetrics();

    ReadOrCreateUserData();
    // A record without a usable language shows the first language choice.
    if (m_userData.language == -1)
        m_userData.firstRun = 1;

    if (m_pMenuManager)
        m_pMenuManager->m_virtualPadOption = m_userData.virtualPadOption != 0;
    PDL_BannerMessagesEnable(m_userData.virtualPadOption);

    m_pLevel->m_nLevel = m_userData.continueLevel;

    m_pGameState = static_cast<SGS_Game*>(CreateStateInstance(STATE_INSTANCE_GAME));
    m_pMainMenuState = static_cast<SGS_MainMenu*>(CreateStateInstance(STATE_INSTANCE_MAIN_MENU));
    m_pSplashState = static_cast<GS_Splash*>(CreateStateInstance(STATE_INSTANCE_SPLASH));

    // A failure leaves the game silent.
    InitSoundDevice();

    CSfxPlayer& sound = CSfxPlayer::m_instance;
    sound.Init(CSfxPlayer::SOUND_COUNT);
    sound.SetSFXGlobalVolumeGain(m_userData.sfxGain);
    sound.SetBGMGlobalVolumeGain(m_userData.bgmGain);
    // One switch of the record drives music and effects.
    sound.SetIsMusicEnalbe(m_userData.soundOn != 0);
    sound.SetIsSFXEnalbe(m_userData.soundOn != 0);

    m_bStartupFinished = true;
    m_bLevelSelectReturn = true;
    return true;
}

void CMainGame::SetFontMetrics()
{
    ASprite* const* fonts = m_pSprites;
    for (int i = 0; i < k_fontCount; ++i)
        if (fonts[i])
            // A bank without the glyph or without boxes answers 0.
            fonts[i]->m_nLineHeight = fonts[i]->GetFrameBoxHeight(k_glyphA);
    if (fonts[0])
        fonts[0]->m_nCharSpacing = 1;

    ASprite::InitJapCharTable();

    for (const JapaneseFont& j : k_japaneseFonts)
    {
        ASprite* font = fonts[j.bank];
        if (!font)
            continue;
        font->m_nJapFont = k_japaneseMarker;
        font->m_nCharSpacing = j.spacing;
        if (const ASprite* latin = fonts[j.latin])
        {
            font->m_nLineSpacing = latin->m_nLineSpacing;
            font->m_nLineHeight = latin->m_nLineHeight + j.extraHeight;
        }
    }
}

bool CMainGame::InitSoundDevice()
{
    g_sndDevice = SDLSoundOpenDevice(nullptr);
    if (!g_sndDevice)
        return false;
    if (ALCcontext* context = SDLSoundCreateContext(g_sndDevice))
        alcMakeContextCurrent(context);
    return true;
}

bool CMainGame::DestroySoundDevice()
{
    alc_deinit();
    return true;
}

bool CMainGame::ReInitSoundDevice()
{
    DestroySoundDevice();
    InitSoundDevice();
    return true;
}

void CMainGame::FinalClean()
{
    SaveGameData();
    CSfxPlayer::m_instance.Cleanup();
    // SDL audio first, so the mixer stops before its device goes.
    alc_deinit();
    g_jap_char_table.clear();

    delete m_pStringManager;
    m_pStringManager = nullptr;
    delete m_pSpecialFX;
    m_pSpecialFX = nullptr;
    delete m_pMenuManager;
    m_pMenuManager = nullptr;
    delete m_pMenuEffect;
    m_pMenuEffect = nullptr;
    delete m_pHUD;
    m_pHUD = nullptr;
    if (CDynamicObject::g_pLevel == m_pLevel)
        CDynamicObject::g_pLevel = nullptr;
    delete m_pLevel;
    m_pLevel = nullptr;

    // The states leave the stack before they go.
    ClearStateStack();
    delete m_pGameState;
    m_pGameState = nullptr;
    delete m_pMainMenuState;
    m_pMainMenuState = nullptr;
    delete m_pSplashState;
    m_pSplashState = nullptr;

    UnLoadAllSprite();
    FreeSpriteTable();

    delete m_pScene;
    m_pScene = nullptr;
    delete m_pRecordStore;
    m_pRecordStore = nullptr;
    if (m_pDevice)
        m_pDevice->drop();
    m_pDevice = nullptr;
    m_pDriver = nullptr;
}
