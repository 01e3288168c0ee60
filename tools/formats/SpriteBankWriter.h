#ifndef VELMORA_FORMATS_SPRITE_BANK_WRITER_H
#define VELMORA_FORMATS_SPRITE_BANK_WRITER_H

// Sprite-bank entries of "spriteslib.bar": modules, frame modules (4- or
// 6-byte form, with or without the transform), frames with boxes and font
// metrics, animation frames and animations, in either entry version. The
// tables are written as given, so tests can place bad indices on purpose.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

struct SpriteModule
{
    int16_t x = 0, y = 0, w = 0, h = 0;
};

struct SpriteFModule
{
    uint16_t index = 0;  //!< module (or frame) index; bits 8-9 go to the flags byte
    int16_t x = 0, y = 0; //!< offsets (s8 in the 4-byte form)
    uint8_t flags = 0;   //!< flip bits, 0x10 places a frame
    int16_t param = 0, scaleX = 100, scaleY = 100; //!< the transform, when the bank has it
};

struct SpriteFrame
{
    int16_t count = 0, first = 0; //!< frame modules count and first index
    int8_t boxX = 0, boxY = 0;
    uint8_t boxW = 0, boxH = 0;
    int8_t left = 0;     //!< font metrics
    uint8_t advance = 0;
};

struct SpriteAFrame
{
    uint16_t frame = 0;  //!< bits 8-9 go to the flags byte
    uint8_t duration = 1;
    int8_t x = 0, y = 0;
    uint8_t flags = 0;   //!< bits 0-3
};

struct SpriteAnim
{
    int16_t count = 0, first = 0;
};

struct SpriteBank
{
    int16_t version = 1247;
    // Sections and record forms.
    bool hasModules = true;
    bool positions = true;
    bool hasFrames = true;
    bool wideFModules = true;
    bool transform = false;  //!< flags2 bit 0 (version 1247 only)
    bool frameBoxes = true;
    bool fontMetrics = false;
    bool hasAnims = true;
    uint32_t extraFlags = 0; //!< other flag bits, stored and not read

    std::vector<SpriteModule> modules;
    std::vector<SpriteFModule> fmodules;
    std::vector<SpriteFrame> frames;
    std::vector<SpriteAFrame> aframes;
    std::vector<SpriteAnim> anims;

    // Counts written instead of the tables' sizes (for bad banks).
    std::optional<int16_t> moduleCountField, fmoduleCountField, frameCountField, aframeCountField,
        animCountField;

    //! Adds a frame placing the given records; its index.
    int addFrame(const std::vector<SpriteFModule>& placed, int8_t boxX = 0, int8_t boxY = 0, uint8_t boxW = 0,
                 uint8_t boxH = 0);
    //! Adds an animation of the given frames; its index.
    int addAnim(const std::vector<SpriteAFrame>& frames);

    uint32_t flags() const;
};

//! The entry's bytes.
Bytes buildSpriteBank(const SpriteBank& bank);

//! A bank of nested frames: frame 0 draws module 0, and each frame 1..depth
//! places the frame below it fanOut times, so frame `depth` expands to
//! fanOut^depth modules.
SpriteBank nestedSpriteBank(int fanOut, int depth);

//! A bank and the picture its modules cut (32-bit TGA, top row first).
struct BuiltBank
{
    SpriteBank bank;
    Bytes tga;
};

//! A bank of solid-colour modules side by side in one picture of
//! power-of-two sides: frame k places module k alone (its box the module's
//! size), and each animation runs through the frames it lists.
struct SolidColourBank
{
    int moduleWidth = 8;  //!< 1-255 (frame boxes are one byte)
    int moduleHeight = 8;
    std::vector<uint32_t> colours;                //!< ARGB of module (and frame) k
    std::vector<std::vector<SpriteAFrame>> anims; //!< frames and durations of each animation
};

BuiltBank buildSolidColourBank(const SolidColourBank& spec);

//! A bank of pictures of their own sizes, packed in rows into one picture
//! of power-of-two sides: frame k places picture k alone at its offset (its
//! box the picture's size, at most 255), and each animation runs through
//! the frames it lists.
struct BankPicture
{
    int width = 1;  //!< 1-255
    int height = 1; //!< 1-255
    int16_t x = 0, y = 0;          //!< where the frame places it
    std::vector<uint32_t> pixels;  //!< ARGB, top row first
};
struct PictureBank
{
    std::vector<BankPicture> pictures;
    std::vector<std::vector<SpriteAFrame>> anims;
};
BuiltBank buildPictureBank(const PictureBank& spec);

//! The unpacked content of a sprite library: an entry index over the banks.
Bytes buildSpriteLibraryContent(const std::vector<Bytes>& banks);
//! Writes "spriteslib.bar"-style packed file of the banks to path.
bool writeSpriteLibrary(const std::string& path, const std::vector<Bytes>& banks);

} // namespace formats
} // namespace velmora

#endif
