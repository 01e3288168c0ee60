#ifndef VELMORA_TEST_PRINT_CAPTURE_H
#define VELMORA_TEST_PRINT_CAPTURE_H

// What the code under test handed to os::Printer::print, in order. The test
// program links the printer's print wrapped, so every line is seen here.

#include <string>
#include <vector>

std::vector<std::string>& capturedPrints();

#endif
