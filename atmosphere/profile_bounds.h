#pragma once
// Bounds of the values the atmosphere's input files may hold: the user
// profile, the gas coefficient and gas profile files, and the deck's layer
// temperatures, which set the atmosphere the profile builder can make. A
// value outside them is a damaged file or a missing-value marker, and ends the
// run with the file and the row or line named.

#include <charconv>
#include <string>

namespace veskal {

// Layer temperatures (K) the deck may give: the bounds of the atmosphere the
// profile builder can make. The eleven standard layers span 10 ln 2 in ln p,
// so their altitudes reach 0.2029 T km at a uniform temperature T: below
// 4.93 K the profile is less than the 1 km the altitude grid needs (5 K gives
// 1.015 km). Above about 3e4 K the gravity factor (1 + z/r)^2 feeds the
// altitudes until they overflow; 1e4 K keeps them below 3000 km and is where
// the input summary's F7.2 field ends. A user profile's temperatures, once in
// K, keep to the same bounds.
inline constexpr double min_layer_temp = 5.0;
inline constexpr double max_layer_temp = 10000.0;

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
