// The door rooms' scripted scenes: the first visit of the world room, a new
// world after its boss, the next level of a world and the final level. One
// step at most per update; the villain speaks in pages of three lines turned
// by taps; the skip button ends a scene at once.

#include "MenuPage_SelectLevel.h"

#include <algorithm>
#include <cstdint>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "Scene3d.h"
#include "SelectLevelRoom.h"
#include "SpecialFXManager.h"
#include "StringManager.h"

using irr::core::vector3df;
using namespace menu_page;
using namespace select_level;

namespace
{

const int SFX_LAUGH = 0;
const int SFX_BROWSE = 43;
const int SFX_CLOUD_APPEAR = 45;
const int SFX_DIALOG_WIZARD = 95;

const int FIRST_VISIT_TEXT = 1035;
const int FIRST_VISIT_SPEECH = 1036;
// The new world scene adds the index of the world just finished to this base, so worlds 0 to 4 use
// the five text ids 1037 to 1041.
const int NEW_WORLD_SPEECH = 1037;
const int FINAL_LEVEL_TEXT = 1070;
const int FINAL_LEVEL_SPEECH = 1072;
const int SKIP_TEXT = 115;
const int TEXT_FONT = 0;
const int TEXT_WIDTH = 200;
const int LINES_PER_PAGE = 3;
const int BALLOON_SPRITE = 11;
const int ANCHOR_CENTRE = 3;
const int ANCHOR_LEFT_TOP = ANCHOR_LEFT | ANCHOR_TOP;

const float PI = 3.14159265358979f;
const int WAIT_MS = 1000;

//! No camera, or no timed move running.
bool CameraMoveDone()
{
    // A missing camera counts as arrived. The steps that wait here would otherwise hold the scene,
    // since nothing would ever end the wait.
    const CCameraControl* camera = Camera();
    return !camera || camera->MenuCamMoveFinished();
}

void MoveCamera(float distance, float degrees, unsigned int ms)
{
    if (CCameraControl* camera = Camera())
        camera->MoveToForMenuCam(distance, degrees, ms);
}

//! The room opens on the door the boy comes in through: the camera faces
//! it, he runs in from outside, the iris opens.
void ComeInAt(float angle, const vector3df& outside, const vector3df& spot)
{
    CameraBack(angle);
    PlaceBoy(outside, spot, "run");
    Iris(30);
}

bool BoyStands()
{
    // Like the camera test, this reports the boy as standing when there is no menu manager, so the
    // walking steps cannot stall.
    const MenuManager* menus = Menus();
    return !menus || !menus->m_boyRunning;
}

//! A clip of a missing actor, or of one without a model, counts as finished.
bool ClipDone(const CDynamicObject* actor)
{
    return !actor || !actor->m_pTimeline || actor->IsCurAnimFinished();
}

void StartClip(CDynamicObject* actor, const char* clip, bool loop)
{
    if (actor)
        actor->StartAnim(clip, loop);
}

void ScaleNode(irr::scene::ISceneNode* node, float scale)
{
    if (node)
        node->setScale(vector3df(scale, scale, scale));
}

//! One step of a growing (delta above 0) or shrinking scale, given to the
//! villain's and the girl's nodes; true once it has reached 1 or 0.
bool RampScale(float& scale, float delta, irr::scene::ISceneNode* villain, irr::scene::ISceneNode* girl)
{
    // The scale moves by a fixed amount per call and not by elapsed time, so a ramp of 0.1 takes
    // about ten updates whatever their length. The sign of delta also chooses the end to test for,
    // which is why a shrinking ramp must pass a negative delta.
    scale += delta;
    const bool arrived = delta > 0.0f ? scale >= 1.0f : scale <= 0.0f;
    // Ten additions of 0.1 in float need not give exactly 1, so the end value is set outright. The
    // nodes then rest at full size or at zero with no rounding remainder.
    if (arrived)
        scale = delta > 0.0f ? 1.0f : 0.0f;
    ScaleNode(villain, scale);
    ScaleNode(girl, scale);
    return arrived;
}

irr::scene::ISceneNode* NodeOf(CDynamicObject* actor)
{
    return actor ? actor->m_pNode : nullptr;
}

//! The hit burst, when its slot is idle.
void Burst(const vector3df& p, float factor)
{
    // The slot's timer doubles as its busy flag. A burst asked for while the slot is in use is
    // dropped, and the one already running keeps its place.
    SFX_PARTICLE* slot = getGame()->getParticle(PARTICLE_HIT);
    if (!slot || slot->timer != SFX_TIMER_IDLE)
        return;
    slot->timer = SFX_TIMER_START;
    slot->setPosition(p, factor);
}

int32_t NowMs()
{
    return static_cast<int32_t>(GetCurrentTimeMiliseconds());
}

//! More than a second since the stamp (wrap-safe).
bool SecondPassed(int32_t stamp)
{
    // The subtraction is done unsigned because signed overflow is undefined. With a stamp of
    // 2147483600 and a clock that has wrapped to -2147483196, the result is still 500 ms, so the
    // wait goes on. Exactly 1000 ms is not yet enough.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(NowMs()) - static_cast<uint32_t>(stamp));
    return elapsed > WAIT_MS;
}

int Lines(int id)
{
    StringManager* text = getGame()->m_pStringManager;
    // Without a string manager the count is 0, and TurnTextPage then ends the text at the first
    // tap.
    return text ? text->GetPageLines(TEXT_FONT, id, TEXT_WIDTH) : 0;
}

int32_t* WorldStates()
{
    return getGame()->m_userData.worldStates;
}

int32_t* LevelStates()
{
    return getGame()->m_userData.levelStates;
}

//! An open world or level becomes entered.
void MarkPlayed(int32_t* states, int count, int i)
{
    // Only the open state changes. Locked, entered and completed entries stay as they are, so
    // marking twice does no harm, and an index outside the table is ignored.
    if (i >= 0 && i < count && states[i] == LEVEL_STATE_OPEN)
        states[i] = LEVEL_STATE_PLAYED;
}

void RoomMusic()
{
    CSfxPlayer::m_instance.StopMusic();
    CSfxPlayer::m_instance.PlayMusic(SFX_STAGE_CHOOSE, -1);
}

//! The first visit's and the final level's marks.
void MarkFirstVisit()
{
    int32_t* worlds = WorldStates();
    // The state of world 0 tells the two scenes apart. While it is still open this is the first
    // visit, and world 0 with its first level is marked; otherwise world 5 is marked. The test has
    // to come before the assignment, which destroys the evidence.
    if (worlds[0] == LEVEL_STATE_OPEN)
    {
        worlds[0] = LEVEL_STATE_PLAYED;
        MarkPlayed(LevelStates(), USER_DATA_LEVEL_COUNT, 0);
    }
    else
    {
        MarkPlayed(worlds, USER_DATA_WORLD_COUNT, 5);
    }
    MarkPlayed(LevelStates(), USER_DATA_LEVEL_COUNT, LEVEL_INDEX_FINAL_BOSS);
}

void MarkNewWorld(int w)
{
    // Four level entries belong to each of these worlds, so finishing world 1 marks world 2 and
    // level 4 * 2 = 8. The level is touched only together with its world; once the world is no
    // longer open, a second call changes nothing.
    if (w + 1 < USER_DATA_WORLD_COUNT && WorldStates()[w + 1] == LEVEL_STATE_OPEN)
    {
        WorldStates()[w + 1] = LEVEL_STATE_PLAYED;
        MarkPlayed(LevelStates(), USER_DATA_LEVEL_COUNT, 4 * (w + 1));
    }
}

//! Draws node on top at the screen point and depth.
void DrawAt(irr::scene::ISceneNode* node, int x, int y, float depth)
{
    Scene3d* scene = getGame()->m_pScene;
    if (!node || !scene)
        return;
    node->setPosition(scene->ConvertScreen2World(x, y, depth));
    scene->DrawSingleMesh(node, 1);
}
} // namespace

