#include "geometry/slant.h"

#include <cmath>

#include "atmosphere/cmp_gc.h"
#include "io/items.h"
#include "numerics/arrays.h"

namespace veskal {

namespace {

// Altitude span (km) over which the scale heights above the top shell are
// taken: from level 2 down to the level 20 km below it.
constexpr double scale_span = 20.0;

// x^n for a small positive integer n by repeated squaring, as an integer power
// is evaluated (no logarithm, so the shells of a kilometre keep the ratios of
// their neighbours exactly up to rounding).
double ipow(double x, int n) {
    double result = 1.0;
    while (n > 0) {
        if (n & 1) result *= x;
        n >>= 1;
        if (n > 0) x *= x;
    }
    return result;
}

// The cubic of profile interval j (between tsl(j) and tsl(j + 1)) of the
// spline of ln total depth against ln Rayleigh depth, at x:
//   S = c1 A^3 + c2 B^3 + c3 A + c4 B,  A = tsl(j + 1) - x, B = x - tsl(j)
double profile_cubic(const FArray2<double, 4, nmax>& coftl, const Thkns& thkns, int j, double x) {
    const double a = thkns.tsl(j + 1) - x;
    const double b = x - thkns.tsl(j);
    return coftl(1, j) * (a * a * a) + coftl(2, j) * (b * b * b) + coftl(3, j) * a + coftl(4, j) * b;
}

// Total depth above a level of ln Rayleigh depth x from the cubic of interval
// j, never less than the Rayleigh depth itself
double total_depth(const FArray2<double, 4, nmax>& coftl, const Thkns& thkns, int j, double x, double rayleigh) {
    const double sv = profile_cubic(coftl, thkns, j, x);
    return x <= sv ? std::exp(sv) : rayleigh;
}

}  // namespace

void slant(FArray1<double, nmax>& h, FArray1<double, nmax>& ps, const FArray2<double, 4, nmax>& coftl, double& s,
           int& lmax, Chpmn& chpmn, Atm101& atm_101, const Atmos& atmos, const Thkns& thkns, const Contrl& contrl,
           const Switches& switches, const Consts& consts, Io& io) {
    const bool debug = switches.jprint(7) != 0;
    const int nsub = contrl.nsub;
    // The shells fill h, ps and the columns of chpmn, nmax levels at most
    if (nsub < 1 || (nlev82 - 1) * nsub + 1 > nmax) {
        io.print(6, "slant. nsub =", nsub, "must lie between 1 and", (nmax - 1) / (nlev82 - 1),
                 "for the spherical levels to fit in nmax =", nmax, ". will stop now");
        stop(io, 1);
    }
    if (debug) io.write(33, "('slant. debugging output-------')");

    // The one-kilometre levels, ground first: altitude (km) and pressure (atm)
    for (int i = 1; i <= nlev82; ++i) {
        h(i) = atm_101.hhold(i);
        ps(i) = atm_101.pshold(i);
    }

    // Rayleigh depth above each level, coefray p times the gravity factor
    // (its spline in ln p is the same at every level: built once)
    if (switches.gc_type >= 2) set_gc_spline(io, atm_101);
    for (int i = 1; i <= nlev82; ++i) {
        if (switches.gc_type <= 0) {
            ps(i) = atmos.coefray * ps(i);
        } else if (switches.gc_type == 1) {
            // f = (1 - (H/r) ln p)^2, H = 6.95 km
            const double g = 1.0 - consts.pscaleforg * std::log(ps(i));
            ps(i) = g * g * atmos.coefray * ps(i);
        } else {
            ps(i) = atmos.coefray * ps(i) * gc_spline_value(io, atm_101, ps(i));
        }
    }
    // The ground takes the Rayleigh depth of the 1-atm profile level exactly,
    // so that the shells and the profile agree at the bottom
    ps(1) = std::exp(thkns.tsl(nlev101));

    if (debug) {
        io.print(33, "slant. ps after gc ");
        io.print(33, "h             ps");
        RecordItems pairs;
        for (int i = 1; i <= nlev82; ++i) {
            pairs.add(h(i));
            pairs.add(ps(i));
        }
        pairs.write(io, 33, "(1P2e14.4)");
        io.print(33, "dlog(ps(1)),tsl(101),dlog(ps(1))-tsl(101)");
        io.print(33, std::log(ps(1)), thkns.tsl(nlev101), std::log(ps(1)) - thkns.tsl(nlev101));
    }

    // Top first: level 1 at 81 km, level 82 the ground
    revrarr(h.all(), nlev82);
    revrarr(ps.all(), nlev82);

    // Refinement: each kilometre cut into nsub shells. The coarse values move
    // to positions 1, 1 + nsub, ..., from the last back so that none is
    // overwritten before it has moved; within a kilometre the depth above a
    // level falls off exponentially in altitude,
    //   ps(i0 + n) = ps(i0) f^n,  f = (ps(i0 + nsub)/ps(i0))^(1/nsub)
    lmax = (nlev82 - 1) * nsub + 1;
    for (int c = nlev82; c >= 1; --c) {
        const int pos = 1 + (c - 1) * nsub;
        h(pos) = h(c);
        ps(pos) = ps(c);
    }
    s = consts.r * double(nsub);
    const double dz = 1.0 / double(nsub);  // km, thickness of a shell
    for (int c = 1; c <= nlev82 - 1; ++c) {
        const int i0 = 1 + (c - 1) * nsub;
        const double f = std::pow(ps(i0 + nsub) / ps(i0), 1.0 / double(nsub));
        for (int n = 1; n <= nsub - 1; ++n) {
            h(i0 + n) = h(i0 + n - 1) - dz;
            ps(i0 + n) = ps(i0) * ipow(f, n);
        }
    }

    if (debug) {
        io.print(33, "slant. lmax now equals ", lmax);
        io.print(33, "h              ps");
        RecordItems pairs;
        for (int i = 1; i <= lmax; ++i) {
            pairs.add(h(i));
            pairs.add(ps(i));
        }
        pairs.write(io, 33, "(1P2e12.4)");
        io.print(33, "slant. dlog(ps(lmax)) tsl(101) ", "dlog(ps(lmax))-tsl(101)");
        io.print(33, std::log(ps(lmax)), thkns.tsl(nlev101), std::log(ps(lmax)) - thkns.tsl(nlev101));
    }

    // Total vertical depth above each level from the profile spline of ln
    // total against ln Rayleigh depth, in one downward walk over the levels
    // and the profile knots. Levels above the top profile level (1e-5 atm)
    // extend the first interval's cubic.
    auto& xs = chpmn.xs;
    if (std::log(ps(lmax)) > thkns.tsl(nlev101)) {
        // The ground a rounding above the deepest knot
        xs(lmax) = std::exp(profile_cubic(coftl, thkns, nlev101 - 1, thkns.tsl(nlev101)));
    }
    int i = 1;
    for (int j = 2; j <= nlev101 && i <= lmax; ++j) {
        while (i <= lmax && std::log(ps(i)) <= thkns.tsl(j)) {
            xs(i) = total_depth(coftl, thkns, j - 1, std::log(ps(i)), ps(i));
            ++i;
        }
    }
    if (i <= lmax) {
        // Levels deeper than the 1-atm knot that the walk could not reach are
        // given the last interval's cubic rather than left with the values of
        // the previous wavelength.
        const int last = std::log(ps(lmax)) > thkns.tsl(nlev101) ? lmax - 1 : lmax;
        for (int k = i; k <= last; ++k) xs(k) = total_depth(coftl, thkns, nlev101 - 1, std::log(ps(k)), ps(k));
        if (debug) io.print(33, "slant. i j lmax xs", nlev101 + 1, i, lmax, xs(lmax), xs(lmax - 1));
    }

    // The column above a level holds at least the column above the level
    // over it plus the air of the shell between. Across a sharp change of
    // slope in the profile (the top of a boundary-layer gas) the cubic can
    // swing below that, even below the level above: the shells would then
    // hold more than the vertical depths that label them, and two levels of
    // nearly one depth would make the splines over them run wild.
    for (int k = 2; k <= lmax; ++k) {
        const double air = ps(k) - ps(k - 1);
        if (air > 0.0 && xs(k) - xs(k - 1) < air) xs(k) = xs(k - 1) + air;
    }

    auto& dxs = chpmn.dxs;
    dxs(1) = xs(1);

    // Absorber scale height from the cumulative non-Rayleigh depths 20 km
    // apart, the last resort below
    const int i2 = 2;
    const int i22 = int(scale_span) * nsub + 2;
    const double c2 = xs(i2) - ps(i2);
    const double c22 = xs(i22) - ps(i22);
    const double scalx_cum = c2 > 0.0 && c22 > 0.0 && c22 > c2 ? scale_span / std::log(c22 / c2) : 0.0;

    // Depths of the shells: Rayleigh, and total never below Rayleigh
    double above = ps(1);
    for (int k = 2; k <= lmax; ++k) {
        const double cum = ps(k);
        ps(k) = cum - above;
        above = cum;
        dxs(k) = xs(k) - xs(k - 1);
        if (dxs(k) < ps(k)) dxs(k) = ps(k);
    }
    for (int k = 1; k <= lmax; ++k) {
        xs(k) = std::log(xs(k));
        h(k) = consts.rinv * h(k) + 1.0;
    }

    if (debug) {
        io.print(33, "((h(i)-1.)*r,ps(i),xs(i),dxs(i),i=1,lmax)");
        FArray1<double, nmax> zkm{};
        RecordItems rows;
        for (int k = 1; k <= lmax; ++k) {
            zkm(k) = (h(k) - 1.0) * consts.r;
            rows.add(zkm(k));
            rows.add(ps(k));
            rows.add(xs(k));
            rows.add(dxs(k));
        }
        rows.write(io, 33,
                   "(1h1,2(5x,1hh,14x,2hps,14x,2hxs,13x,3hdxs,9x)/1h,/,         (1h ,2(1Pe10.4, 3d16.4, 5x)))");
    }

    // Chapman parameter of air above the top shell, X = R_top/H, from the
    // scale height H of the Rayleigh shell depths 20 km apart (they fall as
    // exp(-z/H)). A profile without that fall-off has no scale height: its
    // air column above the top then takes the parameters 0, as the absorbers
    // without a scale height do.
    const double rtop = h(1) * consts.r;
    const double air_ratio = ps(i22) / ps(i2);
    double scalp = 0.0;
    if (air_ratio > 1.0 && std::isfinite(air_ratio)) {
        scalp = scale_span / std::log(air_ratio);
        chpmn.xp = rtop / scalp;
        chpmn.sqchp = std::sqrt(chpmn.xp / 2.0);
        chpmn.chpn = std::sqrt(consts.pi * chpmn.xp / 2.0);
    } else {
        chpmn.xp = chpmn.sqchp = chpmn.chpn = 0.0;
    }

    // Chapman parameter of the absorbers, from the non-Rayleigh depths a of
    // the shells: the two shells 20 km apart, else the mean of the local scale
    // heights between neighbouring shells over those 20 km, else the
    // cumulative depths
    auto a = [&](int k) { return dxs(k) - ps(k); };
    double scalx = 0.0;
    double scalx_printed = 0.0;
    bool found = false;
    if (a(i2) > 0.0 && a(i22) > 0.0 && a(i22) > a(i2)) {
        scalx = scale_span / std::log(a(i22) / a(i2));
        found = true;
        scalx_printed = scalx;
        if (debug) io.print(33, "slant. scale height o3 ", "between layer mm and 2 is ", scalx);
    } else {
        chpmn.chxn = chpmn.sqchx = chpmn.xx = 0.0;
        if (dxs(1) - ps(1) > 0.0) {
            double sum = 0.0;
            int count = 0;
            for (int m = 3; m <= i22; ++m) {
                if (a(m - 1) > 0.0 && a(m) > 0.0 && a(m) > a(m - 1)) {
                    sum = sum + (h(m - 1) - h(m)) * consts.r / std::log(a(m) / a(m - 1));
                    ++count;
                }
            }
            if (count > 0) {
                scalx = sum / double(count);
                found = true;
                scalx_printed = scalx;
                if (debug) io.print(33, "slant. scale height o3", " averaged over the last 20 km is ", scalx);
            } else if (scalx_cum > 0.0) {
                scalx = scalx_cum;
                found = true;
                if (debug) io.print(33, "slant. scale height", " o3 for cum. abs. is ", scalx_cum);
            }
        }
    }
    if (found) {
        chpmn.xx = rtop / scalx;
        chpmn.sqchx = std::sqrt(chpmn.xx / 2.0);
        chpmn.chxn = std::sqrt(consts.pi * chpmn.xx / 2.0);
    }
    if (debug) io.print(33, "slant. scalp scalx", scalp, scalx_printed);
}

}  // namespace veskal
