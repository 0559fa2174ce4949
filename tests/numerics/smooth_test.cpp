#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "io/io.h"
#include "numerics/smooth.h"

namespace veskal {
namespace {

using Vec = std::vector<double>;

// The interpolants below are exact in exact arithmetic; what is left is the
// rounding of a few operations (and of ln/exp), relative to the value.
constexpr double kRounding = 1e-13;

// Uneven, positive abscissae, and output points inside every interval and
// beyond both ends (never on a table point).
const Vec kX = {0.25, 0.4, 0.9, 1.5, 1.6, 2.4, 3.3, 3.5, 4.8};
Vec probe_points() {
    Vec t;
    for (double v = 0.11; v < 5.3; v += 0.0937) t.push_back(v);
    return t;
}

template <class F>
Vec tabulate(const Vec& x, F f) {
    Vec y;
    for (double v : x) y.push_back(f(v));
    return y;
}

// One call of smooth on copies of the table; returns the results, and the
// final mode through `mode`.
Vec run(Io& io, Vec x, Vec y, const Vec& t, int& mode, int ibound = 0, int isort = 0) {
    Vec v(t.size(), -999.0);
    smooth(io, x, y, int(x.size()), int(x.size()), isort, t, v, int(t.size()), int(t.size()), mode, ibound);
    return v;
}
double run1(Io& io, const Vec& x, const Vec& y, double t, int mode, int ibound = 0) {
    return run(io, x, y, {t}, mode, ibound)[0];
}

template <class F>
int stop_status(F&& f) {
    try {
        f();
    } catch (const RunStop& s) {
        return s.status;
    }
    return -1;  // did not stop
}

struct Law {
    int mode;
    const char* what;
    std::function<double(double)> f;
};

// What is a straight line in the coordinates of a mode comes out exactly: all
// segment slopes are equal, so every node slope is that slope (Akima), or the
// chord is the law itself (two-point modes). Also beyond the table, with or
// without the bound, and on the shortest table each mode accepts.
TEST(Smooth, ReproducesStraightLinesInTheCoordinatesOfEachMode) {
    std::ostringstream out, err;
    Io io(out, err);
    const Law laws[] = {
        {0, "line", [](double x) { return 1.5 - 0.8 * x; }},
        {1, "logarithmic law", [](double x) { return -0.2 + 2.1 * std::log(x); }},
        {2, "exponential", [](double x) { return 7.0 * std::exp(-1.3 * x); }},
        {3, "power law", [](double x) { return 0.02 * std::pow(x, 2.6); }},
        {4, "line", [](double x) { return 4.0 + 0.5 * x; }},
        {5, "power law", [](double x) { return 3.0 * std::pow(x, -1.2); }},
        {6, "exponential", [](double x) { return 0.5 * std::exp(0.9 * x); }},
    };
    for (const Law& law : laws) {
        const Vec shortest = law.mode <= 3 ? Vec{0.3, 1.1, 1.4, 3.0} : Vec{0.7, 2.2};
        for (const Vec& x : {kX, shortest}) {
            for (int ibound : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "mode " << law.mode << " " << law.what << ", n " << x.size()
                                                << ", bound " << ibound);
                int mode = law.mode;
                const Vec t = probe_points();
                const Vec v = run(io, x, tabulate(x, law.f), t, mode, ibound);
                EXPECT_EQ(law.mode, mode);
                for (std::size_t i = 0; i < t.size(); ++i)
                    EXPECT_NEAR(law.f(t[i]), v[i], 10.0 * kRounding * (1.0 + std::abs(law.f(t[i])))) << "t = " << t[i];
            }
        }
    }
}

// On equal spacing the segment slopes of a quadratic change by the same step,
// so Akima's weights are equal, every node slope (the extended end ones too)
// is the quadratic's derivative, and the cubic is the quadratic itself.
TEST(Smooth, ReproducesAQuadraticOnEqualSpacing) {
    std::ostringstream out, err;
    Io io(out, err);
    auto f = [](double x) { return 2.0 - 1.5 * x + 0.75 * x * x; };
    Vec x;
    for (int i = 0; i < 7; ++i) x.push_back(-1.0 + 0.5 * i);
    const Vec t = {-1.3, -0.9, -0.6, -0.1, 0.2, 0.65, 1.1, 1.45, 1.9, 2.3};
    int mode = 0;
    const Vec v = run(io, x, tabulate(x, f), t, mode);
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(f(t[i]), v[i], 1e-13) << "t = " << t[i];
}

// Worked by hand for a unit step on x = 0..5, y = 0 0 0 1 1 1: every node
// slope is 0 (at x = 2: m = 0, 0, 1, 0 gives (0*1 + 1*0)/(1 + 0); at x = 3:
// m = 0, 1, 0, 0 gives (1*0 + 0*1)/(0 + 1)), so the step is the cubic
// 3U^2 - 2U^3 and the flat parts stay exactly flat.
TEST(Smooth, MatchesHandWorkedStep) {
    std::ostringstream out, err;
    Io io(out, err);
    const Vec x = {0, 1, 2, 3, 4, 5}, y = {0, 0, 0, 1, 1, 1};
    const Vec t = {0.5, 1.5, 1.9, 2.25, 2.5, 2.75, 3.6, 4.5, 5.5};
    const Vec want = {0, 0, 0, 0.15625, 0.5, 0.84375, 1, 1, 1};
    for (int ibound : {0, 1}) {
        int mode = 0;
        EXPECT_EQ(want, run(io, x, y, t, mode, ibound)) << "bound " << ibound;
    }
}

// Akima's locality: a spike at point k changes the interpolant only between
// x(k-3) and x(k+3), and it does change it in the outermost of those intervals.
TEST(Smooth, SpikeChangesOnlyThreeIntervalsEachSide) {
    std::ostringstream out, err;
    Io io(out, err);
    Vec x;
    for (int i = 0; i < 14; ++i) x.push_back(0.3 * i + 0.05 * std::sin(3.0 * i));
    const Vec y = tabulate(x, [](double v) { return std::cos(v) + 0.1 * v; });
    const int k = 7;  // 1-based
    Vec spiked = y;
    spiked[k - 1] += 5.0;
    Vec t;
    for (double v = x.front() - 0.2; v < x.back() + 0.2; v += 0.0173) t.push_back(v);
    int mode = 0, mode2 = 0;
    const Vec v0 = run(io, x, y, t, mode), v1 = run(io, x, spiked, t, mode2);
    const double lo = x[k - 4], hi = x[k + 2];  // x(k-3), x(k+3)
    bool changed_low = false, changed_high = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] <= lo || t[i] >= hi)
            EXPECT_EQ(v0[i], v1[i]) << "t = " << t[i];
        else if (t[i] < x[k - 3])
            changed_low |= v0[i] != v1[i];
        else if (t[i] > x[k + 1])
            changed_high |= v0[i] != v1[i];
    }
    EXPECT_TRUE(changed_low);
    EXPECT_TRUE(changed_high);
}

