#ifndef VELMORA_ZIP_LOG_H
#define VELMORA_ZIP_LOG_H

#include <cstdio>

// Error messages of the archive readers and the file system.
inline void zipLogError(const char* text, const char* hint)
{
    std::fprintf(stderr, "%s: %s\n", text, hint);
}

#endif