// ---- The steps -----------------------------------------------------------------------

bool MenuPage_SelectLevel::SceneFits(int w, int l) const
{
    // The limits follow from the highest index the steps read. The new world scene reads door w +
    // 1 of six, so w may be at most 4; the next level scene reads door l + 1 of four, so l may be
    // at most 2. The remaining steps use w itself. Steps added to a scene with other indices need
    // these ranges adapted.
    const int s = m_cutSceneStep;
    if (s >= 100 && s <= 180)
        return w >= 0 && w <= 4;
    if (s >= 200 && s <= 250)
        return w >= 0 && w <= 4 && l >= 0 && l <= 2;
    return w >= 0 && w <= 5;
}

bool MenuPage_SelectLevel::TurnTextPage()
{
    // The tap is used up here, so one tap turns one page. With 7 lines the pages start at 0, 3 and
    // 6; the third tap gives 9, which is past the end, and the function returns true. Line and
    // count are then zeroed, ready for the next text.
    if (!m_isTextTapped)
        return false;
    m_isTextTapped = false;
    PlaySound(SFX_BROWSE);
    m_textLine += LINES_PER_PAGE;
    if (m_textLine < m_textLineCount)
        return false;
    m_textLine = 0;
    m_textLineCount = 0;
    return true;
}

