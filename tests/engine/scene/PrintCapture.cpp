#include "PrintCapture.h"

std::vector<std::string>& capturedPrints()
{
    static std::vector<std::string> lines;
    return lines;
}

// The linker's --wrap name of os::Printer::print, which itself writes nothing.
extern "C" void __wrap__ZN3irr2os7Printer5printEPKc(const char* text)
{
    capturedPrints().push_back(text ? text : "");
}
