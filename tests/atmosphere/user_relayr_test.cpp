#include "atmosphere/user_relayr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "atmosphere/hydrostatic.h"
#include "atmosphere/layers.h"
#include "atmosphere/relayr.h"
#include "numerics/spline.h"
#include "support/scratch.h"
#include "tools/user_profile.h"

namespace veskal {
namespace {

// The hydrostatic factor R/(M g0) of dry air, km/K, and the Earth radius
constexpr double hydrostatic = 0.029271435;
constexpr double earth_radius = 6378.145;  // km

struct Records {
    Atm101 atm_101;
    Atm11 atm_11;
    Input input;
    Userprof userprof;
    Us76 us76;
    Cfilenames cfilenames;
    Switches switches;
    Consts consts;
};

// The example deck's standard layers on the 101 levels, at 1 atm
std::unique_ptr<Records> standard_atmosphere() {
    auto r = std::make_unique<Records>();
    test::set_example_layers(r->input);
    std::ostringstream out, err;
    Io io(out, err);
    double xpnot = 0.0;
    relayr(io, r->atm_101, r->atm_11, r->input, r->switches, r->consts, 1.0, xpnot);
    return r;
}

using Rows = std::vector<tools::ProfileRow>;

// Rows of the standard atmosphere at the pressures p (atm), surface first
Rows standard_rows(const std::vector<double>& p) {
    const auto std_atm = standard_atmosphere();
    std::ostringstream out, err;
    Io io(out, err);
    return tools::profile_rows(io, std_atm->atm_101, p);
}

// Altitudes worked out again from the ground by the hydrostatic relation with
// the rows' temperatures
void hydrostatic_altitudes(Rows& rows) {
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const double tmean = 0.5 * (rows[k].t_c + rows[k - 1].t_c) + 273.15;
        const double g = 1.0 + rows[k - 1].z_km / earth_radius;
        rows[k].z_km = rows[k - 1].z_km + hydrostatic * g * g * tmean * std::log(rows[k - 1].p_hpa / rows[k].p_hpa);
    }
}

// A balloon sonde: the standard atmosphere every `step` km from the ground
// to ztop km (the pressures of its one-kilometre grid, interpolated in ln p
// between its kilometres), temperatures moved by dt kelvin and the altitudes
// worked out again from the ground by the hydrostatic relation with the
// moved temperatures.
Rows sonde(double ztop, double dt, double step = 1.0) {
    const auto std_atm = standard_atmosphere();
    const Atm101& s = std_atm->atm_101;
    FArray1<double, nlev82> lnp{}, d2{};
    for (int k = 1; k <= nlev82; ++k) lnp(k) = std::log(s.pshold(k));
    std::ostringstream out, err;
    Io io(out, err);
    int code = 0;
    spline(io, s.hhold.all(), lnp.all(), nlev82, natural_end, natural_end, d2.all(), code);
    std::vector<double> p;
    for (int k = 0; k * step <= ztop + 1e-9; ++k) {
        double L;
        splint(io, s.hhold.all(), lnp.all(), d2.all(), nlev82, k * step, L, code);
        p.push_back(std::exp(L));
    }
    Rows rows = standard_rows(p);
    for (tools::ProfileRow& row : rows) row.t_c += dt;
    hydrostatic_altitudes(rows);
    return rows;
}

// A kilometre sonde of the standard atmosphere whose stratosphere cools (or
// warms) linearly from the tropopause's temperature at 11 km to tstrat kelvin
// at 20 km and stays there, altitudes worked out again hydrostatically and
// the rows above ztop km dropped: polar-night stratospheres of 180 to 200 K,
// and colder or warmer ones.
Rows stratosphere(double ztop, double tstrat) {
    Rows rows = sonde(ztop + 15.0, 0.0);
    const auto tropopause = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.z_km > 11.0; });
    const double t11 = std::prev(tropopause)->t_c;
    for (auto row = tropopause; row != rows.end(); ++row) {
        const double f = std::min(1.0, (row->z_km - 11.0) / 9.0);
        row->t_c = t11 + f * (tstrat - 273.15 - t11);
    }
    hydrostatic_altitudes(rows);
    while (rows.back().z_km > ztop) rows.pop_back();
    return rows;
}

