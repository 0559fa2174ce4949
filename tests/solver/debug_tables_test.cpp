// The solver's debug tables and its listing line, written through the record
// layer: which lines each print switch brings, in which order, and the exact
// layout of a few of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "solver/flat_atmosphere.h"
#include "solver/intsum.h"
#include "support/scratch.h"

namespace veskal {
namespace {

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

std::size_t index_of(const std::vector<std::string>& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

struct Output {
    std::vector<std::string> debug, listing;
};

// One wavelength and one solar zenith angle with the given print switches.
Output run_with(const std::vector<int>& on, int itmax, bool iter_file = false) {
    test::ScratchDir dir;
    auto run = std::make_unique<veskal::Run>();
    std::ostringstream out, err;
    Io io(out, err);
    test::Scene sc;
    sc.tau = 0.3;
    sc.itmax = itmax;
    sc.theta = {30.0};
    sc.scan = {0.0, 45.0};
    sc.azm = {0.0, 90.0};
    sc.alb = {0.0, 0.5};
    io.open(23, "profil.dat");
    io.open(33, "dev_nul");
    test::prepare(*run, io, sc);  // with every print switch off
    for (int n : on) run->switches.jprint(n) = 1;
    run->switches.write_iter_file = iter_file;
    expone(run->incp, run->incp1, run->contrl.nscan, run->thkns, run->emm, run->depolt, run->consts, run->switches,
           run->es, run->eks, run->kmat, io);
    ReflexRecords rr = test::reflex_records(*run, io);
    reflex(run->in.itmax, run->kmat, run->incp1, rr);
    test::solve_angle(*run, io, 1);
    io.close(23);
    io.close(33);
    return {test::file_lines("dev_nul"), test::file_lines("profil.dat")};
}

TEST(SolverDebug, SwitchesOffWriteOnlyTheListingLines) {
    const Output o = run_with({}, 3);
    EXPECT_TRUE(o.debug.empty());
    // One listing line per solution of the surface problem (prepare and the
    // run here): sb in 1pe12.4, ipol in i5
    ASSERT_EQ(2u, o.listing.size());
    EXPECT_EQ(o.listing[0], o.listing[1]);
    EXPECT_EQ(32u, o.listing[0].size());
    EXPECT_EQ("evalrf..sb,ipol", o.listing[0].substr(0, 15));
    EXPECT_EQ("    0", o.listing[0].substr(27));
}

TEST(SolverDebug, EachSwitchWritesItsTables) {
    {
        // Kernel tables: the title on a new page in column 50, two levels per
        // line, then the attenuation factors of every tenth level per view
        const Output o = run_with({3}, 2);
        ASSERT_FALSE(o.debug.empty());
        EXPECT_EQ("1" + std::string(48, ' ') + "debug print out for expone", o.debug[0]);
        EXPECT_EQ(2, count_prefix(o.debug, " theta="));
        EXPECT_NE(o.debug.size(), index_of(o.debug, " theta=  0.00 *** attenuation factors/*** "));
        EXPECT_NE(o.debug.size(), index_of(o.debug, " theta= 45.00 *** attenuation factors/*** "));
        EXPECT_EQ(0, count_prefix(o.debug, "debug evalit"));
    }
    {
        const Output o = run_with({2}, 2);
        EXPECT_EQ(1, count_prefix(o.debug, "evalrf..sb,ipol"));
        EXPECT_EQ(2, count_prefix(o.debug, "evalrf "));  // one line per scan angle
        EXPECT_NE(o.debug.size(), index_of(o.debug, "debug printout for evalrf"));
        EXPECT_NE(o.debug.size(), index_of(o.debug, " sb="));
    }
    {
        const Output o = run_with({1, 9}, 2);
        const std::size_t head = index_of(o.debug, "debug print out from evalit");
        ASSERT_NE(o.debug.size(), head);
        EXPECT_EQ(4, count_prefix(o.debug, "evalitpol...im,k"));  // 2 scan angles x 2 azimuths
        EXPECT_EQ(1, count_prefix(o.debug, "gl,gr,f1,f2,gg,q"));
        EXPECT_EQ(8, count_prefix(o.debug, "intsum...eittl,eittr,eitu"));  // x 2 albedos
        EXPECT_EQ(0, count_prefix(o.debug, "sub eva1pol"));
    }
    {
        // The albedo combination formed only for the angle's tables (jprint 8,
        // no summary or iteration file) writes no debug lines of its own
        const Output o = run_with({1, 8}, 2);
        ASSERT_NE(o.debug.size(), index_of(o.debug, "debug print out from evalit"));
        EXPECT_EQ(0, count_prefix(o.debug, "intsum..."));
    }
    {
        // Sweep evaluations: first order, 13 sweeps, the closed one
        const int itmax = 13;
        const Output o = run_with({4}, itmax);
        EXPECT_EQ(itmax + 2, count_prefix(o.debug, "e0za"));
        EXPECT_EQ(itmax + 2, count_prefix(o.debug, "ggz"));
        EXPECT_EQ(2 * (itmax + 2), count_prefix(o.debug, "sub eva1pol"));
        EXPECT_NE(o.debug.size(), index_of(o.debug, "zmatrix after final iteration"));
        EXPECT_NE(o.debug.size(), index_of(o.debug, "source functions after extrapolation"));
        EXPECT_EQ(0, count_prefix(o.debug, "eva2pol"));  // the surface problem only for the iteration file
    }
    {
        const Output o = run_with({4}, 13, true);
        EXPECT_EQ(13 + 2, count_prefix(o.debug, "eva2pol...itz,itmax,ipol,sb"));
    }
}


// The level table of the surface problem lists the four history slots of
// every level. With fewer than three sweeps only the slots written belong to
// this wavelength; the others show 0, not the sweeps of an earlier
// wavelength solved with more.
TEST(SolverDebug, SurfaceProblemTableShowsNoStaleSweeps) {
    test::ScratchDir dir;
    auto run = std::make_unique<veskal::Run>();
    std::ostringstream out, err;
    Io io(out, err);
    test::Scene sc;
    sc.tau = 0.3;
    sc.itmax = 3;
    sc.scan = {30.0};
    test::prepare(*run, io, sc);  // a wavelength with three sweeps fills every slot
    io.open(33, "dev_nul");
    run->switches.jprint(2) = 1;
    for (int itmax : {1, 2}) {
        run->in.itmax = itmax;
        ReflexRecords rr = test::reflex_records(*run, io);
        reflex(itmax, run->kmat, run->incp1, rr);
    }
    io.close(33);
    const std::vector<std::string> lines = test::file_lines("dev_nul");
    // Rows "(2x,i3,4e13.5,5x,4e13.5)": level, zst1 slots 1..4, zst2 slots 1..4
    std::vector<std::size_t> titles;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("debug printout for evalrf") != std::string::npos) titles.push_back(i);
    ASSERT_EQ(2u, titles.size());
    int rows = 0;
    for (int itmax : {1, 2}) {
        const std::size_t at = titles[itmax - 1];
        // The title, two empty lines and the column heading come first
        ASSERT_LT(at + 3 + run->incp1, lines.size());
        EXPECT_EQ(std::string(25, ' ') + "zst1(i=1,4)" + std::string(47, ' ') + "zst2(i=1,4)", lines[at + 3]);
        for (int j = 1; j <= run->incp1; ++j) {
            const std::string& row = lines[at + 3 + j];
            ASSERT_EQ(5u + 8 * 13 + 5, row.size()) << row;
            ASSERT_EQ(j, std::stoi(row.substr(2, 3))) << row;
            for (int half = 0; half < 2; ++half) {
                const std::size_t first = 5 + half * (4 * 13 + 5);
                for (int slot = itmax + 1; slot <= 3; ++slot)
                    EXPECT_EQ("  0.00000E+00", row.substr(first + (slot - 1) * 13, 13)) << "itmax " << itmax << " " << row;
                // The closed value is the last sweep
                EXPECT_EQ(row.substr(first + (itmax - 1) * 13, 13), row.substr(first + 3 * 13, 13)) << row;
            }
            ++rows;
        }
    }
    EXPECT_EQ(2 * run->incp1, rows);
}


// The albedo combination's debug lines and its table of the black-surface
// results, byte for byte as worked out from their format texts, for one scan
// angle, azimuth and albedo with values exact in binary (no rounding ties).
// The table ends with the text "(/ )", which ends two lines: the statement's
// own and the one its slash begins.
TEST(SolverDebug, AlbedoCombinationLinesAndTable) {
    test::ScratchDir dir;
    auto run = std::make_unique<veskal::Run>();
    std::ostringstream out, err;
    Io io(out, err);
    iniclz(run->consts, run->es);
    const double pi = run->consts.pi;
    Contrl& c = run->contrl;
    c.nscan = c.nazim = c.nalb = 1;
    c.theta(1) = 30.0;
    c.scan(1) = 45.0;
    c.alb(1) = 0.5;
    Out& o = run->out;
    o.fs = 0.25;
    o.gg = 0.125;
    o.sb = 0.25;
    o.qr(1) = 0.5;
    o.tnstr(1) = 0.375;
    o.tnstrl(1) = 0.25;
    o.tnstrr(1) = 0.0625;
    o.totint(1, 1) = 0.375;
    o.ei0(1, 1) = 0.5 * pi;
    o.ei1(1, 1) = -0.25 * pi;
    o.ei2(1, 1) = 0.125 * pi;
    run->crefdir.refdir(1) = 0.5;
    run->buff3.eitl0(1, 1) = 0.25;
    run->buff3.eitr0(1, 1) = 0.125;
    run->buff3.eitu(1, 1) = 0.0625;
    run->depolt.rhon = 0.0295;
    run->depolt.ipol = 1;
    run->switches.jprint(1) = 1;
    io.open(33, "dev_nul");
    EvalRecords rec = test::eval_records(*run, io);
    intsum(1, rec);
    io.close(33);
    // tt = (tnstr + refdir)(gg + fs) = 0.328125, divided by pi 0.104445...
    const std::string heading = "theta0theta   i0        i1        i2        t         sb        rho     ipol";
    EXPECT_EQ("intsum...fs,gg,refdir,tnstr(j),tt,temp  0.2500  0.1250  0.5000  0.3750  0.3281  0.3047\n"
              "intsum...eittl,eittr,eitu  0.34375  0.18359  0.06250\n"
              "im,jaz,kalb,tnstrl,tnstrr,qr,ttl,ttr,eitotz,polz\n"
              "   1   1   1  0.25000  0.06250  0.50000  0.18750  0.11719  0.52734 -0.32601\n" +
                  heading + "\n\n" +
                  "  30.  45.    0.50000  -0.25000   0.12500   0.10445   0.25000   0.02950   1\n\n\n",
              test::slurp("dev_nul"));
    // The ground's light per albedo and its part in the view direction
    EXPECT_EQ(0.1875, run->totals.ttqr(1));
    EXPECT_EQ(0.1640625, run->totals.ristar(1, 1));
    EXPECT_EQ(0.5390625, run->totals.eitot(1, 1, 1));
}

// Without albedos only the table is written.
TEST(SolverDebug, AlbedoCombinationWithoutAlbedosWritesOnlyTheTable) {
    test::ScratchDir dir;
    auto run = std::make_unique<veskal::Run>();
    std::ostringstream out, err;
    Io io(out, err);
    iniclz(run->consts, run->es);
    run->contrl.nscan = 2;
    run->contrl.nazim = 1;
    run->contrl.nalb = 0;
    run->switches.jprint(1) = 1;
    io.open(33, "dev_nul");
    EvalRecords rec = test::eval_records(*run, io);
    intsum(1, rec);
    io.close(33);
    const std::vector<std::string> lines = test::file_lines("dev_nul");
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("theta0theta", 0));
    EXPECT_EQ("", lines[1]);
    EXPECT_EQ(0u, lines[2].rfind("   0.   0.", 0));
    EXPECT_EQ(0u, lines[3].rfind("   0.   0.", 0));
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ("", lines[5]);
}

}  // namespace
}  // namespace veskal
