/*
 * Shows a help book whose numbered entries each pair a painted hint with a small live
 * demonstration by models or sprites. Init loads the models the context needs and ends without an
 * entry; SetNextTutorial, or SetState when the book opens, then has Set3DAnim prepare the clips of
 * the current entry. Each Render paints the book and, once it is open, the page, the hint and the
 * demonstration, while Update moves only the two entries driven by plain time. The clip queue,
 * last clip time, start time and phase are shared by the entries, so Set3DAnim must run whenever
 * the entry changes.
 */
#include "Tutorial.h"

#include <cstdlib>

#include "ASprite.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "Scene3d.h"
#include "quaternion.h"
#include "vector2d.h"

using irr::scene::ISceneNode;
using irr::scene::ITimelineController;

// Indexed by the MODEL_ constants, and k_levelModels and k_inGameHelpModels hold the same indices,
// so the order here must match them all: index 7, for example, is the gate, and 10 to 15 are the
// six biscuits.
const int k_tutorialModelTypes[TUTORIAL_MODEL_COUNT] = {
    0,                          // hero
    61,                         // swordfish
    48,                         // fat hero
    8,                          // enemy
    23,                         // stone
    4120,                       // cannon (sprite actor)
    4110,                       // snowball (sprite actor)
    26,                         // gate
    76,                         // black hole
    88,                         // flyer
    49,   49,   49, 49, 49, 49, // biscuits
    30,                         // checkpoint
    22,   22,   22,             // bees
    4096, 4096, 4096            // diamonds (sprite actors)
};

namespace
{
// Models by their part in the demonstrations.
enum
{
    MODEL_HERO = 0,
    MODEL_SWORDFISH = 1,
    MODEL_FAT_HERO = 2,
    MODEL_ENEMY = 3,
    MODEL_STONE = 4,
    MODEL_CANNON = 5,
    MODEL_GATE = 7,
    MODEL_BLACK_HOLE = 8,
    MODEL_FLYER = 9,
    MODEL_BISCUIT = 10,
    MODEL_CHECKPOINT = 16,
    MODEL_BEE = 17
};

// Sprite banks of the game's table.
const int SPRITE_HINT = 11;
const int SPRITE_DIAMOND = 17;
const int SPRITE_SNOWBALL = 31;
const int SPRITE_CANNON = 42;

// Animations and frames of the hint bank.
const int ANIM_BOOK_OPEN = 0;
const int ANIM_BOOK_CLOSE = 1;
const int ANIM_PAGE_NARROW = 2;
const int ANIM_PAGE_WIDE = 3;
// Entry n uses animation 10 + n, so entry 8 plays animation 18.
const int ANIM_HINT_FIRST = 10;
const int FRAME_SLOPE_RIGHT = 59;
const int FRAME_SLOPE_LEFT = 60;

const float k_turn20 = 0.349066f;
const float k_turn160 = 2.792527f;
const float k_turn180 = 3.14159265f;
const float k_degToRad = 3.14159265f / 180.0f;

//! Models the HUD's instance loads for the level being played.
struct LevelModels
{
    int world;
    int stage;
    int models[8];
    // How many of models count. The unused tail is zero, which is also the hero's index, so
    // reading past count would load the hero as well.
    int count;
};
// A level without a row loads no models. World 1, stage 2 loads the hero and the cannon.
const LevelModels k_levelModels[] = {
    {0, 0, {0, 3, 4, 7, 16, 17, 18, 19}, 8},
    {0, 1, {0}, 1},
    {1, 0, {1}, 1},
    {1, 2, {0, 5}, 2},
    {2, 0, {2, 10, 11, 12, 13, 14, 15}, 7},
    {3, 0, {0}, 1},
    {4, 0, {0, 8}, 2},
    {4, 1, {0, 9}, 2},
};

//! The help of the pause menu shows entries 0-8, whose models these are.
const int k_inGameHelpModels[] = {0, 3, 4, 7};

bool IsWide(int entry)
{
    // These five have no hint animation on their page; entry 18 has none either but keeps the
    // narrow page.
    return entry == 4 || entry == 5 || entry == 10 || entry == 15 || entry == 17;
}

bool HintLoops(int entry)
{
    switch (entry)
    {
    case 0: case 1: case 2: case 3: case 6: case 7: case 9: case 11: case 12: case 14: case 16:
        return true;
    default:
        return false;
    }
}

// Hints that play once and are rewound by RenderBook, which tells it the exact frame on which the
// hero's clip must start over too.
bool HintRestarts(int entry)
{
    return entry == 8 || entry == 13;
}

ASprite* SpriteOf(int index)
{
    ASprite** table = getGame()->m_pSprites;
    return table ? table[index] : nullptr;
}

// Must hold before m_pAnimCurrent is indexed with anim: the bank is there, the number is in range
// and the frame table exists.
bool HasAnim(const ASprite* sprite, int anim)
{
    return sprite && anim >= 0 && anim < sprite->m_nAnims && sprite->m_pAnimCurrent;
}

void PaintAnim(ASprite* sprite, int anim, int x, int y, bool loop, int scale, int alpha)
{
    if (sprite)
        sprite->PaintAnimation(anim, x, y, 0, loop, scale, scale, 0, 0, alpha, nullptr);
}

int MenuCategory()
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    return menus ? menus->m_category : MENU_CATEGORY_MAIN;
}

