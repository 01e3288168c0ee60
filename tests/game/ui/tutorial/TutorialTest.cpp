// The tutorial book: which models an instance loads, paging through the
// entries, the book states, the layouts and the demonstrations, with the
// models loaded through the scene's own loader and the paints recorded.

#include "TutorialFixture.h"

#include "CRecordingVideoDriver.h"
#include "HeadlessGL.h"

using namespace velmora::testing;
using irr::scene::ISceneNode;
using irr::scene::ITimelineController;

namespace
{
const float k_20 = 0.349066f;
const float k_160 = 2.792527f;
const float k_180 = 3.14159265f;
} // namespace

// Which models an instance loads: the help page all of them in the front
// end and those of entries 0-8 in the pause menu; the HUD's those of the
// level's books. Sprite 11 always, the others only in the menu.
TEST_F(TutorialTest, InitLoadsTheModelsOfTheOwnerAndLevel)
{
    struct Case
    {
        bool inMenu;
        int level;
        int category;
        std::vector<int> models;
    };
    std::vector<int> all;
    for (int i = 0; i < TUTORIAL_MODEL_COUNT; ++i)
        all.push_back(i);
    const Case cases[] = {
        {true, 5, MENU_CATEGORY_MAIN, all},
        {true, 5, MENU_CATEGORY_IN_GAME, {0, 3, 4, 7}},
        {false, 0, MENU_CATEGORY_IN_GAME, {0, 3, 4, 7, 16, 17, 18, 19}},
        {false, 1, MENU_CATEGORY_IN_GAME, {0}},
        {false, 4, MENU_CATEGORY_IN_GAME, {1}},
        {false, 6, MENU_CATEGORY_IN_GAME, {0, 5}},
        {false, 8, MENU_CATEGORY_IN_GAME, {2, 10, 11, 12, 13, 14, 15}},
        {false, 12, MENU_CATEGORY_IN_GAME, {0}},
        {false, 16, MENU_CATEGORY_IN_GAME, {0, 8}},
        {false, 17, MENU_CATEGORY_IN_GAME, {0, 9}},
        {false, 2, MENU_CATEGORY_IN_GAME, {}},
        {false, 21, MENU_CATEGORY_IN_GAME, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "in menu " << c.inMenu << ", level " << c.level << ", category "
                                          << c.category);
        Tutorial& t = make(c.inMenu, c.level, c.category);
        for (int i = 0; i < TUTORIAL_MODEL_COUNT; ++i)
        {
            const bool needed = std::find(c.models.begin(), c.models.end(), i) != c.models.end();
            EXPECT_EQ(t.m_isNeeded[i], needed) << "model " << i;
            EXPECT_EQ(t.m_nodes[i] != nullptr, needed) << "model " << i;
            // The sprite actors have no clock; every model file has clips.
            EXPECT_EQ(t.m_timelines[i] != nullptr, needed && k_tutorialModelTypes[i] < 4096) << "model " << i;
        }
        EXPECT_EQ(t.m_curTutorial, -1);
        EXPECT_EQ(t.m_bookState, DYNAMIC_BOOK_INIT);
        if (t.m_nodes[0])
        {
            // The hand node hangs in the hero's model, beside his mesh.
            ISceneNode* hand = t.m_nodes[0]->getSceneNodeFromName("dick");
            ASSERT_NE(hand, nullptr);
            EXPECT_FALSE(hand->isVisible());
        }
        EXPECT_NE(Game->m_pSprites[11], nullptr);
    }
}

// The HUD's instance in a level without books loads the book's bank only;
// the help page also the banks of its pictures.
TEST_F(TutorialTest, SpritesLoadedByOwner)
{
    make(false, 2, MENU_CATEGORY_IN_GAME);
    for (int bank : {11, 17, 31, 42})
        EXPECT_EQ(Game->m_pSprites[bank] != nullptr, bank == 11) << "bank " << bank;
    make(true, 2, MENU_CATEGORY_IN_GAME);
    for (int bank : {11, 17, 31, 42})
        EXPECT_NE(Game->m_pSprites[bank], nullptr) << "bank " << bank;
}

