#include "solver/dexpi.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solver/iniclz.h"

namespace veskal {
namespace {

// Accuracy the approximations are built for: the Gauss-Legendre branch to
// about 2e-11 relative near its upper end (1e-13 for small arguments), the
// rational and Gauss-Laguerre branches to about 1e-14.
constexpr double kGaussLegendreTol = 3e-11;
constexpr double kSmallArgumentTol = 1e-13;
constexpr double kRationalTol = 5e-14;

// E1 at the points of Abramowitz and Stegun (1964) Table 5.1 and the branch
// boundaries of the approximation, to 17 or more significant digits.
TEST(Dexpi, MatchesPublishedE1AcrossBranches) {
    struct Case {
        double z, e1, tol;
    };
    const Case cases[] = {
        {0.5, 0.559773594776160812, kGaussLegendreTol},
        {1.0, 0.219383934395520274, kGaussLegendreTol},
        {2.0, 0.0489005107080611196, kRationalTol},
        {5.0, 0.00114829559127532580, kRationalTol},
        {12.0, 4.75108182467249393e-7, kRationalTol},
        {20.0, 9.83552529064988169e-11, kRationalTol},
        // Branch boundaries: just inside the logarithmic limit, the two ends
        // of the Gauss-Legendre branch, the single-precision bound 4.65, 12
        {1e-21, 47.7770712879734265, kSmallArgumentTol},
        {1e-20, 45.4744861949793808, kSmallArgumentTol},
        {1e-3, 6.33153936413614933, kSmallArgumentTol},
        {1.4999999999, 0.100019582421507996, kGaussLegendreTol},
        {1.5, 0.100019582406632652, kRationalTol},
        {4.650000095367432, 0.00173500331384194362, kRationalTol},
        {4.65, 0.00173500350994202299, kRationalTol},
        {11.999999, 4.75108694485222847e-7, kRationalTol},
        {169.99, 8.73624879126457160e-77, kRationalTol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(-c.e1, dexpi(-c.z), c.tol * c.e1);
    }
}

TEST(Dexpi, ZeroAtTheOriginAndWhereE1Underflows) {
    EXPECT_EQ(0.0, dexpi(0.0));
    EXPECT_EQ(0.0, dexpi(-170.0));
    EXPECT_EQ(0.0, dexpi(-1000.0));
    EXPECT_LT(dexpi(-169.99), 0.0);
}

class DexpkTest : public ::testing::Test {
protected:
    void SetUp() override { iniclz(consts, es); }
    Consts consts;
    Depolt depolt;
    Es es;
};

// E2..E6 of the recurrence against the exponential integrals of order n
// (Abramowitz and Stegun 1964, 5.1.4), to 18 digits. The upward recurrence
// loses about log10(h) digits per step; the tolerance allows for it.
TEST_F(DexpkTest, HigherOrdersMatchPublishedValues) {
    struct Case {
        double h;
        double en[5];  // E2..E6
    };
    const Case cases[] = {
        {0.5, {0.326643862324553018, 0.221604364275178457, 0.165242825858348065, 0.130977311695864848, 0.1082084007729402}},
        {1.0, {0.148495506775922048, 0.109691967197760137, 0.0860624913245607283, 0.0704542374617203983, 0.0594850407419443847}},
        {2.0, {0.0375342618204904528, 0.0301333797978158932, 0.0250228412136603018, 0.0213224002023230221, 0.0185380965663933296}},
        {5.0, {0.00099646904270883811, 0.000877800892770638273, 0.000782980845077425243, 0.00070576069342458522, 0.000641828706392508199}},
        {12.0, {4.4291416372121704e-7, 4.14621194336802642e-7, 3.89586007095526019e-7, 3.67295067045474384e-7, 3.4733430975650343e-7}},
        {20.0, {9.40485643085814899e-11, 9.00911681334640151e-11, 8.64434199230925085e-11, 8.30713059941769143e-11, 7.99455005110039084e-11}},
    };
    for (const Case& c : cases) {
        dexpk(0.25, 0.25 + c.h, depolt, consts, es);
        for (int n = 2; n <= 6; ++n) {
            SCOPED_TRACE(testing::Message() << "h " << c.h << " E" << n);
            const double tol = kGaussLegendreTol * std::pow(1.0 + c.h, n - 1);
            EXPECT_NEAR(c.en[n - 2], es.es(6 + n), tol * c.en[n - 2]);
        }
    }
}

TEST_F(DexpkTest, ZeroDistanceGivesTheLimitsOfE2ToE6) {
    dexpk(0.3, 0.3, depolt, consts, es);
    EXPECT_EQ(0.0, es.es(7));
    const double limits[] = {1.0, 0.5, 1.0 / 3.0, 0.25, 0.2};
    for (int n = 2; n <= 6; ++n) EXPECT_EQ(limits[n - 2], es.es(6 + n)) << "E" << n;
}

// Where E1 underflows the recurrence would turn e^-h into values of
// alternating sign; the integrals and the point kernels are 0 there.
TEST_F(DexpkTest, IntegralsAndKernelsVanishWhereE1Underflows) {
    for (int ipol : {0, 1}) {
        depolt.ipol = ipol;
        depolt.rhon = 0.03;
        iniclz1(depolt);
        for (double h : {170.0, 180.0, 700.0, 1e6}) {
            dexpk(0.0, h, depolt, consts, es);
            for (int n = 7; n <= 17; ++n) EXPECT_EQ(0.0, es.es(n)) << "h " << h << " element " << n;
        }
        dexpk(1.0, 1.0 + 169.99, depolt, consts, es);
        for (int n = 7; n <= 12; ++n) EXPECT_GT(es.es(n), 0.0) << "element " << n;
    }
}

// Each layer-mean kernel is the mean of the point kernel over distances in
// [0, h]; integrated here by Gauss-Legendre in s = sqrt(t/h), which removes
// the logarithmic singularity of E1 at 0 to within the rule's accuracy.
TEST_F(DexpkTest, LayerMeanKernelsAverageThePointKernels) {
    constexpr double kMeanQuadratureTol = 2e-6;  // 48-point rule on a log singularity
    // 48-point Gauss-Legendre nodes and weights by Newton's method
    constexpr int n = 48;
    double x[n], w[n];
    for (int i = 0; i < n; ++i) {
        double z = std::cos(M_PI * (i + 0.75) / (n + 0.5));
        for (int it = 0; it < 100; ++it) {
            double p0 = 1.0, p1 = z;
            for (int k = 2; k <= n; ++k) {
                double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            double dp = n * (z * p1 - p0) / (z * z - 1.0);
            double dz = p1 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-16) {
                x[i] = z;
                w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
                break;
            }
        }
    }
    for (int ipol : {0, 1}) {
        depolt = Depolt{};
        depolt.ipol = ipol;
        depolt.rhon = 0.0295;
        iniclz1(depolt);
        for (double h : {0.001, 0.02, 0.3, 2.0}) {
            double mean[6] = {};
            for (int i = 0; i < n; ++i) {
                const double s = 0.5 * (x[i] + 1.0);  // in (0, 1)
                const double t = h * s * s;
                dexpk(0.0, t, depolt, consts, es);
                for (int c = 1; c <= 5; ++c) mean[c] += 0.5 * w[i] * 2.0 * s * es.es(12 + c);
            }
            dexpk1(0.0, h, depolt, consts, es);
            for (int c = 1; c <= 5; ++c) {
                SCOPED_TRACE(testing::Message() << "ipol " << ipol << " h " << h << " kernel " << c);
                EXPECT_NEAR(mean[c], es.es(12 + c), kMeanQuadratureTol * std::fabs(mean[c]) + 1e-12);
            }
        }
    }
}

// Depolarised kernels with a depolarisation factor of 0 are the pure Rayleigh
// kernels, up to the last-digit difference of the two square roots of 2; the
// layer means group their terms differently, and the differences 1/n - E(n+1)
// of a thin layer lose a few digits to cancellation.
TEST_F(DexpkTest, ZeroDepolarisationGivesThePureRayleighKernels) {
    constexpr double kSqrt2Rounding = 1e-15;
    constexpr double kThinLayerCancellation = 1e-12;
    Depolt pure{};
    Depolt zero{};
    zero.ipol = 1;
    iniclz1(zero);
    for (double h : {0.0, 0.01, 0.7, 3.0, 30.0}) {
        Es a = es, b = es;
        dexpk(0.1, 0.1 + h, pure, consts, a);
        dexpk(0.1, 0.1 + h, zero, consts, b);
        for (int c = 13; c <= 17; ++c) EXPECT_NEAR(a.es(c), b.es(c), kSqrt2Rounding * std::fabs(a.es(c)) + 1e-300) << h;
        if (h == 0.0) continue;
        dexpk1(0.1, 0.1 + h, pure, consts, a);
        dexpk1(0.1, 0.1 + h, zero, consts, b);
        for (int c = 13; c <= 17; ++c) EXPECT_NEAR(a.es(c), b.es(c), kThinLayerCancellation * std::fabs(a.es(c))) << h;
    }
}

}  // namespace
}  // namespace veskal
