#include "SaveFixture.h"

#include <sys/stat.h>

#include <string>
#include <vector>

using formats::Bytes;
using velmora::testing::fileBytes;
using velmora::testing::SaveTest;

namespace
{
typedef SaveTest RecordStoreTest;

uint32_t counterOf(const Bytes& b)
{
    return b.size() < 4 ? 0 : b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

const char k_record[] = "record-bytes";
const int k_recordLength = 12;
} // namespace

// The counter: 1 on a new file (or one under 4 bytes), then the stored one
// plus 1; the record follows it.
TEST_F(RecordStoreTest, CounterCountsWrites)
{
    RecordStore store;
    ASSERT_TRUE(store.Open("velmora.sav", true));
    for (uint32_t n = 1; n <= 3; ++n)
    {
        ASSERT_TRUE(store.SetRecord(k_record, k_recordLength));
        const Bytes b = fileBytes(save());
        ASSERT_EQ(b.size(), 16u);
        EXPECT_EQ(counterOf(b), n);
        EXPECT_EQ(std::string(b.begin() + 4, b.end()), "record-bytes");
    }

    ASSERT_TRUE(formats::saveBytes(save(), {9, 9}));
    ASSERT_TRUE(store.SetRecord(k_record, k_recordLength));
    EXPECT_EQ(counterOf(fileBytes(save())), 1u);

    ASSERT_TRUE(formats::saveBytes(save(), {0xFE, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(store.SetRecord(k_record, 0));
    EXPECT_EQ(fileBytes(save()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// Opening for writing no longer empties the file: only the write replaces it.
TEST_F(RecordStoreTest, OpenForWritingKeepsTheFile)
{
    const Bytes old = {1, 0, 0, 0, 'o', 'l', 'd'};
    ASSERT_TRUE(formats::saveBytes(save(), old));
    RecordStore store;
    EXPECT_TRUE(store.Open("velmora.sav", true));
    EXPECT_EQ(fileBytes(save()), old);
    ASSERT_TRUE(store.SetRecord("new", 3));
    EXPECT_EQ(fileBytes(save()), (Bytes{2, 0, 0, 0, 'n', 'e', 'w'}));
}

// The record from offset 4: the bytes read, the rest of the buffer as it was,
// the file closed afterwards.
TEST_F(RecordStoreTest, GetRecordReportsTheBytesRead)
{
    struct Case
    {
        size_t fileSize;
        int read;
    };
    const Case cases[] = {{100, 96}, {412, 408}, {500, 408}, {4, 0}, {3, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        Bytes file(c.fileSize);
        for (size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<uint8_t>(i + 1);
        ASSERT_TRUE(formats::saveBytes(save(), file));
        RecordStore store;
        ASSERT_TRUE(store.Open("velmora.sav", false)) << c.fileSize;
        std::vector<char> buffer(408, '\x5A');
        EXPECT_EQ(store.GetRecord(buffer.data(), 408), c.read) << c.fileSize;
        for (int i = 0; i < 408; ++i)
            ASSERT_EQ(static_cast<uint8_t>(buffer[i]), i < c.read ? static_cast<uint8_t>(i + 5) : 0x5A)
                << c.fileSize << " byte " << i;
        EXPECT_EQ(store.GetRecord(buffer.data(), 408), 0) << "closed after the read";
    }
    RecordStore store;
    ASSERT_EQ(unlink(save().c_str()), 0);
    EXPECT_FALSE(store.Open("velmora.sav", false));
    char one = 'x';
    EXPECT_EQ(store.GetRecord(&one, 1), 0);
    EXPECT_EQ(one, 'x');
    ASSERT_EQ(mkdir(save().c_str(), 0700), 0);
    EXPECT_FALSE(store.Open("velmora.sav", false)) << "a folder is no save file";
}

// A name of 1024 characters is refused and forgets the previous one, so a
// later write goes nowhere; 1023 characters are taken.
TEST_F(RecordStoreTest, OverlongNameIsRefused)
{
    RecordStore store;
    ASSERT_TRUE(store.Open("velmora.sav", true));
    EXPECT_TRUE(store.Open(std::string(1023, 'n').c_str(), true));
    EXPECT_FALSE(store.Open(std::string(1024, 'n').c_str(), true));
    EXPECT_FALSE(store.Open(nullptr, true));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.SetRecord(k_record, k_recordLength));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "RecordStore: can't write \"\": no file name\n");
    EXPECT_NE(access(save().c_str(), F_OK), 0);
}

// A write that cannot finish leaves the old file byte for byte, no temporary
// file, and one line naming the file and the reason.
TEST_F(RecordStoreTest, FailedWriteKeepsTheOldFile)
{
    struct Case
    {
        const char* folderAt;
        const char* line;
    };
    const Case cases[] = {
        {"velmora.sav.tmp",
         "RecordStore: can't write \"velmora.sav\": can't create \"velmora.sav.tmp\" (Is a directory)\n"},
        {"velmora.sav",
         "RecordStore: can't write \"velmora.sav\": replacing it with \"velmora.sav.tmp\" failed (Is a directory)\n"},
    };
    const Bytes old = {7, 0, 0, 0, 'o', 'l', 'd'};
    for (const Case& c : cases)
    {
        velmora::testing::TempFolder dir;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_EQ(mkdir(c.folderAt, 0700), 0);
        const bool oldFile = std::string(c.folderAt) != "velmora.sav";
        if (oldFile)
        {
            ASSERT_TRUE(formats::saveBytes("velmora.sav", old));
        }
        RecordStore store;
        ASSERT_TRUE(store.Open("velmora.sav", true));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(store.SetRecord(k_record, k_recordLength)) << c.folderAt;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        if (oldFile)
        {
            EXPECT_EQ(fileBytes("velmora.sav"), old);
        }
        else
        {
            EXPECT_NE(access("velmora.sav.tmp", F_OK), 0) << "the temporary file is removed";
        }
        struct stat st;
        ASSERT_EQ(stat(c.folderAt, &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the folder stays";
        ASSERT_EQ(chdir(Dir.path().c_str()), 0);
    }
}

// The operations the game never calls.
TEST_F(RecordStoreTest, UncalledOperations)
{
    RecordStore store;
    EXPECT_EQ(store.GetSizeAvailable(), 100000);
    EXPECT_EQ(store.GetVersion(), 0u);
    EXPECT_EQ(store.GetSize(), 0);
    ASSERT_TRUE(formats::saveBytes(save(), {0x07, 0x01, 0, 0, 'a', 'b'}));
    ASSERT_TRUE(store.Open("velmora.sav", false));
    EXPECT_EQ(store.GetVersion(), 0x107u);
    EXPECT_EQ(store.GetSize(), 0);
    store.Close();
    EXPECT_EQ(store.GetVersion(), 0u);
    EXPECT_TRUE(store.DeleteRecordStore("velmora.sav"));
    EXPECT_NE(access(save().c_str(), F_OK), 0);
    EXPECT_FALSE(store.DeleteRecordStore("velmora.sav"));
}

// Each step of a write that fails leaves the old file byte for byte, no
// temporary file, one line naming the step and the reason, and false. When
// only the folder cannot be synced after the rename, the new file is in
// place but may not survive a power loss: false too, with its line.
TEST_F(RecordStoreTest, EveryFailingWriteStepIsReported)
{
    using velmora::testing::FailingStep;
    struct Case
    {
        FailingStep::Step step;
        int error;
        const char* line;
        bool replaced;
    };
    const Case cases[] = {
        {FailingStep::OpenWrite, EACCES, "can't create \"velmora.sav.tmp\" (Permission denied)", false},
        {FailingStep::Write, ENOSPC, "writing \"velmora.sav.tmp\" failed (No space left on device)", false},
        {FailingStep::Flush, EIO, "flushing \"velmora.sav.tmp\" failed (Input/output error)", false},
        {FailingStep::SyncFile, EIO, "syncing \"velmora.sav.tmp\" failed (Input/output error)", false},
        {FailingStep::Rename, EXDEV, "replacing it with \"velmora.sav.tmp\" failed (Invalid cross-device link)", false},
        {FailingStep::SyncFolder, EIO, "syncing its folder failed (Input/output error)", true},
        {FailingStep::OpenFolder, EACCES, "syncing its folder failed (Permission denied)", true},
    };
    const Bytes old = {7, 0, 0, 0, 'o', 'l', 'd'};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(formats::saveBytes(save(), old));
        RecordStore store;
        ASSERT_TRUE(store.Open("velmora.sav", true));
        ::testing::internal::CaptureStderr();
        {
            FailingStep failing(c.step, c.error);
            EXPECT_FALSE(store.SetRecord(k_record, k_recordLength));
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("RecordStore: can't write \"velmora.sav\": ") + c.line + "\n");
        const Bytes replaced = {8, 0, 0, 0, 'r', 'e', 'c', 'o', 'r', 'd', '-', 'b', 'y', 't', 'e', 's'};
        EXPECT_EQ(fileBytes(save()), c.replaced ? replaced : old);
        EXPECT_NE(access("velmora.sav.tmp", F_OK), 0) << "no temporary file is left";
    }
    // A file system that cannot sync folders has nothing to sync.
    RecordStore store;
    ASSERT_TRUE(store.Open("velmora.sav", true));
    FailingStep unsupported(FailingStep::SyncFolder, EINVAL);
    EXPECT_TRUE(store.SetRecord(k_record, k_recordLength));
}

// Opening for reading: a FIFO is refused at once instead of waiting for a
// writer, and so is a folder; the reason of a failure is kept; a read that
// fails before the end of the file answers -1.
TEST_F(RecordStoreTest, OpenForReadingTakesOnlyRegularFiles)
{
    using velmora::testing::FailingStep;
    RecordStore store;
    EXPECT_FALSE(store.Open("velmora.sav", false));
    EXPECT_EQ(store.GetOpenError(), ENOENT);
    ASSERT_EQ(mkfifo(save().c_str(), 0600), 0);
    EXPECT_FALSE(store.Open("velmora.sav", false));
    EXPECT_EQ(store.GetOpenError(), RecordStore::NOT_A_REGULAR_FILE);
    ASSERT_EQ(unlink(save().c_str()), 0);
    ASSERT_EQ(mkdir(save().c_str(), 0700), 0);
    EXPECT_FALSE(store.Open("velmora.sav", false));
    EXPECT_EQ(store.GetOpenError(), RecordStore::NOT_A_REGULAR_FILE);
    ASSERT_EQ(rmdir(save().c_str()), 0);

    ASSERT_TRUE(formats::saveBytes(save(), {1, 0, 0, 0, 'a', 'b', 'c'}));
    {
        FailingStep denied(FailingStep::OpenRead, EACCES);
        EXPECT_FALSE(store.Open("velmora.sav", false));
        EXPECT_EQ(store.GetOpenError(), EACCES);
    }
    ASSERT_TRUE(store.Open("velmora.sav", false));
    EXPECT_EQ(store.GetOpenError(), 0);
    char buffer[8];
    {
        FailingStep failing(FailingStep::Read, EIO);
        EXPECT_EQ(store.GetRecord(buffer, 8), -1);
        EXPECT_EQ(errno, EIO);
    }
    ASSERT_TRUE(store.Open("velmora.sav", false));
    EXPECT_EQ(store.GetRecord(buffer, 8), 3) << "a short file is no failure";
}

// Renaming the file aside: the old one of the new name is replaced; a
// failure leaves the file where it was.
TEST_F(RecordStoreTest, RenameToKeepsTheFileUnderANewName)
{
    using velmora::testing::FailingStep;
    ASSERT_TRUE(formats::saveBytes(save(), {1, 2, 3}));
    ASSERT_TRUE(formats::saveBytes("velmora.sav.bad", {9}));
    RecordStore store;
    ASSERT_TRUE(store.Open("velmora.sav", false));
    {
        FailingStep failing(FailingStep::Rename, EROFS);
        EXPECT_FALSE(store.RenameTo("velmora.sav.bad"));
        EXPECT_EQ(errno, EROFS);
    }
    EXPECT_EQ(fileBytes(save()), (Bytes{1, 2, 3}));
    EXPECT_TRUE(store.RenameTo("velmora.sav.bad"));
    EXPECT_NE(access(save().c_str(), F_OK), 0);
    EXPECT_EQ(fileBytes("velmora.sav.bad"), (Bytes{1, 2, 3}));
}