// Paging wraps at the category's entry count and starts the demonstration.
TEST_F(TutorialTest, SetNextTutorialWrapsByCategory)
{
    struct Case
    {
        int category;
        int from;
        bool next;
        int to;
    };
    const Case cases[] = {{MENU_CATEGORY_MAIN, 18, true, 0},   {MENU_CATEGORY_MAIN, 0, false, 18},
                          {MENU_CATEGORY_MAIN, 7, true, 8},    {MENU_CATEGORY_MAIN, 9, false, 8},
                          {MENU_CATEGORY_IN_GAME, 8, true, 0}, {MENU_CATEGORY_IN_GAME, 0, false, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "category " << c.category << " from " << c.from << " next " << c.next);
        Tutorial& t = make(true, 0, c.category);
        t.m_curTutorial = c.from;
        t.m_slopeTimer = 700;
        t.SetNextTutorial(c.next);
        EXPECT_EQ(t.m_curTutorial, c.to);
        if (c.to == 0)
            EXPECT_EQ(clipOf(0), "walk");
        else if (c.to == 8)
            EXPECT_EQ(clipOf(0), "tutorial_fallhip");
        else
            EXPECT_EQ(t.m_slopeTimer, 0) << "entry 18 starts its slope afresh";
    }
}

namespace
{
//! A paint call in short: "A11.0@115,120 a255 s100 loop" for an animation,
//! "F31.0@340,77 a255 s80" for a frame.
std::vector<std::string> summary(const PaintRecorder& paints)
{
    std::vector<std::string> out;
    for (const PaintRecord& r : paints.Records)
    {
        std::string s = (r.kind == PAINT_CALL_FRAME ? "F" : r.kind == PAINT_CALL_ANIMATION ? "A" : "?") +
                        std::to_string(r.sprite) + "." + std::to_string(r.index) + "@" + std::to_string(r.x) + "," +
                        std::to_string(r.y) + " a" + std::to_string(r.alpha) + " s" + std::to_string(r.scaleX);
        if (r.scaleY != r.scaleX)
            s += "x" + std::to_string(r.scaleY);
        if (r.kind == PAINT_CALL_ANIMATION && r.loop)
            s += " loop";
        if (r.flags != 0)
            s += " flags" + std::to_string(r.flags);
        out.push_back(s);
    }
    return out;
}
} // namespace