unsigned int Now()
{
    return GetCurrentTimeMiliseconds();
}
} // namespace

// Loads nothing; the null nodes let Init start with ReleaseModels even on its first call.
Tutorial::Tutorial(bool inMenu)
    : m_inMenu(inMenu), m_curTutorial(-1), m_bookState(DYNAMIC_BOOK_INIT), m_lastClipTime(0), m_clipQueue{0, 0, 0},
      m_clipQueuePos(0), m_clipQueueLength(0), m_startTime(-1), m_turnAngle(0), m_phaseStart(0), m_phase(0),
      m_slopeTimer(0)
{
    for (int i = 0; i < TUTORIAL_MODEL_COUNT; ++i)
    {
        m_nodes[i] = nullptr;
        m_timelines[i] = nullptr;
        m_isNeeded[i] = false;
    }
}

Tutorial::~Tutorial()
{
    ReleaseModels();
}

void Tutorial::ReleaseModels()
{
    for (int i = 0; i < TUTORIAL_MODEL_COUNT; ++i)
    {
        // The model carries the tutorial's own reference: detached from
        // wherever it hangs (the interface queue, a scene), that reference
        // is the last, whether or not the scene still exists.
        if (m_nodes[i] && m_nodes[i]->getParent())
            m_nodes[i]->remove();
        DeleteSceneNode(m_nodes[i]);
        // Cleared together with its model, so that Play, StartOn and ClipPassed skip it from now
        // on.
        m_timelines[i] = nullptr;
    }
}