struct UserRun {
    std::unique_ptr<Records> r = std::make_unique<Records>();
    double xpnot = -1.0;
    int status = -1;  // exit status of a stop; -1 when the build returned
    std::string out, debug, table;
};

// relayr with prf_type 2 on a file "user.prf" holding `text`, for the surface
// pressure pnot; the debug file "dev_nul" open when asked.
UserRun build(const std::string& text, const std::function<void(Switches&)>& set, double pnot = 1.0,
              bool debug_open = false) {
    test::ScratchDir dir;
    test::spit("user.prf", text);
    UserRun u;
    u.r->switches.prf_type = 2;
    set(u.r->switches);
    std::ostringstream out, err;
    {
        Io io(out, err);
        if (debug_open) io.open(33, "dev_nul");
        try {
            relayr(io, u.r->atm_101, u.r->atm_11, u.r->input, u.r->userprof, u.r->us76, u.r->cfilenames,
                   u.r->switches, u.r->consts, pnot, u.xpnot);
        } catch (const RunStop& s) {
            u.status = s.status;
        }
    }
    u.out = out.str();
    u.debug = test::slurp("dev_nul");
    u.table = test::slurp("atm_user.out");
    return u;
}

const auto csigma = [](Switches& s) { s.lusercsigma = true; };
const auto sonde_style = [](Switches& s) { s.lusersondestyle = true; };

// A profile of ozone density o0 exp(-z/H) on pressures exp(-z/7 km): its
// column above pressure p is o0 H p^(7/H), the C-sigma law with s = 7/H and
// nothing else, so both the layer integration and the fit above the top are
// exact.
TEST(UserRelayr, ExponentialDensityIntegratesToItsExactColumn) {
    const double o0 = 4.0, H = 5.0;  // DU/km, km
    const std::vector<double> all = {0.0, 0.7, 2.0, 2.5, 4.1, 7.0, 8.0, 11.5, 15.0, 17.2, 20.0, 23.0, 26.5,
                                     30.0, 33.0, 36.0, 39.0, 42.0, 45.0, 48.0, 51.0, 54.0, 57.0, 60.0};
    // The whole profile, and its top eight levels: fewer than the 20 the fit
    // takes and the 10 averaged below the profile, so each reads only what
    // the profile has
    for (std::size_t first : {std::size_t(0), all.size() - 8}) {
        const std::vector<double> z(all.begin() + std::ptrdiff_t(first), all.end());
        std::string text = "exponential\n0.3\nDU/km\n";
        for (double zk : z) {
            char line[120];
            std::snprintf(line, sizeof line, "%.17g %.17g -30 %.17g\n", 1013.25 * std::exp(-zk / 7.0), zk,
                          o0 * std::exp(-zk / H));
            text += line;
        }
        const UserRun u = build(text, csigma);
        ASSERT_EQ(-1, u.status) << u.out;
        const Userprof& p = u.r->userprof;
        const int n = p.nuser;
        ASSERT_EQ(int(z.size()), n);
        // atm-cm above the altitude zk
        auto column_above = [&](double zk) { return o0 / 1000.0 * H * std::exp(-zk / H); };
        for (int i = 1; i <= n; ++i) {
            const double zk = z[std::size_t(n - i)];
            EXPECT_NEAR(column_above(zk), p.cumo3(i), 1e-5 * column_above(zk)) << n << " levels, level " << i;
            // The layer integration alone is exact but for the DU factor, held
            // in single precision
            const double layers = column_above(zk) - column_above(z.back());
            EXPECT_NEAR(layers, p.cumo3(i) - p.cumo3(1), 1e-7 * layers) << n << " levels, level " << i;
        }
        if (first == 0) {
            EXPECT_NEAR(column_above(0.0), u.xpnot, 1e-5 * column_above(0.0));
        } else {
            // Below the profile the column keeps growing to the ground
            const Atm101& a = u.r->atm_101;
            for (int i = 1; i < nlev101; ++i) EXPECT_GT(a.x_101(i + 1), a.x_101(i)) << "level " << i;
        }
    }
}

