#include "atmosphere/csigpars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace veskal {
namespace {

// The fit stops when a changes by less than 1e-5 of itself
constexpr double fit_tolerance = 1e-5;

struct Column {
    std::vector<double> L, x;  // ln p and the cumulative column from the top level, top first
};

// A column that follows the C-sigma law exactly: x = a ((p/p1)^s - 1) on
// levels 20 per decade from p1 down.
Column law_column(double a, double s, double p1, int n) {
    Column c;
    for (int j = 0; j < n; ++j) {
        const double L = std::log(p1) + j * std::log(10.0) / 20.0;
        c.L.push_back(L);
        c.x.push_back(a * (std::exp(s * (L - c.L[0])) - 1.0));
    }
    return c;
}

struct Fit {
    double a = -1.0, s = -1.0;
    int status = -1;
    std::string out;
};

Fit fit(const Column& c, int n) {
    Fit f;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            csigpars(io, c.L, c.x, n, f.a, f.s, "sonde.prf");
        } catch (const RunStop& s) {
            f.status = s.status;
        }
    }
    f.out = out.str();
    return f;
}

TEST(Csigpars, ColumnOnTheLawGivesBackItsAAndS) {
    struct Case {
        double a, s, p1;
        int n;
    };
    const Case cases[] = {
        {2.0e-3, 1.3, 1e-4, 20},  // a stratospheric top: steeper than pressure
        {2.0e-3, 1.3, 1e-4, 4},   // the fewest levels the fit reads
        {5.0e-2, 0.8, 3e-3, 20},
        {1.0e-5, 1.0, 1e-5, 20},  // column proportional to pressure
    };
    for (const Case& c : cases) {
        const Fit f = fit(law_column(c.a, c.s, c.p1, c.n), c.n);
        ASSERT_EQ(-1, f.status) << f.out;
        EXPECT_NEAR(c.a, f.a, fit_tolerance * c.a) << c.a << " " << c.s << " " << c.n;
        EXPECT_NEAR(c.s, f.s, fit_tolerance * c.s) << c.a << " " << c.s << " " << c.n;
    }
}

TEST(Csigpars, ZeroColumnBelowTheTopStartsFromSmallValue) {
    // No ozone between the top two levels: the three-level start value is
    // NaN, and the fit starts from 1e-8 atm-cm. Newton's value about doubles
    // per update from there: a column of 5e-8 atm-cm above the top is reached
    // in 10 updates, one of 2e-3 atm-cm in 28. The zero level pulls the fit
    // 2 % off the law.
    for (double a : {5.0e-8, 2.0e-3}) {
        Column c = law_column(a, 1.3, 1e-4, 20);
        c.x[1] = 0.0;
        const Fit f = fit(c, 20);
        ASSERT_EQ(-1, f.status) << a << "\n" << f.out;
        EXPECT_NEAR(a, f.a, 0.03 * a);
        EXPECT_NEAR(1.3, f.s, 0.03 * 1.3) << a;
    }
}

// Levels every kilometre from 31 km down to 12 km (z = -7 ln p), ozone
// density peaked at 22 km: below the maximum the column grows slower than any
// power of p, and the Newton value runs away, a third larger at each update.
Column below_the_maximum(double scale) {
    Column c;
    double x = 0.0;
    for (int j = 0; j < 20; ++j) {
        const double z = 31.0 - j;
        c.L.push_back(-z / 7.0);
        if (j > 0) x += scale * 0.02 * std::exp(-std::pow((z + 0.5 - 22.0) / 5.0, 2));
        c.x.push_back(x);
    }
    return c;
}

// A fit without a sound value stops, saying why: the runaway passes 1 atm-cm
// at its 18th update; the same column a million million times thinner (the
// fit scales with the column) runs away as fast but is still below 1 atm-cm
// after 100; a negative column gives no number.
TEST(Csigpars, FitWithoutASoundValueStopsSayingWhy) {
    Column negative = law_column(2.0e-3, 1.3, 1e-4, 20);
    negative.x[1] = -1.0e-4;
    struct Case {
        const char* what;
        Column c;
        const char* why;
    };
    const Case cases[] = {
        {"runaway", below_the_maximum(1.0), "gives more than 1 atm-cm (1000 DU) of ozone above the profile."},
        {"slow runaway", below_the_maximum(1e-12), "has not converged after 100 updates."},
        {"negative column", negative, "gives no positive ozone column above the profile."},
    };
    for (const Case& c : cases) {
        const Fit f = fit(c.c, 20);
        EXPECT_EQ(1, f.status) << c.what << ": a = " << f.a;
        EXPECT_NE(std::string::npos, f.out.find("csigpars. The C-sigma fit to the top 20 levels of the user profile "
                                                "sonde.prf (from"))
            << c.what << "\n" << f.out;
        EXPECT_NE(std::string::npos, f.out.find(std::string("atm) ") + c.why + "\n")) << c.what << "\n" << f.out;
        EXPECT_NE(std::string::npos, f.out.find("will stop now")) << c.what << "\n" << f.out;
    }
}