// Can be called again, since the old models go first. In a menu the pause help gets its four
// models and the other help gets all of them; during play the current world and stage decide.
void Tutorial::Init()
{
    CMainGame* game = getGame();
    ReleaseModels();
    for (int i = 0; i < TUTORIAL_MODEL_COUNT; ++i)
        m_isNeeded[i] = false;

    if (m_inMenu)
    {
        if (MenuCategory() == MENU_CATEGORY_IN_GAME)
            for (int model : k_inGameHelpModels)
                m_isNeeded[model] = true;
        else
            for (int i = 0; i < TUTORIAL_MODEL_COUNT; ++i)
                m_isNeeded[i] = true;
    }
    else if (game->m_pLevel)
    {
        const int world = game->m_pLevel->GetCurWorld();
        const int stage = game->m_pLevel->GetCurLevel();
        for (const LevelModels& row : k_levelModels)
            if (row.world == world && row.stage == stage)
                for (int k = 0; k < row.count; ++k)
                    m_isNeeded[row.models[k]] = true;
    }

    game->LoadSprite(SPRITE_HINT);
    if (m_inMenu)
    {
        game->LoadSprite(SPRITE_CANNON);
        game->LoadSprite(SPRITE_SNOWBALL);
        game->LoadSprite(SPRITE_DIAMOND);
    }

    Scene3d* scene = game->m_pScene;
    for (int i = 0; i < TUTORIAL_MODEL_COUNT && scene; ++i)
    {
        // Entries may still name a model that was skipped: Play, Turn and Show do nothing when the
        // timeline or node is null.
        if (!m_isNeeded[i])
            continue;
        // The whole model is kept and drawn: a mesh node taken out of it
        // would leave its skeleton, its scale and its clock behind.
        ISceneNode* mesh = nullptr;
        scene->LoadMeshSceneNode(k_tutorialModelTypes[i], m_timelines[i], mesh, m_nodes[i]);
        // Hides one named part of the hero; a model without that part stays as it is.
        if (i == MODEL_HERO && m_nodes[i])
            if (ISceneNode* hand = m_nodes[i]->getSceneNodeFromName("dick"))
                hand->setVisible(false);
    }
    Reset();
}

// Entry -1 fails ValidEntry, so nothing is drawn until an entry is chosen and the book state
// changes. The loaded models stay, and the empty queue turns NextQueuedClip into a no-op.
void Tutorial::Reset()
{
    m_clipQueueLength = 0;
    m_curTutorial = -1;
    m_bookState = DYNAMIC_BOOK_INIT;
    m_clipQueuePos = 0;
}

int Tutorial::EntryCount() const
{
    return MenuCategory() == MENU_CATEGORY_IN_GAME ? TUTORIAL_IN_GAME_ENTRY_COUNT : TUTORIAL_ENTRY_COUNT;
}

bool Tutorial::ValidEntry() const
{
    // The book writes its way-point parameter here unchecked; the help of
    // the pause menu has models for its own entries only.
    const int count = m_inMenu ? EntryCount() : TUTORIAL_ENTRY_COUNT;
    // Rejects the -1 left by Reset as well as numbers past the end.
    return m_curTutorial >= 0 && m_curTutorial < count;
}

// Pixels added to every y the book and its demonstrations use: in the pause menu the book sits at
// 140 instead of 120.
int Tutorial::Offset() const
{
    return MenuCategory() == MENU_CATEGORY_IN_GAME ? 20 : 0;
}

void Tutorial::Update(unsigned int dt)
{
    if (m_curTutorial == 17)
    {
        // Degrees, falling by 0.3 for each millisecond and cut to a whole number: a dt of 40 takes
        // off 12, so 5 becomes -7 and wraps to 353.
        m_turnAngle -= (int)(dt * 0.3);
        if (m_turnAngle < 0)
            m_turnAngle += 360;
    }
    else if (m_curTutorial == 18)
    {
        // The sign says which slope is showing and the size how long it has been showing, so a
        // negative timer counts further down.
        if (m_slopeTimer < 0)
            m_slopeTimer -= (int)dt;
        else
            m_slopeTimer += (int)dt;
        // Restarts at -1 or 1 rather than 0, because RenderSlope reads 0 as the first slope and
        // the sign has to survive the change.
        if (m_slopeTimer > 1499)
            m_slopeTimer = -1;
        else if (m_slopeTimer < -1499)
            m_slopeTimer = 1;
    }
}

void Tutorial::SetNextTutorial(bool next)
{
    // Wraps at both ends. After Reset the entry is -1, so a step forward gives entry 0 and a step
    // back gives the last one.
    const int count = EntryCount();
    if (next)
    {
        if (++m_curTutorial >= count)
            m_curTutorial = 0;
    }
    else if (--m_curTutorial < 0)
    {
        m_curTutorial = count - 1;
    }
    Set3DAnim();
}

