#include "atmosphere/getgasprf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "atmosphere/depth_records.h"
#include "atmosphere/layers.h"
#include "atmosphere/opthik.h"
#include "atmosphere/relayr.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// Physical constants of the independent computations (CODATA 2018; the
// molar mass of dry air and standard gravity of the U.S. Standard Atmosphere
// 1976). The program carries slightly different values of some (Avogadro's
// number 6.022045e23): a few parts in 1e6.
constexpr double avogadro = 6.02214076e23;  // 1/mol
constexpr double boltzmann = 1.380649e-23;  // J/K
constexpr double air_molar_mass = 0.028964; // kg/mol
constexpr double g0 = 9.80665;              // m/s^2
constexpr double atm = 101325.0;            // Pa
constexpr double earth_radius = 6378.145;   // km
constexpr double o2mix = 0.209476;          // volume mixing ratio of oxygen
// Avogadro's number of the program and of the test lie 1.6e-5 apart; the
// quadratures agree to 1e-6
constexpr double column_tolerance = 3e-5;
constexpr double loschmidt = double(2.686754e19f);  // 1/cm^3, as the program holds it

using Records = test::DepthRecords;

struct Gases {
    std::unique_ptr<Records> r = std::make_unique<Records>();
    std::ostringstream out, err;
    Io io{out, err};

    // Further gases 2..ngas of the given kinds over the example deck's
    // atmosphere with the surface at pnot
    Gases(std::vector<int> kinds, int gc_type = 2, double pnot = 1.0) {
        r->switches.gc_type = gc_type;
        test::set_example_layers(r->input);
        r->atmos.pnot = pnot;
        relayr(io, r->atm_101, r->atm_11, r->input, r->switches, r->consts, pnot, r->xpnot);
        out.str("");
        r->cgas2.ngas = int(kinds.size()) + 1;
        for (int g = 1; g <= int(kinds.size()); ++g) {
            r->cgas2.gasprftype(g) = kinds[std::size_t(g - 1)];
            r->cgas2.gasprffn(g) = "gas" + std::to_string(g + 1) + ".prf";
        }
    }
    // Status of the run's end, or -1 when the build returns
    int build(int g) {
        try {
            getgasprf(io, r->cgas2, r->atm_101, r->atmos, r->switches, r->consts, g, 10);
        } catch (const RunStop& s) {
            return s.status;
        }
        return -1;
    }
    double colgas(int i, int g) const { return r->cgas2.colgas(i, g); }
};

// Gravity of a molecule of air at sea level, m g0 (N)
constexpr double weight = air_molar_mass / avogadro * g0;

// x times the integral from the top profile level to the 1-atm level of
// w(p) (1 + z(p)/r)^2 dp / (m g0), in molecules per cm^2 times the unit of w
// (p in Pa); z and the temperature T of w(p, T) linear in ln p between the
// profile levels, Simpson's rule on 40 steps in ln p per level interval. With
// w = 1 this is the hydrostatic column; with w = p/(k T) the integral of the
// squared density, since dz = -k T dp/(m g p).
double hydrostatic_integral(const Atm101& a, bool gravity, const std::function<double(double, double)>& w) {
    constexpr int steps = 40;
    double sum = 0.0;
    for (int i = 1; i < nlev101; ++i) {
        const double l0 = a.p_101lg(i), l1 = a.p_101lg(i + 1);
        const double h = (l1 - l0) / steps;
        auto integrand = [&](double lnp) {  // dp = p dlnp
            const double u = (lnp - l0) / (l1 - l0);
            const double z = a.z_101(i) + u * (a.z_101(i + 1) - a.z_101(i));
            const double T = a.t_101(i) + u * (a.t_101(i + 1) - a.t_101(i));
            const double p = std::exp(lnp) * atm;
            const double f = gravity ? (1.0 + z / earth_radius) * (1.0 + z / earth_radius) : 1.0;
            return w(p, T) * f * p / weight;
        };
        for (int k = 0; k < steps; k += 2) {
            const double x = l0 + k * h;
            sum += h / 3.0 * (integrand(x) + 4.0 * integrand(x + h) + integrand(x + 2.0 * h));
        }
    }
    return sum * 1e-4;  // per m^2 to per cm^2
}