// The open book of an entry: book, page by layout and owner, hint picture
// by entry, the in-game category 20 pixels lower.
TEST_F(TutorialTest, OpenBookLayoutByEntryOwnerAndCategory)
{
    struct Case
    {
        bool inMenu;
        int category;
        int entry;
        std::vector<std::string> paints;
    };
    const Case cases[] = {
        {true, MENU_CATEGORY_MAIN, 1, {"A11.0@115,120 a255 s100", "A11.2@145,2 a255 s100", "A11.11@225,67 a255 s100 loop"}},
        {false, MENU_CATEGORY_IN_GAME, 1,
         {"A11.0@115,140 a255 s100", "A11.2@145,22 a140 s100", "A11.11@225,87 a255 s100 loop"}},
        {false, MENU_CATEGORY_MAIN, 7, {"A11.0@115,120 a255 s100", "A11.2@145,2 a140 s100", "A11.17@225,67 a255 s100 loop"}},
        {true, MENU_CATEGORY_MAIN, 4, {"A11.0@162,120 a255 s100", "A11.3@192,2 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 5, {"A11.0@162,120 a255 s100", "A11.3@192,2 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 10, {"A11.0@162,120 a255 s100", "A11.3@192,2 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 15, {"A11.0@162,120 a255 s100", "A11.3@192,2 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 17, {"A11.0@162,120 a255 s100", "A11.3@192,2 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 8, {"A11.0@115,120 a255 s100", "A11.2@145,2 a255 s100", "A11.18@225,67 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 13, {"A11.0@115,120 a255 s100", "A11.2@145,2 a255 s100", "A11.23@225,67 a255 s100"}},
        {true, MENU_CATEGORY_MAIN, 16,
         {"A11.0@115,120 a255 s100", "A11.2@145,2 a255 s100", "A11.26@240,67 a255 s100 loop"}},
        // The snowball flies from 340 at the first drawing (the start time is
        // still unset, so the demonstration restarts).
        {true, MENU_CATEGORY_MAIN, 12,
         {"A11.0@115,120 a255 s100", "A11.2@145,2 a255 s100", "A11.22@225,67 a255 s100 loop", "F31.0@340,77 a255 s80"}},
        // The slope with its timer still at 0: the first picture, the diamonds
        // from the right-hand origin.
        {true, MENU_CATEGORY_MAIN, 18,
         {"A11.0@115,120 a255 s100", "A11.2@145,2 a255 s100", "F11.59@180,30 a255 s100", "A17.0@270,40 a255 s35 loop",
          "A17.0@282,47 a255 s35 loop", "A17.0@295,55 a255 s35 loop"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "in menu " << c.inMenu << ", category " << c.category << ", entry "
                                          << c.entry);
        openOn(c.entry, c.inMenu, 0, c.category);
        PaintRecorder paints;
        render();
        EXPECT_EQ(summary(paints), c.paints);
    }
}

// Opening draws the opening book only; closing draws the closing book
// until it has played, then nothing, and the book is closed.
TEST_F(TutorialTest, OpeningAndClosingBook)
{
    Tutorial& t = make(false, 0, MENU_CATEGORY_IN_GAME);
    for (int entry : {1, 4})
    {
        SCOPED_TRACE(entry);
        t.m_curTutorial = entry;
        t.SetState(DYNAMIC_BOOK_OPENING);
        PaintRecorder paints;
        EXPECT_TRUE(render().empty());
        EXPECT_EQ(summary(paints), std::vector<std::string>{entry == 4 ? "A11.0@162,140 a255 s100" : "A11.0@115,140 a255 s100"});
    }

    t.SetState(DYNAMIC_BOOK_CLOSING);
    PaintRecorder paints;
    render();
    Clock.advance(70);
    render();
    EXPECT_EQ(summary(paints), (std::vector<std::string>{"A11.1@162,140 a255 s100", "A11.1@162,140 a255 s100"}));
    EXPECT_EQ(Game->m_pSprites[11]->m_pAnimCurrent[1], 1);
    EXPECT_EQ(t.m_bookState, DYNAMIC_BOOK_CLOSING);
    Clock.advance(70);
    paints.clear();
    EXPECT_TRUE(render().empty());
    EXPECT_TRUE(paints.Records.empty());
    EXPECT_EQ(t.m_bookState, DYNAMIC_BOOK_CLOSED);
    render();
    EXPECT_TRUE(paints.Records.empty());

    for (DYNAMIC_BOOK_STATE quiet : {DYNAMIC_BOOK_INIT, DYNAMIC_BOOK_CLOSED})
    {
        t.SetState(quiet);
        EXPECT_TRUE(render().empty());
        EXPECT_TRUE(paints.Records.empty());
    }
}

// Opening restarts the demonstration every time; other states only store.
TEST_F(TutorialTest, OpenStateRestartsTheDemonstrationEveryTime)
{
    Tutorial& t = make(true);
    t.m_curTutorial = 3;
    t.SetState(DYNAMIC_BOOK_OPENING);
    EXPECT_EQ(t.m_startTime, -1);
    EXPECT_EQ(clipOf(0), "walk");
    for (int k = 0; k < 2; ++k)
    {
        Clock.advance(500);
        t.m_timelines[0]->setClip("walk");
        t.SetState(DYNAMIC_BOOK_OPEN);
        EXPECT_EQ(t.m_bookState, DYNAMIC_BOOK_OPEN);
        EXPECT_EQ(t.m_startTime, Clock.ms());
        EXPECT_EQ(clipOf(0), "tutorial_rejump");
        EXPECT_EQ(t.m_lastClipTime, t.m_timelines[0]->getCurrentClipStart());
    }
    Clock.advance(500);
    t.SetState(DYNAMIC_BOOK_CLOSING);
    EXPECT_EQ(t.m_startTime, Clock.ms() - 500);
    EXPECT_EQ(t.m_bookState, DYNAMIC_BOOK_CLOSING);
}

// The checkpoint turns 0.3 degrees a millisecond, in whole degrees; the
// slope timer swaps sides after about 1500 ms.
TEST_F(TutorialTest, ClocksOfTheCheckpointAndTheSlope)
{
    struct Case
    {
        int entry;
        int before;
        unsigned dt;
        int after;
    };
    const Case cases[] = {{17, 0, 33, 351}, {17, 0, 3, 0},        {17, 100, 33, 91},   {17, 5, 20, 359},
                          {18, 1490, 33, -1}, {18, -1490, 33, 1}, {18, 0, 33, 33},     {18, -1, 33, -34},
                          {18, 1466, 33, 1499}, {18, -1466, 33, -1499}, {5, 7, 33, 7}};
    Tutorial& t = make(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "entry " << c.entry << " from " << c.before << " dt " << c.dt);
        t.m_curTutorial = c.entry;
        t.m_turnAngle = c.entry == 18 ? 7 : c.before;
        t.m_slopeTimer = c.entry == 17 ? 7 : c.before;
        t.Update(c.dt);
        EXPECT_EQ(c.entry == 18 ? t.m_slopeTimer : t.m_turnAngle, c.after);
        EXPECT_EQ(c.entry == 18 ? t.m_turnAngle : t.m_slopeTimer, 7) << "the other clock stays";
    }
}

// The slope picture, line and diamonds follow the timer's sign: when it
// turns, the picture and the origin move to the other side.
TEST_F(TutorialTest, SlopeSwapsSidesWithTheTimer)
{
    Tutorial& t = openOn(18);
    irr::video::IVideoDriver* gl = Game->m_pDriver;
    irr::video::CRecordingVideoDriver driver(irr::core::dimension2d<irr::s32>(480, 320));
    Game->m_pDriver = &driver;

    struct Step
    {
        int timer;
        unsigned dt;
        std::vector<std::string> paints;
        int line[4];
    };
    const Step steps[] = {
        {1490, 0, {"F11.59@180,30 a255 s100", "A17.0@347,84 a255 s35 loop", "A17.0@360,92 a255 s35 loop",
                   "A17.0@373,99 a255 s35 loop"}, {270, 40, 378, 102}},
        {1490, 33, {"F11.60@180,30 a255 s100", "A17.0@374,40 a255 s35 loop", "A17.0@361,47 a255 s35 loop",
                    "A17.0@348,55 a255 s35 loop"}, {375, 40, 266, 102}},
        {-1490, 33, {"F11.59@180,30 a255 s100", "A17.0@270,40 a255 s35 loop", "A17.0@283,47 a255 s35 loop",
                     "A17.0@296,55 a255 s35 loop"}, {270, 40, 378, 102}},
        // s = 0.06 x 500 = 30 along the slope, then 15 and 30 further.
        {500, 0, {"F11.59@180,30 a255 s100", "A17.0@295,55 a255 s35 loop", "A17.0@308,62 a255 s35 loop",
                  "A17.0@321,70 a255 s35 loop"}, {270, 40, 378, 102}},
        {-500, 0, {"F11.60@180,30 a255 s100", "A17.0@349,55 a255 s35 loop", "A17.0@336,62 a255 s35 loop",
                   "A17.0@323,70 a255 s35 loop"}, {375, 40, 266, 102}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(::testing::Message() << "timer " << s.timer << " dt " << s.dt);
        t.m_slopeTimer = s.timer;
        t.Update(s.dt);
        driver.Calls.clear();
        PaintRecorder paints;
        EXPECT_TRUE(render().empty());
        std::vector<std::string> got = summary(paints);
        got.erase(got.begin(), got.begin() + 2); // the book and the page
        EXPECT_EQ(got, s.paints);
        const auto lines = driver.callsOf(irr::video::CRecordingVideoDriver::ECK_LINE_2D);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Start2D, irr::core::position2d<irr::s32>(s.line[0], s.line[1]));
        EXPECT_EQ(lines[0].End2D, irr::core::position2d<irr::s32>(s.line[2], s.line[3]));
        EXPECT_EQ(lines[0].Colors[0].color, 0xFF000000u);
    }
    Game->m_pDriver = gl;
}

// Entry 2: the hero's playing clip ends once, then the queue plays attack,
// idle, idle, attack...; the stone stands in for the enemy at queue
// position 2.
TEST_F(TutorialTest, AttackQueueCyclesWithTheStoneAtTheSecondIdle)
{
    Tutorial& t = openOn(2);
    ITimelineController* hero = t.m_timelines[0];
    EXPECT_EQ(clipOf(0), "walk") << "the playing clip is not changed";
    EXPECT_FALSE(hero->getLoop());
    EXPECT_EQ(clipOf(3), "idle");
    EXPECT_TRUE(t.m_timelines[3]->getLoop());
    expectTurn(0, k_20);
    EXPECT_EQ(t.m_lastClipTime, hero->getCurrentClipStart());

    // While the clip runs nothing changes.
    hero->CurrentTime += 100;
    std::vector<ISceneNode*> q = render();
    EXPECT_EQ(clipOf(0), "walk");
    EXPECT_EQ(t.m_clipQueuePos, 0);
    EXPECT_TRUE(shown(q, 0) && shown(q, 3) && !shown(q, 4));

    struct Pass
    {
        const char* clip;
        int pos;
        bool stone;
    };
    const Pass passes[] = {{"attack", 1, false}, {"idle", 2, true}, {"idle", 0, false}, {"attack", 1, false}};
    for (const Pass& p : passes)
    {
        SCOPED_TRACE(p.pos);
        // The clip has stopped at its end: the time has not moved since.
        q = render();
        EXPECT_EQ(clipOf(0), p.clip);
        EXPECT_EQ(t.m_clipQueuePos, p.pos);
        EXPECT_EQ(hero->CurrentTime, hero->getCurrentClipStart());
        EXPECT_EQ(t.m_lastClipTime, hero->getCurrentClipStart());
        EXPECT_TRUE(shown(q, 0));
        expectAt(0, 295, 88);
        EXPECT_EQ(shown(q, 4), p.stone);
        EXPECT_EQ(shown(q, 3), !p.stone);
        expectAt(p.stone ? 4 : 3, 345, 88);
        if (!p.stone)
            expectTurn(3, k_180);
        // Running again: no pass.
        hero->CurrentTime += 100;
        render();
        EXPECT_EQ(clipOf(0), p.clip);
        EXPECT_EQ(t.m_clipQueuePos, p.pos);
    }
}

// Entry 3: the hero jumps 60 pixels to the right over the first 1200 ms
// of his clip; a pass starts again from the left.
TEST_F(TutorialTest, RejumpMovesWithTheClipTime)
{
    Tutorial& t = openOn(3);
    ITimelineController* hero = t.m_timelines[0];
    const int start = hero->getCurrentClipStart();
    expectTurn(0, k_20);
    EXPECT_TRUE(hero->getLoop());
    struct Case
    {
        int t;
        int x;
    };
    // Integer maths: 599 ms is 29.95 pixels.
    const Case cases[] = {{1, 305}, {599, 334}, {600, 335}, {1199, 364}, {1200, 365}, {1500, 365}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        hero->CurrentTime = start + c.t;
        render();
        expectAt(0, c.x, 102);
    }
    const int64_t started = t.m_startTime;
    Clock.advance(40);
    render(); // the time has stopped: a pass
    expectAt(0, 305, 102);
    EXPECT_EQ(t.m_startTime, started + 40);
    EXPECT_EQ(t.m_lastClipTime, start);
}

// Entry 4: in each 1500 ms cycle the hero falls onto the enemy for 500 ms
// (his queue advancing to "fall" and stopping there), then the enemy
// stands alone; after 1500 ms it all starts again.
TEST_F(TutorialTest, FallOnEnemyCycle)
{
    Tutorial& t = openOn(4);
    ITimelineController* hero = t.m_timelines[0];
    const int64_t start = t.m_startTime;
    EXPECT_EQ(start, Clock.ms());
    EXPECT_EQ(t.m_clipQueueLength, 2);
    expectTurn(0, k_20);
    expectTurn(3, k_160);

    hero->CurrentTime += 10;
    Clock.advance(250);
    std::vector<ISceneNode*> q = render();
    EXPECT_TRUE(shown(q, 0) && shown(q, 3));
    expectAt(0, 269, 68); // 262 + 15 x 250 / 500, 57 + 22 x 250 / 500
    expectAt(3, 287, 112);
    EXPECT_EQ(clipOf(0), "walk");

    render(); // a pass: the first queued clip is skipped, "fall" is next
    EXPECT_EQ(clipOf(0), "fall");
    EXPECT_EQ(t.m_clipQueuePos, 1);
    render(); // another pass at the end of the queue changes nothing
    EXPECT_EQ(t.m_clipQueuePos, 1);
    EXPECT_EQ(clipOf(0), "fall");

    for (unsigned e : {500u, 1000u, 1500u})
    {
        SCOPED_TRACE(e);
        Clock.set(static_cast<unsigned>(start) + e);
        q = render();
        EXPECT_FALSE(shown(q, 0));
        EXPECT_TRUE(shown(q, 3));
        EXPECT_EQ(t.m_startTime, start);
    }
    Clock.set(static_cast<unsigned>(start) + 1501);
    hero->CurrentTime += 10;
    q = render();
    EXPECT_FALSE(shown(q, 0));
    EXPECT_TRUE(shown(q, 3));
    EXPECT_EQ(t.m_startTime, Clock.ms());
    EXPECT_EQ(t.m_clipQueuePos, 0);
    EXPECT_EQ(clipOf(0), "jump_begin_fall_1");
    EXPECT_EQ(t.m_lastClipTime, hero->getCurrentClipStart());

    Clock.advance(100);
    hero->CurrentTime += 10;
    q = render();
    EXPECT_TRUE(shown(q, 0));
    expectAt(0, 265, 61);
}

// Entry 12: the snowball flies 60 pixels to the left from 400 to 1500 ms
// after the cast; then the cast starts again.
TEST_F(TutorialTest, SnowballFliesAndTheCastRestarts)
{
    Tutorial& t = openOn(12);
    ITimelineController* hero = t.m_timelines[0];
    EXPECT_EQ(t.m_startTime, -1) << "not changed by the start";
    EXPECT_EQ(clipOf(0), "cast");
    EXPECT_FALSE(hero->getLoop());
    expectTurn(0, k_160);

    hero->CurrentTime += 300;
    PaintRecorder paints;
    render();
    EXPECT_EQ(t.m_startTime, Clock.ms());
    EXPECT_EQ(hero->CurrentTime, hero->getCurrentClipStart()) << "the cast is set again";
    expectAt(0, 355, 92);
    const unsigned start = Clock.ms();
    struct Case
    {
        unsigned e;
        int x;
    };
    const Case cases[] = {{0, 340}, {400, 340}, {401, 340}, {950, 310}, {1500, 280}, {1501, 340}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.e);
        Clock.set(start + c.e);
        paints.clear();
        render();
        const std::vector<PaintRecord> frames = paints.of(PAINT_CALL_FRAME);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].sprite, 31);
        EXPECT_EQ(frames[0].index, 0);
        EXPECT_EQ(frames[0].x, c.x);
        EXPECT_EQ(frames[0].y, 77);
    }
    EXPECT_EQ(t.m_startTime, start + 1501);
}

