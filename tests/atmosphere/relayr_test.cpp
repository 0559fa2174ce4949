#include "atmosphere/relayr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "atmosphere/layers.h"
#include "numerics/spline.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// Sums and logarithms of a handful of values: a few units in the last place
constexpr double rounding = 1e-14;
// Quantities carried through a spline evaluation and an exp/ln round trip
constexpr double spline_rounding = 1e-12;
// The hydrostatic factor as the altitude tables hold it (km/K, single precision)
constexpr double hydrostatic = double(0.029271435f);
constexpr double earth_radius = 6378.145;  // km

// The records the profile builder reads and fills, at their initial values.
struct Records {
    Atm101 atm_101;
    Atm11 atm_11;
    Input input;
    Switches switches;
    Consts consts;
};

struct Built {
    std::unique_ptr<Records> run = std::make_unique<Records>();
    std::ostringstream out, err;
    Io io{out, err};
    double xpnot = 0.0;

    void relayr(double pnot) {
        veskal::relayr(io, run->atm_101, run->atm_11, run->input, run->switches, run->consts, pnot, xpnot);
    }
};

double deck_total_ozone_atmcm(const Input& input) {
    double sum = 0.0;
    for (int k = 1; k <= input.n_p_lay; ++k) sum += input.ozone(k);
    return sum / 1000.0;
}

// The "need to fix" lines of the debug file: ln p, ln x before repair, and
// the step to the level below.
struct FixLine {
    double lnp, lnx, step;
};
std::vector<FixLine> fix_lines(const std::string& text) {
    std::vector<FixLine> out;
    const std::string head = " need to fix x_101lg at ";
    for (const std::string& line : test::split_lines(text)) {
        if (line.rfind(head, 0) != 0) continue;
        std::istringstream in(line.substr(head.size()));
        FixLine f{};
        in >> f.lnp >> f.lnx >> f.step;
        out.push_back(f);
    }
    return out;
}

// ln x on the straight line of layer interval j (levels j-1 and j) of the
// layer levels 2^(i-11) atm, in ln x against ln p, from the deck's own sums.
double layer_line(const Input& input, int j, double lnp) {
    auto column = [&](int i) {
        double x = 0.0;
        for (int k = 1; k <= i; ++k) x += input.ozone(k) / 1000.0;
        return std::log(x);
    };
    const double p0 = (j - 1 - 11) * std::log(2.0), p1 = (j - 11) * std::log(2.0);
    return column(j - 1) + (column(j) - column(j - 1)) / (p1 - p0) * (lnp - p0);
}

TEST(Relayr, ExampleDeckAtOneAtmosphere) {
    Built b;
    test::set_example_layers(b.run->input);
    b.relayr(1.0);
    const Atm101& a = b.run->atm_101;
    const double total = deck_total_ozone_atmcm(b.run->input);

    // The surface ozone column is the deck's total, the surface at altitude 0
    EXPECT_NEAR(0.325, total, rounding);
    EXPECT_NEAR(total, b.xpnot, rounding * total);
    EXPECT_NEAR(total, a.x_101(101), spline_rounding * total);
    EXPECT_EQ(0.0, a.z_101(101));
    EXPECT_NEAR(0.0, a.zpnot, 1e-12);

    // Level pressures 10^((i-101)/20), single-precision values: 1e-5 atm on top
    EXPECT_EQ(double(1e-5f), a.p_101(1));
    EXPECT_EQ(double(0.1f), a.p_101(81));
    EXPECT_EQ(1.0, a.p_101(101));
    EXPECT_EQ(0.0, a.p_101lg(101));
    for (int i = 1; i <= 101; ++i) {
        EXPECT_EQ(a.p_101(i), double(float(a.p_101(i)))) << "level " << i;
        // The exponent is rounded to single precision before the power is taken
        const double e = (i - 101) / 20.0;
        const double single = std::ldexp(1.0, -24);
        EXPECT_NEAR(std::pow(10.0, e), a.p_101(i), single * (2.0 + std::log(10.0) * std::fabs(e)) * a.p_101(i))
            << "level " << i;
        EXPECT_EQ(std::log(a.p_101(i)), a.p_101lg(i));
    }

    // The standard level pressures are left in the deck record
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(std::ldexp(1.0, i - 11), b.run->input.p_lay(i));

    // Ozone column grows strictly downward; altitude falls strictly
    for (int i = 1; i <= 100; ++i) {
        EXPECT_LT(a.x_101(i), a.x_101(i + 1)) << "level " << i;
        EXPECT_GT(a.z_101(i), a.z_101(i + 1)) << "level " << i;
    }

    // One-kilometre grid: 0..81 km, 1 atm at the ground, pressure falling
    for (int i = 1; i <= 82; ++i) EXPECT_EQ(double(i - 1), a.hhold(i));
    EXPECT_NEAR(1.0, a.pshold(1), rounding);
    for (int i = 1; i <= 81; ++i) EXPECT_GT(a.pshold(i), a.pshold(i + 1)) << "km " << i - 1;
    // Above the top layer level (48.25 km) ln p falls on in altitude with the
    // step between the two whole kilometres below it, 47 and 48 km
    const double top_step = std::log(a.pshold(49) / a.pshold(48));
    for (int i = 49; i <= 81; ++i)
        EXPECT_NEAR(top_step, std::log(a.pshold(i + 1) / a.pshold(i)), 1e-12) << "km " << i - 1;
    EXPECT_GT(std::fabs(std::log(a.pshold(48) / a.pshold(47)) - top_step), 1e-6);
    EXPECT_TRUE(b.run->atm_11.lsplset);
    EXPECT_TRUE(b.out.str().empty()) << b.out.str();
}

