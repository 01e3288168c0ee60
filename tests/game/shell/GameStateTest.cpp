// Touch rectangles and their dispatch, the state stack and its factory, and
// the time text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CMainGame.h"
#include "GS_Splash.h"
#include "LogRecorder.h"
#include "zqGameState.h"

namespace
{
// Records every handler call as one line, and the stack's calls as
// "<name>.Create" and the like into a shared log.
class RecordingState : public zqGameState
{
public:
    explicit RecordingState(std::vector<std::string>* log = nullptr, std::string name = "")
        : Log(log), Name(std::move(name))
    {
    }
    ~RecordingState() override { note("deleted"); }

    void Update(unsigned int) override {}
    void Create() override { note("Create"); }
    void Release() override { note("Release"); }
    void Resume() override { note("Resume"); }

    void OnMouseEnter(int x, int y, int id, bool hit) override
    {
        Calls.push_back("enter " + xy(x, y) + " " + std::to_string(id) + (hit ? " hit" : " miss"));
        if (id == AddOnEnter)
            AddRectangle(AddedId, 400, 0, 50, 50);
    }
    void OnMouseDragEnter(int x, int y, int id) override
    {
        Calls.push_back("dragenter " + xy(x, y) + " " + std::to_string(id));
    }
    void OnMouseLeave(int id, bool cancelled) override
    {
        Calls.push_back("leave " + std::to_string(id) + (cancelled ? " cancelled" : ""));
    }
    void OnMouseAction(int x, int y, int id, bool inside) override
    {
        Calls.push_back("action " + xy(x, y) + " " + std::to_string(id) + (inside ? " in" : " out"));
    }
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override
    {
        Calls.push_back("drag " + xy(x, y) + " d" + xy(dx, dy) + " " + std::to_string(id) + (inside ? " in" : " out"));
    }

