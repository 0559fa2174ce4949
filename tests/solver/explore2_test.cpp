/*
 * Compares the flat-geometry solver's upward Stokes output with the tabulated Rayleigh benchmark
 * for depths 0.1 and 0.25, printing worst errors instead of asserting. Views are split into
 * batches of at most nine scan angles; each batch is prepared once, then every solar angle is
 * solved and each view, azimuth and albedo is read back.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "solver/flat_atmosphere.h"
#include "solver/cds_tables.h"
namespace veskal { namespace {
TEST(Explore, Cds) {
    const double mus[16] = {0.02, 0.06, 0.1, 0.16, 0.2, 0.28, 0.32, 0.4, 0.52, 0.64, 0.72, 0.84, 0.92, 0.96, 0.98, 1.0};
    const double mu0s[7] = {0.1, 0.2, 0.4, 0.6, 0.8, 0.92, 1.0};
    for (const char* tau_s : {"0.1", "0.25"}) {
    std::string d = std::string(VESKAL_TEST_DATA) + "/rayleigh-benchmark/";
    test::CdsTable I(d + "I_UP_TAU_" + tau_s), Q(d + "Q_UP_TAU_" + tau_s), U(d + "U_UP_TAU_" + tau_s);
    auto run = std::make_unique<veskal::Run>();
    Io io;
    test::Scene sc; sc.tau = std::stod(tau_s); sc.itmax = 12;
    sc.azm = {0, 30, 60, 90, 120, 150, 180};
    sc.alb = {0.0, 0.25, 0.8};
    // Cosines become degrees through the program's own degree factor, so emmat turns them back
    // into the same cosines.
    sc.theta.clear(); for (double m : mu0s) sc.theta.push_back(std::acos(m) / 0.017453292519444445);
    double worst[3][3] = {};
    for (int batch = 0; batch < 2; ++batch) {
        sc.scan.clear();
        // Batch 0 takes views 0..8 and batch 1 takes views 9..15, which is seven views.
        for (int k = batch * 9; k < std::min(16, batch * 9 + 9); ++k) sc.scan.push_back(std::acos(mus[k]) / 0.017453292519444445);
        test::prepare(*run, io, sc);
        run->switches.jprint(9) = 1;  // albedo combination
        for (int j = 1; j <= 7; ++j) {
            test::solve_angle(*run, io, j);
            for (int k = 1; k <= int(sc.scan.size()); ++k) for (int l = 1; l <= 7; ++l) for (int a = 1; a <= 3; ++a) {
                double mu = mus[batch * 9 + k - 1];
                // Q is the difference of the two linear components, and U takes eitu with its sign
                // flipped.
                double i = run->buff4.eitotz(k, l, a), q = run->buff4.eittr(k,l,a) - run->buff4.eittl(k,l,a), u = -run->buff3.eitu(k,l);
                double it = I.at(sc.alb[a-1], mu0s[j-1], mu, l-1), qt = Q.at(sc.alb[a-1], mu0s[j-1], mu, l-1), ut = U.at(sc.alb[a-1], mu0s[j-1], mu, l-1);
                // Q and U errors are scaled by the reference intensity, not by their own size, so
                // small Q and U near zero do not blow up.
                double di = std::fabs(i/it - 1), dq = std::fabs(q - qt)/it, du = std::fabs(u - ut)/it;
                worst[a-1][0] = std::max(worst[a-1][0], di);
                worst[a-1][1] = std::max(worst[a-1][1], dq);
                worst[a-1][2] = std::max(worst[a-1][2], du);
                if (a==1 && j==3 && l==2) std::printf("mu %.2f I %.6f %.6f Q %.6f %.6f U %.6f %.6f\n", mu, i, it, q, qt, u, ut);
            }
        }
    }
    for (int a = 0; a < 3; ++a) std::printf("tau %s alb %d worst I %.2e Q %.2e U %.2e\n", tau_s, a, worst[a][0], worst[a][1], worst[a][2]);
    }
}
}}
