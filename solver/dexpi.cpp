#include "solver/dexpi.h"

#include <cmath>

namespace veskal {

namespace {

// 6-point Gauss-Legendre rule on [-1/2, 1/2]: half the positive nodes of the
// rule on [-1, 1], and its weights on [-1, 1] (the second as the program has
// always held it, 2e-12 below the correctly rounded weight).
constexpr double a1[3] = {0.1193095930415965, 0.3306046932331323, 0.466234757101576};
constexpr double b1[3] = {0.467913934572691, 0.3607615730461336, 0.1713244923791703};

// Rational approximations of x e^(-x) E1(x) on [1.5, 4.65] and [4.65, 12],
// coefficients of z^0 first.
constexpr double a2[7] = {0.02823912701457739, 3.052042817823067, 21.58885931211323,
                          41.04611319636983,   27.85527592726121, 7.133086969436196,
                          0.5758931590224375};
constexpr double b2[7] = {1.0,               13.83869728490638, 48.808581830736,
                          63.48804630786363, 34.41289899236299, 7.708964199043784,
                          0.5758934565014882};
constexpr double a3[6] = {0.07630772325814641, 2.12369921941089,   4.745350785776186,
                          2.966421696379266,   0.6444800036068992, 0.04295808082119383};
constexpr double b3[6] = {1.0,               5.278950049492932,  7.196111390658517,
                          3.567945294128107, 0.6874380519301884, 0.04295808112146861};

// 12-point Gauss-Laguerre rule, nodes and weights correctly rounded.
constexpr double a4[12] = {0.11572211735802068, 0.6117574845151307, 1.5126102697764188,
                           2.8337513377435073,  4.5992276394183484, 6.844525453115177,
                           9.621316842456867,   13.006054993306348, 17.116855187462257,
                           22.151090379397004,  28.487967250984,    37.09912104446692};
constexpr double b4[12] = {0.2647313710554432,    0.37775927587313796,    0.24408201131987756,
                           0.09044922221168093,   0.020102381154634096,   0.0026639735418653157,
                           0.00020323159266299939, 8.365055856819799e-06, 1.6684938765409103e-07,
                           1.342391030515004e-09, 3.0616016350350207e-12, 8.148077467426241e-16};

// Euler's constant to 14 decimals
constexpr double euler_g = 0.57721566490153;

// Horner's scheme from the highest power
template <int N>
double horner(const double (&c)[N], double z) {
    double s = c[N - 1];
    for (int n = N - 2; n >= 0; --n) s = s * z + c[n];
    return s;
}

// E1..E6 of the distance h into es(7..12), by the upward recurrence
// E(n+1) = (e^-h - h E(n))/n (Abramowitz and Stegun 1964, eq. 5.1.14).
// Where E1 underflows (h of 170 or more) every E(n) is 0: the recurrence
// would otherwise turn e^-h - h*0 into values of alternating sign.
void expint_ladder(double h, Es& es) {
    double e1 = -dexpi(-h);
    if (e1 == 0.0 && h > 0.0) {
        for (int n = 7; n <= 12; ++n) es.es(n) = 0.0;
        return;
    }
    const double e = std::exp(-h);
    es.es(7) = e1;
    for (int n = 1; n <= 5; ++n) es.es(n + 7) = (e - h * es.es(n + 6)) * es.es(n + 1);
}

}  // namespace

double dexpi(double x) {
    const double z = std::fabs(x);
    if (x == 0.0) return 0.0;
    if (x > -1e-20 && x < 0.0) return std::log(z) + euler_g;
    if (x > -1.5 && x <= -1e-20) {
        // Ei(x) = g + ln z - I, I the integral of (1 - e^(-z t))/t over [0, 1]
        // by the Gauss-Legendre rule about t = 1/2
        const double u = std::exp(-z / 2.0);
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) {
            sum = sum + b1[i] * ((1.0 - u * std::exp(-z * a1[i])) / (0.5 + a1[i]) +
                                 (1.0 - u * std::exp(z * a1[i])) / (0.5 - a1[i]));
        }
        const double integral = 0.5 * sum;
        return euler_g + std::log(z) - integral;
    }
    // The bound 4.65 is held in single precision
    constexpr double bound = double(-4.65f);
    if (x > bound && x <= -1.5) return std::exp(x) * horner(a2, z) / (x * horner(b2, z));
    if (x > -12.0 && x <= bound) return std::exp(x) * horner(a3, z) / (x * horner(b3, z));
    if (x > -170.0 && x <= -12.0) {
        // Gauss-Laguerre rule for the integral of e^(-t)/(z + t) over t >= 0
        double s = 0.0;
        for (int i = 0; i < 12; ++i) s = s + b4[i] / (1.0 + a4[i] / z);
        return -(std::exp(x) / z) * s;
    }
    return 0.0;
}