void MenuPage_SelectLevel::PlayCutScene()
{
    CLevel* level = getGame()->m_pLevel;
    const int w = level ? level->GetCurWorld() : 0;
    const int l = level ? level->GetCurLevel() : 0;
    // This test runs before each step because the scene functions index the door tables without
    // checks of their own. A scene that does not fit is ended without marks and without moving the
    // boy or the camera.
    if (!SceneFits(w, l))
    {
        SkipCutScene(false);
        return;
    }
    // Each scene owns its range of steps.
    const int step = m_cutSceneStep;
    // Steps 0 to 19 and those from 300 up fall through to the arrival. The upper bound of 300
    // matters: steps 300 and 310 are the arrival's own lead-in and must not be taken for the next
    // level scene.
    if (step >= 200 && step < 300)
        PlayNextLevelScene(w, l);
    else if (step >= 100 && step < 200)
        PlayNewWorldScene(w);
    else if (step >= 20 && step < 100)
        PlayVillainSpeech();
    else
        PlayFirstVisitArrival();
}

// The first visit and the final level, the boy's arrival: he runs in, the
// camera turns to him, then (first visit) a burst brings him and the room
// text is read.
void MenuPage_SelectLevel::PlayFirstVisitArrival()
{
    MenuManager* menus = Menus();
    const bool sixth = m_id == MENU_PAGE_SELECT_LEVEL + 5;
    CDynamicObject* thrower = menus ? menus->m_pBoyActor : nullptr;
    // The reference writes straight into m_cutSceneStep. Since the switch runs once per call, a
    // new value takes effect with the next update, and the steps in between are what
    // RenderCutScene uses to choose its drawing.
    int& step = m_cutSceneStep;
    switch (step)
    {
    case 300:
        CameraBack(270.0f);
        PlaceBoy(MENU_BOY_WORLD_OUTSIDE_POS[6], MENU_BOY_WORLD_POS[6], "run");
        step = 310;
        break;
    case 310:
        step = 0;
        break;
    case 0:
        if (BoyStands())
        {
            MoveCamera(-4.5f, 20.0f, 1500);
            step = 1;
        }
        break;
    case 1:
        if (CameraMoveDone())
            step = sixth ? 10 : 2;
        break;
    case 2:
        m_cutSceneTime = NowMs();
        Burst(MENU_BOY_WORLD_POS[6] + vector3df(-2.0f, 1.0f, 1.5f), 1.0f);
        if (menus && menus->m_pWhirlNode)
            menus->m_pWhirlNode->setPosition(MENU_BOY_WORLD_POS[6]);
        step = 3;
        break;
    case 3:
        if (SecondPassed(m_cutSceneTime))
            step = 4;
        break;
    case 4:
        // The clip is played once and not looped, because step 5 waits for it to finish.
        StartClip(thrower, "throw", false);
        step = 5;
        break;
    case 5:
        if (ClipDone(thrower))
        {
            Burst(MENU_BOY_WORLD_POS[6], 0.5f);
            // Start and target are the same point, so the boy appears on the spot with no way to
            // walk.
            PlaceBoy(MENU_BOY_WORLD_POS[6], MENU_BOY_WORLD_POS[6]);
            if (menus && menus->m_pMenuBoy && menus->m_pMenuBoy->m_pNode)
                menus->m_pMenuBoy->m_pNode->setRotation(MenuYawRotation(PI));
            m_cutSceneTime = NowMs();
            step = 6;
        }
        break;
    case 6:
        if (SecondPassed(m_cutSceneTime))
        {
            PlaySound(SFX_CLOUD_APPEAR);
            m_textLineCount = Lines(sixth ? FINAL_LEVEL_TEXT : FIRST_VISIT_TEXT);
            m_textLine = 0;
            step = 10;
        }
        break;
    case 10:
        if (TurnTextPage())
            step = 20;
        break;
    default:
        break;
    }
}

