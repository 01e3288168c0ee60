/*
 * Gives tests a throwaway folder and puts the working folder back afterwards; an empty string
 * marks a folder that could not be made or read, and the destructors check for it before acting.
 */
#include "Folders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "CFileSystem.h"

namespace velmora
{
namespace testing
{

TempFolder::TempFolder()
{
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty())
        base = "/tmp";
    std::string pattern = base + "/velmora-test-XXXXXX";
    // mkdtemp writes the unique name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        Path = buffer.data();
}

TempFolder::~TempFolder()
{
    if (Path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
}

std::string TempFolder::file(const std::string& name) const
{
    return Path + "/" + name;
}

int WorkingFolderGuard::Depth = 0;

WorkingFolderGuard::WorkingFolderGuard()
{
    std::error_code ec;
    Saved = std::filesystem::current_path(ec).string();
    ++Depth;
}

WorkingFolderGuard::~WorkingFolderGuard()
{
    // Counted down first, so that 0 below means the outermost guard is going.
    --Depth;
    irr::io::CFileSystem fs;
    if (Depth == 0)
        fs.changeWorkingDirectoryTo(""); // changes no folder, empties the prefix
    else if (!Saved.empty())
        fs.changeWorkingDirectoryTo(Saved.c_str());
    // Comes after the engine's call, so the process returns to Saved whatever that call did.
    if (!Saved.empty() && chdir(Saved.c_str()) != 0)
        std::fprintf(stderr, "could not return to the working folder %s\n", Saved.c_str());
}

} // namespace testing
} // namespace velmora