TEST(UserRelayr, ZeroAndEqualDensitiesIntegrateByTheTrapezoidRule) {
    // A sonde with equal densities in its rows 3 and 4 and no ozone in row 6
    // (rows counted from the surface); the profile left unadjusted
    Rows rows = sonde(33, 0.0);
    rows[3].o3_du = rows[2].o3_du;
    rows[5].o3_du = 0.0;
    const UserRun u = build(tools::profile_text("sonde", 0.325, rows), [](Switches& s) {
        s.lusersondestyle = true;
        s.lusernoadjust = true;
    });
    ASSERT_EQ(-1, u.status) << u.out;
    const Userprof& p = u.r->userprof;
    const int n = p.nuser;
    // Level of file row k (top first)
    auto level = [&](int k) { return n - k; };
    auto layer = [&](int k) { return p.cumo3(level(k)) - p.cumo3(level(k + 1)); };
    for (int k : {2, 4, 5}) {
        const int lo = level(k), up = level(k + 1);
        const double trapezoid = (p.zuser(up) - p.zuser(lo)) * 0.5 * (p.o3user(lo) + p.o3user(up));
        EXPECT_NEAR(trapezoid, layer(k), 1e-15) << "layer above row " << k;
    }
    EXPECT_EQ(p.o3user(level(2)), p.o3user(level(3)));
    EXPECT_EQ(0.0, p.o3user(level(5)));
}

// The example deck's standard atmosphere written on its own 101 levels comes
// back level for level: temperatures and altitudes at their printed digits,
// the column within the integration error of the density.
TEST(UserRelayr, StandardAtmosphereOnThe101LevelsComesBack) {
    const auto std_atm = standard_atmosphere();
    const Atm101& s = std_atm->atm_101;
    std::vector<double> p;
    for (int i = nlev101; i >= 1; --i) p.push_back(s.p_101(i));
    const UserRun u = build(tools::profile_text("standard", 0.325, standard_rows(p)), csigma);
    ASSERT_EQ(-1, u.status) << u.out;
    const Atm101& a = u.r->atm_101;
    // Level 1 lies a rounding above the profile's top: the straight-line
    // extension of the top two levels
    for (int i = 1; i <= nlev101; ++i) {
        EXPECT_NEAR(s.t_101(i), a.t_101(i), i == 1 ? 0.01 : 1e-4) << "level " << i;
        EXPECT_NEAR(s.z_101(i), a.z_101(i), i == 1 ? 0.01 : 1e-5) << "level " << i;
        // The exponential rule between levels 0.8 km apart: under 0.1 %
        EXPECT_NEAR(s.x_101(i), a.x_101(i), 1e-3 * s.x_101(i)) << "level " << i;
    }
    EXPECT_EQ(u.r->userprof.cumo3(nlev101), u.xpnot);
}

