#ifndef VELMORA_HEAPSORT_H
#define VELMORA_HEAPSORT_H

#include "irrTypes.h"

namespace irr
{
namespace core
{
//! Sift-down step of the heap sort. element and max count from 1: heap
//! element i is array[i - 1]. Only T's less-than is used; swaps copy
//! through a temporary element.
template <class T>
inline void heapsink(T* array, s32 element, s32 max)
{
    s64 e = element;
    while (2 * e < max)
    {
        s64 j = 2 * e;
        if (j + 1 < max && array[j - 1] < array[j])
            j = j + 1;
        if (!(array[e - 1] < array[j - 1]))
            return;
        T t = array[j - 1];
        array[j - 1] = array[e - 1];
        array[e - 1] = t;
        e = j;
    }
}

//! Sorts size elements ascending by T's less-than. Not stable.
template <class T>
inline void heapsort(T* array, s32 size)
{
    for (s32 i = (size - 1) / 2; i >= 0; --i)
        heapsink(array, i + 1, size + 1);
    for (s32 i = size - 1; i >= 0; --i)
    {
        T t = array[0];
        array[0] = array[i];
        array[i] = t;
        heapsink(array, 1, i + 1);
    }
}
} // namespace core
} // namespace irr

#endif
