#ifndef VELMORA_TEST_ALLOCATION_COUNT_H
#define VELMORA_TEST_ALLOCATION_COUNT_H

// The collada test program wraps the engine's allocation hook (see
// tests/CMakeLists.txt): tests count the engine's allocations and can make
// them fail.

namespace alloctest
{

//! Engine allocations since the program started.
long engineAllocations();
//! While set, every engine allocation fails (returns null).
void failEngineAllocations(bool fail);

} // namespace alloctest

#endif