// The first visit and the final level, the villain's speech: the camera
// turns up to him and the girl, he laughs and speaks, then they go and the
// boy walks to his door.
void MenuPage_SelectLevel::PlayVillainSpeech()
{
    MenuManager* menus = Menus();
    const bool sixth = m_id == MENU_PAGE_SELECT_LEVEL + 5;
    CDynamicObject* villain = menus ? menus->m_pBossActor : nullptr;
    irr::scene::ISceneNode* girl = menus ? menus->m_pGirlNode : nullptr;
    int& step = m_cutSceneStep;
    switch (step)
    {
    case 20:
        // The camera moves are relative. Over the whole scene the distances -4.5, 0 and 4.5 cancel
        // out, and the turns 20, 140 and 20 add up to 180 degrees. Changing one of them alters
        // where the camera ends up.
        MoveCamera(0.0f, 140.0f, 2000);
        step = 25;
        break;
    case 25:
        if (CameraMoveDone())
        {
            // RenderCutScene begins to draw both figures at step 30, so they are shrunk to nothing
            // beforehand and do not flash up at an old size.
            m_cutSceneScale = 0.0f;
            ScaleNode(NodeOf(villain), 0.0f);
            ScaleNode(girl, 0.0f);
            // The speech replaces the room's music. RoomMusic brings it back at step 80, or
            // SkipCutScene does so when the first visit is cut short.
            CSfxPlayer::m_instance.StopMusic();
            CSfxPlayer::m_instance.PlayMusic(SFX_DIALOG_WIZARD, 1);
            step = 30;
        }
        break;
    case 30:
        if (RampScale(m_cutSceneScale, 0.1f, NodeOf(villain), girl))
        {
            StartClip(villain, "laugh_l", false);
            PlaySound(SFX_LAUGH);
            step = 35;
        }
        break;
    case 35:
        if (ClipDone(villain))
        {
            StartClip(villain, "idle_air_l", true);
            // The line count has to be known before step 40, where both the page turning and the
            // drawing depend on it.
            m_textLineCount = Lines(sixth ? FINAL_LEVEL_SPEECH : FIRST_VISIT_SPEECH);
            m_textLine = 0;
            PlaySound(SFX_CLOUD_APPEAR);
            step = 40;
        }
        break;
    case 40:
        if (TurnTextPage())
        {
            m_cutSceneScale = 1.0f;
            step = 50;
        }
        break;
    case 50:
        if (RampScale(m_cutSceneScale, -0.1f, NodeOf(villain), girl))
        {
            MoveCamera(4.5f, 20.0f, 1500);
            step = 70;
        }
        break;
    case 70:
        if (CameraMoveDone())
        {
            // With world 0 completed this is the final level's scene and the boy goes to door 5;
            // on the first visit he goes to door 0. SkipCutScene makes the same choice, so the two
            // must be changed together.
            PlaceBoy(MENU_BOY_WORLD_POS[6],
                     WorldStates()[0] == LEVEL_STATE_DONE ? MENU_BOY_WORLD_POS[5] : MENU_BOY_WORLD_POS[0]);
            step = 80;
        }
        break;
    case 80:
        if (BoyStands())
        {
            m_isCutScene = false;
            SetLevelIndex(0);
            MarkFirstVisit();
            RoomMusic();
            m_tickerX = TICKER_START;
            // Step 90 has no case in the switch, so a further call does nothing. It still lies
            // inside the range that SkipCutScene assigns to this scene.
            step = 90;
        }
        break;
    default:
        break;
    }
}