// A deterministic rough table: positive values with steps and spikes.
Vec rough_table(const Vec& x) {
    Vec y;
    unsigned s = 12345u;
    for (std::size_t i = 0; i < x.size(); ++i) {
        s = s * 1103515245u + 12345u;
        y.push_back(0.05 + double((s >> 8) % 1000u) / 100.0);
    }
    return y;
}

// The same table in decreasing order gives the same results in every mode,
// with and without the bound.
TEST(Smooth, DecreasingTableGivesTheIncreasingResults) {
    std::ostringstream out, err;
    Io io(out, err);
    Vec x;
    for (int i = 0; i < 25; ++i) x.push_back(0.2 + 0.4 * i + 0.15 * std::sin(1.7 * i));
    const Vec y = rough_table(x);
    const Vec xr(x.rbegin(), x.rend()), yr(y.rbegin(), y.rend());
    Vec t;
    for (double v = 0.05; v < x.back() + 0.5; v += 0.0511) t.push_back(v);
    for (int m = 0; m <= 6; ++m) {
        for (int ibound : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << m << ", bound " << ibound);
            int mode_up = m, mode_down = m;
            const Vec up = run(io, x, y, t, mode_up, ibound);
            const Vec down = run(io, xr, yr, t, mode_down, ibound);
            for (std::size_t i = 0; i < t.size(); ++i)
                EXPECT_NEAR(up[i], down[i], kRounding * (1.0 + std::abs(up[i]))) << "t = " << t[i];
        }
    }
}