// A balloon sonde ending at 30 to 35 km, and profiles 10 K warmer and colder
// than the standard atmosphere: the top joins the standard atmosphere without
// a step in temperature or altitude, altitudes rise on every level, and the
// sonde style gives the file's total ozone.
TEST(UserRelayr, SondeJoinsTheStandardAtmosphereAboveItsTop) {
    struct Case {
        int ztop;
        double dt;
    };
    const Case cases[] = {{30, 0.0}, {33, 0.0}, {35, 0.0}, {30, 10.0}, {30, -10.0}, {45, 10.0}, {45, -10.0}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.ztop) + " km, " + std::to_string(c.dt) + " K";
        const Rows rows = sonde(c.ztop, c.dt);
        const UserRun u = build(tools::profile_text("sonde", 0.325, rows), sonde_style);
        ASSERT_EQ(-1, u.status) << what << "\n" << u.out;
        const Atm101& a = u.r->atm_101;
        EXPECT_NEAR(0.325, u.xpnot, 1e-12) << what;
        EXPECT_NEAR(0.325, a.x_101(nlev101), 1e-12) << what;
        for (int i = 1; i < nlev101; ++i) {
            EXPECT_GT(a.z_101(i), a.z_101(i + 1)) << what << " level " << i;
            EXPECT_GT(a.x_101(i + 1), a.x_101(i)) << what << " level " << i;
        }
        // No step across the profile's top: the temperature of the level
        // above within 3 K of the top's (0.8 km at most 4 K/km), the altitude
        // step (levels equally spaced in ln p) within 5 % of the one below
        int itop = 1;
        while (a.p_101(itop) < u.r->userprof.puser(1)) ++itop;
        EXPECT_NEAR(a.t_101(itop), a.t_101(itop - 1), 3.0) << what;
        const double dz_below = a.z_101(itop) - a.z_101(itop + 1);
        const double dz_above = a.z_101(itop - 1) - a.z_101(itop);
        EXPECT_NEAR(dz_below, dz_above, 0.05 * dz_below) << what;
        // A sonde of the standard atmosphere is extended close to it: the
        // deck's layer temperatures and the 1976 standard differ by a few
        // kelvin between 30 and 81 km
        if (c.dt == 0.0) {
            const auto std_atm = standard_atmosphere();
            for (int i = 1; i < itop; ++i) {
                EXPECT_NEAR(std_atm->atm_101.t_101(i), a.t_101(i), 8.0) << what << " level " << i;
                EXPECT_NEAR(std_atm->atm_101.z_101(i), a.z_101(i), 1.0) << what << " level " << i;
            }
        }
    }
}

