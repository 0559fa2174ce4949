#pragma once
// The Jacobi sweeps of the solar and the surface problem, formed several rows
// at a time in the widest vectors the processor has.

#include "farray.h"
#include "kmat.h"
#include "parameter.h"

namespace veskal {

// Vector widths of the sweeps: 2 doubles (every x86-64 processor), 4 (AVX2),
// 8 (AVX-512). Every path gives the same bits: each lane forms one row's sums
// exactly as the plain scalar loop does, in the same order, with no fused
// multiply-add.
enum class SweepPath { sse2 = 2, avx2 = 4, avx512 = 8 };

// Whether this processor (and its operating system) runs the path.
bool sweep_path_supported(SweepPath path);

// The widest path this processor runs, chosen once.
SweepPath widest_sweep_path();

// Copies rows and levels 1..incp1 of kmat into ksweep, the order the sweeps
// read, with the rows past incp1 of the last block set to 0. Made once per
// wavelength, after the kernel matrix and before the first sweep.
void lay_out_sweep_kernels(int incp1, Kmat& kmat);

// One Jacobi sweep of the six source functions of the solar problem, in
// place: cur holds zma1, zma2, zma3, zma4, ej1, ej2 of levels 1..incp1, and
// each new value is trbeam(i) (diagonal and harmonics) plus the sum over the
// levels j = 1..incp1, in ascending order, of the kernels of row i times the
// previous values:
//   zma1 <- s0 + sum_j (k1 zma1 + k2 zma3),  zma2 <- sum_j (k1 zma2 + k2 zma4),
//   zma3 <- sum_j (k2 zma1 + k3 zma3),       zma4 <- s0 + sum_j (k2 zma2 + k3 zma4),
//   ej1 <- s0 + sum_j k4 ej1,                ej2 <- s0 + sum_j k5 ej2.
// Reads ksweep; the widest path unless one is given.
void sweep_solar(const Kmat& kmat, const FArray1<double, nlev>& trbeam, int incp1, double (&cur)[6][nlev]);
void sweep_solar(SweepPath path, const Kmat& kmat, const FArray1<double, nlev>& trbeam, int incp1,
                 double (&cur)[6][nlev]);

// One Jacobi sweep of the two source functions of the surface problem, in
// place: cur holds zst1, zst2 of levels 1..incp1, and each new value is its
// source src plus the sum over j = 1..incp1, in ascending order, of the
// azimuth-independent kernels of row i times the previous values:
//   zst1 <- src1 + sum_j (k1 zst1 + k2 zst2),  zst2 <- src2 + sum_j (k2 zst1 + k3 zst2).
// Reads ksweep; the widest path unless one is given.
void sweep_surface(const Kmat& kmat, const double (&src)[2][nlev], int incp1, double (&cur)[2][nlev]);
void sweep_surface(SweepPath path, const Kmat& kmat, const double (&src)[2][nlev], int incp1,
                   double (&cur)[2][nlev]);

}  // namespace veskal
