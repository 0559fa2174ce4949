#include "geometry/setang.h"

#include <algorithm>
#include <cmath>

namespace veskal {

namespace {

// Radii of this routine's own sphere, not of the shells: the Earth's mean
// radius and the top of the atmosphere 81 km above it.
constexpr double earth_radius = 6371.0;  // km
constexpr double top_radius = 6452.0;    // km, 6371 + 81
constexpr double scale_height = 6.95;    // km, altitude z = -H ln p of a pressure p in atm

double clamp1(double v) { return std::clamp(v, -1.0, 1.0); }

}  // namespace

void setang(Io& io, int flag, double vza, double phi, double sza, double p, double& vzaloc, double& philoc,
            double& szaloc, const Consts& consts) {
    vzaloc = vza;
    philoc = phi;
    szaloc = sza;
    if (flag == 0) return;
    // A pressure of 0 or less has no altitude: the angles stay as they are,
    // and the caller is told
    if (!(p > 0.0)) {
        io.print(6, "setang: pressure", p, "atm is not above 0; angles left unchanged");
        return;
    }
    const double dtr = consts.dtr;

    // The line of sight keeps its impact parameter (r sin(theta) constant
    // along a straight ray): sin(vzaloc) = sin(vza) 6452/(6371 + z). Where
    // that exceeds 1 the ray never descends to z; its lowest point is the
    // nearest it comes, and there it runs horizontally.
    const double z = -scale_height * std::log(p);
    const double s = std::sin(vza * dtr) * top_radius / (earth_radius + z);
    vzaloc = s >= 1.0 ? 90.0 : std::asin(clamp1(s)) / dtr;

    // Central angle between the point at the top and the point at z, the
    // local vertical tilted by it in the plane of the line of sight:
    //   cos(szaloc) = cos(sza) cos(d) + cos(phi) sin(sza) sin(d)
    const double d = (vzaloc - vza) * dtr;
    const double csza = std::cos(sza * dtr), ssza = std::sin(sza * dtr), cphi = std::cos(phi * dtr);
    szaloc = std::acos(clamp1(csza * std::cos(d) + cphi * ssza * std::sin(d))) / dtr;

    // The azimuth from the scattering angle, the same at both points:
    //   cos(Theta) = sin(vza) sin(sza) cos(phi) - cos(vza) cos(sza)
    //   cos(philoc) = (cos(vzaloc) cos(szaloc) + cos(Theta)) / (sin(vzaloc) sin(szaloc))
    // Along the vertical (either zenith angle 0) the azimuth is undefined and
    // phi is kept.
    if (vzaloc == 0.0 || szaloc == 0.0) {
        philoc = phi;
        return;
    }
    const double cth = clamp1(std::sin(vza * dtr) * ssza * cphi - std::cos(vza * dtr) * csza);
    const double cvl = std::cos(vzaloc * dtr), svl = std::sin(vzaloc * dtr);
    const double csl = std::cos(szaloc * dtr), ssl = std::sin(szaloc * dtr);
    philoc = std::acos(clamp1((cvl * csl + cth) / (svl * ssl))) / dtr;
}

}  // namespace veskal
