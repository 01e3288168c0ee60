#ifndef VELMORA_IRR_PROCESS_BUFFER_HEAP_H
#define VELMORA_IRR_PROCESS_BUFFER_HEAP_H

#include "ILogger.h"

namespace irr
{

// The process-wide scratch heap of 65,536 bytes for short-lived per-draw
// buffers. Blocks come from the top like a stack; they may be released in
// any order, and space returns to the top once everything above it is free.

//! A block of at least size bytes, or null when it does not fit (or size is
//! negative).
void* allocProcessBuffer(int size);
//! Gives back a block from allocProcessBuffer.
void releaseProcessBuffer(void* p);
//! Bytes between the top and the end, less a block's header and trailer.
int getProcessBufferHeapAvailableMemory();
//! Logs one line per block in use at the given level; returns their count.
int dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level);
//! 0: the heap now has size bytes (or had them already); 1: blocks are in
//! use and nothing changed; 2: the memory could not be obtained.
int setProcessBufferHeapSize(int size);

} // namespace irr

#endif
