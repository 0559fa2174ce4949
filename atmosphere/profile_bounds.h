#pragma once
// Bounds of the values the atmosphere's input files may hold: the user
// profile, the gas coefficient and gas profile files, and the deck's layer
// temperatures, which set the atmosphere the profile builder can make. A
// value outside them is a damaged file or a missing-value marker, and ends the
// run with the file and the row or line named.

#include <charconv>
#include <string>

namespace veskal {

// Layer temperatures (K) the deck may give: the range of real air below the
// model's top (1e-5 atm, near 80 km). The coldest is the summer mesosphere
// over the poles, about 150 K near 80 km (the mesopause, 100-130 K, lies
// above the model); the coldest air measured at the ground is 184 K (-89.2 C,
// Vostok, 1983), the stratosphere rarely falls below 180 K. The hottest is
// air at the ground, 330 K (56.7 C, Death Valley, 1913). A layer mean lies
// within these. Beyond them the profile builder makes an atmosphere that no
// run can be trusted on: altitudes and temperatures from splines run far
// outside their layers (the example deck's layer 9 at 70 K darkens a view
// 60 degrees from the nadir 3000 times, at 68 K the run meets a NaN), and the
// ozone cross-section's quadratic in temperature, measured from 203 to 298 K,
// is extrapolated beyond all reason.
inline constexpr double min_layer_temp = 150.0;
inline constexpr double max_layer_temp = 330.0;

// Temperatures (K) a user profile's rows may give. Its rows may reach 120 km,
// where the summer mesopause is 100-130 K and the thermosphere about 360 K;
// its altitudes must agree with its temperatures (max_thickness_ratio), so
// these bounds only keep the profile builder finite: the eleven standard
// layers at a uniform T span 0.2029 T km, less than the 1 km the altitude
// grid needs below 4.93 K, and above about 3e4 K the gravity factor
// (1 + z/r)^2 feeds the altitudes until they overflow; 1e4 K keeps them below
// 3000 km.
inline constexpr double min_profile_temp = 5.0;
inline constexpr double max_profile_temp = 10000.0;

// Altitudes (km) a profile file may give, for a user profile and a gas
// profile alike: from below the lowest land surface (the shore of the Dead
// Sea, -0.43 km) up to 120 km, above the top of the model grid (1e-5 atm,
// near 80 km), where tables of trace-gas profiles commonly end.
inline constexpr double min_profile_altitude = -1.0;
inline constexpr double max_profile_altitude = 120.0;

// Whether a profile file's altitude z (km) lies within those bounds; NaN does
// not
inline constexpr bool within_profile_altitudes(double z) {
    return z >= min_profile_altitude && z <= max_profile_altitude;
}

// DU per atm-cm: one Dobson unit is 1e-3 atm-cm
inline constexpr double du_per_atm_cm = 1000.0;

// atm-cm, the most ozone a column may hold, for the total of a user profile
// and the ozone above its top alike: 1000 DU, more than any total column
// ever observed.
inline constexpr double max_total_ozone = 1.0;

// hPa, the highest pressure of a user profile's row: above the highest
// sea-level pressure ever recorded (1083.8 hPa)
inline constexpr double max_pressure_hpa = 1100.0;

// atm-cm/km, the densest ozone of a user profile's row after its conversion:
// 1000 DU/km or 2.69e14 cm^-3, some 40 times the densest ozone layer ever
// measured
inline constexpr double max_ozone_density = 1.0;

// A user profile's layer whose altitude step differs from its hydrostatic
// thickness by more than this factor holds a damaged row; real soundings lie
// within a few per cent.
inline constexpr int max_thickness_ratio = 2;

// Fewest rows a user profile needs: the fit of the ozone above the profile
// starts from its top four levels.
inline constexpr int min_rows = 4;

// Largest size (cm^2, cm^2/K, cm^2/K^2) a coefficient of a gas coefficient
// file may have: the strongest molecular absorption cross-sections are near
// 1e-16 cm^2 (the collision pair's, in cm^5, are far smaller). A larger value
// is no cross-section but a misread file.
inline constexpr double max_gas_coefficient = 1e-10;

// A bound as the text of a message, in the shortest digits that read back to
// it: 1, 1000, 1e-10
inline std::string bound_text(double bound) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, bound).ptr;
    return std::string(digits, end);
}

}  // namespace veskal
