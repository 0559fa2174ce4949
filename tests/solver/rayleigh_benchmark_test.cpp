// The solver against the corrected Coulson, Dave and Sekera tables of the
// Stokes parameters of a pure Rayleigh atmosphere over a Lambert ground
// (Natraj et al. 2009; tests/data/rayleigh-benchmark): optical depths 0.1 and
// 0.25, albedos 0, 0.25 and 0.8, every solar cosine of the tables, their 16
// view cosines (two observations of at most 9 scan angles) and 7 azimuths.
//
// Normalisation: the tables and the solver both give intensities for a solar
// flux of pi through a unit area normal to the beam. Signs: with l in the
// meridian plane of the view direction and r = l x k, the tables' Q is
// I_r - I_l and their U is -U of the solver (checked against single
// scattering in single_scattering_test.cpp); the degree of polarisation
// agrees without any sign convention.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "solver/cds_tables.h"
#include "solver/flat_atmosphere.h"

namespace veskal {
namespace {

// The solver's depth discretisation (trapezoid rule on 201 layers with
// layer-mean kernels next to each level) is the limit: largest at the grazing
// view cosine 0.02. The tables' eight digits are far below these bounds.
constexpr double kTableIntensity = 6e-4;     // relative
constexpr double kTablePolarised = 5e-4;     // Q and U, relative to I
// Light reaching the ground at grazing view cosines (0.02) from a low sun is
// reproduced less closely by the same discretisation.
constexpr double kGroundIntensity = 1.5e-3;  // relative
constexpr double kGroundPolarised = 1e-3;    // Q and U, relative to I

struct Worst {
    double i = 0.0, q = 0.0, u = 0.0, p = 0.0;
};

// Compares one table set (UP at the top, DN at the ground) for one optical
// depth; returns the worst differences per albedo.
void compare(const std::string& tau_text, bool down, double tol_i, double tol_qu, Worst worst[3]) {
    const std::string dir = std::string(VESKAL_TEST_DATA) + "/rayleigh-benchmark/";
    const std::string side = down ? "_DN_TAU_" : "_UP_TAU_";
    const test::CdsTable ti(dir + "I" + side + tau_text), tq(dir + "Q" + side + tau_text),
        tu(dir + "U" + side + tau_text);
    ASSERT_EQ(3u * 7u * 16u, ti.rows());
    const double mus[16] = {0.02, 0.06, 0.1, 0.16, 0.2, 0.28, 0.32, 0.4, 0.52, 0.64, 0.72, 0.84, 0.92, 0.96, 0.98, 1.0};
    const double mu0s[7] = {0.1, 0.2, 0.4, 0.6, 0.8, 0.92, 1.0};
    auto run = std::make_unique<veskal::Run>();
    Io io;
    const double dtr = 0.017453292519444445;  // the program's degree factor
    test::Scene sc;
    sc.tau = std::stod(tau_text);
    sc.itmax = 12;
    sc.ldown = down;
    sc.azm = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0, 180.0};
    sc.alb = {0.0, 0.25, 0.8};
    sc.theta.clear();
    for (double m : mu0s) sc.theta.push_back(std::acos(m) / dtr);
    for (int first : {0, 9}) {
        const int count = std::min(9, 16 - first);
        sc.scan.clear();
        for (int k = 0; k < count; ++k) sc.scan.push_back(std::acos(mus[first + k]) / dtr);
        test::prepare(*run, io, sc);
        run->switches.jprint(9) = 1;  // albedo combination
        for (int j = 1; j <= 7; ++j) {
            test::solve_angle(*run, io, j);
            for (int k = 1; k <= count; ++k) {
                for (int l = 1; l <= 7; ++l) {
                    for (int a = 1; a <= 3; ++a) {
                        const double mu = mus[first + k - 1];
                        const double it = ti.at(sc.alb[a - 1], mu0s[j - 1], mu, l - 1);
                        const double qt = tq.at(sc.alb[a - 1], mu0s[j - 1], mu, l - 1);
                        const double ut = tu.at(sc.alb[a - 1], mu0s[j - 1], mu, l - 1);
                        const double il = run->buff4.eittl(k, l, a), ir = run->buff4.eittr(k, l, a);
                        const double i = run->buff4.eitotz(k, l, a);
                        const double q = ir - il;
                        const double u = -run->buff3.eitu(k, l);
                        SCOPED_TRACE(testing::Message() << "tau " << tau_text << (down ? " down" : " up") << " albedo "
                                                        << sc.alb[a - 1] << " mu0 " << mu0s[j - 1] << " mu " << mu
                                                        << " azimuth " << sc.azm[l - 1]);
                        EXPECT_NEAR(it, i, tol_i * it);
                        EXPECT_NEAR(qt, q, tol_qu * it);
                        EXPECT_NEAR(ut, u, tol_qu * it);
                        Worst& w = worst[a - 1];
                        w.i = std::max(w.i, std::fabs(i / it - 1.0));
                        w.q = std::max(w.q, std::fabs(q - qt) / it);
                        w.u = std::max(w.u, std::fabs(u - ut) / it);
                        const double pt = std::sqrt(qt * qt + ut * ut) / it;
                        w.p = std::max(w.p, std::fabs(std::fabs(run->buff4.polz(k, l, a)) - pt));
                    }
                }
            }
        }
    }
}

TEST(RayleighTables, TopOfAtmosphereStokesParameters) {
    for (const char* tau : {"0.1", "0.25"}) {
        Worst worst[3];
        compare(tau, false, kTableIntensity, kTablePolarised, worst);
        for (int a = 0; a < 3; ++a) {
            std::printf("tau %-4s albedo %4.2f: worst |dI|/I %.1e, |dQ|/I %.1e, |dU|/I %.1e, |dP| %.1e\n", tau,
                        a == 0 ? 0.0 : (a == 1 ? 0.25 : 0.8), worst[a].i, worst[a].q, worst[a].u, worst[a].p);
        }
    }
}


// The same tables for the diffuse light reaching the ground (ldown).
TEST(RayleighTables, GroundStokesParameters) {
    for (const char* tau : {"0.1", "0.25"}) {
        Worst worst[3];
        compare(tau, true, kGroundIntensity, kGroundPolarised, worst);
        for (int a = 0; a < 3; ++a) {
            std::printf("down tau %-4s albedo %4.2f: worst |dI|/I %.1e, |dQ|/I %.1e, |dU|/I %.1e, |dP| %.1e\n", tau,
                        a == 0 ? 0.0 : (a == 1 ? 0.25 : 0.8), worst[a].i, worst[a].q, worst[a].u, worst[a].p);
        }
    }
}

}  // namespace
}  // namespace veskal
