// Level scripts and cut-scenes on writer-made levels: how a script runs
// and stops, every action type, the cut-scene's step per frame (waits,
// dialogue pages, skips, stars, focus, transition), its end in the
// playable levels and in the opening and ending, bad indices from the
// file, and a whole cut-scene that moves an actor and shows a dialogue.

#include "ASprite.h"
#include "ActorFactory.h"
#include "ActorFlags.h"
#include "BitmapFontWriter.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CTrailerActor.h"
#include "Folders.h"
#include "HUD.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IrrlichtDevice.h"
#include "LZMAFile.h"
#include "LevelContext.h"
#include "LevelResource.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"
#include "SpriteBankWriter.h"
#include "StringManager.h"
#include "TextFiles.h"
#include "UserData.h"
#include "WaypointKinds.h"
#include "irrMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

//! Stands for the cut-scene actor and the other actors a script reaches:
//! it follows its manual move and counts its re-initialisations.
class Puppet : public CDynamicObject
{
public:
    explicit Puppet(int typeId) : CDynamicObject(typeId) {}
    void Update(long dt) override
    {
        if (m_ManualMoveTime >= 0)
            UpdateManualMove(dt);
    }
    void ReInit() override
    {
        ++reinits;
        CDynamicObject::ReInit();
    }
    int reinits = 0;
};

CDynamicObject* MakePuppet(const ActorRecipe& r)
{
    return new Puppet(r.typeId);
}

// Way-point indices of the test level.
enum
{
    WP_INDEX_PLAYER = 0,
    WP_INDEX_PATH = 1,
    WP_INDEX_PUPPET = 2, // kind 56, the cut-scene actor
    WP_INDEX_MOB = 3,
    WP_INDEX_BEE = 4, // a boss the cut-scene hides
    WP_INDEX_FROM = 5,
    WP_INDEX_TO = 6,
    WP_COUNT = 7
};

const vector3df k_puppetPos(5, 0, 0), k_mobPos(8, 0, 0), k_fromPos(1, 2, 3), k_toPos(4, 6, 3);

//! The test level: the player, his path, a cut-scene actor, a mob, a
//! boss and two bare points; scripts are the caller's.
formats::LevelFiles ScriptLevel(int level = 0)
{
    formats::LevelFiles files(level);
    auto& e = files.level.entry;
    e.waypoint(10, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(11, {0, 30, 0}).kindIs(WP_PATH_POINT);
    e.waypoint(12, {5, 0, 0}).kindIs(WP_TRAILER_ACTOR);
    e.waypoint(13, {8, 0, 0}).kindIs(WP_MOB);
    e.waypoint(14, {9, 0, 0}).kindIs(WP_BOSS_BEE);
    e.waypoint(15, {1, 2, 3}).kindIs(WP_PATH_POINT);
    e.waypoint(16, {4, 6, 3}).kindIs(WP_PATH_POINT);
    return files;
}

//! The next script row of the level. The ids start at 100: the script
//! with id 0 would run at load.
formats::LevelScript& Row(formats::LevelFiles& files)
{
    auto& e = files.level.entry;
    return e.script(static_cast<int16_t>(100 + e.scripts.size()));
}

//! A loaded test level.
struct Loaded
{
    //! The puppet stands in for the kinds given; the creators it replaced
    //! come back at the end.
    explicit Loaded(const formats::LevelFiles& files, int level = -1,
                    const std::vector<int>& puppets = {WP_TRAILER_ACTOR, WP_MOB, WP_BOSS_BEE})
    {
        LevelContext::Options options;
        options.level = level >= 0 ? level : files.level.level;
        bench.reset(new LevelContext(files, options));
        if (!bench->ok())
            return;
        for (int kind : puppets)
        {
            replaced.push_back({kind, FindActorCreator(kind)});
            RegisterActorCreator(kind, &MakePuppet);
        }
        CLevel& l = bench->level();
        l.m_nLoadStep = 0;
        int result = 0;
        for (int calls = 0; result == 0 && calls < 100; ++calls)
            result = l.DoLoad();
        ok = result == 1;
        // The test classes have no model: a bare node to show and hide,
        // held as a model's root is.
        irr::scene::ISceneManager* smgr = bench->device()->getSceneManager();
        for (irr::u32 i = 0; i < l.m_Actors.size(); ++i)
            if (Puppet* p = dynamic_cast<Puppet*>(l.m_Actors[i]))
                if (!p->m_pNode && (p->m_pNode = smgr->addEmptySceneNode(nullptr, -1)))
                    p->m_pNode->grab();
        SoundRecorder::clear();
    }

    ~Loaded()
    {
        bench.reset();
        for (const auto& r : replaced)
            RegisterActorCreator(r.first, r.second);
    }

    CLevel& level() { return bench->level(); }
    CBoy* boy() { return dynamic_cast<CBoy*>(level().m_pPlayer); }
    Puppet* actor(int wpIndex) { return actorAs<Puppet>(wpIndex); }
    template <class T>
    T* actorAs(int wpIndex)
    {
        CLevel& l = level();
        return l.FindObjAs<T>(l.GetObjUidOnWaypiont(l.m_Resource.m_pWaypoints[wpIndex].id));
    }
    std::unique_ptr<LevelContext> bench;
    bool ok = false;
    std::vector<std::pair<int, ActorCreator>> replaced;
};

//! The messages waiting in an actor's inbox.
std::vector<MsgObject> Inbox(const CDynamicObject& a)
{
    std::vector<MsgObject> out;
    for (int i = a.m_InboxRead; i != a.m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        out.push_back(a.m_Inbox[i]);
    return out;
}

void ExpectNear(const vector3df& got, const vector3df& want)
{
    EXPECT_NEAR(got.X, want.X, 1e-3f);
    EXPECT_NEAR(got.Y, want.Y, 1e-3f);
    EXPECT_NEAR(got.Z, want.Z, 1e-3f);
}

std::vector<SoundCall> CallsOf(SoundCall::Op op)
{
    std::vector<SoundCall> out;
    for (const SoundCall& c : SoundRecorder::calls())
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<int> MusicPlayed()
{
    std::vector<int> ids;
    for (const SoundCall& c : CallsOf(SoundCall::PlayMusic))
        ids.push_back(c.id);
    return ids;
}

// ---- Running and stopping a script ----

// Outside a cut-scene a row runs to its end in one call; a cut-scene begin
// stops the call, and from then on one action starts per advance.
TEST(LevelScript, RunsWholeRowsOrOneActionPerAdvance)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CAMERA_MODE, {CAM_FIXED})
        .action(SCRIPT_ACT_SOUND, {2, 1})
        .action(SCRIPT_ACT_MUSIC, {3, 2});
    Row(files)
        .action(SCRIPT_ACT_SOUND, {0, -1})
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_SOUND, {4, 1})
        .action(SCRIPT_ACT_MUSIC, {96})
        .action(SCRIPT_ACT_CUTSCENE_END);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();

    level.RunScript(0, true);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_FIXED);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{12});
    EXPECT_EQ(CallsOf(SoundCall::Play)[0].loops, 1);
    EXPECT_EQ(MusicPlayed(), std::vector<int>{91});
    EXPECT_EQ(CallsOf(SoundCall::PlayMusic)[0].loops, 2);
    EXPECT_EQ(level.m_nCurScript, 0);
    EXPECT_EQ(level.m_nCurAction, 2);
    EXPECT_EQ(level.m_nCurActionType, SCRIPT_ACT_MUSIC);
    EXPECT_FALSE(level.m_bInCutScene);

    SoundRecorder::clear();
    level.RunScript(1, true);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{19});
    EXPECT_TRUE(level.m_bInCutScene);
    EXPECT_EQ(level.m_nCurAction, 1);
    // Each step starts the next action: the sound, the music, the end.
    level.UpdateTrailer(33);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{19, 156}));
    EXPECT_TRUE(MusicPlayed().empty());
    EXPECT_EQ(level.m_nCurAction, 2);
    level.UpdateTrailer(33);
    EXPECT_EQ(MusicPlayed(), std::vector<int>{96});
    EXPECT_EQ(level.m_nCurAction, 3);
    EXPECT_TRUE(level.m_bInCutScene);
    level.UpdateTrailer(33);
    EXPECT_EQ(level.m_nCurAction, 4);
    EXPECT_FALSE(level.m_bInCutScene);
    EXPECT_EQ(run.boy()->m_Motion, MOTION_IDLE);
}

