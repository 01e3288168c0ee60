#include "CProcessBufferHeap.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "irrProcessBufferHeap.h"
#include "os.h"

namespace irr
{

namespace
{
//! Words of a block for a payload of n bytes: payload words plus header and
//! trailer, rounded up to a multiple of 4. 64-bit, so no request overflows.
u64 blockWords(u64 n) { return ((n + 3) / 4 + 5) & ~(u64)3; }

//! Words for a heap of n bytes, rounded up to whole words.
u64 heapWords(int n) { return ((u64)(u32)n + 3) / 4; }
} // namespace

CProcessBufferHeap::CProcessBufferHeap(int size) : Begin(0), End(0), Top(0)
{
    if (size > 0)
        allocate(heapWords(size));
}

CProcessBufferHeap::~CProcessBufferHeap()
{
    if (Begin && Top > Begin)
    {
        os::Printer::log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
        if (os::Printer::Logger)
            dump(os::Printer::Logger, ELL_ERROR);
    }
    freeMemory();
}

bool CProcessBufferHeap::allocate(u64 words)
{
    if (words + 1 > SIZE_MAX / sizeof(s32))
        return false;
    s32* mem = new (MEMHINT_NONE) s32[(size_t)(words + 1)];
    if (!mem)
        return false;
    mem[0] = 0; // guard: reads as a block in use below Begin
    Begin = mem + 1;
    End = Begin + words;
    Top = Begin;
    return true;
}

void CProcessBufferHeap::freeMemory()
{
    // Given back through the hooks that provided it.
    if (Begin)
        irr::deleteHinted(Begin - 1);
    Begin = End = Top = 0;
}

void* CProcessBufferHeap::alloc(int size)
{
    if (size < 0)
        return 0;
    const u64 w = blockWords((u64)size);
    if (w > (u64)(End - Top))
        return 0;
    const s32 ws = (s32)w;
    s32* header = Top;
    header[0] = ws;
    Top += w;
    Top[-1] = ws;
    return header + 1;
}

void CProcessBufferHeap::release(void* p)
{
    // Refuse anything that is not a block in use of this heap: a stray or
    // repeated release would otherwise corrupt the sizes.
    if (!p || !Begin)
        return;
    s32* h = static_cast<s32*>(p) - 1;
    if (h < Begin || h >= Top)
        return;
    s32 s = h[0];
    if (s < 4 || (s & 3) != 0 || s > Top - h || h[s - 1] != s)
        return;

    h[0] = h[s - 1] = -s;

    if (Top[-1] < 0)
    {
        // The topmost block: give it back, and the free block beneath it.
        Top += Top[-1];
        if (Top[-1] < 0)
            Top += Top[-1];
        return;
    }

    if (h[-1] < 0)
    {
        const s32 lower = -h[-1];
        h -= lower;
        s += lower;
        h[0] = h[s - 1] = -s;
    }
    if (h[s] < 0)
    {
        const s32 upper = -h[s];
        s += upper;
        h[0] = h[s - 1] = -s;
    }
}

int CProcessBufferHeap::getAvailableMemory() const { return (int)((s64)(End - Top) * (s64)sizeof(s32) - 8); }

int CProcessBufferHeap::dump(ILogger* logger, ELOG_LEVEL level) const
{
    int count = 0;
    char line[1024];
    for (const s32* h = Begin; h && h < Top;)
    {
        const s32 w = h[0];
        const s32 step = w < 0 ? -w : w;
        if (step < 4 || step > Top - h)
            break; // corrupt sizes: stop rather than walk off the heap
        if (w > 0)
        {
            if (logger)
            {
                std::snprintf(line, sizeof line, "%p: %8d", (const void*)(h + 1), (w - 2) * 4);
                logger->log(line, level);
            }
            ++count;
        }
        h += step;
    }
    return count;
}

int CProcessBufferHeap::setSize(int size)
{
    // A negative size cannot be obtained; the heap stays as it is.
    if (size < 0)
        return 2;
    const u64 words = heapWords(size);
    if (Begin)
    {
        if (words == (u64)(End - Begin))
            return 0;
        if (Top > Begin)
            return 1;
        freeMemory();
    }
    if (words == 0)
        return 0;
    return allocate(words) ? 0 : 2;
}

namespace
{
CProcessBufferHeap ProcessBufferHeap(65536);
} // namespace

void* allocProcessBuffer(int size) { return ProcessBufferHeap.alloc(size); }

void releaseProcessBuffer(void* p) { ProcessBufferHeap.release(p); }

int getProcessBufferHeapAvailableMemory() { return ProcessBufferHeap.getAvailableMemory(); }

int dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level) { return ProcessBufferHeap.dump(logger, level); }

int setProcessBufferHeapSize(int size) { return ProcessBufferHeap.setSize(size); }

} // namespace irr
