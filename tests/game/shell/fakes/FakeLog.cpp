/*
 * Keeps the call log and the chosen answers in function-local statics, created on first use, so
 * even early callers find them ready.
 */
#include "FakeLog.h"

namespace fakes
{
std::vector<std::string>& log()
{
    static std::vector<std::string> entries;
    return entries;
}

void record(const std::string& call)
{
    log().push_back(call);
}

std::vector<std::string> take()
{
    std::vector<std::string> entries;
    entries.swap(log());
    return entries;
}

Control& control()
{
    static Control c;
    return c;
}

void reset()
{
    log().clear();
    control() = Control();
}
} // namespace fakes
