#ifndef VELMORA_C_PROCESS_BUFFER_HEAP_H
#define VELMORA_C_PROCESS_BUFFER_HEAP_H

#include "ILogger.h"
#include "irrTypes.h"

namespace irr
{

//! A stack-like heap of 32-bit words. Each block of w words (a multiple of
//! 4, at least 4) holds its size in a header and a trailer word: +w while in
//! use, -w when free. Free neighbours are always merged, and the block just
//! below Top is always in use, so release needs no list and no search.
//! A guard word 0 just below Begin reads as "in use".
class CProcessBufferHeap
{
public:
    explicit CProcessBufferHeap(int size);
    ~CProcessBufferHeap();

    void* alloc(int size);
    void release(void* p);
    int getAvailableMemory() const;
    int dump(ILogger* logger, ELOG_LEVEL level) const;
    int setSize(int size);

private:
    CProcessBufferHeap(const CProcessBufferHeap&) = delete;
    CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

    //! Takes words + 1 words (the guard first); false leaves the heap empty.
    bool allocate(u64 words);
    void freeMemory();

    s32* Begin;
    s32* End;
    s32* Top;
};

} // namespace irr

#endif