// Oxygen: its column from the top level to 1 atm is its mixing ratio times
// the air column p/(m g), about 4.5e24 per cm^2; with the gravity factor the
// same integral with g falling off as (r/(r + z))^2.
TEST(Getgasprf, OxygenColumnIsItsShareOfTheHydrostaticAirColumn) {
    for (int gc_type : {0, 2}) {
        test::ScratchDir dir;
        Gases g({1}, gc_type);
        ASSERT_EQ(-1, g.build(1)) << g.out.str();
        const double expected =
            o2mix * hydrostatic_integral(g.r->atm_101, gc_type > 0, [](double, double) { return 1.0; });
        if (gc_type == 0) {
            EXPECT_NEAR(o2mix * atm * (1.0 - 1e-5) / weight * 1e-4, expected, 1e-9 * expected);
        }
        EXPECT_NEAR(expected, g.colgas(101, 1), column_tolerance * expected) << "gc_type " << gc_type;
        EXPECT_EQ(0.0, g.colgas(1, 1));

        // The table of the neutral atmosphere: its heading, the top level and 81 layers
        const auto lines = test::split_lines(g.out.str());
        ASSERT_EQ(84u, lines.size());
        EXPECT_EQ(0u, lines[0].find("i,h,p,n_bot/x_net,n_net,t2,Hp_top*H2Tfactor,            Hp_top,"));
        EXPECT_EQ(0u, lines[1].find("  82 81.00  "));
        EXPECT_EQ(0u, lines[82].find("   1  0.00  "));
        EXPECT_EQ(0u, lines[83].find(" getgas. Total column amount for gas  2= 4.5"));
        EXPECT_EQ(82u, test::file_lines("column2.out").size());
        EXPECT_EQ(101u, test::file_lines("othergas2.out").size());
    }
}

// The collision pair: the integral of the squared oxygen density down to
// 1 atm, about 1.3e43 per cm^5 for a mid-latitude atmosphere. Independently:
// n = x p/(k T) and dz = -k T dp/(m g p), so the integral is
// x^2/(k m g) times the integral of p/T dp. The program takes the density of
// each kilometre from hydrostatics alone, n(i) = 2 mean - n(i+1), without the
// temperature: its level densities alternate about the ideal-gas density by a
// few per cent, and the integral of their squares holds to half a per cent.
TEST(Getgasprf, CollisionPairColumnIsTheIntegralOfTheSquaredOxygenDensity) {
    test::ScratchDir dir;
    Gases g({2});
    ASSERT_EQ(-1, g.build(1));
    const double n2 = hydrostatic_integral(g.r->atm_101, true, [](double p, double T) {
        return o2mix * o2mix * p / (boltzmann * T) * 1e-6;  // m^-3 to cm^-3
    });
    EXPECT_NEAR(n2, g.colgas(101, 1), 1e-2 * n2);
    EXPECT_EQ(0.0, g.colgas(1, 1));
}