void Tutorial::SetState(DYNAMIC_BOOK_STATE state)
{
    // The entry has to be set before the book is opened, because Set3DAnim does nothing for an
    // invalid one.
    if (state == DYNAMIC_BOOK_OPEN)
        Set3DAnim();
    m_bookState = state;
}

// Takes a clip as ended when its time has not moved forward since the last call, which covers both
// a clip stopped at its end and a looping one that jumped back. With 900 stored, a time of 933 is
// stored and gives false; 933 again gives true. The stored time is shared, so a second call before
// the clock moves also answers true, and the answer stays true until StartOn or a later time.
bool Tutorial::ClipPassed(ITimelineController* timeline)
{
    if (!timeline)
        return false;
    if (timeline->CurrentTime > m_lastClipTime)
    {
        m_lastClipTime = timeline->CurrentTime;
        return false;
    }
    return true;
}

bool Tutorial::AnimCurClipEnd()
{
    return ClipPassed(m_timelines[MODEL_HERO]);
}

// Sets the time ClipPassed compares with to the start of the current clip. Call it after setClip:
// clips begin at different times on one timeline, and the old clip's time could make the new one
// look finished.
void Tutorial::StartOn(int model)
{
    if (m_timelines[model])
        m_lastClipTime = m_timelines[model]->getCurrentClipStart();
}

void Tutorial::Play(int model, const char* clip, bool loop)
{
    if (ITimelineController* timeline = m_timelines[model])
    {
        timeline->setClip(clip);
        timeline->setLoop(loop);
    }
}

void Tutorial::Turn(int model, float radians)
{
    if (!m_nodes[model])
        return;
    // A rotation about z only. It replaces the node's rotation, so repeated calls do not add up.
    irr::core::quaternion q(0.0f, 0.0f, radians);
    q.normalize();
    m_nodes[model]->setRotation(q);
}

void Tutorial::Show(int model, int x, int y, float depth)
{
    Scene3d* scene = getGame()->m_pScene;
    if (!m_nodes[model] || !scene)
        return;
    // The pixel position is turned into a world position on each draw.
    m_nodes[model]->setPosition(scene->ConvertScreen2World(x, y, depth));
    scene->DrawSingleMesh(m_nodes[model], 1);
}

void Tutorial::NextQueuedClip()
{
    if (m_clipQueueLength <= 0)
        return;
    // With three clips the position runs 0, 1, 2 and back to 0.
    if (++m_clipQueuePos >= m_clipQueueLength)
        m_clipQueuePos = 0;
    if (m_timelines[MODEL_HERO])
        m_timelines[MODEL_HERO]->setClip(m_clipQueue[m_clipQueuePos]);
    StartOn(MODEL_HERO);
}