// The altitudes of the layer levels satisfy the hydrostatic relation
//   dz = -0.029271435 ((r + z + h)/r)^2 T d(ln p)
// with gravity taken half a layer up (h: half the thickness of the layer
// below, 2.5 km for the lowest): the layer temperatures come back from the
// altitude spline at the layer levels.
TEST(Relayr, LayerTemperaturesComeBackFromTheAltitudeSpline) {
    Built b;
    test::set_example_layers(b.run->input);
    b.relayr(1.0);
    const Atm11& l = b.run->atm_11;
    const int n = 11;

    auto z_at = [&](double lnp) {
        double z;
        int code = 0;
        splint(b.io, l.p11log_z.first(n), l.z11.first(n), l.d2z11.first(n), n, lnp, z, code);
        return z;
    };
    double h = 2.5;
    double z_low = z_at(0.0);
    EXPECT_EQ(0.0, z_low);
    for (int k = n; k >= 2; --k) {  // layer k lies between levels k-1 and k
        const double lnp_low = (k - 11) * std::log(2.0), lnp_up = (k - 12) * std::log(2.0);
        const double z_up = z_at(lnp_up);
        const double g = (earth_radius + z_low + h) / earth_radius;
        const double t = -(z_up - z_low) / (hydrostatic * g * g * (lnp_up - lnp_low));
        EXPECT_NEAR(b.run->input.temp(k), t, spline_rounding * t) << "layer " << k;
        h = (z_up - z_low) / 2.0;
        z_low = z_up;
    }
}

// The altitude spline starts at the ground with the hydrostatic slope of the
// deck's surface temperature, so the 1-atm level (the lowest layer level, at
// altitude 0) takes that temperature; lv7tab makes that end natural instead
// (zero curvature) and changes nothing but the altitudes and temperatures.
TEST(Relayr, GroundEndOfTheAltitudeSplineAndLv7tab) {
    Built hydrostatic_end, natural_end;
    for (Built* b : {&hydrostatic_end, &natural_end}) test::set_example_layers(b->run->input);
    natural_end.run->switches.lv7tab = true;
    hydrostatic_end.relayr(1.0);
    natural_end.relayr(1.0);
    const Atm101& a = hydrostatic_end.run->atm_101;
    const Atm101& v7 = natural_end.run->atm_101;
    const double t_sfc = hydrostatic_end.run->input.temp(17);

    EXPECT_NEAR(t_sfc, a.t_101(101), spline_rounding * t_sfc);
    EXPECT_NE(0.0, hydrostatic_end.run->atm_11.d2z11(1));
    EXPECT_EQ(0.0, natural_end.run->atm_11.d2z11(1));
    EXPECT_GT(std::fabs(v7.t_101(101) - t_sfc), 0.1);

    for (int i = 1; i <= 101; ++i) {
        EXPECT_EQ(a.p_101(i), v7.p_101(i)) << "level " << i;
        EXPECT_EQ(a.x_101(i), v7.x_101(i)) << "level " << i;
    }
    for (int i = 1; i <= 82; ++i) EXPECT_EQ(a.pshold(i), v7.pshold(i)) << "km " << i - 1;
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(hydrostatic_end.run->atm_11.z11(i), natural_end.run->atm_11.z11(i));
    EXPECT_EQ(0.0, v7.z_101(101));
    EXPECT_NE(a.z_101(60), v7.z_101(60));
}