// Leaving a trigger's area stops the sounds its row loops with p2 = 1 and
// runs nothing; a sound already playing is not started again.
TEST(LevelScript, StoppingARowStopsOnlyItsMarkedSounds)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_SOUND, {1, -1, 1})
        .action(SCRIPT_ACT_SOUND, {2, -1, 0})
        .action(SCRIPT_ACT_SOUND, {3, -1})
        .action(SCRIPT_ACT_CAMERA_MODE, {CAM_FIXED});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    level.m_Camera.SetControl(CAM_TARGET, true);

    level.RunScript(0, false);
    EXPECT_EQ(SoundRecorder::calls().size(), 1u);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, 26), 1);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_TARGET);
    EXPECT_EQ(level.m_nCurScript, 0);

    level.RunScript(0, true);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{26, 12, 28}));
    EXPECT_EQ(CallsOf(SoundCall::Play)[0].loops, -1);
    level.RunScript(0, true);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{26, 12, 28}));
}

// Inside a cut-scene: at the row's last action (or past the end of a
// shorter row) the index returns to 0 and nothing runs.
TEST(LevelScript, CutSceneIndexWrapsAtTheLastAction)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files).action(SCRIPT_ACT_SOUND, {0}).action(SCRIPT_ACT_SOUND, {1}).action(
        SCRIPT_ACT_SOUND, {2});
    Row(files).action(SCRIPT_ACT_SOUND, {3});
    Row(files);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    level.m_bInCutScene = true;

    const struct
    {
        int row, current, wantIndex, wantSound;
    } cases[] = {
        {0, 2, 0, -1},  // the last action
        {0, -1, 0, 19}, // not started: the first
        {0, 0, 1, 26},  // the next
        {1, 2, 0, -1},  // past a shorter row
        {1, 0, 0, -1},
        {2, -1, 0, -1}, // an empty row
    };
    for (const auto& c : cases)
    {
        SoundRecorder::clear();
        level.m_nCurAction = c.current;
        level.RunScript(c.row, false);
        EXPECT_EQ(level.m_nCurAction, c.wantIndex) << c.row << " at " << c.current;
        EXPECT_EQ(SoundRecorder::played(), c.wantSound < 0 ? std::vector<int>{} : std::vector<int>{c.wantSound})
            << c.row << " at " << c.current;
        EXPECT_EQ(level.m_nCurScript, c.row);
    }
}

// ---- The actions ----

// The player's script message carries p0 in the bits of its first word; the
// hurt message carries his position and the strong mark for p0 = 1; the
// actor message goes from the player to the actor of the way point.
TEST(LevelScript, MessagesToThePlayerAndTheActors)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files).action(SCRIPT_ACT_PLAYER_MSG, {7}).action(SCRIPT_ACT_HURT_PLAYER, {1}).action(
        SCRIPT_ACT_HURT_PLAYER, {0});
    Row(files).action(SCRIPT_ACT_ACTOR_MSG, {WP_INDEX_MOB}).action(SCRIPT_ACT_ACTOR_MSG, {WP_INDEX_PATH});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    CBoy* boy = run.boy();
    ASSERT_NE(boy, nullptr);
    boy->m_Pos = vector3df(1.5f, -2.0f, 0.25f);
    boy->m_InboxRead = boy->m_InboxWrite = 0;

    level.RunScript(0, true);
    std::vector<MsgObject> got = Inbox(*boy);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].m_MsgId, MSG_PLAYER_SCRIPT);
    EXPECT_EQ(got[0].m_SenderUid, boy->m_ActorUid);
    EXPECT_EQ(got[0].m_Extra.GetVecXInt(), 7);
    EXPECT_EQ(got[1].m_MsgId, MSG_HURT_PLAYER);
    EXPECT_EQ(got[1].m_Extra.m_Int, MSG_EXTRA_STRONG);
    EXPECT_EQ(got[1].m_Extra.m_Vec, boy->m_Pos);
    EXPECT_EQ(got[2].m_Extra.m_Int, 0);

    Puppet* mob = run.actor(WP_INDEX_MOB);
    ASSERT_NE(mob, nullptr);
    mob->m_InboxRead = mob->m_InboxWrite = 0;
    level.RunScript(1, true);
    got = Inbox(*mob);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].m_MsgId, MSG_TRIGGER);
    EXPECT_EQ(got[0].m_SenderUid, boy->m_ActorUid);
    EXPECT_FALSE(got[0].m_bHasExtra);
    // The path point has no actor: the message to UID -1 went nowhere.
    EXPECT_EQ(Inbox(*boy).size(), 3u);
    EXPECT_TRUE(level.m_DelayedMsgs.empty());
}