// Sondes to 33 km of profiles 25, 15 and 10 K colder and 10 and 15 K warmer
// than the standard atmosphere, and stratospheres of 170 to 250 K with tops
// at 25 to 40 km (polar-night ones lie at 180 to 200 K): the transition above
// the top climbs 10 km in its own altitudes, the temperature running
// monotonically from the top's to the standard atmosphere's at its top, with
// altitudes that follow it hydrostatically and the standard ones above
// joining them. So no step between neighbouring levels exceeds 12 K, nor,
// inside the transition, its mean step by more than a quarter (the power law
// steepens towards its warmer end, to r ln r/(r - 1) times the mean for a
// ratio r of its end temperatures: 1.24 from 170 K to 266 K), and on a sonde
// none exceeds the largest within the profile.
TEST(UserRelayr, TransitionJoinsAColdOrWarmProfileWithoutAStep) {
    // K/km, the transition's hydrostatic constant (single precision)
    const double c_transition = double(33.08641052246094f);
    struct Case {
        std::string what;
        Rows rows;
        bool sonde;
    };
    std::vector<Case> cases;
    for (double dt : {-25.0, -15.0, -10.0, 10.0, 15.0})
        cases.push_back({"sonde " + std::to_string(dt) + " K", sonde(33, dt), true});
    // Its top near 74 km: the transition reaches only the standard table's
    // top, 81 km
    cases.push_back({"sonde to 73 km, 10 K warmer", sonde(73, 10.0), true});
    const std::pair<double, double> stratospheres[] = {{170, 25}, {170, 35}, {170, 40}, {184, 28}, {190, 30},
                                                       {200, 35}, {230, 30}, {250, 30}, {250, 40}};
    for (const auto& [t, ztop] : stratospheres)
        cases.push_back({std::to_string(t) + " K to " + std::to_string(ztop) + " km", stratosphere(ztop, t), false});
    for (const Case& c : cases) {
        const std::string& what = c.what;
        const UserRun u = build(tools::profile_text("sonde", 0.325, c.rows), sonde_style);
        ASSERT_EQ(-1, u.status) << what << "\n" << u.out;
        const Atm101& a = u.r->atm_101;
        int itop = 1;
        while (a.p_101(itop) < u.r->userprof.puser(1)) ++itop;
        // The transition's top p* and its temperature T*, as the run reports
        // them
        const std::string tag = "user_relayr. at top of transition p=";
        const auto at = u.out.find(tag);
        ASSERT_NE(std::string::npos, at) << what << "\n" << u.out;
        std::istringstream line(u.out.substr(at + tag.size()));
        double ps = 0.0, ts = 0.0;
        std::string and_, t_;
        line >> ps >> and_ >> t_ >> ts;
        ASSERT_EQ("t=", t_) << what;
        const double ls = std::log(ps);
        double inside = 0.0;
        for (int i = itop; i < nlev101; ++i) inside = std::max(inside, std::abs(a.t_101(i) - a.t_101(i + 1)));
        const double tt = a.t_101(itop), zt = a.z_101(itop), lt = a.p_101lg(itop);
        int itrans = itop;
        while (itrans > 1 && a.p_101lg(itrans - 1) >= ls) --itrans;
        if (itrans <= 2) {
            ADD_FAILURE() << what << ": the transition ends above the second level of the grid";
            continue;
        }
        // The transition climbs its 10 km (up to 81 km): its top lies
        // between its own highest level and the standard level above
        const double thickness = std::min(10.0, 81.0 - zt);
        EXPECT_LE(a.z_101(itrans), zt + thickness) << what;
        EXPECT_GT(a.z_101(itrans - 1), zt + thickness) << what;
        // The standard altitudes above join the transition's top: the step
        // across it within 3 % of the mean of its neighbours' (no km jump)
        const double dz_above = a.z_101(itrans - 2) - a.z_101(itrans - 1);
        const double dz_below = a.z_101(itrans) - a.z_101(itrans + 1);
        EXPECT_NEAR(0.5 * (dz_above + dz_below), a.z_101(itrans - 1) - a.z_101(itrans), 0.03 * dz_below) << what;
        // K, the transition's mean step between levels
        const double mean = std::abs(ts - tt) * (a.p_101lg(2) - a.p_101lg(1)) / (lt - ls);
        for (int i = 1; i < nlev101; ++i) {
            const double step = std::abs(a.t_101(i) - a.t_101(i + 1));
            if (c.sonde) {
                EXPECT_LE(step, inside) << what << " level " << i;
            }
            if (i < itop) {
                EXPECT_LE(step, 12.0) << what << " level " << i;
            }
            EXPECT_GT(a.z_101(i), a.z_101(i + 1)) << what << " level " << i;
            if (i < itrans || i >= itop) continue;
            // Within the transition: from the top's temperature towards the
            // standard one, by steps near the mean, and dz = T dln p / C with
            // the layer's mean T
            EXPECT_GE((a.t_101(i) - a.t_101(i + 1)) * (ts - tt), 0.0) << what << " level " << i;
            EXPECT_LE(step, 1.25 * mean) << what << " level " << i;
            const double dz = 0.5 * (a.t_101(i) + a.t_101(i + 1)) * (a.p_101lg(i + 1) - a.p_101lg(i)) / c_transition;
            EXPECT_NEAR(dz, a.z_101(i) - a.z_101(i + 1), 1e-4) << what << " level " << i;
        }
    }
}

