// The opening's lines show in their bubbles: read back from the screen,
// the words lie on the bubble's light box, ringed by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "GS_Splash.h"
#include "GameShell.h"
#include "PaintRecorder.h"
#include "SampleData.h"
#include "SamplePictures.h"
#include "SampleStory.h"
#include "ScreenPixels.h"
#include "ShellRunGuard.h"
#include "StoryRun.h"
#include "StringManager.h"

namespace sd = velmora::sampledata;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;
using velmora::testing::Pixel;
using velmora::testing::RGBAPixels;
using velmora::testing::is;
using velmora::testing::logical;
using velmora::testing::rgb;

namespace
{
int channel(uint32_t argb, int k)
{
    return static_cast<int>((argb >> (16 - 8 * k)) & 0xFF);
}

//! Whether p lies between colours a and b in each channel (a blend of them).
bool between(const Pixel& p, uint32_t a, uint32_t b)
{
    for (int k = 0; k < 3; ++k)
    {
        const int lo = std::min(channel(a, k), channel(b, k)) - 12, hi = std::max(channel(a, k), channel(b, k)) + 12;
        if (p[static_cast<size_t>(k)] < lo || p[static_cast<size_t>(k)] > hi)
            return false;
    }
    return true;
}

//! The screen when a line of the opening was first drawn, where its words
//! lie, and the bubble's animation.
struct Bubble
{
    int line = -1;
    RGBAPixels px;
    int x = 0, y = 0, width = 0, height = 0;
    int anim = -1;
};

//! The opening from a new game, each of its lines read back as it shows,
//! then turned by a touch.
std::vector<Bubble> runOpening(const std::string& folder)
{
    std::vector<Bubble> out;
    PaintRecorder paints;
    bool mainTapped = false, newGameTapped = false;
    int frame = 0, turnAt = -1;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    RunGameShell(folder.c_str(), [&] {
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        const int topId = top ? top->m_id : -1;
        GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState());
        if (title && title->m_nFrameCounter == 1)
            velmora::testing::storyTap(240, 160);
        else if (!mainTapped && topId == MENU_PAGE_MAIN_MENU && top->m_isReady)
        {
            mainTapped = true;
            velmora::testing::storyTap(240, 70);
        }
        else if (!newGameTapped && topId == MENU_PAGE_PLAY && top->m_isReady)
        {
            newGameTapped = true;
            velmora::testing::storyTap(280, 160);
        }
        ++frame;
        if (frame == turnAt)
            velmora::testing::storyTap(240, 200);
        CLevel* level = game->m_pLevel;
        int anim = -1;
        if (level && level->m_nLevel == sd::story::OpeningLevel && level->m_bDialogue && game->m_pStringManager)
            for (const PaintRecord& r : paints.Records)
            {
                if (r.kind == PAINT_CALL_ANIMATION && r.sprite == 11)
                    anim = r.index;
                if (r.kind != PAINT_CALL_PAGE_B || (!out.empty() && out.back().line == r.textId))
                    continue;
                Bubble b;
                b.line = r.textId;
                b.anim = anim;
                b.px = velmora::testing::readPixelsRGBA();
                b.x = r.x;
                b.y = r.y;
                const irr::core::dimension2d<int> size =
                    game->m_pStringManager->UpdatePage(r.font, r.textId, r.width, r.firstLine, r.lineCount);
                b.width = size.Width;
                b.height = size.Height;
                out.push_back(b);
                // Read a moment, then turned.
                turnAt = frame + 20;
                break;
            }
        if (out.size() == 3 || frame == 4000)
            velmora::testing::storyQuit();
        paints.clear();
    });
    ::testing::internal::GetCapturedStderr();
    return out;
}
} // namespace

// Each line of the opening lies on its bubble: every pixel of its words'
// box is the bubble's fill, the words' colour or a blend of the two, and a
// band of the fill rings it.
TEST(SampleBubble, EachLineOfTheOpeningSitsInsideItsBubble)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    velmora::testing::installStory(dir, velmora::testing::englishRecord());
    if (HasFatalFailure())
        return;
    const std::vector<Bubble> bubbles = runOpening(dir.path());
    ASSERT_EQ(bubbles.size(), 3u) << "the opening did not show its three lines";
    for (size_t k = 0; k < bubbles.size(); ++k)
    {
        const Bubble& b = bubbles[k];
        SCOPED_TRACE(b.line);
        EXPECT_EQ(b.line, sd::story::OpeningLines[k]);
        // Style 0: the box over the puppets' heads.
        EXPECT_EQ(b.anim, 7);
        ASSERT_GT(b.width, 20);
        ASSERT_GT(b.height, 4);
        const int x0 = b.x - b.width / 2, x1 = b.x + b.width / 2, y0 = b.y - b.height / 2, y1 = b.y + b.height / 2;
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const Pixel p = logical(b.px, x, y);
                ink += is(p, sd::FONT0_COLOUR) ? 1 : 0;
                ASSERT_TRUE(between(p, sd::BUBBLE_FILL, sd::FONT0_COLOUR)) << x << "," << y << ": " << rgb(p);
            }
        EXPECT_GT(ink, b.width) << "the words are drawn";
        for (int d = 2; d <= 5; ++d)
        {
            for (int x = x0 - d; x <= x1 + d; ++x)
                for (int y : {y0 - d, y1 + d})
                    ASSERT_TRUE(is(logical(b.px, x, y), sd::BUBBLE_FILL)) << x << "," << y << ": " << rgb(logical(b.px, x, y));
            for (int y = y0 - d; y <= y1 + d; ++y)
                for (int x : {x0 - d, x1 + d})
                    ASSERT_TRUE(is(logical(b.px, x, y), sd::BUBBLE_FILL)) << x << "," << y << ": " << rgb(logical(b.px, x, y));
        }
    }
}