//! Freezes the hint picture of an entry on a frame for this instant.
static void holdHintFrame(int entry, int frame)
{
    ASprite* hint = getGame()->m_pSprites[11];
    hint->m_pAnimCurrent[10 + entry] = frame;
    hint->m_pAnimStart[10 + entry] = static_cast<int>(GetCurrentTimeMiliseconds());
}

// Entry 9: the swordfish swims 45 pixels a second, up, down, left and
// right by the hint picture's frame; entry 0 turns the hero by it.
TEST_F(TutorialTest, HintFrameSteersTheDemonstration)
{
    Tutorial& t = openOn(9);
    EXPECT_EQ(clipOf(1), "swim");
    expectTurn(1, k_20);
    struct Step
    {
        int frame;
        unsigned advance;
        int x, y;
        float turn;
    };
    const Step steps[] = {
        {1, 0, 330, 82, k_20},    {1, 600, 330, 56, k_20},  // 600 x 30 / 666.667 = 26.99
        {3, 100, 330, 82, k_20},  {3, 1000, 330, 126, k_20}, {5, 0, 330, 82, k_160}, {5, 333, 316, 82, k_160},
        {7, 0, 330, 82, k_20},    {7, 333, 344, 82, k_20},   {2, 50, 330, 82, k_20},  {7, 50, 349, 82, k_20},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(::testing::Message() << "frame " << s.frame << " +" << s.advance);
        Clock.advance(s.advance);
        holdHintFrame(9, s.frame);
        render();
        expectAt(1, s.x, s.y, 22.0f);
        expectTurn(1, s.turn);
    }
    EXPECT_EQ(t.m_phase, 7) << "frame 2 kept the phase: 433 ms of it at the end";

    openOn(0);
    EXPECT_EQ(clipOf(0), "walk");
    const float turns[][2] = {{1, k_160}, {2, k_160}, {3, k_20}, {4, k_20}, {1, k_160}};
    for (const auto& step : turns)
    {
        holdHintFrame(0, static_cast<int>(step[0]));
        render();
        expectAt(0, 320, 88);
        expectTurn(0, step[1]);
    }
}

