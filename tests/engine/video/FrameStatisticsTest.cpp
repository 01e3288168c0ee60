/*
 * Feeds the frame counter made-up millisecond times, so the results do not depend on a real clock.
 * Averages change only when a window of at least 1500 ms closes and hold until the next one does,
 * while totals and last-frame figures follow each frame.
 */
#include "CFPSCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using irr::video::CFPSCounter;

TEST(FrameStatistics, AnswersSixtyBeforeTheFirstWindowCloses)
{
    CFPSCounter c;
    EXPECT_EQ(60, c.getFPS());
    c.registerFrame(10, 5, 1, 0, 0);
    c.registerFrame(1400, 5, 1, 0, 0);
    EXPECT_EQ(60, c.getFPS());
}

TEST(FrameStatistics, FirstLateFrameClosesAWindowAtOnce)
{
    CFPSCounter c;
    c.registerFrame(100000, 7, 2, 1, 3);
    EXPECT_EQ(1, c.getFPS());
    EXPECT_EQ(1, c.getPrimitiveAverage()); // ceil(7000 / 100000)
    // The next window begins at 100000: 1499 ms later it is still open.
    c.registerFrame(101499, 0, 0, 0, 0);
    EXPECT_EQ(1, c.getFPS());
}

struct WindowCase
{
    unsigned frames;
    unsigned span;
    int fps;
};

TEST(FrameStatistics, WindowRatesRoundUp)
{
    // 46 frames in 1501 ms are 30.6 per second and give 31; 2 in 1500 ms are 1.3 and give 2.
    const WindowCase cases[] = {{45, 1500, 30}, {46, 1501, 31}, {90, 3000, 30}, {2, 1500, 2}};
    for (const WindowCase& w : cases)
    {
        CFPSCounter c;
        c.registerFrame(100000, 0, 0, 0, 0); // closes the first window, starts one at 100000
        // The frame at 100000 belongs to the closed window. The loop adds frames - 1 and the
        // closing call below adds the last.
        for (unsigned i = 1; i < w.frames; ++i)
        {
            c.registerFrame(100000 + i, 10, 0, 0, 0);
            ASSERT_EQ(1, c.getFPS()) << "window closed early";
        }
        c.registerFrame(100000 + w.span, 10, 0, 0, 0);
        EXPECT_EQ(w.fps, c.getFPS()) << w.frames << " frames over " << w.span;
        // 10 primitives per frame over the same window
        const double expected = std::ceil(w.frames * 10 * 1000.0f * (1.0f / w.span));
        EXPECT_EQ((int)expected, c.getPrimitiveAverage());
    }
}

TEST(FrameStatistics, TotalGrowsAcrossWindowsWhileLastFrameFiguresAreReplaced)
{
    CFPSCounter c;
    c.registerFrame(100000, 100, 4, 2, 9);
    c.registerFrame(100001, 20, 1, 0, 3);
    c.registerFrame(200000, 30, 6, 5, 1);
    // 100 + 20 + 30: closing a window does not reset the total.
    EXPECT_EQ(150u, c.getPrimitiveTotal());
    EXPECT_EQ(30u, c.getPrimitive());
    EXPECT_EQ(6u, c.getDrawCalls());
    EXPECT_EQ(5u, c.getDrawCalls2D());
    EXPECT_EQ(1u, c.getTextureBindings());
}
