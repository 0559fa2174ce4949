#include "numerics/slitavg.h"

#include <cmath>

#include "numerics/span1.h"

namespace veskal {

namespace {

// The spectrum at t: the straight line through the points of the interval
// that holds t, the first or last interval continued outside the data.
double line_at(const Span1<const double>& x, const Span1<const double>& y, int n, double t) {
    int k = 1;
    while (k < n - 1 && x(k + 1) <= t) ++k;
    return y(k) + (y(k + 1) - y(k)) * ((t - x(k)) / (x(k + 1) - x(k)));
}

}  // namespace

double slitavg(Io& io, std::span<const double> xs, std::span<const double> ys, int n, double center,
               double width, int slittype) {
    if (slittype != 0 && slittype != 1) {
        io.print(6, "slitavg: slittype", slittype, "is neither 0 (rectangle) nor 1 (triangle); average set to 0");
        return 0.0;
    }
    if (!(width > 0.0)) {
        io.print(6, "slitavg: slit width", width, "is not above 0; average set to 0");
        return 0.0;
    }
    const Span1<const double> x(xs), y(ys);
    const bool triangle = slittype == 1;
    const double lo = triangle ? center - width : center - width / 2.0;
    const double hi = triangle ? center + width : center + width / 2.0;
    if (n < 2 || x(n) < lo || x(1) > hi) {
        io.print(6, "center wavelength not in the data range");
        return 0.0;
    }
    const double peak = 1.0 / width;
    auto weight = [&](double t) { return triangle ? (1.0 - std::abs(center - t) / width) / width : peak; };

    // Between neighbouring nodes (the slit limits, the data points inside the
    // slit and, for the triangle, its centre) both spectrum and weight
    // are straight lines, and the integral of their product over [a, b] is
    //   (b - a)/6 (wa (2 ya + yb) + wb (ya + 2 yb)),
    // exact for a slit of any width, narrower than the data spacing too.
    // The triangle's weight is 0 at its limits, set so rather than evaluated.
    double a = lo, ya = line_at(x, y, n, lo), wa = triangle ? 0.0 : peak;
    int k = 1;
    while (k <= n && x(k) <= lo) ++k;
    bool centre_ahead = triangle;
    double sum = 0.0;
    for (;;) {
        double b, yb, wb;
        const bool point_ahead = k <= n && x(k) < hi;
        if (centre_ahead && (!point_ahead || center <= x(k))) {
            b = center;
            wb = peak;
            if (point_ahead && x(k) == center) {
                yb = y(k);
                ++k;
            } else {
                yb = line_at(x, y, n, center);
            }
            centre_ahead = false;
        } else if (point_ahead) {
            b = x(k);
            yb = y(k);
            wb = weight(b);
            ++k;
        } else {
            b = hi;
            yb = line_at(x, y, n, hi);
            wb = triangle ? 0.0 : peak;
        }
        sum += (b - a) / 6.0 * (wa * (2.0 * ya + yb) + wb * (ya + 2.0 * yb));
        if (b == hi) break;
        a = b;
        ya = yb;
        wa = wb;
    }
    return sum;
}

}  // namespace veskal