// A boundary-layer gas of 10 DU below blp: no gas above blp, its column
// growing linearly in pressure down to the ground and constant below it, so
// that 0.01 atm-cm lies above the ground whatever the surface pressure.
TEST(Getgasprf, BoundaryLayerGasHoldsItsAmountBetweenItsTopAndTheGround) {
    struct Case {
        double pnot, blp;
        const char* echo;
    };
    const Case cases[] = {
        {1.0, 0.8, " blp totalg  0.8 10."},
        {0.8, 0.7, " blp totalg  0.7 10."},
        {0.75, 0.5, " blp totalg  0.5 10."},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("gas2.prf", std::to_string(c.blp) + " 10.0\n");
        Gases g({3}, 2, c.pnot);
        ASSERT_EQ(-1, g.build(1)) << g.out.str();
        const Atm101& a = g.r->atm_101;
        const double total = loschmidt * 0.01;  // molecules/cm^2
        for (int i = 1; i <= 100; ++i) {
            const double p = a.p_101(i);
            if (p <= c.blp)
                EXPECT_EQ(0.0, g.colgas(i, 1)) << c.pnot << " " << c.blp << " level " << i;
            else if (p >= c.pnot)
                EXPECT_NEAR(total, g.colgas(i, 1), 1e-14 * total) << c.pnot << " " << c.blp << " level " << i;
            else
                EXPECT_NEAR(total * (p - c.blp) / (c.pnot - c.blp), g.colgas(i, 1), 1e-14 * total)
                    << c.pnot << " " << c.blp << " level " << i;
        }
        EXPECT_NEAR(total, g.colgas(101, 1), 1e-12 * total);
        EXPECT_EQ((std::vector<std::string>{
                      c.echo, " getgas. Total column amount for gas  2= 2.687E+17[#/cm^2] or 1.000E-02[atm-cm]"}),
                  test::split_lines(g.out.str()));
        EXPECT_EQ(101u, test::file_lines("column2.out").size());
        EXPECT_EQ(101u, test::file_lines("othergas2.out").size());
    }
}

// Number densities falling off exponentially, n0 exp(-z/H), from records at
// 0, 10, .., 80 km and one at 90 km: the column of each layer is exact,
// (nb - nu) dz/ln(nb/nu), the column above the top level is the content of
// the top layer, and above 81 km ln p continues on the line through 80 and
// 81 km. A top density of 0 adds no column above the top, and every level
// stays finite although the Akima windows then hold a zero column.
TEST(Getgasprf, ProfileColumnsAreExactForExponentialLayers) {
    constexpr double n0 = 1e12, H = 6.0;  // cm^-3, km
    std::vector<double> z;
    for (int k = 0; k <= 8; ++k) z.push_back(10.0 * k);
    z.push_back(90.0);
    auto density = [&](double zz) { return n0 * std::exp(-zz / H); };
    auto above = [&](double zz) { return n0 * H * 1e5 * std::exp(-zz / H); };  // column above zz, per cm^2

    {
        test::ScratchDir dir;
        std::string file;
        for (double zz : z) file += std::to_string(zz) + " " + std::to_string(density(zz)) + "\n";
        test::spit("gas2.prf", file);
        Gases g({-1});
        ASSERT_EQ(-1, g.build(1)) << g.out.str();
        const Atm101& a = g.r->atm_101;

        const auto lines = test::file_lines("column2.out");
        ASSERT_EQ(z.size(), lines.size());
        const double top_layer = above(80.0) - above(90.0);
        for (std::size_t j = 0; j < z.size(); ++j) {
            std::istringstream in(lines[j]);
            double zz, p, col;
            in >> zz >> p >> col;
            const double zj = z[z.size() - 1 - j];
            EXPECT_NEAR(zj, zz, 1e-4 * std::max(1.0, zj));
            EXPECT_NEAR(top_layer + above(zj) - above(90.0), col, 1e-4 * col) << zj << " km";
            if (zj == 90.0) {
                const double expected = a.pshold(82) * std::pow(a.pshold(82) / a.pshold(81), 9.0);
                EXPECT_NEAR(expected, p, 1e-4 * expected);
            }
        }
        const auto other = test::file_lines("othergas2.out");
        ASSERT_EQ(101u, other.size());
        double p_top, col_top;
        std::istringstream(other[0]) >> p_top >> col_top;
        EXPECT_EQ(0.0, g.colgas(1, 1));
        EXPECT_NEAR(top_layer + above(0.0) - above(90.0) - col_top, g.colgas(101, 1), 1e-3 * g.colgas(101, 1));
    }
    {
        test::ScratchDir dir;
        test::spit("gas2.prf", "0 1e12\n10 5e11\n20 1e11\n30 0\n");
        Gases g({-1});
        ASSERT_EQ(-1, g.build(1)) << g.out.str();
        std::istringstream first(test::file_lines("column2.out").at(0));
        double zz, p, col;
        first >> zz >> p >> col;
        EXPECT_EQ(0.0, col);
        const Atm101& a = g.r->atm_101;
        for (int i = 1; i <= 101; ++i) {
            EXPECT_TRUE(std::isfinite(g.colgas(i, 1))) << "level " << i;
            EXPECT_GE(g.colgas(i, 1), 0.0) << "level " << i;
            if (a.p_101(i) < 0.999 * p) {  // above the top record (p printed to 5 digits)
                EXPECT_EQ(0.0, g.colgas(i, 1)) << "level " << i;
            }
        }
        // Trapezoid to 0 at 30 km, then exponential layers
        const double ground = 0.5e11 * 10e5 + 4e11 * 10e5 / std::log(5.0) + 5e11 * 10e5 / std::log(2.0);
        EXPECT_NEAR(ground, g.colgas(101, 1), 1e-3 * ground);
    }
}

