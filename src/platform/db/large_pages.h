#pragma once

#include <cstddef>

namespace db {

// Memory for the data layer's large, short-lived blocks: a recordset's cells and texts, and the engine's
// sort buffers and long values. A block given back waits, by its size, for the next block of that size;
// new blocks are cut one after the other from memory the system is asked to back with large pages. The
// first touch of fresh
// memory costs a page fault per 4 KB, which is most of the time of the first query of a run that sorts or
// keeps thousands of rows; a large page costs one fault per 2 MB, and a block taken again costs none.
// What is mapped is kept for the life of the process: at most what was held at once, size by size.
// Under the address sanitizer every block comes from the ordinary allocator, so it is watched.
void* TakeLargePages(size_t bytes);
void GiveLargePages(void* block, size_t bytes);
// Grows a block of `bytes` to `to` bytes where it lies, when it is the last one cut and room follows
// it; tells whether it did. A block that cannot grow stays as it was.
bool GrowLargePages(void* block, size_t bytes, size_t to);

// The engine takes its blocks of 64 KB or more from the memory above, and smaller ones from the ordinary
// allocator. Runs once, before the engine's first use (the first database opened); when the engine is
// already in use it is left as it is.
void UseLargePagesInEngine();

}  // namespace db
