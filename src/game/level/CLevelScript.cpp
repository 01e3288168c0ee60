// The level's script actions beyond loading, and the cut-scenes they make:
// the player's and the actors' messages, the camera, dialogue boxes, waits,
// moved and hidden actors, the focus display, the star burst, the
// transition and the music; one cut-scene step per frame, and its end.

#include "CLevel.h"

#include <cmath>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "HUD.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "SpecialFXManager.h"
#include "StringManager.h"
#include "UserData.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
//! The music action's named tunes by its first parameter; any other value
//! is a sound id itself.
const int SCRIPT_MUSIC[] = {95, 88, 92, 91, 89, 94, 90};
const int k_scriptMusicCount = sizeof(SCRIPT_MUSIC) / sizeof(SCRIPT_MUSIC[0]);

//! The dialogue box styles and their text offset corrections, by the
//! action's fourth parameter; any other value takes the last row.
struct DialogueStyle
{
    // The corrections move the text only; ShowDialogue places the box without them.
    int style, dx, dy;
};
const DialogueStyle DIALOGUE_STYLES[] = {{7, -100, -80}, {8, 40, -80}, {4, -230, -80},
                                         {5, 40, 15},    {6, -230, 15}, {8, 0, 0}};
const int k_dialogueStyleCount = sizeof(DIALOGUE_STYLES) / sizeof(DIALOGUE_STYLES[0]);

//! The bosses a cut-scene hides: flower, bee, octopus, snowman and UFO.
bool IsHiddenBoss(int kind)
{
    return kind == WP_BOSS_FLOWER || kind == WP_BOSS_BEE || kind == WP_BOSS_OCTOPUS || kind == WP_BOSS_SNOWMAN ||
           kind == WP_BOSS_UFO;
}

//! Sounds a cut-scene needs: the page turn, the dialogue's opening, the puff.
const int k_pageSound = 43;
const int k_dialogueSound = 45;
const int k_puffSound = 1;

const int k_cutsceneMotion = MOTION_WAIT;
// The active range BeginTrailer gives to the trailer actors; EndTrailer sets it back to 0.
const int k_cutsceneActorRange = 8;
//! Lines of a dialogue page and the width the text wraps to.
const int k_pageLines = 3;
const int k_dialogueWidth = 200;
// These times are in the unit of the dt passed to UpdateTrailer, which counts them up or down.
const int k_starsTime = 11000;
const int k_focusExtraTime = 2000;
const int k_transitionTime = 2000;

// The three fields change meaning with the user: for a dialogue they hold x, y and the box style
// or text id, for the focus display its time and two of the action's parameters.
void SetDrawInfo(EXT_DRAW_INFO& info, float a, float b, int n)
{
    info.m_fOffsetX = a;
    info.m_fOffsetY = b;
    info.m_nSpare = n;
}
} // namespace

// On failure pos is left as it was, so callers must test the result before using it.
bool CLevel::WaypointPos(int n, vector3df& pos) const
{
    if (n < 0 || n >= m_Resource.m_nWaypoints || !m_Resource.m_pWaypoints)
        return false;
    pos = m_Resource.m_pWaypoints[n].pos;
    return true;
}

// Notes an actor the cut-scene has changed, once, so that EndTrailer can initialise it again.
// Trailer actors are left out because EndTrailer resets them in a loop of its own.
void CLevel::Touch(CDynamicObject* actor)
{
    if (actor->m_Kind != WP_TRAILER_ACTOR && m_TouchedActors.linear_search(actor) < 0)
        m_TouchedActors.push_back(actor);
}

