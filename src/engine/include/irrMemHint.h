#ifndef VELMORA_IRR_MEM_HINT_H
#define VELMORA_IRR_MEM_HINT_H

#include <cstddef>

namespace irr
{
//! Names the purpose of an engine allocation. Every allocation passes 0; the
//! value is carried to the hooks and ignored.
enum MemHint : int
{
    MEMHINT_NONE = 0
};
} // namespace irr

// Allocation hooks supplied by the game: the ordinary operator new and
// delete, since the engine gives hinted objects back with the plain delete
// (hinted buffers go back through irr::deleteHinted, irrHintedArray.h).
void* IrrAlloc(size_t size, irr::MemHint hint);
void* IrrAlloc(size_t size, irr::MemHint hint, int, const char*, int);
void IrrFree(void* p);

// Hinted allocation. noexcept, so an exhausted heap yields null and the
// new-expression constructs nothing.
void* operator new(size_t size, irr::MemHint hint) noexcept;
void* operator new[](size_t size, irr::MemHint hint) noexcept;
void* operator new(size_t size, irr::MemHint hint, int, const char*, int) noexcept;
void* operator new[](size_t size, irr::MemHint hint, int, const char*, int) noexcept;
void operator delete(void* p, irr::MemHint) noexcept;
void operator delete[](void* p, irr::MemHint) noexcept;
void operator delete(void* p, irr::MemHint, int, const char*, int) noexcept;
void operator delete[](void* p, irr::MemHint, int, const char*, int) noexcept;

extern "C" void* irr_malloc(size_t size);
extern "C" int irr_free(void* p);

#endif