// A new world after its boss: the boy comes in, the villain speaks by the
// new world's door, the boy walks to it.
void MenuPage_SelectLevel::PlayNewWorldScene(int w)
{
    MenuManager* menus = Menus();
    CDynamicObject* villain = menus ? menus->m_pBossActor : nullptr;
    // The camera turns toward the new world's door.
    const float d = w <= 4 ? MENU_WORLD_DOOR_ANGLE[w] - MENU_WORLD_DOOR_ANGLE[w + 1] : 0.0f;
    int& step = m_cutSceneStep;
    switch (step)
    {
    case 100:
        ComeInAt(MENU_WORLD_DOOR_ANGLE[w], MENU_BOY_WORLD_OUTSIDE_POS[w], MENU_BOY_WORLD_POS[w]);
        step = 110;
        break;
    case 110:
        if (BoyStands())
        {
            // The camera overshoots the new door by 20 degrees and step 145 takes that back. A
            // difference of 60 gives a turn of 80 and then -20; a difference of -60 gives -80 and
            // then 20. For world 4 no move is started, so the camera steps have nothing new to
            // wait for.
            if (w <= 3)
                MoveCamera(-4.5f, d > 0.0f ? d + 20.0f : d - 20.0f, 1000);
            step = 120;
        }
        break;
    case 120:
        if (CameraMoveDone())
        {
            m_cutSceneScale = 0.0f;
            step = 130;
        }
        break;
    case 130:
        if (RampScale(m_cutSceneScale, 0.1f, NodeOf(villain), nullptr))
        {
            StartClip(villain, "laugh_l", false);
            PlaySound(SFX_LAUGH);
            step = 135;
        }
        break;
    case 135:
        if (ClipDone(villain))
        {
            StartClip(villain, "idle_air_l", true);
            // RenderCutScene builds the same id from the same base and world index. If the two
            // differed, the pages would be counted on one text and drawn from another.
            m_textLineCount = Lines(NEW_WORLD_SPEECH + w);
            m_textLine = 0;
            PlaySound(SFX_CLOUD_APPEAR);
            step = 140;
        }
        break;
    case 140:
        if (TurnTextPage())
        {
            m_cutSceneScale = 1.0f;
            step = 145;
        }
        break;
    case 145:
        if (RampScale(m_cutSceneScale, -0.1f, NodeOf(villain), nullptr))
        {
            // This undoes the approach of step 110: distance 4.5 against -4.5, and the 20 degrees
            // of overshoot in the opposite direction.
            if (w <= 3)
                MoveCamera(4.5f, d > 0.0f ? -20.0f : 20.0f, 1500);
            step = 160;
        }
        break;
    case 160:
        if (CameraMoveDone())
        {
            PlaceBoy(MENU_BOY_WORLD_POS[w], MENU_BOY_WORLD_POS[w + 1]);
            step = 170;
        }
        break;
    case 170:
        if (BoyStands())
        {
            m_isCutScene = false;
            SetLevelIndex(w + 1);
            MarkNewWorld(w);
            m_tickerX = TICKER_START;
            step = 180;
        }
        break;
    default:
        break;
    }
}

// The next level of a world: the boy comes in, the camera turns to the next
// door, it opens and he walks to it.
void MenuPage_SelectLevel::PlayNextLevelScene(int w, int l)
{
    MenuManager* menus = Menus();
    int& step = m_cutSceneStep;
    switch (step)
    {
    case 200:
        ComeInAt(MENU_LEVEL_DOOR_ANGLE[l], MENU_BOY_LEVEL_OUTSIDE_POS[l], MENU_BOY_LEVEL_POS[l]);
        step = 210;
        break;
    case 210:
        if (BoyStands())
        {
            // The turn is the difference between the two door angles. From door 2 to door 3 the
            // camera is left alone and step 220 has no new move to wait for.
            if (l <= 1)
                MoveCamera(0.0f, MENU_LEVEL_DOOR_ANGLE[l] - MENU_LEVEL_DOOR_ANGLE[l + 1], 1500);
            step = 220;
        }
        break;
    case 220:
        if (CameraMoveDone())
        {
            // The door clip is started one step before the boy sets off, so he walks to a door
            // that is already opening.
            if (menus)
                menus->StartDoorAnim(menus->m_menuSceneNodes[m_id - MENU_PAGE_SELECT_WORLD], l + 1, 1);
            step = 230;
        }
        break;
    case 230:
        PlaceBoy(MENU_BOY_LEVEL_POS[l], MENU_BOY_LEVEL_POS[l + 1]);
        step = 240;
        break;
    case 240:
        if (BoyStands())
        {
            m_isCutScene = false;
            SetLevelIndex(l + 1);
            // The saved levels are numbered through all worlds, four to a world. World 2 with
            // level 1 finished gives 4 * 2 + 1 + 1 = 10. As l is at most 2 here, the result stays
            // within the same world.
            MarkPlayed(LevelStates(), USER_DATA_LEVEL_COUNT, 4 * w + l + 1);
            m_tickerX = TICKER_START;
            step = 250;
        }
        break;
    default:
        break;
    }
}

