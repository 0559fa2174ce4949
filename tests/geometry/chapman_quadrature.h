#pragma once
// Reference values for the Chapman-function tests, by numerical quadrature
// only: an adaptive Gauss-Kronrod (7, 15) rule and the Chapman function as
// the column along the straight ray. Nothing here shares code or formulas
// with the routines under test.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace veskal::test {

// Adaptive Gauss-Kronrod (7, 15) quadrature of f over [a, b], splitting until
// the Kronrod-Gauss difference of each piece is below its share of `tol`.
class GaussKronrod {
  public:
    template <class F>
    static double integrate(F&& f, double a, double b, double tol) {
        return adapt(f, a, b, tol, 0);
    }

    // The 15-point Kronrod value over [a, b] (no refinement).
    // *err: the Kronrod-Gauss difference, or 0 once that difference is down
    // to the rounding of the sum (50 units of the last place of the sum of
    // |w f|, as QUADPACK takes it), so that no refinement chases rounding noise.
    template <class F>
    static double rule(F&& f, double a, double b, double* err = nullptr) {
        double c = 0.5 * (a + b);
        double h = 0.5 * (b - a);
        double fc = f(c);
        double rk = wk[7] * fc;
        double rg = wg[3] * fc;
        double rabs = wk[7] * std::fabs(fc);
        for (int j = 0; j < 7; ++j) {
            double f1 = f(c - h * xk[j]);
            double f2 = f(c + h * xk[j]);
            rk += wk[j] * (f1 + f2);
            rabs += wk[j] * (std::fabs(f1) + std::fabs(f2));
            if (j % 2 == 1) rg += wg[j / 2] * (f1 + f2);
        }
        if (err) {
            double diff = std::fabs(rk - rg);
            *err = diff <= 50.0 * std::numeric_limits<double>::epsilon() * rabs ? 0.0 : std::fabs(h) * diff;
        }
        return rk * h;
    }

    // Integral over [a, b] to a relative tolerance: a first estimate on n
    // equal panels sets the absolute tolerance of the adaptive pass.
    template <class F>
    static double integrate_rel(F&& f, double a, double b, double rel, int n = 16) {
        double hh = (b - a) / n;
        double est = 0.0;
        for (int i = 0; i < n; ++i) est += std::fabs(rule(f, a + i * hh, a + (i + 1) * hh));
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += integrate(f, a + i * hh, a + (i + 1) * hh, rel * est / n);
        return sum;
    }

  private:
    template <class F>
    static double adapt(F& f, double a, double b, double tol, int depth) {
        double err = 0.0;
        double r = rule(f, a, b, &err);
        // Depth 30 halves a panel to 1e-9 of its width, far below any
        // feature of these integrands.
        if (err <= tol || depth >= 30) return r;
        double m = 0.5 * (a + b);
        return adapt(f, a, m, 0.5 * tol, depth + 1) + adapt(f, m, b, 0.5 * tol, depth + 1);
    }

    // Nodes and weights of the 15-point Kronrod rule and its 7-point Gauss
    // rule (Piessens et al. 1983, QUADPACK).
    static constexpr double xk[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                     0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                     0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                     0.207784955007898467600689403773245, 0.0};
    static constexpr double wk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                     0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                     0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                     0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
    static constexpr double wg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                     0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
};

// Relative tolerance asked of every reference quadrature.
inline constexpr double quadrature_rel_tol = 1e-13;

// Ch(X, chi), chi in degrees (0 <= chi < 180), as the column along the ray
// in units of the vertical column:
//   Ch(X, chi) = integral_0^inf exp(X - rho(t)) dt,
//   rho(t) = sqrt(X^2 + t^2 + 2 X t cos chi),
// with t the distance along the ray and rho the radius, both in scale
// heights. The substitution t = b (cot(l) - cot(chi)), b = X sin(chi) (the
// radius of the tangent point, rho = b / sin(l)) turns it into the textbook
//   Ch(X, chi) = X sin(chi) * integral_0^chi exp(X - X sin(chi)/sin(l)) / sin^2(l) dl,
// and it holds below the horizon too, where the ray passes its tangent point
// at t = -X cos(chi). The exponent is formed as -t (t + 2 X cos chi)/(X + rho),
// free of cancellation, and the range is cut where the integrand has fallen
// e^-80 below its peak.
inline double chapman_by_quadrature(double x, double chi_deg) {
    const double chi = chi_deg * std::numbers::pi / 180.0;
    const double mu = std::cos(chi);
    const double b = x * std::sin(chi);
    auto exponent = [&](double t) {
        double a = t + x * mu;
        double rho = std::sqrt(a * a + b * b);
        return -t * (t + 2.0 * x * mu) / (x + rho);
    };
    auto f = [&](double t) { return std::exp(exponent(t)); };
    const double t_peak = std::max(0.0, -x * mu);
    const double peak = exponent(t_peak);
    double width = 1.0;
    while (exponent(t_peak + width) > peak - 80.0) width *= 2.0;
    double sum = GaussKronrod::integrate_rel(f, t_peak, t_peak + width, quadrature_rel_tol);
    if (t_peak > 0.0) sum += GaussKronrod::integrate_rel(f, 0.0, t_peak, quadrature_rel_tol);
    return sum;
}

// The textbook angle form above, integrated as it stands (for the
// quadrature's own check; its integrand vanishes at l = 0).
inline double chapman_by_angle_quadrature(double x, double chi_deg) {
    const double chi = chi_deg * std::numbers::pi / 180.0;
    const double b = x * std::sin(chi);
    auto f = [&](double l) {
        double sl = std::sin(l);
        if (sl <= 0.0) return 0.0;
        return std::exp(x - b / sl) / (sl * sl);
    };
    return b * GaussKronrod::integrate_rel(f, 0.0, chi, quadrature_rel_tol, 64);
}

}  // namespace veskal::test
