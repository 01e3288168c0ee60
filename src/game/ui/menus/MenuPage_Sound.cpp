/*
 * Lets the player switch sound on or off and set the effects and music volume with two sliders.
 * The sliders are held as knob positions in pixels and converted to gains; a drag reaches the
 * sound player at once, but the saved record gets the gains only when the back command is carried
 * out. Releases only note a command and its time, and Update executes it once it is due. Inside a
 * level the layout and the rectangle ids are shifted, so the handlers translate each id before
 * comparing it.
 */
#include "MenuPage_Sound.h"

#include "ASprite.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "StringManager.h"

using namespace menu_page;

namespace
{
const int ON_ITEM = 0;
const int OFF_ITEM = 1;
const int BACK_ITEM = 2;
const int ITEM_COUNT = 3;

// Controls (rectangle ids as in the front end).
const int BACK = 6;
const int ON = 7;
const int OFF = 8;
const int SFX_SLIDER = 9;
const int BGM_SLIDER = 10;

// Slider geometry: the knob runs 0-189 pixels from x 190; a press grabs it
// within 24 pixels either side of the drawn knob.
const int SLIDER_X = 190;
const int KNOB_RANGE = 189;
// These are SLIDER_X minus and plus 24 and have to move along with it. A knob at 100 is grabbed
// from x 266 to 314.
const int GRAB_FROM = 166;
const int GRAB_TO = 214;
const int SFX_SLIDER_Y = 84;
const int BGM_SLIDER_Y = 144;
const int KNOB_DROP = 10;
const int TRACK_FRAME = 21;
const int FILL_FRAME = 22;
const int KNOB_FRAME = 23;

const int TITLE_TEXT = 16;
const int ON_TEXT = 22;
const int OFF_TEXT = 23;
const int SFX_TEXT = 17;
const int BGM_TEXT = 18;
const int ANCHOR_LEFT_TOP = 20;
const int ANCHOR_CENTRE_X = 1;

//! Knob of a gain from the record, kept within 0-100 first.
int32_t knobOf(float gain)
{
    // Written as a negation so that NaN is caught as well; it would pass both plain comparisons,
    // and converting it to an integer is undefined.
    if (!(gain >= 0.0f))
        gain = 0.0f;
    else if (gain > 100.0f)
        gain = 100.0f;
    // The fraction is cut off: a gain of 50 gives 94.5 and so knob 94, which gainOf turns back
    // into about 49.7.
    return static_cast<int32_t>(gain * KNOB_RANGE / 100.0f);
}

float gainOf(int32_t knob)
{
    return knob * 100.0f / KNOB_RANGE;
}

void drawSlider(ASprite* frames, int y, int knob)
{
    if (!frames)
        return;
    frames->PaintFrame(TRACK_FRAME, SLIDER_X, y, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    // The fill is given the distance the knob still has to the right end: 39 at knob 150, and 0 at
    // full volume. The knob is painted last so that it lies on top.
    frames->PaintFrame(FILL_FRAME, SLIDER_X, y, 0, 0, 0, 255, 0, 100, 100, KNOB_RANGE - knob, 0, nullptr, nullptr);
    frames->PaintFrame(KNOB_FRAME, SLIDER_X + knob, y + KNOB_DROP, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr,
                       nullptr);
}
} // namespace

MenuPage_Sound::MenuPage_Sound()
    : zqMenu(MENU_PAGE_SOUND, true), m_sfxGrabbed(false), m_bgmGrabbed(false), m_sfxKnob(KNOB_RANGE),
      m_bgmKnob(KNOB_RANGE)
{
}

MenuPage_Sound::~MenuPage_Sound()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_Sound::Init()
{
    // What an earlier Init built is freed first, so Init can run again without leaking.
    delete m_pTitleItem;
    delete[] m_items;
    const int shift = InLevel() ? 40 : 0;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetButton(m_items[ON_ITEM], 205 - shift, 240, ON_TEXT, BIG_FONT, 27, 28);
    SetButton(m_items[OFF_ITEM], 355 - shift, 240, OFF_TEXT, BIG_FONT, 27, 28);
    SetButton(m_items[BACK_ITEM], 448, 297, -1, BIG_FONT, 26, 30);
    // The knobs are read from the record here and not in OnPageEnter, so entering the page again
    // keeps their last position.
    const USER_DATA& record = getGame()->m_userData;
    m_sfxKnob = knobOf(record.sfxGain);
    m_bgmKnob = knobOf(record.bgmGain);
}

void MenuPage_Sound::Reset()
{
    zqMenu::Reset();
}

void MenuPage_Sound::SwitchRects(bool on)
{
    // In a level each rectangle id is one lower than in the front end. AdjustedId has to undo
    // exactly this difference, as the handlers compare against the front end's numbers.
    if (InLevel())
        menu_page::SwitchRects({6, 7, 8, 9, 5}, on);
    else
        menu_page::SwitchRects({7, 8, 9, 10, 6}, on);
}

void MenuPage_Sound::OnPageEnter()
{
    SwitchRects(true);
    const bool soundOn = getGame()->m_userData.soundOn != 0;
    m_items[ON_ITEM].m_isSelected = soundOn;
    m_items[OFF_ITEM].m_isSelected = !soundOn;
    if (!InLevel())
        PlaceMenuBoyForPage();
    // A grab left over from an earlier stay on the page must not let the next drag move a knob.
    m_sfxGrabbed = false;
    m_bgmGrabbed = false;
}

void MenuPage_Sound::OnPageExit()
{
    SwitchRects(false);
}

void MenuPage_Sound::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (id == -1)
        return;
    const int control = AdjustedId(id);
    // The back control has id 6 but item index 2, so it is handled here and not passed on by its
    // id.
    if (control == BACK)
    {
        m_items[BACK_ITEM].m_isSelected = true;
        return;
    }
    zqMenu::OnMouseEnter(x, y, control, inside);
    if (control == SFX_SLIDER && x >= m_sfxKnob + GRAB_FROM && x <= m_sfxKnob + GRAB_TO)
        m_sfxGrabbed = true;
    else if (control == BGM_SLIDER && x >= m_bgmKnob + GRAB_FROM && x <= m_bgmKnob + GRAB_TO)
        m_bgmGrabbed = true;
}

