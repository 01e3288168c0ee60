#ifndef VELMORA_TESTS_FILE_TEST_SUPPORT_H
#define VELMORA_TESTS_FILE_TEST_SUPPORT_H

// Helpers of the file tests: a recorder of log events, and whole-file
// writes and reads below a temporary folder.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CLogger.h"
#include "Folders.h"
#include "IEventReceiver.h"
#include "os.h"

namespace filetest
{

//! Installs a logger for the test's lifetime and records the log events it posts.
class LogRecorder : public irr::IEventReceiver
{
public:
    struct Entry
    {
        std::string text;
        irr::ELOG_LEVEL level;
    };

    LogRecorder() : Logger(this) { irr::os::Printer::Logger = &Logger; }
    ~LogRecorder() { irr::os::Printer::Logger = 0; }

    bool OnEvent(const irr::SEvent& e) override
    {
        if (e.EventType == irr::EET_LOG_TEXT_EVENT)
            Seen.push_back({e.LogEvent.Text, e.LogEvent.Level});
        return false;
    }
    const std::vector<Entry>& seen() const { return Seen; }
    void clear() { Seen.clear(); }

private:
    std::vector<Entry> Seen;
    irr::CLogger Logger;
};

//! Writes bytes to name below the folder (folders made as needed).
inline void write(const velmora::testing::TempFolder& folder, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path p = folder.file(name);
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

//! The whole content of name below the folder; empty when it cannot be read.
inline std::string read(const velmora::testing::TempFolder& folder, const std::string& name)
{
    std::string out;
    FILE* f = std::fopen(folder.file(name).c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

} // namespace filetest

#endif
