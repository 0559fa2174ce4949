#include "geometry/atm8_chapman.h"

#include <cmath>

namespace veskal {

namespace {

// Angle conversions as held: 180/pi (degrees per radian) and 360/pi (degrees
// per radian of half the angle).
constexpr double deg_per_rad = 57.29577951308232;
constexpr double deg_per_half_rad = 114.59155902616465;
constexpr double sqrtpi = 1.772453850905516;
constexpr double sqrtpi_half = 0.886226925452758;
constexpr double euler_gamma = 0.5772156649015329;

// Polynomial fits of the modified Bessel functions (Abramowitz and Stegun
// 1964, 9.8.1 to 9.8.8), rescaled from powers of x/3.75 or x/2 to powers of x
// and rounded to eight or nine digits; ak0 has the ln 2 of 9.8.5 folded in.
// I0(x) = sum ai0_k x^(2k), x <= 3.75
constexpr double ai0[7] = {1.0, 0.24999985, 0.01562519, 0.00043393973, 6.8012343e-06, 6.5601736e-08,
                           5.9239791e-10};
// x^(1/2) e^(-x) I0(x) = sum bi0_k x^(-k), x >= 3.75
constexpr double bi0[9] = {0.39894228, 0.0498222,  0.031685484, -0.083090918, 1.8119815,
                           -15.259477, 73.292025, -171.82223,  153.44533};
// K0(x) = -ln(x) I0(x) + sum ak0_k x^(2k), x <= 2
constexpr double ak0[7] = {0.11593152, 0.27898274, 0.025249154, 0.00084587629, 1.4975897e-05, 1.5045213e-07,
                           2.2172596e-09};
// x^(1/2) e^x K0(x) = sum bk0_k x^(-k), x >= 2
constexpr double bk0[7] = {1.2533141, -0.15664716, 0.08758272, -0.08499568, 0.09405952, -0.0804928, 0.03405312};
// I1(x)/x = sum ai1_k x^(2k), x <= 3.75
constexpr double ai1[7] = {0.5, 0.062499978, 0.0026041897, 5.4244512e-05, 6.7986797e-07, 5.4830314e-09,
                           4.1909957e-11};
// x^(1/2) e^(-x) I1(x) = sum bi1_k x^(-k), x >= 3.75
constexpr double bi1[9] = {0.39894228, -0.1495509, -0.050908781, 0.086379434, -2.0399403,
                           16.929962,  -80.516146, 186.42422,    -164.27082};
// x K1(x) = x ln(x/2) I1(x) + sum ak1_k x^(2k), x <= 2
constexpr double ak1[7] = {1.0, 0.03860786, -0.042049112, -0.0028370152, -7.4976641e-05, -1.0781641e-06,
                           -1.144043e-08};
// x^(1/2) e^x K1(x) = sum bk1_k x^(-k), x >= 2
constexpr double bk1[7] = {1.25331414, 0.46997238, -0.1462248, 0.12034144, -0.12485648, 0.10419648, -0.0436768};
// x e^x E1(x) = (x^4 + a1 x^3 + ... + a4)/(x^4 + b1 x^3 + ... + b4), x > 1
// (Abramowitz and Stegun 1964, 5.1.56; error below 2e-8)
constexpr double ae1[5] = {1.0, 8.5733287401, 18.059016973, 8.6347608925, 0.2677737343};
constexpr double be1[5] = {1.0, 9.5733223454, 25.6329561486, 21.0996530827, 3.9584969228};
// Ein(x) = x sum cein_k x^k, cein_k = (-1)^k/((k+1) (k+1)!)
constexpr double cein[10] = {1.0,           -0.25,           0.0555555556,   -0.010416666667, 0.0016666666667,
                             -0.00023148148148, 2.8344671202e-05, -3.1001984127e-06, 3.0619243582e-07,
                             -2.7557319224e-08};

// Scale of the H, G and F moments: 1 for X <= 1, else 1/X, which keeps
// (t/X)^k of order one over the range of integration.
double moment_scale(double x) { return x <= 1.0 ? 1.0 : 1.0 / x; }

}  // namespace

double atm8_chapman(double x, double chi) {
    if (x <= 0.0 || chi <= 0.0 || chi >= 180.0) return 1.0;
    double chi0 = chi <= 90.0 ? chi : 180.0 - chi;
    double c = x < 36.0 ? atm8_chap_deq(x, chi0) : atm8_chap_asy(x, chi0);
    if (chi > 90.0) {
        // A ray heading below the horizontal: the column along the whole line
        // through the tangent point less the column of the upward ray,
        //   Ch(X, chi) = 2 e^(X (1 - sin chi')) z e^z K1(z) - Ch(X, chi'),  z = X sin chi'
        // with X (1 - sin chi') = 2 X sin^2((90 - chi')/2), accurate near 90 degrees.
        double z = x * std::sin(chi0 / deg_per_rad);
        double sw = std::sin((90.0 - chi0) / deg_per_half_rad);
        return 2.0 * std::exp(2.0 * x * (sw * sw)) * atm8_chap_xk1(z) - c;
    }
    return c;
}

namespace {

// What the asymptotic series takes from the angle alone:
// 2 sin^2((90 - chi)/2) = 1 - sin chi and the coefficients a_k
struct AsyAngle {
    double sw2;
    double a[4];
};

AsyAngle asy_angle(double chi) {
    AsyAngle g;
    double s = std::sin(chi / deg_per_rad);
    double sw = std::sin((90.0 - chi) / deg_per_half_rad);
    g.sw2 = 2.0 * (sw * sw);
    g.a[0] = std::pow(1.0 + s, -0.5);
    g.a[1] = (s + 0.5) * std::pow(1.0 + s, -1.5);
    g.a[2] = -(s / 2.0 + 0.125) * std::pow(1.0 + s, -2.5);
    g.a[3] = (0.375 * s + 0.0625) * std::pow(1.0 + s, -3.5);
    return g;
}

double asy_sum(double x, const AsyAngle& g) {
    double y = std::sqrt(g.sw2) * std::sqrt(x);
    std::array<double, 4> d{};
    atm8_chap_gd3(y, d);
    double sum = 0.0;
    double xk = 1.0;
    for (int k = 0; k < 4; ++k) {
        sum += g.a[k] * 2.0 * std::sqrt(x) * d[k] / xk;
        xk *= x;
    }
    return sum;
}

}  // namespace

double atm8_chap_asy(double x, double chi) {
    if (x <= 0.0 || chi <= 0.0) return 1.0;
    // Expansion of the path integral in 1/X about the flat-Earth column:
    //   Ch = sum_k a_k 2 sqrt(X) D_(k-1)(y) / X^(k-1),  y = sqrt(X (1 - sin chi))
    return asy_sum(x, asy_angle(chi));
}

void atm8_chapman_pair(double x1, double x2, double chi, double& c1, double& c2) {
    // Both by the series along a ray at or above the horizontal: the angle's
    // part once
    if (x1 >= 36.0 && x2 >= 36.0 && chi > 0.0 && chi <= 90.0) {
        const AsyAngle g = asy_angle(chi);
        c1 = asy_sum(x1, g);
        c2 = asy_sum(x2, g);
        return;
    }
    c1 = atm8_chapman(x1, chi);
    c2 = atm8_chapman(x2, chi);
}

void atm8_chap_gd3(double y, std::array<double, 4>& d) {
    if (y <= 0.0) {
        // D_n = Gamma(n + 1/2)/2
        d[0] = sqrtpi_half;
        for (int n = 1; n <= 3; ++n) d[n] = (n - 0.5) * d[n - 1];
        return;
    }
    double y2 = y * y;
    if (y < 14.0) {
        // Closed forms from the moments e^(y^2) int_y^inf t^(2m) e^(-t^2) dt.
        double e = sqrtpi * atm8_chap_xerfc(y);
        double a = e / 2.0 + y;
        double b = y * y2 + 1.5 * a;
        d[0] = e / 2.0;
        d[1] = (a - y2 * e) / 2.0;
        d[2] = (1.5 * a + y * y2 - 2.0 * y2 * a + y2 * y2 * e) / 2.0;
        if (y < 7.0) {
            d[3] = (2.5 * b + y2 * y2 * y - 3.0 * y2 * b + 3.0 * y2 * y2 * a - y2 * y2 * y2 * e) / 2.0;
            return;
        }
    }
    // Large y: the closed form of D_3 (and from y = 14 those of D_0 to D_2)
    // lose their digits to cancellation; expand in w = 1/y^2 instead,
    //   D_n = 1/(2y) sum_m binom(-1/2, m) (n + m)! w^m.
    double w = 1.0 / y2;
    if (y >= 14.0) {
        d[0] = (1.0 - w / 2.0 + 0.75 * w * w - 1.875 * w * w * w + 6.5625 * w * w * w * w) / (2.0 * y);
        d[1] = (1.0 - w + 2.25 * w * w - 7.5 * w * w * w + 32.8125 * w * w * w * w) / (2.0 * y);
        d[2] = (2.0 - 3.0 * w + 9.0 * w * w - 37.5 * w * w * w + 196.875 * w * w * w * w) / (2.0 * y);
    }
    d[3] = (6.0 - 12.0 * w + 45.0 * w * w - 225.0 * w * w * w + 1378.125 * w * w * w * w) / (2.0 * y);
}

double atm8_chap_xerfc(double x) {
    // e^(x^2) erfc(x) by the Chebyshev fit of Press et al. (1992, sec. 6.2),
    // fractional error below 1.2e-7.
    double t = 1.0 / (1.0 + 0.5 * x);
    return t * std::exp(-1.26551223 +
                        t * (1.00002368 +
                             t * (0.37409196 +
                                  t * (0.09678418 +
                                       t * (-0.18628806 +
                                            t * (0.27886807 +
                                                 t * (-1.13520398 +
                                                      t * (1.48851587 + t * (-0.82215223 + t * 0.17087277)))))))));
}

double atm8_chap_deq(double x, double chi) {
    if (x <= 0.0 || chi <= 0.0) return 1.0;
    // Exact decomposition of the path integral into Bessel-function integrals:
    //   Ch = z e^z K1(z) * yi0 + yk0 * e^(-z) I1(z),  z = X sin chi
    double z = x * std::sin(chi / deg_per_rad);
    return atm8_chap_xk1(z) * atm8_chap_yi0(x, chi) + atm8_chap_yk0(x, chi) * atm8_chap_xi1(z);
}

double atm8_chap_yi0(double x, double chi) {
    double s = std::sin(chi / deg_per_rad);
    double w = (90.0 - chi) / deg_per_half_rad;
    double z = x * s;
    if (z <= 0.0) return 1.0;
    // 1 - sin chi formed as 2 sin^2 w, w = (90 - chi)/2, exact near the horizon;
    // cos chi / sqrt(1 - sin chi) = sqrt(2) cos w.
    double sw = std::sin(w);
    double oms = 2.0 * (sw * sw);
    std::array<double, 9> q{};
    if (z < 3.75) {
        // Below t = u = 3.75/s the power series of I0 integrates term by term
        // into the moments G; above, the asymptotic series of I0 into
        // incomplete gamma functions Q.
        double u = 3.75 / s;
        std::array<double, 7> g{};
        atm8_chap_gg06(x, u, g);
        double f = moment_scale(x);
        double v = s / f;
        double v2 = v * v;
        double s1 = 0.0;
        double vk = 1.0;
        for (int k = 0; k <= 6; ++k) {
            s1 += ai0[k] * g[k] * vk;
            vk *= v2;
        }
        atm8_chap_gq85(oms * u, q);
        double t = 0.0;
        double pk = 1.0;
        for (int k = 0; k <= 8; ++k) {
            t += bi0[k] * q[k] / pk;
            pk *= 3.75;
        }
        return std::cos(chi / deg_per_rad) * std::exp(-z) * s1 +
               std::sqrt(2.0 / s) * std::cos(w) * std::exp((x - u) * oms) * t;
    }
    atm8_chap_gq85(oms * x, q);
    double t = 0.0;
    double zk = 1.0;
    for (int k = 0; k <= 8; ++k) {
        t += bi0[k] * q[k] / zk;
        zk *= z;
    }
    return std::sqrt(2.0 / s) * std::cos(w) * t;
}

double atm8_chap_yk0(double x, double chi) {
    double s = std::sin(chi / deg_per_rad);
    double w = (90.0 - chi) / deg_per_half_rad;
    double z = x * s;
    if (z <= 0.0) return 0.0;
    std::array<double, 9> q{};
    if (z < 2.0) {
        // Below t = u = 2/s the series K0(ts) = sum (ak0_k - ai0_k ln(ts)) (ts)^(2k)
        // integrates into the moments G and the logarithmic moments F; above,
        // the asymptotic series of K0 into incomplete gamma functions Q.
        double u = 2.0 / s;
        std::array<double, 7> fm{};
        std::array<double, 7> g{};
        atm8_chap_gfg06(x, u, fm, g);
        double f = moment_scale(x);
        double v = s / f;
        double v2 = v * v;
        double lns = std::log(s);
        double r = 0.0;
        double vk = 1.0;
        for (int k = 0; k <= 6; ++k) {
            r += ((ak0[k] - ai0[k] * lns) * g[k] - ai0[k] * fm[k]) * vk;
            vk *= v2;
        }
        atm8_chap_gq85((1.0 + s) * u, q);
        double t = 0.0;
        double pk = 1.0;
        for (int k = 0; k <= 6; ++k) {
            t += bk0[k] * q[k] / pk;
            pk *= 2.0;
        }
        // sin 2w = cos chi
        return std::sin(2.0 * w) * z * std::exp(z) * (r + t * std::exp(x - u - 2.0) / std::sqrt(s * (1.0 + s)));
    }
    atm8_chap_gq85((1.0 + s) * x, q);
    double t = 0.0;
    double zk = 1.0;
    for (int k = 0; k <= 6; ++k) {
        t += bk0[k] * q[k] / zk;
        zk *= z;
    }
    // cos chi / sqrt(1 + sin chi) = sqrt(2) sin w
    return x * std::sqrt(2.0 * s) * std::sin(w) * t;
}

double atm8_chap_xi1(double x) {
    if (x == 0.0) return 0.0;
    double ax = std::fabs(x);
    if (ax < 3.75) {
        double x2 = x * x;
        double sum = 0.0;
        double xk = 1.0;
        for (int k = 0; k <= 6; ++k) {
            sum += ai1[k] * xk;
            xk *= x2;
        }
        return x * std::exp(-ax) * sum;
    }
    double sum = 0.0;
    double xk = 1.0;
    for (int k = 0; k <= 8; ++k) {
        sum += bi1[k] / xk;
        xk *= ax;
    }
    return std::sqrt(ax) / x * sum;
}

double atm8_chap_xk1(double x) {
    if (x <= 0.0) return 1.0;
    if (x < 2.0) {
        double x2 = x * x;
        double sum = 0.0;
        double xk = 1.0;
        for (int k = 0; k <= 6; ++k) {
            sum += ak1[k] * xk;
            xk *= x2;
        }
        return std::exp(x) * (sum + x * std::log(x / 2.0) * atm8_chap_xi1(x) * std::exp(x));
    }
    double sum = 0.0;
    double xk = 1.0;
    for (int k = 0; k <= 6; ++k) {
        sum += bk1[k] / xk;
        xk *= x;
    }
    return std::sqrt(x) * sum;
}

double atm8_chap_zxe1(double x) {
    if (x <= 0.0) return 0.0;
    if (x > 1.0) {
        double r = 1.0 / x;
        double num = ae1[0] + r * (ae1[1] + r * (ae1[2] + r * (ae1[3] + r * ae1[4])));
        double den = be1[0] + r * (be1[1] + r * (be1[2] + r * (be1[3] + r * be1[4])));
        return num / den;
    }
    // E1(x) = Ein(x) - ln x - gamma (Abramowitz and Stegun 1964, 5.1.11)
    double sum = 0.0;
    double xk = 1.0;
    for (int k = 0; k <= 9; ++k) {
        sum += cein[k] * xk;
        xk *= x;
    }
    return (x * sum - std::log(x) - euler_gamma) * x * std::exp(x);
}

void atm8_chap_gq85(double x, std::array<double, 9>& q) {
    if (x <= 0.0) {
        q[0] = sqrtpi;
        for (int k = 1; k <= 8; ++k) q[k] = 0.0;
        return;
    }
    if (x < 2.0) {
        // Upward from Q_0 = sqrt(pi) e^x erfc(sqrt x) by
        //   Gamma(a, x) = (Gamma(a + 1, x) - x^a e^(-x))/a,  a = 1/2 - k;
        // stable enough while x is small.
        double r = std::sqrt(x);
        q[0] = sqrtpi * atm8_chap_xerfc(r);
        for (int k = 1; k <= 8; ++k) q[k] = r * (1.0 - r * q[k - 1]) / (k - 0.5);
        return;
    }
    // Continued fraction of Gamma(-7.5, x) (Legendre's; Abramowitz and Stegun
    // 1964, 6.5.31) by its normalised three-term recurrence, then downward.
    double a0 = 0.0, a1 = 1.0, b0 = 1.0, b1 = x, g = 1.0;
    double value = 0.0;
    double previous = 0.0;
    for (int k = 1; k <= 100; ++k) {
        b0 = (b0 * (k + 7.5) + b1) * g;
        a0 = (a0 * (k + 7.5) + a1) * g;
        b1 = b1 * k * g + x * b0;
        a1 = x * a0 + k * g * a1;
        g = 1.0 / b1;
        value = a1 * g;
        if (std::fabs(value - previous) <= std::fabs(value) * 3e-9) break;
        previous = value;
    }
    double r = std::sqrt(x);
    q[8] = value * r;
    for (int k = 8; k >= 1; --k) q[k - 1] = (1.0 - (k - 0.5) * q[k] / r) / r;
}

void atm8_chap_gh13(double x, double z, std::array<double, 13>& h) {
    if (z <= 0.0) {
        h[0] = 1.0;
        for (int k = 1; k <= 12; ++k) h[k] = k * h[k - 1];
        return;
    }
    // Gamma(k + 1, z) = k Gamma(k, z) + z^k e^(-z), scaled by f^k e^X; the
    // terms L_k = e^(X - z) (f z)^k are formed downward from L_12 so that
    // none overflows.
    double f = moment_scale(x);
    double fz = f * z;
    double l[13] = {};
    l[12] = std::exp(x - z + 12.0 * std::log(fz));
    for (int k = 11; k >= 1; --k) l[k] = l[k + 1] / fz;
    l[0] = std::exp(x - z);
    h[0] = l[0];
    for (int k = 1; k <= 12; ++k) h[k] = k * f * h[k - 1] + l[k];
}

void atm8_chap_gg06(double x, double u, std::array<double, 7>& g) {
    std::array<double, 13> ha{};
    std::array<double, 13> hb{};
    atm8_chap_gh13(x, x, ha);
    atm8_chap_gh13(x, u, hb);
    for (int j = 0; j <= 6; ++j) g[j] = ha[2 * j] - hb[2 * j];
}

void atm8_chap_gfg06(double x, double u, std::array<double, 7>& fm, std::array<double, 7>& g) {
    std::array<double, 13> ha{};
    std::array<double, 13> hb{};
    atm8_chap_gh13(x, x, ha);
    atm8_chap_gh13(x, u, hb);
    double f = moment_scale(x);
    // Integration by parts of t^k ln(t) e^(-t):
    //   F_k = [e^X E1(t) P_k + ln(t) H_k(t)]_X - [...]_u + S_k,  P_k = k! f^k,
    //   S_k = f (k S_(k-1) + H_(k-1)(X) - H_(k-1)(u))
    double p[13] = {};
    double sk[13] = {};
    p[0] = 1.0;
    sk[0] = 0.0;
    for (int k = 1; k <= 12; ++k) {
        p[k] = k * f * p[k - 1];
        sk[k] = f * (k * sk[k - 1] + ha[k - 1] - hb[k - 1]);
    }
    for (int j = 0; j <= 6; ++j) {
        int k = 2 * j;
        double at_x = x <= 0.0 ? -euler_gamma * p[k] + sk[k]
                               : atm8_chap_zxe1(x) / x * p[k] + std::log(x) * ha[k] + sk[k];
        double at_u = u <= 0.0 ? -euler_gamma * p[k]
                               : std::exp(x - u) * atm8_chap_zxe1(u) / u * p[k] + std::log(u) * hb[k];
        fm[j] = at_x - at_u;
        g[j] = ha[k] - hb[k];
    }
}

}  // namespace veskal