// A profile the column cannot be built from ends the run with a message
// naming the file and the value, before any column file is written.
TEST(Getgasprf, RefusesAProfileItCannotUse) {
    std::string records83, records82;
    for (int k = 0; k <= 82; ++k) records83 += std::to_string(k) + " 1e10\n";
    records82 = records83.substr(0, records83.rfind("82 1e10"));
    const std::string stop_now = " getgasprf. will stop now.";
    struct Case {
        const char* what;
        int kind;
        double pnot;
        std::string file;
        std::vector<std::string> lines;  // empty: accepted
    };
    const Case cases[] = {
        {"blp below 0", 3, 1.0, "-0.1 10\n",
         {" blp totalg  -0.1 10.",
          " getgasprf. The top pressure blp = -0.1 atm of the boundary-layer gas 2 in gas2.prf must be at least 0 and "
          "below the surface pressure 1. atm.",
          stop_now}},
        {"blp at the surface", 3, 1.0, "1.0 10\n",
         {" blp totalg  1. 10.",
          " getgasprf. The top pressure blp = 1. atm of the boundary-layer gas 2 in gas2.prf must be at least 0 and "
          "below the surface pressure 1. atm.",
          stop_now}},
        {"blp below the ground", 3, 0.75, "0.8 10\n",
         {" blp totalg  0.8 10.",
          " getgasprf. The top pressure blp = 0.8 atm of the boundary-layer gas 2 in gas2.prf must be at least 0 and "
          "below the surface pressure 0.75 atm.",
          stop_now}},
        {"negative amount", 3, 1.0, "0.8 -5\n",
         {" blp totalg  0.8 -5.",
          " getgasprf. The total amount -5. DU of the boundary-layer gas 2 in gas2.prf is negative.", stop_now}},
        {"empty profile", -1, 1.0, "",
         {" getgasprf. error reading profile for gas 2", " getgasprf. File name =gas2.prf",
          " getgasprf. Will stop now"}},
        {"negative density", -1, 1.0, "0 1e12\n10 -5\n20 1e10\n30 1e9\n",
         {" getgasprf. negative concentraion read!", " getgasprf. for gas  2  at alt  10.",
          " getgasprf. The record is number 2 on line 2 of the profile file gas2.prf", stop_now}},
        {"density -1 after a blank line", -1, 1.0, "0 1e12\n10 1e11\n\n20 -1\n30 1e9\n",
         {" getgasprf. negative concentraion read!", " getgasprf. for gas  2  at alt  20.",
          " getgasprf. The record is number 3 on line 4 of the profile file gas2.prf", stop_now}},
        {"density of 1e300", -1, 1.0, "0 1e12\n10 1e300\n20 1e10\n30 1e9\n",
         {" getgasprf. Record 2 on line 2 of the profile file gas2.prf of gas 2 holds the number density 1.E+300 "
          "per cm^3, above 2.68675E+19 per cm^3, that of air at 0 deg C and 1 atm.",
          stop_now}},
        {"ground at -999 km", -1, 1.0, "-999 1e12\n10 1e11\n20 1e10\n30 1e9\n",
         {" getgasprf. Record 1 on line 1 of the profile file gas2.prf of gas 2 lies at -999. km: the atmosphere "
          "reaches from -1. to 120. km.",
          stop_now}},
        {"top at 200 km", -1, 1.0, "0 1e12\n10 1e11\n20 1e10\n200 1e9\n",
         {" getgasprf. Record 4 on line 4 of the profile file gas2.prf of gas 2 lies at 200. km: the atmosphere "
          "reaches from -1. to 120. km.",
          stop_now}},
        {"boundary-layer amount of 1e300 DU", 3, 1.0, "0.8 1e300\n",
         {" blp totalg  0.8 1.E+300",
          " getgasprf. The total amount 1.E+300 DU of the boundary-layer gas 2 on line 1 of gas2.prf exceeds the "
          "1.59913E+08 DU of air between its top pressure and the ground: a mixing ratio above 1.",
          stop_now}},
        {"the altitude bounds and air's own density", -1, 1.0, "-1 2.686754e19\n10 1e11\n20 1e10\n120 1e9\n", {}},
        {"three records", -1, 1.0, "0 1e12\n10 1e11\n20 1e10\n",
         {" getgasprf. The profile file gas2.prf of gas 2 holds 3 records; the column needs at least 4.", stop_now}},
        {"83 records", -1, 1.0, records83,
         {" getgasprf. The profile file gas2.prf of gas 2 holds more than 82 records, the most the table holds; "
          "record 82 lies at 81. km.",
          stop_now}},
        {"an altitude repeated", -1, 1.0, "0 1e12\n10 1e11\n10 1e10\n20 1e9\n",
         {" getgasprf. The altitudes of the profile file gas2.prf of gas 2 do not increase at record 3 : 10. km "
          "after 10. km.",
          stop_now}},
        {"82 records and a closing line", -1, 1.0, records82 + "end of profile\n", {}},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("gas2.prf", c.file);
        Gases g({c.kind}, 2, c.pnot);
        const int status = g.build(1);
        if (c.lines.empty()) {
            EXPECT_EQ(-1, status) << c.what << g.out.str();
            continue;
        }
        EXPECT_EQ(1, status) << c.what;
        EXPECT_EQ(c.lines, test::split_lines(g.out.str())) << c.what;
        EXPECT_FALSE(std::filesystem::exists("column2.out")) << c.what;
    }
}

