#ifndef VELMORA_I_LOGGER_H
#define VELMORA_I_LOGGER_H

#include "IReferenceCounted.h"

namespace irr
{

//! Importance of a log message; a message passes a logger whose level is at
//! or below its own.
enum ELOG_LEVEL
{
    ELL_INFORMATION = 0,
    ELL_WARNING,
    ELL_ERROR,
    ELL_NONE
};

//! The engine logger: filters by level and hands messages to the event
//! receiver as log events.
class ILogger : public virtual IReferenceCounted
{
public:
    virtual ~ILogger() {}

    virtual ELOG_LEVEL getLogLevel() const = 0;
    virtual void setLogLevel(ELOG_LEVEL ll) = 0;

    virtual void log(const c8* text, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
    //! Logs "text: hint"; a null text or hint counts as empty.
    virtual void log(const c8* text, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
    //! Wide texts are reduced to the low 8 bits of each character.
    virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
    virtual void log(const wchar_t* text, ELOG_LEVEL ll = ELL_INFORMATION) = 0;
};

} // namespace irr

#endif
