#ifndef VELMORA_IRR_STRING_H
#define VELMORA_IRR_STRING_H

#include <cstdint>
#include <cstdio>

#include "irrAllocator.h"
#include "irrOrder.h"
#include "irrTypes.h"

namespace irr
{
namespace core
{
//! The engine's text: up to 14 characters and the terminator live in the
//! object itself, longer texts in an exact-size block from the allocator.
//! Elements convert between instances by a plain cast (char to wchar_t sign
//! extends, wchar_t to char keeps the low byte); there is no UTF conversion.
template <typename T, typename TAlloc = irrAllocator<T> >
class string
{
public:
    string() : array(inlineBuffer), allocated(1), used(1) { inlineBuffer[0] = 0; }

    string(const string& other) : array(inlineBuffer), allocated(1), used(1)
    {
        inlineBuffer[0] = 0;
        *this = other;
    }

    //! Converts another instance element by element.
    template <class B, class A>
    string(const string<B, A>& other) : array(inlineBuffer), allocated(1), used(1)
    {
        inlineBuffer[0] = 0;
        *this = other;
    }

    //! Copies zero-terminated text; null gives the empty string.
    template <class B>
    string(const B* const c) : array(inlineBuffer), allocated(1), used(1)
    {
        inlineBuffer[0] = 0;
        *this = c;
    }

    //! Copies the first length elements of c (which need not be terminated)
    //! and terminates them; null gives the empty string.
    template <class B>
    string(const B* const c, u32 length) : array(inlineBuffer), allocated(1), used(1)
    {
        inlineBuffer[0] = 0;
        if (!c)
            return;
        allocated = used = countWithTerminator(length);
        array = Alloc(used);
        for (u32 i = 0; i < length; ++i)
            array[i] = static_cast<T>(c[i]);
        array[length] = 0;
    }

    //! Decimal text of the number, '-' first when negative.
    explicit string(int number) : array(inlineBuffer), allocated(1), used(1)
    {
        inlineBuffer[0] = 0;
        assignNumber(magnitude(number), number < 0);
    }

    explicit string(unsigned int number) : array(inlineBuffer), allocated(1), used(1)
    {
        inlineBuffer[0] = 0;
        assignNumber(number, false);
    }

    ~string() { Dealloc(array); }

    string& operator=(const string& other)
    {
        if (this == &other)
            return *this;
        Dealloc(array);
        allocated = used = other.used;
        array = Alloc(used);
        for (u32 i = 0; i < used; ++i)
            array[i] = other.array[i];
        return *this;
    }

    template <class B, class A>
    string& operator=(const string<B, A>& other)
    {
        replaceWith(other.c_str(), other.size() + 1);
        return *this;
    }

    //! Assigns zero-terminated text. The new buffer is taken before the old
    //! one is freed, so a pointer into this string's own text may be given.
    template <class B>
    string& operator=(const B* const c)
    {
        if (!c)
        {
            if (!array)
            {
                array = Alloc(1);
                allocated = 1;
            }
            used = 1;
            array[0] = 0;
            return *this;
        }
        if (static_cast<const void*>(c) == static_cast<const void*>(array))
            return *this;
        // Same-size elements copy forward safely even within the inline
        // buffer; text of another element size inside this string's storage
        // could be overwritten while it is read, so it goes through a copy.
        if (sizeof(B) != sizeof(T) && aliases(c))
        {
            string copy(c);
            return *this = copy;
        }
        replaceWith(c, countWithTerminator(lengthOf(c)));
        return *this;
    }

    string operator+(const string& other) const
    {
        string s(*this);
        s.append(other);
        return s;
    }

    string operator+(const T* const c) const
    {
        string s(*this);
        s.append(c);
        return s;
    }

    T& operator[](const u32 index) { return array[index]; }
    const T& operator[](const u32 index) const { return array[index]; }

    //! True when the elements match up to and including the terminator.
    bool operator==(const T* const str) const
    {
        if (!str)
            return false;
        u32 i;
        for (i = 0; array[i] && str[i]; ++i)
            if (array[i] != str[i])
                return false;
        return !array[i] && !str[i];
    }

    bool operator==(const string& other) const
    {
        for (u32 i = 0; array[i] && other.array[i]; ++i)
            if (array[i] != other.array[i])
                return false;
        return used == other.used;
    }

    //! The first differing element decides (char signed, wchar_t unsigned);
    //! otherwise the shorter string is the lesser.
    bool operator<(const string& other) const
    {
        for (u32 i = 0; array[i] && other.array[i]; ++i)
            if (array[i] != other.array[i])
                return elementOrder(array[i]) < elementOrder(other.array[i]);
        return used < other.used;
    }

    bool operator!=(const T* const str) const { return !(*this == str); }
    bool operator!=(const string& other) const { return !(*this == other); }

    //! Length without the terminator.
    u32 size() const { return used - 1; }

    const T* c_str() const { return array; }

    //! Lower-cases 'A' to 'Z' in place; nothing else changes.
    void make_lower()
    {
        for (u32 i = 0; i < used; ++i)
            array[i] = lowerCase(array[i]);
    }

    bool equals_ignore_case(const string& other) const
    {
        for (u32 i = 0; array[i] && other.array[i]; ++i)
            if (lowerCase(array[i]) != lowerCase(other.array[i]))
                return false;
        return used == other.used;
    }

    //! True when the first n elements match, or both texts end equal
    //! before n.
    bool equalsn(const T* const str, u32 n) const
    {
        if (!str)
            return false;
        u32 i;
        for (i = 0; i < n && array[i] && str[i]; ++i)
            if (array[i] != str[i])
                return false;
        return i == n || (!array[i] && !str[i]);
    }

