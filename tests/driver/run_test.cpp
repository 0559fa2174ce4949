#include "driver/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace veskal {
namespace {

template <class T>
std::span<const unsigned char> bytes_of(const T& x) {
    return {reinterpret_cast<const unsigned char*>(&x), sizeof(T)};
}

bool all_zero(std::span<const unsigned char> b) {
    return std::all_of(b.begin(), b.end(), [](unsigned char c) { return c == 0; });
}

template <class A>
bool all_zero_values(const A& a) {
    return std::all_of(a.begin(), a.end(), [](double v) { return v == 0.0; });
}

// Each run constant against the formula it stands for. The tolerance is what
// the constant's stated precision allows: ten decimals for pi, 14/15 and 28/15,
// one unit in the last place for sqrt2, rounding of the quotient otherwise.
TEST(Run, ConstantsMatchTheQuantitiesTheyStandFor) {
    auto run = std::make_unique<veskal::Run>();
    const Consts& c = run->consts;
    const double ten_decimals = 5e-11;
    const double last_place = 4e-16;
    struct Case {
        const char* name;
        double held;
        double reference;
        double rel_tol;
    };
    const Case cases[] = {
        {"pi", c.pi, M_PI, ten_decimals},
        {"dtr", c.dtr, c.pi / 180.0, last_place},
        {"dtr2", c.dtr2, c.pi / 180.0, last_place},
        {"pio2", c.pio2, c.pi / 2.0, last_place},
        {"r", c.r, 6378.145, 0.0},
        {"rinv", c.rinv, 1.0 / c.r, last_place},
        {"sqrt2", c.sqrt2, std::sqrt(2.0), last_place},
        {"c3o4r2", c.c3o4r2, 0.75 / c.sqrt2, last_place},
        {"c14o15", c.c14o15, 14.0 / 15.0, ten_decimals},
        {"c28o15", c.c28o15, 28.0 / 15.0, ten_decimals},
        {"pscaleforg", c.pscaleforg, 6.95 / 6378.145, last_place},
        {"avogadro", c.avogadro, 6.022045e23, 0.0},
        {"airmolw", c.airmolw, 0.028964, 0.0},
        {"grav", c.grav, 9.80665, 0.0},
        {"p0pa", c.p0pa, 101325.0, 0.0},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(k.reference, k.held, k.rel_tol * std::abs(k.reference)) << k.name;
    }
    // Held as written, not recomputed: the two degree factors are one literal.
    EXPECT_EQ(0.017453292519444445, c.dtr);
    EXPECT_EQ(c.dtr, c.dtr2);
    EXPECT_EQ(1.414213562373095, c.sqrt2);
    // Held in single precision: the float nearest the decimal value, widened.
    EXPECT_EQ(2.686754079200877e19, c.xloschmidt);
    EXPECT_EQ(9.999999974752427e-07, c.eps);
}

TEST(Run, ConfigurationStartsAtItsDefaults) {
    auto run = std::make_unique<veskal::Run>();
    const Switches& sw = run->switches;
    EXPECT_EQ(2, sw.gc_type);
    EXPECT_EQ(0, sw.prf_type);
    EXPECT_EQ(0, sw.irefrac);
    // The refracted beam's search tolerance starts every run at 0.001 degrees
    EXPECT_EQ(1.7453292e-5, run->dbendmin);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(i >= 9 ? 1 : 0, sw.jprint(i)) << "jprint " << i;
    const std::pair<const char*, bool> logicals[] = {
        {"ldown", sw.ldown},           {"lsphout", sw.lsphout},
        {"lphiindep", sw.lphiindep},   {"write_iter_file", sw.write_iter_file},
        {"lprtflx", sw.lprtflx},       {"lv7tab", sw.lv7tab},
        {"lo2abs", sw.lo2abs},         {"lo4abs", sw.lo4abs},
        {"lcontrb", sw.lcontrb},       {"lnoextrap", sw.lnoextrap},
        {"lwgttmp", sw.lwgttmp},       {"lwgt11", sw.lwgt11},
        {"lv7tabout", sw.lv7tabout},   {"lusercsigma", sw.lusercsigma},
        {"lusersondestyle", sw.lusersondestyle}, {"lcspline", sw.lcspline},
        {"lusenewomerf", sw.lusenewomerf}, {"lusernoadjust", sw.lusernoadjust},
    };
    for (const auto& [name, value] : logicals) {
        const std::string_view n = name;
        const bool on = n == "lsphout" || n == "lphiindep" || n == "lprtflx" || n == "lcspline" || n == "lusenewomerf";
        EXPECT_EQ(on, value) << name;
    }

    const Cfilenames& fn = run->cfilenames;
    const std::pair<const FileName&, std::string_view> names[] = {
        {fn.inprffn, "PROF"},          {fn.nvalfn, "zelnval.dat"},  {fn.outerrfn, "dev_nul"},
        {fn.outprffn, "profil.dat"},   {fn.sumryfn, "sumry.dat"},   {fn.iterfn, "iter.dat"},
        {fn.coeffn, "coe.dat"},        {fn.outflxfnasc, "fluxout.asc"},
        {fn.outflxfnbin, "fluxout.bin"}, {fn.userfn, "user.prf"}, {fn.contrbfn, "contrb.out"},
    };
    for (const auto& [name, expected] : names) {
        EXPECT_EQ(expected, name.trimmed());
        EXPECT_EQ(std::string(200, ' ').replace(0, expected.size(), expected), name.str());
    }

    EXPECT_EQ(0.0, run->in.tzero);
    EXPECT_EQ(0, run->in.itmax);
    EXPECT_EQ(1, run->in.ipsudo);
}

TEST(Run, FurtherGasesStartWithOzoneAloneAndOxygenMixingRatio) {
    auto run = std::make_unique<veskal::Run>();
    const Cgas2& g = run->cgas2;
    EXPECT_EQ(1, g.ngas);
    EXPECT_EQ(0.209476, g.o2mix);
    EXPECT_FALSE(g.lgasprfread);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(-1, g.gasprftype(k)) << "gas slot " << k;
        EXPECT_TRUE(g.gasprffn(k).blank()) << "gas slot " << k;
        EXPECT_TRUE(g.gascoefn(k).blank()) << "gas slot " << k;
    }
    EXPECT_TRUE(all_zero_values(g.agas) && all_zero_values(g.agasprev) && all_zero_values(g.colgas.all()) &&
                all_zero_values(g.totalg) && all_zero_values(g.blp) && all_zero_values(g.gascoe.all()) &&
                all_zero_values(g.taugas));
}

