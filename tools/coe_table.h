#pragma once
// The example coefficient database examples/coe.dat, made from published
// physics: ozone absorption from the Bass and Paur (1984) quadratic
// temperature fit, the Rayleigh optical depth of a 1-atm column from Bodhaine
// et al. (1999, eq. 30) and the depolarisation factor of air from the King
// factors of Bates (1984), mixed as Bodhaine et al. (1999, eq. 23) do.
// Built into the generator `make_coe` and the tests; not part of the program.

#include <iosfwd>
#include <vector>

namespace veskal::tools {

// Loschmidt's number (cm^-3): molecules in 1 cm^3 of ideal gas at 273.15 K and
// 1 atm, so that a cross-section in cm^2 times it is a coefficient per atm-cm.
// The CODATA 2018 value, 2.6867811e19, differs by 1e-5 relative, far below
// the five significant digits of the cross-sections.
inline constexpr double loschmidt = 2.686754e19;

// The cross-sections of the ozone file are given in units of 1e-20 cm^2.
inline constexpr double ozone_cross_section_unit = 1e-20;  // cm^2

// One row of the ozone file: sigma(T) = (c0 + c1 t + c2 t^2) in units of
// 1e-20 cm^2, t = T - 273 K.
struct OzoneRow {
    double wavelength_nm;  // wavelength as tabulated (nm)
    double c0;             // cross-section at 273 K (1e-20 cm^2)
    double c1;             // its linear change (1e-20 cm^2 per K)
    double c2;             // its quadratic change (1e-20 cm^2 per K^2)
};

// Rayleigh optical depth of a 1-atm column at `lambda_um` (micrometres).
double rayleigh_depth(double lambda_um);

// King factor (6 + 3 rho)/(6 - 7 rho) of dry air at `lambda_um` (micrometres).
double king_factor_air(double lambda_um);

// Depolarisation factor rho of a gas with King factor `king`.
double depolarisation(double king);

// Reads the ozone file: lines beginning with '#' are comments, every other
// non-blank line holds wavelength (nm), c0, c1, c2. Corrects the one known
// misprinted wavelength of the published table and throws std::runtime_error
// on a malformed line or on wavelengths that do not ascend.
std::vector<OzoneRow> read_ozone_table(std::istream& in);

// Writes the coefficient database: one heading line, then per wavelength the
// wavelength (Angstrom), the ozone coefficients c0 (1/atm-cm at 273 K), c1
// (1/atm-cm per K), c2 (1/atm-cm per K^2), the Rayleigh optical depth of
// 1 atm and the depolarisation factor.
void write_coe(std::ostream& out, const std::vector<OzoneRow>& rows);

}  // namespace veskal::tools