// Balloon sondes of the standard atmosphere, up to the 300 rows a file may
// hold, ending at 30 to 35 km: the sonde style fits the levels at the top and
// gives the file's total, with a part of it above the sonde.
TEST(UserRelayr, SondeStyleTakesBalloonSondesToTheTotal) {
    for (double ztop : {30.0, 33.0, 35.0}) {
        for (double step : {ztop / (muser - 1), 0.25, 0.5, 1.0}) {
            const Rows rows = sonde(ztop, 0.0, step);
            const std::string what = std::to_string(rows.size()) + " rows to " + std::to_string(ztop) + " km";
            ASSERT_LE(rows.size(), std::size_t(muser)) << what;
            const UserRun u = build(tools::profile_text("sonde", 0.325, rows), sonde_style);
            ASSERT_EQ(-1, u.status) << what << "\n" << u.out;
            EXPECT_NEAR(0.325, u.xpnot, 1e-12) << what;
            const double above = u.r->userprof.cumo3(1);
            EXPECT_TRUE(above > 0.0 && above < 0.5 * 0.325) << what << ": " << above;
        }
    }
}

// The C-sigma style fits the top 20 levels: on a sonde with a level every
// kilometre they reach below the ozone maximum, and the fit runs away.
TEST(UserRelayr, CsigmaStyleStopsOnAKilometreSonde) {
    for (double ztop : {30.0, 33.0, 35.0}) {
        const UserRun u = build(tools::profile_text("sonde", 0.325, sonde(ztop, 0.0)), csigma);
        EXPECT_EQ(1, u.status) << ztop;
        EXPECT_NE(std::string::npos, u.out.find("csigpars. The C-sigma fit to the top 20 levels of the user "
                                                "profile user.prf"))
            << ztop << " km\n" << u.out;
        EXPECT_NE(std::string::npos, u.out.find("gives more than 1 atm-cm (1000 DU) of ozone above the profile."))
            << ztop << " km\n" << u.out;
    }
}

// Below a sonde launched above 1 atm the lowest layer's lapse rate carries on
// (limited to the dry adiabat), and the altitudes continue down from its
// bottom hydrostatically.
TEST(UserRelayr, BelowTheProfileTheLowestLayerCarriesOn) {
    struct Case {
        const char* what;
        double lapse;   // K/km of the lowest layer, positive when warmer below
        double expect;  // K/km carried below
    };
    const Case cases[] = {
        {"standard lapse", 6.5, 6.5},
        {"inversion", -3.0, -3.0},
        {"superadiabatic", 20.0, 9.8},
    };
    for (const Case& c : cases) {
        for (double launch : {1005.0, 850.0}) {
            // Launched at `launch` hPa, the standard sonde's rows above, the
            // launch altitude from the row above by the hydrostatic relation
            Rows rows = sonde(30, 0.0);
            while (rows.front().p_hpa >= launch) rows.erase(rows.begin());
            const tools::ProfileRow& up = rows.front();
            const double t0 = up.t_c + c.lapse * 0.5;  // a first guess for the mean of the layer
            const double z0 = up.z_km - hydrostatic * (t0 + 273.15) * std::log(launch / up.p_hpa);
            rows.insert(rows.begin(), {launch, z0, up.t_c + c.lapse * (up.z_km - z0), 3.0});
            const std::string what = std::string(c.what) + ", launch at " + std::to_string(launch) + " hPa";
            const UserRun u = build(tools::profile_text("low", 0.325, rows), sonde_style);
            ASSERT_EQ(-1, u.status) << what << "\n" << u.out;
            const Atm101& a = u.r->atm_101;
            const Userprof& p = u.r->userprof;
            const int n = p.nuser;
            int ibot = nlev101;
            while (a.p_101(ibot) > p.puser(n)) --ibot;
            ASSERT_LT(ibot, nlev101) << what;
            // From the profile's bottom down to 1 atm: the first step
            // hydrostatic from the bottom, altitudes falling, and the lapse
            // rate kept (the polytropic law with the hydrostatic relation
            // gives it back to 0.1 %)
            const double tn = p.tuser(n), zn = p.zuser(n);
            const double gn = 1.0 + zn / earth_radius;
            const double first =
                zn - hydrostatic * gn * gn * 0.5 * (tn + a.t_101(ibot + 1)) * (a.p_101lg(ibot + 1) - p.puserlg(n));
            EXPECT_NEAR(first, a.z_101(ibot + 1), 1e-4) << what;
            EXPECT_LT(a.z_101(ibot + 1), zn) << what;
            for (int i = ibot; i < nlev101; ++i) {
                EXPECT_GT(a.z_101(i), a.z_101(i + 1)) << what << " level " << i;
                const double lapse = (a.t_101(i + 1) - a.t_101(i)) / (a.z_101(i) - a.z_101(i + 1));
                if (i > ibot) {
                    EXPECT_NEAR(c.expect, lapse, 0.01 * std::abs(c.expect)) << what << " level " << i;
                }
            }
            const double lapse = (a.t_101(nlev101) - tn) / (zn - a.z_101(nlev101));
            EXPECT_NEAR(c.expect, lapse, 0.01 * std::abs(c.expect)) << what;
            if (launch == 1005.0) {
                // 1 atm lies about 70 m below; its temperature a few tenths of a
                // kelvin from the launch's
                EXPECT_NEAR(zn - hydrostatic * tn * std::log(1013.25 / 1005.0), a.z_101(nlev101), 0.001) << what;
                EXPECT_NEAR(tn, a.t_101(nlev101), 1.0) << what;
            }
        }
    }
}

