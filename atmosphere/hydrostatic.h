#pragma once
// Constants of the hydrostatic altitude scale shared by the profile builders.

namespace veskal {

// km/K, hydrostatic factor -R/(M g0) of dry air (gas constant over molar mass
// and standard gravity), negative because altitude grows as pressure falls:
//   dz = hypso * T * (1 + z/r)^2 * d(ln p)
// Held in single precision: the altitude tables were built with it.
inline constexpr double hypso = double(-0.029271435f);

// km, top of the one-kilometre grid and of the temperature law above the
// layer profile.
inline constexpr double ztop_grid = 81.0;

// An end slope above 9.9e29 makes a spline end natural (zero curvature).
inline constexpr double natural_end = 1e30;

}  // namespace veskal
