#ifndef VELMORA_TEST_SUPPORT_GAMETEXT_H
#define VELMORA_TEST_SUPPORT_GAMETEXT_H

// Texts compared as the game holds them.
#include <cstdint>
#include <string>

namespace velmora
{
namespace testing
{
//! The text as the game holds it: each 16-bit unit sign-extended.
inline std::wstring gameText(const std::u16string& s)
{
    std::wstring out;
    for (char16_t c : s)
        out += static_cast<wchar_t>(static_cast<int16_t>(c));
    return out;
}
} // namespace testing
} // namespace velmora

#endif