// Entry 16: the bees play "dead" once, then at every pass of the first
// bee's clip all three swap to "idle" and back.
TEST_F(TutorialTest, BeesToggleBetweenDeadAndIdle)
{
    Tutorial& t = openOn(16, false, 0, MENU_CATEGORY_IN_GAME);
    ITimelineController* first = t.m_timelines[17];
    for (int bee = 17; bee < 20; ++bee)
    {
        EXPECT_EQ(clipOf(bee), "dead");
        EXPECT_FALSE(t.m_timelines[bee]->getLoop());
    }
    first->CurrentTime += 100;
    std::vector<ISceneNode*> q = render();
    EXPECT_EQ(t.m_phase, 0);
    const int at[3][2] = {{332, 67}, {359, 62}, {352, 77}};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_TRUE(shown(q, 17 + k));
        expectAt(17 + k, at[k][0], at[k][1], 32.0f);
        expectTurn(17 + k, k_180);
    }
    for (const char* clip : {"idle", "dead", "idle"})
    {
        SCOPED_TRACE(clip);
        render(); // a pass
        for (int bee = 17; bee < 20; ++bee)
            EXPECT_EQ(clipOf(bee), clip) << "bee " << bee;
        EXPECT_EQ(t.m_phase, std::string(clip) == "idle" ? 1 : 0);
        EXPECT_EQ(t.m_lastClipTime, first->getCurrentClipStart());
        first->CurrentTime += 100;
        render();
        EXPECT_EQ(clipOf(17), clip);
    }
}

