#ifndef VELMORA_TEST_SUPPORT_MERGED_OUTPUT_H
#define VELMORA_TEST_SUPPORT_MERGED_OUTPUT_H

// Standard output and standard error of the process into one file, in the
// order they are written, as a terminal shows them: a report that does not
// end its line joins the next one, whichever stream it came through.
//
//   MergedOutput out;
//   ... run the game ...
//   const std::string text = out.finish();

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace velmora
{
namespace testing
{

class MergedOutput
{
public:
    MergedOutput()
    {
        char path[] = "/tmp/velmora-output-XXXXXX";
        const int fd = mkstemp(path);
        Path = path;
        std::fflush(stdout);
        std::fflush(stderr);
        SavedOut = dup(1);
        SavedErr = dup(2);
        if (fd >= 0)
        {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
    }
    ~MergedOutput() { finish(); }
    MergedOutput(const MergedOutput&) = delete;
    MergedOutput& operator=(const MergedOutput&) = delete;

    //! Restores both streams and gives what was written meanwhile.
    std::string finish()
    {
        if (SavedOut >= 0)
        {
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(SavedOut, 1);
            dup2(SavedErr, 2);
            close(SavedOut);
            close(SavedErr);
            SavedOut = SavedErr = -1;
            std::ifstream in(Path, std::ios::binary);
            Text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            unlink(Path.c_str());
        }
        return Text;
    }

private:
    std::string Path;
    std::string Text;
    int SavedOut = -1;
    int SavedErr = -1;
};

//! Whether text holds line at the start of one of its lines.
inline bool startsALine(const std::string& text, const std::string& line)
{
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        if (at == 0 || text[at - 1] == '\n')
            return true;
    return false;
}

} // namespace testing
} // namespace velmora

#endif