// Sets the clips, turns and timers that RenderDemonstration relies on for the current entry.
// Models are shared between entries, so each case sets what an earlier entry may have left
// different.
void Tutorial::Set3DAnim()
{
    if (!ValidEntry())
        return;
    ITimelineController* hero = m_timelines[MODEL_HERO];
    switch (m_curTutorial)
    {
    case 0:
        Play(MODEL_HERO, "walk", true);
        break;
    case 1:
        Play(MODEL_HERO, "tutorial_jump", true);
        Turn(MODEL_HERO, k_turn20);
        break;
    case 2:
        // The queue holds clip indices. The -1 stored without a hero is not played, since the
        // queue is only used on an existing hero timeline.
        m_clipQueue[0] = hero ? hero->getClipIndex("idle") : -1;
        m_clipQueue[1] = hero ? hero->getClipIndex("attack") : -1;
        // The third clip repeats the idle one but has its own position, which is how the drawing
        // code knows the attack is over.
        m_clipQueue[2] = m_clipQueue[0];
        m_clipQueuePos = 0;
        m_clipQueueLength = 3;
        // Without looping the time stands still at the end of a clip, which ClipPassed needs to
        // see.
        if (hero)
            hero->setLoop(false);
        Play(MODEL_ENEMY, "idle", true);
        Turn(MODEL_HERO, k_turn20);
        StartOn(MODEL_HERO);
        break;
    case 3:
        Play(MODEL_HERO, "tutorial_rejump", true);
        Turn(MODEL_HERO, k_turn20);
        StartOn(MODEL_HERO);
        m_startTime = Now();
        break;
    case 4:
        m_clipQueue[0] = hero ? hero->getClipIndex("jump_begin_fall_1") : -1;
        m_clipQueue[1] = hero ? hero->getClipIndex("fall") : -1;
        m_clipQueuePos = 0;
        m_clipQueueLength = 2;
        if (hero)
            hero->setLoop(false);
        Play(MODEL_ENEMY, "idle", true);
        Turn(MODEL_HERO, k_turn20);
        Turn(MODEL_ENEMY, k_turn160);
        StartOn(MODEL_HERO);
        // The fall is timed from here, so it starts from the top each time the entry is chosen.
        m_startTime = Now();
        break;
    case 5:
    case 10:
    case 15:
        Play(MODEL_HERO, "wait", true);
        Turn(MODEL_HERO, k_turn20);
        break;
    case 6:
        Play(MODEL_GATE, "idle", true);
        Turn(MODEL_GATE, k_turn20);
        break;
    case 7:
        Play(MODEL_HERO, "cap_floating", true);
        Turn(MODEL_HERO, k_turn20);
        break;
    case 8:
        Play(MODEL_HERO, "tutorial_fallhip", false);
        Turn(MODEL_HERO, k_turn20);
        break;
    case 9:
        Play(MODEL_SWORDFISH, "swim", true);
        Turn(MODEL_SWORDFISH, k_turn20);
        // Phase 0 matches none of the hint frames that move the swordfish, so the first such frame
        // starts a fresh movement.
        m_phase = 0;
        m_phaseStart = 0;
        break;
    case 11:
        Play(MODEL_FAT_HERO, "hit_cookie", true);
        Turn(MODEL_FAT_HERO, k_turn20);
        break;
    case 12:
        Play(MODEL_HERO, "cast", false);
        Turn(MODEL_HERO, k_turn160);
        break;
    case 13:
        Play(MODEL_HERO, "tutorial_slowdown", false);
        Turn(MODEL_HERO, k_turn20);
        break;
    case 14:
        Play(MODEL_HERO, "tutorial_jumpout", true);
        Turn(MODEL_HERO, k_turn20);
        Play(MODEL_BLACK_HOLE, "idle", true);
        m_startTime = Now();
        break;
    case 16:
        for (int bee = MODEL_BEE; bee < MODEL_BEE + 3; ++bee)
            Play(bee, "dead", false);
        // Phase 0 stands for the clip just set on all three bees; the first bee's timeline then
        // times the changes for the group.
        m_phase = 0;
        StartOn(MODEL_BEE);
        break;
    case 18:
        // Starts at the top of the first slope.
        m_slopeTimer = 0;
        break;
    // Entry 17 needs no clip, as Update turns its checkpoint.
    default:
        break;
    }
}

// Moves the book from closing to closed by itself once the closing animation ends; no other change
// of state happens here.
void Tutorial::Render()
{
    if (m_bookState == DYNAMIC_BOOK_INIT || m_bookState == DYNAMIC_BOOK_CLOSED || !ValidEntry())
        return;
    const int entry = m_curTutorial;
    const int off = Offset();
    const bool wide = IsWide(entry);
    ASprite* hint = SpriteOf(SPRITE_HINT);
    const int bookX = wide ? 162 : 115;

    if (m_bookState == DYNAMIC_BOOK_CLOSING)
    {
        // Without the bank there is nothing left to close.
        if (!hint || hint->AnimationFinished(ANIM_BOOK_CLOSE))
            m_bookState = DYNAMIC_BOOK_CLOSED;
        else
            PaintAnim(hint, ANIM_BOOK_CLOSE, bookX, 120 + off, false, 100, 255);
        return;
    }
    // Painted while the book is opening and also beneath the open page.
    PaintAnim(hint, ANIM_BOOK_OPEN, bookX, 120 + off, false, 100, 255);
    if (m_bookState != DYNAMIC_BOOK_OPEN)
        return;
    RenderBook(hint, entry, wide, off);
}