// A boundary-layer gas may fill the air between its top and the ground, a
// mixing ratio of 1, and no more: that air column is p/(m g0) per unit of
// pressure, about 2.15e25 per cm^2 or 8.0e8 DU per atm. An amount just below
// it is taken, one just above refused.
TEST(Getgasprf, BoundaryLayerGasHoldsNoMoreThanTheAirBelowItsTop) {
    const double du_per_atm = atm / weight * 1e-4 / (loschmidt / 1000.0);
    EXPECT_NEAR(8.0e8, du_per_atm, 0.01e8);
    struct Case {
        double pnot, blp, share;  // share of the air column
        bool refused;
    };
    const Case cases[] = {{1.0, 0.8, 0.999, false}, {1.0, 0.8, 1.001, true}, {0.75, 0.1, 0.999, false},
                          {0.75, 0.1, 1.001, true}};
    for (const Case& c : cases) {
        test::ScratchDir dir;
        const double totalg = c.share * du_per_atm * (c.pnot - c.blp);
        test::spit("gas2.prf", std::to_string(c.blp) + " " + std::to_string(totalg) + "\n");
        Gases g({3}, 2, c.pnot);
        const int status = g.build(1);
        const std::string what = std::to_string(c.pnot) + " " + std::to_string(c.share);
        if (!c.refused) {
            EXPECT_EQ(-1, status) << what << g.out.str();
            EXPECT_NEAR(totalg * loschmidt / 1000.0, g.colgas(101, 1), 1e-12 * g.colgas(101, 1)) << what;
            continue;
        }
        EXPECT_EQ(1, status) << what;
        EXPECT_NE(std::string::npos, g.out.str().find("a mixing ratio above 1.")) << what << g.out.str();
        EXPECT_FALSE(std::filesystem::exists("column2.out")) << what;
    }
}