// The standard-atmosphere table must be hydrostatic: between neighbouring
// kilometres, d(ln p)/dz = -(g0 M0 / R*) / T (r0 / (r0 + z))^2 (U.S. Standard
// Atmosphere 1976, eqs. 33a and 17, with g0 M0 / R* = 34.163195 K/km and
// r0 = 6356.766 km). A wrong digit in the table breaks it. Tolerance: the
// table's six digits and the mean temperature across the 51 km lapse-rate kink
// leave at most 1.1e-3 of the step.
TEST(Us76, TableIsHydrostaticAndHeldInSinglePrecision) {
    auto run = std::make_unique<veskal::Run>();
    const Us76& a = run->us76;
    const double hydrostatic_tol = 2e-3;
    const double gmr = 34.163195;  // K/km
    const double r0 = 6356.766;    // km
    for (int i = 1; i <= 82; ++i) EXPECT_EQ(82 - i, a.zus76(i)) << i;
    for (int i = 1; i < 82; ++i) {
        const double zm = 0.5 * (a.zus76(i) + a.zus76(i + 1));
        const double tm = 0.5 * (a.tus76(i) + a.tus76(i + 1));
        const double expected = -gmr / tm * std::pow(r0 / (r0 + zm), 2) * (a.zus76(i) - a.zus76(i + 1));
        EXPECT_NEAR(expected, a.plgus76(i) - a.plgus76(i + 1), hydrostatic_tol * std::abs(expected))
            << "between " << a.zus76(i) << " and " << a.zus76(i + 1) << " km";
    }
    // Spot values: top, stratopause, tropopause, ground, each the float of the
    // six-digit decimal.
    struct Spot {
        int index;
        float lnp;
        float temp;
    };
    const Spot spots[] = {{1, -11.6435f, 196.688f}, {32, -7.14683f, 270.65f}, {71, -1.49601f, 216.774f}, {82, 0.0f, 288.15f}};
    for (const Spot& s : spots) {
        EXPECT_EQ(double(s.lnp), a.plgus76(s.index)) << s.index;
        EXPECT_EQ(double(s.temp), a.tus76(s.index)) << s.index;
    }
    EXPECT_NE(-11.6435, a.plgus76(1));  // widened from single precision, not the double literal
}

TEST(Run, EveryOtherRecordStartsAtZero) {
    auto run = std::make_unique<veskal::Run>();
    const veskal::Run& r = *run;
    const std::pair<const char*, std::span<const unsigned char>> records[] = {
        {"input", bytes_of(r.input)},     {"contrl", bytes_of(r.contrl)},   {"snacoe", bytes_of(r.snacoe)},
        {"atmos", bytes_of(r.atmos)},     {"depolt", bytes_of(r.depolt)},   {"emm", bytes_of(r.emm)},
        {"es", bytes_of(r.es)},           {"eks", bytes_of(r.eks)},         {"kmat", bytes_of(r.kmat)},
        {"crefdir", bytes_of(r.crefdir)}, {"atm_101", bytes_of(r.atm_101)}, {"atm_11", bytes_of(r.atm_11)},
        {"userprof", bytes_of(r.userprof)}, {"thkns", bytes_of(r.thkns)},   {"chpmn", bytes_of(r.chpmn)},
        {"czsing", bytes_of(r.czsing)},   {"out", bytes_of(r.out)},         {"buff1", bytes_of(r.buff1)},
        {"buff2", bytes_of(r.buff2)},     {"buff3", bytes_of(r.buff3)},     {"buff4", bytes_of(r.buff4)},
        {"totals", bytes_of(r.totals)},   {"czfunc", bytes_of(r.czfunc)},   {"ccontrb", bytes_of(r.ccontrb)},
    };
    for (const auto& [name, bytes] : records) EXPECT_TRUE(all_zero(bytes)) << name;
    EXPECT_TRUE(r.inchr.PRFNAM.blank());

    // The run-wide result arrays exist from the start, zero.
    const Results& res = r.results;
    for (const ResultArray* a : {res.i0_out.get(), res.z1_out.get(), res.z2_out.get(), res.t_out.get()}) {
        ASSERT_NE(nullptr, a);
        EXPECT_TRUE(all_zero_values(a->all()));
    }
    EXPECT_TRUE(all_zero_values(res.f0atten_out.all()) && all_zero_values(res.gg_out.all()) &&
                all_zero_values(res.ggp_out.all()) && all_zero_values(res.sb_out) && all_zero_values(res.sbp_out) &&
                all_zero_values(res.tauray_out) && all_zero_values(res.tauabs_out));
}

}  // namespace
}  // namespace veskal
