#include <cstdlib>

#include "irrMemHint.h"

// The engine's memory comes from the C heap: the engine gives some of it back
// with the ordinary delete, so the hooks must be malloc and free.
void* IrrAlloc(size_t size, irr::MemHint) { return std::malloc(size); }
void* IrrAlloc(size_t size, irr::MemHint, int, const char*, int) { return std::malloc(size); }
void IrrFree(void* p) { std::free(p); }
