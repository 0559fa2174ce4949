#include "atmosphere/opthik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "atmosphere/depth_records.h"
#include "atmosphere/layers.h"
#include "atmosphere/relayr.h"
#include "driver/readin.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// Logarithms and exponentials of depths carried through the not-a-knot
// spline of ln depth: a few hundred units in the last place
constexpr double spline_rounding = 1e-12;
// Sums and products of a handful of values
constexpr double rounding = 1e-14;
constexpr double tzero = 273.0;  // K
// Scale height of the closed-form gravity factor over the Earth radius
constexpr double h_over_r = 6.95 / 6378.145;

using Records = test::DepthRecords;

struct Depths {
    std::unique_ptr<Records> r = std::make_unique<Records>();
    std::ostringstream out, err;
    Io io{out, err};

    // The example deck's atmosphere with the surface at pnot
    explicit Depths(int gc_type, double pnot = 1.0, bool lwgttmp = false) {
        r->switches.gc_type = gc_type;
        r->switches.lwgttmp = lwgttmp;
        test::set_example_layers(r->input);
        r->atmos.pnot = pnot;
        relayr(io, r->atm_101, r->atm_11, r->input, r->switches, r->consts, pnot, r->xpnot);
    }
    void opthik(double coefray, double coefo3 = 0.0, double c1 = 0.0, double c2 = 0.0) {
        r->atmos.coefray = coefray;
        r->atmos.coefo3 = coefo3;
        r->o3tcoef(1) = c1;
        r->o3tcoef(2) = c2;
        veskal::opthik(io, r->thkns, r->atmos, r->atm_101, r->cgas2, r->switches, r->consts, r->p, r->t, r->tl,
                       r->coftl, tzero, r->o3tcoef);
    }
    void dtaus() {
        veskal::dtaus(io, r->thkns, r->atmos, r->contrl, r->atm_101, r->switches, r->consts, r->coftl, r->incp,
                      r->xpnot, r->incp1);
    }
    void wavelength(double coefray, double coefo3 = 0.0, double c1 = 0.0, double c2 = 0.0) {
        opthik(coefray, coefo3, c1, c2);
        dtaus();
    }
};

// Pressure of model level i, exp(-0.0034219 x (1 + 0.067056 x)), x = 202 - i,
// with the grid's single-precision coefficients
double model_pressure(int i) {
    const double x = 202 - i;
    return std::exp(double(-0.0034219f) * x * (1.0 + double(0.067056f) * x));
}

double closed_form_gravity(double p) {
    const double g = 1.0 - h_over_r * std::log(p);
    return g * g;
}

// Without absorption the total depth is the Rayleigh depth on every level of
// the grid and at the surface, and both scale with the Rayleigh coefficient
// of the wavelength: for every gravity correction, both interpolations onto
// the model grid, the surface on a model level or between two.
TEST(Opthik, WithoutAbsorptionTotalIsRayleighAndScalesWithTheCoefficient) {
    for (int gc_type : {0, 1, 2, 3, 4}) {
        for (bool lcspline : {true, false}) {
            for (double pnot : {1.0, 0.8}) {
                const std::string what = "gc_type " + std::to_string(gc_type) + (lcspline ? " spline" : " Akima") +
                                         " pnot " + std::to_string(pnot);
                Depths one(gc_type, pnot), three(gc_type, pnot);
                one.r->switches.lcspline = three.r->switches.lcspline = lcspline;
                one.wavelength(0.9);
                three.wavelength(2.7);
                const Thkns& a = one.r->thkns;
                const Thkns& b = three.r->thkns;
                ASSERT_EQ(one.r->incp1, three.r->incp1) << what;
                for (int i = 2; i <= one.r->incp1; ++i) {
                    EXPECT_NEAR(a.tts(i), a.tt(i), spline_rounding * a.tts(i)) << what << " level " << i;
                    EXPECT_NEAR(3.0 * a.tts(i), b.tts(i), rounding * b.tts(i)) << what << " level " << i;
                    EXPECT_NEAR(3.0 * a.tt(i), b.tt(i), spline_rounding * b.tt(i)) << what << " level " << i;
                }
                const double ts = a.tts(one.r->incp1);
                EXPECT_NEAR(ts, one.r->atmos.ttsfc, spline_rounding * ts) << what;
                EXPECT_NEAR(0.0, one.r->contrl.coefabs * one.r->xpnot, spline_rounding * ts) << what;
            }
        }
    }
}