// With the bound on, an Akima value never leaves the range of its two
// bracketing ordinates; where the cubic overshoots, the straight line in the
// mode's coordinates replaces it. The rough table makes the cubic overshoot.
TEST(Smooth, BoundKeepsValuesBetweenTheBracketingOrdinates) {
    std::ostringstream out, err;
    Io io(out, err);
    Vec x;
    for (int i = 0; i < 30; ++i) x.push_back(0.5 + 0.3 * i + 0.1 * std::cos(2.3 * i));
    const Vec y = rough_table(x);
    Vec t;
    for (double v = x.front() + 1e-3; v < x.back(); v += 0.0097) t.push_back(v);
    for (int m = 0; m <= 3; ++m) {
        SCOPED_TRACE(testing::Message() << "mode " << m);
        int mode = m;
        const Vec free = run(io, x, y, t, mode, 0);
        const Vec bounded = run(io, x, y, t, mode, 1);
        int overshoots = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const auto b = std::size_t(std::upper_bound(x.begin(), x.end(), t[i]) - x.begin());
            const double ya = y[b - 1], yb = y[b];
            const double lo = std::min(ya, yb), hi = std::max(ya, yb);
            // exp(ln y) may land an ulp or so off y at the ends of the interval
            const double slack = kRounding * hi;
            EXPECT_GE(bounded[i], lo - slack) << "t = " << t[i];
            EXPECT_LE(bounded[i], hi + slack) << "t = " << t[i];
            if (free[i] < lo || free[i] > hi) {
                ++overshoots;
                const bool lnx = m == 1 || m == 3, lny = m >= 2;
                auto X = [&](double v) { return lnx ? std::log(v) : v; };
                auto Y = [&](double v) { return lny ? std::log(v) : v; };
                const double line = Y(ya) + (Y(yb) - Y(ya)) * (X(t[i]) - X(x[b - 1])) / (X(x[b]) - X(x[b - 1]));
                EXPECT_NEAR(lny ? std::exp(line) : line, bounded[i], kRounding * 10.0 * hi) << "t = " << t[i];
            } else {
                EXPECT_EQ(free[i], bounded[i]) << "t = " << t[i];
            }
        }
        EXPECT_GT(overshoots, 10);
    }
}

// A probed table point returns its ordinate exactly in every mode (no ln/exp
// round trip), and the mode stays as given for that point.
TEST(Smooth, ProbedTablePointReturnsItsOrdinateExactly) {
    std::ostringstream out, err;
    Io io(out, err);
    const Vec x = {0.3, 0.9, 1.4, 2.2, 3.0, 3.7, 4.1};
    const Vec y = {0.2, 0.1, 0.35, 7.1, 12.5, 0.05, 0.6};
    bool round_trip_differs = false;
    for (double v : y) round_trip_differs |= std::exp(std::log(v)) != v;
    ASSERT_TRUE(round_trip_differs) << "choose ordinates that ln/exp would change";
    const Vec t(x.begin() + 1, x.end() - 1);
    for (int m = 0; m <= 6; ++m) {
        int mode = m;
        EXPECT_EQ(Vec(y.begin() + 1, y.end() - 1), run(io, x, y, t, mode)) << "mode " << m;
        EXPECT_EQ(m, mode);
    }
}

