#include "geometry/los_weights.h"

#include <algorithm>
#include <cmath>

#include "geometry/firstz.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

// Width of the bounds put on a layer's slant depths along the line, as a
// factor on each side of the geometric bounds: the model grid's Rayleigh
// depths and the shells' differ by up to 5e-5 of a layer's depth in the
// example (more with lv7tab, whose model grid has no gravity factor), while a
// spline that swings misses by factors of 2 to 1e13.
constexpr double swing_slack = 2.0;

// Values at the model levels 2..incp1 of the spline cof of ln z against ln
// vertical depth xs over the spherical levels 1..lmax: exp(S(ttl(k))), the
// slant depth itself; 0 at the top level.
void onto_model_levels(const FArray1<double, nmax>& xs, int lmax, const FArray2<double, 4, nmax>& cof,
                       const Thkns& thkns, int incp1, FArray1<double, nlev>& sl) {
    sl(1) = 0.0;
    int interval = 1;
    for (int k = 2; k <= incp1; ++k) {
        interval = shell_interval(xs, lmax, thkns.ttl(k), interval);
        sl(k) = std::exp(shell_cubic(xs, cof, interval, thkns.ttl(k)));
    }
}

}  // namespace

void los_weights(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray2<double, 4, nmax>& coftl,
                 int lmax, int incp, int incp1, int nscan, const Chpmn& chpmn, const Thkns& thkns, const Emm& emm,
                 const Consts& consts, const Switches& switches, Eks& eks, Crefdir& crefdir, Io& io) {
    const auto& xs = chpmn.xs;
    const auto& dxs = chpmn.dxs;
    const auto& tt = thkns.tt;
    const auto& dtsp = thkns.dtsp;

    FArray1<double, nmax> zT{};    // slant total depth from outside down to each spherical level
    FArray1<double, nmax> zR{};    // the same, Rayleigh only
    FArray1<double, nmax> root{};  // sqrt(h(i)^2 - rho^2) of the line
    FArray1<double, nlev> slT{};   // slant total depth at each model level
    FArray1<double, nlev> slR{};   // slant Rayleigh depth at each model level
    FArray1<double, nlev> T{};     // transmission of each model level along the line
    FArray1<double, nlev> w{};     // quadrature weight of each model level in slant Rayleigh depth

    for (int k = 1; k <= nscan; ++k) {
        const double mu = emm.emu(k);
        const double s2 = 1.0 - mu * mu;

        // A vertical line: the flat weights (for mu = 1)
        if (s2 <= 0.0) {
            for (int m = 1; m <= incp1; ++m) {
                if (switches.ldown)
                    eks.extmu(m, k) = dtsp(m) * std::exp(-(tt(incp1) - tt(m)));
                else
                    eks.extmu(m, k) = dtsp(m) * std::exp(-tt(m));
            }
            crefdir.refdir(k) = switches.ldown ? 0.0 : std::exp(-tt(incp1));
            continue;
        }

        // The straight line that leaves the ground point (radius h(lmax) = 1)
        // at the view angle: impact parameter rho
        const double rho = std::sqrt(s2) * h(lmax);

        // Slant depths down to each spherical level: the Chapman columns above
        // the top shell, then each shell's vertical depth times the path
        // length in it over its thickness,
        //   f = (sqrt(h(i-1)^2 - rho^2) - sqrt(h(i)^2 - rho^2))/(h(i-1) - h(i))
        const TopColumns top = top_columns(rho, h(1), chpmn, switches, consts);
        const double ca = top.air, co = top.absorber;
        zR(1) = ca * ps(1);
        zT(1) = ca * ps(1) + (dxs(1) - ps(1)) * co;
        for (int i = 1; i <= lmax; ++i) root(i) = std::sqrt(h(i) * h(i) - rho * rho);
        for (int i = 2; i <= lmax; ++i) {
            const double f = (root(i - 1) - root(i)) / (h(i - 1) - h(i));
            zR(i) = zR(i - 1) + f * ps(i);
            zT(i) = zT(i - 1) + f * dxs(i);
        }

        // Total and Rayleigh slant depth at the model levels, through the
        // splines of their logarithms against ln vertical depth
        for (int i = 1; i <= lmax; ++i) zT(i) = std::log(zT(i));
        splset(io, xs.all(), zT.all(), coftl.all(), lmax);
        onto_model_levels(xs, lmax, coftl, thkns, incp1, slT);
        for (int i = 1; i <= lmax; ++i) zR(i) = std::log(zR(i));
        splset(io, xs.all(), zR.all(), coftl.all(), lmax);
        onto_model_levels(xs, lmax, coftl, thkns, incp1, slR);

        // The line crosses each layer more steeply than at the ground, so the
        // layer's slant Rayleigh depth lies between its vertical depth and
        // that over mu, and its slant total depth is at least its slant
        // Rayleigh depth. Below the top of a dense absorbing layer the
        // vertical depth, the splines' abscissa, leaps over a few shells while
        // the air hardly changes, and the Rayleigh spline can swing far either
        // way: negative weights, or weights of 1e13 on levels that see the
        // sky. The bounds are held a factor swing_slack wide, so that the small
        // difference between the shells' Rayleigh depths and the model grid's
        // never moves a line whose splines are sound.
        for (int m = 2; m <= incp1; ++m) {
            const double air = thkns.tts(m) - thkns.tts(m - 1);
            slR(m) = std::clamp(slR(m), slR(m - 1) + air / swing_slack, slR(m - 1) + swing_slack * air / mu);
            slT(m) = std::max(slT(m), slT(m - 1) + (slR(m) - slR(m - 1)) / swing_slack);
        }

        // Transmission along the line: to the top, or seen from the ground
        if (switches.ldown) {
            for (int m = 1; m <= incp1 - 1; ++m) T(m) = std::exp(-(slT(incp1) - slT(m)));
            T(incp1) = 1.0;
            crefdir.refdir(k) = 0.0;
        } else {
            T(1) = 1.0;
            for (int m = 2; m <= incp1; ++m) T(m) = std::exp(-slT(m));
            crefdir.refdir(k) = T(incp1);
        }

        // Trapezoid weights along the line in slant Rayleigh depth
        w(1) = slR(2) / 2.0;
        for (int m = 2; m <= incp; ++m) w(m) = (slR(m + 1) - slR(m - 1)) / 2.0;
        w(incp1) = (slR(incp1) - slR(incp)) / 2.0;

        for (int m = 1; m <= incp1; ++m) eks.extmu(m, k) = w(m) * T(m) * mu;
    }
}

}  // namespace veskal
