/*
 * Tests disk access by CFileSystem and the free functions that create read and write files, using
 * real files in a temporary folder. Names are joined to a prefix, which changeWorkingDirectoryTo
 * sets along with the folder of the process. The two can differ, and several tests pull them apart
 * to show which one a call uses. File objects are reference counted, so each test drops what it
 * opens, and written content is read back after the drop.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CFileSystem.h"
#include "IAttributes.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "fileTestSupport.h"

using irr::io::CFileSystem;
using irr::io::IReadFile;
using irr::io::IWriteFile;

namespace
{
// Each byte holds its own offset, so a value read from the file tells the position it came from.
std::string bytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i);
    return s;
}

class DiskFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Temp.path().empty());
        ASSERT_TRUE(Fs.changeWorkingDirectoryTo(Temp.path().c_str()));
    }
    // Members are built in this order and destroyed in reverse, so the guard exists before SetUp
    // moves the process and goes last, after the temporary folder.
    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Temp;
    CFileSystem Fs;
};

TEST_F(DiskFile, SizeRelativeSeeksAndShortReads)
{
    filetest::write(Temp, "x.bin", bytes(100));
    // No file system object is passed, yet the name resolves below the folder set through Fs: the
    // prefix is shared with the free functions.
    IReadFile* f = irr::io::createReadFile("x.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getSize(), 100);
    EXPECT_EQ(f->getPos(), 0);
    EXPECT_STREQ(f->getFileName(), "x.bin");
    // With true the offset counts from the current position, so two seeks of 30 reach 60.
    EXPECT_TRUE(f->seek(30, true));
    EXPECT_TRUE(f->seek(30, true));
    EXPECT_EQ(f->getPos(), 60);
    char buf[50];
    // Only 100 - 60 = 40 bytes are left, so the read returns 40 rather than failing; at the end it
    // returns 0.
    EXPECT_EQ(f->read(buf, 50), 40);
    EXPECT_EQ(buf[0], 60);
    EXPECT_EQ(buf[39], 99);
    EXPECT_EQ(f->read(buf, 50), 0);
    f->drop();

    EXPECT_EQ(irr::io::createReadFile(""), nullptr);
    EXPECT_EQ(irr::io::createReadFile("missing.bin"), nullptr);
    EXPECT_EQ(irr::io::createReadFile("no/such/folder.bin"), nullptr);

    // A folder is not a file: not opened, not reported as existing.
    filetest::write(Temp, "sub/inner.bin", "i");
    EXPECT_EQ(irr::io::createReadFile("sub"), nullptr);
    EXPECT_EQ(Fs.createAndOpenFile("sub"), nullptr);
    EXPECT_FALSE(Fs.existFile("sub"));
    EXPECT_FALSE(Fs.existFile(""));
    EXPECT_TRUE(Fs.existFile("sub/inner.bin"));
}

TEST_F(DiskFile, WriteFilesAppendOrReplace)
{
    filetest::write(Temp, "ten.bin", bytes(10));
    IWriteFile* w = irr::io::createWriteFile("ten.bin", true);
    ASSERT_NE(w, nullptr);
    // In append mode the position reads 0 before the first write, though the file already holds
    // ten bytes.
    EXPECT_EQ(w->getPos(), 0);
    EXPECT_EQ(w->write("abc", 3), 3);
    EXPECT_STREQ(w->getFileName(), "ten.bin");
    w->drop();
    EXPECT_EQ(filetest::read(Temp, "ten.bin"), bytes(10) + "abc");

    w = Fs.createAndWriteFile("ten.bin", false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->write("xy", 2), 2);
    // Going back to the start overwrites one byte without truncating, so "xy" becomes "zy".
    EXPECT_TRUE(w->seek(0, false));
    EXPECT_EQ(w->write("z", 1), 1);
    w->drop();
    EXPECT_EQ(filetest::read(Temp, "ten.bin"), "zy");

    EXPECT_EQ(irr::io::createWriteFile("", false), nullptr);
    EXPECT_EQ(irr::io::createWriteFile("no/such/folder.bin", false), nullptr);
}

TEST_F(DiskFile, NamesAreOpenedBelowTheWorkingFolder)
{
    filetest::write(Temp, "a/b/x.tga", "tga");
    // The prefix is the text given, composed with a slash.
    ASSERT_TRUE(Fs.changeWorkingDirectoryTo(Temp.file("a/b").c_str()));
    IReadFile* f = Fs.createAndOpenFile("x.tga");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getSize(), 3);
    f->drop();
    EXPECT_TRUE(Fs.existFile("x.tga"));
    EXPECT_FALSE(Fs.existFile("y.tga"));

    // A relative prefix stays relative: ".." is taken again from the folder
    // just changed to, so it names the temporary folder itself.
    ASSERT_TRUE(Fs.changeWorkingDirectoryTo(".."));
    EXPECT_TRUE(Fs.existFile("a/b/x.tga"));
    EXPECT_FALSE(Fs.existFile("b/x.tga"));
    // This reports the folder of the process, not the prefix, which is still "..".
    EXPECT_STREQ(Fs.getWorkingDirectory(), Temp.file("a").c_str());
    ASSERT_TRUE(Fs.changeWorkingDirectoryTo("."));
    EXPECT_STREQ(Fs.getWorkingDirectory(), Temp.file("a").c_str());
    EXPECT_TRUE(Fs.existFile("b/x.tga"));
}

TEST(FileSystemPrefix, EmptyPrefixOpensFromTheRoot)
{
    velmora::testing::TempFolder temp;
    filetest::write(temp, "root.bin", "r");
    // Before any change the prefix is empty: "name" opens "/name".
    const std::string fromRoot = temp.path().substr(1) + "/root.bin";
    IReadFile* f = irr::io::createReadFile(fromRoot.c_str());
    ASSERT_NE(f, nullptr);
    f->drop();
}

TEST_F(DiskFile, FailedChangeStillSetsThePrefix)
{
    filetest::write(Temp, "x.bin", "x");
    EXPECT_FALSE(Fs.changeWorkingDirectoryTo(Temp.file("later").c_str()));
    EXPECT_EQ(std::filesystem::current_path().string(), Temp.path());
    // The file is still in the process folder, but the name is now looked up below "later".
    EXPECT_FALSE(Fs.existFile("x.bin"));
    // Once the folder exists the stored prefix works without another change.
    filetest::write(Temp, "later/y.bin", "y");
    EXPECT_TRUE(Fs.existFile("y.bin"));
}

TEST_F(DiskFile, OverlongFoldersAndPathsAreRefused)
{
    filetest::write(Temp, "x.bin", "x");
    const std::string longFolder = "/" + std::string(1100, 'd');
    // Unlike a folder that is merely missing, one that is too long must leave the prefix
    // untouched.
    EXPECT_FALSE(Fs.changeWorkingDirectoryTo(longFolder.c_str()));
    // The old prefix is kept, and the process stays where it was.
    EXPECT_TRUE(Fs.existFile("x.bin"));
    EXPECT_EQ(std::filesystem::current_path().string(), Temp.path());

    // Exactly what fits, and one more.
    const size_t room = 1023 - Temp.path().size() - 1;
    // Prefix, slash and name together may have 1023 characters. A prefix of 20 leaves 1023 - 20 -
    // 1 = 1002 for the name.
    const std::string fits = std::string(room, 'n');
    const std::string tooLong = fits + "n";
    EXPECT_FALSE(Fs.existFile(fits.c_str())); // composed but missing
    EXPECT_EQ(Fs.createAndOpenFile(tooLong.c_str()), nullptr);
    EXPECT_FALSE(Fs.existFile(tooLong.c_str()));
    EXPECT_EQ(Fs.createAndWriteFile(tooLong.c_str()), nullptr);
    EXPECT_EQ(CFileSystem::open(std::string(5000, 'q').c_str(), "rb"), nullptr);
    EXPECT_FALSE(Fs.changeWorkingDirectoryTo(0));

    // A process folder too long for the buffer leaves the prefix as it was.
    const std::string deep = Temp.path() + "/" + std::string(250, 'a') + "/" + std::string(250, 'b') + "/" +
                             std::string(250, 'c') + "/" + std::string(250, 'd') + "/" + std::string(250, 'e');
    // Five names of 250 characters, each with a slash, add 1255 to the path, beyond the limit,
    // while each single name stays short enough to create.
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    // The process was moved without going through Fs, and its folder cannot be read into the
    // buffer, so the earlier prefix is returned.
    EXPECT_STREQ(Fs.getWorkingDirectory(), Temp.path().c_str());
    EXPECT_TRUE(Fs.existFile("x.bin"));
}

TEST(FileSystemLeftOut, LibraryPartsAreNotCarried)
{
    irr::io::IFileSystem* fs = irr::io::createFileSystem();
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(fs->createFileList(), nullptr);
    EXPECT_EQ(fs->createXMLReader("a.xml"), nullptr);
    EXPECT_EQ(fs->createXMLReaderUTF8("a.xml"), nullptr);
    EXPECT_EQ(fs->createXMLWriter("a.xml"), nullptr);
    // The cast picks the overload that takes a file rather than a name.
    EXPECT_EQ(fs->createXMLReader(static_cast<IReadFile*>(0)), nullptr);
    irr::io::IAttributes* attributes = fs->createEmptyAttributes();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeCount(), 0u);
    attributes->drop();
    EXPECT_FALSE(fs->addPakFileArchive("missing.pak"));
    char block[3] = {1, 2, 3};
    EXPECT_EQ(fs->createMemoryReadFile(0, 3, "null", false), nullptr);
    // The last argument, false, leaves the block with the caller; it is a local array and must not
    // be deleted by the file.
    IReadFile* m = fs->createMemoryReadFile(block, 3, "mem", false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSize(), 3);
    m->drop();
    fs->drop();
}
} // namespace
