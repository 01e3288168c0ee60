#ifndef VELMORA_TEST_LOG_CAPTURE_H
#define VELMORA_TEST_LOG_CAPTURE_H

// What the code under test handed to os::Printer::log, in order. The test
// program links the printer's log forms wrapped, so every message is seen
// here (text, or "text: hint" for the hint form) before the printer gets it.

#include "ILogger.h"

#include <string>
#include <vector>

struct SCapturedLog
{
    std::string Text;
    irr::ELOG_LEVEL Level;
};

std::vector<SCapturedLog>& capturedLog();

#endif