// Starts one action. Those finished at once set m_bAdvance, which makes UpdateTrailer take the
// next step; those that last, such as a dialogue, a wait or a moved actor, clear m_bActionDone
// instead. The result is 0 for the begin and end of a cut-scene and 1 for the rest, unknown types
// included.
int CLevel::LaunchSceneAction(const SCRIPT_ACTION* action)
{
    CMainGame* game = getGame();
    CBoy* boy = dynamic_cast<CBoy*>(m_pPlayer);
    const int p0 = action->GetParam(0);
    vector3df pos;
    switch (action->type)
    {
    case SCRIPT_ACT_PLAYER_MSG:
        if (m_pPlayer)
        {
            ExtraMsg extra = {};
            extra.SetVecXInt(p0);
            m_pPlayer->SendMsg(MSG_PLAYER_SCRIPT, m_pPlayer->m_ActorUid, &extra);
        }
        break;
    case SCRIPT_ACT_ACTIVATE_WAYPOINT:
        if (boy)
            boy->ActiveWayPoint(p0, &m_Resource);
        break;
    case SCRIPT_ACT_ACTOR_MSG:
        if (m_pPlayer)
        {
            // No actor there: UID -1, which the router drops.
            CDynamicObject* target = ActorOfWaypointIndex(p0);
            const uint32_t uid = target ? target->m_ActorUid : static_cast<uint32_t>(-1);
            m_pPlayer->SendMsg(MSG_TRIGGER, uid, nullptr);
        }
        break;
    case SCRIPT_ACT_CAMERA_MODE:
        m_Camera.SetControl(p0, true);
        break;
    case SCRIPT_ACT_CAMERA_MOVE:
        // The third parameter is in hundredths: 150 passes 1.5. If the waypoint does not exist the
        // camera stays, but the script still goes on.
        if (WaypointPos(p0, pos))
            m_Camera.MoveTo(pos, static_cast<unsigned int>(action->GetParam(1)), action->GetParam(2) / 100.0f);
        m_bAdvance = true;
        break;
    case SCRIPT_ACT_CAMERA_RESTORE:
        // Brings back the distance and mode BeginTrailer saved; without a BeginTrailer before it,
        // these are the zeros set by Restart.
        m_Camera.m_fDistance = m_fSavedCamDistance;
        m_Camera.SetControl(m_nSavedCamMode, p0 == 1);
        m_bAdvance = true;
        break;
    case SCRIPT_ACT_HURT_PLAYER:
        if (m_pPlayer)
        {
            // The message carries the player's own position, and the strong flag only for a
            // parameter of exactly 1.
            ExtraMsg extra = {};
            extra.m_Vec = m_pPlayer->m_Pos;
            extra.m_Int = p0 == 1 ? MSG_EXTRA_STRONG : 0;
            m_pPlayer->SendMsg(MSG_HURT_PLAYER, m_pPlayer->m_ActorUid, &extra);
        }
        break;
    case SCRIPT_ACT_CUTSCENE_BEGIN:
        BeginTrailer();
        return 0;
    case SCRIPT_ACT_CUTSCENE_END:
        EndTrailer();
        return 0;
    case SCRIPT_ACT_DIALOGUE:
        ShowDialogue(action);
        break;
    case SCRIPT_ACT_MOVE_ACTOR:
    {
        CDynamicObject* actor = ActorOfWaypointIndex(p0);
        vector3df from, to;
        // Leaves before m_bActionDone is cleared, so the script does not wait for the arrival of
        // an actor that was never sent off.
        if (!actor || !WaypointPos(action->GetParam(1), from) || !WaypointPos(action->GetParam(2), to))
            break;
        actor->SetManualMoveState(from, to, action->GetParam(3), action->GetParam(4), action->GetParam(5),
                                  action->GetParam(6) == 1);
        Touch(actor);
        // The moved actor reports its arrival.
        m_bActionDone = false;
        break;
    }
    case SCRIPT_ACT_WAIT:
        m_bActionDone = false;
        m_nWaitTime = p0;
        break;
    case SCRIPT_ACT_SHOW_ACTOR:
    {
        CDynamicObject* actor = ActorOfWaypointIndex(p0);
        if (!actor)
            break;
        const bool show = action->GetParam(1) == 1;
        actor->SetVisible(show);
        // An actor hidden with 0 is noted, so that EndTrailer's ReInit undoes the change; a shown
        // one is not.
        if (action->GetParam(1) == 0)
            Touch(actor);
        m_bAdvance = true;
        break;
    }
    case SCRIPT_ACT_FOCUS_ACTOR:
    {
        m_pFocusActor = ActorOfWaypointIndex(p0);
        m_bFocus = true;
        m_bAdvance = false;
        // The focus display lasts the action's fourth parameter plus the extra time: 3000 gives
        // 5000.
        m_nFocusTime = action->GetParam(3) + k_focusExtraTime;
        SetDrawInfo(m_DialogueText, static_cast<float>(m_nFocusTime), static_cast<float>(action->GetParam(2)),
                    action->GetParam(1));
        break;
    }
    case SCRIPT_ACT_PARTICLE:
    {
        SpecialFXManager* fx = game->m_pSpecialFX;
        SFX_PARTICLE* hit = fx ? fx->getParticle(PARTICLE_HIT) : nullptr;
        // The effect is set up only if its timer stands at -1 and the waypoint exists. The sound
        // and the next step come in either case.
        if (hit && hit->timer == -1 && WaypointPos(p0, pos))
        {
            hit->timer = -2;
            hit->setPosition(pos, 2.0f);
            fx->m_bigHit = true;
        }
        CSfxPlayer::m_instance.Play(k_puffSound, 1, 100);
        m_bAdvance = true;
        break;
    }
    case SCRIPT_ACT_TRANSITION:
        // The next frames paint into the transition's picture; the next
        // step starts it.
        game->m_bCaptureRequest = true;
        m_bAdvance = true;
        break;
    case SCRIPT_ACT_STARS:
        StartStars();
        break;
    case SCRIPT_ACT_MUSIC:
    {
        // Parameter 2 gives tune 92 from the table, while 95 lies past the table's end and is
        // taken as sound id 95.
        const int id = p0 >= 0 && p0 < k_scriptMusicCount ? SCRIPT_MUSIC[p0] : p0;
        const int loops = action->GetParam(1);
        // Stopped before the id is tested, so an id out of range leaves the level without music.
        CSfxPlayer::m_instance.StopMusic();
        if (id >= 0 && id < CSfxPlayer::SOUND_COUNT)
            CSfxPlayer::m_instance.PlayMusic(id, loops != 0 ? loops : 1);
        m_bAdvance = true;
        break;
    }
    default:
        break;
    }
    return 1;
}

