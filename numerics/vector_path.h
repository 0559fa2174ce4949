#pragma once
// The vector widths the processor offers to the hot loops. Each loop that has
// vector paths forms several independent sums at once, one per lane, every
// lane doing exactly the arithmetic of the plain scalar loop in the same
// order and with no fused multiply-add, so that every path gives the same
// bits; the widest path the processor runs is taken.

namespace veskal {

// Doubles per vector: 2 (every x86-64 processor), 4 (AVX2), 8 (AVX-512).
enum class VectorPath { sse2 = 2, avx2 = 4, avx512 = 8 };

inline constexpr VectorPath vector_paths[] = {VectorPath::sse2, VectorPath::avx2, VectorPath::avx512};

// Whether this processor (and its operating system) runs the path.
bool vector_path_supported(VectorPath path);

// The widest path this processor runs, chosen once.
VectorPath widest_vector_path();

const char* vector_path_name(VectorPath path);

// W doubles handled lane by lane: GCC's vector extension, which the compiler
// lowers to the instructions of the function it is inlined into. Every
// operation is the scalar operation of each lane. aligned(8): loads and
// stores need not be aligned.
template <int W>
struct Lanes;
template <>
struct Lanes<2> {
    typedef double type __attribute__((vector_size(16), aligned(8)));
};
template <>
struct Lanes<4> {
    typedef double type __attribute__((vector_size(32), aligned(8)));
};
template <>
struct Lanes<8> {
    typedef double type __attribute__((vector_size(64), aligned(8)));
};

}  // namespace veskal
