#ifndef VELMORA_TESTS_SPRITE_BANKS_H
#define VELMORA_TESTS_SPRITE_BANKS_H

// Sprite banks for writer-made levels whose sprite actors must animate.

#include <string>
#include <vector>

#include "SpriteBankWriter.h"

namespace velmora
{
namespace testing
{

//! "spriteslib.bar" in folder: every bank with five animations of two
//! frames (each frame one engine tick), so a sprite actor's animations end.
inline bool writeSpriteBanks(const std::string& folder)
{
    std::vector<formats::Bytes> banks;
    for (int i = 0; i < 64; ++i)
    {
        formats::SpriteBank b;
        b.modules = {{0, 0, 4, 4}};
        formats::SpriteAFrame f;
        f.frame = static_cast<uint8_t>(b.addFrame({formats::SpriteFModule()}, 0, 0, 4, 4));
        for (int anim = 0; anim < 5; ++anim)
            b.addAnim({f, f});
        banks.push_back(formats::buildSpriteBank(b));
    }
    return formats::writeSpriteLibrary(folder + "/spriteslib.bar", banks);
}

} // namespace testing
} // namespace velmora

#endif