// Mean of (1 + z/r)^2 over the column above p for z = -6.95 ln p:
// (1 + aL)^2 + 2a (1 + aL) + 2a^2, a = 6.95/r, L = -ln p.
double fixed_law_gravity(double p) {
    const double L = -std::log(p);
    return (1.0 + h_over_r * L) * (1.0 + h_over_r * L) + 2.0 * h_over_r * (1.0 + h_over_r * L) +
           2.0 * h_over_r * h_over_r;
}

// The Rayleigh depth carries the gravity factor of each correction, on the
// profile levels and on the model grid: none (gc_type 0), the closed form in
// ln p (1), and the column mean of (1 + z/r)^2 for z = -6.95 ln p (4, and 3
// normalised at 1 atm), which the model grid takes from the spline of the
// tabulated factor.
TEST(Opthik, RayleighDepthCarriesTheGravityFactorOfEachType) {
    // The natural ends of the factor's spline against a law whose curvature
    // in ln p is 2 (6.95/r)^2: the interpolated factor is off by about 1e-9
    constexpr double spline_ends = 1e-8;
    struct Case {
        int gc_type;
        double (*f)(double p);
        double tolerance;
    };
    const Case cases[] = {
        {0, [](double) { return 1.0; }, rounding},
        {1, closed_form_gravity, rounding},
        {4, fixed_law_gravity, spline_ends},
        {3, [](double p) { return fixed_law_gravity(p) / fixed_law_gravity(1.0); }, spline_ends},
    };
    const double coefray = 0.45;
    for (const Case& c : cases) {
        Depths d(c.gc_type, 0.8);
        d.wavelength(coefray);
        const Thkns& th = d.r->thkns;
        const Atm101& a = d.r->atm_101;
        for (int i = 1; i <= 101; ++i) {
            const double want = coefray * a.p_101(i) * c.f(a.p_101(i));
            EXPECT_NEAR(want, std::exp(th.tsl(i)), 10.0 * rounding * want) << "gc_type " << c.gc_type << " level " << i;
        }
        for (int i = 2; i <= 202; ++i) {
            if (i == d.r->incp1) continue;  // the surface, below
            const double want = coefray * model_pressure(i) * c.f(model_pressure(i));
            EXPECT_NEAR(want, th.tts(i), c.tolerance * want) << "gc_type " << c.gc_type << " level " << i;
        }
        const double ts = coefray * 0.8 * c.f(0.8);
        EXPECT_NEAR(ts, th.tts(d.r->incp1), c.tolerance * ts) << "gc_type " << c.gc_type;
    }
}

// With lv7tab the profile levels sit at exp((i-101) 0.11512925636526188) atm,
// close to 10^((i-101)/20) (the step is ln 10/20 to eight digits), rather
// than at the single-precision table pressures, still with their gravity
// factors; the model grid carries no gravity factor.
TEST(Opthik, Lv7tabTakesTheDecadePressuresAndNoGravityOnTheModelGrid) {
    Depths d(2);
    d.r->switches.lv7tab = true;
    const double coefray = 0.45;
    d.opthik(coefray);
    const Thkns& th = d.r->thkns;
    const Atm101& a = d.r->atm_101;
    for (int i = 1; i <= 101; ++i) {
        const double p = std::pow(10.0, double(i - 101) / 20.0);
        EXPECT_NEAR(p, d.r->p(i), 2e-7 * p) << "level " << i;
        EXPECT_EQ(std::exp(double(i - 101) * 0.11512925636526188), d.r->p(i)) << "level " << i;
        const double want = coefray * d.r->p(i) * a.gc_factor(i);
        EXPECT_NEAR(want, std::exp(th.tsl(i)), 10.0 * rounding * want) << "level " << i;
    }
    EXPECT_NE(a.p_101(81), d.r->p(81));  // 0.1 in double, not in single precision
    for (int i = 2; i <= 202; ++i)
        EXPECT_NEAR(coefray * model_pressure(i), th.tts(i), rounding * th.tts(i)) << "level " << i;
}

