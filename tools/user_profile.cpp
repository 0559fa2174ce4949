/*
 * Turns a 101-level atmosphere into user profile rows and text. profile_rows fits splines in ln p
 * to ln ozone column, altitude and temperature once, then evaluates them at each requested
 * pressure and takes the ozone density from the first two splines' slopes; profile_text prints a
 * title, the total, a heading and those rows.
 */
#include "tools/user_profile.h"

#include <cmath>
#include <cstdio>

#include "atmosphere/hydrostatic.h"
#include "atmosphere/splint2.h"
#include "farray.h"
#include "numerics/spline.h"
#include "parameter.h"

namespace veskal::tools {

std::vector<ProfileRow> profile_rows(Io& io, const Atm101& a, std::span<const double> p) {
    FArray1<double, nlev101> lnx{}, d2x{}, d2z{}, d2t{};
    // Exponentiating a spline of ln x gives a positive column at any L; each x_101 value must be
    // above zero for the log to be finite.
    for (int i = 1; i <= nlev101; ++i) lnx(i) = std::log(a.x_101(i));
    int xcode = 0, zcode = 0, tcode = 4;
    spline(io, a.p_101lg.all(), lnx.all(), nlev101, natural_end, natural_end, d2x.all(), xcode);
    spline(io, a.p_101lg.all(), a.z_101.all(), nlev101, natural_end, natural_end, d2z.all(), zcode);
    spline(io, a.p_101lg.all(), a.t_101.all(), nlev101, natural_end, natural_end, d2t.all(), tcode);
    std::vector<ProfileRow> rows;
    for (double pk : p) {
        const double L = std::log(pk);
        double X, dX, z, dz, t;
        splint2(io, a.p_101lg.all(), lnx.all(), d2x.all(), nlev101, L, X, dX, xcode);
        splint2(io, a.p_101lg.all(), a.z_101.all(), d2z.all(), nlev101, L, z, dz, zcode);
        // Only the value is needed for temperature, so the slope-free splint is used.
        splint(io, a.p_101lg.all(), a.t_101.all(), d2t.all(), nlev101, L, t, tcode);
        // Density -dx/dz (atm-cm/km), written in DU/km
        const double density = -(std::exp(X) * dX / dz);
        // Converts atm to hPa (0.5 atm gives 506.625 hPa), K to deg C, and atm-cm/km to DU/km by
        // the factor 1000.
        rows.push_back({pk * 1013.25, z, t - 273.15, 1000.0 * density});
    }
    return rows;
}

std::string profile_text(const std::string& title, double total_atmcm, const std::vector<ProfileRow>& rows) {
    std::string s = title + "\n";
    // 160 bytes holds each formatted line; snprintf cuts off anything longer rather than
    // overrunning.
    char line[160];
    std::snprintf(line, sizeof line, "%.6f     total ozone (atm-cm)\n", total_atmcm);
    s += line;
    // Read as its first 40 characters: the unit must lie within them
    s += "p (hPa)  z (km)  T (C)  ozone (DU/km)\n";
    for (const ProfileRow& r : rows) {
        std::snprintf(line, sizeof line, "%.7e %10.5f %9.4f %.7e\n", r.p_hpa, r.z_km, r.t_c, r.o3_du);
        s += line;
    }
    return s;
}

}  // namespace veskal::tools
