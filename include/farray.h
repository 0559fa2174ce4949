#pragma once
// Fixed-size arrays indexed from 1 with the first index running fastest, the
// layout of every table of the program and of the arrays of its unformatted
// files. Element (i, j) of an N1 x N2 array sits at offset (i-1) + N1*(j-1).
//
// Value-initialise a record ({} or a default member initialiser) to start it
// at zero. With VESKAL_BOUNDS_CHECK (the sanitizer build) every index is
// checked and an index out of bounds aborts with its position.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace veskal {

[[noreturn]] inline void farray_out_of_bounds(const char* what, int idx, int lo, int hi) {
    std::fprintf(stderr, "array index out of bounds: %s index %d not in [%d, %d]\n", what, idx, lo, hi);
    std::abort();
}

#ifdef VESKAL_BOUNDS_CHECK
#define VESKAL_IDX(what, i, n) \
    do { if ((i) < 1 || (i) > (n)) ::veskal::farray_out_of_bounds(what, (i), 1, (n)); } while (0)
#else
#define VESKAL_IDX(what, i, n) do { } while (0)
#endif

template <class T, int N1>
struct FArray1 {
    static constexpr int extent1 = N1;
    static constexpr std::size_t size = std::size_t(N1);
    T a[N1];

    T& operator()(int i) { VESKAL_IDX("1st", i, N1); return a[i - 1]; }
    const T& operator()(int i) const { VESKAL_IDX("1st", i, N1); return a[i - 1]; }
    T* data() { return a; }
    const T* data() const { return a; }
    // Elements 1..n as a span (for whole-array I/O and loops over a prefix).
    std::span<T> first(int n) { VESKAL_IDX("count", n + 1, N1 + 1); return {a, std::size_t(n)}; }
    std::span<const T> first(int n) const { VESKAL_IDX("count", n + 1, N1 + 1); return {a, std::size_t(n)}; }
    std::span<T> all() { return {a, size}; }
    std::span<const T> all() const { return {a, size}; }
    T* begin() { return a; }
    T* end() { return a + N1; }
    const T* begin() const { return a; }
    const T* end() const { return a + N1; }
};

template <class T, int N1, int N2>
struct FArray2 {
    static constexpr int extent1 = N1;
    static constexpr int extent2 = N2;
    static constexpr std::size_t size = std::size_t(N1) * N2;
    T a[std::size_t(N1) * N2];

    T& operator()(int i, int j) {
        VESKAL_IDX("1st", i, N1); VESKAL_IDX("2nd", j, N2);
        return a[std::size_t(i - 1) + std::size_t(N1) * (j - 1)];
    }
    const T& operator()(int i, int j) const {
        VESKAL_IDX("1st", i, N1); VESKAL_IDX("2nd", j, N2);
        return a[std::size_t(i - 1) + std::size_t(N1) * (j - 1)];
    }
    // Column j (all N1 elements of the fastest index), contiguous.
    T* col(int j) { VESKAL_IDX("2nd", j, N2); return a + std::size_t(N1) * (j - 1); }
    const T* col(int j) const { VESKAL_IDX("2nd", j, N2); return a + std::size_t(N1) * (j - 1); }
    T* data() { return a; }
    const T* data() const { return a; }
    std::span<T> all() { return {a, size}; }
    std::span<const T> all() const { return {a, size}; }
};

template <class T, int N1, int N2, int N3>
struct FArray3 {
    static constexpr int extent1 = N1;
    static constexpr int extent2 = N2;
    static constexpr int extent3 = N3;
    static constexpr std::size_t size = std::size_t(N1) * N2 * N3;
    T a[std::size_t(N1) * N2 * N3];

    static std::size_t offset(int i, int j, int k) {
        VESKAL_IDX("1st", i, N1); VESKAL_IDX("2nd", j, N2); VESKAL_IDX("3rd", k, N3);
        return std::size_t(i - 1) + std::size_t(N1) * (std::size_t(j - 1) + std::size_t(N2) * (k - 1));
    }
    T& operator()(int i, int j, int k) { return a[offset(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return a[offset(i, j, k)]; }
    T* data() { return a; }
    const T* data() const { return a; }
    std::span<T> all() { return {a, size}; }
    std::span<const T> all() const { return {a, size}; }
};

// Four-index arrays are large (the run-wide result arrays hold 12.6 MB each):
// keep them on the heap, for example in a std::unique_ptr.
template <class T, int N1, int N2, int N3, int N4>
struct FArray4 {
    static constexpr int extent1 = N1;
    static constexpr int extent2 = N2;
    static constexpr int extent3 = N3;
    static constexpr int extent4 = N4;
    static constexpr std::size_t size = std::size_t(N1) * N2 * N3 * N4;
    T a[std::size_t(N1) * N2 * N3 * N4];

    static std::size_t offset(int i, int j, int k, int l) {
        VESKAL_IDX("1st", i, N1); VESKAL_IDX("2nd", j, N2);
        VESKAL_IDX("3rd", k, N3); VESKAL_IDX("4th", l, N4);
        return std::size_t(i - 1) +
               std::size_t(N1) * (std::size_t(j - 1) + std::size_t(N2) * (std::size_t(k - 1) + std::size_t(N3) * (l - 1)));
    }
    T& operator()(int i, int j, int k, int l) { return a[offset(i, j, k, l)]; }
    const T& operator()(int i, int j, int k, int l) const { return a[offset(i, j, k, l)]; }
    T* data() { return a; }
    const T* data() const { return a; }
    std::span<T> all() { return {a, size}; }
    std::span<const T> all() const { return {a, size}; }
};

}  // namespace veskal
