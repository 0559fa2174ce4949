#pragma once
// Design limits: the array bounds of the program. MAX_WAVE, muser and nmax are
// the names that the program's messages print.

namespace veskal {

inline constexpr int MAX_WAVE = 2500;  // wavelengths of the coefficient table
inline constexpr int muser = 300;      // levels of a user profile
inline constexpr int nmax = 487;       // spherical levels and spline points

inline constexpr int nlev = 202;       // model levels (optical-depth grid of the solver)
inline constexpr int nlev101 = 101;    // profile levels
inline constexpr int nlev82 = 82;      // one-kilometre levels, 81 km down to the ground
inline constexpr int nlay = 16;        // deck layers
inline constexpr int nthetmx = 10;     // solar zenith angles
inline constexpr int nscanmx = 9;      // scan (view) angles
inline constexpr int nazmx = 7;        // relative azimuths
inline constexpr int nalbmx = 11;      // surface albedos
inline constexpr int niter = 12;       // iteration-table entries
// Evaluation histories of the solver (first order, one per sweep, the closed
// solution: itmax + 2 per solution). They hold every evaluation of any sweep
// count up to nswpmx, so a deck asking for more than 12 sweeps with the
// iteration file on never writes past them; a deck asking for more than
// nswpmx sweeps must be refused before the run starts.
inline constexpr int nswpmx = 1000;    // most iteration sweeps per wavelength
inline constexpr int nevmx = nswpmx + 2;  // stored evaluations per solution
inline constexpr int ngasmx = 4;       // absorbing gases, ozone included
inline constexpr int nfgasmx = ngasmx - 1;  // further absorbing gases (gas numbers 2 to 4)
inline constexpr int ncomp = 5;        // kernel components
inline constexpr int nfname = 200;     // characters of a file name
inline constexpr int ngasrec = 20388;  // records of a gas coefficient file

}  // namespace veskal
