#ifndef VELMORA_IRR_TYPES_H
#define VELMORA_IRR_TYPES_H

#include <cstddef>
#include <cstdint>

namespace irr
{
typedef uint8_t u8;
typedef int8_t s8;
typedef char c8;
typedef uint16_t u16;
typedef int16_t s16;
typedef uint32_t u32;
typedef int32_t s32;
typedef uint64_t u64;
typedef int64_t s64;
typedef float f32;
typedef double f64;
} // namespace irr

// Four-character type codes: the first letter lands in the lowest byte.
#define MAKE_IRR_ID(c0, c1, c2, c3) \
    ((irr::u32)(irr::u8)(c0) | ((irr::u32)(irr::u8)(c1) << 8) | \
     ((irr::u32)(irr::u8)(c2) << 16) | ((irr::u32)(irr::u8)(c3) << 24))

#endif