    std::vector<std::string> Calls;
    int AddOnEnter = -100; //!< entering this id adds rectangle AddedId
    int AddedId = 6;

private:
    static std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void note(const char* what)
    {
        if (Log)
            Log->push_back(Name + "." + what);
    }
    std::vector<std::string>* Log;
    std::string Name;
};

enum Kind
{
    DOWN,
    UP,
    MOVE,
    CANCEL,
    RESET_POSITION // test step: rectangle 0's last position becomes -1 (still held)
};

struct Step
{
    Kind kind;
    int x, y, touch;
    std::vector<std::string> expected;
};

// Rectangles in table order: 1 (0..99, 0..99); 2 (50..149, 50..149)
// overlapping it; 3 (200..249, 0..49) disabled; 4 (300..349, 0..49); 5
// (400..449, 0..49), whose entry adds 6 over it.
TEST(TouchDispatch, ScenarioThroughTheRectangles)
{
    RecordingState s;
    ASSERT_TRUE(s.CreateRects(8));
    ASSERT_TRUE(s.AddRectangle(1, 0, 0, 100, 100));
    ASSERT_TRUE(s.AddRectangle(2, 50, 50, 100, 100));
    ASSERT_TRUE(s.AddRectangle(3, 200, 0, 50, 50));
    ASSERT_TRUE(s.AddRectangle(4, 300, 0, 50, 50));
    ASSERT_TRUE(s.AddRectangle(5, 400, 0, 50, 50));
    s.RectAt(2)->enabled = false;
    s.AddOnEnter = 5;

    const Step steps[] = {
        // Overlapping rectangles are entered in table order.
        {DOWN, 60, 60, 0, {"enter 60,60 1 hit", "enter 60,60 2 hit"}},
        // The first move reports the delta from the down.
        {MOVE, 70, 65, 0, {"drag 70,65 d10,5 1 in", "drag 70,65 d10,5 2 in"}},
        // Out of 1: the leave follows the drag, once.
        {MOVE, 120, 65, 0, {"drag 120,65 d50,0 1 out", "leave 1", "drag 120,65 d50,0 2 in"}},
        {MOVE, 90, 65, 0, {"drag 90,65 d-30,0 1 in", "drag 90,65 d-30,0 2 in"}},
        {MOVE, 120, 65, 0, {"drag 120,65 d30,0 1 out", "drag 120,65 d30,0 2 in"}},
        // The up actions both: 1 outside (its leave was reported), 2 inside.
        {UP, 120, 65, 0, {"action 120,65 1 out", "action 120,65 2 in"}},
        // A disabled rectangle is a miss, and nothing is held.
        {DOWN, 210, 10, 0, {"enter 210,10 -1 miss"}},
        {UP, 210, 10, 0, {"action 210,10 -1 out"}},
        // Inclusive corners: (99, 99) is in 1 and 2, (100, 100) only in 2.
        {DOWN, 99, 99, 1, {"enter 99,99 1 hit", "enter 99,99 2 hit"}},
        {UP, 100, 100, 1, {"leave 1", "action 100,100 1 out", "action 100,100 2 in"}},
        // A finger holding nothing over a free rectangle: a drag-enter on
        // every move, and the miss drag.
        {MOVE, 310, 10, 2, {"dragenter 310,10 4", "drag 310,10 d0,0 -1 out"}},
        {MOVE, 320, 10, 2, {"dragenter 320,10 4", "drag 320,10 d0,0 -1 out"}},
        // A held finger dragged over a free rectangle does not take it over.
        {DOWN, 10, 10, 1, {"enter 10,10 1 hit"}},
        {MOVE, 305, 5, 1, {"drag 305,5 d295,-5 1 out", "leave 1", "dragenter 305,5 4"}},
        {UP, 305, 5, 1, {"action 305,5 1 out"}},
        // A new down clears the left flag; an up inside reports no leave.
        {DOWN, 10, 10, 1, {"enter 10,10 1 hit"}},
        {UP, 12, 12, 1, {"action 12,12 1 in"}},
        // Cancel: the leave with the cancelled flag, no action; nothing held after.
        {DOWN, 20, 20, 1, {"enter 20,20 1 hit"}},
        {CANCEL, 0, 0, 1, {"leave 1 cancelled"}},
        {CANCEL, 0, 0, 1, {}},
        {UP, 20, 20, 1, {"action 20,20 -1 out"}},
        // A held rectangle whose last position was reset reports 0, 0 once.
        {DOWN, 30, 30, 1, {"enter 30,30 1 hit"}},
        {RESET_POSITION, 0, 0, 0, {}},
        {MOVE, 40, 40, 1, {"drag 40,40 d0,0 1 in"}},
        {MOVE, 45, 42, 1, {"drag 45,42 d5,2 1 in"}},
        {UP, 45, 42, 1, {"action 45,42 1 in"}},
        // A handler adds a rectangle during the dispatch: it is entered too.
        {DOWN, 410, 10, 3, {"enter 410,10 5 hit", "enter 410,10 6 hit"}},
        {UP, 410, 10, 3, {"action 410,10 5 in", "action 410,10 6 in"}},
    };
    int n = 0;
    for (const Step& step : steps)
    {
        s.Calls.clear();
        switch (step.kind)
        {
        case DOWN: s.ProcessOnMouseButtonDown(step.x, step.y, step.touch); break;
        case UP: s.ProcessOnMouseButtonUp(step.x, step.y, step.touch); break;
        case MOVE: s.ProcessOnMouseDrag(step.x, step.y, step.touch); break;
        case CANCEL: s.ProcessOnMouseCancel(step.x, step.y, step.touch); break;
        case RESET_POSITION: s.RectAt(0)->lastX = s.RectAt(0)->lastY = -1; break;
        }
        EXPECT_EQ(s.Calls, step.expected) << "step " << n;
        ++n;
    }
    EXPECT_EQ(s.GetRectCount(), 6);
}

TEST(TouchRectangles, TableOperations)
{
    RecordingState s;
    // No table yet: adding fails.
    EXPECT_FALSE(s.AddRectangle(1, 0, 0, 10, 10));
    EXPECT_FALSE(s.CreateRects(-1));
    ASSERT_TRUE(s.CreateRects(3));
    EXPECT_TRUE(s.CreateRects(2));  // a table of 3 holds 2
    EXPECT_FALSE(s.CreateRects(4)); // and not 4; unchanged
    EXPECT_TRUE(s.AddRectangle(7, 10, 20, 30, 40));
    EXPECT_TRUE(s.AddRectangle(8, 0, 0, 5, 5));
    EXPECT_TRUE(s.AddRectangle(7, 100, 100, 1, 1));
    EXPECT_FALSE(s.AddRectangle(9, 0, 0, 1, 1)); // full
    ASSERT_EQ(s.GetRectCount(), 3);

    const RectEntry* r = s.RectAt(0);
    EXPECT_EQ(r->x0, 10);
    EXPECT_EQ(r->y0, 20);
    EXPECT_EQ(r->x1, 39);
    EXPECT_EQ(r->y1, 59);
    EXPECT_EQ(r->touchId, -1);
    EXPECT_EQ(r->lastX, -1);
    EXPECT_TRUE(r->enabled);
    EXPECT_FALSE(r->left);
    EXPECT_EQ(s.RectAt(3), nullptr);
    EXPECT_EQ(s.RectAt(-1), nullptr);

    // Searches: the first match; disabled rectangles are not hit.
    EXPECT_EQ(s.FindRect(7), s.RectAt(0));
    EXPECT_EQ(s.FindRect(9), nullptr);
    EXPECT_EQ(s.FindRect(39, 59), s.RectAt(0));
    EXPECT_EQ(s.FindRect(40, 59)->id, -1); // the miss rectangle
    EXPECT_EQ(s.FindRect(40, 59)->x1, 0);
    s.RectAt(1)->enabled = false;
    EXPECT_EQ(s.FindRect(2, 2)->id, -1);
    s.RectAt(1)->enabled = true;
    EXPECT_EQ(s.FindRect(2, 2), s.RectAt(1));

    // Holds: found by finger, dropped by a reset that keeps the left flags.
    s.ProcessOnMouseButtonDown(2, 2, 4);
    s.ProcessOnMouseDrag(50, 50, 4);
    EXPECT_EQ(s.FindRectByTouchId(4), s.RectAt(1));
    EXPECT_EQ(s.FindRectByTouchId(-1), nullptr);
    EXPECT_EQ(s.FindRectByTouchId(3), nullptr);
    EXPECT_TRUE(s.RectAt(1)->left);
    s.Reset();
    EXPECT_EQ(s.FindRectByTouchId(4), nullptr);
    EXPECT_EQ(s.RectAt(1)->lastX, -1);
    EXPECT_EQ(s.RectAt(1)->lastY, -1);
    EXPECT_TRUE(s.RectAt(1)->left);

    // Adjusting the first rectangle of an id, both forms.
    EXPECT_TRUE(s.AdjustRectangle(7, 1, 2, 3, 4));
    EXPECT_EQ(s.RectAt(0)->x1, 3);
    EXPECT_EQ(s.RectAt(0)->y1, 5);
    EXPECT_EQ(s.RectAt(2)->x0, 100);
    int corners[4] = {5, 6, 7, 8};
    EXPECT_TRUE(s.AdjustRectangle(8, corners));
    EXPECT_EQ(s.RectAt(1)->x0, 5);
    EXPECT_EQ(s.RectAt(1)->y1, 8);
    EXPECT_FALSE(s.AdjustRectangle(9, corners));

    // Removing the first of an id moves the rest down; then all go.
    s.RemoveRectangle(7);
    ASSERT_EQ(s.GetRectCount(), 2);
    EXPECT_EQ(s.RectAt(0)->id, 8);
    EXPECT_EQ(s.RectAt(1)->id, 7);
    EXPECT_EQ(s.RectAt(1)->x0, 100);
    s.RemoveRectangle(9);
    EXPECT_EQ(s.GetRectCount(), 2);
    s.RemoveAllRectangles();
    EXPECT_EQ(s.GetRectCount(), 0);
    EXPECT_TRUE(s.AddRectangle(1, 0, 0, 1, 1)); // the table stays
    EXPECT_TRUE(s.CreateRects(0));              // and now goes, with its rectangles
    EXPECT_EQ(s.GetRectCount(), 0);
    EXPECT_FALSE(s.AddRectangle(1, 0, 0, 1, 1));
}

// ---- State stack -----------------------------------------------------------------

TEST(StateStack, PushPopCreateReleaseResume)
{
    CMainGame* game = getGame();
    std::vector<std::string> log;
    RecordingState a(&log, "a"), b(&log, "b");
    EXPECT_EQ(game->CurrentState(), nullptr);
    game->PopState(); // empty: nothing
    EXPECT_TRUE(log.empty());

    game->PushState(&a);
    game->PushState(&b);
    EXPECT_EQ(game->CurrentState(), &b);
    game->PopState();
    EXPECT_EQ(game->CurrentState(), &a);
    game->PopState();
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_EQ(game->m_nStateTop, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Create", "b.Create", "b.Release", "a.Resume", "a.Release"}));

    log.clear();
    game->PushState(&a);
    game->PushState(&b);
    game->ClearStateStack();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Create", "b.Create", "b.Release", "a.Resume", "a.Release"}));
    EXPECT_EQ(game->CurrentState(), nullptr);
}

TEST(StateStack, EleventhPushIsRefusedAndLogged)
{
    velmora::testing::LogRecorder logger;
    CMainGame* game = getGame();
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingState>> states;
    for (int i = 0; i < 11; ++i)
        states.emplace_back(new RecordingState(&log, std::to_string(i)));
    for (int i = 0; i < 10; ++i)
        game->PushState(states[i].get());
    EXPECT_TRUE(logger.seen().empty());
    log.clear();
    game->PushState(states[10].get());
    EXPECT_TRUE(log.empty()); // no Create for the refused state
    EXPECT_EQ(game->CurrentState(), states[9].get());
    EXPECT_EQ(game->m_nStateTop, 9);
    EXPECT_TRUE(logger.has("Game state not pushed: the state stack holds 10 states", irr::ELL_WARNING));
    game->ClearStateStack();
}

TEST(StateStack, NullPushPopsEverythingAndPushesTheErrorStateIfAny)
{
    CMainGame* game = getGame();
    std::vector<std::string> log;
    RecordingState a(&log, "a"), b(&log, "b"), error(&log, "error");
    game->PushState(&a);
    game->PushState(&b);
    log.clear();
    game->PushState(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Release", "a.Resume", "a.Release"}));
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_EQ(game->m_nStateTop, -1);
    game->SetExitErrorMode(); // no error state: still nothing
    EXPECT_EQ(game->CurrentState(), nullptr);

    // With an error state: a null push pops everything and pushes it.
    game->m_pErrorState = &error;
    game->PushState(&a);
    log.clear();
    game->PushState(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Release", "error.Create"}));
    EXPECT_EQ(game->CurrentState(), &error);
    EXPECT_EQ(game->m_nStateTop, 0);
    log.clear();
    game->SetExitErrorMode(); // pushes it on top
    EXPECT_EQ(log, (std::vector<std::string>{"error.Create"}));
    EXPECT_EQ(game->m_nStateTop, 1);
    game->ClearStateStack();
    game->m_pErrorState = nullptr;
}

TEST(StateStack, ChangeStateDeletesTheOldTopButNotTheErrorState)
{
    CMainGame* game = getGame();
    std::vector<std::string> log;
    RecordingState keep(&log, "keep"), next(&log, "next"), error(&log, "error");
    game->PushState(&keep);
    game->PushState(new RecordingState(&log, "old"));
    log.clear();
    game->ChangeState(&next);
    EXPECT_EQ(log, (std::vector<std::string>{"old.Release", "old.deleted", "next.Create"}));
    EXPECT_EQ(game->m_nStateTop, 1);

    log.clear();
    game->ChangeState(&next); // a state changed for itself is not deleted
    EXPECT_EQ(log, (std::vector<std::string>{"next.Release", "next.Create"}));

    game->m_pErrorState = &error;
    game->PopState();
    game->PushState(&error);
    RecordingState* fresh = new RecordingState(&log, "fresh");
    log.clear();
    game->ChangeState(fresh); // the error state is released, not deleted
    EXPECT_EQ(log, (std::vector<std::string>{"error.Release", "fresh.Create"}));
    EXPECT_EQ(game->CurrentState(), fresh);
    EXPECT_EQ(game->m_nStateTop, 1);
    game->ClearStateStack();
    game->m_pErrorState = nullptr;
    delete fresh;
}

TEST(StateStack, FactoryMakesTheTitleStateOnly)
{
    CMainGame* game = getGame();
    zqGameState* splash = game->CreateStateInstance(STATE_INSTANCE_SPLASH);
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(dynamic_cast<GS_Splash*>(splash), nullptr);
    EXPECT_EQ(splash->GetGame(), game);
    delete splash;
    for (int id : {-1, 3, 100})
        EXPECT_EQ(game->CreateStateInstance(id), nullptr) << id;
}

TEST(StateStack, NextGameStateIsOnlyRequested)
{
    CMainGame* game = getGame();
    EXPECT_EQ(game->m_nGameState, GAME_STATE_BOOT);
    EXPECT_EQ(game->m_nPrevGameState, -1);
    EXPECT_EQ(game->m_nNextGameState, -1);
    game->SetNextGameState(GAME_STATE_SPLASH, false);
    EXPECT_EQ(game->m_nNextGameState, GAME_STATE_SPLASH);
    EXPECT_EQ(game->m_nGameState, GAME_STATE_BOOT);
}

// ---- Time text --------------------------------------------------------------------

TEST(FormatTime, FieldsAndBufferBound)
{
    struct Case
    {
        unsigned long ms;
        const char* text;
    };
    const Case cases[] = {{3723000, "01:02:03"},  {0, "00:00:00"},        {59999, "00:00:59"},
                          {3599999, "00:59:59"}, {360000000, "100:00:00"}, {86399000, "23:59:59"}};
    for (const Case& c : cases)
    {
        char out[16];
        FormatTime(c.ms, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.ms;
    }
    // A short buffer gets what fits, terminated; nothing past it is written.
    char small[8];
    std::memset(small, 'x', sizeof small);
    FormatTime(360000000, small, 6);
    EXPECT_STREQ(small, "100:0");
    EXPECT_EQ(small[6], 'x');
    FormatTime(3723000, small, 0); // no room: untouched
    EXPECT_EQ(small[0], '1');
}
} // namespace
