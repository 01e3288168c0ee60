/*
 * Converts a save record to and from its 412-byte image, with one field list, eachField, driving
 * both directions so that order and sizes cannot drift apart. buildSaveFile walks the list
 * appending bytes and then applies the options; parseSaveFile walks it again and fills a record
 * from a running offset. The two path functions only add file access around these. Values are
 * carried as they stand, with no range checks.
 */
#include "SaveFile.h"

#include <cstdio>
#include <cstring>

namespace velmora
{
namespace formats
{

namespace
{
// The file's fields in order, each as (address, bytes per element, count).
// Four-byte fields are integers or floats stored by their bits.
template <class Save, class Visit> void eachField(Save& s, Visit visit)
{
    // Save deduces to const SaveFile when building and to SaveFile when parsing. The sizes must
    // add up to SaveFile::SIZE, since the parser checks the length only once, before its walk.
    visit(&s.counter, 4, 1);
    visit(&s.version, 4, 1);
    visit(&s.firstRun, 1, 1);
    visit(&s.constantOne, 1, 1);
    visit(&s.gameCompleted, 1, 1);
    visit(&s.pad7, 1, 1);
    visit(&s.language, 4, 1);
    visit(&s.sfxGain, 4, 1);
    visit(&s.bgmGain, 4, 1);
    visit(&s.soundOn, 1, 1);
    visit(s.pad21, 1, 3);
    visit(&s.lives, 4, 1);
    visit(&s.diamonds, 4, 1);
    visit(&s.virtualPadOption, 1, 1);
    visit(s.pad33, 1, 3);
    visit(s.worldStates, 4, 6);
    visit(s.levelStates, 4, 26);
    visit(s.specialItems, 4, 26);
    visit(s.bestScores, 4, 26);
    visit(&s.continueLevel, 4, 1);
    visit(&s.checkPointLevel, 4, 1);
    visit(s.checkPointPos, 4, 3);
    visit(&s.magnetic, 1, 1);
    visit(s.pad393, 1, 3);
    visit(&s.pathIndex, 4, 1);
    visit(&s.cameraMode, 4, 1);
    visit(&s.bossStage, 4, 1);
}
} // namespace

Bytes buildSaveFile(const SaveFile& save, const SaveFileOptions& options)
{
    Bytes out;
    eachField(save, [&out](const void* p, size_t size, size_t count) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < count; ++i, b += size)
        {
            if (size == 1)
            {
                out.push_back(*b);
                continue;
            }
            uint32_t v;
            std::memcpy(&v, b, 4);
            putLE32(out, v);
        }
    });
    out.insert(out.end(), options.trailing.begin(), options.trailing.end());
    // Runs after the trailing bytes, so it can cut those too, and it only shortens: 100 leaves 100
    // bytes, while 500 without trailing bytes leaves 412.
    if (options.fileSize && *options.fileSize < out.size())
        out.resize(*options.fileSize);
    return out;
}

bool writeSaveFile(const std::string& path, const SaveFile& save, const SaveFileOptions& options)
{
    return saveBytes(path, buildSaveFile(save, options));
}

std::optional<SaveFile> parseSaveFile(const Bytes& bytes)
{
    if (bytes.size() < SaveFile::SIZE)
        return std::nullopt;
    SaveFile save;
    size_t at = 0;
    eachField(save, [&](void* p, size_t size, size_t count) {
        uint8_t* b = static_cast<uint8_t*>(p);
        for (size_t i = 0; i < count; ++i, b += size, at += size)
        {
            if (size == 1)
            {
                *b = bytes[at];
                continue;
            }
            // The top byte is widened first because shifting it as an int could reach the sign
            // bit.
            const uint32_t v = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                               (static_cast<uint32_t>(bytes[at + 3]) << 24);
            std::memcpy(b, &v, 4);
        }
    });
    return save;
}

std::optional<SaveFile> readSaveFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    // At most one record is read, so later bytes are ignored; a short read shrinks the buffer and
    // the parser then returns nothing.
    Bytes bytes(SaveFile::SIZE);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(n);
    return parseSaveFile(bytes);
}

} // namespace formats
} // namespace velmora