void Tutorial::RenderBook(ASprite* hint, int entry, bool wide, int off)
{
    // In play the page is half see-through, so the level stays visible behind it.
    PaintAnim(hint, wide ? ANIM_PAGE_WIDE : ANIM_PAGE_NARROW, wide ? 192 : 145, 2 + off, false, 100,
              m_inMenu ? 255 : 140);

    const int hintAnim = ANIM_HINT_FIRST + entry;
    const int hintX = entry == 16 ? 240 : 225;
    bool restarted = false;
    if (HintLoops(entry))
    {
        PaintAnim(hint, hintAnim, hintX, 67 + off, true, 100, 255);
    }
    else if (HintRestarts(entry))
    {
        // HasAnim comes first because the frame table is written right after. The rewind is
        // reported for this one frame only, so the hero's clip is restarted once per run of the
        // hint.
        if (HasAnim(hint, hintAnim) && hint->AnimationFinished(hintAnim))
        {
            hint->m_pAnimCurrent[hintAnim] = 0;
            restarted = true;
        }
        PaintAnim(hint, hintAnim, hintX, 67 + off, false, 100, 255);
    }
    // Read after painting, so the demonstration follows the hint's current frame. A value of -1
    // matches no frame, which leaves the hero of entry 0 and the swordfish of entry 9 unmoved.
    const int hintFrame = HasAnim(hint, hintAnim) ? hint->m_pAnimCurrent[hintAnim] : -1;

    if (entry == 18)
        RenderSlope(hint, off);
    else
        RenderDemonstration(entry, hintFrame, restarted, off);
}