// Without lcspline the model grid takes Akima's interpolation with the
// overshoot bound. An ozone column that grows by half at two levels out of
// three, in an atmosphere whose depth is nearly all ozone, leaves nearly flat
// profile intervals between steep ones, where Akima's cubic swings beyond
// both ends; bounded, every level's ln depth lies between those of the two
// profile levels around it, or above the upper one by no more than the air
// of the interval (a layer of the model grid holds at least its air).
TEST(Opthik, AkimaPathStaysBetweenTheDepthsOfItsProfileInterval) {
    Depths d(0);
    d.r->switches.lcspline = false;
    double column = 1e-4;  // atm-cm
    for (int i = 1; i <= 101; ++i) {
        if (i % 3 != 0) column *= 1.5;
        d.r->atm_101.x_101(i) = column;
    }
    d.wavelength(0.01, 20.0);
    const Thkns& th = d.r->thkns;
    for (int i = 2; i <= 202; ++i) {
        if (i == d.r->incp1) continue;
        const double s = std::log(th.tts(i));
        int j = 2;
        while (j < 101 && s > th.tsl(j)) ++j;
        const double lo = std::min(d.r->tl(j - 1), d.r->tl(j)), hi = std::max(d.r->tl(j - 1), d.r->tl(j));
        EXPECT_GE(th.ttl(i), lo - rounding) << "level " << i;
        const double air = std::exp(th.tsl(j)) - std::exp(th.tsl(j - 1));
        EXPECT_LE(th.tt(i), std::exp(hi) + air) << "level " << i;
        EXPECT_EQ(std::exp(th.ttl(i)), th.tt(i)) << "level " << i;
    }
}

// Without the gravity factor the profile levels' ln Rayleigh depth is
// ln p + ln coefray, the model levels sit on the fixed pressure grid, and
// the 1-atm level has the depth coefray.
TEST(Opthik, WithoutGravityDepthIsPressureTimesCoefficient) {
    Depths d(0);
    d.wavelength(0.35);
    const Thkns& th = d.r->thkns;
    const Atm101& a = d.r->atm_101;
    for (int i = 1; i <= 101; ++i) {
        EXPECT_EQ(a.p_101(i), d.r->p(i));
        EXPECT_DOUBLE_EQ(a.p_101lg(i) + std::log(0.35), th.tsl(i)) << "level " << i;
    }
    EXPECT_EQ(0.0, th.plev(1));
    EXPECT_EQ(0.0, th.tts(1));
    EXPECT_EQ(0.0, th.tt(1));
    for (int i = 2; i <= 202; ++i) {
        EXPECT_DOUBLE_EQ(model_pressure(i), th.plev(i)) << "level " << i;
        EXPECT_NEAR(0.35 * model_pressure(i), th.tts(i), rounding * th.tts(i)) << "level " << i;
    }
    EXPECT_EQ(1.0, th.plev(202));
    EXPECT_EQ(202, d.r->incp1);
    EXPECT_EQ(201, d.r->incp);
    EXPECT_NEAR(0.35, th.tts(202), rounding);
    EXPECT_NEAR(d.r->t(101), d.r->atmos.ttsfc, spline_rounding * d.r->t(101));
}

