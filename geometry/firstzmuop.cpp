#include "geometry/firstzmuop.h"

#include <algorithm>
#include <cmath>

#include "geometry/firstz.h"

namespace veskal {

void firstzmuop(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& T, double sza,
                double s, int lmax, int incp1, double scan, double azm, const Chpmn& chpmn, const Thkns& thkns,
                const Switches& switches, const Consts& consts, Out& out, Io& io) {
    const auto& xs = chpmn.xs;
    const auto& dxs = chpmn.dxs;

    // The sun exactly on the horizon of the ground point, on either side of
    // the vertical: cosine 0, as in firstz
    const double mu0 = std::abs(sza) == 90.0 ? 0.0 : std::cos(sza * consts.dtr);
    const double sinth = std::sqrt(1.0 - mu0 * mu0);
    const double cphi = std::cos(azm * consts.dtr);
    const double ssc = std::sin(scan * consts.dtr);

    // The solar ray through the crossing point of each spherical level: its
    // impact parameter, and whether it arrives climbing out of a tangent
    // point (the sun below the local horizontal). The first level whose ray
    // meets the ground before it arrives is in the Earth's shadow, and so is
    // every level below it along the line of sight, which descends.
    FArray1<double, nmax> rho{};
    FArray1<double, nmax> sum{};  // the shell part of the slant depth
    FArray1<double, nmax> zs{};   // slant total depth, then its logarithm
    bool below[nmax + 1];
    int lit = lmax;  // levels 1..lit see the sun
    for (int i = 1; i <= lmax; ++i) {
        // Earth-central angle between the ground point and the crossing
        // point, from the line's local zenith angle asin(sin(scan)/h(i));
        // the sine and the cosine held in their domains against rounding
        const double local = std::asin(std::clamp(ssc / h(i), -1.0, 1.0));
        const double beta = scan - local / consts.dtr;
        const double mu0i = mu0 * std::cos(beta * consts.dtr) - std::sin(beta * consts.dtr) * sinth * cphi;
        rho(i) = std::sqrt(std::max(0.0, 1.0 - mu0i * mu0i)) * h(i);
        below[i] = mu0i < 0.0;
        if (below[i] && rho(i) < h(lmax)) {
            lit = i - 1;
            break;
        }
    }

    // Slant total depth from outside the atmosphere to each lit point: the
    // shells above it, for a grazing ray twice the shells below it down to
    // the tangent point, and the Chapman columns above the top shell
    shell_sums(h, dxs, s, rho, lit, sum);
    for (int i = 1; i <= lit; ++i) {
        if (below[i]) sum(i) = add_tangent_path(h, dxs, s, rho(i), i, lmax, sum(i));
        const TopColumns top = top_columns(rho(i), h(1), chpmn, switches, consts);
        zs(i) = std::log(ps(1) * top.air + sum(i) + (dxs(1) - ps(1)) * top.absorber);
    }

    // Onto the model levels through the spline of ln slant depth against ln
    // vertical depth over the lit levels; none below the shadow. The top
    // model level follows the sun of the ground point, as over it, so that
    // no line of sight moves with that sun at or above the horizon.
    FArray2<double, 4, nmax> cofx{};
    const bool spline_made = beam_spline(io, xs, zs, lit, cofx);
    beam_walk(xs, zs, cofx, lit, lmax, spline_made, mu0 < 0.0, thkns, incp1, T);

    // Direct flux on the ground. With a raised ground the surface may still
    // see a grazing sun below its horizontal; the flux through the
    // horizontal surface is then 0, not negative.
    out.fs = mu0 > 0.0 ? mu0 * T(incp1) : 0.0;
}

}  // namespace veskal