// Prepares the level for a cut-scene: the player stands in the waiting motion, the trailer actors
// appear and the listed bosses vanish. EndTrailer is its counterpart.
void CLevel::BeginTrailer()
{
    m_bInCutScene = true;
    if (CBoy* boy = dynamic_cast<CBoy*>(m_pPlayer))
        boy->SetMotion(k_cutsceneMotion, nullptr, false);
    m_bAdvance = true;
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
    {
        CDynamicObject* actor = m_Actors[i];
        if (actor->m_Kind == WP_TRAILER_ACTOR)
        {
            actor->m_ActiveRange = k_cutsceneActorRange;
            actor->SetVisible(true);
        }
        else if (IsHiddenBoss(actor->m_Kind))
            actor->SetVisible(false);
    }
    // Saved before any action can change the camera; the restore action and SkipTrailer both read
    // these two.
    m_nSavedCamMode = m_Camera.m_nMode;
    m_fSavedCamDistance = m_Camera.m_fDistance;
    // Empties the list but keeps its memory, so EndTrailer will not reset actors from an earlier
    // cut-scene.
    m_TouchedActors.set_used(0);
    for (int sound : {k_pageSound, k_dialogueSound, k_puffSound})
        CSfxPlayer::m_instance.ReadWholeBuffer(sound);
    // A boss introduction goes straight on; elsewhere the next frame does.
    if (IsBossLevel())
        RunScript(m_nCurScript, true);
}

