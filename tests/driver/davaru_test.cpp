#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/default_header.h"
#include "support/scratch.h"
#include "support/unformatted.h"

namespace veskal {
namespace {

namespace fs = std::filesystem;

// The example deck and database, run in flat geometry (the keyword file of
// the test; the examples folder holds none).
void copy_examples() {
    for (const char* f : {"PROF", "coe.dat"}) fs::copy_file(fs::path(VESKAL_EXAMPLES) / f, f);
    test::spit("ENV", test::flat_env);
}

// The wavelengths of the example database within [lo, hi], in table order.
std::vector<double> example_wavelengths(double lo, double hi) {
    std::vector<double> w;
    const std::vector<std::string> rows = test::file_lines("coe.dat");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const double x = std::strtod(rows[r].c_str(), nullptr);
        if (x >= lo && x <= hi) w.push_back(x);
    }
    return w;
}

std::string fixed(const char* fmt, double x) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, x);
    return b;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::string banner = " davaru. This is VESKAL version:$Revision: 2.24 $             ";
const std::string flux_line = " Writing flux info to ascii file:fluxout.asc" + std::string(189, ' ');

TEST(Davaru, BannerLineWithItsTrailingBlanks) {
    test::ScratchDir dir;
    copy_examples();
    std::string out;
    int status = test::run_program("", &out);
    ASSERT_EQ(0, status);
    EXPECT_EQ(" davaru. This is VESKAL version:$Revision: 2.24 $             \n", out.substr(0, out.find('\n') + 1));
}

// The example run in flat geometry: banner, gas kinds, the deck echoed item
// by item, the flux-file line, the run header, then a progress line per
// wavelength and per solar zenith angle (the deck has the summary file on),
// and the line of the unformatted flux file; the listing file holds the
// header, the input summary and the line of every surface problem. Every
// line worked out by hand from the deck and the format texts.
TEST(Davaru, ExampleRunPrintsItsSetUpExactly) {
    test::ScratchDir dir;
    copy_examples();
    std::string out, err;
    ASSERT_EQ(0, test::run_program("", &out, &err));
    EXPECT_EQ("", err);
    const std::vector<std::string> echo = {
        "PRFNAM = ML325   ",
        " PRES =  1.",
        " NTHET =  4",
        " THETA =  0. 30. 60. 75.",
        " NSCAN =  3",
        " SCAN =  0. 30. 60.",
        " NAZ =  3",
        " azmth =  0. 90. 180.",
        " NALB =  3",
        " ALB =  0. 0.3 0.8",
        " START, stop =  3119.8 3122.2",
        " Ozone profile = 2. 3.5 9.5 24. 47. 67. 74. 49. 22. 12. 15. 0. 0. 0. 0. 0.",
        " Temp  profile = 234.93 265.54 250.88 237.02 226.95 222.4 217.93 216.65 216.65 236.43 269.76 0. 0. 0. 0. 0.",
        " jprint = 0 0 0 0 0 0 0 0 1 1",
        " NUM_ITER =  3",
        " 2450. 3000. 3120.8",
        " 6 8 10",
        " IPOL =  1",
    };
    // The loops: f7.2 of each wavelength and solar zenith angle
    const std::vector<double> waves = example_wavelengths(3119.8, 3122.2);
    ASSERT_FALSE(waves.empty());
    std::vector<std::string> loops;
    for (double w : waves) {
        loops.push_back(" davaru. now doing calc for wavelength " + fixed("%7.2f", w));
        for (const char* sza : {"   0.00", "  30.00", "  60.00", "  75.00"})
            loops.push_back(std::string(" davaru. now doing calc for sza ") + sza);
    }
    const std::string bin_line = " Writing flux info to binary file:fluxout.bin" + std::string(189, ' ');
    EXPECT_EQ(concat({{banner, " rdenv. gasprftype -1 -1 -1"}, echo, {flux_line}, test::flat_header(), loops,
                      {bin_line}}),
              test::split_lines(out));

    const std::vector<std::string> summary = {
        " ***** ML325    *****",
        "",
        "",
        " ***** input *****",
        "",
        "",
        " pres....1.00",
        " nthet...   4",
        " nscan...   3",
        " nazim...   3",
        " nalb....   3",
        " wavelength range... 3119.80 to  3122.20",
        " evalit evalrf expone itrate opthik relayr  slant tbprnt  sumry   nval",
        "    0      0      0      0      0      0      0      0      1      1",
        "",
        " zorq lay      1      2      3      4      5      6      7      8      9     10     11",
        " ozone amt    2.00   3.50   9.50  24.00  47.00  67.00  74.00  49.00  22.00  12.00  15.00",
        " ozone amt    0.00   0.00   0.00   0.00   0.00",
        " layer tmp  234.93 265.54 250.88 237.02 226.95 222.40 217.93 216.65 216.65 236.43 269.76",
        " layer tmp    0.00   0.00   0.00   0.00   0.00",
        "",
        " sza #         1      2      3      4",
        " sza          0.00  30.00  60.00  75.00",
        " scan angle   0.00  30.00  60.00",
        " azm  angle   0.00  90.00 180.00",
        " albedos      0.00   0.30   0.80",
    };
    // Then one line of the surface problem per wavelength: sb in 1pe12.4 and
    // IPOL 1 in i5
    const std::vector<std::string> listing = test::file_lines("profil.dat");
    const std::vector<std::string> head = concat({test::flat_header(), summary});
    ASSERT_EQ(head.size() + waves.size(), listing.size());
    EXPECT_EQ(head, std::vector<std::string>(listing.begin(), listing.begin() + long(head.size())));
    for (std::size_t i = head.size(); i < listing.size(); ++i) {
        EXPECT_EQ("evalrf..sb,ipol ", listing[i].substr(0, 16));
        EXPECT_EQ("E-01    1", listing[i].substr(23));
    }
    // The result files of the run; no debug table and no iteration file
    for (const char* f : {"sumry.dat", "fluxout.asc", "fluxout.bin", "zelnval.dat"}) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists("dev_nul"));
    EXPECT_FALSE(fs::exists("iter.dat"));
}