// The camera: a mode, a timed move to a way point, the saved view back.
TEST(LevelScript, CameraModeMoveAndRestore)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files).action(SCRIPT_ACT_CAMERA_MOVE, {WP_INDEX_TO, 1500, 250});
    Row(files).action(SCRIPT_ACT_CAMERA_RESTORE, {1});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();

    level.m_bInCutScene = true;
    level.m_nCurAction = -1;
    level.RunScript(0, true);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_MANUAL);
    EXPECT_TRUE(level.m_bAdvance);

    level.m_bAdvance = false;
    level.m_nSavedCamMode = CAM_FIXED;
    level.m_fSavedCamDistance = 9.25f;
    level.m_nCurAction = -1;
    level.RunScript(1, true);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_FIXED);
    EXPECT_FLOAT_EQ(level.m_Camera.m_fDistance, 9.25f);
    EXPECT_TRUE(level.m_bAdvance);
}

// The cut-scene's begin freezes the player, shows and wakes the cut-scene
// actors, hides the bosses, keeps the camera and preloads its sounds; its
// end (a playable level) gives everything back.
TEST(LevelScript, BeginAndEndInAPlayableLevel)
{
    formats::LevelFiles files = ScriptLevel(1);
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_MOVE_ACTOR, {WP_INDEX_MOB, WP_INDEX_FROM, WP_INDEX_TO, 500, 1, 2, 1})
        .action(SCRIPT_ACT_MOVE_ACTOR, {WP_INDEX_PUPPET, WP_INDEX_TO, WP_INDEX_FROM, 0})
        .action(SCRIPT_ACT_SHOW_ACTOR, {WP_INDEX_MOB, 0})
        .action(SCRIPT_ACT_SHOW_ACTOR, {WP_INDEX_BEE, 0})
        .action(SCRIPT_ACT_SHOW_ACTOR, {WP_INDEX_BEE, 1})
        .action(SCRIPT_ACT_CUTSCENE_END);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    Puppet* puppet = run.actor(WP_INDEX_PUPPET);
    Puppet* mob = run.actor(WP_INDEX_MOB);
    Puppet* bee = run.actor(WP_INDEX_BEE);
    ASSERT_TRUE(puppet && mob && bee);
    level.m_Camera.SetControl(CAM_FIXED, true);
    level.m_Camera.m_fDistance = 12.5f;
    puppet->SetVisible(false);

    level.RunScript(0, true);
    EXPECT_TRUE(level.m_bInCutScene);
    EXPECT_EQ(run.boy()->m_Motion, MOTION_WAIT);
    EXPECT_EQ(puppet->m_ActiveRange, 8);
    EXPECT_TRUE(puppet->m_pNode->isVisible());
    EXPECT_FALSE(bee->m_pNode->isVisible());
    EXPECT_TRUE(mob->m_pNode->isVisible());
    EXPECT_EQ(level.m_nSavedCamMode, CAM_FIXED);
    EXPECT_FLOAT_EQ(level.m_fSavedCamDistance, 12.5f);
    EXPECT_EQ(SoundRecorder::count(SoundCall::ReadWholeBuffer, 43), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::ReadWholeBuffer, 45), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::ReadWholeBuffer, 1), 1);
    // Not a boss level: the next action waits for the next step.
    EXPECT_EQ(level.m_nCurAction, 0);
    EXPECT_TRUE(level.m_bAdvance);

    level.UpdateTrailer(33);
    EXPECT_EQ(level.m_nCurAction, 1);
    EXPECT_EQ(mob->m_Pos, k_fromPos);
    EXPECT_EQ(mob->m_ManualMoveTime, 500);
    EXPECT_EQ(mob->m_ManualMoveNextAnim, 2);
    ExpectNear(mob->m_MoveVel, (k_toPos - k_fromPos) * 2.0f);
    EXPECT_FALSE(level.m_bActionDone);
    EXPECT_FALSE(level.m_bAdvance);
    // The move's end lets the script go on.
    level.m_bAdvance = true;
    level.UpdateTrailer(33);
    EXPECT_EQ(puppet->m_Pos, k_toPos);
    ExpectNear(puppet->m_MoveVel, (k_fromPos - k_toPos) * 1000.0f); // 0 ms counts as 1
    for (int k = 0; k < 3; ++k)
    {
        level.m_bAdvance = true;
        level.UpdateTrailer(33);
    }
    EXPECT_FALSE(mob->m_pNode->isVisible());
    EXPECT_TRUE(bee->m_pNode->isVisible());
    // The moved and hidden mob once, the hidden boss; never the cut-scene actor.
    ASSERT_EQ(level.m_TouchedActors.size(), 2u);
    EXPECT_EQ(level.m_TouchedActors[0], mob);
    EXPECT_EQ(level.m_TouchedActors[1], bee);

    mob->reinits = puppet->reinits = bee->reinits = 0;
    SoundRecorder::clear();
    level.UpdateTrailer(33); // the end
    EXPECT_FALSE(level.m_bInCutScene);
    EXPECT_EQ(run.boy()->m_Motion, MOTION_IDLE);
    EXPECT_EQ(puppet->reinits, 1);
    EXPECT_EQ(puppet->m_ActiveRange, 0);
    EXPECT_EQ(mob->reinits, 1);
    EXPECT_EQ(bee->reinits, 1);
    EXPECT_EQ(mob->m_Pos, k_mobPos);
    EXPECT_EQ(puppet->m_Pos, k_puppetPos);
    EXPECT_EQ(level.m_TouchedActors.size(), 0u);
    EXPECT_EQ(level.m_nLevel, 1);
    // Not a boss level: the music is left alone.
    EXPECT_TRUE(SoundRecorder::calls().empty());
}

