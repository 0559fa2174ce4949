#include "numerics/spline.h"

#include <array>
#include <cmath>

#include "numerics/span1.h"
#include "parameter.h"

namespace veskal {

namespace {

// An end slope above this makes the end natural (callers pass 1e30).
constexpr double natural_slope = 9.9e29;

bool log_abscissa(int code) { return code % 2 == 1; }        // codes 1, 3, 5, 7
bool log_ordinate(int code) { return (code / 2) % 2 == 1; }  // codes 2, 3, 6, 7

// A coordinate code outside the table of codes is a caller's error with no
// sensible interpolant: say so and end the run rather than guess one.
void check_code(Io& io, const char* routine, int code) {
    if (code < 0 || code > 7) {
        io.print(6, routine, ":  coordinate code", code, "not in 0..7. will stop now");
        stop(io, 1);
    }
}

}  // namespace

void spline(Io& io, std::span<const double> xs, std::span<const double> ys, int n, double yp1, double ypn,
            std::span<double> y2s, int& code) {
    const Span1<const double> x(xs), y(ys);
    const Span1<double> y2(y2s);

    if (n > nmax) {
        io.print(6, "spline:  n gt nmax. will stop now");
        stop(io, 1);
    }
    // One point defines no interval; the end conditions would read outside the table.
    if (n < 2) {
        io.print(6, "spline:  n lt 2. will stop now");
        stop(io, 1);
    }
    check_code(io, "spline", code);

    // A straight-line code needs no curvatures; the evaluation never reads them.
    if (code >= 4) {
        for (int i = 1; i <= n; ++i) y2(i) = 0.0;
        return;
    }

    // A logarithm needs positive values: fall back to the linear coordinate
    // (abscissa first, then ordinate), and tell the caller which code was used.
    if (code == 1 || code == 3) {
        for (int i = 1; i <= n; ++i) {
            if (x(i) <= 0.0) {
                code -= 1;
                break;
            }
        }
    }
    if (code == 2 || code == 3) {
        for (int i = 1; i <= n; ++i) {
            if (y(i) <= 0.0) {
                code -= 2;
                break;
            }
        }
    }

    // Work storage: the table in the coordinates of the code, and the
    // right-hand sides of the tridiagonal sweep.
    std::array<double, nmax> xw_, yw_, uw_;
    const Span1<double> X(xw_), Y(yw_), u(uw_);
    for (int i = 1; i <= n; ++i) {
        X(i) = log_abscissa(code) ? std::log(x(i)) : x(i);
        Y(i) = log_ordinate(code) ? std::log(y(i)) : y(i);
    }

    // First end: natural, or clamped to the slope yp1
    if (yp1 > natural_slope) {
        y2(1) = 0.0;
        u(1) = 0.0;
    } else {
        y2(1) = -0.5;
        u(1) = (3.0 / (X(2) - X(1))) * ((Y(2) - Y(1)) / (X(2) - X(1)) - yp1);
    }

    // Forward sweep of the tridiagonal system of continuous first derivatives
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = (X(i) - X(i - 1)) / (X(i + 1) - X(i - 1));
        const double p = sig * y2(i - 1) + 2.0;
        y2(i) = (sig - 1.0) / p;
        u(i) = (6.0 * ((Y(i + 1) - Y(i)) / (X(i + 1) - X(i)) - (Y(i) - Y(i - 1)) / (X(i) - X(i - 1))) /
                    (X(i + 1) - X(i - 1)) -
                sig * u(i - 1)) /
               p;
    }

    // Last end: natural, or clamped to the slope ypn
    double qn = 0.0, un = 0.0;
    if (!(ypn > natural_slope)) {
        qn = 0.5;
        un = (3.0 / (X(n) - X(n - 1))) * (ypn - (Y(n) - Y(n - 1)) / (X(n) - X(n - 1)));
    }
    y2(n) = (un - qn * u(n - 1)) / (qn * y2(n - 1) + 1.0);

    // Back substitution
    for (int k = n - 1; k >= 1; --k) y2(k) = y2(k) * y2(k + 1) + u(k);
}

int splint_bracket(std::span<const double> xas, int n, double x, int& lo, int& hi) {
    const Span1<const double> xa(xas);
    lo = 1;
    hi = n;
    const bool ascending = xa(n) > xa(1);
    while (hi - lo > 1) {
        const int k = (hi + lo) / 2;
        if (xa(k) == x) return k;
        const bool above = xa(k) > x;
        if (ascending ? above : !above)
            hi = k;
        else
            lo = k;
    }
    return 0;
}

