#include "geometry/firstz.h"

#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/omerf.h"
#include "io/items.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

// splset needs two intervals at each end for its not-a-knot conditions
constexpr int min_spline_points = 4;

// Rays whose shell sums are formed together
constexpr int lanes = 4;

// sqrt(x) and sqrt(y) into r[0], r[1], each correctly rounded as std::sqrt
// gives it, in one instruction where the processor has one
inline void sqrt_pair(double x, double y, double* r) {
#if defined(__SSE2__)
    _mm_storeu_pd(r, _mm_sqrt_pd(_mm_set_pd(y, x)));
#else
    r[0] = std::sqrt(x);
    r[1] = std::sqrt(y);
#endif
}

}  // namespace

int shell_interval(const FArray1<double, nmax>& xs, int n, double x, int hint) {
    int i = hint < 1 ? 1 : (hint > n - 1 ? n - 1 : hint);
    if (xs(i) < x || i == 1) {
        // Walking down: move on while the depth lies below the interval
        while (i < n - 1 && x > xs(i + 1)) ++i;
        if (xs(i) < x || i == 1) return i;
    }
    // A depth above the walk's interval: bisection over all levels
    int lo = 1, hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (xs(mid) < x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

double shell_cubic(const FArray1<double, nmax>& xs, const FArray2<double, 4, nmax>& cof, int i, double x) {
    const double a = xs(i + 1) - x;
    const double b = x - xs(i);
    return cof(1, i) * (a * a * a) + cof(2, i) * (b * b * b) + cof(3, i) * a + cof(4, i) * b;
}

// Four rays at a time: each ray's roots and sum are formed exactly as one ray
// alone would form them, in the same order, so that every result is that of
// the single-ray loop to the last bit; the rays only let their square roots
// and additions overlap.
void shell_sums(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                const FArray1<double, nmax>& rho, int lmax, FArray1<double, nmax>& sum) {
    FArray1<double, nmax> hsq{};
    FArray1<double, nmax> sdxs{};  // s dxs(j + 1), the factor of shell j
    for (int j = 1; j <= lmax; ++j) hsq(j) = h(j) * h(j);
    for (int j = 1; j <= lmax - 1; ++j) sdxs(j) = s * dxs(j + 1);
    // Roots of the four rays, interleaved: root[4 (j - 1) + b] for ray b
    double root[lanes * nmax];
    for (int i0 = 1; i0 <= lmax; i0 += lanes) {
        const int nb = lmax - i0 + 1 < lanes ? lmax - i0 + 1 : lanes;
        double rho2[lanes];
        for (int b = 0; b < lanes; ++b) {
            const double r = rho(b < nb ? i0 + b : i0);
            rho2[b] = r * r;
        }
        // The rays reach levels i0 .. i0 + nb - 1: shells 1 .. i0 - 1 are
        // crossed by all of them, the next ones by the deeper rays only
        for (int j = 1; j <= i0; ++j) {
            double* r = root + lanes * (j - 1);
            const double hj = hsq(j);
            sqrt_pair(hj - rho2[0], hj - rho2[1], r);
            sqrt_pair(hj - rho2[2], hj - rho2[3], r + 2);
        }
        double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
        for (int j = 1; j <= i0 - 1; ++j) {
            const double* r = root + lanes * (j - 1);
            const double f = sdxs(j);
            a0 = a0 + f * (r[0] - r[lanes + 0]);
            a1 = a1 + f * (r[1] - r[lanes + 1]);
            a2 = a2 + f * (r[2] - r[lanes + 2]);
            a3 = a3 + f * (r[3] - r[lanes + 3]);
        }
        double acc[lanes] = {a0, a1, a2, a3};
        for (int b = 0; b < nb; ++b) {
            const int i = i0 + b;
            for (int j = i0 + 1; j <= i; ++j) root[lanes * (j - 1) + b] = std::sqrt(hsq(j) - rho2[b]);
            for (int j = i0; j <= i - 1; ++j)
                acc[b] = acc[b] + sdxs(j) * (root[lanes * (j - 1) + b] - root[lanes * j + b]);
            sum(i) = acc[b];
        }
    }
}


double add_tangent_path(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s, double rho, int i,
                        int lmax, double sum) {
    auto root = [&](int j) {
        const double d = h(j) * h(j) - rho * rho;
        return d > 0.0 ? std::sqrt(d) : 0.0;
    };
    double upper = root(i);
    for (int j = i; j <= lmax - 1 && h(j) > rho; ++j) {
        const double lower = h(j + 1) > rho ? root(j + 1) : 0.0;
        sum = sum + 2.0 * (s * dxs(j + 1) * (upper - lower));
        upper = lower;
    }
    return sum;
}

TopColumns top_columns(double rho, double h1, const Chpmn& chpmn, const Switches& switches, const Consts& consts) {
    const double amu = std::sqrt(1.0 - (rho / h1) * (rho / h1));
    return {omerf(switches, consts, amu * chpmn.sqchp, amu, chpmn.chpn),
            omerf(switches, consts, amu * chpmn.sqchx, amu, chpmn.chxn)};
}

bool beam_spline(Io& io, const FArray1<double, nmax>& xs, const FArray1<double, nmax>& lnzs, int lit,
                 FArray2<double, 4, nmax>& cofx) {
    if (lit < min_spline_points) return false;
    splset(io, xs.all(), lnzs.all(), cofx.all(), lit);
    return true;
}

void beam_walk(const FArray1<double, nmax>& xs, const FArray2<double, 4, nmax>& cofx, int lit, int lmax,
               bool spline_made, const Thkns& thkns, int incp1, FArray1<double, nlev>& T) {
    T(1) = 1.0;
    int interval = 1;
    for (int k = 2; k <= incp1; ++k) {
        const double x = thkns.ttl(k);
        if (lit < lmax && !(spline_made && x <= xs(lit))) {
            T(k) = 0.0;
            continue;
        }
        interval = shell_interval(xs, lit, x, interval);
        T(k) = std::exp(-std::exp(shell_cubic(xs, cofx, interval, x)));
    }
}

void firstz(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& trbeam,
            double sza, double s, int lmax, int incp1, const Chpmn& chpmn, const Thkns& thkns,
            const Switches& switches, const Consts& consts, Out& out, Io& io) {
    const bool debug = switches.jprint(7) == 1;
    const auto& xs = chpmn.xs;
    const auto& dxs = chpmn.dxs;

    // The sun exactly on the horizon: cos(90 dtr) would be a tiny positive
    // value, since dtr is slightly below the exact factor
    const double amuo = sza == 90.0 ? 0.0 : std::cos(sza * consts.dtr);
    const double sinth = std::sqrt(1.0 - amuo * amuo);
    const bool below_horizontal = amuo < 0.0;

    if (debug) {
        // The ray to the top level crosses it with the cosine |amuo|
        const double amu_top = std::abs(amuo);
        io.print(33, "firstz debug output");
        io.write(33, "(a15,1p3e12.4)", "sqchp,amu,chpn", chpmn.sqchp, amu_top, chpmn.chpn);
        io.write(33, "(a15,1p3e12.4)", "sqchx,amu,chxn", chpmn.sqchx, amu_top, chpmn.chxn);
        io.print(33, "chpp chxx (h(i)-1.0)*r zs(i)/exp(xs(i)) ", "omerf(dsqrt(h(i)/pscaleforg*0.5)*amuo,amuo,",
                 "dsqrt(pi*(h(i)/pscaleforg*0.5)))");
    }

    // Slant total depth from outside the atmosphere to each spherical level
    // above the ground point along the solar ray. The ray through level i has
    // the impact parameter rho = h(i) sin(sza) (Earth radii); between the radii
    // h(j) and h(j + 1) it runs sqrt(h(j)^2 - rho^2) - sqrt(h(j + 1)^2 - rho^2),
    // which times s is that length in shell thicknesses:
    //   zs(i) = sum_j s dxs(j + 1) (sqrt(h(j)^2 - rho^2) - sqrt(h(j + 1)^2 - rho^2))
    // plus the Chapman columns of air and absorbers above the top shell, where
    // the ray's zenith-angle cosine is sqrt(1 - (rho/h(1))^2).
    FArray1<double, nmax> zs{};
    FArray1<double, nmax> sum{};  // the shell part of zs
    FArray1<double, nmax> rho{};  // impact parameter of the ray through each level
    int lit = lmax;               // levels 1..lit see the sun
    for (int i = 1; i <= lmax; ++i) {
        rho(i) = sinth * h(i);
        // With the sun below the horizontal the ray dips to its tangent
        // radius rho before it reaches level i: below the ground, the Earth
        // hides the sun from this level and every level beneath it.
        if (below_horizontal && rho(i) < h(lmax)) {
            lit = i - 1;
            break;
        }
    }
    shell_sums(h, dxs, s, rho, lit, sum);
    // Twice through every shell between level i and the tangent point: down
    // to it and up again
    if (below_horizontal)
        for (int i = 1; i <= lit; ++i) sum(i) = add_tangent_path(h, dxs, s, rho(i), i, lmax, sum(i));
    for (int i = 1; i <= lmax; ++i) {
        const TopColumns top = top_columns(sinth * h(i), h(1), chpmn, switches, consts);
        const double chpp = top.air, chxx = top.absorber;
        if (i <= lit)
            zs(i) = ps(1) * chpp + sum(i) + (dxs(1) - ps(1)) * chxx;
        else
            zs(i) = std::numeric_limits<double>::infinity();

        if (debug) {
            const double zkm = (h(i) - 1.0) * consts.r;
            const double vert = std::exp(xs(i));
            const double ratio = zs(i) / vert;
            // The Chapman function of the level for the 6.95 km scale height
            // of the gravity correction, for comparison only
            const double half_x = h(i) / consts.pscaleforg * 0.5;
            const double ch_level =
                omerf(switches, consts, std::sqrt(half_x) * amuo, amuo, std::sqrt(half_x * consts.pi));
            io.write(33, "(1P7e11.3)", chpp, chxx, zkm, ratio, ch_level);
            io.write(33, "(1P3e11.3)", zkm, zs(i), vert);
        }
    }
    for (int i = 1; i <= lmax; ++i) zs(i) = std::log(zs(i));

    // ln slant depth against ln vertical depth over the lit levels,
    // not-a-knot spline
    FArray2<double, 4, nmax> cofx{};
    const bool spline_made = beam_spline(io, xs, zs, lit, cofx);

    if (debug) {
        io.print(33, "\t\t");
        io.print(33, "xs     zs          cofx");
        RecordItems rows;
        for (int i = 1; i <= lmax; ++i) {
            rows.add(xs(i));
            rows.add(zs(i));
            for (int c = 1; c <= 4; ++c) rows.add(cofx(c, i));
        }
        rows.write(io, 33, "(1p6e12.4)");
    }

    // Onto the model levels, walking down the spherical intervals. A model
    // level deeper than the lowest lit spherical level lies in the Earth's
    // shadow (to within one shell): no direct sunlight reaches it.
    beam_walk(xs, cofx, lit, lmax, spline_made, thkns, incp1, trbeam);

    // Direct flux on the ground; none with the sun at or below its horizon
    out.fs = amuo > 0.0 ? amuo * trbeam(incp1) : 0.0;

    if (debug) {
        io.print(33, "firstz. fs ", out.fs);
        io.print(33, "i z exp(ttl(i))");
        FArray1<double, nlev> vert{};
        RecordItems rows;
        for (int i = 1; i <= incp1; ++i) {
            vert(i) = std::exp(thkns.ttl(i));
            rows.add(level_number(i));
            rows.add(trbeam(i));
            rows.add(vert(i));
        }
        rows.write(io, 33, "(i4,2e12.4)");
    }
}

}  // namespace veskal