// A boss introduction starts its first action with the begin; its end
// restarts the level's music.
TEST(LevelScript, BossLevelsGoStraightOnAndRestartTheirMusic)
{
    formats::LevelFiles files = ScriptLevel(7);
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_MUSIC, {1})
        .action(SCRIPT_ACT_CUTSCENE_END);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();

    level.RunScript(0, true);
    EXPECT_EQ(MusicPlayed(), std::vector<int>{88});
    EXPECT_EQ(level.m_nCurAction, 1);
    SoundRecorder::clear();
    level.UpdateTrailer(33);
    EXPECT_FALSE(level.m_bInCutScene);
    ASSERT_EQ(SoundRecorder::calls().size(), 2u);
    EXPECT_EQ(SoundRecorder::calls()[0].op, SoundCall::StopAll);
    EXPECT_EQ(MusicPlayed(), std::vector<int>{82});
    EXPECT_EQ(CallsOf(SoundCall::PlayMusic)[0].loops, -1);
}

// The opening hands over to level 0 and the ending to the menus: both ask
// for the menus' loading, push the load page and stop every sound.
TEST(LevelScript, TheOpeningAndTheEndingEndInTheMenusLoading)
{
    const struct
    {
        int level, wantLevel;
        bool introDone;
    } cases[] = {{LEVEL_INDEX_INTRO, 0, true}, {LEVEL_INDEX_ENDING, 100, false}};
    for (const auto& c : cases)
    {
        formats::LevelFiles files = ScriptLevel(c.level);
        Row(files).action(SCRIPT_ACT_CUTSCENE_BEGIN).action(SCRIPT_ACT_CUTSCENE_END);
        Loaded run(files);
        ASSERT_TRUE(run.ok) << c.level;
        CMainGame& game = run.bench->game();
        delete game.m_pMenuEffect;
        game.m_pMenuEffect = nullptr;
        MenuManager menus;
        game.m_pMenuManager = &menus;
        game.m_nNextGameState = -1;
        CLevel& level = run.level();

        level.RunScript(0, true);
        SoundRecorder::clear();
        level.UpdateTrailer(33);
        EXPECT_FALSE(level.m_bInCutScene);
        EXPECT_EQ(level.m_nLevel, c.wantLevel);
        EXPECT_EQ(level.m_bIntroDone, c.introDone);
        EXPECT_EQ(game.m_nNextGameState, GAME_STATE_MENU_LOADING);
        EXPECT_EQ(menus.TopPage(), menus.m_pages[MENU_PAGE_LOAD]);
        EXPECT_EQ(SoundRecorder::count(SoundCall::StopAll, -1), 1);
        // The player stays as the cut-scene left him.
        EXPECT_EQ(run.boy()->m_Motion, MOTION_WAIT);
        game.m_pMenuManager = nullptr;
    }
}

// The music action's named tunes, sound ids standing for themselves, and
// the loop count (0 counts as once).
TEST(LevelScript, MusicByNameOrId)
{
    const struct
    {
        short p0, p1;
        int wantId, wantLoops;
    } cases[] = {{0, 0, 95, 1}, {1, 0, 88, 1},  {2, 3, 92, 3},   {3, 0, 91, 1}, {4, -1, 89, -1},
                 {5, 0, 94, 1}, {6, 0, 90, 1},  {96, 0, 96, 1},  {7, 1, 7, 1},  {178, 0, 178, 1},
                 {179, 0, -1, 0}, {-1, 0, -1, 0}, {-200, 0, -1, 0}};
    formats::LevelFiles files = ScriptLevel();
    for (const auto& c : cases)
        Row(files)
            .action(SCRIPT_ACT_MUSIC, {c.p0, c.p1});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    int row = 0;
    for (const auto& c : cases)
    {
        SoundRecorder::clear();
        level.m_bAdvance = false;
        level.RunScript(row++, true);
        EXPECT_EQ(SoundRecorder::count(SoundCall::StopMusic, -1), 1) << c.p0;
        const std::vector<SoundCall> music = CallsOf(SoundCall::PlayMusic);
        if (c.wantId < 0)
            EXPECT_TRUE(music.empty()) << c.p0;
        else
        {
            ASSERT_EQ(music.size(), 1u) << c.p0;
            EXPECT_EQ(music[0].id, c.wantId) << c.p0;
            EXPECT_EQ(music[0].loops, c.wantLoops) << c.p0;
        }
        EXPECT_TRUE(level.m_bAdvance) << c.p0;
    }
}

//! Font 0 and texts in the bench's folder, read through a string manager.
struct DialogueTexts
{
    DialogueTexts(LevelContext& bench, const std::map<int, std::u16string>& strings)
    {
        std::vector<formats::Bytes> banks(SPRITE_TABLE_SIZE, formats::buildSpriteBank(formats::SpriteBank()));
        banks[0] = formats::buildSpriteBank(formats::buildBitmapFont(formats::BitmapFont::uniform(200, 6, 8)).bank);
        ok = formats::writeSpriteLibrary(bench.folder() + "/spriteslib.bar", banks) &&
             formats::writeTextFile(bench.folder() + "/UK.bar", formats::textPacksWithIds(strings));
        Text.m_nLanguage = LANGUAGE_UK;
        Text.m_nPackMask = 3;
        ok = ok && Text.RefreshPacks(1) == 0;
        getGame()->m_pStringManager = &Text;
    }
    ~DialogueTexts() { getGame()->m_pStringManager = nullptr; }
    StringManager Text;
    bool ok = false;
};

