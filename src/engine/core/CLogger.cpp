#include "CLogger.h"

#include "irrString.h"
#include "os.h"

namespace irr
{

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
    // A null text or hint converts to the empty string.
    core::stringc s(text);
    s += ": ";
    s += hint;
    log(s.c_str(), ll);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    // The conversion keeps the low 8 bits of each character.
    const core::stringc t(text);
    const core::stringc h(hint);
    log(t.c_str(), h.c_str(), ll);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL ll)
{
    if (ll < LogLevel)
        return;
    const core::stringc t(text);
    log(t.c_str(), ll);
}

} // namespace irr