void splint(Io& io, std::span<const double> xas, std::span<const double> yas, std::span<const double> y2as, int n,
            double x, double& y, int code) {
    const Span1<const double> xa(xas), ya(yas), y2a(y2as);

    check_code(io, "splint", code);
    // Fewer than two points bracket nothing: the zero-width interval's stop,
    // taken before any element is read.
    if (n < 2) {
        io.print(23, " bad xa input");
        stop(io, 1);
    }

    // Bracket x by bisection; a probed knot hit exactly gives its ordinate as
    // it stands.
    int lo, hi;
    if (const int k = splint_bracket(xas, n, x, lo, hi)) {
        y = ya(k);
        return;
    }

    const bool lnx = log_abscissa(code), lny = log_ordinate(code);
    const double h = lnx ? std::log(xa(hi)) - std::log(xa(lo)) : xa(hi) - xa(lo);
    if (h == 0.0) {
        io.print(23, " bad xa input");
        stop(io, 1);
    }
    double a, b;
    if (lnx) {
        a = std::log(xa(hi) / x) / h;
        b = std::log(x / xa(lo)) / h;
    } else {
        a = (xa(hi) - x) / h;
        b = (x - xa(lo)) / h;
    }
    const double ylo = lny ? std::log(ya(lo)) : ya(lo);
    const double yhi = lny ? std::log(ya(hi)) : ya(hi);

    // Y = A*Y(lo) + B*Y(hi) + h^2*((A^3 - A)*d2(lo) + (B^3 - B)*d2(hi))/6, the
    // cubic term left out for the straight-line codes
    double yv;
    if (code >= 4)
        yv = a * ylo + b * yhi;
    else
        yv = a * ylo + b * yhi + h * h * ((a * a * a - a) * y2a(lo) + (b * b * b - b) * y2a(hi)) / 6.0;
    y = lny ? std::exp(yv) : yv;
}

void splset(Io& io, std::span<const double> xs, std::span<const double> ys, std::span<double> cs, int n) {
    const Span1<const double> x(xs), y(ys);
    const Span1<double> c(cs);

    // The work storage holds nmax points, and the two not-a-knot end
    // conditions need two intervals at each end.
    if (n > nmax) {
        io.print(6, "splset:  n gt nmax. will stop now");
        stop(io, 1);
    }
    if (n < 4) {
        io.print(6, "splset:  n lt 4. will stop now");
        stop(io, 1);
    }

    std::array<double, nmax> h_, g_, d_, r_, diag_, upper_, lower_, rhs_, m_;
    const Span1<double> h(h_), g(g_), d(d_), r(r_), diag(diag_), upper(upper_), lower(lower_), rhs(rhs_), M(m_);

    // Interval widths, their sixths, secant slopes and the jumps of the slopes
    for (int i = 1; i <= n - 1; ++i) {
        h(i) = x(i + 1) - x(i);
        g(i) = h(i) / 6.0;
        d(i) = (y(i + 1) - y(i)) / h(i);
    }
    for (int i = 1; i <= n - 2; ++i) r(i) = d(i + 1) - d(i);

    // Continuity of the first derivative at the interior knots i = 2 .. n-1:
    //   g(i-1)*M(i-1) + 2*(g(i-1) + g(i))*M(i) + g(i)*M(i+1) = r(i-1)
    for (int i = 2; i <= n - 1; ++i) {
        lower(i) = g(i - 1);
        diag(i) = 2.0 * (g(i - 1) + g(i));
        upper(i) = g(i);
        rhs(i) = r(i - 1);
    }
    // Not-a-knot ends: M(1) = (1 + a)*M(2) - a*M(3), a = h(1)/h(2), and
    // M(n) = (1 + b)*M(n-1) - b*M(n-2), b = h(n-1)/h(n-2), put into the first
    // and the last interior equation.
    const double ea = h(1) / h(2);
    const double eb = h(n - 1) / h(n - 2);
    diag(2) = 2.0 * (g(1) + g(2)) + g(1) * (1.0 + ea);
    upper(2) = g(2) - ea * g(1);
    diag(n - 1) = 2.0 * (g(n - 2) + g(n - 1)) + g(n - 1) * (1.0 + eb);
    lower(n - 1) = g(n - 2) - eb * g(n - 1);

    // The system is strictly diagonally dominant: elimination without pivoting
    for (int i = 3; i <= n - 1; ++i) {
        const double w = lower(i) / diag(i - 1);
        diag(i) = diag(i) - w * upper(i - 1);
        rhs(i) = rhs(i) - w * rhs(i - 1);
    }
    M(n - 1) = rhs(n - 1) / diag(n - 1);
    for (int i = n - 2; i >= 2; --i) M(i) = (rhs(i) - upper(i) * M(i + 1)) / diag(i);
    M(1) = (1.0 + ea) * M(2) - ea * M(3);
    M(n) = (1.0 + eb) * M(n - 1) - eb * M(n - 2);

    // Coefficients of each interval's piece
    for (int i = 1; i <= n - 1; ++i) {
        const int k = 4 * (i - 1);
        c(k + 1) = M(i) / (6.0 * h(i));
        c(k + 2) = M(i + 1) / (6.0 * h(i));
        c(k + 3) = y(i) / h(i) - M(i) * h(i) / 6.0;
        c(k + 4) = y(i + 1) / h(i) - M(i + 1) * h(i) / 6.0;
    }
}

}  // namespace veskal
