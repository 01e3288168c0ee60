#include <new>

#include "irrMemHint.h"

// The engine's memory comes from the ordinary operator new: the engine gives
// hinted objects back with the plain delete, so the hooks must belong to the
// same family. Null when the heap is exhausted, as the hinted forms expect.
void* IrrAlloc(size_t size, irr::MemHint) { return ::operator new(size, std::nothrow); }
void* IrrAlloc(size_t size, irr::MemHint, int, const char*, int) { return ::operator new(size, std::nothrow); }
void IrrFree(void* p) { ::operator delete(p); }