void MenuPage_SelectLevel::SkipCutScene(bool marks)
{
    // Clearing the count-down also stops the blinking of the skip button.
    m_skipTimer = NOT_PRESSED;
    m_isCutScene = false;
    MenuManager* menus = Menus();
    CLevel* level = getGame()->m_pLevel;
    const int w = level ? level->GetCurWorld() : 0;
    const int l = level ? level->GetCurLevel() : 0;
    const int s = m_cutSceneStep;
    // Steps 251 to 299 belong to no scene, so they get no marks. The fit is tested again here
    // because the branches below index the door tables by w and l.
    if (marks && SceneFits(w, l) && !(s >= 251 && s <= 299))
    {
        float angle;
        vector3df at;
        // The step tells which scene was cut short: up to 90 and from 300 the first visit or final
        // level, up to 180 the new world, and after that the next level. Each branch leaves the
        // same marks as its scene's last step.
        if (s < 91 || s > 299)
        {
            SetLevelIndex(0);
            // This has to be asked before MarkFirstVisit, which turns world 0 from open to
            // entered. Asked afterwards, it would be false and the room's music would not return.
            if (WorldStates()[0] == LEVEL_STATE_OPEN)
                RoomMusic();
            MarkFirstVisit();
            at = WorldStates()[0] == LEVEL_STATE_DONE ? MENU_BOY_WORLD_POS[5] : MENU_BOY_WORLD_POS[w];
            angle = MENU_WORLD_DOOR_ANGLE[w];
        }
        else if (s <= 180)
        {
            SetLevelIndex(w + 1);
            MarkNewWorld(w);
            at = MENU_BOY_WORLD_POS[w + 1];
            angle = MENU_WORLD_DOOR_ANGLE[w + 1];
        }
        else
        {
            SetLevelIndex(l + 1);
            MarkPlayed(LevelStates(), USER_DATA_LEVEL_COUNT, 4 * w + l + 1);
            at = MENU_BOY_LEVEL_POS[l + 1];
            angle = MENU_LEVEL_DOOR_ANGLE[l + 1];
        }
        PlaceBoy(at, at, "wait");
        // The step that was cut short may have left a timed move under way. It is reset first, and
        // only then is the camera put at the door's angle.
        if (CCameraControl* camera = Camera())
            camera->ResetMenuMoveToParametor();
        CameraBack(angle);
    }
    // The doors take their clips from the saved states, so this comes after the marks. It also
    // runs when no marks are made.
    UpdateDoor();
    if (menus)
        menus->UpdateBoyPosIndex(false);
    m_tickerX = TICKER_START;
}

// ---- Drawing -------------------------------------------------------------------------

MenuPage_SelectLevel::Balloon MenuPage_SelectLevel::BalloonLayout(int width, int height, int lines)
{
    Balloon b;
    // Integer arithmetic throughout, so multiplication comes before division. Two lines of 160 x
    // 60 pixels give scales of 80 and 66 percent and the text point 265 + 76 - 184 = 157, 170 - 52
    // + 28 = 146.
    b.scaleX = width * 100 / TEXT_WIDTH;
    b.scaleY = std::max(lines * 100 / LINES_PER_PAGE, 50);
    b.textX = 265 + 95 * width / 200 - 230 * b.scaleX / 100;
    // Exactly 50 arises only from the lower limit, since one line gives 33 and two give 66. The
    // balloon is then taller than its text needs, and the text gets its own height: 20 pixels give
    // 130 + 12 = 142.
    if (b.scaleY == 50)
        b.textY = 130 + (2 * (95 * height / 100)) / 3;
    else
        b.textY = 170 - 80 * b.scaleY / 100 + 95 * height / 200;
    return b;
}

