#include "ImageFiles.h"

#include <cstdio>
#include <cstring>

namespace formats
{
namespace
{
void put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(Bytes& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
} // namespace

Bytes writeTga(const TgaFile& file)
{
    Bytes out;
    out.push_back(uint8_t(file.idField.size()));
    out.push_back(file.colourMapType);
    out.push_back(file.imageType);
    put16(out, 0); // first colour map entry
    put16(out, file.colourMapLength);
    out.push_back(file.colourMapEntryBits);
    put16(out, 0); // x origin
    put16(out, 0); // y origin
    put16(out, file.width);
    put16(out, file.height);
    out.push_back(file.depth);
    out.push_back(file.descriptor);
    append(out, file.idField);
    append(out, file.colourMap);
    append(out, file.pixels);
    if (file.footer)
    {
        put32(out, 0); // extension area offset
        put32(out, 0); // developer directory offset
        const char signature[] = "TRUEVISION-XFILE.";
        out.insert(out.end(), signature, signature + sizeof(signature)); // with its 0
    }
    return out;
}

Bytes encodeTgaRle(const uint8_t* pixels, size_t count, unsigned bytesPerPixel)
{
    Bytes out;
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(pixels + a * bytesPerPixel, pixels + b * bytesPerPixel, bytesPerPixel) == 0;
    };
    size_t i = 0;
    while (i < count)
    {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2)
        {
            out.push_back(uint8_t(127 + run));
            out.insert(out.end(), pixels + i * bytesPerPixel, pixels + (i + 1) * bytesPerPixel);
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        out.push_back(uint8_t(raw - 1));
        out.insert(out.end(), pixels + i * bytesPerPixel, pixels + (i + raw) * bytesPerPixel);
        i += raw;
    }
    return out;
}

Bytes writeDds(const DdsFile& file)
{
    Bytes out = {'D', 'D', 'S', ' '};
    put32(out, file.headerSize);
    put32(out, file.flags);
    put32(out, file.height);
    put32(out, file.width);
    put32(out, 0); // pitch or linear size
    put32(out, file.depth);
    put32(out, file.mipMapCount);
    for (int i = 0; i < 11; ++i)
        put32(out, 0); // reserved
    put32(out, 32);    // pixel format size
    put32(out, file.pixelFormatFlags);
    out.insert(out.end(), file.fourCC, file.fourCC + 4);
    for (int i = 0; i < 5; ++i)
        put32(out, 0); // bit count, four masks
    put32(out, 0x1000); // capabilities: texture
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // further capabilities, reserved
    append(out, file.data);
    return out;
}

bool saveBytes(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace formats
