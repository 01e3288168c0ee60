#ifndef VELMORA_IRR_HINTED_ARRAY_H
#define VELMORA_IRR_HINTED_ARRAY_H

#include <type_traits>

#include "irrMemHint.h"

namespace irr
{
//! Gives back a buffer made by the hinted new[]: its memory came from the
//! hooks, so it goes back through them (a plain delete[] would free it in
//! another family). Element types without a destructor only.
template <typename T>
inline void deleteHinted(T* p) noexcept
{
    static_assert(std::is_trivially_destructible<T>::value, "hinted buffers hold plain values");
    operator delete[](const_cast<void*>(static_cast<const void*>(p)), MEMHINT_NONE);
}
} // namespace irr

#endif
