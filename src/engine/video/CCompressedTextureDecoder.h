#ifndef VELMORA_C_COMPRESSED_TEXTURE_DECODER_H
#define VELMORA_C_COMPRESSED_TEXTURE_DECODER_H

// CPU decoders for block-compressed textures, used when the GL cannot take
// the compressed data itself: PVRTC1 (2 and 4 bits per pixel) and DXT1/3/5,
// each level decoded to ECF_A8R8G8B8 pixels (32-bit words, alpha in the top
// byte: B G R A in memory), rows top-down as they are stored.

#include "irrTypes.h"

namespace irr
{
namespace video
{

enum E_COMPRESSED_TEXTURE_FORMAT
{
    ECTF_PVRTC_2BPP = 0,
    ECTF_PVRTC_4BPP,
    ECTF_DXT1,
    ECTF_DXT3,
    ECTF_DXT5
};

//! Bytes of one level of the given size. PVRTC levels take at least 2 x 2
//! blocks (8 x 4 pixels at 2 bpp, 4 x 4 at 4 bpp); DXT levels round each side
//! up to whole 4 x 4 blocks. 0 for a zero side.
u64 getCompressedLevelSize(E_COMPRESSED_TEXTURE_FORMAT format, u32 width, u32 height);

//! Decodes one level of width x height pixels from data (dataSize bytes
//! available) into argb, which must hold width x height x 4 bytes. Returns
//! false and writes nothing when a side is 0, the data is shorter than the
//! level, or (PVRTC) a side is not a power of two.
bool decodeCompressedLevel(E_COMPRESSED_TEXTURE_FORMAT format, const u8* data, u64 dataSize,
                           u32 width, u32 height, u8* argb);

} // namespace video
} // namespace irr

#endif
