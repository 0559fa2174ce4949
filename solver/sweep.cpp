/*
 * Performs one Jacobi sweep of the solar or the surface source functions, with several rows formed
 * at once, one row per vector lane. lay_out_sweep_kernels first copies kmat into ksweep, where the
 * weights of neighbouring rows for one component and level sit side by side; a single vector load
 * then takes W rows, and the sweeps read only ksweep. Each row template copies the previous values
 * and accumulates lane-wise sums over the levels in ascending order. It then overwrites cur in
 * place, storing only the lanes of real rows. The public functions pick a path and call that
 * path's wrapper, which is compiled for its instruction set.
 */
#include "solver/sweep.h"

#include <cstring>

namespace veskal {

namespace {

// The weights of component c (1-based) for level j (0-based) of the block of
// W rows that starts at row i0 (0-based)
inline const double* block_weights(const Kmat& k, int i0, int j, int c) {
    // Row i0 sits at position i0 % sweep_rows + 1 of block i0 / sweep_rows + 1, and the rows after
    // it in that block follow it in memory, so one vector load from here takes W consecutive rows.
    return &k.ksweep(i0 % sweep_rows + 1, c, j + 1, i0 / sweep_rows + 1);
}

// W is the number of lanes; Lanes<W>::type is the vector used for both the loads and the sums, and
// it is indexed per lane when the results are stored.
template <int W>
[[gnu::always_inline]] inline void solar_rows(const Kmat& k, const FArray1<double, nlev>& trbeam, int n,
                                              double (&cur)[6][nlev]) {
    using V = typename Lanes<W>::type;
    // The previous sweep's values, which every row reads
    double z[6][nlev];
    // Jacobi, not Gauss-Seidel: rows written earlier in this sweep must not feed later rows, so
    // every sum reads this copy while cur is overwritten.
    for (int f = 0; f < 6; ++f) std::memcpy(z[f], cur[f], sizeof(double) * std::size_t(n));
    // Components 1..5 of one level lie sweep_rows apart in ksweep
    constexpr int stride = sweep_rows;
    // The next level lies past all ncomp components of the block, which is sweep_rows * ncomp
    // doubles further on.
    constexpr int level_stride = sweep_rows * ncomp;
    for (int i0 = 0; i0 < n; i0 += W) {
        const double* kw = block_weights(k, i0, 0, 1);
        V s1{}, s2{}, s3{}, s4{}, s5{}, s6{};
        for (int j = 0; j < n; ++j, kw += level_stride) {
            const V k1 = *reinterpret_cast<const V*>(kw);
            const V k2 = *reinterpret_cast<const V*>(kw + stride);
            const V k3 = *reinterpret_cast<const V*>(kw + 2 * stride);
            const V k4 = *reinterpret_cast<const V*>(kw + 3 * stride);
            const V k5 = *reinterpret_cast<const V*>(kw + 4 * stride);
            const double z1 = z[0][j], z2 = z[1][j], z3 = z[2][j], z4 = z[3][j];
            // The parentheses fix each lane's order of additions to that of the scalar sums; with
            // contraction off, every lane matches the scalar result bit for bit.
            s1 = s1 + (k1 * z1 + k2 * z3);
            s2 = s2 + (k1 * z2 + k2 * z4);
            s3 = s3 + (k2 * z1 + k3 * z3);
            s4 = s4 + (k2 * z2 + k3 * z4);
            s5 = s5 + k4 * z[4][j];
            s6 = s6 + k5 * z[5][j];
        }
        // The direct beam enters the diagonal and both harmonics
        const int rows = n - i0 < W ? n - i0 : W;
        for (int r = 0; r < rows; ++r) {
            const int i = i0 + r;
            const double s0 = trbeam(i + 1);
            cur[0][i] = s0 + s1[r];
            cur[1][i] = s2[r];
            cur[2][i] = s3[r];
            cur[3][i] = s0 + s4[r];
            cur[4][i] = s0 + s5[r];
            cur[5][i] = s0 + s6[r];
        }
    }
}

template <int W>
[[gnu::always_inline]] inline void surface_rows(const Kmat& k, const double (&src)[2][nlev], int n,
                                                double (&cur)[2][nlev]) {
    using V = typename Lanes<W>::type;
    double z[2][nlev];
    // The same copy as in the solar sweep, for the two surface functions, so each row reads only
    // the previous sweep's values.
    for (int f = 0; f < 2; ++f) std::memcpy(z[f], cur[f], sizeof(double) * std::size_t(n));
    constexpr int stride = sweep_rows;
    constexpr int level_stride = sweep_rows * ncomp;
    for (int i0 = 0; i0 < n; i0 += W) {
        const double* kw = block_weights(k, i0, 0, 1);
        V s1{}, s2{};
        for (int j = 0; j < n; ++j, kw += level_stride) {
            const V k1 = *reinterpret_cast<const V*>(kw);
            const V k2 = *reinterpret_cast<const V*>(kw + stride);
            const V k3 = *reinterpret_cast<const V*>(kw + 2 * stride);
            const double z1 = z[0][j], z2 = z[1][j];
            s1 = s1 + (k1 * z1 + k2 * z2);
            s2 = s2 + (k2 * z1 + k3 * z2);
        }
        const int rows = n - i0 < W ? n - i0 : W;
        for (int r = 0; r < rows; ++r) {
            const int i = i0 + r;
            cur[0][i] = src[0][i] + s1[r];
            cur[1][i] = src[1][i] + s2[r];
        }
    }
}

// One function per path, each compiled for its instruction set; the
// contraction of a product and a sum into a fused multiply-add stays off
// (-ffp-contract=off) on every one.
void solar_sse2(const Kmat& k, const FArray1<double, nlev>& tb, int n, double (&cur)[6][nlev]) {
    solar_rows<2>(k, tb, n, cur);
}
// With the target attribute the compiler may emit AVX2 here, and always_inline places the template
// body inside, so that body is compiled under this instruction set rather than the baseline.
__attribute__((target("avx2"))) void solar_avx2(const Kmat& k, const FArray1<double, nlev>& tb, int n,
                                                double (&cur)[6][nlev]) {
    solar_rows<4>(k, tb, n, cur);
}
__attribute__((target("avx512f"))) void solar_avx512(const Kmat& k, const FArray1<double, nlev>& tb, int n,
                                                     double (&cur)[6][nlev]) {
    solar_rows<8>(k, tb, n, cur);
}
void surface_sse2(const Kmat& k, const double (&src)[2][nlev], int n, double (&cur)[2][nlev]) {
    surface_rows<2>(k, src, n, cur);
}
__attribute__((target("avx2"))) void surface_avx2(const Kmat& k, const double (&src)[2][nlev], int n,
                                                  double (&cur)[2][nlev]) {
    surface_rows<4>(k, src, n, cur);
}
__attribute__((target("avx512f"))) void surface_avx512(const Kmat& k, const double (&src)[2][nlev], int n,
                                                       double (&cur)[2][nlev]) {
    surface_rows<8>(k, src, n, cur);
}

}  // namespace

void lay_out_sweep_kernels(int incp1, Kmat& kmat) {
    // Row by row: each row's weights are read in one contiguous run, and
    // the block they go to (64 KB) stays in the cache for its eight rows
    const int blocks = (incp1 + sweep_rows - 1) / sweep_rows;
    for (int b = 1; b <= blocks; ++b) {
        for (int r = 1; r <= sweep_rows; ++r) {
            // m is the kernel row, 1-based. With incp1 = 20 and eight rows per block, blocks = 3,
            // and rows m = 21..24 of block 3 fall past incp1.
            const int m = sweep_rows * (b - 1) + r;
            double* to = &kmat.ksweep(r, 1, 1, b);  // (c, j) at to[sweep_rows (c - 1 + ncomp (j - 1))]
            // These rows are set to zero so that the lanes beyond the last real row load set
            // values; their sums are never stored.
            if (m > incp1) {
                for (int j = 0; j < incp1; ++j)
                    for (int c = 0; c < ncomp; ++c) to[sweep_rows * (c + ncomp * j)] = 0.0;
                continue;
            }
            // This copy turns kmat, where the levels of one component are contiguous, into ksweep,
            // where the rows of one block are contiguous for each component and level.
            const double* from = &kmat.kmat(1, 1, m);  // (j, c) at from[j - 1 + nlev (c - 1)]
            for (int c = 0; c < ncomp; ++c)
                for (int j = 0; j < incp1; ++j) to[sweep_rows * (c + ncomp * j)] = from[j + nlev * c];
        }
    }
}

void sweep_solar(VectorPath path, const Kmat& kmat, const FArray1<double, nlev>& trbeam, int incp1,
                 double (&cur)[6][nlev]) {
    // Every path forms the same sums in the same order; only the number of rows per vector
    // differs: 2, 4 or 8.
    switch (path) {
        case VectorPath::sse2:
            return solar_sse2(kmat, trbeam, incp1, cur);
        case VectorPath::avx2:
            return solar_avx2(kmat, trbeam, incp1, cur);
        case VectorPath::avx512:
            return solar_avx512(kmat, trbeam, incp1, cur);
    }
}

void sweep_solar(const Kmat& kmat, const FArray1<double, nlev>& trbeam, int incp1, double (&cur)[6][nlev]) {
    // widest_vector_path chooses the path, and because all paths agree bit for bit, the values in
    // cur do not depend on the processor.
    sweep_solar(widest_vector_path(), kmat, trbeam, incp1, cur);
}

void sweep_surface(VectorPath path, const Kmat& kmat, const double (&src)[2][nlev], int incp1,
                   double (&cur)[2][nlev]) {
    switch (path) {
        case VectorPath::sse2:
            return surface_sse2(kmat, src, incp1, cur);
        case VectorPath::avx2:
            return surface_avx2(kmat, src, incp1, cur);
        case VectorPath::avx512:
            return surface_avx512(kmat, src, incp1, cur);
    }
}

void sweep_surface(const Kmat& kmat, const double (&src)[2][nlev], int incp1, double (&cur)[2][nlev]) {
    sweep_surface(widest_vector_path(), kmat, src, incp1, cur);
}

}  // namespace veskal
