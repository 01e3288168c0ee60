// The lines that name a missing or damaged data file: once per file, with
// the reason the file system gives before the reader's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ByteOutput.h"
#include "DataFiles.h"
#include "Folders.h"

TEST(DataFiles, EachFileIsReportedOnceWithItsReason)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    // Working inside the folder allows relative names, so the expected lines hold no temporary
    // path.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    ASSERT_TRUE(velmora::formats::saveBytes("there.bar", {1, 2, 3}));
    ASSERT_EQ(mkdir("folder.bar", 0700), 0);
    // Opening a FIFO to read normally blocks until a writer comes, so a check that simply opened
    // it would hang the test.
    ASSERT_EQ(mkfifo("fifo.bar", 0600), 0);
    // Reported names outlive a single test, so they are forgotten first.
    ResetDataFileReports();

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(ReportUnreadFile("gone.bar", "not a packed file"));
    EXPECT_TRUE(ReportUnreadFile("there.bar", "not a packed file"));
    EXPECT_TRUE(ReportUnreadFile("folder.bar", "not a packed file"));
    EXPECT_TRUE(ReportUnreadFile("fifo.bar", "not a packed file")) << "a FIFO is not waited on";
    EXPECT_TRUE(ReportDataFile("data.bar", "not a ZIP archive"));
    // Whatever reads them again, and however: nothing more.
    EXPECT_FALSE(ReportUnreadFile("gone.bar", "not a packed file"));
    // The name alone counts: there.bar was reported through the other function and with another
    // reason, and still stays silent.
    EXPECT_FALSE(ReportDataFile("there.bar", "damaged"));
    EXPECT_FALSE(ReportDataFile("data.bar", "damaged"));
    EXPECT_FALSE(FirstReportOf("data.bar"));
    // Marks the name as reported without printing; the captured text below has no line for it.
    EXPECT_TRUE(FirstReportOf("sound/m_splash.mpc"));
    EXPECT_FALSE(FirstReportOf("sound/m_splash.mpc"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "gone.bar: missing\n"
                                                        "there.bar: not a packed file\n"
                                                        "folder.bar: a folder, not a file\n"
                                                        "fifo.bar: not a packed file\n"
                                                        "data.bar: not a ZIP archive\n");

    ResetDataFileReports();
    ::testing::internal::CaptureStderr();
    // After the reset the same name is reported again, now with the new reason.
    EXPECT_TRUE(ReportDataFile("data.bar", "damaged"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "data.bar: damaged\n");
}
