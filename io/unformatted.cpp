// Unformatted records: each write is one record, its data framed before and
// after by the byte count as a 4-byte little-endian integer. Integers are
// 4 bytes, reals 8-byte IEEE (single-precision reals 4), little-endian.

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "io/io.h"
#include "io/io_impl.h"

namespace veskal {

namespace {

// Bytes per element in the file: 4 for integers, logicals and single reals, 8 for reals, and
// textlen for text. The record's marker count is built from these.
std::size_t element_size(const OutItem& it) {
    switch (it.kind) {
    case OutItem::Kind::integer: return 4;
    case OutItem::Kind::real: return 8;
    case OutItem::Kind::real4: return 4;
    case OutItem::Kind::logical: return 4;
    case OutItem::Kind::text: return it.textlen;
    }
    return 0;
}

// On a big-endian host this reverses the bytes of v, so the file always holds little-endian
// values. On a little-endian host it returns v unchanged.
template <class T>
T little_endian(T v) {
    if constexpr (std::endian::native == std::endian::little) {
        return v;
    } else {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (std::size_t j = 0; j < sizeof(T) / 2; ++j) std::swap(b[j], b[sizeof(T) - 1 - j]);
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
}

}  // namespace

// Writes the leading marker, then each item's elements, then the same marker again. When for_write
// gives back no stream, nothing is written.
void Io::uwrite_items(UnitAt unit, std::span<const OutItem> items) {
    Impl::Stream* s = impl_->for_write(unit, Form::unformatted);
    if (!s) return;

    // The sum is taken in 64 bits so that a total above the 32-bit marker's range is caught before
    // the cast. For example, 3 integers and 2 reals give 3*4 + 2*8 = 28.
    std::uint64_t bytes = 0;
    for (const OutItem& it : items) bytes += std::uint64_t(element_size(it)) * it.count;
    if (bytes > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        impl_->fail(unit, "a record of " + std::to_string(bytes) + " bytes is longer than its length marker can count");
    const std::int32_t marker = little_endian(std::int32_t(bytes));

    std::FILE* f = s->f;
    bool ok = std::fwrite(&marker, 4, 1, f) == 1;
    for (const OutItem& it : items) {
        // After the first failed write the remaining items are passed over, and an item with no
        // elements writes nothing.
        if (!ok || it.count == 0) continue;
        // A bool in memory does not have the file's 4-byte 0-or-1 layout, so logicals always go
        // element by element.
        const bool as_is = std::endian::native == std::endian::little &&
                           (it.kind != OutItem::Kind::logical);
        if (as_is) {
            // The data in memory already has the layout of the file: write it whole.
            ok = std::fwrite(it.ptr, element_size(it), it.count, f) == it.count;
            continue;
        }
        for (std::size_t e = 0; e < it.count && ok; ++e) {
            switch (it.kind) {
            case OutItem::Kind::integer: {
                const std::int32_t v = little_endian(std::int32_t(static_cast<const int*>(it.ptr)[e]));
                ok = std::fwrite(&v, 4, 1, f) == 1;
                break;
            }
            case OutItem::Kind::logical: {
                const std::int32_t v = little_endian(std::int32_t(static_cast<const bool*>(it.ptr)[e] ? 1 : 0));
                ok = std::fwrite(&v, 4, 1, f) == 1;
                break;
            }
            case OutItem::Kind::real: {
                const double v = little_endian(static_cast<const double*>(it.ptr)[e]);
                ok = std::fwrite(&v, 8, 1, f) == 1;
                break;
            }
            case OutItem::Kind::real4: {
                const float v = little_endian(static_cast<const float*>(it.ptr)[e]);
                ok = std::fwrite(&v, 4, 1, f) == 1;
                break;
            }
            // Reached only on a big-endian host: the text is written once as its textlen bytes,
            // and setting e ends the element loop.
            case OutItem::Kind::text:
                ok = std::fwrite(static_cast<const char*>(it.ptr), 1, it.textlen, f) == it.textlen;
                e = it.count;
                break;
            }
        }
    }
    // The closing marker is written only when everything before it was written.
    ok = ok && std::fwrite(&marker, 4, 1, f) == 1;
    if (!ok) impl_->fail(unit, "cannot write to the file " + s->name + ": " + std::strerror(errno));
}

}  // namespace veskal
