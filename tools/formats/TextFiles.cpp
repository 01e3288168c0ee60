/*
 * Builds the game's text files from strings in memory, from the inside out. Ids are sorted into
 * packs, each pack becomes a block of count, offsets and characters, and the blocks are joined
 * behind a table of their own offsets before packing. Optional fields replace computed values just
 * before writing, so a damaged file differs only where asked.
 */
#include "TextFiles.h"

#include "PackedFile.h"

namespace velmora
{
namespace formats
{

Bytes buildTextPack(const TextPack& pack)
{
    std::vector<uint16_t> offsets;
    std::vector<uint16_t> chars;
    for (const std::u16string& s : pack.strings)
    {
        // Offsets count bytes, not characters: "AB" and "C" give 0 and 6, since the first string
        // takes three 16-bit units with its 0. A string must start within the first 65536 bytes.
        offsets.push_back(static_cast<uint16_t>(chars.size() * 2));
        chars.insert(chars.end(), s.begin(), s.end());
        chars.push_back(0);
    }
    // Each override replaces its whole table independently; the others keep the values computed
    // from strings.
    if (pack.offsets)
        offsets = *pack.offsets;
    if (pack.characters)
        chars = *pack.characters;
    Bytes out;
    putLE16(out, static_cast<uint16_t>(pack.countField ? *pack.countField : static_cast<int16_t>(pack.strings.size())));
    for (uint16_t o : offsets)
        putLE16(out, o);
    for (uint16_t c : chars)
        putLE16(out, c);
    return out;
}

std::vector<TextPack> textPacksWithIds(const std::map<int, std::u16string>& strings)
{
    std::vector<TextPack> packs(2);
    for (const auto& entry : strings)
    {
        if (entry.first < 0 || entry.first >= 2048)
            continue;
        // Id 1029 goes to pack 1, index 5. Both packs are returned even when no id falls in them.
        std::vector<std::u16string>& list = packs[static_cast<size_t>(entry.first >> 10)].strings;
        const size_t index = static_cast<size_t>(entry.first & 0x3FF);
        if (list.size() <= index)
            list.resize(index + 1);
        list[index] = entry.second;
    }
    return packs;
}

Bytes buildTextFileContent(const std::vector<TextPack>& packs, const TextFileOptions& options)
{
    std::vector<Bytes> built;
    // Offsets start from the first pack and end with the total size: packs of 16 and 2 bytes give
    // 0, 16, 18.
    std::vector<int32_t> offsets{0};
    for (const TextPack& p : packs)
    {
        built.push_back(buildTextPack(p));
        offsets.push_back(offsets.back() + static_cast<int32_t>(built.back().size()));
    }
    if (options.offsets)
        offsets = *options.offsets;
    Bytes out;
    putLE16(out, static_cast<uint16_t>(options.packCountField ? *options.packCountField
                                                                : static_cast<int16_t>(packs.size())));
    for (int32_t o : offsets)
        putLE32(out, static_cast<uint32_t>(o));
    for (const Bytes& b : built)
        putBytes(out, b.data(), b.size());
    return out;
}

bool writeTextFile(const std::string& path, const std::vector<TextPack>& packs, const TextFileOptions& options)
{
    return writePackedFile(path, buildTextFileContent(packs, options));
}

Bytes buildCharTable(const std::vector<uint16_t>& characters)
{
    // Character k therefore starts at byte 2 + 2k, low byte first.
    Bytes out{0xFE, 0xFF};
    for (uint16_t c : characters)
        putLE16(out, c);
    return out;
}

} // namespace formats
} // namespace velmora
