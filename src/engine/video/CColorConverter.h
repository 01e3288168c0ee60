#ifndef VELMORA_C_COLOR_CONVERTER_H
#define VELMORA_C_COLOR_CONVERTER_H

#include "IImage.h"
#include "irrTypes.h"

namespace irr
{
namespace video
{

//! Converts rows and blocks of pixels between the colour formats. Works on
//! raw memory, allocates nothing and reports nothing.
class CColorConverter
{
public:
    // Row converters: `count` pixels from sP to dP; nothing for count <= 0.
    static void convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP);
    static void convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP);

    static void convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP);
    static void convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);

    static void convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP);
    static void convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);

    static void convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP);
    static void convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP);

    //! The row converter of the pair for formats 0 to 3; nothing otherwise.
    static void convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF);

    // Block copies; `linepad` is skipped after every source row, `flip` writes
    // the rows bottom-up.
    static void convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip);
    static void convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad, bool flip, bool bgr);
    static void convert16BitTo16Bit(const s16* in, s16* out, s32 width, s32 height, s32 linepad, bool flip);

    // Palette expansions into A1R5G5B5.
    static void convert1BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, s32 linepad, bool flip);
    static void convert4BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                   s32 linepad, bool flip);
    static void convert8BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                   s32 linepad, bool flip);

    //! Nearest-neighbour resize of an A1R5G5B5 block into A8R8G8B8.
    static void convert16bitToA8R8G8B8andResize(const s16* in, s32* out, s32 newWidth, s32 newHeight,
                                                s32 currentWidth, s32 currentHeight);
};

} // namespace video
} // namespace irr

#endif
