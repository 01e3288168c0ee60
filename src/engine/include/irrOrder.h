#ifndef VELMORA_IRR_ORDER_H
#define VELMORA_IRR_ORDER_H

#include "irrTypes.h"

namespace irr
{
namespace core
{
//! The value by which strings and map keys order an element: characters as
//! signed 8-bit values, wide characters as unsigned 32-bit values whatever
//! the platform's wchar_t is, anything else as itself.
inline s32 elementOrder(char c) { return static_cast<signed char>(c); }
inline u32 elementOrder(wchar_t c) { return static_cast<u32>(c); }
template <typename T>
inline const T& elementOrder(const T& v)
{
    return v;
}
} // namespace core
} // namespace irr

#endif