void MenuPage_SelectLevel::RenderCutScene()
{
    CMainGame* game = getGame();
    MenuManager* menus = Menus();
    StringManager* text = game->m_pStringManager;
    CLevel* level = game->m_pLevel;
    const int w = level ? level->GetCurWorld() : 0;
    const int s = m_cutSceneStep;
    const bool sixth = m_id == MENU_PAGE_SELECT_LEVEL + 5;
    ASprite* balloons = Sprite(BALLOON_SPRITE);
    ASprite* frame = Sprite(FRAME_SPRITE);

    if (menus && s >= 2 && s <= 5)
    {
        DrawAt(menus->m_pWhirlNode, 295, 115, 11.0f);
        irr::scene::ISceneNode* thrower = NodeOf(menus->m_pBoyActor);
        if (s == 4)
        {
            // The screen is 480 wide, so x 500 puts the thrower's point beyond the right edge
            // until step 5 brings him to the middle.
            DrawAt(thrower, 500, 150, 12.0f);
        }
        else if (s == 5 && thrower)
        {
            thrower->setScale(vector3df(1.5f, 1.5f, 1.5f));
            thrower->setRotation(MenuYawRotation(0.0f));
            DrawAt(thrower, 295, 115, 12.0f);
        }
    }
    if (s == 10)
    {
        PaintAnimation(balloons, 8, 180, 190);
        if (text)
            text->DrawPage(TEXT_FONT, sixth ? FINAL_LEVEL_TEXT : FIRST_VISIT_TEXT, 320, 145, TEXT_WIDTH,
                           ANCHOR_CENTRE, false, nullptr);
        PaintAnimation(frame, 0, 425, 215);
    }
    if ((s == 40 || s == 140) && text)
    {
        const int id = s == 140 ? NEW_WORLD_SPEECH + w : (sixth ? FINAL_LEVEL_SPEECH : FIRST_VISIT_SPEECH);
        const int n = std::min(LINES_PER_PAGE, m_textLineCount - m_textLine);
        // The page is measured before anything is drawn, because the balloon is scaled to it and
        // must lie beneath the text.
        const irr::core::dimension2d<int> size = text->UpdatePage(TEXT_FONT, id, TEXT_WIDTH, m_textLine, n);
        const Balloon b = BalloonLayout(size.Width, size.Height, n);
        PaintAnimation(balloons, 4, 265, 170, b.scaleX, b.scaleY);
        text->DrawPageB(TEXT_FONT, id, b.textX, b.textY, TEXT_WIDTH, m_textLine, n, ANCHOR_CENTRE, false);
        PaintAnimation(frame, 0, 35, 215);
    }
    // The ranges include the growing and shrinking steps, so the ramps are seen. The girl belongs
    // to the first range alone.
    const bool villainShown = (s >= 30 && s <= 50) || (s >= 130 && s <= 145);
    if (menus && villainShown)
    {
        DrawAt(NodeOf(menus->m_pBossActor), 322, 230, 11.0f);
        if (s <= 50)
            DrawAt(menus->m_pGirlNode, 420, 240, 11.0f);
    }

    // The two bands are 25 pixels high and cover the figures drawn so far. The skip button and its
    // caption come afterwards, so they stay visible on the upper band.
    if (menus && menus->m_pGrayTexture && game->m_pDriver)
    {
        const irr::video::SColor black(0xFF000000);
        for (const irr::core::rect<irr::s32>& band :
             {irr::core::rect<irr::s32>(0, 0, 480, 25), irr::core::rect<irr::s32>(0, 295, 480, 320)})
            game->m_pDriver->draw2DImage(menus->m_pGrayTexture, band.UpperLeftCorner, band, &band, black, false);
    }
    // The button changes frame every 150 ms while the count-down runs: from 599 to 451 it is lit,
    // from 450 to 301 it is not. The test above 0 keeps out the value for not pressed.
    const bool blink = m_skipTimer > 0 && m_skipTimer % 300 > 150;
    if (frame)
        frame->PaintFrame(blink ? 9 : 8, 3, 3, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    if (text)
        text->DrawString(CAPTION_FONT, SKIP_TEXT, 53, 10, ANCHOR_LEFT_TOP, 255, 0, 100, 100, false, false);
}