// The ozone depth is the trapezoid rule of the temperature-dependent
// coefficient k = c0 + c1 dT + c2 dT^2 in the ozone column; with the
// ozone-weighted temperature the level's own k times its column. A constant
// k gives k times the column, and coefabs at 1 atm is that k.
TEST(Opthik, OzoneDepthIntegratesTheCoefficientOverTheColumn) {
    struct Case {
        const char* what;
        double c1, c2;
        bool lwgttmp;
    };
    for (const Case& c : {Case{"constant coefficient", 0.0, 0.0, false},
                          Case{"temperature-dependent", 2e-3, 3e-5, false},
                          Case{"temperature-dependent, weighted temperature", 2e-3, 3e-5, true}}) {
        Depths d(0, 1.0, c.lwgttmp);
        const double c0 = 1.7;
        d.wavelength(0.35, c0, c.c1, c.c2);
        const Atm101& a = d.r->atm_101;
        double tau = 0.0, k_above = 0.0;
        for (int i = 1; i <= 101; ++i) {
            const double dt = a.t_101(i) - tzero;
            const double k = c0 + c.c1 * dt + c.c2 * dt * dt;
            if (c.lwgttmp)
                tau = k * a.x_101(i);
            else
                tau += (i == 1 ? k * a.x_101(1) : (a.x_101(i) - a.x_101(i - 1)) * (k_above + k) / 2.0);
            k_above = k;
            EXPECT_NEAR(a.p_101(i) * 0.35 + tau, d.r->t(i), rounding * 10.0 * d.r->t(i)) << c.what << " level " << i;
            if (c.c1 == 0.0) {
                EXPECT_NEAR(c0 * a.x_101(i), tau, rounding * tau) << "level " << i;
            }
        }
        if (c.c1 == 0.0) {
            EXPECT_NEAR(c0, d.r->contrl.coefabs, spline_rounding * c0 * 10.0);
        }
    }
}

// An ozone coefficient that the temperature terms make negative at some level
// is refused when the depths are formed, naming the wavelength and the first
// such level; zero absorption is taken.
TEST(Opthik, NegativeOzoneCoefficientAtALevelStopsTheRun) {
    Depths zero(0);
    zero.r->atmos.wavlen = 3000.0;
    zero.opthik(0.35, 0.0, 0.0, 0.0);
    Depths d(0);
    d.r->atmos.wavlen = 3000.0;
    // k = c0 + c1 (T - 273): falls below 0 wherever T < 273 - 0.05/1e-3 = 223 K
    try {
        d.opthik(0.35, 0.05, 1e-3, 0.0);
        FAIL() << "no stop";
    } catch (const RunStop& s) {
        EXPECT_EQ(1, s.status);
    }
    const Atm101& a = d.r->atm_101;
    int first = 0;
    for (int i = 1; i <= 101 && first == 0; ++i)
        if (0.05 + 1e-3 * (a.t_101(i) - tzero) < 0.0) first = i;
    ASSERT_GT(first, 0);
    const std::string out = d.out.str();
    EXPECT_EQ(" opthik. At 3000. Angstrom the ozone absorption coefficient of profile level " + std::to_string(first),
              out.substr(0, out.find(" at ", 20)));
}

