#include "tools/coe_table.h"

#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace veskal::tools {

// Bodhaine, B. A., N. B. Wood, E. G. Dutton and J. R. Slusser, 1999: On
// Rayleigh optical depth calculations. J. Atmos. Oceanic Technol., 16,
// 1854-1861, eq. 30, a fit to their full calculation for 1013.25 hPa, 45 deg
// latitude, sea level and 360 ppm CO2 (lambda in micrometres):
//   tau = 0.0021520 (1.0455996 - 341.29061 lambda^-2 - 0.90230850 lambda^2)
//                 / (1 + 0.0027059889 lambda^-2 - 85.968563 lambda^2)
double rayleigh_depth(double lambda_um) {
    const double l2 = lambda_um * lambda_um;
    const double inv_l2 = 1.0 / l2;
    return 0.0021520 * (1.0455996 - 341.29061 * inv_l2 - 0.90230850 * l2) /
           (1.0 + 0.0027059889 * inv_l2 - 85.968563 * l2);
}

// King factors of the constituents from Bates, D. R., 1984: Rayleigh
// scattering by air. Planet. Space Sci., 32, 785-790 (lambda in micrometres):
//   N2: 1.034 + 3.17e-4 lambda^-2
//   O2: 1.096 + 1.385e-3 lambda^-2 + 1.448e-4 lambda^-4
//   Ar: 1.00, CO2: 1.15
// mixed by volume (percent) as Bodhaine et al. (1999, eq. 23) do:
//   F = (78.084 F_N2 + 20.946 F_O2 + 0.934 F_Ar + 0.036 F_CO2)
//     / (78.084 + 20.946 + 0.934 + 0.036)
// The 0.036 % of CO2 is the 360 ppm of the Rayleigh depth above.
double king_factor_air(double lambda_um) {
    const double inv_l2 = 1.0 / (lambda_um * lambda_um);
    const double inv_l4 = inv_l2 * inv_l2;
    const double f_n2 = 1.034 + 3.17e-4 * inv_l2;
    const double f_o2 = 1.096 + 1.385e-3 * inv_l2 + 1.448e-4 * inv_l4;
    const double f_ar = 1.00;
    const double f_co2 = 1.15;
    return (78.084 * f_n2 + 20.946 * f_o2 + 0.934 * f_ar + 0.036 * f_co2) /
           (78.084 + 20.946 + 0.934 + 0.036);
}

// The inverse of King's correction factor F = (6 + 3 rho)/(6 - 7 rho):
//   rho = 6 (F - 1) / (3 + 7 F)
double depolarisation(double king) { return 6.0 * (king - 1.0) / (3.0 + 7.0 * king); }

namespace {

// Misprinted wavelengths of the published ozone table. The row printed as
// 282.47 nm lies between 282.36 and 282.46 nm: on the table's 0.05 nm grid it
// is 282.41 nm, and its c0 (313.10) falls between its neighbours' (313.31 and
// 310.69) as the band's decline there asks.
struct Misprint {
    double printed;   // wavelength as printed (nm)
    double previous;  // wavelength of the row before it (nm)
    double correct;   // the wavelength it stands for (nm)
};
constexpr Misprint misprints[] = {{282.47, 282.36, 282.41}};

[[noreturn]] void fail(const std::string& what, int line) {
    throw std::runtime_error("ozone table, line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::vector<OzoneRow> read_ozone_table(std::istream& in) {
    std::vector<OzoneRow> rows;
    std::vector<int> line_of_row;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        double v[4];
        const char* p = line.data() + first;
        const char* end = line.data() + line.size();
        for (double& x : v) {
            while (p < end && (*p == ' ' || *p == '\t')) ++p;
            auto [next, ec] = std::from_chars(p, end, x);
            if (ec != std::errc() || next == p) fail("expected four numbers", line_no);
            p = next;
        }
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
        if (p != end) fail("more than four numbers", line_no);
        rows.push_back({v[0], v[1], v[2], v[3]});
        line_of_row.push_back(line_no);
    }
    if (rows.empty()) throw std::runtime_error("ozone table: no rows");

    // The database must ascend in wavelength: the program reads it up to the
    // first wavelength past the end of a run's range.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        for (const Misprint& m : misprints) {
            if (rows[i].wavelength_nm == m.printed && rows[i - 1].wavelength_nm == m.previous &&
                i + 1 < rows.size() && rows[i + 1].wavelength_nm < m.printed) {
                rows[i].wavelength_nm = m.correct;
            }
        }
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!(rows[i].wavelength_nm > rows[i - 1].wavelength_nm)) {
            fail("wavelength does not ascend", line_of_row[i]);
        }
    }
    return rows;
}

void write_coe(std::ostream& out, const std::vector<OzoneRow>& rows) {
    // The heading names each column over its numbers, then the units and sources.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%11s%14s%14s%14s%14s%14s   %s\n", "lambda(A)", "o3 c0", "o3 c1", "o3 c2",
                  "tau_R(1atm)", "depol",
                  "o3: 1/atm-cm, per K, per K^2 about 273 K (Bass+Paur 1984); tau_R: Bodhaine+ 1999 eq. 30;"
                  " depol: Bates 1984");
    out << buf;
    // Coefficients per atm-cm: cross-section (cm^2) times Loschmidt's number.
    const double per_atm_cm = ozone_cross_section_unit * loschmidt;
    for (const OzoneRow& r : rows) {
        const double lambda_um = r.wavelength_nm / 1000.0;
        // Seven significant digits: more than the five of the cross-sections,
        // the 1e-4 accuracy of the Rayleigh fit and the digits of the King
        // factors, so that printing loses nothing.
        std::snprintf(buf, sizeof buf, "%11.3f%14.6e%14.6e%14.6e%14.6e%14.6e\n", r.wavelength_nm * 10.0,
                      r.c0 * per_atm_cm, r.c1 * per_atm_cm, r.c2 * per_atm_cm, rayleigh_depth(lambda_um),
                      depolarisation(king_factor_air(lambda_um)));
        out << buf;
    }
}

}  // namespace veskal::tools
