/*
 * Runs CFileSystem against real files: lookup through mounted zip and folder archives, the
 * fallback to the disk, and the path helpers. The fixture moves into a temporary folder holding
 * one archive and two loose files, and leaves mounting to the test, so lookups can be compared
 * before and after it. Most checks go through a helper that turns an opened file into its text,
 * which shows which source served a name. The name tests at the end need no archive and build
 * their own CFileSystem.
 */
#include <gtest/gtest.h>

#include <string>

#include "CFileSystem.h"
#include "CZipReader.h"
#include "ZipWriter.h"
#include "fileTestSupport.h"

using irr::io::CFileSystem;
using irr::io::IReadFile;
using velmora::formats::ZipEntry;
using velmora::formats::ZipWriter;

namespace
{
// Sizes the buffer from getSize and fills it with one read; an empty file skips the read. The
// reference stays with the caller, who must drop it.
std::string readAll(IReadFile* f)
{
    std::string out(static_cast<size_t>(f->getSize()), '\0');
    if (!out.empty())
        f->read(&out[0], static_cast<unsigned>(out.size()));
    return out;
}

class FileSystemArchives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs in the wrong folder or
        // without its archive.
        ASSERT_TRUE(Fs.changeWorkingDirectoryTo(Temp.path().c_str()));
        ZipWriter w;
        // Shares its base name with the loose file below but not its text, so the text tells the
        // two apart. It sits in a folder, so a bare name matches only when folders are ignored.
        w.add("data/level_1_1.bdae", std::string("from archive"), ZipEntry::Deflated);
        w.add("textures/rock.tga", std::string("archive rock"));
        ASSERT_TRUE(w.writeFile(Temp.file("data.bar")));
        filetest::write(Temp, "level_1_1.bdae", "from disk");
        filetest::write(Temp, "only_on_disk.txt", "disk only");
    }
    std::string open(const char* name)
    {
        IReadFile* f = Fs.createAndOpenFile(name);
        if (!f)
            return "<null>";
        const std::string s = readAll(f);
        f->drop();
        return s;
    }
    // Members are destroyed in reverse order: Fs goes first, while its folder object still exists,
    // and Guard goes last.
    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Temp;
    CFileSystem Fs;
};

TEST_F(FileSystemArchives, ArchiveEntriesWinOverDiskFiles)
{
    EXPECT_EQ(open("level_1_1.bdae"), "from disk");
    // With both flags set, case and folders are ignored: LEVEL_1_1.BDAE finds data/level_1_1.bdae.
    ASSERT_TRUE(Fs.addZipFileArchive("data.bar", true, true));
    EXPECT_EQ(open("level_1_1.bdae"), "from archive");
    EXPECT_EQ(open("LEVEL_1_1.BDAE"), "from archive");
    EXPECT_EQ(open("only_on_disk.txt"), "disk only");
    EXPECT_EQ(open("nowhere.txt"), "<null>");
    EXPECT_TRUE(Fs.existFile("Rock.TGA"));
    EXPECT_TRUE(Fs.existFile("only_on_disk.txt"));
    EXPECT_FALSE(Fs.existFile("nowhere.txt"));

    IReadFile* f = Fs.createAndOpenFile("level_1_1.bdae");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isAllInMemory());
    // The file reports the full entry name from the archive, not the name that was asked for.
    EXPECT_STREQ(f->getFileName(), "data/level_1_1.bdae");
    f->drop();
}

TEST_F(FileSystemArchives, ArchivesAreSearchedInMountingOrder)
{
    ZipWriter second;
    second.add("rock.tga", std::string("second rock"));
    second.add("new.txt", std::string("second only"));
    ASSERT_TRUE(second.writeFile(Temp.file("second.zip")));
    ASSERT_TRUE(Fs.addZipFileArchive("data.bar"));
    ASSERT_TRUE(Fs.addZipFileArchive("second.zip", false, false));
    // Both archives hold a rock.tga, and the one mounted first wins. The bare name finds
    // textures/rock.tga, so the default flags ignore folders.
    EXPECT_EQ(open("rock.tga"), "archive rock");
    EXPECT_EQ(open("new.txt"), "second only");
    EXPECT_EQ(open("NEW.txt"), "<null>"); // the second archive keeps case
}

TEST_F(FileSystemArchives, AnArchiveInsideAnArchiveMounts)
{
    ZipWriter inner;
    inner.add("inner.txt", std::string("nested"));
    const std::vector<unsigned char> innerBytes = inner.build();
    ZipWriter outer;
    outer.add("pack/inner.zip", innerBytes, ZipEntry::Deflated);
    ASSERT_TRUE(outer.writeFile(Temp.file("outer.zip")));
    ASSERT_TRUE(Fs.addZipFileArchive("outer.zip"));
    // inner.zip exists only as an entry of outer.zip, so its own name is looked up through the
    // mounted archives and outer.zip has to be mounted first.
    ASSERT_TRUE(Fs.addZipFileArchive("inner.zip"));
    EXPECT_EQ(open("inner.txt"), "nested");
}

