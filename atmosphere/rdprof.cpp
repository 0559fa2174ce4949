#include "atmosphere/rdprof.h"

#include <string>

#include "numerics/arrays.h"
#include "parameter.h"

namespace veskal {

namespace {

// Ozone units of the heading's codes
constexpr int unit_mpa = 0;
constexpr int unit_du_per_km = 1;
constexpr int unit_per_cm3 = 2;

// K, 0 deg C
constexpr double celsius_zero = 273.15;
// hPa per atm, held in single precision
constexpr double hpa_per_atm = double(1013.25f);
// atm-cm/km per DU/km, held in single precision
constexpr double atmcm_per_du = double(0.001f);
// A density of 1 atm-cm/km is the Loschmidt number 2.68684e19 cm^-3 spread
// over 1e5 cm: n (cm^-3) * 1e6 / 2.68684e20 is atm-cm/km. Both factors held
// in single precision.
constexpr double cm3_per_m3 = double(1e6f);
constexpr double loschmidt_per_km = double(2.68684e20f);
// mPa K per atm-cm/km: an ozone partial pressure e (mPa) at temperature T
// is the number density e/(k T), that is e / T / 3.709494 atm-cm/km.
constexpr double mpa_kelvin_per_atmcm_km = 3.709494;

// Fewest levels a profile needs: the fit of the ozone above the profile
// starts from its top four levels.
constexpr int min_rows = 4;

int unit_code(std::string_view heading) {
    if (heading.find("DU/km") != std::string_view::npos) return unit_du_per_km;
    if (heading.find("cm-3") != std::string_view::npos) return unit_per_cm3;
    return unit_mpa;
}

}  // namespace

void rdprof(Io& io, const Cfilenames& cfilenames, std::span<double> p, std::span<double> z, std::span<double> t,
            std::span<double> o3, double& toto3, int capacity, int& nuser) {
    const FileName& fn = cfilenames.userfn;
    const std::string name(fn.trimmed());
    constexpr int lun = 25;

    if (!Io::exists(name)) {
        io.print(6, "rdprof. WARNING*******");
        io.print(6, "rdprof. the file ", fn, " does not exist so we ");
        io.print(6, "rdprof. will stop now ");
        stop(io, 1);
    }

    // Title (dropped), total ozone, unit heading
    io.open(lun, name, Status::old);
    std::string text;
    io.read_line(lun, text, 40);
    io.read(lun, toto3);
    io.read_line(lun, text, 40);
    const int code = unit_code(text);
    io.print(6, "The units for OZ in the user.prf file is", code);

    // Rows of four values, surface first, to the end of the file. A row cut
    // short by the end of the file ends the run (status 2) rather than being
    // dropped with its level. Past the capacity the rows are only counted,
    // for the message.
    int count = 0;
    for (;;) {
        double pv, zv, tv, ov;
        if (io.read_h(lun, handles_eof_at_start, pv, zv, tv, ov) == ReadResult::eof) break;
        ++count;
        if (count <= capacity) {
            p[std::size_t(count - 1)] = pv;
            z[std::size_t(count - 1)] = zv;
            t[std::size_t(count - 1)] = tv;
            o3[std::size_t(count - 1)] = ov;
        }
    }
    io.close(lun);
    if (count > capacity) {
        const std::string first100 = std::string(fn.view().substr(0, 100));
        io.write(6,
                 "('rdprof. the user input profile ',/,a100,/,         ' has more lines (',i4,') than the input "
                 "arrays have ',           'elements (',i4,').',/,' You must change the parameter ',         'muser "
                 "in subroutine relayr to be greater',/,' than or ',         'equal to ',i4,' and recompile veskal "
                 "to use this user ',         'input',/,' profile file.')",
                 first100, count, muser, count);
        stop(io, 1);
    }
    nuser = count;

    // A profile that the atmosphere builder cannot use ends the run here,
    // with the file and the row named, rather than giving NaNs or an ozone
    // column that is silently wrong. Rows are counted in the file's order,
    // the surface row first.
    auto refuse = [&](int row, std::string_view what) {
        std::string line = "rdprof. The user profile " + name;
        if (row > 0) line += ", row " + std::to_string(row) + " (rows counted from the surface)";
        line += ": ";
        line += what;
        io.print(6, line);
        io.print(6, "rdprof. will stop now ");
        stop(io, 1);
    };
    if (nuser < min_rows) {
        refuse(0, "it has " + std::to_string(nuser) + " complete rows; at least " + std::to_string(min_rows) +
                      " are needed.");
    }
    if (toto3 < 0.0) refuse(0, "the total ozone on its second line is negative.");

    // Top first: level 1 is the file's last row
    for (std::span<double> column : {p, z, t, o3}) revrarr(column, nuser);

    // To K, atm-cm/km and atm
    for (std::size_t i = 0; i < std::size_t(nuser); ++i) {
        t[i] = t[i] + celsius_zero;
        if (code == unit_du_per_km)
            o3[i] = o3[i] * atmcm_per_du;
        else if (code == unit_per_cm3)
            o3[i] = o3[i] * cm3_per_m3 / loschmidt_per_km;
        else
            o3[i] = o3[i] / t[i] / mpa_kelvin_per_atmcm_km;
        p[i] = p[i] / hpa_per_atm;
    }

    for (int i = nuser; i >= 1; --i) {
        const int row = nuser + 1 - i;
        const std::size_t k = std::size_t(i - 1);
        if (!(p[k] > 0.0)) refuse(row, "the pressure is 0 or less.");
        if (!(t[k] > 0.0)) refuse(row, "the temperature is 0 K or less.");
        if (!(o3[k] >= 0.0)) refuse(row, "the ozone value is negative.");
        // Each row lies above the one before it in the file
        if (i < nuser && !(p[k] < p[k + 1] && z[k] > z[k + 1]))
            refuse(row, "pressure and altitude do not fall and rise strictly from the row before.");
    }

    if (p[0] > 1.0) {
        io.print(6, "rdprof. The input user profile has a surface");
        io.print(6, "        pressure greater than than the maximum");
        io.print(6, "        allowable surface pressure of 1.0 atm.");
        stop(io, 1);
    }
}

}  // namespace veskal