// A further gas's cross-section that its temperature terms make negative at
// some level is refused in the same way, naming the gas, the wavelength and
// the first such level (the collision pair's cross-section is in cm^5);
// negative temperature terms that leave it positive at every level pass.
TEST(Opthik, NegativeGasCrossSectionAtALevelStopsTheRun) {
    struct Case {
        const char* what;
        int g, kind;                 // gas g + 1 of kind gasprftype
        double c0, c1, c2;           // cm^2 (pair: cm^5), per K, per K^2
        const char* unit_and_file;   // "" when accepted
    };
    const Case cases[] = {
        // negative wherever T > 273 - 1e-20/2e-21 = 268 K: first at the
        // stratopause, well below the top level (203 K)
        {"gas 2, c1 < 0", 1, -1, 1e-20, -2e-21, 0.0, "cm^2: the c0, c1, c2 of gas2.coe make it negative."},
        // negative wherever |T - 273| > sqrt(1e-46/1e-49) = 31.6 K
        {"collision pair, c2 < 0", 2, 2, 1e-46, 0.0, -1e-49, "cm^5: the c0, c1, c2 of gas3.coe make it negative."},
        {"c1 and c2 < 0, positive everywhere", 1, -1, 1e-20, -1e-23, -1e-26, ""},
    };
    for (const Case& c : cases) {
        Depths d(0);
        d.r->atmos.wavlen = 3120.0;
        Cgas2& g = d.r->cgas2;
        g.ngas = 3;
        g.lgasprfread = true;
        g.gascoefn(1) = "gas2.coe";
        g.gascoefn(2) = "gas3.coe";
        g.gasprftype(c.g) = c.kind;
        const Atm101& a = d.r->atm_101;
        for (int i = 1; i <= 101; ++i)
            for (int k = 1; k <= 2; ++k) g.colgas(i, k) = 1e20 * (a.p_101(i) - a.p_101(1));
        g.gascoe(c.g, 1) = c.c0;
        g.gascoe(c.g, 2) = c.c1;
        g.gascoe(c.g, 3) = c.c2;
        int first = 0;
        for (int i = 1; i <= 101 && first == 0; ++i) {
            const double dt = a.t_101(i) - tzero;
            if (c.c0 + c.c1 * dt + c.c2 * dt * dt < 0.0) first = i;
        }
        int status = -1;
        try {
            d.opthik(0.35);
        } catch (const RunStop& s) {
            status = s.status;
        }
        const std::string out = d.out.str();
        if (*c.unit_and_file == '\0') {
            EXPECT_EQ(0, first) << c.what;
            EXPECT_EQ(-1, status) << c.what << out;
            continue;
        }
        ASSERT_GT(first, 0) << c.what << ": the case has no level where the cross-section is negative";
        EXPECT_EQ(1, status) << c.what;
        const std::string start = " opthik. At 3120. Angstrom the absorption cross-section of gas " +
                                  std::to_string(c.g + 1) + " at profile level " + std::to_string(first) + " at ";
        EXPECT_EQ(0u, out.find(start)) << c.what << "\n" << out;
        EXPECT_NE(std::string::npos, out.find(" K is -")) << c.what << "\n" << out;
        EXPECT_EQ(std::string(c.unit_and_file) + "\n", out.substr(out.size() - std::strlen(c.unit_and_file) - 1))
            << c.what << "\n" << out;
    }
}

// The quadrature weights of the levels down to the surface add up to the
// surface Rayleigh depth coefray pnot f(pnot), wherever the surface lies:
// also when it cuts the grid at level 2, above the first model level below
// the top (5e-6 atm) or a rounding error below it (the next double above its
// pressure, where the Rayleigh depths of the two compare either way).
TEST(Dtaus, TrapezoidWeightsAddUpToTheSurfaceRayleighDepth) {
    const double just_below_level_2 = std::nextafter(model_pressure(2), 1.0);
    for (int gc_type : {0, 1}) {
        for (double pnot : {1.0, 0.8, 0.5, 0.0123, 1e-4, just_below_level_2, 5e-6}) {
            Depths d(gc_type, pnot);
            d.wavelength(0.6, 1.2);
            double sum = 0.0;
            for (int i = 1; i <= d.r->incp1; ++i) sum += d.r->thkns.dtsp(i);
            const double ts = 0.6 * pnot * (gc_type == 1 ? closed_form_gravity(pnot) : 1.0);
            EXPECT_NEAR(ts, sum, rounding * ts) << "gc_type " << gc_type << " pnot " << pnot;
            EXPECT_NEAR(ts, d.r->thkns.tts(d.r->incp1), rounding * ts) << "gc_type " << gc_type << " pnot " << pnot;
        }
    }
}

// Every surface pressure the deck reader accepts leaves the model grid at
// least three levels (the top, one level, the surface), for every gravity
// correction: also the lowest ones, within rounding of the second level.
TEST(Dtaus, EverySurfaceTheDeckAcceptsKeepsThreeLevels) {
    const double lowest = std::nextafter(min_surface_pressure(), 1.0);
    for (int gc_type = 0; gc_type <= 4; ++gc_type) {
        for (double pnot : {lowest, lowest * (1.0 + 1e-12), lowest * (1.0 + 1e-6), 1e-4}) {
            Depths d(gc_type, pnot);
            d.wavelength(0.6, 1.2);
            EXPECT_GE(d.r->incp1, 3) << "gc_type " << gc_type << " pnot " << pnot;
        }
    }
    // The model level the bound keeps clear of lies within it
    EXPECT_LT(model_pressure(2), min_surface_pressure());
}