// The print switch of the profile builder: its own tables and lines need
// jprint(6) = 1, the altitude and gravity-factor rows any nonzero value.
TEST(Relayr, PrintSwitchOtherThanOneGivesOnlyTheAltitudeAndGravityRows) {
    test::ScratchDir dir;
    Built b;
    test::set_example_layers(b.run->input);
    for (int k = 1; k <= 10; ++k) b.run->switches.jprint(k) = 0;
    b.run->switches.jprint(6) = 2;
    b.run->switches.lwgttmp = true;  // its table too needs jprint(6) = 1
    b.io.open(33, "dev_nul");
    b.relayr(1.0);
    b.io.close(33);
    const auto lines = test::file_lines("dev_nul");
    ASSERT_EQ(2u + 101u + 101u, lines.size());
    EXPECT_EQ("tfromzp. ", lines[0]);
    EXPECT_EQ("  p_101lg(i) exp(p_101lg(i)) z2 t_101(i)", lines[1]);
    for (std::size_t k = 2; k < 2 + 101; ++k) EXPECT_EQ(48u, lines[k].size()) << lines[k];
    for (std::size_t k = 2 + 101; k < lines.size(); ++k) EXPECT_EQ(0u, lines[k].find("  cmp_gc. gc_factor ")) << k;
    EXPECT_EQ("", b.out.str());
}

// Above the top layer level (2^-10 atm) the temperature is a straight line
// in ln p whose mean from the top level to 81 km is the top layer's
// temperature, and each level's altitude is the level below's plus the
// hydrostatic step with the mean temperature of the two.
TEST(Relayr, AboveTheProfileTemperatureIsLinearAndAltitudesHydrostatic) {
    Built b;
    test::set_example_layers(b.run->input);
    b.relayr(1.0);
    const Atm101& a = b.run->atm_101;
    const double lnp_top = -10.0 * std::log(2.0);
    int first_below = 0;  // the highest level at or below the top layer level
    for (int i = 1; i <= 101 && !first_below; ++i)
        if (a.p_101lg(i) >= lnp_top) first_below = i;
    ASSERT_EQ(41, first_below);

    // A straight line through levels 1 and 40
    const double slope = (a.t_101(40) - a.t_101(1)) / (a.p_101lg(40) - a.p_101lg(1));
    for (int i = 2; i <= 39; ++i)
        EXPECT_NEAR(a.t_101(1) + slope * (a.p_101lg(i) - a.p_101lg(1)), a.t_101(i), 1e-10) << "level " << i;

    // Reaches 2 temp(1) - T_top at the altitude 81 km by the isothermal scale
    // of temp(1) above the top level
    const Atm11& l = b.run->atm_11;
    const double t1 = b.run->input.temp(1);
    const double t_top = a.t_101(1) + slope * (lnp_top - a.p_101lg(1));
    const double g = 1.0 + l.z11(11) / earth_radius;
    const double lnp_81 = lnp_top - (81.0 - l.z11(11)) / (hydrostatic * g * g * t1);
    EXPECT_NEAR(2.0 * t1 - t_top, a.t_101(1) + slope * (lnp_81 - a.p_101lg(1)), 1e-9);

    for (int i = 1; i <= 40; ++i) {
        const double gi = 1.0 + a.z_101(i + 1) / earth_radius;
        const double tmean = -(a.z_101(i) - a.z_101(i + 1)) /
                             (hydrostatic * gi * gi * (a.p_101lg(i) - a.p_101lg(i + 1)));
        EXPECT_NEAR((a.t_101(i) + a.t_101(i + 1)) / 2.0, tmean, spline_rounding * tmean) << "level " << i;
    }
}

