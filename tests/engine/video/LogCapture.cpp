#include "LogCapture.h"

using irr::ELOG_LEVEL;

std::vector<SCapturedLog>& capturedLog()
{
    static std::vector<SCapturedLog> log;
    return log;
}

namespace
{
std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += (char)(*text & 0xFF);
    return out;
}
} // namespace

// The linker's --wrap names of the three os::Printer::log forms. The plain
// forms write nothing, so only the hint form is passed on to the printer.
extern "C" {
void __real__ZN3irr2os7Printer3logEPKcS3_NS_10ELOG_LEVELE(const char*, const char*, ELOG_LEVEL);

void __wrap__ZN3irr2os7Printer3logEPKcNS_10ELOG_LEVELE(const char* text, ELOG_LEVEL level)
{
    capturedLog().push_back(SCapturedLog{text ? text : "", level});
}

void __wrap__ZN3irr2os7Printer3logEPKwNS_10ELOG_LEVELE(const wchar_t* text, ELOG_LEVEL level)
{
    capturedLog().push_back(SCapturedLog{narrow(text), level});
}

void __wrap__ZN3irr2os7Printer3logEPKcS3_NS_10ELOG_LEVELE(const char* text, const char* hint,
                                                          ELOG_LEVEL level)
{
    capturedLog().push_back(
        SCapturedLog{std::string(text ? text : "") + ": " + (hint ? hint : ""), level});
    __real__ZN3irr2os7Printer3logEPKcS3_NS_10ELOG_LEVELE(text, hint, level);
}
}
