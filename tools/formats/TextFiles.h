#ifndef VELMORA_FORMATS_TEXT_FILES_H
#define VELMORA_FORMATS_TEXT_FILES_H

// The game's text files ("UK.bar" to "KR.bar": a packed file holding a pack
// table and string packs of 16-bit characters) and the Japanese character
// table "chartable.bin". Damage options build broken files on purpose.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

//! One string pack: count, offsets (bytes from the start of the characters)
//! and the strings, each ending with a 0.
struct TextPack
{
    std::vector<std::u16string> strings;
    std::optional<int16_t> countField;              //!< written instead of the count
    std::optional<std::vector<uint16_t>> offsets;   //!< written instead of the real offsets
    std::optional<std::vector<uint16_t>> characters; //!< written instead of the strings
};

Bytes buildTextPack(const TextPack& pack);

//! The game's two packs with each string at its 16-bit id (pack id >> 10,
//! index id & 0x3FF); the indices between hold empty strings. Ids outside
//! 0-2047 are left out.
std::vector<TextPack> textPacksWithIds(const std::map<int, std::u16string>& strings);

struct TextFileOptions
{
    std::optional<int16_t> packCountField;          //!< n written instead of the pack count
    std::optional<std::vector<int32_t>> offsets;    //!< the n + 1 offsets written instead
};

//! The unpacked content of a text file of the given packs.
Bytes buildTextFileContent(const std::vector<TextPack>& packs, const TextFileOptions& options = {});
//! Writes it as a packed file.
bool writeTextFile(const std::string& path, const std::vector<TextPack>& packs, const TextFileOptions& options = {});

//! "chartable.bin": two unread bytes, then the characters.
Bytes buildCharTable(const std::vector<uint16_t>& characters);

} // namespace formats
} // namespace velmora

#endif