// Below the lowest layer level the surface sits inside the profile: the
// column above it lies between the columns of its neighbouring levels, and
// so does its altitude.
TEST(Relayr, SurfaceBelowOneAtmosphereInterpolates) {
    Built b;
    test::set_example_layers(b.run->input);
    b.relayr(0.8);
    const Atm101& a = b.run->atm_101;
    ASSERT_LT(a.p_101(99), 0.8);
    ASSERT_GT(a.p_101(100), 0.8);
    EXPECT_GT(b.xpnot, a.x_101(99));
    EXPECT_LT(b.xpnot, a.x_101(100));
    EXPECT_LT(b.xpnot, deck_total_ozone_atmcm(b.run->input));
    EXPECT_GT(a.zpnot, a.z_101(100));
    EXPECT_LT(a.zpnot, a.z_101(99));
    // Hydrostatic: between the isothermal altitudes of the coldest and the
    // warmest of the three lowest levels' temperatures
    const double t_min = std::min({a.t_101(99), a.t_101(100), a.t_101(101)});
    const double t_max = std::max({a.t_101(99), a.t_101(100), a.t_101(101)});
    EXPECT_GT(a.zpnot, -hydrostatic * t_min * std::log(0.8));
    EXPECT_LT(a.zpnot, -hydrostatic * t_max * std::log(0.8));
}

// A spline of the column that falls with pressure inside a layer: every
// level of that layer takes the straight line between the layer levels, each
// with one line on the debug file, from the bottom of the layer upward; the
// lowest level has no level below it, so its step is 0.
TEST(Relayr, ColumnFallingInsideALayerIsRepairedWithItsLines) {
    test::ScratchDir dir;
    Built b;
    // Almost no ozone in the surface layer: the spline overshoots in it
    test::set_layers(b.run->input, {0.01, 12.0, 22.0, 49.0, 74.0, 67.0, 47.0, 24.0, 9.5, 3.5, 2.0},
                     test::example_deck_line(13));
    b.io.open(33, "dev_nul");
    b.relayr(1.0);
    b.io.close(33);
    const Atm101& a = b.run->atm_101;

    const auto lines = fix_lines(test::slurp("dev_nul"));
    std::vector<int> layer_levels;  // levels 95 .. 101 lie in [ln 0.5, 0]
    for (int i = 101; i >= 1; --i)
        if (a.p_101lg(i) >= -std::log(2.0)) layer_levels.push_back(i);
    ASSERT_EQ(layer_levels.size(), lines.size());
    for (std::size_t q = 0; q < lines.size(); ++q) {
        const int i = layer_levels[q];
        EXPECT_DOUBLE_EQ(a.p_101lg(i), lines[q].lnp) << "line " << q;
        const double repaired = layer_line(b.run->input, 11, a.p_101lg(i));
        EXPECT_NEAR(repaired, std::log(a.x_101(i)), spline_rounding) << "level " << i;
        if (i < 101) {
            EXPECT_DOUBLE_EQ(std::log(a.x_101(i + 1)) - lines[q].lnx, lines[q].step) << "level " << i;
        }
    }
    EXPECT_EQ(0.0, lines.front().step);
    for (int i = 1; i <= 100; ++i) EXPECT_LT(a.x_101(i), a.x_101(i + 1)) << "level " << i;
    EXPECT_NEAR(deck_total_ozone_atmcm(b.run->input), b.xpnot, rounding);
}

// Nearly no ozone in the second layer from the top: the spline falls in the
// top layer interval (repaired with its lines) and the extrapolation above
// the top level no longer grows downward, so every level above takes the top
// interval's straight line, silently.
TEST(Relayr, ColumnFallingAtTheTopTakesTheTopLayerLine) {
    test::ScratchDir dir;
    Built b;
    test::set_layers(b.run->input, {15.0, 12.0, 22.0, 49.0, 74.0, 67.0, 47.0, 24.0, 9.5, 0.01, 20.0},
                     test::example_deck_line(13));
    b.io.open(33, "dev_nul");
    b.relayr(1.0);
    b.io.close(33);
    const Atm101& a = b.run->atm_101;

    const double lnp_top = -10.0 * std::log(2.0), lnp_2 = -9.0 * std::log(2.0);
    for (const FixLine& f : fix_lines(test::slurp("dev_nul"))) {
        EXPECT_GE(f.lnp, lnp_top);
        EXPECT_LE(f.lnp, lnp_2);
    }
    EXPECT_FALSE(fix_lines(test::slurp("dev_nul")).empty());
    for (int i = 1; i <= 46; ++i)
        EXPECT_NEAR(layer_line(b.run->input, 2, a.p_101lg(i)), std::log(a.x_101(i)), spline_rounding) << i;
    for (int i = 1; i <= 100; ++i) EXPECT_LT(a.x_101(i), a.x_101(i + 1)) << "level " << i;
}