// Entries 8 and 13: the hint picture plays once; when it has finished it
// starts again and so does the hero's clip.
TEST_F(TutorialTest, HintRestartsTheOneShotDemonstrations)
{
    for (int entry : {8, 13})
    {
        SCOPED_TRACE(entry);
        Tutorial& t = openOn(entry);
        const std::string clip = entry == 8 ? "tutorial_fallhip" : "tutorial_slowdown";
        ITimelineController* hero = t.m_timelines[0];
        EXPECT_EQ(clipOf(0), clip);
        EXPECT_FALSE(hero->getLoop());
        ASprite* hint = Game->m_pSprites[11];
        int frames = 0;
        for (; frames < 20; ++frames)
        {
            hero->CurrentTime = hero->getCurrentClipStart() + 500;
            Clock.advance(70);
            render();
            if (hero->CurrentTime == hero->getCurrentClipStart())
                break;
        }
        // Eight frames shown, the last held for its time, then again.
        EXPECT_EQ(frames, 8);
        EXPECT_LE(hint->m_pAnimCurrent[10 + entry], 1);
        EXPECT_EQ(clipOf(0), clip);
        expectAt(0, entry == 8 ? 295 : 275, entry == 8 ? 102 : 92);
    }
}

// Entries a book may write that the instance does not show draw nothing
// and start nothing; neither do entries the models of which are missing
// crash: what is there is drawn.
TEST_F(TutorialTest, BadEntriesDrawNothing)
{
    struct Case
    {
        bool inMenu;
        int category;
        int entry;
    };
    const Case cases[] = {{false, MENU_CATEGORY_IN_GAME, 25}, {false, MENU_CATEGORY_IN_GAME, 19},
                          {false, MENU_CATEGORY_IN_GAME, -7}, {false, MENU_CATEGORY_MAIN, 1000000},
                          {true, MENU_CATEGORY_IN_GAME, 9},   {true, MENU_CATEGORY_MAIN, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "in menu " << c.inMenu << " entry " << c.entry);
        Tutorial& t = make(c.inMenu, 0, c.category);
        t.m_slopeTimer = 5;
        t.m_curTutorial = c.entry;
        PaintRecorder paints;
        for (DYNAMIC_BOOK_STATE s : {DYNAMIC_BOOK_OPENING, DYNAMIC_BOOK_OPEN, DYNAMIC_BOOK_CLOSING})
        {
            t.SetState(s);
            EXPECT_TRUE(render().empty());
            t.Update(33);
        }
        EXPECT_TRUE(paints.Records.empty());
        EXPECT_EQ(clipOf(0), "walk");
        EXPECT_EQ(t.m_slopeTimer, 5);
        EXPECT_EQ(t.m_clipQueueLength, 0);
    }
}

TEST_F(TutorialTest, MissingModelsAndSpritesAreSkipped)
{
    // Level 6's book shows the hero and the cannon; the bank of the
    // snowball is the menu's.
    struct Case
    {
        int entry;
        std::vector<int> shown;
        size_t paints;
    };
    const Case cases[] = {{2, {0}, 3}, {4, {}, 2}, {12, {0}, 3}, {11, {}, 3}, {16, {}, 3}, {10, {0, 5}, 2}, {9, {}, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        Tutorial& t = openOn(c.entry, false, 6, MENU_CATEGORY_IN_GAME);
        ASSERT_EQ(Game->m_pSprites[31], nullptr);
        for (int k = 0; k < 3; ++k)
        {
            PaintRecorder paints;
            Clock.advance(600);
            const std::vector<ISceneNode*> q = render();
            EXPECT_EQ(paints.Records.size(), c.paints);
            ASSERT_EQ(q.size(), c.shown.size());
            for (int model : c.shown)
                EXPECT_TRUE(shown(q, model)) << "model " << model;
        }
        (void)t;
    }
}
