#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Rows of the kernel matrix interleaved in the sweep copy: the widest vector
// of doubles a processor may have (8), so that every narrower vector of rows
// loads from one piece as well.
inline constexpr int sweep_rows = 8;
inline constexpr int sweep_blocks = (nlev + sweep_rows - 1) / sweep_rows;  // blocks of sweep_rows rows

// Kernel matrix of the current wavelength: kmat(j, c, m) is the weight of the
// source function of level j in component c of the scattered source at level m.
// Components 1..3: elements (1,1), (1,2) = (2,1), (2,2) of the azimuth-
// independent 2x2 block; 4: first azimuthal harmonic; 5: second. For a row m
// the 5 x 202 block is contiguous.
//
// ksweep holds the same weights in the order the Jacobi sweeps read them,
// copied from kmat once per wavelength (lay_out_sweep_kernels):
// ksweep(r, c, j, b) = kmat(j, c, m) for the row m = sweep_rows (b - 1) + r,
// so that for one level j and component c the weights of consecutive rows are
// adjacent. Rows past the last level of the wavelength hold 0.
struct Kmat {
    FArray3<double, nlev, ncomp, nlev> kmat{};  // dimensionless weights (Rayleigh-depth quadrature times kernel)
    alignas(64) FArray4<double, sweep_rows, ncomp, nlev, sweep_blocks> ksweep{};  // dimensionless, the weights of kmat with rows in blocks of sweep_rows, row fastest
};

}  // namespace veskal