// The box style and the text offset by p3, the string id, the line count
// of the text wrapped to 200 pixels in font 0, the opening sound.
TEST(LevelScript, DialogueStylesAndOffsets)
{
    const struct
    {
        short p3;
        int style, dx, dy;
    } cases[] = {{0, 7, -100, -80}, {1, 8, 40, -80}, {2, 4, -230, -80}, {3, 5, 40, 15},
                 {4, 6, -230, 15},  {5, 8, 0, 0},    {-1, 8, 0, 0}};
    formats::LevelFiles files = ScriptLevel();
    for (const auto& c : cases)
        Row(files)
            .action(SCRIPT_ACT_DIALOGUE, {40, 120, 90, c.p3, 7, -3});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    // Five lines by its bars; a wrap at 200 pixels of 6-pixel glyphs would
    // need more than 33 of them on one line.
    DialogueTexts texts(*run.bench, {{0, u"x"}, {40, u"one|two|three|four|five"}});
    ASSERT_TRUE(texts.ok);
    CLevel& level = run.level();
    int row = 0;
    for (const auto& c : cases)
    {
        SoundRecorder::clear();
        level.m_bActionDone = true;
        level.m_nDialogueLine = 6;
        level.RunScript(row++, true);
        EXPECT_TRUE(level.m_bDialogue);
        EXPECT_FALSE(level.m_bActionDone);
        EXPECT_EQ(level.m_nDialogueLine, 0);
        EXPECT_EQ(level.m_nDialogueLines, 5);
        EXPECT_EQ(level.m_DialogueBox.m_fOffsetX, 120.0f) << c.p3;
        EXPECT_EQ(level.m_DialogueBox.m_fOffsetY, 90.0f) << c.p3;
        EXPECT_EQ(level.m_DialogueBox.m_nSpare, c.style) << c.p3;
        EXPECT_EQ(level.m_DialogueText.m_fOffsetX, static_cast<float>(127 + c.dx)) << c.p3;
        EXPECT_EQ(level.m_DialogueText.m_fOffsetY, static_cast<float>(87 + c.dy)) << c.p3;
        EXPECT_EQ(level.m_DialogueText.m_nSpare, 40) << c.p3;
        ASSERT_EQ(CallsOf(SoundCall::Play).size(), 1u);
        EXPECT_EQ(CallsOf(SoundCall::Play)[0], (SoundCall{SoundCall::Play, 45, 1, 100, run.bench->now()}));
    }
}

// ---- The step per frame ----

// A 500 ms wait in 100 ms frames: the counter reaches 0 after five frames
// and the sixth starts the next action.
TEST(LevelScript, AWaitEndsOneFrameAfterItRunsOut)
{
    const struct
    {
        int wait, dt, wantFrame;
    } cases[] = {{500, 100, 6}, {500, 33, 17}, {100, 100, 2}};
    for (const auto& c : cases)
    {
        formats::LevelFiles files = ScriptLevel();
        Row(files)
            .action(SCRIPT_ACT_CUTSCENE_BEGIN)
            .action(SCRIPT_ACT_WAIT, {static_cast<short>(c.wait)})
            .action(SCRIPT_ACT_SOUND, {4});
        Loaded run(files);
        ASSERT_TRUE(run.ok);
        CLevel& level = run.level();
        level.RunScript(0, true);
        level.UpdateTrailer(c.dt); // the wait starts
        ASSERT_EQ(level.m_nWaitTime, c.wait);
        int frame = 0;
        while (SoundRecorder::played().empty() && frame < 100)
        {
            ++frame;
            level.UpdateTrailer(c.dt);
            if (frame == 5 && c.wait == 500 && c.dt == 100)
            {
                EXPECT_EQ(level.m_nWaitTime, -1);
            }
        }
        EXPECT_EQ(frame, c.wantFrame) << c.wait << " / " << c.dt;
        EXPECT_EQ(level.m_nWaitTime, 0);
        EXPECT_EQ(level.m_nCurAction, 2);
    }
}

// Seven lines take three touches of three lines; the third reaches line 9
// and the next action starts. Each page turn plays sound 43.
TEST(LevelScript, DialoguePagesTurnByTouches)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_DIALOGUE, {41, 100, 100, 0, 0, 0})
        .action(SCRIPT_ACT_SOUND, {4});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    DialogueTexts texts(*run.bench, {{41, u"1|2|3|4|5|6|7"}});
    ASSERT_TRUE(texts.ok);
    CLevel& level = run.level();
    HUD& hud = run.bench->hud();
    level.RunScript(0, true);
    level.UpdateTrailer(33);
    ASSERT_EQ(level.m_nCurActionType, SCRIPT_ACT_DIALOGUE);
    ASSERT_EQ(level.m_nDialogueLines, 7);
    // No touch, no page.
    level.UpdateTrailer(33);
    EXPECT_EQ(level.m_nDialogueLine, 0);

    const int wantLine[] = {3, 6, 9};
    for (int touch = 0; touch < 3; ++touch)
    {
        SoundRecorder::clear();
        hud.OnMouseAction(300, 200, -1, true);
        EXPECT_TRUE(level.m_bDialogueTouch);
        level.UpdateTrailer(33);
        EXPECT_FALSE(level.m_bDialogueTouch);
        EXPECT_EQ(level.m_nDialogueLine, wantLine[touch]);
        EXPECT_EQ(SoundRecorder::played(), touch < 2 ? std::vector<int>{43} : (std::vector<int>{43, 156}))
            << touch;
        EXPECT_EQ(level.m_nCurAction, touch < 2 ? 1 : 2);
        EXPECT_EQ(level.m_bDialogue, touch < 2);
    }
}

// The HUD's skip with its 600 ms delay ends the cut-scene in the first
// frame in which the delay is below 0, with the camera as it was.
TEST(LevelScript, ASkipEndsTheCutSceneOnceItsDelayIsBelowZero)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_CAMERA_MOVE, {WP_INDEX_TO, 1000, 300})
        .action(SCRIPT_ACT_WAIT, {20000})
        .action(SCRIPT_ACT_CUTSCENE_END);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    level.m_Camera.SetControl(CAM_FIXED, true);
    level.m_Camera.m_fDistance = 11.0f;
    level.RunScript(0, true);
    level.UpdateTrailer(100);
    level.UpdateTrailer(100);
    ASSERT_EQ(level.m_Camera.m_nMode, CAM_MANUAL);
    ASSERT_EQ(level.m_nCurActionType, SCRIPT_ACT_WAIT);

    run.bench->hud().OnMouseAction(10, 10, -1, true);
    ASSERT_TRUE(level.m_bSkipRequest);
    level.m_bDialogueTouch = true;
    for (int frame = 1; frame <= 6; ++frame)
    {
        level.UpdateTrailer(100);
        EXPECT_TRUE(level.m_bInCutScene) << frame;
    }
    EXPECT_EQ(level.m_nWaitTime, 0);
    level.UpdateTrailer(100);
    EXPECT_FALSE(level.m_bInCutScene);
    EXPECT_TRUE(level.m_bSkipped);
    EXPECT_FALSE(level.m_bSkipRequest);
    EXPECT_FALSE(level.m_bDialogueTouch);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_FIXED);
    EXPECT_FLOAT_EQ(level.m_Camera.m_fDistance, 11.0f);
    EXPECT_EQ(run.boy()->m_Motion, MOTION_IDLE);
    // The end was never reached by the script.
    EXPECT_EQ(level.m_nCurAction, 2);
}