void CLevel::ShowDialogue(const SCRIPT_ACTION* action)
{
    const int id = action->GetParam(0);
    const int x = action->GetParam(1), y = action->GetParam(2);
    const int kind = action->GetParam(3);
    // Kinds 0 to 4 pick their own row; 5, 9 or -1 all take the last one, which has no correction.
    const DialogueStyle& s = DIALOGUE_STYLES[kind >= 0 && kind < k_dialogueStyleCount - 1 ? kind
                                                                                          : k_dialogueStyleCount - 1];
    m_bDialogue = true;
    SetDrawInfo(m_DialogueBox, static_cast<float>(x), static_cast<float>(y), s.style);
    // With x = 240, a fifth parameter of 10 and kind 2, the text starts at 240 + 10 - 230 = 20.
    SetDrawInfo(m_DialogueText, static_cast<float>(x + action->GetParam(4) + s.dx),
                static_cast<float>(y + action->GetParam(5) + s.dy), id);
    m_bActionDone = false;
    m_nDialogueLine = 0;
    StringManager* text = getGame()->m_pStringManager;
    // Without a string manager the count is 0, so the first touch already completes the dialogue.
    m_nDialogueLines = text ? text->GetPageLines(0, id, k_dialogueWidth) : 0;
    CSfxPlayer::m_instance.Play(k_dialogueSound, 1, 100);
}

void CLevel::StartStars()
{
    HUD* hud = getGame()->m_pHUD;
    // Six sectors of 60 degrees: star 7 takes sector 1 and flies off between 60 and 120 degrees,
    // which spreads the burst evenly.
    const float sector = irr::core::PI / 3.0f;
    for (int i = 0; i < HUD_STAR_COUNT; ++i)
    {
        // The random values are drawn before the HUD is tested, so the random sequence moves on
        // equally with or without one.
        const float a = getRand(static_cast<float>(i % 6) * sector, static_cast<float>(i % 6 + 1) * sector);
        const float speed = getRand(2.0f, 3.0f);
        const int anim = getRand(2, 3);
        if (!hud)
            continue;
        hud->m_starPos[i] = irr::core::vector2df(240.0f, 160.0f);
        hud->m_starDir[i] = irr::core::vector2df(speed * std::cos(a), speed * std::sin(a));
        if (hud->m_starAnims[i])
            hud->m_starAnims[i]->PlayAnim(anim, true);
    }
    m_bStars = true;
    // Holds the script until UpdateTrailer has counted past k_starsTime.
    m_bAdvance = false;
    m_nStarsTime = 0;
    m_bActionDone = false;
}

// Ends the cut-scene at any step. The saved camera is put back first, and the camera is updated
// and applied at the end so that this very frame already shows the restored view.
void CLevel::SkipTrailer(long dt)
{
    m_bSkipped = true;
    m_bDialogueTouch = false;
    m_Camera.m_fDistance = m_fSavedCamDistance;
    m_bSkipRequest = false;
    m_Camera.SetControl(m_nSavedCamMode, true);
    EndTrailer();
    m_Camera.Update(static_cast<unsigned int>(dt));
    m_Camera.Apply();
}

