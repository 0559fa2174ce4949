#include "geometry/firstz.h"

#include <immintrin.h>

#include <cmath>
#include <limits>

#include "geometry/omerf.h"
#include "io/items.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

// splset needs two intervals at each end for its not-a-knot conditions
constexpr int min_spline_points = 4;

// The square roots of a vector, lane by lane and in place, each correctly
// rounded as std::sqrt gives it. In place, not by value: the vector never
// crosses a call of the processor-neutral code.
inline void lane_sqrt(Lanes<2>::type& v) { v = (Lanes<2>::type)_mm_sqrt_pd((__m128d)v); }
__attribute__((target("avx2"))) inline void lane_sqrt(Lanes<4>::type& v) {
    v = (Lanes<4>::type)_mm256_sqrt_pd((__m256d)v);
}
__attribute__((target("avx512f"))) inline void lane_sqrt(Lanes<8>::type& v) {
    v = (Lanes<8>::type)_mm512_maskz_sqrt_pd(__mmask8(0xff), (__m512d)v);
}

// The shell sums of W rays at a time, rays i0 .. i0 + W - 1: each ray's
// roots and sum are formed exactly as one ray alone would form them, in the
// same order, so that every result is that of the single-ray loop to the
// last bit; the rays only let their square roots and additions overlap.
// Shells 1 .. i0 - 1 are crossed by all rays of the block, the next ones by
// the deeper rays only, one at a time.
template <int W>
inline void shell_rows(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                       const FArray1<double, nmax>& rho, int lmax, FArray1<double, nmax>& sum) {
    using V = typename Lanes<W>::type;
    double hsq[nmax];
    double sdxs[nmax];  // s dxs(j + 1), the factor of shell j
    for (int j = 1; j <= lmax; ++j) hsq[j - 1] = h(j) * h(j);
    for (int j = 1; j <= lmax - 1; ++j) sdxs[j - 1] = s * dxs(j + 1);
    for (int i0 = 1; i0 <= lmax; i0 += W) {
        const int nb = lmax - i0 + 1 < W ? lmax - i0 + 1 : W;
        V rho2;
        for (int b = 0; b < W; ++b) {
            const double r = rho(b < nb ? i0 + b : i0);
            rho2[b] = r * r;
        }
        // sqrt(h(j)^2 - rho^2) of shell tops j = 1 .. i0
        V upper = hsq[0] - rho2;
        lane_sqrt(upper);
        V acc{};
        for (int j = 1; j <= i0 - 1; ++j) {
            V lower = hsq[j] - rho2;
            lane_sqrt(lower);
            acc = acc + sdxs[j - 1] * (upper - lower);
            upper = lower;
        }
        for (int b = 0; b < nb; ++b) {
            const int i = i0 + b;
            double a = acc[b], root = upper[b];
            for (int j = i0; j <= i - 1; ++j) {
                const double next = std::sqrt(hsq[j] - rho2[b]);
                a = a + sdxs[j - 1] * (root - next);
                root = next;
            }
            sum(i) = a;
        }
    }
}

// One function per path, compiled for its instruction set, with the rows
// and their square roots inlined into it
[[gnu::flatten]] void shells_sse2(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                                  const FArray1<double, nmax>& rho, int n, FArray1<double, nmax>& sum) {
    shell_rows<2>(h, dxs, s, rho, n, sum);
}
[[gnu::flatten]] __attribute__((target("avx2"))) void shells_avx2(const FArray1<double, nmax>& h,
                                                                  const FArray1<double, nmax>& dxs, double s,
                                                                  const FArray1<double, nmax>& rho, int n,
                                                                  FArray1<double, nmax>& sum) {
    shell_rows<4>(h, dxs, s, rho, n, sum);
}
[[gnu::flatten]] __attribute__((target("avx512f"))) void shells_avx512(const FArray1<double, nmax>& h,
                                                                       const FArray1<double, nmax>& dxs, double s,
                                                                       const FArray1<double, nmax>& rho, int n,
                                                                       FArray1<double, nmax>& sum) {
    shell_rows<8>(h, dxs, s, rho, n, sum);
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

void shell_sums(VectorPath path, const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                const FArray1<double, nmax>& rho, int n, FArray1<double, nmax>& sum) {
    switch (path) {
        case VectorPath::sse2:
            return shells_sse2(h, dxs, s, rho, n, sum);
        case VectorPath::avx2:
            return shells_avx2(h, dxs, s, rho, n, sum);
        case VectorPath::avx512:
            return shells_avx512(h, dxs, s, rho, n, sum);
    }
}

void shell_sums(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                const FArray1<double, nmax>& rho, int n, FArray1<double, nmax>& sum) {
    shell_sums(widest_vector_path(), h, dxs, s, rho, n, sum);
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
    TopColumns top;
    omerf_pair(switches, consts, amu, amu * chpmn.sqchp, chpmn.chpn, amu * chpmn.sqchx, chpmn.chxn, top.air,
               top.absorber);
    return top;
}

bool beam_spline(Io& io, const FArray1<double, nmax>& xs, const FArray1<double, nmax>& lnzs, int lit,
                 FArray2<double, 4, nmax>& cofx) {
    if (lit < min_spline_points) return false;
    splset(io, xs.all(), lnzs.all(), cofx.all(), lit);
    return true;
}

void beam_walk(const FArray1<double, nmax>& xs, const FArray1<double, nmax>& lnzs,
               const FArray2<double, 4, nmax>& cofx, int lit, int lmax, bool spline_made, bool sun_below,
               const Thkns& thkns, int incp1, FArray1<double, nlev>& T) {
    // The top of the column has no air above it: nothing dims a sun at or
    // above the horizon. A sun below the horizon reaches it only along a ray
    // that dips through the air to its tangent point, as it reaches the top
    // spherical level just beneath, or not at all once that ray meets the
    // Earth; the thin top cell would otherwise stay lit at midnight.
    if (!sun_below)
        T(1) = 1.0;
    else
        T(1) = lit >= 1 ? std::exp(-std::exp(lnzs(1))) : 0.0;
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

    // The sun exactly on the horizon, on either side of the vertical:
    // cos(90 dtr) would be a tiny positive value, since dtr is slightly below
    // the exact factor
    const double amuo = std::abs(sza) == 90.0 ? 0.0 : std::cos(sza * consts.dtr);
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
    beam_walk(xs, zs, cofx, lit, lmax, spline_made, below_horizontal, thkns, incp1, trbeam);

    // Direct flux on the ground; none with the sun at or below its horizon
    out.fs = amuo > 0.0 ? amuo * trbeam(incp1) : 0.0;

    if (debug) beam_table(io, out.fs, trbeam, thkns, incp1);
}

void beam_table(Io& io, double fs, const FArray1<double, nlev>& trbeam, const Thkns& thkns, int incp1) {
    io.print(33, "firstz. fs ", fs);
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

}  // namespace veskal