void dexpk(double t1, double t2, const Depolt& depolt, const Consts& consts, Es& es) {
    const double h = std::fabs(t1 - t2);
    expint_ladder(h, es);
    const double e1 = es.es(7), e3 = es.es(9), e5 = es.es(11);
    // Azimuthally integrated Rayleigh phase matrix seen at optical distance h
    // (Chandrasekhar 1950, ch. X): the 2x2 block of the m = 0 harmonic and the
    // m = 1 and m = 2 kernels
    if (depolt.ipol == 0) {
        es.es(13) = 0.375 * (e1 + e5);
        es.es(14) = consts.c3o4r2 * (e3 - e5);
        es.es(15) = 0.75 * (e1 - 2.0 * e3 + e5);
        es.es(16) = 0.375 * (e1 + e3 - 2.0 * e5);
        es.es(17) = 0.1875 * (e1 + 2.0 * e3 + e5);
    } else {
        const double q = depolt.q, sdp = depolt.sdp, delp = depolt.delp, q12s = depolt.q12s;
        es.es(13) = q12s * ((sdp * sdp + q * q) * e1 + 2.0 * q * e3 + e5);
        es.es(14) = q12s * delp * (q * (e1 - e3) + e3 - e5);
        es.es(15) = q12s * (delp * delp) * (e1 - 2.0 * e3 + e5);
        es.es(16) = 0.375 * depolt.q2 * (e1 + e3 - 2.0 * e5);
        es.es(17) = 0.1875 * depolt.q2 * (e1 + 2.0 * e3 + e5);
    }
}

void dexpk1(double t1, double t2, const Depolt& depolt, const Consts& consts, Es& es) {
    const double h = std::fabs(t1 - t2);
    expint_ladder(h, es);
    const double e2 = es.es(8), e4 = es.es(10), e6 = es.es(12);
    // Mean of each kernel over [0, h], from the integral of E(n) over [0, h],
    // 1/n - E(n+1)(h)
    if (depolt.ipol == 0) {
        es.es(13) = 0.375 * (1.2 - e2 - e6) / h;
        es.es(14) = consts.c3o4r2 * (0.13333333333333333 - e4 + e6) / h;
        es.es(15) = 0.75 * (0.5333333333333333 - e2 + 2.0 * e4 - e6) / h;
        es.es(16) = 0.375 * (consts.c14o15 - e2 - e4 + 2.0 * e6) / h;
        es.es(17) = 0.1875 * (consts.c28o15 - e2 - 2.0 * e4 - e6) / h;
    } else {
        const double q = depolt.q, sdp = depolt.sdp, delp = depolt.delp, q12s = depolt.q12s;
        const double d1 = 1.0 - e2;
        const double d3 = 0.3333333333333333 - e4;
        const double d5 = 0.2 - e6;
        es.es(13) = q12s * ((sdp * sdp + q * q) * d1 + 2.0 * q * d3 + d5) / h;
        es.es(14) = q12s * delp * (q * d1 + (1.0 - q) * d3 - d5) / h;
        es.es(15) = q12s * (delp * delp) * (d1 - 2.0 * d3 + d5) / h;
        es.es(16) = 0.375 * depolt.q2 * (consts.c14o15 - e2 - e4 + 2.0 * e6) / h;
        es.es(17) = 0.1875 * depolt.q2 * (consts.c28o15 - e2 - 2.0 * e4 - e6) / h;
    }
}

}  // namespace veskal