// The surface takes the place of the first model level at or below it; the
// weights of the two levels around the cut span the interval from the level
// above to the surface; deeper levels keep their model values.
TEST(Dtaus, ModelGridIsCutAtTheSurface) {
    const double pnot = 0.8, coefray = 0.6;
    Depths d(0, pnot);
    d.wavelength(coefray, 1.2);
    const Thkns& th = d.r->thkns;
    int expected = 202;
    for (int i = 2; i <= 201; ++i) {
        if (model_pressure(i) >= pnot) {
            expected = i;
            break;
        }
    }
    ASSERT_LT(expected, 202);
    const int incp1 = d.r->incp1, incp = d.r->incp;
    EXPECT_EQ(expected, incp1);
    EXPECT_EQ(incp1 - 1, incp);
    EXPECT_LT(model_pressure(incp), pnot);
    const double ts = coefray * pnot;
    EXPECT_EQ(ts, th.tts(incp1));
    EXPECT_EQ(th.tt(incp1), d.r->atmos.ttsfc);
    EXPECT_EQ(std::exp(th.ttl(incp1)), th.tt(incp1));
    EXPECT_DOUBLE_EQ((ts - th.tts(incp)) / 2.0, th.dtts(incp1));
    EXPECT_DOUBLE_EQ((ts - th.tts(incp)) / 2.0, th.dtsp(incp1));
    EXPECT_DOUBLE_EQ((ts - th.tts(incp - 1)) / 2.0, th.dtsp(incp));
    EXPECT_DOUBLE_EQ((th.tts(incp) - th.tts(incp - 2)) / 2.0, th.dtsp(incp - 1));
    // Absorption and Rayleigh depth at the surface
    EXPECT_GT(d.r->atmos.ttsfc, ts);
    EXPECT_NEAR(d.r->atmos.ttsfc - ts, d.r->contrl.coefabs * d.r->xpnot, rounding);
    for (int i = incp1 + 1; i <= 202; ++i) {
        EXPECT_DOUBLE_EQ(model_pressure(i), th.plev(i)) << "level " << i;
        EXPECT_NEAR(coefray * model_pressure(i), th.tts(i), rounding * th.tts(i)) << "level " << i;
    }
}

// A surface at or above the top profile level (1e-5 atm) extends the first
// interval of the depth spline instead of reading before the table.
TEST(Dtaus, SurfaceAboveTheTopProfileLevelExtendsTheFirstInterval) {
    Depths d(0, 5e-6);
    d.wavelength(0.6);
    EXPECT_EQ(2, d.r->incp1);
    EXPECT_EQ(1, d.r->incp);
    const double ts = 0.6 * 5e-6;
    EXPECT_EQ(ts, d.r->thkns.tts(2));
    EXPECT_NEAR(ts, d.r->atmos.ttsfc, 1e-9 * ts);
}

TEST(Dtaus, NoOzoneAboveTheSurfaceGivesZeroCoefabs) {
    Depths d(2);
    d.opthik(0.6);
    d.r->xpnot = 0.0;
    d.dtaus();
    EXPECT_EQ(0.0, d.r->contrl.coefabs);
}

// A sheet of ozone makes the not-a-knot spline of ln depth overshoot and dip:
// before, a level could take less absorption than its air, or less depth
// than the level above. Every layer of the model grid holds at least its air
// (such a layer holds its air alone), in the cubic and in the Akima
// interpolation alike, and the surface still takes the profile's depth.
TEST(Opthik, LayerWhoseInterpolantDipsHoldsItsAir) {
    for (bool cubic : {true, false}) {
        Depths d(0);
        d.r->switches.lcspline = cubic;
        for (int i = 70; i <= 101; ++i) d.r->atm_101.x_101(i) *= 3.0;
        d.wavelength(1.0, 50.0);
        const Thkns& th = d.r->thkns;
        int air_alone = 0;
        for (int i = 2; i <= d.r->incp1; ++i) {
            EXPECT_EQ(std::exp(th.ttl(i)), th.tt(i)) << "level " << i;
            const double air = th.tts(i) - th.tts(i - 1);
            ASSERT_GE(th.tt(i) - th.tt(i - 1), air * (1.0 - 1e-9)) << "level " << i;
            air_alone += th.tt(i) - th.tt(i - 1) <= air * (1.0 + 1e-9);
        }
        if (cubic) {
            EXPECT_GT(air_alone, 0) << "no level dipped: the case does not exercise the repair";
        }
        EXPECT_NEAR(d.r->t(101), d.r->atmos.ttsfc, spline_rounding * d.r->t(101));
    }
}

