/*
 * Takes over the engine's IrrAlloc calls by the linker's symbol wrapping: each is counted, then
 * passed to the real function or answered with null.
 */
#include "AllocationCount.h"

#include <cstddef>

#include "irrMemHint.h"

namespace
{
long g_allocations = 0;
bool g_fail = false;
} // namespace

extern "C" void* __real__Z8IrrAllocmN3irr7MemHintE(size_t size, irr::MemHint hint);
extern "C" void* __wrap__Z8IrrAllocmN3irr7MemHintE(size_t size, irr::MemHint hint)
{
    // Counted before the flag is looked at, so refused allocations count too.
    ++g_allocations;
    return g_fail ? nullptr : __real__Z8IrrAllocmN3irr7MemHintE(size, hint);
}

namespace alloctest
{
long engineAllocations() { return g_allocations; }
void failEngineAllocations(bool fail) { g_fail = fail; }
} // namespace alloctest
