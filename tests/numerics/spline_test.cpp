#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "farray.h"
#include "io/io.h"
#include "numerics/spline.h"
#include "parameter.h"
#include "support/scratch.h"

namespace veskal {
namespace {

using Vec = std::vector<double>;

// The spline reproduces these functions exactly in exact arithmetic; what is
// left is rounding in the tridiagonal sweep, relative to the function's scale.
constexpr double kRounding = 1e-12;
constexpr double kNatural = 1e30;  // an end slope that selects a natural end

// Uneven, positive abscissae (the logarithmic codes need x > 0), and points to
// evaluate at: inside every interval, on the knots, and beyond both ends.
const Vec kX = {0.2, 0.5, 1.1, 1.3, 2.0, 2.9, 3.4, 4.6};
Vec probe_points() {
    Vec t;
    for (double v = 0.12; v < 5.2; v += 0.0917) t.push_back(v);
    for (double v : kX) t.push_back(v);
    return t;
}

template <class F>
Vec tabulate(const Vec& x, F f) {
    Vec y;
    for (double v : x) y.push_back(f(v));
    return y;
}

// Builds the spline of (x, y) and evaluates it at t; `code` as the caller's variable.
struct Interp {
    Io& io;
    Vec x, y, d2;
    int code;
    Interp(Io& io_, Vec x_, Vec y_, double yp1, double ypn, int code_)
        : io(io_), x(std::move(x_)), y(std::move(y_)), d2(x.size(), -99.0), code(code_) {
        spline(io, x, y, int(x.size()), yp1, ypn, d2, code);
    }
    double operator()(double t) const {
        double v = 0.0;
        splint(io, x, y, d2, int(x.size()), t, v, code);
        return v;
    }
};

void expect_close(double want, double got, double scale, const char* what, double t) {
    EXPECT_NEAR(want, got, kRounding * scale) << what << " at t = " << t;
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

// A cubic with its derivative.
struct Cubic {
    double c0, c1, c2, c3;
    double operator()(double s) const { return c0 + s * (c1 + s * (c2 + s * c3)); }
    double slope(double s) const { return c1 + s * (2.0 * c2 + s * 3.0 * c3); }
};

// With the exact end slopes dY/dX, the clamped spline in the coordinates of
// each code is the cubic itself: y = p(x), p(ln x), exp p(x), exp p(ln x).
TEST(Spline, ClampedEndsReproduceACubicInTheCoordinatesOfEachCode) {
    std::ostringstream out, err;
    Io io(out, err);
    const Cubic cubics[] = {{1.0, -2.0, 0.5, 0.25}, {-3.0, 0.0, 0.0, -0.1}, {0.7, 1.3, -0.9, 0.0}};
    for (const Cubic& p : cubics) {
        for (int code = 0; code <= 3; ++code) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", cubic " << p.c0 << " " << p.c1 << " " << p.c2
                                            << " " << p.c3);
            const bool lnx = code % 2 == 1, lny = code >= 2;
            auto X = [&](double x) { return lnx ? std::log(x) : x; };
            auto f = [&](double x) { return lny ? std::exp(p(X(x))) : p(X(x)); };
            Interp s(io, kX, tabulate(kX, f), p.slope(X(kX.front())), p.slope(X(kX.back())), code);
            ASSERT_EQ(code, s.code);
            for (double t : probe_points()) {
                // exp of the cubic: the rounding of ln y scales with the value
                const double scale = lny ? std::abs(f(t)) * (1.0 + std::abs(p(X(t)))) : 1.0 + std::abs(f(t));
                expect_close(f(t), s(t), 10.0 * scale, "cubic", t);
            }
        }
    }
}

// Natural ends reproduce what is a straight line in the coordinates of the
// code: a line, a logarithmic law, an exponential, a power law.
TEST(Spline, NaturalEndsReproduceAStraightLineInTheCoordinatesOfEachCode) {
    std::ostringstream out, err;
    Io io(out, err);
    struct Case {
        int code;
        const char* what;
        std::function<double(double)> f;
    };
    const Case cases[] = {
        {0, "line", [](double x) { return 2.5 - 1.75 * x; }},
        {1, "logarithmic law", [](double x) { return 0.3 + 1.2 * std::log(x); }},
        {2, "exponential", [](double x) { return 3.0 * std::exp(-0.8 * x); }},
        {3, "power law", [](double x) { return 0.5 * std::pow(x, -2.3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Interp s(io, kX, tabulate(kX, c.f), kNatural, kNatural, c.code);
        ASSERT_EQ(c.code, s.code);
        for (double t : probe_points()) expect_close(c.f(t), s(t), 10.0 * (1.0 + std::abs(c.f(t))), c.what, t);
    }
}

// The straight-line codes join the two bracketing points by a straight line
// in their coordinates (and extend the end line beyond the table); they leave
// the code alone and the curvatures at zero.
TEST(Splint, StraightLineCodesReproduceTheirLaws) {
    std::ostringstream out, err;
    Io io(out, err);
    struct Case {
        int code;
        const char* what;
        std::function<double(double)> f;
    };
    const Case cases[] = {
        {4, "line", [](double x) { return -0.4 + 3.0 * x; }},
        {5, "logarithmic law", [](double x) { return 2.0 - 0.7 * std::log(x); }},
        {6, "exponential", [](double x) { return 1.5e3 * std::exp(1.1 * x); }},
        {7, "power law", [](double x) { return 4.0 * std::pow(x, 1.7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Interp s(io, kX, tabulate(kX, c.f), 0.0, 0.0, c.code);
        EXPECT_EQ(c.code, s.code);
        for (double d : s.d2) EXPECT_EQ(0.0, d);
        for (double t : probe_points()) expect_close(c.f(t), s(t), 10.0 * (1.0 + std::abs(c.f(t))), c.what, t);
    }
    // Between two points that are not on one law, the value is the chord.
    Interp s(io, {1.0, 2.0, 4.0}, {0.0, 10.0, 30.0}, 0.0, 0.0, 4);
    EXPECT_DOUBLE_EQ(2.5, s(1.25));
    EXPECT_DOUBLE_EQ(20.0, s(3.0));
    EXPECT_DOUBLE_EQ(-10.0, s(0.0));
    EXPECT_DOUBLE_EQ(40.0, s(5.0));
}

// Worked by hand: through (0,0), (1,1), (2,0) with natural ends the middle
// curvature solves (2/3)*M2 = -2, so M2 = -3, and at x = 0.5 (A = B = 1/2)
// the value is 1/2 + (1/8 - 1/2)*(-3)/6 = 0.6875. With n = 2 and natural
// ends the curvatures vanish and the spline is the chord.
TEST(Spline, MatchesHandWorkedNaturalSplines) {
    std::ostringstream out, err;
    Io io(out, err);
    Interp s(io, {0.0, 1.0, 2.0}, {0.0, 1.0, 0.0}, kNatural, kNatural, 0);
    EXPECT_EQ(0.0, s.d2[0]);
    EXPECT_DOUBLE_EQ(-3.0, s.d2[1]);
    EXPECT_EQ(0.0, s.d2[2]);
    EXPECT_DOUBLE_EQ(0.6875, s(0.5));
    EXPECT_DOUBLE_EQ(0.6875, s(1.5));

    Interp two(io, {1.0, 3.0}, {5.0, 2.0}, kNatural, kNatural, 0);
    EXPECT_EQ(0.0, two.d2[0]);
    EXPECT_EQ(0.0, two.d2[1]);
    EXPECT_DOUBLE_EQ(3.5, two(2.0));
    EXPECT_DOUBLE_EQ(6.5, two(0.0));
}

// An end slope of exactly 9.9e29 is a prescribed slope (the first curvature
// is then far from zero); only a larger one makes the end natural.
TEST(Spline, NaturalEndOnlyAboveThreshold) {
    std::ostringstream out, err;
    Io io(out, err);
    Interp natural(io, kX, tabulate(kX, [](double x) { return x * x; }), kNatural, 9.9e29 * 1.0000001, 0);
    EXPECT_EQ(0.0, natural.d2.front());
    EXPECT_EQ(0.0, natural.d2.back());
    Interp prescribed(io, kX, tabulate(kX, [](double x) { return x * x; }), 9.9e29, 9.9e29, 0);
    EXPECT_GT(std::abs(prescribed.d2.front()), 1e28);
    EXPECT_GT(std::abs(prescribed.d2.back()), 1e28);
}

// The same points in descending order, with the end slopes exchanged, give
// the same spline: the bracketing and the sweep are direction-blind.
TEST(Spline, DescendingTableGivesTheAscendingResults) {
    std::ostringstream out, err;
    Io io(out, err);
    auto f = [](double x) { return std::sin(2.0 * x) + 0.2 * x * x + 1.5; };  // positive, not a cubic
    const Vec y = tabulate(kX, f);
    const Vec xr(kX.rbegin(), kX.rend()), yr(y.rbegin(), y.rend());
    struct Ends { double first, last; };
    for (int code = 0; code <= 7; ++code) {
        for (Ends e : {Ends{0.8, -1.3}, Ends{kNatural, kNatural}, Ends{kNatural, 0.4}}) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", slopes " << e.first << " " << e.last);
            Interp up(io, kX, y, e.first, e.last, code);
            Interp down(io, xr, yr, e.last, e.first, code);
            for (double t : probe_points()) expect_close(up(t), down(t), 10.0 * (1.0 + std::abs(up(t))), "", t);
        }
    }
}

// The code is lowered where a logarithm would meet a value <= 0, and written
// back; the curvatures are those of the code used. Codes 0 and 4..7 are left
// as they are.
TEST(Spline, LowersTheCodeAndWritesItBack) {
    std::ostringstream out, err;
    Io io(out, err);
    struct Case {
        int code;
        bool zero_x, zero_y;
        int used;
    };
    const Case cases[] = {
        {1, true, false, 0}, {1, false, true, 1}, {2, false, true, 0}, {2, true, false, 2},
        {3, false, true, 1}, {3, true, false, 2}, {3, true, true, 0},  {3, false, false, 3},
        {0, true, true, 0},  {5, true, true, 5},  {6, false, true, 6}, {7, true, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", zero x " << c.zero_x << ", zero y " << c.zero_y);
        Vec x = {0.5, 1.0, 2.0, 3.5, 5.0}, y = {4.0, 2.5, 1.0, 0.6, 0.3};
        if (c.zero_x) x[0] = 0.0;
        if (c.zero_y) y[3] = -0.2;
        Interp got(io, x, y, 0.3, kNatural, c.code);
        EXPECT_EQ(c.used, got.code);
        if (c.used <= 3) {
            Interp direct(io, x, y, 0.3, kNatural, c.used);
            EXPECT_EQ(direct.d2, got.d2);
        }
    }
}

// A probed knot returns its ordinate as it stands, with no ln/exp round trip
// in the logarithmic codes.
TEST(Splint, ProbedKnotReturnsItsOrdinateExactly) {
    std::ostringstream out, err;
    Io io(out, err);
    const Vec x = {0.3, 0.9, 1.4, 2.2, 3.0, 3.7, 4.1};
    const Vec y = {0.2, 0.1, 0.35, 7.1, 12.5, 0.05, 0.6};
    bool round_trip_differs = false;
    for (double v : y) round_trip_differs |= std::exp(std::log(v)) != v;
    ASSERT_TRUE(round_trip_differs) << "choose ordinates that ln/exp would change";
    for (int code = 0; code <= 7; ++code) {
        Interp s(io, x, y, kNatural, kNatural, code);
        for (int k = 2; k <= 6; ++k) EXPECT_EQ(y[k - 1], s(x[k - 1])) << "code " << code << ", knot " << k;
    }
}

// The work storage holds nmax = 487 points: a table of 487 works, one of 488
// stops with its message before anything is written.
TEST(Spline, HoldsNmaxPointsAndStopsBeyond) {
    std::ostringstream out, err;
    Io io(out, err);
    const Cubic p{0.5, -1.0, 0.3, 0.02};
    Vec x(nmax), y(nmax);
    for (int i = 0; i < nmax; ++i) {
        x[i] = -3.0 + 6.0 * std::pow(double(i) / (nmax - 1), 1.3);  // uneven
        y[i] = p(x[i]);
    }
    Interp s(io, x, y, p.slope(x.front()), p.slope(x.back()), 0);
    // inside the table only: the end intervals are short, and extending them
    // far magnifies rounding by the cube of the distance
    for (double t = -3.0; t < 3.0; t += 0.0731) expect_close(p(t), s(t), 100.0 * (1.0 + std::abs(p(t))), "cubic", t);
    EXPECT_EQ("", out.str());

    Vec d2(nmax, -7.0);
    int code = 0;
    EXPECT_EQ(1, stop_status([&] { spline(io, x, y, nmax + 1, 0.0, 0.0, d2, code); }));
    EXPECT_EQ(" spline:  n gt nmax. will stop now\n", out.str());
    for (double d : d2) EXPECT_EQ(-7.0, d);
}

// Fewer than two points, or an unknown code: a message and a stop, before
// anything outside the table is read or written.
TEST(Spline, StopsOnTooFewPointsOrUnknownCode) {
    struct Case {
        int n, code;
        const char* message;
    };
    const Case cases[] = {
        {1, 0, " spline:  n lt 2. will stop now\n"},
        {0, 2, " spline:  n lt 2. will stop now\n"},
        {3, 8, " spline:  coordinate code 8 not in 0..7. will stop now\n"},
        {3, -1, " spline:  coordinate code -1 not in 0..7. will stop now\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        Io io(out, err);
        Vec x = {1.0, 2.0, 3.0}, y = {1.0, 4.0, 9.0}, d2(3, -7.0);
        int code = c.code;
        EXPECT_EQ(1, stop_status([&] { spline(io, std::span(x).first(std::size_t(c.n)), y, c.n, 0.0, 0.0, d2, code); }));
        EXPECT_EQ(c.message, out.str());
        EXPECT_EQ(c.code, code);
    }
}

// Two equal abscissae around the evaluation point, or a one-point table:
// " bad xa input" goes to the listing file only, then the run stops.
TEST(Splint, ZeroWidthIntervalStopsWithMessageOnListingFile) {
    struct Case {
        Vec x;
        int code;
        double t;
    };
    const Case cases[] = {
        // The end points are never probed, so t beyond a doubled end point
        // brackets the zero-width interval.
        {{2.0, 2.0, 3.0}, 0, 1.5},
        {{2.0, 2.0, 3.0}, 1, 1.0},
        {{1.0, 3.0, 3.0}, 4, 4.0},
        {{3.0, 3.0, 1.0}, 2, 3.5},  // descending
        {{2.0}, 0, 2.0},            // one point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", n " << c.x.size());
        test::ScratchDir dir;
        std::ostringstream out, err;
        {
            Io io(out, err);
            io.open(23, "profil.dat");
            const int n = int(c.x.size());
            Vec y(c.x.size(), 1.0), d2(c.x.size(), 0.0);
            double v = -5.0;
            EXPECT_EQ(1, stop_status([&] { splint(io, c.x, y, d2, n, c.t, v, c.code); }));
            EXPECT_EQ(-5.0, v);
        }
        EXPECT_EQ("  bad xa input\n", test::slurp("profil.dat"));
        EXPECT_EQ("", out.str());
        EXPECT_EQ("", err.str());
    }
}

// A caller array of the program's fixed-size kind is taken as it stands.
TEST(Splint, TakesFixedSizeArrays) {
    std::ostringstream out, err;
    Io io(out, err);
    FArray1<double, 101> x{}, y{}, d2{};
    for (int i = 1; i <= 5; ++i) {
        x(i) = double(i);
        y(i) = 2.0 * i;
    }
    int code = 0;
    spline(io, x, y, 5, kNatural, kNatural, d2, code);
    double v = 0.0;
    splint(io, x, y, d2, 5, 3.5, v, code);
    EXPECT_DOUBLE_EQ(7.0, v);
}

// Evaluates interval i's piece of the coefficient table at t.
double piece(const Vec& x, const Vec& c, int i, double t) {
    const double* k = &c[4 * (i - 1)];
    const double l = x[i] - t, r = t - x[i - 1];
    return k[0] * l * l * l + k[1] * r * r * r + k[2] * l + k[3] * r;
}

// The not-a-knot spline of a cubic's values is the cubic, on uneven spacing,
// ascending or descending, from 4 points to nmax.
TEST(Splset, ReproducesACubicOnUnevenSpacing) {
    std::ostringstream out, err;
    Io io(out, err);
    const Cubic p{-1.0, 0.4, 2.0, -0.6};
    for (int n : {4, 5, 9, nmax}) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n " << n << (descending ? ", descending" : ", ascending"));
            Vec x(n);
            for (int i = 0; i < n; ++i) x[i] = -1.5 + 3.5 * std::pow(double(i) / (n - 1), 1.4) + 0.01 * std::sin(7.0 * i);
            if (descending) x = Vec(x.rbegin(), x.rend());
            const Vec y = tabulate(x, p);
            Vec c(4 * (n - 1), -99.0);
            splset(io, x, y, c, n);
            for (int i = 1; i <= n - 1; ++i) {
                for (double w : {0.0, 0.2, 0.5, 0.9, 1.0}) {
                    const double t = x[i - 1] + w * (x[i] - x[i - 1]);
                    expect_close(p(t), piece(x, c, i, t), 100.0 * (1.0 + std::abs(p(t))), "cubic", t);
                }
            }
        }
    }
}

// On any table each piece passes through its two points, and the first two
// pieces (and the last two) are one cubic: the not-a-knot ends.
TEST(Splset, InterpolatesAndHasNoKnotAtTheSecondPoints) {
    std::ostringstream out, err;
    Io io(out, err);
    const Vec x = {0.0, 0.3, 1.0, 1.6, 2.0, 3.1};
    const Vec y = {1.0, -0.5, 2.0, 0.7, 0.7, 4.0};
    const int n = int(x.size());
    Vec c(4 * (n - 1));
    splset(io, x, y, c, n);
    for (int i = 1; i <= n - 1; ++i) {
        EXPECT_NEAR(y[i - 1], piece(x, c, i, x[i - 1]), 1e-14) << "left end of interval " << i;
        EXPECT_NEAR(y[i], piece(x, c, i, x[i]), 1e-14) << "right end of interval " << i;
    }
    for (double t : {0.4, 0.7, 0.95}) EXPECT_NEAR(piece(x, c, 2, t), piece(x, c, 1, t), 1e-12) << t;
    for (double t : {1.7, 1.85, 1.99}) EXPECT_NEAR(piece(x, c, 4, t), piece(x, c, 5, t), 1e-12) << t;
    // Continuous first derivative at an interior knot (the spline's defining
    // condition), by one-sided differences of the two neighbouring pieces.
    const double e = 1e-6;
    const double left = (piece(x, c, 2, 1.0) - piece(x, c, 2, 1.0 - e)) / e;
    const double right = (piece(x, c, 3, 1.0 + e) - piece(x, c, 3, 1.0)) / e;
    EXPECT_NEAR(left, right, 1e-4);
}

TEST(Splset, StopsOutsideFourToNmaxPoints) {
    struct Case {
        int n;
        const char* message;
    };
    for (Case c : {Case{3, " splset:  n lt 4. will stop now\n"}, Case{nmax + 1, " splset:  n gt nmax. will stop now\n"}}) {
        std::ostringstream out, err;
        Io io(out, err);
        Vec x(std::size_t(c.n)), y(std::size_t(c.n), 1.0), coef(4 * nmax, -7.0);
        for (int i = 0; i < c.n; ++i) x[i] = i;
        EXPECT_EQ(1, stop_status([&] { splset(io, x, y, coef, c.n); }));
        EXPECT_EQ(c.message, out.str());
        for (double v : coef) EXPECT_EQ(-7.0, v);
    }
}

}  // namespace
}  // namespace veskal
