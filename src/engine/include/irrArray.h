#ifndef VELMORA_IRR_ARRAY_H
#define VELMORA_IRR_ARRAY_H

#include "heapsort.h"
#include "irrAllocator.h"
#include "irrTypes.h"

namespace irr
{
namespace core
{
//! The engine's growable contiguous array. push_back grows to 2 * used + 1,
//! reallocate and set_used to the size asked; capacities are rounded up to
//! a multiple of the granularity when it is 2 or more. Indices given to
//! element access are not checked.
template <class T, typename TAlloc = irrAllocator<T> >
class array : protected TAlloc
{
public:
    array() : data(0), allocated(0), used(0), free_when_destroyed(true), is_sorted(true), granularity(1) {}

    //! Takes the source's capacity, size, flags and granularity.
    array(const array& other)
        : TAlloc(), data(0), allocated(0), used(0), free_when_destroyed(true), is_sorted(true), granularity(1)
    {
        *this = other;
    }

    ~array()
    {
        if (!free_when_destroyed)
            return;
        destroyElements();
        this->deallocate(data);
    }

    //! Moves the elements into a block of new_size elements (rounded up by
    //! the granularity); elements beyond it are dropped.
    void reallocate(u32 new_size)
    {
        new_size = rounded(new_size);
        if (new_size == allocated)
            return;
        T* old = data;
        data = this->allocate(new_size);
        allocated = new_size;
        const u32 end = used < new_size ? used : new_size;
        for (u32 i = 0; i < end; ++i)
            this->construct(data + i, old[i]);
        for (u32 i = 0; i < used; ++i)
            this->destruct(old + i);
        if (used > new_size)
            used = new_size;
        this->deallocate(old);
    }

    //! Appends a copy; the value may be an element of this array.
    void push_back(const T& element)
    {
        if (used + 1 > allocated)
        {
            const T e(element);
            reallocate(grown());
            this->construct(data + used, e);
        }
        else
        {
            this->construct(data + used, element);
        }
        ++used;
        is_sorted = false;
    }

    //! Inserts a copy before index (index == size appends); a larger index
    //! does nothing. The value may be an element of this array.
    void insert(const T& element, u32 index)
    {
        if (index > used)
            return;
        if (index == used)
        {
            push_back(element);
            return;
        }
        const T e(element);
        if (used + 1 > allocated)
            reallocate(grown());
        this->construct(data + used, data[used - 1]);
        for (u32 i = used - 1; i > index; --i)
            data[i] = data[i - 1];
        data[index] = e;
        ++used;
        is_sorted = false;
    }

    //! Sets the size; no element is constructed or destroyed.
    void set_used(u32 usedNow)
    {
        if (allocated < usedNow)
            reallocate(usedNow);
        used = usedNow;
    }

    //! Destroys the elements and frees the block, whatever the
    //! free-when-destroyed flag says.
    void clear()
    {
        destroyElements();
        this->deallocate(data);
        data = 0;
        allocated = 0;
        used = 0;
        is_sorted = true;
    }

    array& operator=(const array& other)
    {
        if (this == &other)
            return *this;
        clear();
        allocated = other.allocated;
        data = allocated ? this->allocate(allocated) : 0;
        used = other.used;
        free_when_destroyed = other.free_when_destroyed;
        is_sorted = other.is_sorted;
        granularity = other.granularity;
        for (u32 i = 0; i < used; ++i)
            this->construct(data + i, other.data[i]);
        return *this;
    }

    //! Heap-sorts the elements unless they are known to be sorted.
    void sort()
    {
        if (is_sorted || used < 2)
            return;
        heapsort(data, static_cast<s32>(used));
        is_sorted = true;
    }

    //! Sorts if needed, then bisects with T's less-than. Returns the index
    //! of an element equal to the value, or -1.
    s32 binary_search(const T& element)
    {
        sort();
        if (!used)
            return -1;
        s32 left = 0;
        s32 right = static_cast<s32>(used) - 1;
        s32 m;
        do
        {
            m = (left + right) >> 1;
            if (element < data[m])
                right = m - 1;
            else
                left = m + 1;
        } while ((element < data[m] || data[m] < element) && left <= right);
        if (!(element < data[m]) && !(data[m] < element))
            return m;
        return -1;
    }

    //! Index of the first element equal to the value, or -1.
    s32 linear_search(const T& element) const
    {
        for (u32 i = 0; i < used; ++i)
            if (data[i] == element)
                return static_cast<s32>(i);
        return -1;
    }

    //! Removes the element at index, moving the later ones down; the
    //! capacity stays. An index past the end does nothing.
    void erase(u32 index)
    {
        if (index >= used)
            return;
        for (u32 i = index + 1; i < used; ++i)
            data[i - 1] = data[i];
        this->destruct(data + used - 1);
        --used;
    }

    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }

    u32 size() const { return used; }
    u32 allocated_size() const { return allocated; }
    bool empty() const { return used == 0; }

    T* pointer() { return data; }
    const T* const_pointer() const { return data; }

    //! When false, destruction leaves the elements and the block alone.
    void set_free_when_destroyed(bool f) { free_when_destroyed = f; }

    //! Capacities are rounded up to a multiple of g when it is 2 or more.
    void set_granularity(s32 g) { granularity = g; }
    s32 get_granularity() const { return granularity; }

private:
    u32 rounded(u32 n) const
    {
        if (granularity < 2 || n % static_cast<u32>(granularity) == 0)
            return n;
        const u64 g = static_cast<u64>(granularity);
        return elementCount(g * (n / g + 1));
    }

    u32 grown() const { return elementCount(static_cast<u64>(used) * 2 + 1); }

    void destroyElements()
    {
        for (u32 i = 0; i < used; ++i)
            this->destruct(data + i);
    }

    T* data;
    u32 allocated;
    u32 used;
    bool free_when_destroyed;
    bool is_sorted;
    s32 granularity;
};

} // namespace core
} // namespace irr

#endif
