#ifndef VELMORA_TEST_SUPPORT_FOLDERS_H
#define VELMORA_TEST_SUPPORT_FOLDERS_H

#include <string>

namespace velmora
{
namespace testing
{

// A new, empty, uniquely named folder under the system's temporary folder,
// removed with everything in it when the guard goes.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Absolute path without a trailing slash; empty if it could not be made.
    const std::string& path() const { return Path; }
    // path() + "/" + name.
    std::string file(const std::string& name) const;

private:
    std::string Path;
};

// Remembers the working folder and changes back to it when the guard goes,
// so a test that changes folder leaves the process as it found it. The
// engine's file system keeps its own folder prefix for every open (static,
// set by each change of folder through it); the guard gives that back too:
// the folder it saved when guards are nested, empty (as at program start,
// where names open from the root) when the outermost guard goes.
class WorkingFolderGuard
{
public:
    WorkingFolderGuard();
    ~WorkingFolderGuard();
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

    const std::string& saved() const { return Saved; }

private:
    std::string Saved;
    static int Depth;
};

} // namespace testing
} // namespace velmora

#endif