void MenuPage_Sound::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    if (id == -1)
        return;
    const int control = AdjustedId(id);
    zqMenu::OnMouseDrag(x, y, dx, dy, control, inside);
    const bool sfx = control == SFX_SLIDER && m_sfxGrabbed;
    const bool bgm = control == BGM_SLIDER && m_bgmGrabbed;
    const int p = x - SLIDER_X;
    // Positions off the track are ignored and not clamped. At x 400 the offset is 210, so the knob
    // keeps its last valid place.
    if ((!sfx && !bgm) || p < 0 || p > KNOB_RANGE)
        return;
    if (sfx)
    {
        m_sfxKnob = p;
        CSfxPlayer::m_instance.SetSFXGlobalVolumeGain(gainOf(p));
    }
    else
    {
        m_bgmKnob = p;
        CSfxPlayer::m_instance.SetBGMGlobalVolumeGain(gainOf(p));
    }
}

void MenuPage_Sound::ReleaseMusicSlider()
{
    m_bgmGrabbed = false;
    const bool level = InLevel();
    if (level)
        CSfxPlayer::m_instance.SetBGMGlobalVolumeGain(gainOf(m_bgmKnob));
    PlaySound(SFX_SELECT);
    if (level)
        CSfxPlayer::m_instance.SetSFXGlobalVolumeGain(gainOf(m_sfxKnob));
}

void MenuPage_Sound::OnMouseLeave(int id, bool inside)
{
    if (id == -1)
        return;
    const int control = AdjustedId(id);
    if (control == BACK)
    {
        zqMenu::OnMouseLeave(BACK_ITEM, inside);
    }
    else if (control == SFX_SLIDER)
    {
        m_sfxGrabbed = false;
        PlaySound(SFX_SELECT);
    }
    else if (control == BGM_SLIDER)
    {
        ReleaseMusicSlider();
    }
}

