// Sprite banks: the input is the unpacked content of "spriteslib.bar" (an
// entry index and bank entries), packed and saved. The first banks are
// loaded, then every module, frame and animation painted in 2D and 3D
// through the recording driver, with flips, ext records and the clocks.
//
// Loader: src/game/shell/sprites/ASprite.cpp

#include "ASprite.h"
#include "GameFuzz.h"
#include "GameUtils.h"
#include "LZMAFile.h"

namespace
{
unsigned int s_now = 1000;
unsigned int fuzzClock() { return s_now; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::savePacked("spriteslib.bar", data, size);
    fuzz::recordingDriver();
    SetGameClockSource(fuzzClock);
    LZMAFile* file = LZMAFile::Open("spriteslib.bar");
    if (!file)
        return 0;
    for (int bank = 0; bank < 3; ++bank)
    {
        ASprite sprite(file, bank);
        sprite.m_pTexture = fuzz::texture();
        EXT_DRAW_INFO ext;
        ext.m_nAnchor = 3;
        const irr::core::rect<int> clip(0, 10, 480, 300);
        for (int m = 0; m < sprite.m_nModules && m < 64; ++m)
            sprite.PaintModule(m, 10, 10, m & 3, 0, 150, 50, 1, 1, 255, m & 1 ? &ext : nullptr, &clip);
        for (int f = 0; f < sprite.m_nFrames && f < 64; ++f)
        {
            sprite.PaintFrame(f, 100, 100, f & 3, 0, 0, 255, 0, 100, 100, 0, 0, f & 1 ? &ext : nullptr, nullptr);
            sprite.PaintFrame3D(f, irr::core::vector3df(0, 0, 0), f & 3, 1, 2, 0.5f, 0.5f, 0.3f);
        }
        AspriteInstance instance(&sprite);
        for (int a = 0; a < sprite.m_nAnims && a < 16; ++a)
        {
            for (int k = 0; k < 4; ++k)
            {
                s_now += 300;
                sprite.PaintAnimation(a, 50, 50, k & 3, k & 1, 100, 100, 0, 0, 255, &ext);
                sprite.AnimationFinished(a);
            }
            instance.PlayAnim(a, a & 1);
            for (int k = 0; k < 6; ++k)
            {
                instance.Update(40);
                instance.Paint(0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr);
            }
            irr::core::vector3df at(0, 0, 0);
            instance.Paint3D(at, 1, 1, 1, 0);
        }
    }
    LZMAFile::Close(file);
    return 0;
}