// The deck's own layers (prf_type 1): above the top level a straight line in
// ln p with the slope of the top layer; with the surface at or below the
// lowest level the column above it is the deck's total, not extrapolated.
TEST(Relayr, OwnLayerLevels) {
    Built b;
    b.run->switches.prf_type = 1;
    test::set_layers(b.run->input, {40.0, 80.0, 120.0, 60.0, 20.0}, {280.0, 250.0, 220.0, 225.0, 240.0});
    const std::vector<double> p_sfc_first = {0.9, 0.3, 0.1, 0.02, 0.004};
    for (int k = 1; k <= 5; ++k) b.run->input.p_lay(6 - k) = p_sfc_first[std::size_t(k - 1)];
    b.relayr(1.0);
    const Atm101& a = b.run->atm_101;
    const Input& in = b.run->input;

    EXPECT_NEAR(deck_total_ozone_atmcm(in), b.xpnot, rounding);
    const double x1 = in.ozone(1) / 1000.0, x2 = x1 + in.ozone(2) / 1000.0;
    const double g = (std::log(x1) - std::log(x2)) / (std::log(0.004) - std::log(0.02));
    for (int i = 1; i <= 101 && a.p_101(i) < 0.004; ++i)
        EXPECT_NEAR(std::log(x1) + g * (a.p_101lg(i) - std::log(0.004)), std::log(a.x_101(i)), spline_rounding) << i;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(p_sfc_first[std::size_t(k - 1)], in.p_lay(6 - k));
    EXPECT_EQ(0.0, b.run->atm_11.z11(1));
    EXPECT_GT(a.zpnot, -1.0);
    EXPECT_LT(a.zpnot, 0.0);  // 1 atm lies below the lowest level (0.9 atm, altitude 0)
}

// The ozone-weighted temperature replaces the level temperature: the
// trapezoidal mean of the temperature weighted by the ozone column above each
// level, or (lwgt11) the spline of the layer values with a fixed cooling of
// 1.5 K per level above level 41.
TEST(Relayr, OzoneWeightedTemperature) {
    Built plain;
    test::set_example_layers(plain.run->input);
    plain.relayr(1.0);
    const Atm101& a0 = plain.run->atm_101;

    Built w;
    test::set_example_layers(w.run->input);
    w.run->switches.lwgttmp = true;
    w.relayr(1.0);
    double s = a0.t_101(1) * a0.x_101(1);
    EXPECT_EQ(a0.t_101(1), w.run->atm_101.t_101(1));
    for (int i = 2; i <= 101; ++i) {
        s += (a0.t_101(i - 1) + a0.t_101(i)) / 2.0 * (a0.x_101(i) - a0.x_101(i - 1));
        EXPECT_NEAR(s / a0.x_101(i), w.run->atm_101.t_101(i), spline_rounding * 300.0) << "level " << i;
    }
    // Only the temperature changes
    for (int i = 1; i <= 101; ++i) EXPECT_EQ(a0.z_101(i), w.run->atm_101.z_101(i));

    Built w11;
    test::set_example_layers(w11.run->input);
    w11.run->switches.lwgttmp = true;
    w11.run->switches.lwgt11 = true;
    w11.relayr(1.0);
    const Atm101& a = w11.run->atm_101;
    for (int i = 1; i <= 40; ++i) EXPECT_DOUBLE_EQ(a.t_101(41) - 1.5 * (41 - i), a.t_101(i)) << "level " << i;
    EXPECT_NEAR(w11.run->atm_11.t11wgt(11), a.t_101(101), rounding * 300.0);
}