// Draws one frame of the entry's scene; off shifts all of it down. Movement is worked out anew
// from clip time, elapsed time or the hint's frame, so it does not depend on the frame rate.
void Tutorial::RenderDemonstration(int entry, int hintFrame, bool restarted, int off)
{
    ITimelineController* hero = m_timelines[MODEL_HERO];
    const unsigned int now = Now();
    switch (entry)
    {
    case 0:
        // The hero turns on hint frames 1 and 3 and keeps his last direction on the others.
        if (hintFrame == 1)
            Turn(MODEL_HERO, k_turn160);
        else if (hintFrame == 3)
            Turn(MODEL_HERO, k_turn20);
        Show(MODEL_HERO, 320, 88 + off);
        break;
    case 1:
        Show(MODEL_HERO, 320, 102 + off);
        break;
    case 2:
        if (ClipPassed(hero))
            NextQueuedClip();
        Show(MODEL_HERO, 295, 88 + off);
        // Once the attack clip has passed, the stone stands where the enemy was; when the queue
        // wraps to 0 the enemy is back.
        if (m_clipQueuePos == 2)
        {
            Show(MODEL_STONE, 345, 88 + off);
        }
        else
        {
            // Set on each draw because entry 4 leaves the same enemy model turned by 160 degrees.
            Turn(MODEL_ENEMY, k_turn180);
            Show(MODEL_ENEMY, 345, 88 + off);
        }
        break;
    case 3:
    {
        int d = 0;
        if (hero)
        {
            const int t = hero->CurrentTime - hero->getCurrentClipStart();
            // Moves the hero 60 pixels over the first 1200 ms of the clip, then holds him there:
            // at 600 ms d is 30 and he stands at x 335.
            d = t < 1200 ? t * 60 / 1200 : 60;
        }
        if (ClipPassed(hero))
        {
            m_startTime = now;
            // Without this the late time of the last run would stay stored, and the hero would
            // stay at the start until the clip passed it again.
            StartOn(MODEL_HERO);
            d = 0;
        }
        Show(MODEL_HERO, 305 + d, 102 + off);
        break;
    }
    case 4:
    {
        const float e = (float)((int64_t)now - m_startTime);
        // One round lasts 1500 ms. In the first 500 the hero drops from (262, 57) towards (277,
        // 79), being at (269, 68) after 250 ms; then only the enemy is drawn until the round
        // restarts.
        if (e < 500.0f)
        {
            // The position test keeps the queue from wrapping, so the hero stays in the falling
            // clip until the restart.
            if (ClipPassed(hero) && m_clipQueuePos < m_clipQueueLength - 1)
                NextQueuedClip();
            Show(MODEL_HERO, 262 + (int)(15.0f * e / 500.0f), 57 + (int)(22.0f * e / 500.0f) + off);
        }
        else if (e > 1500.0f)
        {
            m_startTime = now;
            m_clipQueuePos = 0;
            if (hero)
                hero->setClip(m_clipQueue[0]);
            StartOn(MODEL_HERO);
        }
        Show(MODEL_ENEMY, 287, 112 + off);
        break;
    }
    case 5:
        Show(MODEL_HERO, 287, 72 + off);
        Show(MODEL_STONE, 287, 112 + off);
        break;
    case 6:
        Show(MODEL_GATE, 320, 107 + off);
        break;
    case 7:
        Show(MODEL_HERO, 320, 117 + off);
        break;
    case 8:
        // The hint has just been rewound, so the hero's clip starts over with it.
        if (restarted && hero)
            hero->setClip("tutorial_fallhip");
        Show(MODEL_HERO, 295, 102 + off);
        break;
    case 9:
    {
        int dx = 0, dy = 0;
        if (hintFrame == 1 || hintFrame == 3 || hintFrame == 5 || hintFrame == 7)
        {
            // Each new moving frame restarts the clock, so every movement begins from the centre
            // at (330, 82). On the even frames the offsets stay 0 and the swordfish is back there.
            if (hintFrame != m_phase)
            {
                m_phase = hintFrame;
                m_phaseStart = (int32_t)now;
            }
            // About 30 pixels in 667 ms: after 500 ms v is 22. The frame then picks the direction:
            // 1 up, 3 down, 5 left, 7 right.
            const int v = (int)((double)((int64_t)now - m_phaseStart) * 30 / 666.667);
            if (hintFrame == 1)
                dy = -v;
            else if (hintFrame == 3)
                dy = v;
            else if (hintFrame == 5)
            {
                dx = -v;
                Turn(MODEL_SWORDFISH, k_turn160);
            }
            else
            {
                dx = v;
                Turn(MODEL_SWORDFISH, k_turn20);
            }
        }
        Show(MODEL_SWORDFISH, 330 + dx, 82 + dy + off, 22.0f);
        break;
    }
    case 10:
        Show(MODEL_HERO, 287, 75 + off);
        Show(MODEL_CANNON, 287, 102 + off);
        break;
    case 11:
    {
        // Two columns of three, in the order of the biscuit models.
        static const int biscuits[6][2] = {{333, 52}, {356, 52}, {333, 74}, {356, 74}, {333, 96}, {356, 96}};
        Show(MODEL_FAT_HERO, 300, 92 + off);
        for (int k = 0; k < 6; ++k)
            Show(MODEL_BISCUIT + k, biscuits[k][0], biscuits[k][1] + off);
        break;
    }
    case 12:
    {
        const int64_t e = (int64_t)now - m_startTime;
        int o = 0;
        // A round is 1500 ms. The snowball waits 400 ms at x 340, then flies 60 pixels left over
        // the remaining 1100: at 950 ms o is 30 and it is at 310. The restart puts it back and
        // casts again.
        if (e > 1500)
        {
            m_startTime = now;
            if (hero)
                hero->setClip("cast");
        }
        else if (e > 400)
        {
            o = (int)(60 * (e - 400) / 1100);
        }
        Show(MODEL_HERO, 355, 92 + off);
        if (ASprite* snowball = SpriteOf(SPRITE_SNOWBALL))
            snowball->PaintFrame(0, 340 - o, 77 + off, 0, 0, 0, 255, 0, 80, 80, 0, 0, nullptr, nullptr);
        break;
    }
    case 13:
        if (restarted && hero)
            hero->setClip("tutorial_slowdown");
        Show(MODEL_HERO, 275, 92 + off);
        break;
    case 14:
        Show(MODEL_HERO, 315, 92 + off);
        Show(MODEL_BLACK_HOLE, 295, 87 + off);
        break;
    case 15:
        Show(MODEL_HERO, 287, 62 + off);
        Show(MODEL_FLYER, 287, 110 + off);
        break;
    case 16:
    {
        static const int bees[3][2] = {{332, 47}, {359, 42}, {352, 57}};
        const char* clip = nullptr;
        // Only the first bee is timed. When its clip passes, clip becomes non-null for this frame
        // and the other two switch along with it.
        if (ClipPassed(m_timelines[MODEL_BEE]))
        {
            m_phase = m_phase == 0 ? 1 : 0;
            clip = m_phase == 1 ? "idle" : "dead";
            m_timelines[MODEL_BEE]->setClip(clip);
            StartOn(MODEL_BEE);
        }
        for (int k = 0; k < 3; ++k)
        {
            if (clip && k > 0 && m_timelines[MODEL_BEE + k])
                m_timelines[MODEL_BEE + k]->setClip(clip);
            Turn(MODEL_BEE + k, k_turn180);
            Show(MODEL_BEE + k, bees[k][0], bees[k][1] + off, 32.0f);
        }
        break;
    }
    case 17:
        // Update counts in degrees, Turn takes radians.
        Turn(MODEL_CHECKPOINT, (float)m_turnAngle * k_degToRad);
        Show(MODEL_CHECKPOINT, 282, 82 + off);
        break;
    default:
        break;
    }
}

