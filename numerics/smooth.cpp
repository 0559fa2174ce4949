#include "numerics/smooth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/span1.h"

namespace veskal {

namespace {

// Node slope at a point from the slopes m1..m4 of the four segments around it,
// in order of increasing abscissa (Akima 1970):
//   s = (m2*|m4 - m3| + m3*|m2 - m1|)/(|m4 - m3| + |m2 - m1|),
// and where both weights vanish (m1 = m2, m3 = m4) the mean of m2 and m3.
double akima_slope(double m1, double m2, double m3, double m4) {
    if (m1 == m2 && m3 == m4) return (m2 + m3) / 2.0;
    const double w2 = std::abs(m4 - m3), w3 = std::abs(m2 - m1);
    return (m2 * w2 + m3 * w3) / (w2 + w3);
}

}  // namespace

void smooth(Io& io, std::span<double> xs, std::span<double> ys, int n, int /*ndim*/, int isort,
            std::span<const double> xouts, std::span<double> youts, int nout, int /*noutdim*/, int& mode,
            int ibound) {
    const Span1<double> x(xs), y(ys), yout(youts);
    const Span1<const double> xout(xouts);

    // Selection sort into increasing abscissae, ordinates carried along; every
    // doubled abscissa is reported. A table with one is unusable: the run stops.
    if (isort != 0) {
        bool doubled = false;
        for (int i = 1; i <= n; ++i) {
            int imin = i;
            for (int j = i + 1; j <= n; ++j)
                if (x(j) < x(imin)) imin = j;
            if (imin != i) {
                std::swap(x(i), x(imin));
                std::swap(y(i), y(imin));
            }
            if (i >= 2 && x(i) == x(i - 1)) {
                io.print(6, "2 abcissa points are the same", x(i));
                doubled = true;
            }
        }
        if (doubled) stop(io, 1);
    }
    if (nout <= 0) return;

    // A mode outside the table, or too few points for it (the Akima slopes at
    // the second point need three segments), would read outside the table.
    const int mode_in = mode;
    if (mode_in < 0 || mode_in > 6) {
        io.print(6, "smooth:  mode", mode_in, "not in 0..6. will stop now");
        stop(io, 1);
    }
    if (mode_in <= 3 && n < 4) {
        io.print(6, "smooth:  n lt 4 for akima interpolation. will stop now");
        stop(io, 1);
    }
    if (n < 2) {
        io.print(6, "smooth:  n lt 2. will stop now");
        stop(io, 1);
    }

    const bool increasing = x(n) > x(1);
    const int step = increasing ? 1 : -1;  // index step towards larger abscissae

    for (int j = 1; j <= nout; ++j) {
        mode = mode_in;
        const double t = xout(j);

        // Bracket t by bisection; a probed table point hit exactly gives its ordinate.
        int lo = 1, hi = n;
        bool hit = false;
        while (hi - lo > 1) {
            const int k = (hi + lo) / 2;
            if (x(k) == t) {
                yout(j) = y(k);
                hit = true;
                break;
            }
            // x(k) <= t moves the end with the smaller abscissae to k
            const bool below = x(k) <= t;
            if (increasing ? below : !below)
                lo = k;
            else
                hi = k;
        }
        if (hit) continue;
        // a: the bracketing point with the smaller abscissa, b: with the larger
        const int a = increasing ? lo : hi;
        const int b = increasing ? hi : lo;

        // Two-point laws: a straight line in (ln x, ln y) or (x, ln y) where the
        // logarithms exist, else in (x, y).
        if (mode == 5 || mode == 6) {
            const bool positive = y(a) > 0.0 && y(b) > 0.0 && (mode == 6 || (x(a) > 0.0 && x(b) > 0.0));
            if (positive) {
                double d, u;
                if (mode == 5) {
                    d = std::log(x(b)) - std::log(x(a));
                    u = std::log(t) - std::log(x(a));
                } else {
                    d = x(b) - x(a);
                    u = t - x(a);
                }
                const double s = d == 0.0 ? 0.0 : (std::log(y(b)) - std::log(y(a))) / d;
                yout(j) = std::exp(std::log(y(a)) + u * s);
                continue;
            }
            mode = 4;
        }
        if (mode == 4) {
            yout(j) = y(a) + (y(b) - y(a)) * (t - x(a)) / (x(b) - x(a));
            continue;
        }

        // Akima cubic. Its window: two points below a to two above b, within the table.
        const int wlo = std::max(1, std::min(lo, hi) - 2);
        const int whi = std::min(n, std::max(lo, hi) + 2);
        auto any_nonpositive = [&](const Span1<double>& v) {
            for (int i = wlo; i <= whi; ++i)
                if (v(i) <= 0.0) return true;
            return false;
        };
        if (mode == 1) {
            if (t <= 0.0 || any_nonpositive(x)) mode = 0;
        } else if (mode == 2) {
            if (any_nonpositive(y)) mode = 0;
        } else if (mode == 3) {
            if (t <= 0.0) {
                mode = 0;
            } else {
                if (any_nonpositive(x)) mode = 2;
                if (any_nonpositive(y)) mode = (mode == 2) ? 0 : 1;
            }
        }
        const bool lnx = mode == 1 || mode == 3;
        const bool lny = mode == 2 || mode == 3;
        auto X = [&](int i) { return lnx ? std::log(x(i)) : x(i); };
        auto Y = [&](int i) { return lny ? std::log(y(i)) : y(i); };
        auto inside = [&](int i) { return i >= 1 && i <= n; };
        // Slope of the segment from point q to the next point in abscissa
        auto segment = [&](int q) { return (Y(q + step) - Y(q)) / (X(q + step) - X(q)); };

        // Node slope at point p from the four segments around it; those that
        // leave the table are extended linearly from the ones inside.
        auto node_slope = [&](int p) {
            const bool k1 = inside(p - 2 * step), k2 = inside(p - step);
            const bool k3 = inside(p + step), k4 = inside(p + 2 * step);
            double m1 = k1 ? segment(p - 2 * step) : 0.0;
            double m2 = k2 ? segment(p - step) : 0.0;
            double m3 = k3 ? segment(p) : 0.0;
            double m4 = k4 ? segment(p + step) : 0.0;
            if (!k2) {  // m3, m4 known
                m2 = 2.0 * m3 - m4;
                m1 = 3.0 * m3 - 2.0 * m4;
            } else if (!k1) {  // m2, m3, m4 known
                m1 = 2.0 * m2 - m3;
            } else if (!k3) {  // m1, m2 known
                m3 = 2.0 * m2 - m1;
                m4 = 3.0 * m2 - 2.0 * m1;
            } else if (!k4) {  // m1, m2, m3 known
                m4 = 2.0 * m3 - m2;
            }
            return akima_slope(m1, m2, m3, m4);
        };
        const double sa = node_slope(a);
        const double sb = node_slope(b);

        // Hermite cubic between a and b with the node slopes sa, sb:
        //   Y = Y0 + sa*U + ((3*dY/D - 2*sa - sb)/D)*U^2 + ((sa + sb - 2*dY/D)/D^2)*U^3
        const double d = X(b) - X(a);
        const double u = (lnx ? std::log(t) : t) - X(a);
        const double dy = Y(b) - Y(a);
        const double y0 = Y(a);
        const double yv = y0 + sa * u + ((3.0 * dy / d - 2.0 * sa - sb) / d) * (u * u) +
                          ((sa + sb - 2.0 * dy / d) / (d * d)) * (u * u * u);
        double v = lny ? std::exp(yv) : yv;

        // Overshoot bound: a value beyond both bracketing ordinates takes the
        // straight-line value in the same coordinates.
        if (ibound != 0) {
            const double line = lny ? std::exp(y0 + dy * u / d) : y0 + dy * u / d;
            if (v < y(a) && v < y(b)) v = line;
            if (v > y(a) && v > y(b)) v = line;
        }
        yout(j) = v;
    }
}

}  // namespace veskal