// Level pressures given in the wrong unit (hPa for atm) put the whole layer
// profile below the 1-atm level: the 101 levels all lie above its top, and
// the lowest of them, which has no level below it, stays at altitude 0
// instead of reading past the tables.
TEST(Relayr, ProfileDeeperThanOneAtmosphereStaysInsideTheTables) {
    Built b;
    b.run->switches.prf_type = 1;
    test::set_layers(b.run->input, {100.0, 100.0, 100.0}, {280.0, 250.0, 220.0});
    const std::vector<double> p_sfc_first = {1000.0, 500.0, 100.0};
    for (int k = 1; k <= 3; ++k) b.run->input.p_lay(4 - k) = p_sfc_first[std::size_t(k - 1)];
    b.relayr(1.0);
    const Atm101& a = b.run->atm_101;
    EXPECT_EQ(0.0, a.z_101(101));
    for (int i = 1; i <= 100; ++i) {
        EXPECT_TRUE(std::isfinite(a.z_101(i))) << "level " << i;
        EXPECT_GT(a.z_101(i), a.z_101(i + 1)) << "level " << i;
    }
}

// The temperature bounds of the deck's layers and of a user profile's rows:
// at a uniform temperature at each bound the standard layers still build a
// finite atmosphere whose altitudes rise and whose temperatures stay
// positive; just below 4.93 K the profile is less than 1 km thick, and at
// 1e6 K the altitudes overflow, which stops the run with a message on the
// temperatures.
TEST(Relayr, TemperatureBoundsOfTheDeckStillBuildAnAtmosphere) {
    const std::vector<double> ozone = {15, 12, 22, 49, 74, 67, 47, 24, 9.5, 3.5, 2};
    for (double t : {min_layer_temp, max_layer_temp, min_profile_temp, std::nextafter(max_profile_temp, 0.0)}) {
        Built b;
        test::set_layers(b.run->input, ozone, std::vector<double>(11, t));
        b.relayr(1.0);
        const Atm101& a = b.run->atm_101;
        for (int i = 1; i <= 101; ++i) {
            EXPECT_TRUE(std::isfinite(a.x_101(i)) && std::isfinite(a.t_101(i))) << t << " level " << i;
            EXPECT_GT(a.t_101(i), 0.0) << t << " level " << i;
            if (i < 101) {
                EXPECT_GT(a.z_101(i), a.z_101(i + 1)) << t << " level " << i;
            }
        }
        EXPECT_GE(b.run->atm_11.z11(11), 1.0) << t;
    }
    const struct {
        double t;
        const char* message;
    } outside[] = {
        {4.92, "std_relayr. the layer profile is less than 1 km thick"},
        {1e6, "std_relayr. the layer temperatures put the top level at an altitude of +Inf km"},
    };
    for (const auto& c : outside) {
        Built b;
        test::set_layers(b.run->input, ozone, std::vector<double>(11, c.t));
        try {
            b.relayr(1.0);
            ADD_FAILURE() << c.t << ": no stop";
        } catch (const RunStop& s) {
            EXPECT_EQ(1, s.status);
            EXPECT_NE(std::string::npos, b.out.str().find(c.message)) << b.out.str();
        }
    }
}