// With lv7tab the model grid carries no gravity factor; a factor below 1 at
// 1 atm then puts the deepest model levels beyond the deepest profile level.
// They take the last interval's cubic, never a value of an earlier wavelength.
TEST(Opthik, LevelsBeyondTheDeepestProfileLevelUseTheLastInterval) {
    Depths fresh(2), reused(2);
    for (Depths* d : {&fresh, &reused}) {
        d->r->switches.lv7tab = true;
        for (int i = 1; i <= 101; ++i) d->r->atm_101.gc_factor(i) = 0.99;
    }
    reused.opthik(5.0);  // an earlier wavelength
    reused.opthik(0.4);
    fresh.opthik(0.4);
    const Thkns& a = fresh.r->thkns;
    const Thkns& b = reused.r->thkns;
    int beyond = 0;
    for (int i = 2; i <= 202; ++i) {
        EXPECT_EQ(a.tt(i), b.tt(i)) << "level " << i;
        EXPECT_EQ(a.ttl(i), b.ttl(i)) << "level " << i;
        // No absorption: the total depth is the Rayleigh depth, here too
        EXPECT_NEAR(a.tts(i), a.tt(i), 1e-10 * a.tts(i)) << "level " << i;
        if (std::log(a.tts(i)) > a.tsl(101)) ++beyond;
    }
    EXPECT_GT(beyond, 0) << "no level lies beyond the profile: the case does not exercise the last interval";
}

TEST(Opthik, StopsWhenTheFurtherGasColumnsAreNotBuilt) {
    Depths d(2);
    d.r->cgas2.ngas = 2;
    try {
        d.opthik(0.6, 1.0);
        FAIL() << "no stop";
    } catch (const RunStop& s) {
        EXPECT_EQ(1, s.status);
    }
    EXPECT_NE(std::string::npos, d.out.str().find(" opthik. the columns of further absorbing gases")) << d.out.str();
}