void MenuPage_Sound::OnMouseAction(int x, int y, int id, bool inside)
{
    const int control = AdjustedId(id);
    // While a command is waiting, further releases are ignored, so the chosen item cannot be
    // exchanged before Update has dealt with it. A slider release occupies the same slot although
    // it names no item.
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        if (control == ON)
        {
            SetCommandItem(&m_items[ON_ITEM]);
            // Sound is off: it comes on at once, so the choice is heard.
            if (!m_items[ON_ITEM].m_isSelected)
            {
                CSfxPlayer::m_instance.SetIsSFXEnalbe(true);
                CSfxPlayer::m_instance.SetIsMusicEnalbe(true);
                PlaySound(SFX_SELECT);
            }
        }
        else if (control == OFF)
        {
            SetCommandItem(&m_items[OFF_ITEM]);
        }
        else if (control == BACK)
        {
            ChooseBack(*this, BACK_ITEM);
        }
        else if (control == SFX_SLIDER)
        {
            if (m_sfxGrabbed)
            {
                m_sfxGrabbed = false;
                PlaySound(SFX_SELECT);
            }
        }
        else if (control == BGM_SLIDER)
        {
            if (m_bgmGrabbed)
                ReleaseMusicSlider();
        }
    }
    zqMenu::OnMouseAction(x, y, control, inside);
}

void MenuPage_Sound::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (!ActionIsDue())
        return;
    // This lets the page accept the next release.
    m_actionTime = -1;
    CMainGame* game = getGame();
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    if (m_pCommandItem == &m_items[BACK_ITEM])
    {
        // Both gains must be in the record before it is saved, and the page is left only after
        // that.
        game->m_userData.sfxGain = gainOf(m_sfxKnob);
        game->m_userData.bgmGain = gainOf(m_bgmKnob);
        game->SaveUserData();
        if (game->m_pMenuManager)
            game->m_pMenuManager->PopPage();
    }
    else if (m_pCommandItem == &m_items[ON_ITEM] || m_pCommandItem == &m_items[OFF_ITEM])
    {
        const bool on = m_pCommandItem == &m_items[ON_ITEM];
        game->m_userData.soundOn = on ? 1 : 0;
        m_items[ON_ITEM].m_isSelected = on;
        m_items[OFF_ITEM].m_isSelected = !on;
        sound.SetIsSFXEnalbe(on);
        sound.SetIsMusicEnalbe(on);
        // In the main menu the music is also paused or resumed; in other game states only the two
        // switches of the player change.
        if (game->m_nGameState == GAME_STATE_MAIN_MENU)
        {
            if (on)
                sound.ResumeMusic();
            else
                sound.PauseMusic();
        }
    }
    CleanCommandItem();
}

void MenuPage_Sound::Render()
{
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
    ASprite* frames = Sprite(FRAME_SPRITE);
    drawSlider(frames, SFX_SLIDER_Y, m_sfxKnob);
    drawSlider(frames, BGM_SLIDER_Y, m_bgmKnob);
    StringManager* text = getGame()->m_pStringManager;
    // The sliders are already drawn at this point, so missing text packs cost only the captions.
    if (!text || !text->m_pPacks)
        return;
    text->DrawString(BIG_FONT, SFX_TEXT, 100, 58, ANCHOR_LEFT_TOP, 255, 0, 100, 100, false, false);
    text->DrawString(BIG_FONT, BGM_TEXT, 100, 118, ANCHOR_LEFT_TOP, 255, 0, 100, 100, false, false);
    // The title moves by the same 40 pixels as the two buttons in Init, so it stays centred
    // between them.
    text->DrawString(BIG_FONT, TITLE_TEXT, InLevel() ? 240 : 280, 185, ANCHOR_CENTRE_X, 255, 0, 100, 100, false,
                     false);
}
