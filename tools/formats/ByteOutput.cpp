/*
 * Compresses a buffer in memory with zlib, and writes a buffer to disk in one go.
 */
#include "ByteOutput.h"

#include <cstdio>
#include <stdexcept>

#include <zlib.h>

namespace velmora
{
namespace formats
{

Bytes deflateBytes(const Bytes& data, int level, int windowBits)
{
    z_stream s{};
    if (deflateInit2(&s, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is an upper limit for this input, so the single call with Z_FINISH has room to
    // end the stream.
    Bytes out(deflateBound(&s, static_cast<uLong>(data.size())));
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    // Comes before the check of rc, so the stream's memory is freed when the throw follows too.
    deflateEnd(&s);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}

bool saveBytes(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector may have no buffer at all: fwrite must not see it.
    const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that it runs even after a failed write.
    return std::fclose(f) == 0 && ok;
}

} // namespace formats
} // namespace velmora