// Runs once per frame. Forced ends come first, then the wait, stars, focus and touch each decide
// whether the script may go on, and at the end at most one RunScript call follows.
void CLevel::UpdateTrailer(long dt)
{
    if (!m_bInCutScene)
        return;
    // No cut-scene runs on while a check point is stored: it ends at once,
    // so that the player is never left standing in the cut-scene's motion.
    if (CheckPointStored(getGame()->m_userData))
    {
        SkipTrailer(dt);
        return;
    }
    if (m_bSkipRequest)
    {
        // A skip waits until the running wait has dropped below zero: with 50 left and dt 16 it
        // goes 34, 18, 2, -14 and ends in the fourth frame. With no wait it ends at once.
        m_nWaitTime -= static_cast<int>(dt);
        if (m_nWaitTime >= 0)
            return;
        SkipTrailer(dt);
        return;
    }
    // The wait ends one frame after it has run out.
    if (m_nWaitTime > 0)
    {
        m_nWaitTime -= static_cast<int>(dt);
        // Zero means that no wait is running, so a wait that lands exactly on it is moved to -1;
        // otherwise the branch below would not see its end.
        if (m_nWaitTime == 0)
            m_nWaitTime = -1;
    }
    else if (m_nWaitTime < 0)
    {
        m_nWaitTime = 0;
        m_bAdvance = m_bActionDone = true;
    }
    if (m_bStars)
    {
        m_nStarsTime += static_cast<int>(dt);
        if (m_nStarsTime > k_starsTime)
        {
            m_bStars = false;
            m_bAdvance = true;
        }
    }
    if (m_bFocus)
    {
        // Placed after the wait and the stars to overrule them: while the focus display lasts,
        // neither can move the script on.
        m_bActionDone = m_bAdvance = false;
        if (m_nFocusTime > 0)
            m_nFocusTime -= static_cast<int>(dt);
        else
        {
            m_bFocus = false;
            // Sets the reverse-gravity effect to match the player's present magnetic state as the
            // focus display closes.
            if (SpecialFXManager* fx = getGame()->m_pSpecialFX)
                fx->m_reverseGravitySFX.Active(_is_magnetic);
            m_nFocusTime = 0;
            m_bAdvance = m_bActionDone = true;
        }
    }
    if (m_bDialogueTouch)
    {
        m_bDialogueTouch = false;
        if (m_nCurActionType == SCRIPT_ACT_DIALOGUE)
        {
            // A touch turns one page of three lines. With 7 lines the count goes 3, 6, 9, so the
            // third touch completes the dialogue.
            m_nDialogueLine += k_pageLines;
            CSfxPlayer::m_instance.Play(k_pageSound, 1, 100);
            if (m_nDialogueLine >= m_nDialogueLines)
                m_bActionDone = true;
        }
        // Outside a dialogue a touch moves on only if the action has already reported its end.
        if (m_bActionDone)
            m_bAdvance = true;
    }
    // Must stand before RunScript below, which can replace the current action type.
    if (m_nCurActionType == SCRIPT_ACT_TRANSITION)
    {
        if (MenuEffect* effect = getGame()->m_pMenuEffect)
        {
            effect->SetTransformTime(k_transitionTime);
            effect->m_isRunning = true;
        }
    }
    if (m_bAdvance)
    {
        // Cleared before RunScript, not after it, because an action launched there may set it
        // again for the next frame.
        m_bAdvance = false;
        m_bDialogue = false;
        RunScript(m_nCurScript, true);
    }
}

// Leaves the cut-scene. After the opening or the ending it changes the level number and heads for
// the menus; in other levels it puts the player and the changed actors back and play goes on.
void CLevel::EndTrailer()
{
    m_bInCutScene = false;
    m_bIntroDone = false;
    CMainGame* game = getGame();
    if (m_nLevel == LEVEL_INDEX_INTRO || m_nLevel == LEVEL_INDEX_ENDING)
    {
        // The opening leads into the first level; the ending back to the
        // menus, which take 100 for "after the ending".
        if (m_nLevel == LEVEL_INDEX_INTRO)
        {
            m_nLevel = 0;
            m_bIntroDone = true;
        }
        else
            m_nLevel = 100;
        game->SetNextGameState(GAME_STATE_MENU_LOADING, false);
        if (MenuManager* menus = game->m_pMenuManager)
            menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
        CSfxPlayer::m_instance.StopAll();
        // The actors are not restored on this way out, since the level is being left.
        return;
    }
    if (CBoy* boy = dynamic_cast<CBoy*>(m_pPlayer))
        boy->SetMotion(MOTION_IDLE, nullptr, false);
    for (irr::u32 i = 0; i < m_Actors.size(); ++i)
        if (m_Actors[i]->m_Kind == WP_TRAILER_ACTOR)
        {
            m_Actors[i]->ReInit();
            // Set after ReInit, so the range is 0 whatever ReInit does to it.
            m_Actors[i]->m_ActiveRange = 0;
        }
    // These are the actors that Touch noted as moved or hidden.
    for (irr::u32 i = 0; i < m_TouchedActors.size(); ++i)
        m_TouchedActors[i]->ReInit();
    m_TouchedActors.set_used(0);
    // The level number is checked against the table's length before it is used as an index.
    if (IsBossLevel() && m_nLevel < MUSIC_INDEX_COUNT)
    {
        CSfxPlayer::m_instance.StopAll();
        CSfxPlayer::m_instance.PlayMusic(MUSIC_INDEX[m_nLevel], -1);
    }
}