TEST(UserRelayr, StopsOnProfilesItCannotPlace) {
    const std::string head = "t\n0.3\nDU/km\n";
    struct Case {
        const char* what;
        std::string text;
        std::function<void(Switches&)> set;
        double pnot;
        const char* says;
    };
    const Case cases[] = {
        {"between two grid levels", head + "1000 0 15 1\n999 0.01 15 1\n998 0.02 15 1\n997 0.03 15 1\n", csigma, 1.0,
         "user_relayr. The user profile user.prf is too thin: no level of the 101-level grid lies between its top"},
        {"top below the surface", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 1\n10 31 -46 1\n", csigma, 0.005,
         "\nThe user-supplied profile is defined only below the "
         "specified\n"
         "surface pressure given in the input PROF file.\n  - Execution will now terminate.\n"
         "  - Check your pressure units.\n"},
        {"bottom above the grid", head + "0.009 80 15 1\n0.008 81 -20 1\n0.007 82 -56 1\n0.006 83 -46 1\n", csigma,
         1.0,
         "\nThe user-supplied profile is defined only above 10^-5 atm.\n  - Execution will now terminate.\n"
         "  - Check your pressure units.\n"},
        {"no top extension", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 1\n10 31 -46 1\n", [](Switches&) {}, 1.0,
         " Neither the lusercsigma switch, nor the  lusersondestyle\n"
         " switch is set.  I don't know what to do at the top of\n the atmosphere.\n"},
    };
    for (const Case& c : cases) {
        const UserRun u = build(c.text, c.set, c.pnot);
        EXPECT_EQ(1, u.status) << c.what;
        EXPECT_NE(std::string::npos, u.out.find(c.says)) << c.what << "\n" << u.out;
    }
}

// The 101-level table is written whatever the print switches say, to the
// debug file when it is open and to no file otherwise.
TEST(UserRelayr, LevelTableGoesToTheDebugFileOnly) {
    const std::string text = tools::profile_text("sonde", 0.325, sonde(33, 0.0));
    const UserRun open = build(text, sonde_style, 1.0, true);
    ASSERT_EQ(-1, open.status) << open.out;
    const auto lines = test::split_lines(open.debug);
    ASSERT_EQ(102u, lines.size()) << open.debug;
    EXPECT_EQ(" p_101lg(i),t_101(i),x_101lg(i),x_101(i)", lines[0]);
    const Atm101& a = open.r->atm_101;
    char row[80];
    std::snprintf(row, sizeof row, "%12.4E%12.4E%12.4E%12.4E%12.4E", a.p_101lg(101), a.t_101(101),
                  std::log(a.x_101(101)), a.x_101(101), a.z_101(101));
    EXPECT_EQ(row, lines[101]);

    const UserRun closed = build(text, sonde_style);
    ASSERT_EQ(-1, closed.status);
    EXPECT_EQ("", closed.debug);
    EXPECT_EQ(std::string::npos, closed.out.find("p_101lg(i),t_101(i)"));
    EXPECT_EQ(open.out, closed.out);
}

