#ifndef VELMORA_TESTS_RECORDING_ALLOCATOR_H
#define VELMORA_TESTS_RECORDING_ALLOCATOR_H

#include <cstddef>
#include <vector>

#include "irrAllocator.h"

// Allocators that strings and arrays take as their allocator type, so tests
// can see every block they take and give back.
struct AllocationLog
{
    struct Block
    {
        size_t Bytes;
        void* Address;
    };
    std::vector<Block> Taken;
    std::vector<void*> Released; // non-null releases only

    static AllocationLog& get()
    {
        static AllocationLog log;
        return log;
    }
    void reset()
    {
        Taken.clear();
        Released.clear();
    }
};

template <typename T>
class RecordingAllocator : public irr::core::irrAllocator<T>
{
protected:
    void* internal_new(size_t bytes) override
    {
        void* p = irr::core::irrAllocator<T>::internal_new(bytes);
        AllocationLog::get().Taken.push_back({bytes, p});
        return p;
    }
    void internal_delete(void* p) override
    {
        if (p)
            AllocationLog::get().Released.push_back(p);
        irr::core::irrAllocator<T>::internal_delete(p);
    }
};

// Behaves like an exhausted heap.
template <typename T>
class ExhaustedAllocator : public irr::core::irrAllocator<T>
{
protected:
    void* internal_new(size_t) override { return nullptr; }
};

#endif
