#include "atmosphere/rdprof.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "atmosphere/hydrostatic.h"
#include "atmosphere/profile_bounds.h"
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
    // The total on a line of its own: a null value there would leave the
    // caller's total in its place
    io.read_h(lun, record_on_one_line, toto3);
    io.read_line(lun, text, 40);
    const int code = unit_code(text);
    io.print(6, "The units for OZ in the user.prf file is", code);

    // Rows of four values, surface first, one row to a line, to the end of
    // the file. A row cut short by the end of its line or of the file ends
    // the run (status 2): read on from the next line it would take that row's
    // values and lose it, and at the end of the file it would be dropped with
    // its level. Past the capacity the rows are only counted, for the message.
    int count = 0;
    for (;;) {
        double pv = 0.0, zv = 0.0, tv = 0.0, ov = 0.0;
        if (io.read_h(lun, handles_eof_at_start | record_on_one_line, pv, zv, tv, ov) == ReadResult::eof) break;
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
        // The count in four digits, or in as many as it takes
        const std::string count_field = "i" + std::to_string(std::max<std::size_t>(4, std::to_string(count).size()));
        io.write(6,
                 "('rdprof. the user input profile ',/,a100,/,         ' has more lines ('," + count_field +
                     ",') than the input arrays have ',           'elements (',i4,').',/,' You must change the "
                     "parameter ',         'muser in subroutine relayr to be greater',/,' than or ',         'equal "
                     "to '," + count_field + ",' and recompile veskal to use this user ',         'input',/,' profile "
                     "file.')",
                 first100, count, muser, count);
        stop(io, 1);
    }
    nuser = count;

    // A profile that the atmosphere builder cannot use ends the run here,
    // with the file and the row named, rather than giving NaNs or an ozone
    // column that is silently wrong. Rows are counted in the file's order,
    // the surface row first.
    auto refuse = [&](int row, const auto&... what) {
        std::string head = "rdprof. The user profile " + name;
        if (row > 0) head += ", row " + std::to_string(row) + " (rows counted from the surface)";
        head += ": ";
        io.print(6, head, what...);
        io.print(6, "rdprof. will stop now ");
        stop(io, 1);
    };
    if (nuser < min_rows) {
        refuse(0, "it has " + std::to_string(nuser) + " complete rows; at least " + std::to_string(min_rows) +
                      " are needed.");
    }
    if (!(toto3 >= 0.0 && toto3 <= max_total_ozone))
        refuse(0, "the total ozone on its second line is", toto3, "atm-cm; it must lie from 0 to", max_total_ozone,
               "atm-cm.");

    // Row by row from the surface up: each value converted to K, atm-cm/km
    // and atm and held within the atmosphere the program models, then each
    // layer against the hydrostatic relation
    for (int row = 1; row <= nuser; ++row) {
        const std::size_t k = std::size_t(row - 1);
        if (!(p[k] > 0.0 && p[k] <= max_pressure_hpa))
            refuse(row, "the pressure is", p[k], "hPa; it must lie above 0 and at most", max_pressure_hpa, "hPa.");
        if (!within_profile_altitudes(z[k]))
            refuse(row, "the altitude is", z[k], "km; it must lie from", min_profile_altitude, "km to",
                   max_profile_altitude, "km.");
        const double t_celsius = t[k];
        t[k] = t[k] + celsius_zero;
        if (!(t[k] >= min_profile_temp && t[k] < max_profile_temp))
            refuse(row, "the temperature is", t_celsius, "deg C; it must lie from", min_profile_temp, "K up to",
                   max_profile_temp, "K.");
        if (code == unit_du_per_km)
            o3[k] = o3[k] * atmcm_per_du;
        else if (code == unit_per_cm3)
            o3[k] = o3[k] * cm3_per_m3 / loschmidt_per_km;
        else
            o3[k] = o3[k] / t[k] / mpa_kelvin_per_atmcm_km;
        if (!(o3[k] >= 0.0 && o3[k] <= max_ozone_density))
            refuse(row, "the ozone density is", o3[k],
                   "atm-cm/km (converted from the file's unit); it must lie from 0 to", max_ozone_density,
                   "atm-cm/km (" + bound_text(max_ozone_density * du_per_atm_cm) + " DU/km).");
        p[k] = p[k] / hpa_per_atm;
        if (row == 1) continue;

        // Each row lies above the one before it in the file
        if (!(p[k] < p[k - 1] && z[k] > z[k - 1]))
            refuse(row, "pressure and altitude do not fall and rise strictly from the row before.");
        // A layer as thick as its pressures and temperatures make it:
        //   dz = -hypso (T1 + T2)/2 ln(p1/p2)
        // The gravity factor (1 + z/r)^2, 4 % at 120 km, is left out of a
        // test this coarse.
        const double dz = z[k] - z[k - 1];
        const double dz_hydrostatic = -hypso * ((t[k - 1] + t[k]) / 2.0) * std::log(p[k - 1] / p[k]);
        if (!(dz >= dz_hydrostatic / max_thickness_ratio && dz <= max_thickness_ratio * dz_hydrostatic))
            refuse(row, "the altitude step from the row before,", dz, "km, differs by more than a factor of",
                   max_thickness_ratio, "from the hydrostatic thickness of the layer between them,", dz_hydrostatic,
                   "km.");
    }

    // Top first: level 1 is the file's last row
    for (std::span<double> column : {p, z, t, o3}) revrarr(column, nuser);

    if (p[0] > 1.0) {
        io.print(6, "rdprof. The input user profile has a surface");
        io.print(6, "        pressure greater than than the maximum");
        io.print(6, "        allowable surface pressure of 1.0 atm.");
        stop(io, 1);
    }
}

}  // namespace veskal