// A small deck of our own with a keyword file and options, to see the
// configuration sources meet: the keyword file switches the flux files off and
// flat geometry on, the command line renames the listing and switches the
// iteration file on.
const char* const small_deck =
    "TINY   two angles\n"
    "0.8\n"
    "2\n"
    "0.5 0.25 mu: cosines\n"  // "mu" on an angle line, not a count line: degrees
    "1  scan angle\n"
    "10\n"
    "1\n"
    "0\n"
    "1\n"
    "0.3\n"
    "3001 3002\n"
    "15 12 22 49 74 67 47 24 9.5 3.5 2.0\n"
    "270 236 217 217 218 222 227 237 251 266 235\n"
    "0 0 0 0 0 0 0 0 0 0\n"
    "1\n"
    "3000\n"
    "4\n"
    "0\n";

const char* const small_db =
    "lambda c0 c1 c2 tau rho\n"
    "3000.0 1 0 0 1.2 0.03\n"
    "3001.0 1 0 0 1.2 0.03\n"
    "3002.0 1 0 0 1.2 0.03\n"
    "3003.0 1 0 0 1.2 0.03\n";

using test::records;
using test::values;

TEST(Davaru, KeywordFileAndOptionsShapeTheRun) {
    test::ScratchDir dir;
    test::spit("PROF", small_deck);
    test::spit("coe.dat", small_db);
    test::spit("ENV", "lprtflx = F\nipsudo = 0\nlsphout = F\n");
    std::string out, err;
    ASSERT_EQ(0, test::run_program("-o list.txt -t iter.bin", &out, &err));
    EXPECT_EQ("", err);
    const std::vector<std::string> lines = test::split_lines(out);
    const std::vector<std::string> start = {
        banner,
        " rdenv. gasprftype -1 -1 -1",
        "PRFNAM = TINY    ",
        " PRES =  0.8",
        " NTHET =  2",
        " THETA =  0.5 0.25",
        " NSCAN =  1",
        " SCAN =  10.",
        " NAZ =  1",
        " azmth =  0.",
        " NALB =  1",
        " ALB =  0.3",
        " START, stop =  3001. 3002.",
        " Ozone profile = 2. 3.5 9.5 24. 47. 67. 74. 49. 22. 12. 15. 0. 0. 0. 0. 0.",
        " Temp  profile = 235. 266. 251. 237. 227. 222. 218. 217. 217. 236. 270. 0. 0. 0. 0. 0.",
        " jprint = 0 0 0 0 0 0 0 0 0 0",
        " NUM_ITER =  1",
        " 3000.",
        " 4",
        " IPOL =  0",
        banner,
        " The solution is NOT corrected for the sphericity of the out-going beam.",
        " The direct solar beam is attenuated to the zenith in a FLAT atmosphere.",
    };
    ASSERT_GE(lines.size(), start.size());
    EXPECT_EQ(start, std::vector<std::string>(lines.begin(), lines.begin() + long(start.size())));
    // The rest of the header, then a progress line per wavelength (the
    // summary file is off: no line per solar zenith angle)
    ASSERT_EQ(lines.size(), start.size() + test::default_header.size() - 3 + 2);
    EXPECT_EQ(" davaru. now doing calc for wavelength 3001.00", lines[lines.size() - 2]);
    EXPECT_EQ(" davaru. now doing calc for wavelength 3002.00", lines[lines.size() - 1]);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "     write_iter_file        T"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "     outprffn  =        list.txt "));

    // Files: the renamed listing; no summary, flux, contribution or N-value
    // file with these switches
    EXPECT_TRUE(fs::exists("list.txt"));
    EXPECT_FALSE(fs::exists("profil.dat"));
    EXPECT_FALSE(fs::exists("contrb.out"));
    EXPECT_FALSE(fs::exists("sumry.dat"));
    EXPECT_FALSE(fs::exists("fluxout.asc"));
    EXPECT_FALSE(fs::exists("zelnval.dat"));

    // The iteration file's header: counts, scan angles, solar zenith angles,
    // wavelengths, azimuths (azimuth-independent output: one azimuth written)
    // followed by two records per wavelength and one per solar zenith angle
    const std::vector<std::string> recs = records(test::slurp("iter.bin"));
    ASSERT_EQ(5u + 2u * (2u + 2u), recs.size());
    EXPECT_EQ((std::vector<std::int32_t>{1, 2, 2, 1, 1}), values<std::int32_t>(recs[0]));
    EXPECT_EQ((std::vector<double>{10.0}), values<double>(recs[1]));
    EXPECT_EQ((std::vector<double>{0.5, 0.25}), values<double>(recs[2]));
    EXPECT_EQ((std::vector<double>{3001.0, 3002.0}), values<double>(recs[3]));
    EXPECT_EQ((std::vector<double>{0.0}), values<double>(recs[4]));
}

