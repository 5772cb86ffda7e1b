// SPDX-License-Identifier: GPL-3.0-or-later
// Our UTF-8 check, which takes eight bytes at a time where it can, against
// Qt's, which decodes every character: on every input, at every offset into
// it (so that each byte meets each position of an eight-byte step), the two
// must agree.
#include "core/DbText.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    for (std::size_t start = 0; start < size && start < 8; ++start) {
        const std::size_t length = size - start;
        const bool ours = tarmelon::isWellFormedUtf8(bytes + start, length);
        const bool qts = QByteArrayView(bytes + start, static_cast<qsizetype>(length)).isValidUtf8();
        if (ours != qts) {
            std::fprintf(stderr, "from byte %zu: ours says %d, Qt says %d\n", start, ours, qts);
            std::abort();
        }
    }
    return 0;
}