// The star burst: 96 stars from the screen centre, six sectors of
// directions, speeds 2-3, animation 2 or 3 looping; it ends after 11 s.
TEST(LevelScript, StarsBurstAndEndAfterElevenSeconds)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_STARS)
        .action(SCRIPT_ACT_SOUND, {4});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    HUD& hud = run.bench->hud();

    // A star bank with four animations.
    velmora::testing::TempFolder dir;
    formats::SolidColourBank bank;
    bank.colours = {0xFFC03010};
    bank.anims = {{{0, 1}}, {{0, 1}}, {{0, 1}}, {{0, 1}}};
    ASSERT_TRUE(formats::writeSpriteLibrary(dir.file("stars.bar"),
                                            {formats::buildSpriteBank(formats::buildSolidColourBank(bank).bank)}));
    LZMAFile* file = LZMAFile::Open(dir.file("stars.bar").c_str());
    ASSERT_NE(file, nullptr);
    ASprite stars(file, 0);
    LZMAFile::Close(file);
    ASSERT_EQ(stars.m_nAnims, 4);
    for (AspriteInstance*& a : hud.m_starAnims)
    {
        delete a;
        a = new AspriteInstance(&stars);
    }

    level.RunScript(0, true);
    level.UpdateTrailer(1000);
    EXPECT_TRUE(level.m_bStars);
    EXPECT_FALSE(level.m_bAdvance);
    EXPECT_FALSE(level.m_bActionDone);
    int anims[4] = {};
    const float sector = irr::core::PI / 3.0f;
    for (int i = 0; i < HUD_STAR_COUNT; ++i)
    {
        EXPECT_EQ(hud.m_starPos[i], irr::core::vector2df(240.0f, 160.0f)) << i;
        const irr::core::vector2df v = hud.m_starDir[i];
        const float speed = std::sqrt(v.X * v.X + v.Y * v.Y);
        EXPECT_GE(speed, 2.0f - 1e-4f) << i;
        EXPECT_LE(speed, 3.0f + 1e-4f) << i;
        float a = std::atan2(v.Y, v.X);
        if (a < -1e-4f)
            a += 2.0f * irr::core::PI;
        EXPECT_GE(a, (i % 6) * sector - 1e-4f) << i;
        EXPECT_LE(a, (i % 6 + 1) * sector + 1e-4f) << i;
        ++anims[hud.m_starAnims[i]->GetCurAnim()];
        EXPECT_TRUE(hud.m_starAnims[i]->m_bLoop) << i;
    }
    EXPECT_EQ(anims[0] + anims[1], 0);
    EXPECT_GT(anims[2], 20);
    EXPECT_GT(anims[3], 20);

    // 11,000 ms is not yet over it; the next frame ends the burst.
    for (int s = 1; s <= 11; ++s)
        level.UpdateTrailer(1000);
    EXPECT_TRUE(level.m_bStars);
    EXPECT_EQ(level.m_nStarsTime, 11000);
    EXPECT_TRUE(SoundRecorder::played().empty());
    level.UpdateTrailer(1000);
    EXPECT_FALSE(level.m_bStars);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{156});
    for (AspriteInstance*& a : hud.m_starAnims)
    {
        delete a;
        a = nullptr;
    }
}

// The focus display keeps its actor and values for the HUD and holds for
// p3 + 2000 ms, touches notwithstanding; its end switches the reverse
// gravity effect to the player's magnetic state.
TEST(LevelScript, FocusHoldsItsTimeThenGoesOn)
{
    for (bool magnetic : {true, false})
    {
        formats::LevelFiles files = ScriptLevel();
        Row(files)
            .action(SCRIPT_ACT_CUTSCENE_BEGIN)
            .action(SCRIPT_ACT_FOCUS_ACTOR, {WP_INDEX_MOB, 3, 77, 0})
            .action(SCRIPT_ACT_SOUND, {4});
        Loaded run(files);
        ASSERT_TRUE(run.ok);
        CLevel& level = run.level();
        _is_magnetic = magnetic;
        run.bench->effects().m_reverseGravitySFX.m_bActive = !magnetic;
        level.RunScript(0, true);
        level.UpdateTrailer(100);
        EXPECT_EQ(level.m_pFocusActor, run.actor(WP_INDEX_MOB));
        EXPECT_TRUE(level.m_bFocus);
        EXPECT_EQ(level.m_nFocusTime, 2000);
        EXPECT_EQ(level.m_DialogueText.m_fOffsetX, 2000.0f);
        EXPECT_EQ(level.m_DialogueText.m_fOffsetY, 77.0f);
        EXPECT_EQ(level.m_DialogueText.m_nSpare, 3);
        for (int frame = 1; frame <= 20; ++frame)
        {
            level.m_bDialogueTouch = true;
            level.UpdateTrailer(100);
            EXPECT_TRUE(level.m_bFocus) << frame;
        }
        EXPECT_TRUE(SoundRecorder::played().empty());
        level.UpdateTrailer(100);
        EXPECT_FALSE(level.m_bFocus);
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{156});
        EXPECT_EQ(run.bench->effects().m_reverseGravitySFX.IsActive(), magnetic);
        _is_magnetic = false;
    }
}

