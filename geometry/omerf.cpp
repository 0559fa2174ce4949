#include "geometry/omerf.h"

#include <cmath>

#include "geometry/atm8_chapman.h"

namespace veskal {

namespace {

// The Chapman parameter and the zenith angle in degrees from the callers'
// arguments. The degree conversion uses the program's pi; atm8_chapman turns
// the angle back into radians with its own 180/pi.
double chapman_x(const Consts& consts, double r) { return 2.0 * r * r / consts.pi; }
double chapman_chi(const Consts& consts, double mu) { return std::acos(mu) * double(180.0f) / consts.pi; }

double chapman_of_ray(const Consts& consts, double mu, double r) {
    return atm8_chapman(chapman_x(consts, r), chapman_chi(consts, mu));
}

}  // namespace

double omerf(const Switches& switches, const Consts& consts, double y, double mu, double r) {
    if (!switches.lusenewomerf) return oldomerf(consts, y, mu, r);
    return chapman_of_ray(consts, mu, r);
}

void omerf_pair(const Switches& switches, const Consts& consts, double mu, double y1, double r1, double y2,
                double r2, double& c1, double& c2) {
    if (!switches.lusenewomerf) {
        c1 = oldomerf(consts, y1, mu, r1);
        c2 = oldomerf(consts, y2, mu, r2);
        return;
    }
    atm8_chapman_pair(chapman_x(consts, r1), chapman_x(consts, r2), chapman_chi(consts, mu), c1, c2);
}

double oldomerf(const Consts& consts, double y, double mu, double r) {
    if (r <= 0.0) return 0.0;
    // Downward rays pass the tangent point, which the flat-Earth form cannot
    // represent (its rational fit turns negative or infinite there): the exact
    // function takes them.
    if (mu < 0.0) return chapman_of_ray(consts, mu, r);
    // Threshold held in single precision.
    if (mu >= double(0.2f)) {
        // r e^(y^2) erfc(y) ~ (1 - c + 3c^2 - 15c^3)/mu, c = 1/(2y^2)
        // (Abramowitz and Stegun 1964, 7.1.23). The series is used only while
        // its terms decrease up to the first one left out (105 c^4 < 15 c^3,
        // c < 1/7); at smaller y it no longer converges towards the function,
        // turns negative and at y = 0 infinite, and the exact function takes over.
        double c = 0.5 / (y * y);
        if (!(c < 1.0 / 7.0)) return chapman_of_ray(consts, mu, r);
        return (1.0 - c * (1.0 - 3.0 * c * (1.0 - 5.0 * c))) / mu;
    }
    // r e^(y^2) erfc(y), Abramowitz and Stegun (1964, 7.1.26)
    double t = 1.0 / (1.0 + 0.3275911 * y);
    return r * t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
}

}  // namespace veskal
