#ifndef VELMORA_HUD_H
#define VELMORA_HUD_H

// The head-up display of a running level: the virtual pad and the action
// buttons that turn touches into game-pad keys, the slide of the button
// groups when the player changes form, the door button, the game-over
// curtain and its retry-or-quit choice; and what it draws each frame: the
// play screen, the level title card and form caption, the result screen, the
// game-over curtain and box; the scripted screens: the boss ends, the end
// of a level after the cannon shot, the cut-scene overlay.

#include <cstdint>

#include "MenuItem.h"
#include "Tutorial.h"
#include "vector2d.h"

class ASprite;
class CLevel;
class AspriteInstance;
class GamePad;
struct RectEntry;

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

//! The button layout by the player's form or situation.
enum HUD_STATE
{
    HUD_STATE_NORMAL = 0,
    HUD_STATE_FIRE = 1,
    HUD_STATE_SHOOT = 2,
    HUD_STATE_FAT = 3,
    HUD_STATE_FISH = 4,
    HUD_STATE_SWIM = 5,
    HUD_STATE_CANNON = 6,
    HUD_STATE_SNOWBALL = 7,
    HUD_STATE_COOKIE = 8
};

//! Radius of the circle the pad offset is clamped to.
const int JOYSTICK_BALL_MAX_MOVE_DISTANCE = 37;
//! Pad offsets shorter than this give no direction.
const int JOYSTICK_WALK_DISTANCE = 14;
//! Offsets of this length or more run; shorter ones walk.
const int JOYSTICK_RUN_DISTANCE = 15;

const uint32_t BUTTON_DOWN_COLOR = 0xFFFFFFFF;
const uint32_t BUTTON_UP_COLOR = 0x99FFFFFF;
const uint32_t COLOR_ALPHA_40_PERCENT = 0x66FFFFFF;
const uint32_t COLOR_ALPHA_50_PERCENT = 0x80FFFFFF;
const uint32_t COLOR_ALPHA_90_PERCENT = 0xE6FFFFFF;

//! Stars of the closing and end-of-level screens.
const int HUD_STAR_COUNT = 96;

//! Where the pad sits on the screen and how far from it a touch grabs it.
const int HUD_PAD_CENTRE_X = 76;
const int HUD_PAD_CENTRE_Y = 254;
const int HUD_PAD_GRAB_RADIUS = 150;

//! Where a cut-scene's dialogue bubble goes: its scale in % (width by the
//! text's width over 200, height by lines of three, at least 50), the box
//! point between the bubble's start and its target by those shares, the
//! text's point and the marker's.
struct BubbleLayout
{
    int pctW = 50;
    int pctH = 50;
    int boxX = 0, boxY = 0;
    int textX = 0, textY = 0;
    int markerX = 0, markerY = 0;
};

class HUD
{
public:
    HUD();
    ~HUD();

    //! Sprites, textures and stars of the level; buttons released.
    void Init();
    //! After a level restart: buttons released, curtain open.
    void Reset();
    //! Every button and the pad released with their keys.
    void ResetAllButton();
    //! The door button's hold and key released (nothing calls it).
    void ResetButtonD();
    //! The button layout of a state; a change starts the slide.
    void SetState(HUD_STATE state);
    //! Switches the in-level state's rectangles to the HUD state.
    void UpdateTouchRect();
    //! Shows the level result screen.
    void SetShowResult(bool show);
    //! Offers the door button for this frame; false changes nothing.
    void EnableEnterDoorButton(bool on);
    //! The pause button's look (nothing calls it).
    void SetButtonInGameMenuDown(bool down);
    //! The hidden test page over an open pause menu.
    void CallCheatPage();