struct Sonde {
    Column c;
    double a = 0.0, s = 0.0;
    int status = -1;
    std::string out;
};

Sonde sonde_style(Column c, double total, bool noadjust, int nfit = 20) {
    Sonde r;
    Switches sw;
    sw.lusernoadjust = noadjust;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            useasonde(io, sw, c.L, c.x, total, int(c.x.size()), nfit, r.a, r.s, "sonde.prf");
        } catch (const RunStop& s) {
            r.status = s.status;
        }
    }
    r.c = c;
    r.out = out.str();
    return r;
}

// The sonde style makes the profile column plus the ozone above it equal the
// file's total: a larger sum is scaled, a smaller one gets the shortfall above
// the profile; with lusernoadjust or a total of 0 nothing changes.
TEST(Useasonde, ColumnPlusOzoneAboveMatchesTheTotal) {
    const double a = 2.0e-3, s = 1.3;
    const Column law = law_column(a, s, 1e-4, 30);
    const double sum = law.x.back() + a;
    struct Case {
        const char* what;
        double total;
        bool noadjust;
        double expect_sum;    // profile column plus ozone above after the call
        double expect_scale;  // factor on the profile column below the top
    };
    const Case cases[] = {
        {"total 10 % below", 0.9 * sum, false, 0.9 * sum, 0.9},
        {"total 1 % above", 1.01 * sum, false, 1.01 * sum, 1.0},
        {"total 40 % above", 1.4 * sum, false, 1.4 * sum, 1.0},
        {"no adjustment asked", 0.9 * sum, true, sum, 1.0},
        {"total zero", 0.0, false, sum, 1.0},
    };
    for (const Case& c : cases) {
        const Sonde r = sonde_style(law, c.total, c.noadjust);
        ASSERT_EQ(-1, r.status) << c.what << "\n" << r.out;
        EXPECT_NEAR(c.expect_sum, r.c.x.back() + r.a, 1e-12) << c.what;
        for (std::size_t j = 1; j < law.x.size(); ++j)
            EXPECT_NEAR(c.expect_scale * law.x[j], r.c.x[j], 1e-15) << c.what << " level " << j + 1;
        EXPECT_EQ(0.0, r.c.x[0]) << c.what;
        // The law's exponent is kept
        EXPECT_NEAR(s, r.s, fit_tolerance * s) << c.what;
    }
    EXPECT_NE(std::string::npos,
              sonde_style(law, 1.4 * sum, false).out.find("useasonde. cumo3 is too small so will add   "))
        << sonde_style(law, 1.4 * sum, false).out;
    EXPECT_NE(std::string::npos, sonde_style(law, 0.9 * sum, true)
                                     .out.find(" useasonde. The user profile must be adjusted by a factor of "
                                               "  9.000000E-01\n  to match the input total column ozone amount of "))
        << sonde_style(law, 0.9 * sum, true).out;
}

TEST(Useasonde, FitsTheLevelsAbove35KmButAtLeastTheTopFour) {
    struct Case {
        double p1;   // atm, top level; levels 20 per decade below it
        int levels;  // of the profile
        int nfit;    // largest number offered
        const char* says;
    };
    const Case cases[] = {
        // 1e-5 atm is about 80 km: the top 20 levels all lie above 35 km
        {1e-5, 40, 20, "useasonde. will use the first  20 points in solving for ozabove and siginv. zmin ~  65.28"},
        // a balloon sonde ending near 30 km: no level above 35 km
        {1.3e-2, 30, 20, "useasonde. will use the first   4 points"},
        // levels 1 to 3 above 35 km (e^-5 atm = 6.7e-3 atm)
        {5.0e-3, 30, 20, "useasonde. will use the first   4 points"},
        {3.0e-3, 30, 20, "useasonde. will use the first   8 points"},
    };
    for (const Case& c : cases) {
        const Sonde r = sonde_style(law_column(2.0e-3, 1.3, c.p1, c.levels), 0.0, false, c.nfit);
        EXPECT_EQ(-1, r.status) << r.out;
        EXPECT_NE(std::string::npos, r.out.find(c.says)) << r.out;
        EXPECT_NEAR(2.0e-3, r.a, fit_tolerance * 2.0e-3) << c.says;
    }
}

}  // namespace
}  // namespace veskal