TEST(Relayr, StopsOnProfilesItCannotBuild) {
    struct Case {
        const char* what;
        int prf_type;
        std::vector<double> ozone;
        std::vector<double> p_lay;  // surface first, prf_type 1 only
        const char* message;
    };
    const std::vector<Case> cases = {
        {"user profile without its records", 2, {15, 12, 22, 49, 74, 67, 47, 24, 9.5, 3.5, 2}, {}, "relayr. a user profile (prf_type 2) needs"},
        {"one level", 1, {300}, {1.0}, "std_relayr. a layer profile needs 2 to 16 levels"},
        {"no ozone", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, "std_relayr. level pressures and ozone columns"},
        {"negative pressure", 1, {100, 100, 100}, {1.0, 0.5, -0.1}, "std_relayr. level pressures and ozone columns"},
        {"thinner than 1 km", 1, {100, 100, 100}, {1.0, 0.95, 0.9}, "std_relayr. the layer profile is less than 1 km"},
    };
    for (const Case& c : cases) {
        Built b;
        b.run->switches.prf_type = c.prf_type;
        const std::vector<double> temps(c.ozone.size(), 250.0);
        if (c.ozone.size() >= 2) {
            test::set_layers(b.run->input, c.ozone, temps);
        } else {
            b.run->input.n_p_lay = 1;
            b.run->input.ozone(1) = c.ozone[0];
            b.run->input.temp(1) = 250.0;
        }
        const int n = int(c.p_lay.size());
        for (int k = 1; k <= n; ++k) b.run->input.p_lay(n + 1 - k) = c.p_lay[std::size_t(k - 1)];
        try {
            b.relayr(1.0);
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const RunStop& s) {
            EXPECT_EQ(1, s.status) << c.what;
            EXPECT_NE(std::string::npos, b.out.str().find(c.message)) << c.what << ": " << b.out.str();
        }
    }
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

// The debug tables of the profile builder (jprint(6) = 1) on the example
// deck: their lines in order, the layer table's values worked out from the
// deck, and the ozone density of the one-kilometre table integrating back to
// the deck's column.
TEST(Relayr, DebugTablesOfTheExampleDeck) {
    test::ScratchDir dir;
    Built b;
    test::set_example_layers(b.run->input);
    for (int k = 1; k <= 10; ++k) b.run->switches.jprint(k) = 0;
    b.run->switches.jprint(6) = 1;
    b.io.open(33, "dev_nul");
    b.relayr(1.0);
    b.io.close(33);
    const auto lines = test::file_lines("dev_nul");
    const Input& in = b.run->input;
    std::size_t k = 0;
    auto next = [&]() -> const std::string& { return lines.at(k++); };

    EXPECT_EQ("std_relayr. debugging output--------", next());
    EXPECT_EQ(" xpnot=   0.32500", next());
    EXPECT_EQ("", next());
    EXPECT_EQ("", next());
    EXPECT_EQ("tfromzp. ", next());
    EXPECT_EQ("  p_101lg(i) exp(p_101lg(i)) z2 t_101(i)", next());
    // Levels from the ground up: ln p, p, altitude, temperature
    for (int i = 101; i >= 1; --i) {
        const auto v = numbers(next());
        ASSERT_EQ(4u, v.size()) << "level " << i;
        EXPECT_NEAR(b.run->atm_101.z_101(i), v[2], 5e-5 * std::max(1.0, v[2])) << "level " << i;
    }
    for (int i = 1; i <= 101; ++i) {
        const std::string& line = next();
        ASSERT_EQ(0u, line.find("  cmp_gc. gc_factor ")) << line;
        EXPECT_NEAR(b.run->atm_101.gc_factor(i), numbers(line.substr(20))[2], 1e-6) << "level " << i;
    }

    // Layer table: each level line, then the layer below it from column 46
    EXPECT_EQ("", next());
    EXPECT_EQ("", next());
    EXPECT_EQ(" ozone,temperature & other variables in umkehr layers:", next());
    EXPECT_EQ("", next());
    EXPECT_EQ("                           weighted               layer     layer", next());
    EXPECT_EQ(" index      p11       x11      temp       z11      temp     ozone", next());
    EXPECT_EQ("          [atm]   [atm-cm]    [K]        [km]      [K]       [DU]", next());
    EXPECT_EQ(std::string(45, ' ') + "    234.93      2.00", next());
    double column = 0.0, weighted = 0.0;
    for (int i = 1; i <= 11; ++i) {
        column += in.ozone(i);
        weighted += in.ozone(i) * in.temp(i);
        const auto v = numbers(next());
        ASSERT_EQ(5u, v.size()) << "level " << i;
        EXPECT_EQ(i, int(v[0]));
        EXPECT_NEAR(std::ldexp(1.0, i - 11), v[1], 5e-4 * v[1]);  // four printed digits
        EXPECT_NEAR(column / 1000.0, v[2], 5e-4);
        EXPECT_NEAR(weighted / column, v[3], 5e-3);
        if (i < 11) {
            const std::string& layer = next();
            EXPECT_EQ(std::string(45, ' '), layer.substr(0, 45));
            const auto w = numbers(layer);
            EXPECT_NEAR(in.temp(i + 1), w[0], 5e-3);
            EXPECT_NEAR(in.ozone(i + 1), w[1], 5e-3);
        } else {
            EXPECT_EQ(0.0, v[4]);
        }
    }

    EXPECT_EQ(" p_101lg(i),t_101(i,1),x_101lg(i),x_101(i)", next());
    for (int i = 1; i <= 101; ++i) {
        const auto v = numbers(next());
        ASSERT_EQ(4u, v.size());
        EXPECT_NEAR(std::log(v[3]), v[2], 1e-3) << "level " << i;
    }
    EXPECT_EQ("  0.0000E+00  2.8642E+02 -1.1239E+00  3.2500E-01", lines.at(k - 1));

    // The top layer level lies at 48.25 km: m = 49
    EXPECT_EQ(" std_relayr. m= 49", next());
    EXPECT_EQ(" hhold(i),no3,pshold(i),tbar", next());
    EXPECT_EQ("  [km]  [#/cc]  [atm]   [K]", next());
    double integral = 0.0, below = 0.0;
    for (int i = 1; i <= 82; ++i) {
        const auto v = numbers(next());
        ASSERT_EQ(4u, v.size()) << "km " << i - 1;
        EXPECT_EQ(double(i - 1), v[0]);
        EXPECT_GT(v[1], 0.0);
        EXPECT_GT(v[3], 150.0);
        EXPECT_LT(v[3], 350.0);
        if (i > 1) integral += (below + v[1]) / 2.0 * 1e5;  // 1 km in cm
        below = v[1];
    }
    // Number density integrated over altitude (Loschmidt: 2.68684e19 per
    // atm-cm) gives back the column to the accuracy of the 1-km trapezoid
    EXPECT_NEAR(0.325, integral / 2.68684e19, 0.01 * 0.325);
    EXPECT_EQ(k, lines.size());
}


// Where the spline of the (repaired) column still falls with pressure around
// a kilometre of the debug table, the row is reported on standard output with
// the 101 levels of the column, and the debug file's row takes the density
// from the straight lines between the levels instead: positive.
TEST(Relayr, DebugDensityWhereTheColumnSplineFallsUsesStraightLines) {
    test::ScratchDir dir;
    Built b;
    test::set_layers(b.run->input, {0.01, 12.0, 22.0, 49.0, 74.0, 67.0, 47.0, 24.0, 9.5, 3.5, 2.0},
                     test::example_deck_line(13));
    for (int k = 1; k <= 10; ++k) b.run->switches.jprint(k) = 0;
    b.run->switches.jprint(6) = 1;
    b.io.open(33, "dev_nul");
    b.relayr(1.0);
    b.io.close(33);
    const Atm101& a = b.run->atm_101;

    const auto out = test::split_lines(b.out.str());
    ASSERT_GE(out.size(), 104u) << b.out.str();
    // ln x(0.999 p), ln x(1.001 p), z(0.999 p), z(1.001 p): the column falls
    const auto head = numbers(out[0]);
    ASSERT_EQ(4u, head.size());
    EXPECT_LT(head[1], head[0]);
    EXPECT_GT(head[2], head[3]);
    ASSERT_EQ(0u, out[1].find(" ptmp0  "));
    const auto ptmp = numbers(out[1].substr(8));
    const int km = int(std::lround(numbers(out[2])[0]));
    EXPECT_DOUBLE_EQ(a.pshold(km + 1), ptmp[0]);
    EXPECT_DOUBLE_EQ(std::log(ptmp[0]), ptmp[1]);
    EXPECT_LT(numbers(out[2])[1], 0.0);  // the density from the falling spline
    for (int i = 1; i <= 101; ++i) {
        const auto v = numbers(out[std::size_t(2 + i)]);
        ASSERT_EQ(2u, v.size());
        EXPECT_NEAR(a.p_101lg(i), v[0], 5e-4 * std::fabs(v[0]) + 1e-12);
        EXPECT_NEAR(std::log(a.x_101(i)), v[1], 5e-4 * std::fabs(v[1]));
    }
    // The debug file's row of that kilometre
    const auto lines = test::file_lines("dev_nul");
    bool found = false;
    for (std::size_t q = 0; q + 1 < lines.size(); ++q) {
        if (lines[q] != "  [km]  [#/cc]  [atm]   [K]") continue;
        const auto row = numbers(lines[q + 1 + std::size_t(km)]);
        EXPECT_EQ(double(km), row[0]);
        EXPECT_GT(row[1], 0.0);
        found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace veskal
