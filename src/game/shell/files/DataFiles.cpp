/*
 * Tells the player once per name what is wrong with a data file. Each report goes through
 * FirstReportOf, which enters the name in one process-wide set, so the first reason given for a
 * name wins and later ones are dropped until ResetDataFileReports empties the set.
 */
#include "DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace
{
std::set<std::string>& reported()
{
    static std::set<std::string> names;
    return names;
}
} // namespace

bool FirstReportOf(const std::string& name)
{
    // Asking also marks the name: ReportDataFile stays silent for a name that has already passed
    // here.
    return reported().insert(name).second;
}

bool ReportDataFile(const std::string& name, const std::string& reason)
{
    if (!FirstReportOf(name))
        return false;
    std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
    return true;
}

bool ReportUnreadFile(const std::string& name, const std::string& refused)
{
    struct stat st;
    if (stat(name.c_str(), &st) != 0)
        return ReportDataFile(name, errno == ENOENT ? "missing" : std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return ReportDataFile(name, "a folder, not a file");
    // Opened without blocking: a FIFO in the way must not hang the report.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ReportDataFile(name, std::string("cannot be opened (") + std::strerror(errno) + ")");
    close(fd);
    return ReportDataFile(name, refused);
}

void ResetDataFileReports()
{
    reported().clear();
}
