/*
 * Tests for same_file and chkfnames. same_file decides whether two paths name one file, and
 * chkfnames refuses a run whose outputs clash with its inputs or with each other. Each case builds
 * input files in a fresh ScratchDir under relative names. It sets only the fields of a
 * default-built Files that it tests, then runs chkfnames through check. check turns a RunStop into
 * a status and collects standard output. Each case then checks that the inputs are unchanged and
 * that no output file was created, so any refusal happens before anything is opened.
 */
#include "driver/chkfnames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "support/scratch.h"

namespace veskal {
namespace {

// When both paths exist, identity decides, so hard and symbolic links match. When only one exists,
// the answer is false. When neither exists, the paths are compared after lexical normalisation, so
// "nowhere/../missing" matches "missing" even though "nowhere" is never created.
TEST(SameFile, ByIdentityWhenBothExistElseByNormalisedPath) {
    test::ScratchDir dir;
    std::filesystem::create_directory("sub");
    test::spit("x", "x");
    test::spit("other", "o");
    // The hard-link case needs this link, so a failure to make it ends the test rather than
    // producing misleading results.
    ASSERT_EQ(0, ::link("x", "hard"));
    std::filesystem::create_symlink("x", "soft");
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"x", "x", true},
        {"./x", "x", true},
        {"sub/../x", "x", true},
        {"hard", "x", true},      // a hard link is the same file
        {"soft", "x", true},      // so is a symbolic link to it
        {"other", "x", false},
        {"missing", "x", false},  // one exists, the other does not
        {"missing", "./missing", true},
        {"sub/../missing", "missing", true},
        {"nowhere/../missing", "missing", true},
        {"missing", "missing2", false},
    };
    // Streaming both names into the failure message identifies which row of the table failed.
    for (const Case& c : cases) EXPECT_EQ(c.same, same_file(c.a, c.b)) << c.a << " vs " << c.b;
    const std::string abs = (dir.path() / "x").string();
    // An absolute path equals the relative "x" only because the test runs inside the scratch
    // directory.
    EXPECT_TRUE(same_file(abs, "x"));
}

// These are the three inputs chkfnames reads. They are default-constructed, so a case that changes
// nothing checks the default file names.
struct Files {
    Switches sw;
    Cfilenames fn;
    Cgas2 g;
};

// Runs chkfnames on the files; returns the exit status of its stop (-1 when
// it returned), with standard output in `out`.
int check(const Files& f, std::string& out) {
    std::ostringstream o, err;
    // -1 stays only if chkfnames returns without throwing RunStop, which is how an accepted run is
    // told apart from status 1.
    int status = -1;
    {
        Io io(o, err);
        try {
            chkfnames(io, f.sw, f.fn, f.g);
        } catch (const RunStop& s) {
            status = s.status;
        }
    }
    out = o.str();
    return status;
}

// Each output against the inputs of the run that writes it: an output that
// is an input ends the run before anything is opened; the same name for a
// file the run does not write, or does not read, is no clash.
TEST(Chkfnames, RefusesAnOutputThatIsAnInput) {
    struct Case {
        const char* what;
        std::function<void(Files&)> set;
        bool refused;
    };
    // The case "gas column file is a link to a gas profile file" sets only ngas = 3. The clash
    // comes from the column3.out symlink to gas3.prf created in the loop.
    const Case cases[] = {
        {"defaults", [](Files&) {}, false},
        {"listing is the deck", [](Files& f) { f.fn.outprffn = "PROF"; }, true},
        {"listing is the deck, other spelling", [](Files& f) { f.fn.outprffn = "./sub/../PROF"; }, true},
        {"listing is a link to the deck", [](Files& f) { f.fn.outprffn = "deck.link"; }, true},
        {"listing is the database, which is missing", [](Files& f) { f.fn.outprffn = "./coe.dat"; }, true},
        {"summary is the deck", [](Files& f) { f.fn.sumryfn = "PROF"; }, true},
        {"summary file off", [](Files& f) { f.fn.sumryfn = "PROF"; f.sw.jprint(9) = 0; }, false},
        {"debug file is the database", [](Files& f) { f.fn.outerrfn = "coe.dat"; f.sw.jprint(3) = 1; }, true},
        {"debug file off", [](Files& f) { f.fn.outerrfn = "coe.dat"; }, false},
        {"N-value file is the user profile", [](Files& f) { f.fn.nvalfn = "user.prf"; f.sw.prf_type = 2; }, true},
        {"user profile not read", [](Files& f) { f.fn.nvalfn = "user.prf"; }, false},
        {"iteration file is a gas coefficient file",
         [](Files& f) { f.fn.iterfn = "gas2.coe"; f.sw.write_iter_file = true; f.g.ngas = 2; }, true},
        {"iteration file off", [](Files& f) { f.fn.iterfn = "gas2.coe"; f.g.ngas = 2; }, false},
        {"flux file is a gas profile file", [](Files& f) { f.fn.outflxfnbin = "gas3.prf"; f.g.ngas = 3; }, true},
        {"boundary-layer gas profile",
         [](Files& f) { f.fn.outflxfnasc = "gas2.prf"; f.g.ngas = 2; f.g.gasprftype(1) = 3; }, true},
        {"oxygen has no profile file",
         [](Files& f) { f.fn.outflxfnasc = "gas2.prf"; f.g.ngas = 2; f.g.gasprftype(1) = 1; }, false},
        {"gas beyond ngas", [](Files& f) { f.fn.outflxfnasc = "gas3.coe"; f.g.ngas = 2; }, false},
        {"flux files off", [](Files& f) { f.fn.outflxfnbin = "PROF"; f.sw.lprtflx = false; }, false},
        {"flux file is the keyword file", [](Files& f) { f.fn.outflxfnasc = "ENV"; }, true},
        {"contribution file is the deck", [](Files& f) { f.fn.inprffn = "contrb.out"; f.sw.lcontrb = true; }, true},
        {"user atmosphere table is the deck", [](Files& f) { f.fn.inprffn = "atm_user.out"; f.sw.prf_type = 2; }, true},
        {"gas column file is the database", [](Files& f) { f.fn.coeffn = "column2.out"; f.g.ngas = 2; }, true},
        {"othergas file is the database", [](Files& f) { f.fn.coeffn = "othergas4.out"; f.g.ngas = 4; }, true},
        {"othergas file is the deck", [](Files& f) { f.fn.inprffn = "othergas3.out"; f.g.ngas = 3; }, true},
        {"gas column file is the user profile",
         [](Files& f) { f.fn.userfn = "./column2.out"; f.sw.prf_type = 2; f.g.ngas = 2; }, true},
        {"gas column file is a link to a gas profile file", [](Files& f) { f.g.ngas = 3; }, true},
        {"gas column file beyond ngas", [](Files& f) { f.fn.coeffn = "column3.out"; f.g.ngas = 2; }, false},
    };
    for (const Case& c : cases) {
        // A fresh directory per case keeps links and files from one case from affecting the next.
        test::ScratchDir dir;
        std::filesystem::create_directory("sub");
        test::spit("PROF", "deck");
        test::spit("ENV", "ldown = F\n");
        test::spit("contrb.out", "deck");
        test::spit("atm_user.out", "deck");
        std::filesystem::create_symlink("PROF", "deck.link");
        test::spit("gas3.prf", "deck");
        // This link makes column3.out the same file as the gas 3 profile, an input only when ngas
        // reaches 3.
        std::filesystem::create_symlink("gas3.prf", "column3.out");
        Files f;
        c.set(f);
        std::string out;
        const int status = check(f, out);
        // A refusal stops with status 1 and prints a message. An accepted run returns and prints
        // nothing, so both expectations tie status and output together.
        EXPECT_EQ(c.refused ? 1 : -1, status) << c.what;
        EXPECT_EQ(c.refused, !out.empty()) << c.what;
        // The deck and profile keep their contents, which shows that no refused output was opened
        // over them.
        EXPECT_EQ("deck", test::slurp("PROF")) << c.what;
        EXPECT_EQ("deck", test::slurp("gas3.prf")) << c.what;
    }
}