// Where a logarithm would meet a value <= 0 among the points an output point
// uses, that point falls back; the next point starts again from the mode
// given, and the caller's variable keeps the mode of the last point.
TEST(Smooth, FallsBackPerPointAndWritesBackTheLastMode) {
    std::ostringstream out, err;
    Io io(out, err);
    // Akima window of an interval: 2 points below to 2 above. Point 3 is
    // non-positive in the cases that need it; an output point between x(9)
    // and x(10) has window 7..12 and never sees it.
    const Vec x0 = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0};
    const Vec y0 = tabulate(x0, [](double v) { return 1.0 + v * v; });
    const double near = 1.75, far = 4.8;  // windows 1..6 and 7..12
    struct Case {
        int mode;
        double x3, y3;  // replacements for point 3 (x3 keeps the order)
        double t;       // the output point that falls back
        int used;
    };
    const Case cases[] = {
        {1, 1.5, 3.25, -0.5, 0},  // t <= 0, extrapolated at the low end
        {2, 1.5, 0.0, near, 0},    {3, 1.5, -1.0, near, 1}, {3, -0.1, 3.25, near, 2},
        {3, -0.1, 0.0, near, 0},   {3, 1.5, 3.25, -0.5, 0}, {1, 1.5, 3.25, near, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", x3 " << c.x3 << ", y3 " << c.y3 << ", t " << c.t);
        Vec x = x0, y = y0;
        x[2] = c.x3;
        y[2] = c.y3;
        if (c.x3 <= 0.0) {  // keep the table increasing below the non-positive abscissa
            x[0] = -0.5;
            x[1] = -0.3;
        }
        // The falling-back point alone equals the fallback mode's value.
        const double want = run1(io, x, y, c.t, c.used);
        int mode = c.mode;
        Vec v = run(io, x, y, {far, c.t}, mode);
        EXPECT_EQ(c.used, mode);
        EXPECT_EQ(want, v[1]);
        EXPECT_EQ(run1(io, x, y, far, c.mode), v[0]);
        // In the other order the last point needs no fallback.
        mode = c.mode;
        v = run(io, x, y, {c.t, far}, mode);
        EXPECT_EQ(c.mode, mode);
        EXPECT_EQ(want, v[0]);
    }
    // The window reaches exactly two points beyond each bracketing point.
    struct Edge {
        int index;  // 1-based point made non-positive
        double t;
        int used;
    };
    for (Edge e : {Edge{1, near, 0}, Edge{6, near, 0}, Edge{7, near, 2}, Edge{7, far, 0}, Edge{12, far, 0},
                   Edge{6, far, 2}}) {
        Vec y = y0;
        y[std::size_t(e.index - 1)] = 0.0;
        int mode = 2;
        run(io, x0, y, {e.t}, mode);
        EXPECT_EQ(e.used, mode) << "point " << e.index << ", t " << e.t;
    }

    // Two-point logarithmic modes fall back to the straight line in (x, y).
    struct Linear {
        int mode;
        Vec x, y;
    };
    for (const Linear& c : {Linear{5, {-1.0, 2.0}, {1.0, 3.0}}, Linear{5, {1.0, 2.0}, {0.0, 3.0}},
                            Linear{6, {-1.0, 2.0}, {-1.0, 3.0}}}) {
        int mode = c.mode;
        EXPECT_DOUBLE_EQ(c.y[0] + (c.y[1] - c.y[0]) * (1.5 - c.x[0]) / (c.x[1] - c.x[0]), run(io, c.x, c.y, {1.5}, mode)[0]);
        EXPECT_EQ(4, mode);
    }
    // Between two equal abscissae (beyond a doubled end point) the law is flat.
    for (int m : {5, 6}) {
        int mode = m;
        EXPECT_DOUBLE_EQ(4.0, run(io, {1.0, 2.0, 2.0}, {1.0, 4.0, 9.0}, {2.5}, mode)[0]) << "mode " << m;
        EXPECT_EQ(m, mode);
    }
    int mode = 6;  // negative abscissae are fine for (x, ln y)
    EXPECT_NEAR(std::sqrt(2.0), run(io, {-1.0, 1.0}, {1.0, 2.0}, {0.0}, mode)[0], 1e-15);
    EXPECT_EQ(6, mode);
}