// The sweeps of each wavelength come from the deck's iteration table: band 1
// serves every wavelength up to and including iter_wl(2), band b the ones
// above iter_wl(b) up to and including iter_wl(b + 1); iter_wl(1) is never
// consulted, the band only moves forward (so a database out of order keeps
// the band of its largest wavelength so far), and entries past NUM_ITER hold
// 12. The iteration file shows them: m = itmax + 2 evaluations per
// wavelength, and the sb history of 1 + m reals.
TEST(Davaru, IterationTableGivesEachWavelengthItsSweeps) {
    struct Case {
        const char* what;
        const char* table;                 // NUM_ITER, band wavelengths, sweep counts
        std::vector<const char*> rows;     // wavelengths of the database, in its order
        std::vector<int> sweeps;           // of each wavelength, in table order
    };
    const std::vector<const char*> ascending = {"3000.0", "3001.0", "3002.0", "3003.0"};
    const Case cases[] = {
        {"no table: 12 sweeps", "0\n\n\n", ascending, {12, 12, 12, 12}},
        {"one band, its wavelength never consulted; no sweep at all", "1\n9999\n0\n", ascending, {0, 0, 0, 0}},
        {"a wavelength equal to a band's start belongs to the band before", "3\n9999 3001 3002\n1 2 3\n",
         ascending, {1, 1, 2, 3}},
        {"the band never moves back", "3\n9999 3001 3002\n1 2 3\n", {"3000.0", "3003.0", "3001.0", "3002.0"},
         {1, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        std::string deck = small_deck;
        deck.replace(deck.find("3001 3002"), 9, "3000 3003");
        deck.replace(deck.find("1\n3000\n4\n"), 9, c.table);
        test::spit("PROF", deck);
        std::string db = "lambda c0 c1 c2 tau rho\n";
        for (const char* w : c.rows) db += std::string(w) + " 1 0 0 1.2 0.03\n";
        test::spit("coe.dat", db);
        test::spit("ENV", test::flat_env);
        ASSERT_EQ(0, test::run_program("-t iter.dat"));
        const std::vector<std::string> recs = records(test::slurp("iter.dat"));
        ASSERT_EQ(5u + 4u * (2u + 2u), recs.size());
        for (std::size_t i = 0; i < 4; ++i) {
            const int m = c.sweeps[i] + 2;
            EXPECT_EQ((std::vector<std::int32_t>{m}), values<std::int32_t>(recs[5 + 4 * i])) << "wavelength " << i + 1;
            EXPECT_EQ(std::size_t(1 + m), values<double>(recs[6 + 4 * i]).size()) << "wavelength " << i + 1;
        }
    }
}

TEST(Davaru, DebugFileOnlyWhenADebugTableIsOn) {
    test::ScratchDir dir;
    test::spit("coe.dat", small_db);
    test::spit("ENV", test::flat_env);
    std::string deck = small_deck;
    test::spit("PROF", deck);
    std::string out;
    ASSERT_EQ(0, test::run_program("-d debug.txt", &out));
    EXPECT_FALSE(fs::exists("debug.txt"));
    EXPECT_NE(std::string::npos, out.find(" So no debugging file will be written.\n"));

    deck.replace(deck.find("0 0 0 0 0 0 0 0 0 0"), 19, "0 0 0 0 0 0 0 1 0 0");
    test::spit("PROF", deck);
    ASSERT_EQ(0, test::run_program("-d debug.txt", &out));
    EXPECT_TRUE(fs::exists("debug.txt"));
    EXPECT_EQ(std::string::npos, out.find("debugging"));
}

// A range without a wavelength is a failed run, told on standard error; too
// many wavelengths have their own message. Both end with status 1 after the
// listing file is written, and with the end-of-run files of a run of no
// wavelength: the N-value file with its counts and angle lists and empty
// arrays, the flux text file with its heading alone, the unformatted flux
// file with its counts and solar zenith angles and empty arrays, an empty
// iteration file, an empty contribution file and a summary file with its
// heading alone.
TEST(Davaru, RunWithoutWavelengthsFails) {
    test::ScratchDir dir;
    std::string deck = small_deck;
    deck.replace(deck.find("3001 3002"), 9, "4000 4100");
    deck.replace(deck.find("0 0 0 0 0 0 0 0 0 0"), 19, "0 0 0 0 0 0 0 0 1 1");
    test::spit("PROF", deck);
    test::spit("coe.dat", small_db);
    test::spit("ENV", std::string(test::flat_env) + "lcontrb = T\n");
    std::string out, err;
    EXPECT_EQ(1, test::run_program("-t iter.dat", &out, &err));
    EXPECT_EQ(" davaru. No wavelength of the coefficient database coe.dat lies in the range 4000. to 4100. Angstrom.\n",
              err);
    EXPECT_EQ(" ", test::file_lines("profil.dat").at(52));  // header and summary written
    EXPECT_EQ(std::string::npos, out.find("now doing calc"));
    EXPECT_NE(std::string::npos, out.find("\n Writing flux info to binary file:fluxout.bin "));

    // N-value file: NSCAN, NTHET, nwave; SCAN; THETA; then six empty records
    // (wavelengths, the four arrays, sb)
    const std::vector<std::string> nval = records(test::slurp("zelnval.dat"));
    ASSERT_EQ(9u, nval.size());
    EXPECT_EQ((std::vector<std::int32_t>{1, 2, 0}), values<std::int32_t>(nval[0]));
    EXPECT_EQ((std::vector<double>{10.0}), values<double>(nval[1]));
    EXPECT_EQ((std::vector<double>{0.5, 0.25}), values<double>(nval[2]));
    for (std::size_t r = 3; r < 9; ++r) EXPECT_EQ(0u, nval[r].size()) << "record " << r + 1;

    // Unformatted flux file: NTHET, nwave; THETA; then eight empty records
    const std::vector<std::string> flux = records(test::slurp("fluxout.bin"));
    ASSERT_EQ(10u, flux.size());
    EXPECT_EQ((std::vector<std::int32_t>{2, 0}), values<std::int32_t>(flux[0]));
    EXPECT_EQ((std::vector<double>{0.5, 0.25}), values<double>(flux[1]));
    for (std::size_t r = 2; r < 10; ++r) EXPECT_EQ(0u, flux[r].size()) << "record " << r + 1;

    const std::vector<std::string> text = test::file_lines("fluxout.asc");
    ASSERT_EQ(31u, text.size());
    EXPECT_EQ(std::string(77, '*'), text.back());
    EXPECT_TRUE(test::slurp("iter.dat").empty());
    EXPECT_TRUE(fs::exists("contrb.out"));
    EXPECT_TRUE(test::slurp("contrb.out").empty());
    EXPECT_EQ(1u, test::file_lines("sumry.dat").size());

    std::string many = "heading\n";
    for (int i = 0; i < 2501; ++i) many += std::to_string(3000 + i) + ".0 1 0 0 1.2 0.03\n";
    test::spit("coe.dat", many);
    deck = small_deck;
    deck.replace(deck.find("3001 3002"), 9, "3000 9000");
    test::spit("PROF", deck);
    EXPECT_EQ(1, test::run_program("", &out, &err));
    EXPECT_EQ("", err);
    EXPECT_NE(std::string::npos,
              out.find("\nget_coef. The number of wavelengths desired ( 2501) is larger than MAX_WAVE ( 2500).\n"));
    EXPECT_EQ(std::string::npos, out.find("now doing calc"));
    const std::vector<std::string> counts = records(test::slurp("fluxout.bin"));
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ((std::vector<std::int32_t>{2, 0}), values<std::int32_t>(counts[0]));
}

// Refusals before any output file is opened (an output over an input, a bad
// deck item, an option without its name): nothing is created or emptied.
TEST(Davaru, RefusedRunsOpenNoOutputFile) {
    struct Case {
        const char* args;
        const char* deck_change_from;
        const char* deck_change_to;
        const char* env;
    };
    const Case cases[] = {
        {"-o PROF", nullptr, nullptr, test::flat_env},       // the listing would replace the deck
        {"-f ./coe.dat", nullptr, nullptr, test::flat_env},  // the flux file would replace the database
        {"", "\n0\n", "\n2\n", test::flat_env},              // IPOL 2
        {"-c", nullptr, nullptr, test::flat_env},            // an option without its file name
        // The column file of gas 2 would replace the database
        {"-c column2.out", nullptr, nullptr, "lsphout = F\nipsudo = 0\nngas = 2\n"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        std::string deck = small_deck;
        if (c.deck_change_from) {
            const std::size_t at = deck.rfind(c.deck_change_from);
            deck.replace(at, std::strlen(c.deck_change_from), c.deck_change_to);
        }
        test::spit("PROF", deck);
        test::spit("coe.dat", small_db);
        std::vector<std::string> inputs = {"PROF", "coe.dat"};
        if (c.env) {
            test::spit("ENV", c.env);
            inputs.insert(inputs.begin(), "ENV");
        }
        std::string out;
        EXPECT_EQ(1, test::run_program(c.args, &out)) << c.args;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(".")) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(inputs, files) << c.args;
        EXPECT_EQ(small_db, test::slurp("coe.dat"));
    }
}

TEST(Davaru, HelpAndMissingDeck) {
    test::ScratchDir dir;
    std::string out;
    EXPECT_EQ(0, test::run_program("-h", &out));
    EXPECT_EQ(banner + "\n rdenv. gasprftype -1 -1 -1\nc\nc use the following flags for the command line\n",
              out.substr(0, banner.size() + 78));
    EXPECT_EQ(2, test::run_program("", &out));  // no deck: an input file that must exist
    EXPECT_TRUE(fs::is_empty("."));
}

// A full disk is no success: standard output or a result file that cannot be
// written ends the run with status 2 and a message naming it.
TEST(Davaru, OutputThatCannotBeWrittenEndsTheRunWithStatus2) {
    struct stat st {};
    if (::stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
    test::ScratchDir dir;
    test::spit("PROF", small_deck);
    test::spit("coe.dat", small_db);
    test::spit("ENV", test::flat_env);
    const std::string cmd = std::string("'") + VESKAL_BINARY + "' >/dev/full 2>err.txt </dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(2, WEXITSTATUS(rc));
    EXPECT_NE(std::string::npos, test::slurp("err.txt").find("standard output")) << test::slurp("err.txt");

    for (const char* option : {"-o /dev/full", "-f /dev/full", "-g /dev/full", "-t /dev/full"}) {
        std::string err;
        EXPECT_EQ(2, test::run_program(option, nullptr, &err)) << option;
        EXPECT_NE(std::string::npos, err.find("/dev/full")) << option << ": " << err;
    }
}

// A deck that is no text file, a device without line ends, is refused at its
// first line in bounded memory, naming the file and the line.
TEST(Davaru, DeviceWithoutLineEndsAsTheDeckIsRefused) {
    struct stat st {};
    if (::stat("/dev/zero", &st) != 0) GTEST_SKIP() << "no /dev/zero";
    test::ScratchDir dir;
    test::spit("coe.dat", small_db);
    std::string err;
    EXPECT_EQ(2, test::run_program("-i /dev/zero", nullptr, &err));
    EXPECT_NE(std::string::npos, err.find("file /dev/zero, line 1")) << err;
    EXPECT_NE(std::string::npos, err.find("longer than 4096 characters")) << err;
}

}  // namespace
}  // namespace veskal
