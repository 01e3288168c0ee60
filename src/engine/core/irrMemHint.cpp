/*
 * Routes hint-tagged allocations and the C-style irr_malloc pair through IrrAlloc and IrrFree, so
 * memory taken in one form goes back through the same hooks.
 */
#include "irrMemHint.h"

// Each form is a single forward to the game's hooks.
void* operator new(size_t size, irr::MemHint hint) noexcept { return IrrAlloc(size, hint); }
// Being noexcept, these forms let a null from IrrAlloc become a null new-expression, with no
// constructor run.
void* operator new[](size_t size, irr::MemHint hint) noexcept { return IrrAlloc(size, hint); }
void* operator new(size_t size, irr::MemHint hint, int a, const char* b, int c) noexcept
{
    return IrrAlloc(size, hint, a, b, c);
}
void* operator new[](size_t size, irr::MemHint hint, int a, const char* b, int c) noexcept
{
    return IrrAlloc(size, hint, a, b, c);
}
// The matching delete forms run when a constructor throws inside a hinted new.
void operator delete(void* p, irr::MemHint) noexcept { IrrFree(p); }
void operator delete[](void* p, irr::MemHint) noexcept { IrrFree(p); }
void operator delete(void* p, irr::MemHint, int, const char*, int) noexcept { IrrFree(p); }
void operator delete[](void* p, irr::MemHint, int, const char*, int) noexcept { IrrFree(p); }

extern "C" void* irr_malloc(size_t size) { return IrrAlloc(size, irr::MEMHINT_NONE); }
extern "C" int irr_free(void* p)
{
    IrrFree(p);
    return 0;
}