// Sorting puts the caller's table into increasing order and interpolates as
// for the sorted table.
TEST(Smooth, SortsTheCallersTable) {
    std::ostringstream out, err;
    Io io(out, err);
    Vec x = {2.0, 0.5, 3.0, 1.0, 2.5, 1.5}, y = {4.0, 0.25, 9.0, 1.0, 6.25, 2.25};
    const Vec t = {0.7, 1.2, 2.2, 2.9};
    Vec v(t.size());
    int mode = 0;
    smooth(io, x, y, 6, 6, 1, t, v, 4, 4, mode, 0);
    EXPECT_EQ((Vec{0.5, 1.0, 1.5, 2.0, 2.5, 3.0}), x);
    EXPECT_EQ((Vec{0.25, 1.0, 2.25, 4.0, 6.25, 9.0}), y);
    int mode2 = 0;
    EXPECT_EQ(run(io, x, y, t, mode2), v);
    EXPECT_EQ("", out.str());
}

// A table with doubled abscissae cannot be interpolated: each doubled value is
// reported, then the run stops with an error status, no result written.
TEST(Smooth, SortStopsOnEqualAbscissae) {
    std::ostringstream out, err;
    Io io(out, err);
    Vec x = {2.5, 1.25, 2.5, 4.0, 1.25, 3.0, 2.5}, y(7, 1.0);
    const Vec t = {1.5, 3.5};
    Vec v = {-7.0, -7.0};
    int mode = 4;
    EXPECT_EQ(1, stop_status([&] { smooth(io, x, y, 7, 7, 1, t, v, 2, 2, mode, 0); }));
    EXPECT_EQ(" 2 abcissa points are the same 1.25\n"
              " 2 abcissa points are the same 2.5\n"
              " 2 abcissa points are the same 2.5\n",
              out.str());
    EXPECT_EQ((Vec{-7.0, -7.0}), v);
}

// Too few points for the mode (4 for Akima, 2 for the straight lines) or an
// unknown mode: a message and a stop before anything is read or written.
TEST(Smooth, StopsOnTooShortTableOrUnknownMode) {
    struct Case {
        int n, mode;
        const char* message;
    };
    const Case cases[] = {
        {3, 0, " smooth:  n lt 4 for akima interpolation. will stop now\n"},
        {3, 3, " smooth:  n lt 4 for akima interpolation. will stop now\n"},
        {1, 4, " smooth:  n lt 2. will stop now\n"},
        {0, 6, " smooth:  n lt 2. will stop now\n"},
        {5, 7, " smooth:  mode 7 not in 0..6. will stop now\n"},
        {5, -1, " smooth:  mode -1 not in 0..6. will stop now\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        Io io(out, err);
        Vec x = {1.0, 2.0, 3.0, 4.0, 5.0}, y = {1.0, 2.0, 3.0, 4.0, 5.0};
        const Vec t = {1.5};
        Vec v = {-7.0};
        int mode = c.mode;
        auto xs = std::span(x).first(std::size_t(c.n)), ys = std::span(y).first(std::size_t(c.n));
        EXPECT_EQ(1, stop_status([&] { smooth(io, xs, ys, c.n, c.n, 0, t, v, 1, 1, mode, 0); }));
        EXPECT_EQ(c.message, out.str());
        EXPECT_EQ(-7.0, v[0]);
    }
    // The shortest tables work; no output point, nothing to do.
    std::ostringstream out, err;
    Io io(out, err);
    int mode = 4;
    EXPECT_DOUBLE_EQ(2.5, run(io, {1.0, 2.0}, {2.0, 3.0}, {1.5}, mode)[0]);
    mode = 0;
    EXPECT_TRUE(run(io, {1.0, 2.0}, {2.0, 3.0}, {}, mode).empty());
    EXPECT_EQ("", out.str());
}

}  // namespace
}  // namespace veskal
