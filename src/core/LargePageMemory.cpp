// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LargePageMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tarmelon {

void LargePageRelease::operator()(char *memory) const
{
    // Memory from std::aligned_alloc is given back with std::free.
    std::free(memory);
}

LargePageMemory allocateLargePages(std::size_t size)
{
    // std::aligned_alloc needs a size that is a multiple of the alignment. A zero request becomes
    // one page; 5 MiB becomes 6 MiB.
    const std::size_t whole = inLargePages(std::max<std::size_t>(size, 1));
    LargePageMemory memory(static_cast<char *>(std::aligned_alloc(LargePageBytes, whole)));
    if (memory == nullptr)
        throw std::bad_alloc();
    madvise(memory.get(), whole, MADV_HUGEPAGE); // a wish only: plain pages hold the bytes as well
    return memory;
}

void adviseLargePages(const void *memory, std::size_t size)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    // The start is rounded up and the end down to the 2 MiB boundaries, so only whole large pages
    // inside the block are advised. A block that spans no whole page is left unadvised.
    const std::uintptr_t first = (begin + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    const std::uintptr_t end = (begin + size) / LargePageBytes * LargePageBytes;
    if (first < end)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

} // namespace tarmelon
