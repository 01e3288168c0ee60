#ifndef VELMORA_TEST_SUPPORT_LOG_RECORDER_H
#define VELMORA_TEST_SUPPORT_LOG_RECORDER_H

// Header only: it needs the engine's logger, which every engine test links.

#include <string>
#include <vector>

#include "CLogger.h"
#include "IEventReceiver.h"
#include "os.h"

namespace velmora
{
namespace testing
{

//! Installs an engine logger for the test's lifetime and records the log
//! events it posts ("text: hint" when a hint was given).
class LogRecorder : public irr::IEventReceiver
{
public:
    struct Entry
    {
        std::string text;
        irr::ELOG_LEVEL level;
    };

    LogRecorder() : Logger(this) { irr::os::Printer::Logger = &Logger; }
    ~LogRecorder() override
    {
        if (irr::os::Printer::Logger == &Logger)
            irr::os::Printer::Logger = 0;
    }

    bool OnEvent(const irr::SEvent& e) override
    {
        if (e.EventType == irr::EET_LOG_TEXT_EVENT)
            Seen.push_back({e.LogEvent.Text, e.LogEvent.Level});
        return false;
    }
    const std::vector<Entry>& seen() const { return Seen; }
    void clear() { Seen.clear(); }

    //! Whether exactly this line was logged at this level.
    bool has(const std::string& text, irr::ELOG_LEVEL level) const
    {
        for (const Entry& e : Seen)
            if (e.text == text && e.level == level)
                return true;
        return false;
    }

private:
    std::vector<Entry> Seen;
    irr::CLogger Logger;
};

} // namespace testing
} // namespace velmora

#endif
