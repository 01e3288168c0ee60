#ifndef VELMORA_C_LOGGER_H
#define VELMORA_C_LOGGER_H

#include "IEventReceiver.h"
#include "ILogger.h"

namespace irr
{

//! The engine logger: posts messages at or above its level to the event
//! receiver as log events. Nothing is written anywhere else.
class CLogger : public ILogger
{
public:
    explicit CLogger(IEventReceiver* receiver);
    ~CLogger() override;

    ELOG_LEVEL getLogLevel() const override;
    void setLogLevel(ELOG_LEVEL ll) override;

    void log(const c8* text, ELOG_LEVEL ll = ELL_INFORMATION) override;
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION) override;
    void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION) override;
    void log(const wchar_t* text, ELOG_LEVEL ll = ELL_INFORMATION) override;

    //! The receiver is not owned; null drops every message.
    void setReceiver(IEventReceiver* r);

private:
    ELOG_LEVEL LogLevel;
    IEventReceiver* Receiver;
};

} // namespace irr

#endif
