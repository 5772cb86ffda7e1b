// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>

namespace tarmelon {

// Memory for tens of megabytes written once and read over (a list's rows, a
// file to import), in whole large pages that the system is asked to map as
// such: it then takes a few hundred faults to map rather than tens of
// thousands, which on a virtual machine cost more than the work on the bytes.
// Without large pages it is plain memory.
struct LargePageRelease
{
    void operator()(char *memory) const;
};
using LargePageMemory = std::unique_ptr<char[], LargePageRelease>;

inline constexpr std::size_t LargePageBytes = std::size_t{2} << 20;

// The size rounded up to whole large pages.
constexpr std::size_t inLargePages(std::size_t size)
{
    return (size + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
}

// At least one large page; throws std::bad_alloc when there is no memory.
LargePageMemory allocateLargePages(std::size_t size);

// The same wish for memory allocated otherwise (a string's or a vector's room,
// reserved before it is written): the whole large pages inside it.
void adviseLargePages(const void *memory, std::size_t size);

} // namespace tarmelon