// A column that is not a number never reaches a column file, even from
// records every check accepts: two altitudes 1e-300 km apart share one
// pressure, and the Akima slopes of the profile levels around it divide by
// zero; a neutral atmosphere whose top kilometre holds no pressure step has
// an infinite scale height there. The run stops naming the quantity and the
// level, and the file is not written.
TEST(Getgasprf, ColumnThatIsNotANumberIsNotWritten) {
    {
        test::ScratchDir dir;
        test::spit("gas2.prf", "0 1e12\n1e-300 1e11\n20 1e10\n30 1e9\n");
        Gases g({-1});
        EXPECT_EQ(1, g.build(1));
        const auto lines = test::split_lines(g.out.str());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(0u, lines.back().find(" getgasprf. The column at profile level ")) << g.out.str();
        EXPECT_NE(std::string::npos,
                  lines.back().find("of gas 2 is NaN and is not written to othergas2.out: the run stops."))
            << g.out.str();
        EXPECT_TRUE(std::filesystem::exists("column2.out"));
        EXPECT_FALSE(std::filesystem::exists("othergas2.out"));
    }
    {
        test::ScratchDir dir;
        Gases g({2});
        g.r->atm_101.pshold(82) = g.r->atm_101.pshold(81);
        EXPECT_EQ(1, g.build(1));
        EXPECT_EQ(" getgasprf. The column at grid level 1 of gas 2 is NaN and is not written to column2.out: the run "
                  "stops.",
                  test::split_lines(g.out.str()).back());
        EXPECT_FALSE(std::filesystem::exists("column2.out"));
    }
}

// A gas of constant cross-section sigma without temperature terms adds
// sigma times its column to the total optical depth of every profile level,
// here oxygen and a boundary-layer gas together.
TEST(Getgasprf, ConstantCrossSectionAddsSigmaTimesTheColumn) {
    test::ScratchDir dir;
    test::spit("gas3.prf", "0.7 10\n");
    Gases g({1, 3});
    ASSERT_EQ(-1, g.build(1));
    ASSERT_EQ(-1, g.build(2));
    Records& r = *g.r;
    auto opthik = [&]() {
        r.atmos.coefray = 0.6;
        r.atmos.coefo3 = 1.2;
        veskal::opthik(g.io, r.thkns, r.atmos, r.atm_101, r.cgas2, r.switches, r.consts, r.p, r.t, r.tl, r.coftl,
                       273.0, r.o3tcoef);
    };
    r.cgas2.ngas = 1;
    opthik();
    const FArray1<double, nlev101> plain = r.t;
    r.cgas2.ngas = 3;
    r.cgas2.lgasprfread = true;
    constexpr double sigma2 = 1e-26, sigma3 = 3e-19;  // cm^2
    r.cgas2.gascoe(1, 1) = sigma2;
    r.cgas2.gascoe(2, 1) = sigma3;
    opthik();
    for (int g2 = 1; g2 <= 2; ++g2) EXPECT_EQ(0.0, r.cgas2.colgas(1, g2));
    for (int i = 1; i <= nlev101; ++i) {
        const double added = sigma2 * r.cgas2.colgas(i, 1) + sigma3 * r.cgas2.colgas(i, 2);
        EXPECT_NEAR(plain(i) + added, r.t(i), 1e-14 * r.t(i)) << "level " << i;
    }
}

