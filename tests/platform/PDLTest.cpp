/*
 * Calls the PDL functions and checks their return codes together with what they leave in the
 * record read through pdlRecord(). The record outlives a single test, so each test resets it
 * first; otherwise counts from earlier calls in the same process would add up.
 */
#include "PDL.h"

#include <gtest/gtest.h>

using velmora::platform::pdlRecord;
using velmora::platform::pdlResetRecord;

TEST(PDL, CallsRecordTheirLastValueAndCount)
{
    pdlResetRecord();
    EXPECT_EQ(0, pdlRecord().setOrientation.count);
    // After a reset, -1 marks a function not yet called, which keeps it apart from a recorded
    // argument of 0.
    EXPECT_EQ(-1, pdlRecord().setOrientation.last);

    EXPECT_EQ(PDL_NOERROR, PDL_NotifyMusicPlaying(1));
    EXPECT_EQ(PDL_NOERROR, PDL_SetOrientation(3));
    EXPECT_EQ(PDL_NOERROR, PDL_ScreenTimeoutEnable(0));
    EXPECT_EQ(PDL_NOERROR, PDL_BannerMessagesEnable(1));
    // A second call with a different value shows that the count grows to 2 while the last value is
    // overwritten, from 1 to 0.
    EXPECT_EQ(PDL_NOERROR, PDL_BannerMessagesEnable(0));
    EXPECT_EQ(PDL_NOERROR, PDL_NotifyMusicPlaying(1));

    const velmora::platform::PDLRecord& r = pdlRecord();
    EXPECT_EQ(1, r.setOrientation.count);
    EXPECT_EQ(3, r.setOrientation.last);
    EXPECT_EQ(1, r.screenTimeoutEnable.count);
    EXPECT_EQ(0, r.screenTimeoutEnable.last);
    EXPECT_EQ(2, r.notifyMusicPlaying.count);
    EXPECT_EQ(1, r.notifyMusicPlaying.last);
    EXPECT_EQ(2, r.bannerMessagesEnable.count);
    EXPECT_EQ(0, r.bannerMessagesEnable.last);
    EXPECT_EQ(0, r.launchBrowserCount);

    pdlResetRecord();
    EXPECT_EQ(0, pdlRecord().bannerMessagesEnable.count);
    EXPECT_EQ(-1, pdlRecord().bannerMessagesEnable.last);
    EXPECT_EQ(0, pdlRecord().notifyMusicPlaying.count);
}

TEST(PDL, LaunchBrowserLogsTheAddressAndOpensNothing)
{
    pdlResetRecord();
    const char* url = "http://example.com/redir/?from=QXRT&op=PALM&game=QXRT&t=twitter";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(PDL_NOERROR, PDL_LaunchBrowser(url));
    // Asking twice for the same address must give two log lines and a count of 2, so repeats are
    // not merged.
    EXPECT_EQ(PDL_NOERROR, PDL_LaunchBrowser(url));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string("PDL_LaunchBrowser: ") + url + "\nPDL_LaunchBrowser: " + url + "\n", out);
    EXPECT_EQ(2, pdlRecord().launchBrowserCount);
    EXPECT_EQ(url, pdlRecord().lastBrowserUrl);

    // No address is refused, not logged, and still counted as asked.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(PDL_EINVALIDINPUT, PDL_LaunchBrowser(nullptr));
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(3, pdlRecord().launchBrowserCount);
    EXPECT_EQ("", pdlRecord().lastBrowserUrl);
}
