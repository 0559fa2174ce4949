#pragma once
// Test support: the records of an unformatted file, read back with a reader
// of the tests' own (each record its data framed before and after by the byte
// count as a 4-byte little-endian integer).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace veskal::test {

// The data of every record; a marker pair that disagrees, or bytes left over
// after the last record, fail the test.
inline std::vector<std::string> records(const std::string& bytes) {
    std::vector<std::string> recs;
    std::size_t pos = 0;
    while (pos + 4 <= bytes.size()) {
        std::uint32_t n = 0;
        std::memcpy(&n, bytes.data() + pos, 4);
        if (pos + 8 + std::size_t(n) > bytes.size()) {
            ADD_FAILURE() << "record " << recs.size() + 1 << " of " << n << " bytes runs past the end of the file";
            break;
        }
        recs.push_back(bytes.substr(pos + 4, n));
        std::uint32_t m = 0;
        std::memcpy(&m, bytes.data() + pos + 4 + n, 4);
        EXPECT_EQ(n, m) << "markers of record " << recs.size();
        pos += 8 + n;
    }
    EXPECT_EQ(bytes.size(), pos);
    return recs;
}

// The values of a record (or of a piece of one) taken as a run of T.
template <class T>
std::vector<T> values(const std::string& rec) {
    std::vector<T> v(rec.size() / sizeof(T));
    std::memcpy(v.data(), rec.data(), v.size() * sizeof(T));
    return v;
}

}  // namespace veskal::test