TEST_F(FileSystemArchives, AMissingArchiveMountsNothing)
{
    // Must exist before the mount call, or the error message would go unrecorded.
    filetest::LogRecorder log;
    EXPECT_FALSE(Fs.addZipFileArchive("missing.bar", true, true));
    ASSERT_EQ(log.seen().size(), 1u);
    EXPECT_EQ(log.seen()[0].text, "Could not open file. Zipfile not added: missing.bar");
    EXPECT_EQ(log.seen()[0].level, irr::ELL_ERROR);
    EXPECT_EQ(open("level_1_1.bdae"), "from disk");
    // This path exists only inside data.bar, which this test never mounts.
    EXPECT_FALSE(Fs.existFile("data/level_1_1.bdae"));
}

TEST_F(FileSystemArchives, FolderReaderOpensBelowItsBase)
{
    filetest::write(Temp, "media/a.txt", "media a");
    ASSERT_TRUE(Fs.addFolderFileArchive("media", true, true));
    // The working folder has no a.txt of its own, so the bare name can only come from the mounted
    // folder.
    EXPECT_EQ(open("a.txt"), "media a");
    IReadFile* f = Fs.createAndOpenFile("a.txt");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->getFileName(), "a.txt");
    EXPECT_FALSE(f->isAllInMemory());
    f->drop();
    EXPECT_TRUE(Fs.existFile("a.txt"));

    irr::io::CUnZipReader reader(&Fs, "media", true, true);
    // The result marks presence, 1 for found and -1 for missing; it is not an index.
    EXPECT_EQ(reader.findFile("a.txt"), 1);
    EXPECT_EQ(reader.findFile("b.txt"), -1);
    EXPECT_EQ(reader.openFile("b.txt"), nullptr);
    // The flags do not fold names for the folder reader.
    EXPECT_EQ(reader.findFile("A.TXT"), -1);
    // A trailing slash is kept, and a doubled slash still opens.
    irr::io::CUnZipReader slashed(&Fs, "media/", false, false);
    EXPECT_EQ(slashed.findFile("a.txt"), 1);
}
TEST(FileSystemNames, DirectoryAndBaseName)
{
    CFileSystem fs;
    // The last separator of either kind ends the folder, so a/b\c gives a/b and c. No separator
    // gives ".", while a leading slash gives an empty folder. The extension starts at the last dot
    // of the base name: c.tar.gz is cut to c.tar, and the dot in dir.v2 does not count.
    struct Case
    {
        const char* name;
        const char* dir;
        const char* baseKept;
        const char* baseCut;
    } cases[] = {
        {"a/b/c.tga", "a/b", "c.tga", "c"},
        {"c.tga", ".", "c.tga", "c"},
        {"/c.tga", "", "c.tga", "c"},
        {"a\\b\\c.tar.gz", "a\\b", "c.tar.gz", "c.tar"},
        {"a/b\\c", "a/b", "c", "c"},
        {"a\\b/c", "a\\b", "c", "c"},
        {"dir.v2/file", "dir.v2", "file", "file"},
        {"folder/", "folder", "", ""},
        {"", ".", "", ""},
        {".hidden", ".", ".hidden", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(fs.getFileDir(c.name).c_str(), c.dir) << c.name;
        EXPECT_STREQ(fs.getFileBasename(c.name, true).c_str(), c.baseKept) << c.name;
        EXPECT_STREQ(fs.getFileBasename(c.name, false).c_str(), c.baseCut) << c.name;
    }
}

TEST(FileSystemNames, AbsolutePathsResolveAgainstTheProcessFolder)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder temp;
    filetest::write(temp, "sub/x.txt", "x");
    CFileSystem fs;
    ASSERT_TRUE(fs.changeWorkingDirectoryTo(temp.file("sub").c_str()));
    // canonical needs an existing file and resolves links, so the expected path holds even when
    // the temporary folder is reached through one.
    const std::string real = std::filesystem::canonical(temp.file("sub/x.txt")).string();
    EXPECT_STREQ(fs.getAbsolutePath("x.txt").c_str(), real.c_str());
    EXPECT_STREQ(fs.getAbsolutePath("../sub/./x.txt").c_str(), real.c_str());
    // A name that does not resolve (one inside an archive) comes back unchanged.
    EXPECT_STREQ(fs.getAbsolutePath("textures/rock.tga").c_str(), "textures/rock.tga");
    irr::core::stringc name("x.txt");
    EXPECT_TRUE(fs.existFile(name));
}
} // namespace