// The particle action starts the hit flash (large) when its slot is idle
// and puffs; the transition action asks for the capture and the next step
// runs the menu effect for 2000 ms.
TEST(LevelScript, ParticleAndTransition)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_PARTICLE, {WP_INDEX_TO})
        .action(SCRIPT_ACT_PARTICLE, {WP_INDEX_TO})
        .action(SCRIPT_ACT_TRANSITION)
        .action(SCRIPT_ACT_WAIT, {1000});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    CMainGame& game = run.bench->game();
    SpecialFXManager& fx = run.bench->effects();
    fx.getParticle(PARTICLE_HIT)->timer = -1;
    fx.m_bigHit = false;
    game.m_bCaptureRequest = false;
    delete game.m_pMenuEffect;
    game.m_pMenuEffect = new MenuEffect();
    game.m_pMenuEffect->SetType(MENU_EFFECT_ROTATE);

    level.RunScript(0, true);
    level.UpdateTrailer(33);
    EXPECT_EQ(fx.getParticle(PARTICLE_HIT)->timer, -2);
    EXPECT_TRUE(fx.m_bigHit);
    EXPECT_EQ(CallsOf(SoundCall::Play)[0], (SoundCall{SoundCall::Play, 1, 1, 100, run.bench->now()}));
    // A flash that runs is not restarted; the puff plays.
    fx.getParticle(PARTICLE_HIT)->timer = 50;
    fx.m_bigHit = false;
    level.UpdateTrailer(33);
    EXPECT_EQ(fx.getParticle(PARTICLE_HIT)->timer, 50);
    EXPECT_FALSE(fx.m_bigHit);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{1, 1}));

    level.UpdateTrailer(33);
    EXPECT_EQ(level.m_nCurActionType, SCRIPT_ACT_TRANSITION);
    EXPECT_TRUE(game.m_bCaptureRequest);
    EXPECT_FALSE(game.m_pMenuEffect->m_isRunning);
    level.UpdateTrailer(33);
    EXPECT_TRUE(game.m_pMenuEffect->m_isRunning);
    EXPECT_EQ(game.m_pMenuEffect->m_transformTime, 2000);
    EXPECT_EQ(level.m_nCurActionType, SCRIPT_ACT_WAIT);
    delete game.m_pMenuEffect;
    game.m_pMenuEffect = nullptr;
}

// ---- Bad data and the check point ----

// Way-point, row, sound and music indices the level does not hold, and
// actions without their parameters, do nothing.
TEST(LevelScript, BadIndicesFromTheFileAreNoOps)
{
    formats::LevelFiles files = ScriptLevel();
    for (short bad : {short(-1), short(WP_COUNT), short(32000)})
        Row(files)
            .action(SCRIPT_ACT_MOVE_ACTOR, {bad, WP_INDEX_FROM, WP_INDEX_TO, 100})
            .action(SCRIPT_ACT_MOVE_ACTOR, {WP_INDEX_MOB, bad, WP_INDEX_TO, 100})
            .action(SCRIPT_ACT_MOVE_ACTOR, {WP_INDEX_MOB, WP_INDEX_FROM, bad, 100})
            .action(SCRIPT_ACT_SHOW_ACTOR, {bad, 0})
            .action(SCRIPT_ACT_ACTOR_MSG, {bad})
            .action(SCRIPT_ACT_FOCUS_ACTOR, {bad})
            .action(SCRIPT_ACT_CAMERA_MOVE, {bad, 100, 100})
            .action(SCRIPT_ACT_PARTICLE, {bad})
            .action(SCRIPT_ACT_SOUND, {bad == WP_COUNT ? static_cast<short>(6) : bad, 1, 1})
            .action(SCRIPT_ACT_MUSIC, {bad == -1 ? static_cast<short>(-7) : static_cast<short>(179)});
    // No parameters at all read 0: the player (way point 0) moved from his
    // own way point to it, sound 19, music 95.
    Row(files)
        .action(SCRIPT_ACT_MOVE_ACTOR)
        .action(SCRIPT_ACT_SOUND)
        .action(SCRIPT_ACT_MUSIC);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    CBoy* boy = run.boy();
    Puppet* mob = run.actor(WP_INDEX_MOB);
    ASSERT_TRUE(boy && mob);
    SpecialFXManager& fx = run.bench->effects();
    fx.getParticle(PARTICLE_HIT)->timer = -1;
    boy->m_InboxRead = boy->m_InboxWrite = 0;

    for (int row = 0; row < 3; ++row)
    {
        SoundRecorder::clear();
        level.RunScript(row, true);
        EXPECT_EQ(level.m_nCurAction, 9) << row;
        EXPECT_EQ(mob->m_ManualMoveTime, -1) << row;
        EXPECT_EQ(mob->m_Pos, k_mobPos) << row;
        EXPECT_EQ(level.m_TouchedActors.size(), 0u) << row;
        EXPECT_EQ(level.m_pFocusActor, nullptr) << row;
        EXPECT_EQ(level.m_Camera.m_nMode, CAM_TARGET) << row;
        EXPECT_EQ(fx.getParticle(PARTICLE_HIT)->timer, -1) << row;
        EXPECT_TRUE(level.m_DelayedMsgs.empty()) << row;
        EXPECT_EQ(Inbox(*mob).size(), 0u) << row;
        // The puff, the music's stop: nothing else.
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{1}) << row;
        EXPECT_TRUE(MusicPlayed().empty()) << row;
        level.RunScript(row, false);
        EXPECT_EQ(SoundRecorder::count(SoundCall::Stop, 19), 0) << row;
    }
    SoundRecorder::clear();
    level.RunScript(3, true);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{19});
    EXPECT_EQ(MusicPlayed(), std::vector<int>{95});
    ASSERT_EQ(level.m_TouchedActors.size(), 1u);
    EXPECT_EQ(level.m_TouchedActors[0], boy);
    EXPECT_EQ(boy->m_ManualMoveTime, 0);

    // Rows the level does not hold run nothing, in or out of a cut-scene.
    for (bool cutScene : {false, true})
        for (int row : {-1, 4, 99})
        {
            SoundRecorder::clear();
            level.m_bInCutScene = cutScene;
            level.m_nCurAction = 0;
            level.RunScript(row, true);
            level.RunScript(row, false);
            EXPECT_TRUE(SoundRecorder::calls().empty()) << row;
            EXPECT_EQ(level.m_nCurAction, 0) << row;
        }
    level.m_bInCutScene = false;
}

