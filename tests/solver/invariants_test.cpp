// Invariants that any correct solution of the plane-parallel problem obeys:
// conservation of flux, reciprocity of the reflection and of the transmission,
// and the closed form of a Lambert ground.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "solver/flat_atmosphere.h"
#include "solver/gauss.h"
#include "solver/intsum.h"

namespace veskal {
namespace {

constexpr double kDtr = 0.017453292519444445;  // the program's degree factor

// Azimuth-independent reflected intensity ei0 at the view cosines `mus` (in
// batches of at most 9 scan angles) for the solar zenith angles of `sc`;
// result[j][k].
std::vector<std::vector<double>> reflected(test::Scene sc, const std::vector<double>& mus,
                                           std::vector<double>* gg = nullptr, std::vector<double>* fs = nullptr) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    std::vector<std::vector<double>> out(sc.theta.size());
    for (std::size_t first = 0; first < mus.size(); first += 9) {
        sc.scan.clear();
        for (std::size_t k = first; k < mus.size() && k < first + 9; ++k) sc.scan.push_back(std::acos(mus[k]) / kDtr);
        test::prepare(*run, io, sc);
        for (int j = 1; j <= int(sc.theta.size()); ++j) {
            test::solve_angle(*run, io, j);
            for (int k = 1; k <= int(sc.scan.size()); ++k) out[j - 1].push_back(run->out.ei0(k, 1));
            if (first == 0 && gg) gg->push_back(run->out.gg);
            if (first == 0 && fs) fs->push_back(run->out.fs);
        }
    }
    return out;
}

// With no absorption and a black ground every photon leaves: the reflected
// flux 2 pi int I mu dmu (by a 18-point Gauss rule in mu, converged to 1e-7)
// plus the diffuse and the direct flux at the ground equals the incident flux
// pi mu0 (all divided by pi here). The balance is limited by the depth
// discretisation: the point kernel taken over the far half of each
// neighbouring level overestimates the logarithmically singular kernel there,
// an excess that multiple scattering grows with the optical depth.
TEST(Solver, ConservesFluxWithoutAbsorption) {
    struct Case {
        double tau, bound;  // bound relative to the incident flux
    };
    const Case cases[] = {{0.1, 1e-4}, {0.5, 1e-3}, {1.0, 2.5e-3}, {2.0, 8e-3}};
    const test::Quadrature q = test::gauss_legendre(18, 0.0, 1.0);
    for (const Case& c : cases) {
        test::Scene sc;
        sc.tau = c.tau;
        sc.itmax = 12;
        sc.theta = {0.0, 45.0, 70.0, 84.0};
        std::vector<double> gg, fs;
        const auto ei0 = reflected(sc, q.x, &gg, &fs);
        for (std::size_t j = 0; j < sc.theta.size(); ++j) {
            double refl = 0.0;
            for (std::size_t k = 0; k < q.x.size(); ++k) refl += 2.0 * q.w[k] * ei0[j][k] * q.x[k];
            const double mu0 = std::cos(sc.theta[j] * kDtr);
            EXPECT_NEAR(mu0, refl + gg[j] + fs[j], c.bound * mu0) << "tau " << c.tau << " sza " << sc.theta[j];
        }
    }
}

// Reciprocity of reflection (Chandrasekhar 1950, sec. 52): the reflection
// function I/mu0 is unchanged when the sun and the view swap zenith angles,
// for the polarised problem too (its intensity element is symmetric).
TEST(Solver, ReflectionIsReciprocal) {
    // The discrete solution keeps it up to the slight asymmetry of the
    // neighbouring half-layer weights (measured 1.1e-6)
    constexpr double kDiscreteAsymmetry = 5e-6;  // relative
    auto run = std::make_unique<veskal::Run>();
    Io io;
    for (int ipol : {0, 1}) {
        test::Scene sc;
        sc.ipol = ipol;
        sc.rhon = 0.0295;
        sc.tau = 0.8;
        sc.absorb = 0.3;
        sc.itmax = 12;
        sc.theta = {10.0, 35.0, 60.0, 80.0};
        sc.scan = sc.theta;
        sc.azm = {0.0, 60.0, 135.0, 180.0};
        test::prepare(*run, io, sc);
        double r[4][4][4];  // [sun][view][azimuth]
        for (int j = 1; j <= 4; ++j) {
            test::solve_angle(*run, io, j);
            for (int k = 1; k <= 4; ++k)
                for (int l = 1; l <= 4; ++l) r[j - 1][k - 1][l - 1] = run->out.totint(k, l) / run->emm.emu0(j);
        }
        for (int j = 0; j < 4; ++j)
            for (int k = j + 1; k < 4; ++k)
                for (int l = 0; l < 4; ++l)
                    EXPECT_NEAR(r[j][k][l], r[k][j][l], kDiscreteAsymmetry * r[j][k][l])
                        << "ipol " << ipol << " " << sc.theta[j] << " " << sc.theta[k] << " " << sc.azm[l];
    }
}

// Reciprocity of transmission: the light from an isotropic unit radiance at
// the ground that reaches the top in direction mu (diffuse tnstr plus direct
// refdir) equals the total flux transmitted to the ground for a sun at mu,
// divided by mu. And the reflectance of the atmosphere for isotropic light
// from below, sb, equals its spherical albedo from above, 2 int F_R(mu0) dmu0
// with the reflected flux F_R = 2 int I mu dmu of the solar problem (the layer
// is homogeneous in its scattering).
TEST(Reflex, SurfaceProblemIsReciprocalToTheSolarProblem) {
    // Transmission: the slight asymmetry of the discrete scheme (measured
    // 7e-6). Spherical albedo: the 10 x 18-point Gauss rules and the flux
    // balance of the depth discretisation (measured 4e-4).
    constexpr double kDiscreteAsymmetry = 2e-5;      // relative
    constexpr double kSphericalAlbedo = 1e-3;        // relative
    const test::Quadrature qs = test::gauss_legendre(10, 0.0, 1.0);
    const test::Quadrature qv = test::gauss_legendre(18, 0.0, 1.0);
    for (double tau : {0.25, 1.0}) {
        test::Scene sc;
        sc.tau = tau;
        sc.absorb = 0.0;
        sc.itmax = 12;
        sc.theta.clear();
        for (double mu0 : qs.x) sc.theta.push_back(std::acos(mu0) / kDtr);
        // Transmission: views at the same cosines as the suns
        auto run = std::make_unique<veskal::Run>();
        Io io;
        for (std::size_t first = 0; first < qs.x.size(); first += 9) {
            sc.scan.clear();
            for (std::size_t k = first; k < qs.x.size() && k < first + 9; ++k) sc.scan.push_back(sc.theta[k]);
            test::prepare(*run, io, sc);
            for (std::size_t k = first; k < qs.x.size() && k < first + 9; ++k) {
                const int j = int(k) + 1, kk = int(k - first) + 1;
                test::solve_angle(*run, io, j);
                const double flux = (run->out.gg + run->out.fs) / run->emm.emu0(j);
                const double t = run->out.tnstr(kk) + run->crefdir.refdir(kk);
                EXPECT_NEAR(flux, t, kDiscreteAsymmetry * flux) << "tau " << tau << " mu " << qs.x[k];
                EXPECT_DOUBLE_EQ(run->out.tnstr(kk), run->out.tnstrl(kk) + run->out.tnstrr(kk));
            }
        }
        const double sb = run->out.sb;
        // Spherical albedo from above
        const auto ei0 = reflected(sc, qv.x);
        double albedo = 0.0;
        for (std::size_t j = 0; j < qs.x.size(); ++j) {
            double refl = 0.0;
            for (std::size_t k = 0; k < qv.x.size(); ++k) refl += 2.0 * qv.w[k] * ei0[j][k] * qv.x[k];
            albedo += 2.0 * qs.w[j] * refl;
        }
        EXPECT_NEAR(albedo, sb, kSphericalAlbedo * sb) << "tau " << tau;
    }
}

// A Lambert ground of albedo A adds, in closed form, A T/(1 - A sb) to the
// black-surface intensity, T = (tnstr + refdir)(gg + fs) the ground's light
// that reaches the view direction.
TEST(Intsum, AddsTheGroundInClosedForm) {
    constexpr double kRounding = 1e-14;
    auto run = std::make_unique<veskal::Run>();
    Io io;
    test::Scene sc;
    sc.tau = 0.4;
    sc.absorb = 0.2;
    sc.itmax = 8;
    sc.theta = {25.0, 70.0};
    sc.scan = {0.0, 40.0, 75.0};
    sc.azm = {0.0, 90.0, 150.0};
    sc.alb = {0.0, 0.05, 0.3, 0.8, 1.0};
    test::prepare(*run, io, sc);
    run->switches.write_iter_file = true;  // the iteration file also asks for the combination
    const Out& o = run->out;
    for (int j = 1; j <= 2; ++j) {
        test::solve_angle(*run, io, j);
        for (int k = 1; k <= 3; ++k) {
            const double t = (o.tnstr(k) + run->crefdir.refdir(k)) * (o.gg + o.fs);
            for (int l = 1; l <= 3; ++l) {
                for (int a = 1; a <= 5; ++a) {
                    const double A = sc.alb[a - 1];
                    const double expect = o.totint(k, l) + A * t / (1.0 - A * o.sb);
                    EXPECT_NEAR(expect, run->totals.eitot(k, l, a), kRounding * expect);
                    EXPECT_NEAR(expect, run->buff4.eitotz(k, l, a), kRounding * expect);
                    if (A == 0.0) {
                        EXPECT_EQ(run->buff3.eitl0(k, l), run->buff4.eittl(k, l, a));
                        EXPECT_EQ(o.totint(k, l), run->totals.eitot(k, l, a));
                    }
                }
            }
        }
    }
}

// No light, no polarisation: a zero total intensity has a degree of 0.
TEST(Intsum, ZeroIntensityHasNoPolarisation) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    run->contrl.nscan = run->contrl.nazim = run->contrl.nalb = 1;
    EvalRecords rec = test::eval_records(*run, io);
    intsum(1, rec);
    EXPECT_EQ(0.0, run->buff4.polz(1, 1, 1));
    EXPECT_EQ(0.0, run->buff4.eitotz(1, 1, 1));
}

}  // namespace
}  // namespace veskal
