#include "CLogger.h"

#include <string>

#include "os.h"

namespace irr
{

namespace
{
//! Keeps the low 8 bits of each wide character; null gives an empty text.
std::string narrowLowBytes(const wchar_t* text)
{
    std::string out;
    if (text)
        for (; *text; ++text)
            out += (c8)((u32)*text & 0xffu);
    return out;
}
} // namespace

CLogger::CLogger(IEventReceiver* receiver) : LogLevel(ELL_INFORMATION), Receiver(receiver) {}

CLogger::~CLogger()
{
    // The printer must never reach a destroyed logger.
    if (os::Printer::Logger == this)
        os::Printer::Logger = 0;
}

ELOG_LEVEL CLogger::getLogLevel() const { return LogLevel; }

void CLogger::setLogLevel(ELOG_LEVEL ll) { LogLevel = ll; }

void CLogger::setReceiver(IEventReceiver* r) { Receiver = r; }

void CLogger::log(const c8* text, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    if (Receiver)
    {
        SEvent event{};
        event.EventType = EET_LOG_TEXT_EVENT;
        event.LogEvent.Text = text;
        event.LogEvent.Level = ll;
        if (Receiver->OnEvent(event))
            return;
    }
    os::Printer::print(text);
}

void CLogger::log(const c8* text, const c8* hint, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    std::string s = text ? text : "";
    s += ": ";
    if (hint)
        s += hint;
    log(s.c_str(), ll);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    const std::string t = narrowLowBytes(text);
    const std::string h = narrowLowBytes(hint);
    log(t.c_str(), h.c_str(), ll);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    const std::string t = narrowLowBytes(text);
    log(t.c_str(), ll);
}

} // namespace irr