// Without a player the actions that need him do nothing.
TEST(LevelScript, ActionsForAMissingPlayerDoNothing)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_PLAYER_MSG, {3})
        .action(SCRIPT_ACT_ACTIVATE_WAYPOINT, {1})
        .action(SCRIPT_ACT_ACTOR_MSG, {WP_INDEX_MOB})
        .action(SCRIPT_ACT_HURT_PLAYER, {1})
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_CUTSCENE_END);
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    Puppet* mob = run.actor(WP_INDEX_MOB);
    mob->m_InboxRead = mob->m_InboxWrite = 0;
    CDynamicObject* player = level.m_pPlayer;
    level.m_pPlayer = nullptr;
    level.RunScript(0, true);
    EXPECT_EQ(Inbox(*mob).size(), 0u);
    EXPECT_TRUE(level.m_bInCutScene);
    level.UpdateTrailer(33);
    EXPECT_FALSE(level.m_bInCutScene);
    level.m_pPlayer = player;
}

// A check point stored while a cut-scene runs ends it at once, as a skip
// does: the player leaves the cut-scene's motion and the camera is back.
TEST(LevelScript, ACheckPointStoredMidCutSceneEndsIt)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_CAMERA_MOVE, {WP_INDEX_TO, 1000, 300})
        .action(SCRIPT_ACT_WAIT, {20000})
        .action(SCRIPT_ACT_SOUND, {4});
    Loaded run(files);
    ASSERT_TRUE(run.ok);
    CLevel& level = run.level();
    level.m_Camera.SetControl(CAM_FIXED, true);
    level.m_Camera.m_fDistance = 11.0f;
    level.RunScript(0, true);
    level.UpdateTrailer(33);
    ASSERT_EQ(level.m_Camera.m_nMode, CAM_MANUAL);
    ASSERT_EQ(run.boy()->m_Motion, MOTION_WAIT);

    getSave()->checkPointPos[1] = 3.0f;
    level.UpdateTrailer(33);
    EXPECT_FALSE(level.m_bInCutScene);
    EXPECT_EQ(run.boy()->m_Motion, MOTION_IDLE);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_FIXED);
    EXPECT_FLOAT_EQ(level.m_Camera.m_fDistance, 11.0f);
    // Nothing of the script ran on.
    EXPECT_EQ(level.m_nCurAction, 1);
    level.UpdateTrailer(33);
    EXPECT_TRUE(SoundRecorder::played().empty());
}

// ---- A whole cut-scene ----

// A writer-made level whose cut-scene moves its actor and shows a
// dialogue, loaded by DoLoad and run by the level's frame at 33 ms: the
// actor arrives, the dialogue opens, touches close it and the end gives the
// player back.
//! The cut-scene of the next two tests: a move of the cut-scene actor,
//! then a dialogue. The cut-scene actor is the test's puppet or the real
//! class.
template <class Actor>
void CutSceneMovesAnActorAndShowsADialogue(bool realActor)
{
    formats::LevelFiles files = ScriptLevel();
    Row(files)
        .action(SCRIPT_ACT_CUTSCENE_BEGIN)
        .action(SCRIPT_ACT_MOVE_ACTOR, {WP_INDEX_PUPPET, WP_INDEX_FROM, WP_INDEX_TO, 1000, 1, 2, 1})
        .action(SCRIPT_ACT_DIALOGUE, {42, 240, 100, 3, 10, 10})
        .action(SCRIPT_ACT_CUTSCENE_END);
    Loaded run(files, -1, realActor ? std::vector<int>{WP_MOB, WP_BOSS_BEE}
                                    : std::vector<int>{WP_TRAILER_ACTOR, WP_MOB, WP_BOSS_BEE});
    ASSERT_TRUE(run.ok);
    DialogueTexts texts(*run.bench, {{42, u"Welcome|to|the|island|of|Velmora"}});
    ASSERT_TRUE(texts.ok);
    CLevel& level = run.level();
    LevelContext& bench = *run.bench;
    Actor* puppet = run.actorAs<Actor>(WP_INDEX_PUPPET);
    ASSERT_NE(puppet, nullptr);
    if (realActor)
    {
        // As the shell starts a level: the restart hides it.
        level.Restart(false);
        EXPECT_FALSE(puppet->m_bVisible);
    }
    bench.onUpdate = [&](unsigned int dt) { level.Update(static_cast<long>(dt)); };

    level.RunScript(0, true);
    ASSERT_TRUE(level.m_bInCutScene);
    bench.frame(33);
    EXPECT_EQ(level.m_nCurActionType, SCRIPT_ACT_MOVE_ACTOR);
    int frames = 0;
    while (level.m_nCurActionType == SCRIPT_ACT_MOVE_ACTOR && frames < 100)
    {
        bench.frame(33);
        ++frames;
    }
    // 1000 ms of moves in 33 ms frames: the 31st arrives; the next step
    // opens the dialogue.
    EXPECT_EQ(frames, 31);
    ExpectNear(puppet->m_Pos, k_toPos);
    EXPECT_TRUE(level.m_bDialogue);
    EXPECT_EQ(level.m_nDialogueLines, 6);
    EXPECT_EQ(level.m_DialogueText.m_fOffsetX, 290.0f);
    EXPECT_EQ(level.m_DialogueText.m_fOffsetY, 125.0f);

    bench.frames(10);
    EXPECT_TRUE(level.m_bDialogue);
    bench.hud().OnMouseAction(300, 200, -1, true);
    bench.frame(33);
    EXPECT_EQ(level.m_nDialogueLine, 3);
    EXPECT_TRUE(level.m_bInCutScene);
    bench.hud().OnMouseAction(300, 200, -1, true);
    bench.frame(33);
    EXPECT_EQ(level.m_nDialogueLine, 6);
    EXPECT_FALSE(level.m_bInCutScene);
    EXPECT_FALSE(level.m_bDialogue);
    EXPECT_EQ(run.boy()->m_Motion, MOTION_IDLE);
    EXPECT_EQ(puppet->m_ActiveRange, 0);
    EXPECT_EQ(puppet->m_Pos, k_puppetPos);
    if (realActor)
    {
        EXPECT_FALSE(puppet->m_bVisible);
    }
}

TEST(LevelScript, ACutSceneMovesAnActorAndShowsADialogue)
{
    CutSceneMovesAnActorAndShowsADialogue<Puppet>(false);
}

// The same with the real cut-scene actor, which ends its move in the same
// frame and is hidden again at the end.
TEST(LevelScript, ACutSceneMovesTheCutSceneActorAndShowsADialogue)
{
    CutSceneMovesAnActorAndShowsADialogue<CTrailerActor>(true);
}

} // namespace
