#pragma once
// Reference slant columns of an isothermal atmosphere by direct quadrature
// along a straight ray, independent of the shells, the splines and the
// Chapman function of the program.

#include <cmath>
#include <limits>

namespace veskal::test {

// Optical depth from a point at altitude z0 (km) to outside the atmosphere
// along a straight ray of zenith angle theta (degrees, measured at the point;
// above 90 the ray first descends), through a spherical Earth of radius R (km)
// under an atmosphere whose vertical optical depth above altitude z is
// tau0 exp(-z/H): extinction tau0/H exp(-z/H) per km. Returns +infinity when
// the ray meets the ground. Composite Simpson rule in the path length, on a
// grid fine enough (n intervals over the part of the ray below z0 + 40 H)
// that its error is far below the accuracy asked of the program.
inline double ray_depth(double R, double H, double tau0, double z0, double theta, int n = 200000) {
    const double pi = 3.141592653589793;
    const double r0 = R + z0;
    const double c = std::cos(theta * pi / 180.0);
    const double rho = r0 * std::sin(theta * pi / 180.0);  // radius of closest approach
    if (c < 0.0 && rho < R) return std::numeric_limits<double>::infinity();
    const double ztop = z0 + 40.0 * H;
    const double s_end = -r0 * c + std::sqrt((R + ztop) * (R + ztop) - rho * rho);
    auto extinction = [&](double s) {
        const double r = std::sqrt(r0 * r0 + s * s + 2.0 * r0 * s * c);
        return tau0 / H * std::exp(-(r - R) / H);
    };
    const double step = s_end / n;
    double sum = extinction(0.0) + extinction(s_end);
    for (int k = 1; k < n; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * extinction(k * step);
    return sum * step / 3.0;
}

// Zenith angle (degrees) at altitude z of the straight line that leaves the
// ground at zenith angle theta.
inline double zenith_angle_at(double R, double z, double theta) {
    const double pi = 3.141592653589793;
    return std::asin(R * std::sin(theta * pi / 180.0) / (R + z)) * 180.0 / pi;
}

}  // namespace veskal::test