// Two outputs of a run under one name are refused before anything is
// opened, the fixed names among them; outputs the run does not write share
// nothing.
TEST(Chkfnames, RefusesTwoOutputsUnderOneName) {
    struct Case {
        const char* what;
        std::function<void(Files&)> set;
        // An empty message means the run must be refused but its exact text is not compared.
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"text and unformatted flux files", [](Files& f) { f.fn.outflxfnbin = "fluxout.asc"; },
         " chkfnames. The flux text file fluxout.asc is the same file as the unformatted flux file fluxout.asc: two "
         "outputs of the run may not share a file."},
        {"flux files under two spellings", [](Files& f) { f.fn.outflxfnbin = "./sub/../fluxout.asc"; }, ""},
        {"listing and summary", [](Files& f) { f.fn.sumryfn = "profil.dat"; }, ""},
        {"summary off", [](Files& f) { f.fn.sumryfn = "profil.dat"; f.sw.jprint(9) = 0; }, nullptr},
        {"N-value and iteration files",
         [](Files& f) { f.fn.nvalfn = "iter.dat"; f.sw.jprint(10) = 1; f.sw.write_iter_file = true; }, ""},
        {"listing is the contribution file", [](Files& f) { f.fn.outprffn = "contrb.out"; f.sw.lcontrb = true; }, ""},
        {"summary is the user atmosphere table", [](Files& f) { f.fn.sumryfn = "atm_user.out"; f.sw.prf_type = 2; },
         ""},
        {"debug file is a gas column file",
         [](Files& f) { f.fn.outerrfn = "othergas2.out"; f.sw.jprint(1) = 1; f.g.ngas = 2; }, ""},
        {"gas column file beyond ngas", [](Files& f) { f.fn.outprffn = "column3.out"; f.g.ngas = 2; }, nullptr},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        std::filesystem::create_directory("sub");
        test::spit("PROF", "deck");
        Files f;
        c.set(f);
        std::string out;
        const int status = check(f, out);
        // Here every output is default-named and absent, so an accepted run (nullptr) must return
        // while a refusal stops with 1.
        EXPECT_EQ(c.message ? 1 : -1, status) << c.what;
        if (c.message && *c.message) {
            EXPECT_EQ(std::string(c.message) + "\n", out);
        }
        // This holds in every case, accepted ones included, so chkfnames itself never creates the
        // flux text file and never removes the deck.
        EXPECT_TRUE(std::filesystem::exists("PROF") && !std::filesystem::exists("fluxout.asc")) << c.what;
    }
}

TEST(Chkfnames, MessageNamesBothFiles) {
    test::ScratchDir dir;
    test::spit("PROF", "deck");
    Files f;
    // "./PROF" is a different spelling of the deck, so the clash is found by same_file and not by
    // comparing strings.
    f.fn.outprffn = "./PROF";
    std::string out;
    EXPECT_EQ(1, check(f, out));
    // The message gives the output under the spelling it was given and the input under its own
    // name.
    EXPECT_EQ(" chkfnames. The listing file ./PROF is the same file as the input deck PROF: an output may not replace an "
              "input of the run.\n",
              out);
}

}  // namespace
}  // namespace veskal