// The numbers of a table row; D exponents read as E.
std::vector<double> numbers(std::string line) {
    for (char& ch : line)
        if (ch == 'D') ch = 'E';
    std::istringstream in(line);
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

// Further gases with their columns built: each adds the trapezoid rule of
// its temperature-dependent cross-section in its column, and each call
// writes one line per gas with its depth down to 1 atm.
TEST(Opthik, FurtherGasesAddTheirDepthsAndLines) {
    Depths plain(0), gases(0);
    Cgas2& c = gases.r->cgas2;
    c.ngas = 3;
    c.lgasprfread = true;
    const Atm101& a = gases.r->atm_101;
    for (int i = 1; i <= 101; ++i) {
        c.colgas(i, 1) = 1e20 * (a.p_101(i) - a.p_101(1));  // molecules/cm^2 from the top level
        c.colgas(i, 2) = 4e22 * (a.p_101(i) - a.p_101(1));
    }
    c.gascoe(1, 1) = 1e-21;  // cm^2, no temperature dependence
    c.gascoe(2, 1) = 2e-24;
    c.gascoe(2, 2) = 1e-26;  // cm^2/K
    c.gascoe(2, 3) = 4e-29;  // cm^2/K^2
    plain.opthik(0.35, 1.3);
    gases.opthik(0.35, 1.3);
    gases.opthik(0.35, 1.3);  // the lines come on every call

    double tau2 = 0.0, a_above = 0.0;
    for (int i = 1; i <= 101; ++i) {
        const double dt = a.t_101(i) - tzero;
        const double a2 = 2e-24 + 1e-26 * dt + 4e-29 * dt * dt;
        tau2 += (i == 1 ? a2 * c.colgas(1, 2) : (c.colgas(i, 2) - c.colgas(i - 1, 2)) * (a2 + a_above) / 2.0);
        a_above = a2;
        const double tau1 = 1e-21 * c.colgas(i, 1);
        EXPECT_NEAR(plain.r->t(i) + tau1 + tau2, gases.r->t(i), rounding * 10.0 * gases.r->t(i)) << "level " << i;
    }
    EXPECT_NEAR(1e-21 * c.colgas(101, 1), c.taugas(1), rounding * c.taugas(1));
    EXPECT_NEAR(tau2, c.taugas(2), rounding * tau2);

    const auto lines = test::split_lines(gases.out.str());
    ASSERT_EQ(4u, lines.size()) << gases.out.str();
    EXPECT_EQ(" opthik. Absorption vertical optical depth for gas  2= 1.000E-01", lines[0]);
    ASSERT_EQ(0u, lines[1].find(" opthik. Absorption vertical optical depth for gas  3="));
    EXPECT_NEAR(tau2, numbers(lines[1].substr(54))[0], 5e-4 * tau2);
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ(lines[1], lines[3]);
    EXPECT_TRUE(plain.out.str().empty());
}

// The debug rows of opthik (jprint(5) = 1) and the table of dtaus
// (jprint(8) = 1, two levels per line) on the debug file.
TEST(Opthik, DebugRowsAndTheSurfaceTable) {
    test::ScratchDir dir;
    Depths d(0, 0.8);
    d.r->switches.jprint(5) = 1;
    d.r->switches.jprint(8) = 1;
    d.io.open(33, "dev_nul");
    d.wavelength(0.9, 1.3);
    d.io.close(33);
    const auto lines = test::file_lines("dev_nul");
    const Atm101& a = d.r->atm_101;
    const Thkns& th = d.r->thkns;
    std::size_t k = 0;
    EXPECT_EQ(" opthik. debugging output------", lines.at(k++));
    EXPECT_EQ(" i,x_101(i),p(i),t(i),tsl(i),tl(i),t_101(i),t(i)-ts(i)", lines.at(k++));
    for (int i = 1; i <= 101; ++i) {
        const std::string& line = lines.at(k++);
        EXPECT_EQ(4 + 7 * 15u, line.size());
        const auto v = numbers(line);
        ASSERT_EQ(8u, v.size());
        EXPECT_EQ(i, int(v[0]));
        EXPECT_NEAR(a.x_101(i), v[1], 5e-5 * v[1]);
        EXPECT_NEAR(a.p_101(i), v[2], 5e-5 * v[2]);
        EXPECT_NEAR(a.t_101(i), v[6], 5e-5 * v[6]);
        // The last column is the ozone depth, c0 times the column above
        EXPECT_NEAR(1.3 * a.x_101(i), v[7], 5e-5 * v[7]) << "level " << i;
    }
    const int incp1 = d.r->incp1;
    EXPECT_EQ("dtaus. debugging output-----", lines.at(k++));
    EXPECT_EQ("", lines.at(k++));
    EXPECT_EQ("", lines.at(k++));
    EXPECT_EQ("incp1=" + std::to_string(incp1) + "     pnot=0.800", lines.at(k++));
    EXPECT_EQ("0  1        tt            tts          dtts          dtsp         1        tt            tts          dtts"
              "          dtsp",
              lines.at(k++));
    EXPECT_EQ("", lines.at(k++));
    for (int i = 1; i <= incp1; i += 2) {
        const auto v = numbers(lines.at(k++));
        ASSERT_EQ(i < incp1 ? 10u : 5u, v.size()) << "level " << i;
        for (int q = 0; q < int(v.size()) / 5; ++q) {
            const int lev = i + q;
            EXPECT_EQ(lev, int(v[std::size_t(5 * q)]));
            const double want[4] = {th.tt(lev), th.tts(lev), th.dtts(lev), th.dtsp(lev)};
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(want[c], v[std::size_t(5 * q + 1 + c)], 5e-4 * std::fabs(want[c])) << "level " << lev;  // 4 digits
        }
    }
    EXPECT_EQ(k, lines.size());
}

}  // namespace
}  // namespace veskal
