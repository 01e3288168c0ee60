#ifndef VELMORA_TESTS_FILE_TEST_SUPPORT_H
#define VELMORA_TESTS_FILE_TEST_SUPPORT_H

// Helpers of the file tests: the shared log recorder, and whole-file
// writes and reads below a temporary folder.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Folders.h"
#include "LogRecorder.h"

namespace filetest
{

using LogRecorder = velmora::testing::LogRecorder;

//! Writes bytes to name below the folder (folders made as needed).
inline void write(const velmora::testing::TempFolder& folder, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path p = folder.file(name);
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

//! The whole content of name below the folder; empty when it cannot be read.
inline std::string read(const velmora::testing::TempFolder& folder, const std::string& name)
{
    std::string out;
    FILE* f = std::fopen(folder.file(name).c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

} // namespace filetest

#endif
