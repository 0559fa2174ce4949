// A whole run of a small deck in flat geometry: three wavelengths, two solar
// zenith angles, two albedos, three scan angles, two azimuths, every file on.
// The test solves the same case itself, calling the atmosphere and solver
// routines wavelength by wavelength and angle by angle, and then reads every
// file the program wrote: the unformatted files record by record (markers,
// lengths, and each value where its nesting puts it, to the last bit), the
// text files line by line against rows it lays out itself with the C
// library's number conversion.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "atmosphere/opthik.h"
#include "atmosphere/relayr.h"
#include "driver/default_header.h"
#include "driver/get_coef.h"
#include "driver/rdenv.h"
#include "driver/readin.h"
#include "solver/flat_atmosphere.h"
#include "support/fields.h"
#include "support/scratch.h"
#include "support/unformatted.h"

namespace veskal {
namespace {

// The deck: tables of the debug tables (8), the summary file (9) and the
// N-value file (10) on; two bands of sweeps, the second from above 3001 A.
const char* const deck =
    "SMALL  three wavelengths\n"
    "0.9\n"
    "2\n"
    "20.0 60.0\n"
    "3\n"
    "0.0 30.0 55.0\n"
    "2\n"
    "0.0 120.0\n"
    "2\n"
    "0.0 0.6\n"
    "2999.5 3002.5\n"
    "15 12 22 49 74 67 47 24 9.5 3.5 2.0\n"
    "270 236 217 217 218 222 227 237 251 266 235\n"
    "0 0 0 0 0 0 0 1 1 1\n"
    "2\n"
    "2990 3001\n"
    "3 5\n"
    "1\n";

const char* const database =
    "lambda c0 c1 c2 tau rho\n"
    "2999.0 0.80 1.0e-3 1.0e-5 1.25 0.030\n"
    "3000.0 0.70 1.1e-3 1.1e-5 1.24 0.031\n"
    "3001.0 0.60 1.2e-3 1.2e-5 1.23 0.032\n"
    "3002.0 0.50 1.3e-3 1.3e-5 1.22 0.033\n"
    "3003.0 0.40 1.4e-3 1.4e-5 1.21 0.034\n";

constexpr int nwave = 3, nthet = 2, nscan = 3, nazim = 2, nalb = 2;
const double waves[nwave] = {3000.0, 3001.0, 3002.0};
const double thetas[nthet] = {20.0, 60.0};
const double scans[nscan] = {0.0, 30.0, 55.0};
const double azimuths[nazim] = {0.0, 120.0};
// Band 1 serves every wavelength up to and including 3001 A, band 2 the rest.
const int sweeps[nwave] = {3, 3, 5};

void write_inputs(const std::string& env) {
    test::spit("PROF", deck);
    test::spit("coe.dat", database);
    test::spit("ENV", std::string(test::flat_env) + env);
}

// ---------------------------------------------------------------------------
// The case solved by the test

struct AngleResult {
    std::unique_ptr<Out> out = std::make_unique<Out>();
    std::unique_ptr<Czfunc> cz = std::make_unique<Czfunc>();
    std::unique_ptr<Buff2> b2 = std::make_unique<Buff2>();
    std::unique_ptr<Buff4> b4 = std::make_unique<Buff4>();
    double trbeam_surface = 0.0;
};

struct WaveResult {
    std::unique_ptr<Buff1> b1 = std::make_unique<Buff1>();
    Crefdir crefdir;
    double ttsfc = 0.0, tauabs = 0.0;
    std::vector<AngleResult> angle;
};

struct Reference {
    std::unique_ptr<veskal::Run> run = std::make_unique<veskal::Run>();
    std::vector<WaveResult> wave;
    const Out& out(int i, int j) const { return *wave[i - 1].angle[j - 1].out; }
};

// Reads the keyword file, the deck and the database of the working
// directory, and solves every wavelength and solar zenith angle with the
// histories recorded.
std::unique_ptr<Reference> solve_in_test() {
    auto ref = std::make_unique<Reference>();
    Run& run = *ref->run;
    std::ostringstream out, err;
    Io io(out, err);
    rdenv(io, run.switches, run.cfilenames, run.in, run.cgas2);
    run.switches.write_iter_file = true;
    iniclz(run.consts, run.es);
    readin(io, run.input, run.inchr, run.contrl, run.switches, run.depolt, run.in, run.cfilenames, false);
    run.in.tzero = 273.0;
    run.atmos.pnot = run.input.PRES;
    relayr(io, run.atm_101, run.atm_11, run.input, run.switches, run.consts, run.atmos.pnot, run.xpnot);
    int n = 0;
    EXPECT_EQ(1, get_coef(io, run.cfilenames, run.coefdb, run.input.START, run.input.stop, run.snacoe.wlcoe,
                          run.snacoe.o3coe, run.snacoe.raycoe, run.snacoe.depcoe, n, MAX_WAVE));
    EXPECT_EQ(nwave, n);
    EvalRecords er = test::eval_records(run, io);
    ReflexRecords rr = test::reflex_records(run, io);
    Contrl& c = run.contrl;
    for (int i = 1; i <= nwave; ++i) {
        run.atmos.wavlen = run.snacoe.wlcoe(i);
        run.atmos.coefo3 = run.snacoe.o3coe(1, i);
        run.o3tcoef(1) = run.snacoe.o3coe(2, i);
        run.o3tcoef(2) = run.snacoe.o3coe(3, i);
        run.atmos.coefray = run.snacoe.raycoe(i);
        run.depolt.rhon = run.snacoe.depcoe(i);
        run.in.itmax = sweeps[i - 1];
        iniclz1(run.depolt);
        emmat(c.nscan, c.nthet, c.nazim, c.theta, c.scan, c.azmth, run.depolt, run.consts, run.emm);
        opthik(io, run.thkns, run.atmos, run.atm_101, run.cgas2, run.switches, run.consts, run.p, run.t, run.tl,
               run.coftl, run.in.tzero, run.o3tcoef);
        dtaus(io, run.thkns, run.atmos, c, run.atm_101, run.switches, run.consts, run.coftl, run.incp, run.xpnot,
              run.incp1);
        for (int k = 1; k <= c.nscan; ++k)
            run.crefdir.refdir(k) = run.switches.ldown ? 0.0 : std::exp(-run.atmos.ttsfc / run.emm.emu(k));
        expone(run.incp, run.incp1, c.nscan, run.thkns, run.emm, run.depolt, run.consts, run.switches, run.es,
               run.eks, run.kmat, io);
        reflex(run.in.itmax, run.kmat, run.incp1, rr);
        WaveResult& w = ref->wave.emplace_back();
        *w.b1 = run.buff1;
        w.crefdir = run.crefdir;
        w.ttsfc = run.atmos.ttsfc;
        w.tauabs = c.coefabs * run.xpnot;
        for (int j = 1; j <= nthet; ++j) {
            frstz2(run.trbeam, run.input.THETA(j), run.out.fs, run.incp1, run.thkns, run.consts);
            itrate(run.trbeam, run.incp1, run.in.itmax, j, run.kmat, er);
            AngleResult& a = w.angle.emplace_back();
            *a.out = run.out;
            *a.cz = run.czfunc;
            *a.b2 = run.buff2;
            *a.b4 = run.buff4;
            a.trbeam_surface = run.trbeam(run.incp1);
        }
    }
    return ref;
}

using test::e_field;
using test::f_field;

std::vector<double> doubles(const std::string& rec) { return test::values<double>(rec); }
std::vector<int> ints(const std::string& rec) { return test::values<int>(rec); }

// ---------------------------------------------------------------------------
// Expected records

// Record A of the iteration file for wavelength i and solar zenith angle j,
// in the nesting of its fields (the last index named fastest).
std::vector<double> angle_record(const Reference& ref, int i, int j, int nazout) {
    const WaveResult& w = ref.wave[i - 1];
    const AngleResult& a = w.angle[j - 1];
    const Out& o = *a.out;
    const int m = sweeps[i - 1] + 2;
    std::vector<double> v;
    for (int l = 1; l <= nazout; ++l)
        for (int k = 1; k <= nscan; ++k) v.push_back(o.fs);
    v.push_back(o.gg);
    for (int t = 1; t <= m; ++t) v.push_back(a.b2->ggz(t));
    for (int f = 0; f < 4; ++f)
        for (int l = 1; l <= nazout; ++l)
            for (int k = 1; k <= nscan; ++k) {
                const double t_out = (w.crefdir.refdir(k) + o.tnstr(k)) * (o.gg + o.fs);
                const double x[4] = {o.ei0(k, l), a.cz->ej1top(k, l), a.cz->ej2top(k, l), t_out};
                v.push_back(x[f]);
            }
    for (int k = 1; k <= nscan; ++k) v.push_back(w.crefdir.refdir(k));
    for (int k = 1; k <= nscan; ++k)
        for (int t = 1; t <= m; ++t) v.push_back(w.b1->sbtnz(t, k + 1));
    for (int l = 1; l <= nazout; ++l)
        for (int k = 1; k <= nscan; ++k)
            for (int t = 1; t <= m; ++t) v.push_back(a.b2->e0za(t, k, l));
    for (const auto* h : {&a.b2->ez1, &a.b2->ez2})
        for (int l = 1; l <= nazim; ++l)
            for (int k = 1; k <= nscan; ++k)
                for (int t = 1; t <= m; ++t) v.push_back((*h)(t, k, l));
    return v;
}

// The iteration file: header, then per wavelength m and the sb history, and
// a record per solar zenith angle.
void check_iteration_file(const Reference& ref, int nazout) {
    const std::vector<std::string> recs = test::records(test::slurp("iter.dat"));
    ASSERT_EQ(5u + nwave * (2u + nthet), recs.size());
    EXPECT_EQ((std::vector<int>{nscan, nthet, nwave, nazim, nazout}), ints(recs[0]));
    EXPECT_EQ(std::vector<double>(scans, scans + nscan), doubles(recs[1]));
    EXPECT_EQ(std::vector<double>(thetas, thetas + nthet), doubles(recs[2]));
    EXPECT_EQ(std::vector<double>(waves, waves + nwave), doubles(recs[3]));
    EXPECT_EQ(std::vector<double>(azimuths, azimuths + nazim), doubles(recs[4]));
    std::size_t r = 5;
    for (int i = 1; i <= nwave; ++i) {
        const int m = sweeps[i - 1] + 2;
        EXPECT_EQ((std::vector<int>{m}), ints(recs[r++])) << "wavelength " << i;
        std::vector<double> sb = {ref.out(i, 1).sb};
        for (int t = 1; t <= m; ++t) sb.push_back(ref.wave[i - 1].b1->sbtnz(t, 1));
        EXPECT_EQ(sb, doubles(recs[r++])) << "wavelength " << i;
        for (int j = 1; j <= nthet; ++j) {
            const std::vector<double> a = doubles(recs[r++]);
            // Its length as the sum of its fields
            const std::size_t reals =
                5 * nazout * nscan + 1 + m + nscan + nscan * m + nazout * nscan * m + 2 * nazim * nscan * m;
            EXPECT_EQ(reals, a.size());
            EXPECT_EQ(angle_record(ref, i, j, nazout), a) << "wavelength " << i << " angle " << j;
        }
    }
}

// The N-value file: counts, the angle lists (unless lv7tabout), the
// wavelengths, the four arrays with the wavelength fastest and the azimuth
// slowest, sb of each wavelength.
void check_nval_file(const Reference& ref, bool lphiindep, bool lv7tabout) {
    const int nazout = lphiindep ? 1 : nazim;
    const std::vector<std::string> recs = test::records(test::slurp("zelnval.dat"));
    std::size_t r = 0;
    ASSERT_EQ((lv7tabout ? 7u : (lphiindep ? 9u : 10u)), recs.size());
    if (lphiindep)
        EXPECT_EQ((std::vector<int>{nscan, nthet, nwave}), ints(recs[r++]));
    else
        EXPECT_EQ((std::vector<int>{nscan, nazim, nthet, nwave}), ints(recs[r++]));
    if (!lv7tabout) {
        EXPECT_EQ(std::vector<double>(scans, scans + nscan), doubles(recs[r++]));
        EXPECT_EQ(std::vector<double>(thetas, thetas + nthet), doubles(recs[r++]));
        if (!lphiindep) {
            EXPECT_EQ(std::vector<double>(azimuths, azimuths + nazim), doubles(recs[r++]));
        }
    }
    EXPECT_EQ(std::vector<double>(waves, waves + nwave), doubles(recs[r++]));
    for (int f = 0; f < 4; ++f) {
        std::vector<double> expected;
        for (int l = 1; l <= nazout; ++l)
            for (int k = 1; k <= nscan; ++k)
                for (int j = 1; j <= nthet; ++j)
                    for (int i = 1; i <= nwave; ++i) {
                        const Out& o = ref.out(i, j);
                        const Czfunc& cz = *ref.wave[i - 1].angle[j - 1].cz;
                        const double t_out = (ref.wave[i - 1].crefdir.refdir(k) + o.tnstr(k)) * (o.gg + o.fs);
                        const double x[4] = {o.ei0(k, l), cz.ej1top(k, l), cz.ej2top(k, l), t_out};
                        expected.push_back(x[f]);
                    }
        EXPECT_EQ(expected, doubles(recs[r++])) << "array " << f + 1;
    }
    std::vector<double> sb;
    for (int i = 1; i <= nwave; ++i) sb.push_back(ref.out(i, 1).sb);
    EXPECT_EQ(sb, doubles(recs[r++]));
}

// The flux text file's heading, line by line as the file describes itself.
const std::vector<std::string> flux_heading = {
    "",
    "",
    " EVERYTHING YOU NEED TO KNOW FOR DOWNWARD FLUX AT SURFACE",
    "",
    " Notation;",
    "  mu0=cosine(solar zenith angle at the surface)",
    "  f0=exoatmospheric solar flux through a surface perpendicular to the direction",
    "     of propagation.",
    "  f0atten=the attenuated downward solar flux at the surface through a surface",
    "          perpendicular to the direction of propagation.  This does NOT",
    "          include the cosine(solar zenith angle) factor.",
    "  gg=downward diffuse flux at the surface for 0 surface reflectance",
    "  sb=reflectance of atmosphere when illuminated by upward isotropic flux @ sfc.",
    "  ggp=actinic flux due to downward diffuse at the surface for 0 surface",
    "         reflectance",
    "  sbp=reflectance of atmosphere (in terms of actinic flux) when illuminated",
    "         by upward isotropic flux @ sfc.",
    "",
    "  Total downward flux at sfc for reflectance rho =",
    "     (f0atten*mu0+gg)/(1-rho*sb)",
    "",
    "  Total actinic flux (4pi) at sfc for reflectance rho =",
    "     f0atten + ggp + rho*(sbp+2)*(f0atten*mu0+gg)/(1-rho*sb)",
    "",
    "  Total downward actinic flux at sfc for reflectance rho =",
    "     f0atten + ggp + rho*sbp*(f0atten*mu0+gg)/(1-rho*sb)",
    "",
    "wavelength Solar  f0    f0atten    gg        sb        ggp       sbp",
    "           Zenith",
    "           [deg]",
    std::string(77, '*'),
};

// ---------------------------------------------------------------------------

TEST(WholeRun, FlatSmallDeckWritesEveryFile) {
    test::ScratchDir dir;
    write_inputs("");
    const std::unique_ptr<Reference> ref = solve_in_test();
    std::string out, err;
    ASSERT_EQ(0, test::run_program("-t iter.dat", &out, &err));
    EXPECT_EQ("", err);

    // Progress: a line per wavelength, then one per solar zenith angle
    std::vector<std::string> progress, expected_progress;
    for (const std::string& l : test::split_lines(out))
        if (l.rfind(" davaru. now doing calc for ", 0) == 0) progress.push_back(l);
    for (double w : waves) {
        expected_progress.push_back(" davaru. now doing calc for wavelength " + f_field(w, 7, 2));
        for (double t : thetas) expected_progress.push_back(" davaru. now doing calc for sza " + f_field(t, 7, 2));
    }
    EXPECT_EQ(expected_progress, progress);

    check_iteration_file(*ref, 1);
    check_nval_file(*ref, true, false);

    // Unformatted flux file; the flux arrays solar zenith angle outer,
    // wavelength inner
    {
        const std::vector<std::string> recs = test::records(test::slurp("fluxout.bin"));
        ASSERT_EQ(10u, recs.size());
        EXPECT_EQ((std::vector<int>{nthet, nwave}), ints(recs[0]));
        EXPECT_EQ(std::vector<double>(thetas, thetas + nthet), doubles(recs[1]));
        EXPECT_EQ(std::vector<double>(waves, waves + nwave), doubles(recs[2]));
        std::vector<double> f0atten, gg, ggp, sb, sbp, tauray, tauabs;
        for (int j = 1; j <= nthet; ++j)
            for (int i = 1; i <= nwave; ++i) {
                f0atten.push_back(ref->wave[i - 1].angle[j - 1].trbeam_surface);
                gg.push_back(ref->out(i, j).gg);
                ggp.push_back(ref->out(i, j).ggp);
            }
        for (int i = 1; i <= nwave; ++i) {
            sb.push_back(ref->out(i, 1).sb);
            sbp.push_back(ref->out(i, 1).sbp);
            tauray.push_back(ref->wave[i - 1].ttsfc - ref->wave[i - 1].tauabs);
            tauabs.push_back(ref->wave[i - 1].tauabs);
        }
        EXPECT_EQ(f0atten, doubles(recs[3]));
        EXPECT_EQ(gg, doubles(recs[4]));
        EXPECT_EQ(sb, doubles(recs[5]));
        EXPECT_EQ(ggp, doubles(recs[6]));
        EXPECT_EQ(sbp, doubles(recs[7]));
        EXPECT_EQ(tauray, doubles(recs[8]));
        EXPECT_EQ(tauabs, doubles(recs[9]));
        // The direct beam in a flat atmosphere is Beer-Lambert along the slant
        // path through the whole column: exp(-(tauray + tauabs)/mu0)
        const std::vector<double> f = doubles(recs[3]), ray = doubles(recs[8]), abs = doubles(recs[9]);
        for (int j = 1; j <= nthet; ++j)
            for (int i = 1; i <= nwave; ++i) {
                const double mu0 = std::cos(thetas[j - 1] * 0.017453292519444445);
                const double tau = ray[std::size_t(i - 1)] + abs[std::size_t(i - 1)];
                EXPECT_NEAR(std::exp(-tau / mu0), f[std::size_t((j - 1) * nwave + i - 1)], 1e-13);
            }
    }

    // Flux text file: the heading, then a row per wavelength and angle
    {
        const std::vector<std::string> lines = test::file_lines("fluxout.asc");
        ASSERT_EQ(flux_heading.size() + nwave * nthet, lines.size());
        EXPECT_EQ(flux_heading, std::vector<std::string>(lines.begin(), lines.begin() + long(flux_heading.size())));
        std::size_t r = flux_heading.size();
        for (int i = 1; i <= nwave; ++i)
            for (int j = 1; j <= nthet; ++j) {
                const Out& o = ref->out(i, j);
                const std::string row = f_field(waves[i - 1], 8, 2) + f_field(thetas[j - 1], 5, 1) +
                                        e_field(1.0, 9, 2) +
                                        e_field(ref->wave[i - 1].angle[j - 1].trbeam_surface, 11, 3, 3) +
                                        e_field(o.gg, 10, 3) + e_field(o.sb, 10, 3) + e_field(o.ggp, 10, 3) +
                                        e_field(o.sbp, 10, 3);
                EXPECT_EQ(73u, row.size());
                EXPECT_EQ(row, lines[r++]);
            }
    }

    // Summary file: the heading, then per wavelength and angle a row per
    // albedo, azimuth and scan angle
    {
        const std::vector<std::string> lines = test::file_lines("sumry.dat");
        ASSERT_EQ(1u + nwave * nthet * nalb * nazim * nscan, lines.size());
        EXPECT_EQ("Wavelength sza    theta  phi     eil        eir         eitot        pol    alb", lines[0]);
        const double albedos[nalb] = {0.0, 0.6};
        std::size_t r = 1;
        for (int i = 1; i <= nwave; ++i)
            for (int j = 1; j <= nthet; ++j) {
                const Buff4& b = *ref->wave[i - 1].angle[j - 1].b4;
                for (int a = 1; a <= nalb; ++a)
                    for (int l = 1; l <= nazim; ++l)
                        for (int k = 1; k <= nscan; ++k) {
                            const std::string row = f_field(waves[i - 1], 7, 1) + " " + f_field(thetas[j - 1], 7, 2) +
                                                    f_field(scans[k - 1], 7, 2) + f_field(azimuths[l - 1], 7, 2) +
                                                    e_field(b.eittl(k, l, a), 11, 3) + e_field(b.eittr(k, l, a), 11, 3) +
                                                    f_field(b.eitotz(k, l, a), 11, 6) + f_field(b.polz(k, l, a), 11, 3) +
                                                    f_field(albedos[a - 1], 7, 3);
                            EXPECT_EQ(row, lines[r++]) << "wavelength " << i << " angle " << j;
                        }
            }
    }

    // Listing file: the line of every surface problem closes it
    {
        const std::vector<std::string> lines = test::file_lines("profil.dat");
        ASSERT_GE(lines.size(), std::size_t(nwave));
        for (int i = 1; i <= nwave; ++i) {
            char b[16];
            std::snprintf(b, sizeof b, "%5d", 1);
            EXPECT_EQ("evalrf..sb,ipol" + e_field(ref->out(i, 1).sb, 12, 4) + b, lines[lines.size() - nwave + i - 1]);
        }
    }

    // Debug file: per wavelength its heading between empty lines and the
    // wavelength line, the optical-depth table, then the tables of each angle
    {
        const std::vector<std::string> lines = test::file_lines("dev_nul");
        std::vector<std::string> marks, expected;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string& l = lines[n];
            if (l.rfind(" ***** Output for wavelength", 0) == 0) {
                ASSERT_TRUE(n >= 2 && n + 2 < lines.size());
                EXPECT_EQ("", lines[n - 2] + lines[n - 1] + lines[n + 1] + lines[n + 2]);
                marks.push_back(l);
            } else if (l.rfind("davaru wavelength", 0) == 0 || l.rfind("dtaus. debugging", 0) == 0 ||
                       l.rfind("tbprt. debugging", 0) == 0) {
                marks.push_back(l);
            }
        }
        for (double w : waves) {
            expected.push_back(" ***** Output for wavelength " + f_field(w, 7, 2) + " *****");
            expected.push_back("davaru wavelength" + e_field(w, 12, 4));
            expected.push_back("dtaus. debugging output-----");
            for (int j = 1; j <= nthet; ++j) expected.push_back("tbprt. debugging output-----");
        }
        EXPECT_EQ(expected, marks);
    }
}

// The variants of the result files: every azimuth written (lphiindep off),
// no angle lists (lv7tabout), and radiance at the ground (ldown), where no
// direct beam reaches the view direction and t_out is tnstr (gg + fs).
TEST(WholeRun, ResultFileVariants) {
    struct Case {
        const char* env;
        bool lphiindep, lv7tabout, ldown;
    };
    const Case cases[] = {
        {"lphiindep = F\n", false, false, false},
        {"lv7tabout = T\n", true, true, false},
        {"ldown = T\n", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        test::ScratchDir dir;
        write_inputs(c.env);
        const std::unique_ptr<Reference> ref = solve_in_test();
        ASSERT_EQ(0, test::run_program("-t iter.dat"));
        check_nval_file(*ref, c.lphiindep, c.lv7tabout);
        check_iteration_file(*ref, c.lphiindep ? 1 : nazim);
        if (c.ldown) {
            for (int k = 1; k <= nscan; ++k) EXPECT_EQ(0.0, ref->wave[0].crefdir.refdir(k));
        } else {
            for (int k = 1; k <= nscan; ++k) EXPECT_GT(ref->wave[0].crefdir.refdir(k), 0.0);
        }
        // With every azimuth written the intensities of the two azimuths
        // differ only where the harmonics enter: ei0 does not depend on the
        // azimuth in flat geometry
        if (!c.lphiindep) {
            const Out& o = ref->out(1, 1);
            EXPECT_EQ(o.ei0(2, 1), o.ei0(2, 2));
            EXPECT_NE(o.totint(2, 1), o.totint(2, 2));
        }
    }
}


// The debug tables of an angle list the reflected and total intensities of
// that angle whether or not the summary file is on: the albedo combination is
// formed for them too. Without the summary file the tables were once left
// with the zeros of a combination never formed.
TEST(WholeRun, DebugTablesHoldTheAngleTotalsWithoutTheSummaryFile) {
    std::string with_summary;
    for (const char* jprint : {"0 0 0 0 0 0 0 1 1 1", "0 0 0 0 0 0 0 1 0 0"}) {
        test::ScratchDir dir;
        std::string d = deck;
        d.replace(d.find("0 0 0 0 0 0 0 1 1 1"), 19, jprint);
        test::spit("PROF", d);
        test::spit("coe.dat", database);
        test::spit("ENV", test::flat_env);
        ASSERT_EQ(0, test::run_program(""));
        const std::string tables = test::slurp("dev_nul");
        if (with_summary.empty()) {
            with_summary = tables;
            // The reflected intensity of albedo 0.6 is not zero
            const std::size_t at = tables.find(" albedo= 0.60");
            ASSERT_NE(std::string::npos, at);
            const std::size_t row = tables.find(" ristar(15,11)= \n", at);
            ASSERT_NE(std::string::npos, row);
            // D12.6: a fraction and a D exponent, 0.ddddddD+ee
            const std::string value = tables.substr(row + 17 + 15, 12);
            ASSERT_EQ('D', value[8]) << value;
            EXPECT_GT(std::stod(value.substr(0, 8)) * std::pow(10.0, std::stoi(value.substr(9))), 0.01);
        } else {
            EXPECT_EQ(with_summary, tables);
        }
    }
}

}  // namespace
}  // namespace veskal