TEST(XwriteAtmUser, TableLaidOutRowByRow) {
    const UserRun u = build(tools::profile_text("sonde", 0.325, sonde(33, 0.0)), sonde_style);
    ASSERT_EQ(-1, u.status) << u.out;
    const Userprof& p = u.r->userprof;
    std::string expected =
        "VESKAL user atmosphere model\n"
        "\n"
        "    pressure-related   ozone-related         temp      alt\n"
        "lyr  p [atm]    ln(p)      x [atm-cm] ln(x)      t [K]      z [km]     ozone\n";
    ASSERT_EQ(34, p.nuser);
    for (int i = 1; i <= p.nuser; ++i) {
        char line[120];
        std::snprintf(line, sizeof line, "%3d  %10.3E %10.3E %10.3E %10.3E %10.3E %10.3E %10.3E\n\n", i, p.puser(i),
                      std::log(p.puser(i)), p.cumo3(i), std::log(p.cumo3(i)), p.tuser(i), p.zuser(i), p.o3user(i));
        expected += line;
    }
    EXPECT_EQ(expected, u.table);
    EXPECT_NE(std::string::npos, u.out.find("\n nuser= 34\n"));
    // Top first, the ozone above the profile in the column
    EXPECT_LT(p.puser(1), p.puser(2));
    EXPECT_GT(p.cumo3(1), 0.0);
}

// A total ozone so small that the sonde-style scaling of the column
// underflows to 0 leaves ln 0 = -Inf for the table: the run stops, naming
// the value, before atm_user.out is written.
TEST(XwriteAtmUser, ValueThatIsNotANumberIsNeverWritten) {
    std::string text = tools::profile_text("sonde", 0.325, sonde(33, 0.0));
    const std::size_t line2 = text.find('\n') + 1;
    text.replace(line2, text.find('\n', line2) - line2, "5e-324");
    const UserRun u = build(text, sonde_style);
    EXPECT_EQ(1, u.status) << u.out;
    EXPECT_NE(std::string::npos,
              u.out.find("\n xwrite_atm_user. The ln ozone column of level 1 of the user profile is -Inf and is not "
                         "written to atm_user.out: the run stops.\n"))
        << u.out;
    EXPECT_EQ("", u.table);
}

// A profile at the full capacity of the user records, more levels than the
// model grid has: every row carries its own level number.
TEST(XwriteAtmUser, FullCapacityProfileNumbersEveryRow) {
    auto u = std::make_unique<Userprof>();
    u->nuser = muser;
    for (int i = 1; i <= muser; ++i) {
        u->puser(i) = 1e-3 * i;
        u->puserlg(i) = std::log(u->puser(i));
        u->cumo3(i) = 1e-4 * i;
        u->cumo3lg(i) = std::log(u->cumo3(i));
        u->tuser(i) = 200.0 + 0.1 * i;
        u->zuser(i) = 60.0 - 0.2 * i;
        u->o3user(i) = 1e-3;
    }
    test::ScratchDir dir;
    std::ostringstream out, err;
    {
        Io io(out, err);
        xwrite_atm_user(io, *u, 12);
    }
    const std::vector<std::string> lines = test::file_lines("atm_user.out");
    std::vector<std::string> rows;
    for (std::size_t k = 4; k < lines.size(); ++k)
        if (!lines[k].empty()) rows.push_back(lines[k]);
    ASSERT_EQ(std::size_t(muser), rows.size());
    for (int i = 1; i <= muser; ++i) {
        char lead[8];
        std::snprintf(lead, sizeof lead, "%3d  ", i);
        EXPECT_EQ(lead, rows[std::size_t(i - 1)].substr(0, 5)) << "row " << i;
    }
}

}  // namespace
}  // namespace veskal
