// The Jacobi sweeps of the solar and the surface problem form 2, 4 or 8 rows
// at a time, one row per vector lane, as the processor allows. Every printed
// result depends on these sums to the last bit, so each path this processor
// runs is checked here against the plain scalar sums, one row and one source
// function at a time, j ascending, on a kernel matrix and source values of
// random signs and magnitudes: any reordering of an addition or a contracted
// multiply-add shows as a difference. Level counts below, at and between
// multiples of every vector width.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "solver/sweep.h"

namespace veskal {
namespace {

struct SweepFixture {
    std::unique_ptr<Kmat> kmat = std::make_unique<Kmat>();
    FArray1<double, nlev> trbeam{};
    double solar[6][nlev] = {};
    double surface[2][nlev] = {};
    double src[2][nlev] = {};

    explicit SweepFixture(unsigned seed) {
        std::mt19937_64 gen(seed);
        std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-12, 2);
        auto value = [&] { return std::ldexp(mantissa(gen), exponent(gen)); };
        for (double& k : kmat->kmat.all()) k = value();
        for (int i = 1; i <= nlev; ++i) trbeam(i) = value();
        for (auto& f : solar)
            for (double& v : f) v = value();
        for (int f = 0; f < 2; ++f)
            for (int i = 0; i < nlev; ++i) {
                surface[f][i] = value();
                src[f][i] = value();
            }
    }
};

// The sums exactly as written for one row: new = source + sum_j (terms of j)
void plain_solar(const Kmat& kmat, const FArray1<double, nlev>& trbeam, int n, double (&z)[6][nlev]) {
    double old[6][nlev];
    std::memcpy(old, z, sizeof old);
    for (int i = 1; i <= n; ++i) {
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double k1 = kmat.kmat(j, 1, i), k2 = kmat.kmat(j, 2, i), k3 = kmat.kmat(j, 3, i);
            s1 = s1 + (k1 * old[0][j - 1] + k2 * old[2][j - 1]);
            s2 = s2 + (k1 * old[1][j - 1] + k2 * old[3][j - 1]);
            s3 = s3 + (k2 * old[0][j - 1] + k3 * old[2][j - 1]);
            s4 = s4 + (k2 * old[1][j - 1] + k3 * old[3][j - 1]);
            s5 = s5 + kmat.kmat(j, 4, i) * old[4][j - 1];
            s6 = s6 + kmat.kmat(j, 5, i) * old[5][j - 1];
        }
        const double s0 = trbeam(i);
        z[0][i - 1] = s0 + s1;
        z[1][i - 1] = s2;
        z[2][i - 1] = s3;
        z[3][i - 1] = s0 + s4;
        z[4][i - 1] = s0 + s5;
        z[5][i - 1] = s0 + s6;
    }
}

void plain_surface(const Kmat& kmat, const double (&src)[2][nlev], int n, double (&z)[2][nlev]) {
    double old[2][nlev];
    std::memcpy(old, z, sizeof old);
    for (int i = 1; i <= n; ++i) {
        double s1 = 0.0, s2 = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double k1 = kmat.kmat(j, 1, i), k2 = kmat.kmat(j, 2, i), k3 = kmat.kmat(j, 3, i);
            s1 = s1 + (k1 * old[0][j - 1] + k2 * old[1][j - 1]);
            s2 = s2 + (k2 * old[0][j - 1] + k3 * old[1][j - 1]);
        }
        z[0][i - 1] = src[0][i - 1] + s1;
        z[1][i - 1] = src[1][i - 1] + s2;
    }
}

// Level counts with and without a partial last block of rows for every
// width; two sweeps each, the second on the first's results. Levels beyond
// the count stay untouched.
constexpr int kLevelCounts[] = {1, 2, 3, 4, 5, 57, 150, 201, 202};

TEST(SweepSolar, EveryPathIsBitForBitThePlainScalarSums) {
    for (VectorPath path : vector_paths) {
        if (!vector_path_supported(path)) {
            std::printf("sweep path %s: not run by this processor\n", vector_path_name(path));
            continue;
        }
        for (int n : kLevelCounts) {
            SweepFixture fx(1000u + unsigned(n));
            lay_out_sweep_kernels(n, *fx.kmat);
            double fast[6][nlev], plain[6][nlev];
            std::memcpy(fast, fx.solar, sizeof fast);
            std::memcpy(plain, fx.solar, sizeof plain);
            for (int sweep = 1; sweep <= 2; ++sweep) {
                sweep_solar(path, *fx.kmat, fx.trbeam, n, fast);
                plain_solar(*fx.kmat, fx.trbeam, n, plain);
                for (int f = 0; f < 6; ++f)
                    for (int i = 0; i < nlev; ++i)
                        ASSERT_EQ(plain[f][i], fast[f][i]) << vector_path_name(path) << " levels " << n << " sweep " << sweep
                                                           << " function " << f + 1 << " level " << i + 1;
            }
            for (int f = 0; f < 6; ++f)
                for (int i = n; i < nlev; ++i) ASSERT_EQ(fx.solar[f][i], fast[f][i]);
        }
    }
}

TEST(SweepSurface, EveryPathIsBitForBitThePlainScalarSums) {
    for (VectorPath path : vector_paths) {
        if (!vector_path_supported(path)) continue;
        for (int n : kLevelCounts) {
            SweepFixture fx(2000u + unsigned(n));
            lay_out_sweep_kernels(n, *fx.kmat);
            double fast[2][nlev], plain[2][nlev];
            std::memcpy(fast, fx.surface, sizeof fast);
            std::memcpy(plain, fx.surface, sizeof plain);
            for (int sweep = 1; sweep <= 2; ++sweep) {
                sweep_surface(path, *fx.kmat, fx.src, n, fast);
                plain_surface(*fx.kmat, fx.src, n, plain);
                for (int f = 0; f < 2; ++f)
                    for (int i = 0; i < nlev; ++i)
                        ASSERT_EQ(plain[f][i], fast[f][i]) << vector_path_name(path) << " levels " << n << " sweep " << sweep
                                                           << " function " << f + 1 << " level " << i + 1;
            }
            for (int f = 0; f < 2; ++f)
                for (int i = n; i < nlev; ++i) ASSERT_EQ(fx.surface[f][i], fast[f][i]);
        }
    }
}

}  // namespace
}  // namespace veskal