    void append(T character)
    {
        if (used + 1 > allocated)
            reallocate(countWithTerminator(used));
        array[used - 1] = character;
        array[used] = 0;
        ++used;
    }

    void append(const T* const other)
    {
        if (!other)
            return;
        // Growing frees the buffer that the text may lie in: copy it first.
        if (aliases(other))
        {
            string copy(other);
            append(copy);
            return;
        }
        const u64 len = lengthOf(other);
        const u32 n = countWithTerminator(used - 1 + len);
        if (n > allocated)
            reallocate(n);
        for (u64 i = 0; i <= len; ++i)
            array[used - 1 + i] = other[i];
        used = n;
    }

    void append(const string& other)
    {
        if (&other == this)
        {
            string copy(other);
            append(copy);
            return;
        }
        --used;
        const u32 n = countWithTerminator(static_cast<u64>(used) + other.used - 1);
        if (n > allocated)
            reallocate(n);
        for (u32 i = 0; i < other.used; ++i)
            array[used + i] = other.array[i];
        used = n;
    }

    string& operator+=(T c)
    {
        append(c);
        return *this;
    }

    string& operator+=(const T* const c)
    {
        append(c);
        return *this;
    }

    string& operator+=(const string& other)
    {
        append(other);
        return *this;
    }

    string& operator+=(const int i)
    {
        append(string(i));
        return *this;
    }

    string& operator+=(const unsigned int i)
    {
        append(string(i));
        return *this;
    }

    //! Appends the value formatted as "%0.6f".
    string& operator+=(const float f)
    {
        char tmp[255];
        std::snprintf(tmp, sizeof(tmp), "%0.6f", static_cast<double>(f));
        append(string(tmp));
        return *this;
    }

    //! Elements from begin on, at most length of them. A negative or
    //! too-large begin, or a length of 0 or less, gives the empty string.
    string subString(s32 begin, s32 length) const
    {
        if (length <= 0 || begin < 0 || static_cast<u32>(begin) >= size())
            return string();
        if (static_cast<u64>(begin) + static_cast<u64>(length) > size())
            length = static_cast<s32>(size() - static_cast<u32>(begin));
        string o;
        o.allocated = o.used = static_cast<u32>(length) + 1;
        o.array = o.Alloc(o.used);
        for (s32 i = 0; i < length; ++i)
            o.array[i] = array[begin + i];
        o.array[length] = 0;
        return o;
    }

    //! Removes space, tab, newline and carriage return from both ends.
    string& trim()
    {
        const u32 len = size();
        u32 first = 0;
        while (first < len && isWhite(array[first]))
            ++first;
        if (first == len)
            return *this = string();
        u32 last = len - 1;
        while (isWhite(array[last]))
            --last;
        return *this = subString(static_cast<s32>(first), static_cast<s32>(last - first + 1));
    }

private:
    static constexpr u32 InlineCapacity = 15;

    static T lowerCase(T c) { return (c >= 'A' && c <= 'Z') ? static_cast<T>(c + 32) : c; }

    static bool isWhite(T c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static u32 magnitude(int n)
    {
        // Unsigned negation, so the most negative int has its own text.
        return n < 0 ? 0u - static_cast<u32>(n) : static_cast<u32>(n);
    }

    //! Element count of a text of len elements plus its terminator.
    static u32 countWithTerminator(u64 len) { return elementCount(len + 1); }

    template <class B>
    static u64 lengthOf(const B* c)
    {
        u64 len = 0;
        while (c[len])
            ++len;
        return len;
    }

    //! True when p points into this string's block or its inline buffer.
    bool aliases(const void* p) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        const uintptr_t b = reinterpret_cast<uintptr_t>(array);
        const uintptr_t ib = reinterpret_cast<uintptr_t>(inlineBuffer);
        return (a >= b && a < b + static_cast<uintptr_t>(allocated) * sizeof(T)) ||
               (a >= ib && a < ib + sizeof(inlineBuffer));
    }

    void assignNumber(u32 value, bool negative)
    {
        // Digits fill a 16-character work area from its end backwards.
        char tmp[16];
        u32 idx = 15;
        tmp[idx] = 0;
        do
        {
            tmp[--idx] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && idx);
        if (negative && idx)
            tmp[--idx] = '-';
        *this = tmp + idx;
    }

    //! Takes a buffer of exactly n elements, copies n elements of src into
    //! it with the element cast, and only then frees the old buffer.
    template <class B>
    void replaceWith(const B* src, u32 n)
    {
        T* old = array;
        array = Alloc(n);
        allocated = used = n;
        for (u32 i = 0; i < n; ++i)
            array[i] = static_cast<T>(src[i]);
        Dealloc(old);
    }

    //! The inline buffer for up to 15 elements, else an exact block.
    T* Alloc(u32 n) { return n <= InlineCapacity ? inlineBuffer : allocator.allocate(n); }

    void Dealloc(T* p)
    {
        if (p && p != inlineBuffer)
            allocator.deallocate(p);
    }

    //! Moves the text to a buffer of exactly n elements; the old buffer is
    //! freed only after the copy.
    void reallocate(u32 n)
    {
        T* old = array;
        array = Alloc(n);
        allocated = n;
        const u32 amount = used < n ? used : n;
        if (array != old)
            for (u32 i = 0; i < amount; ++i)
                array[i] = old[i];
        if (n < used)
            used = n;
        Dealloc(old);
    }

    T* array;
    u32 allocated;
    u32 used;
    TAlloc allocator;
    T inlineBuffer[16];
};

typedef string<c8> stringc;
typedef string<wchar_t> stringw;

} // namespace core
} // namespace irr

#endif
