/*
 * Writes one archive with three entries to a temporary file and lets Python judge it through its
 * exit status. The entries differ in how they are added: deflated, with the default method, and
 * deflated with a data descriptor. A final check compares the sizes of two in-memory builds and
 * needs no file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ZipWriter.h"

using velmora::formats::ZipEntry;
using velmora::formats::ZipWriter;

namespace
{
// Another tool must accept what the writer makes: every entry's CRC and
// content checked by Python's zipfile.
TEST(ZipWriter, AnotherToolAcceptsTheArchive)
{
    if (std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with zipfile is not available";
    ZipWriter w;
    std::string text;
    // Gives 28890 bytes of repetitive text, so deflating has real work to do.
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    w.add("Data/text.txt", text, ZipEntry::Deflated);
    w.add("stored.bin", std::string("stored bytes"));
    ZipEntry d;
    d.name = "described.txt";
    d.data.assign(text.begin(), text.end());
    d.method = ZipEntry::Deflated;
    // A data descriptor puts CRC and sizes behind the entry's data.
    d.dataDescriptor = true;
    w.add(d);

    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("velmora-zipwriter-" + std::to_string(getpid()) + ".zip")).string();
    ASSERT_TRUE(w.writeFile(path));
    const std::string check =
        "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "assert z.testzip() is None; "
        "assert z.namelist() == ['Data/text.txt', 'stored.bin', 'described.txt']; "
        "assert z.read('stored.bin') == b'stored bytes'; "
        "assert z.read('described.txt') == z.read('Data/text.txt')\" " + path;
    // A failed assert ends Python with a non-zero status.
    EXPECT_EQ(std::system(check.c_str()), 0);
    std::remove(path.c_str());

    // Without a central directory the archive is only local entries.
    EXPECT_LT(w.build(false).size(), w.build(true).size());
}
} // namespace
