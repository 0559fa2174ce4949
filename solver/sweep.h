#pragma once
// The Jacobi sweeps of the solar and the surface problem, formed several rows
// at a time, one row per lane, in the widest vectors the processor has; every
// path bit for bit the plain scalar sums.

#include "farray.h"
#include "kmat.h"
#include "numerics/vector_path.h"
#include "parameter.h"

namespace veskal {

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
void sweep_solar(VectorPath path, const Kmat& kmat, const FArray1<double, nlev>& trbeam, int incp1,
                 double (&cur)[6][nlev]);

// One Jacobi sweep of the two source functions of the surface problem, in
// place: cur holds zst1, zst2 of levels 1..incp1, and each new value is its
// source src plus the sum over j = 1..incp1, in ascending order, of the
// azimuth-independent kernels of row i times the previous values:
//   zst1 <- src1 + sum_j (k1 zst1 + k2 zst2),  zst2 <- src2 + sum_j (k2 zst1 + k3 zst2).
// Reads ksweep; the widest path unless one is given.
void sweep_surface(const Kmat& kmat, const double (&src)[2][nlev], int incp1, double (&cur)[2][nlev]);
void sweep_surface(VectorPath path, const Kmat& kmat, const double (&src)[2][nlev], int incp1,
                   double (&cur)[2][nlev]);

}  // namespace veskal
