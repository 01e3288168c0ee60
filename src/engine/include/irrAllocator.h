#ifndef VELMORA_IRR_ALLOCATOR_H
#define VELMORA_IRR_ALLOCATOR_H

#include <cstddef>
#include <cstdlib>
#include <new>

#include "irrMemHint.h"
#include "irrTypes.h"

namespace irr
{
namespace core
{
//! The allocator of the engine's strings and arrays. Blocks come from the
//! hinted operator new and go back through the plain operator delete; both
//! are virtual so that an owner can route its blocks elsewhere.
template <typename T>
class irrAllocator
{
public:
    virtual ~irrAllocator() {}

    //! A raw block for cnt elements. The containers cannot report a failed
    //! allocation, so an exhausted heap stops the program here rather than
    //! letting a null block be written through.
    T* allocate(size_t cnt)
    {
        void* p = internal_new(cnt * sizeof(T));
        if (!p && cnt)
            std::abort();
        return static_cast<T*>(p);
    }

    void deallocate(T* ptr) { internal_delete(ptr); }

    //! Copies e into raw memory.
    void construct(T* ptr, const T& e) { new (static_cast<void*>(ptr)) T(e); }

    void destruct(T* ptr) { ptr->~T(); }

protected:
    virtual void* internal_new(size_t bytes) { return operator new(bytes, MEMHINT_NONE); }

    virtual void internal_delete(void* ptr) { ::operator delete(ptr); }
};

//! A container's element count computed in 64 bits, as a 32-bit count. The
//! counts are 32-bit, so a larger one stops the program like an exhausted
//! heap does rather than wrapping to a smaller block.
inline u32 elementCount(u64 n)
{
    if (n > 0xFFFFFFFFull)
        std::abort();
    return static_cast<u32>(n);
}

//! Hinted allocation of one container node; like irrAllocator::allocate, an
//! exhausted heap stops the program instead of yielding a null node.
template <typename Node, typename... Args>
inline Node* newNode(Args&&... args)
{
    Node* n = new (MEMHINT_NONE) Node(static_cast<Args&&>(args)...);
    if (!n)
        std::abort();
    return n;
}

} // namespace core
} // namespace irr

#endif