// Draws one of two mirrored slopes and three diamonds sliding down it, all placed from the timer
// that Update swings between positive and negative.
void Tutorial::RenderSlope(ASprite* hint, int off)
{
    // A timer of exactly 0 (before the first update) counts as the first slope.
    const int t = m_slopeTimer;
    const bool right = t >= 0;
    // A direction 30 degrees below the horizontal, as screen y grows downwards. Its length is 1,
    // so distances along the slope are in pixels: the 125 pixel line from (270, 40) ends at (378,
    // 102).
    irr::core::vector2df u(right ? 0.866025f : -0.866025f, 0.5f);
    u.normalize();
    const float px = right ? 270.0f : 375.0f;
    const float py = 40.0f;

    if (hint)
        hint->PaintFrame(right ? FRAME_SLOPE_RIGHT : FRAME_SLOPE_LEFT, 180, 30 + off, 0, 0, 0, 255, 0, 100, 100, 0, 0,
                         nullptr, nullptr);
    if (irr::video::IVideoDriver* driver = getGame()->m_pDriver)
        driver->draw2DLine(irr::core::position2d<irr::s32>((int)px, (int)py + off),
                           irr::core::position2d<irr::s32>((int)(px + 125.0f * u.X), (int)(py + 125.0f * u.Y + off)),
                           irr::video::SColor(0xFF000000));

    ASprite* diamond = SpriteOf(SPRITE_DIAMOND);
    // The leading diamond is 30 pixels ahead of the last: at a timer of 1000 they are 60, 75 and
    // 90 pixels along. At 1499 the leader is just under 120, so it stays on the 125 pixel line.
    const float s = 0.06f * (float)std::abs(t);
    for (int k = 0; k < 3; ++k)
    {
        const float along = s + 15.0f * (float)k;
        PaintAnim(diamond, 0, (int)(px + along * u.X), (int)(py + along * u.Y) + off, true, 35, 255);
    }
}