    // Touches on rectangle id of the in-level state.
    void OnMouseEnter(int x, int y, int id, bool inside);
    void OnMouseAction(int x, int y, int id, bool inside);
    //! cancelled: the touch was cancelled, not slid off or ended outside.
    void OnMouseLeave(int id, bool cancelled);
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside);

    //! A pad offset from the pad centre into direction keys on pad 0.
    void ProcessJoystick(irr::core::vector2d<double> offset);
    //! The pad steps of Update alone (nothing calls it).
    void UpdateJoystick();
    //! Eight directions: m_padCode from a distance and an angle in degrees.
    void ComputeDPadDirection(int distance, float angle);
    //! Four directions (nothing calls it).
    void ComputeJoyStickDirection(int distance, float angle);

    void Update(unsigned int dt);
    //! The frame's drawing: grey-out, result or play screen, tutorial,
    //! game-over curtain and box; leaves the result screen and applies the
    //! game-over choice.
    void Render();
    //! The play screen, or the title card, caption or letterbox instead.
    void RenderHUD();
    //! The level result screen.
    void RenderResult();
    //! The screens after a boss dies.
    void RenderBossEnd();
    void RenderFinalBossEnd();
    //! The end of a level after the cannon shot.
    void RenderAfterCanon();
    //! The overlay of a level cut-scene.
    void RenderTrailer();
    //! The bubble of `lines` lines of text (w x h) from (sx, sy) toward its
    //! target (tx, ty); bubble 4 has its marker on the left.
    static BubbleLayout LayoutBubble(int lines, int w, int h, float sx, float sy, float tx, float ty, int bubble);

    //! 0 idle, 1 the old button group slides out, 2 the new one slides in.
    int32_t m_slidePhase = 0;
    //! Above 0 (the final boss between its stages) touches are ignored.
    int32_t m_blackout = 0;
    bool m_isShown; //!< the play-screen HUD was drawn this frame
    //! The tutorial book of the level (its in-level instance).
    Tutorial m_tutorial{false};
    AspriteInstance* m_starAnims[HUD_STAR_COUNT] = {};
    irr::core::vector2df m_starPos[HUD_STAR_COUNT];
    irr::core::vector2df m_starDir[HUD_STAR_COUNT];
    //! Downward offsets of the buttons: 0 in place, 130 hidden.
    int32_t m_mainButtonSlide = 0;
    int32_t m_attackButtonSlide = 0;
    int32_t m_cannonButtonSlide = 130;
    HUD_STATE m_prevState = HUD_STATE_NORMAL;
    HUD_STATE m_state = HUD_STATE_NORMAL;
    //! Rectangles 16, 17, 18 and 19 are held.
    bool m_isButtonDown[4] = {};
    uint32_t m_pauseColor = BUTTON_UP_COLOR;
    //! Where the touch holding the pad came down; -1, -1 when free.
    int32_t m_padTouchX = -1;
    int32_t m_padTouchY = -1;
    int32_t m_padCode = 0;
    //! Pad offset from the centre, clamped to the ball circle.
    int32_t m_padX = 0;
    int32_t m_padY = 0;
    //! The offset at the start of the update: the level's analogue stick.
    int32_t m_padPrevX = 0;
    int32_t m_padPrevY = 0;
    irr::video::ITexture* m_pResultLine = nullptr; //!< "resultLine.tga" (the driver's)
    bool m_showResult = false;                     //!< the level result screen is shown
    //! Game-over curtain: -320 open; arrived at -140 or more.
    int32_t m_curtainY = -320;
    irr::video::ITexture* m_pGrayTexture = nullptr; //!< white fill texture "resultBackGround"
    int64_t m_blinkTime = 0;                        //!< ms of the result prompt's last blink
    bool m_isDoorButtonOn = false;                  //!< the door button is offered this frame
    //! Ink splash point (m_inkX -1: none) and its alpha.
    int32_t m_inkX = -1;
    int32_t m_inkY = -1;
    int32_t m_inkAlpha = 255;
    bool m_isResultDone = false; //!< a touch ended the result screen
    //! The game-over box: [0] retry, [1] quit.
    MenuItem m_gameOverItems[2];
    bool m_isFrozen; //!< the game-over box waits: the level stands still
    //! The end-of-level sequence has asked for the result (once per level).
    bool m_isResultSaved = false;

private:
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    //! Rectangle i of the current game state; null without one.
    static RectEntry* Rect(int i);
    //! Pad 0; null without pads.
    static GamePad* Pad();
    //! Switches rectangle i off: disabled, hold dropped, held flag cleared.
    void SwitchOff(int i);
    //! Switches rectangle i on.
    static void SwitchOn(int i);
    static void ReleaseKeys(int bits);

    //! The game-over curtain is still closing.
    bool CurtainClosing() const;
    //! Game over with no lives left and the curtain arrived: the box answers.
    bool GameOverBoxUp() const;
    //! Touches are ignored (curtain closing, final boss between stages, blackout).
    bool TouchesBlocked() const;
    //! Lets go of what touch id held: a button's hold, or the pad.
    void ReleaseTouch(int id);
    //! Frees the pad and releases its direction keys.
    void ReleasePad();
    //! Grabs the pad for a touch at (x, y) when it lies within the grab circle.
    void GrabPad(int x, int y);
    //! The button slide, one step.
    void UpdateSlide();
    //! The door rectangle follows the door offer.
    void UpdateDoorButton();
    //! The game-over curtain, one step.
    void UpdateCurtain(unsigned int dt);
    //! Retry or quit once a game-over button is the command.
    void ApplyGameOverChoice();

    //! The white texture drawn at pos, clipped to r, in colour.
    void Fill(int x0, int y0, int x1, int y1, uint32_t colour, int posX = 0, int posY = 0);
    //! Opaque black bars over the top 25 and bottom 25 rows.
    void Letterbox();
    //! Ends the result screen: back to the menus, or on to the ending.
    void LeaveResult();
    //! The game-over curtain, or what follows once it has arrived.
    void RenderGameOver();
    //! Counters and time bars of the play screen.
    void RenderCounters(ASprite* icons);
    //! The virtual pad and the action buttons.
    void RenderPadAndButtons(ASprite* icons);
    //! Ink splash, blackout and the end-of-level screen.
    void RenderClosing();
    //! The 96 stars back at the centre with new directions and animations.
    void RestartStars();
    //! The stars elapsed ms after the first left the centre: moved, drawn
    //! with their trails once far enough out.
    void RenderStars(float elapsed);
    //! The cut-scene's dialogue bubble with its page of text and marker.
    void RenderDialogueBubble(const CLevel& lvl);
    //! The boss introduction card of a cut-scene's focus display.
    void RenderBossCard(const CLevel& lvl);
};

#endif
