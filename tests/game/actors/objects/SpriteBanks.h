#ifndef VELMORA_TESTS_SPRITE_BANKS_H
#define VELMORA_TESTS_SPRITE_BANKS_H

// Sprite banks for writer-made levels whose sprite actors must animate.

#include <cstdint>
#include <string>
#include <vector>

#include "SpriteBankWriter.h"

namespace velmora
{
namespace testing
{

//! "spriteslib.bar" in folder: every bank with five animations of two
//! frames (each frame one engine tick), so a sprite actor's animations end;
//! each frame a square of `size` pixels, with its top-left corner at the
//! sprite's origin or, when centred, its middle there.
inline bool writeSpriteBanks(const std::string& folder, int16_t size = 4, bool centred = false)
{
    std::vector<formats::Bytes> banks;
    const int8_t at = static_cast<int8_t>(centred ? -size / 2 : 0);
    for (int i = 0; i < 64; ++i)
    {
        formats::SpriteBank b;
        b.modules = {{0, 0, size, size}};
        formats::SpriteFModule placed;
        placed.x = placed.y = at;
        formats::SpriteAFrame f;
        f.frame = static_cast<uint8_t>(b.addFrame({placed}, at, at, static_cast<uint8_t>(size), static_cast<uint8_t>(size)));
        for (int anim = 0; anim < 5; ++anim)
            b.addAnim({f, f});
        banks.push_back(formats::buildSpriteBank(b));
    }
    return formats::writeSpriteLibrary(folder + "/spriteslib.bar", banks);
}

} // namespace testing
} // namespace velmora

#endif
