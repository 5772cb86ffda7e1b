// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LargePageMemory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace tarmelon {

void LargePageRelease::operator()(char *memory) const
{
    std::free(memory);
}

LargePageMemory allocateLargePages(std::size_t size)
{
    const std::size_t whole = inLargePages(std::max<std::size_t>(size, 1));
    LargePageMemory memory(static_cast<char *>(std::aligned_alloc(LargePageBytes, whole)));
    if (memory == nullptr)
        throw std::bad_alloc();
    madvise(memory.get(), whole, MADV_HUGEPAGE); // a wish only: plain pages hold the bytes as well
    return memory;
}

} // namespace tarmelon