// A record lies on one line. The end of its line or of the file inside a
// record ends the run (status 2) with the file and the record's line named,
// before any column file is written, instead of taking the next record's
// altitude as its density (a record 4.0 without its density read 6 cm^-3 and
// lost the next record) or dropping the record and with it the top of the
// profile; so does a record cut short after the 82 the table holds, as a
// whole one there is refused. Blank lines after the last record are the
// normal end.
TEST(Getgasprf, RecordCutShortByTheEndOfItsLineOrTheFileEndsTheRun) {
    const std::string four = "0 1e12\n10 1e11\n20 1e10\n30 1e9\n";  // lines 1 to 4
    std::string records82;
    for (int k = 0; k < 82; ++k) records82 += std::to_string(k) + " 1e10\n";
    struct Case {
        const char* what;
        std::string file;
        int line;       // line named; 0 when the profile is read whole
        int kind = -1;  // gasprftype: -1 a profile, 3 a boundary-layer gas
    };
    const Case cases[] = {
        {"a record 4.0 without its density", "0 1e12\n2 5e11\n4.0\n6 2e11\n8 1e11\n10 5e10\n", 3},
        {"an altitude without its density", four + "40", 5},
        {"an altitude, then blank lines", four + "40\n\n \n", 5},
        {"a record cut short after the 82 the table holds", records82 + "82\n", 83},
        {"blp and totalg on two lines", "\n0.8\n10.0\n", 2, 3},
        {"blank lines after the last record", four + "\n \n", 0},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("gas2.prf", c.file);
        Gases g({c.kind});
        const int status = g.build(1);
        if (c.line == 0) {
            EXPECT_EQ(-1, status) << c.what << g.out.str();
            continue;
        }
        EXPECT_EQ(2, status) << c.what << g.out.str();
        const std::string err = g.err.str();
        EXPECT_NE(std::string::npos, err.find("file gas2.prf, line " + std::to_string(c.line) + "\n")) << c.what
                                                                                                      << "\n" << err;
        EXPECT_NE(std::string::npos, err.find("cut short")) << c.what << "\n" << err;
        EXPECT_FALSE(std::filesystem::exists("column2.out")) << c.what;
    }
}

// A null value (an empty field, a slash before the record's end) is a
// missing value: the run ends (status 2) with the file and the line named,
// before any column file is written, instead of the density or the amount
// taking the 0 it started from.
TEST(Getgasprf, NullValueInARecordEndsTheRun) {
    struct Case {
        const char* what;
        std::string file;
        int line;
        const char* cause;
        int kind = -1;  // gasprftype: -1 a profile, 3 a boundary-layer gas
    };
    const Case cases[] = {
        {"a density an empty field", "0 1e12\n2.0,,\n5 1e11\n10 1e10\n20 1e9\n", 2,
         "lacks value 2 of its 2: its line holds a null value"},
        {"a slash after the altitude", "0 1e12\n2.0 /\n5 1e11\n10 1e10\n20 1e9\n", 2,
         "lacks value 2 of its 2: a slash ends its line"},
        {"the boundary layer's amount an empty field", "0.8,,\n", 1,
         "lacks value 2 of its 2: its line holds a null value", 3},
        {"the boundary layer's top pressure an empty field", "\n,10.0\n", 2,
         "lacks value 1 of its 2: its line holds a null value", 3},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("gas2.prf", c.file);
        Gases g({c.kind});
        EXPECT_EQ(2, g.build(1)) << c.what << g.out.str();
        const std::string err = g.err.str();
        EXPECT_NE(std::string::npos, err.find("file gas2.prf, line " + std::to_string(c.line) + "\n")) << c.what
                                                                                                      << "\n" << err;
        EXPECT_NE(std::string::npos, err.find(c.cause)) << c.what << "\n" << err;
        EXPECT_FALSE(std::filesystem::exists("column2.out")) << c.what;
    }
}

}  // namespace
}  // namespace veskal
