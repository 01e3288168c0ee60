#include "ByteOutput.h"

#include <cstdio>

namespace velmora
{
namespace formats
{

bool saveBytes(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace formats
} // namespace velmora
