#include "atmosphere/getgascoe.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "numerics/smooth.h"

namespace veskal {

namespace {

// A record whose coefficients no cross-section can have ends the run, naming
// its line. c0, the cross-section
// at 273 K, is never negative: negative absorption would make the air emit.
// c1 and c2 may have either sign, as the temperature dependence of real
// cross-sections has; whether c0 + c1 dT + c2 dT^2 stays positive is told at
// each level's temperature when the depths are formed.
void check_coefficients(Io& io, std::string_view name, int gas, int line, int ncoef, const std::array<double, 3>& c) {
    constexpr const char* label[] = {"c0 =", "c1 =", "c2 ="};
    constexpr const char* unit[] = {"cm^2", "cm^2/K", "cm^2/K^2"};
    for (std::size_t j = 0; j < std::size_t(ncoef); ++j) {
        const bool fits = j == 0 ? c[0] >= 0.0 && c[0] <= max_gas_coefficient
                                 : std::abs(c[j]) <= max_gas_coefficient;
        if (fits) continue;
        io.print(6, "getgascoe. Line", line, "of the coefficient file ", name, " of gas", gas, "holds ", label[j], c[j],
                 unit[j], j == 0 ? ": a cross-section lies from 0 to" : ": a temperature coefficient lies within +-",
                 max_gas_coefficient, unit[j]);
        // c1 and c2 exist only under the heading: say what its records hold
        if (j > 0)
            io.print(6, "getgascoe. Its first line holds QUADRATIC COEFFICIENTS: each record is the wavelength, c0, "
                        "c1 and c2.");
        io.print(6, "getgascoe. will stop now.");
        stop(io, 1);
    }
}

// Reads the coefficient file of gas g into gastab. Its form is told by the
// first line alone.
void read_gas_table(Io& io, const Cgas2& cgas2, Gastab& gastab, int g, int lun) {
    const auto name = cgas2.gascoefn(g).trimmed();
    const int gas = g + 1;
    io.open(lun, name, Status::old);

    std::string first;
    int ncoef = 1;
    if (io.read_line(lun, first, 60, handles_eof) == ReadResult::ok &&
        first.find("QUADRATIC COEFFICIENTS") != std::string::npos) {
        ncoef = 3;
        std::string second;
        io.read_line(lun, second, 60, handles_eof);
    } else {
        io.rewind(lun);
    }

    // Records to the end of the file, one to a line: wavelength, then the
    // coefficients. A record cut short by the end of its line or of the file
    // ends the run (status 2) rather than taking the next wavelength as a
    // coefficient or being dropped with the end of the spectrum.
    int m = 0;
    constexpr unsigned records = handles_eof_at_start | record_on_one_line;
    for (;;) {
        double w = 0.0;
        std::array<double, 3> c{};
        const ReadResult r = ncoef == 3 ? io.read_h(lun, records, w, c[0], c[1], c[2])
                                        : io.read_h(lun, records, w, c[0]);
        if (r == ReadResult::eof) break;
        ++m;
        check_coefficients(io, name, gas, int(io.line(lun)), ncoef, c);
        // The working table holds ngasrec records: a longer file would lose
        // its end of the spectrum without a word
        if (m > ngasrec) {
            io.print(6, "getgascoe. The coefficient file ", name, " of gas", gas, "holds more than", ngasrec,
                     "records. will stop now.");
            stop(io, 1);
        }
        // Interpolating in a table out of order would give a silent wrong value
        if (m >= 2 && !(w > gastab.rec(m - 1, 1, g))) {
            io.print(6, "getgascoe. The wavelengths of the coefficient file ", name, " of gas", gas,
                     "do not increase at record", m, ":", w, "after", gastab.rec(m - 1, 1, g),
                     "Angstrom. will stop now.");
            stop(io, 1);
        }
        gastab.rec(m, 1, g) = w;
        for (int j = 1; j <= 3; ++j) gastab.rec(m, j + 1, g) = j <= ncoef ? c[std::size_t(j - 1)] : 0.0;
    }
    io.close(lun);

    // A straight line needs two records
    if (m < 2) {
        io.print(6, "getgascoe. The coefficient file ", name, " of gas", gas, "holds", m,
                 "records; interpolating in wavelength needs at least 2. will stop now.");
        stop(io, 1);
    }
    gastab.nrec(g) = m;
    gastab.ncoef(g) = ncoef;
}

}  // namespace

void getgascoe(Io& io, Cgas2& cgas2, Gastab& gastab, const Consts& consts, double wavelength, int lun) {
    for (int g = 1; g <= cgas2.ngas - 1; ++g) {
        if (gastab.nrec(g) == 0) read_gas_table(io, cgas2, gastab, g, lun);
        const int m = gastab.nrec(g);
        const int ncoef = gastab.ncoef(g);
        const std::span<double> wl(&gastab.rec(1, 1, g), std::size_t(m));

        for (int j = 1; j <= ncoef; ++j) {
            if (wavelength < wl[0] || wavelength > wl[std::size_t(m - 1)]) {
                cgas2.gascoe(g, j) = 0.0;
                io.print(6, "getgascoe. wavelength not in ", "absorption coef. data set for gas ", g + 1);
            } else {
                // Straight line between the two records that bracket the wavelength
                const std::span<double> cj(&gastab.rec(1, j + 1, g), std::size_t(m));
                const std::array<double, 1> at{wavelength};
                std::array<double, 1> v{};
                int mode = 4;
                smooth(io, wl, cj, m, ngasrec, 0, at, v, 1, 1, mode, 0);
                cgas2.gascoe(g, j) = v[0];
            }
            io.write(6, "(' getgas. abs. coe. for gas ',i2,' = ',1pe12.4,            ' [cm^2] or ',1pe12.4,' [1/atm-cm]')",
                     g + 1, cgas2.gascoe(g, j), cgas2.gascoe(g, j) * consts.xloschmidt);
        }
        if (ncoef == 1) {
            cgas2.gascoe(g, 2) = 0.0;
            cgas2.gascoe(g, 3) = 0.0;
        }
    }
}

}  // namespace veskal
