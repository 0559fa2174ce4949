#include "driver/rdcmdln.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace veskal {
namespace {

struct CmdResult {
    Switches sw;
    Cfilenames fn;
    bool debug_named = false;
    std::string out;
    int status = -1;  // exit status of a stop, -1 when rdcmdln returned
};

CmdResult read_args(const std::vector<std::string>& args, Switches sw = {}) {
    CmdResult r;
    r.sw = sw;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            rdcmdln(io, r.sw, r.fn, r.debug_named, args);
        } catch (const RunStop& s) {
            r.status = s.status;
        }
    }
    r.out = out.str();
    return r;
}

TEST(Rdcmdln, NoArgumentsChangeNothing) {
    const CmdResult r = read_args({});
    const Cfilenames defaults;
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(defaults.inprffn, r.fn.inprffn);
    EXPECT_EQ(defaults.outprffn, r.fn.outprffn);
    EXPECT_FALSE(r.sw.write_iter_file);
    EXPECT_EQ(0, r.sw.prf_type);
    EXPECT_FALSE(r.debug_named);
}

TEST(Rdcmdln, EveryOptionSetsItsFileName) {
    const CmdResult r = read_args({"-c", "c.dat", "-d", "d.dat", "-f", "f.asc", "-g", "g.bin", "-i", "deck", "-n",
                                   "n.dat", "-o", "o.dat", "-s", "s.dat", "-t", "t.dat", "-u", "u.prf"});
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(FileName("c.dat"), r.fn.coeffn);
    EXPECT_EQ(FileName("d.dat"), r.fn.outerrfn);
    EXPECT_EQ(FileName("f.asc"), r.fn.outflxfnasc);
    EXPECT_EQ(FileName("g.bin"), r.fn.outflxfnbin);
    EXPECT_EQ(FileName("deck"), r.fn.inprffn);
    EXPECT_EQ(FileName("n.dat"), r.fn.nvalfn);
    EXPECT_EQ(FileName("o.dat"), r.fn.outprffn);
    EXPECT_EQ(FileName("s.dat"), r.fn.sumryfn);
    EXPECT_EQ(FileName("t.dat"), r.fn.iterfn);
    EXPECT_EQ(FileName("u.prf"), r.fn.userfn);
    EXPECT_EQ(FileName("contrb.out"), r.fn.contrbfn);  // no option names it
    // -t switches the iteration file on, -u the user profile, -d the debug-file warning
    EXPECT_TRUE(r.sw.write_iter_file);
    EXPECT_EQ(2, r.sw.prf_type);
    EXPECT_TRUE(r.debug_named);
}

TEST(Rdcmdln, SettingsOverrideTheKeywordFile) {
    Switches from_env;
    from_env.prf_type = 1;
    from_env.write_iter_file = false;
    const CmdResult r = read_args({"-u", "u.prf", "-t", "t.dat"}, from_env);
    EXPECT_EQ(2, r.sw.prf_type);
    EXPECT_TRUE(r.sw.write_iter_file);
}

// The option is the character after the first "-", wherever it stands; an
// option that takes a name consumes the next argument whatever it holds.
TEST(Rdcmdln, OptionsAreFoundByTheirFirstDash) {
    struct Case {
        std::vector<std::string> args;
        const char* inprffn;
        const char* outprffn;
    };
    const Case cases[] = {
        {{"-i", "a"}, "a", "profil.dat"},
        {{"x-i", "a"}, "a", "profil.dat"},
        {{"-ix", "a"}, "a", "profil.dat"},
        {{"a-b-i", "a"}, "PROF", "profil.dat"},         // the first "-" selects b, not an option
        {{"-i", "-o"}, "-o", "profil.dat"},             // the name is taken as it stands
        {{"-i", "-o", "-o", "x"}, "-o", "x"},
        {{"--i", "a"}, "PROF", "profil.dat"},           // "-" is not an option; "a" is ignored
        {{"-", "-i", "a"}, "a", "profil.dat"},          // a "-" alone selects nothing
        {{"stray", "-z", "-i", "a"}, "a", "profil.dat"},  // unknown options take no name
        {{"-i", "a", "-i", "b"}, "b", "profil.dat"},    // the later name wins
        {{"-I", "a"}, "PROF", "profil.dat"},            // case matters
    };
    for (const Case& c : cases) {
        const CmdResult r = read_args(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(-1, r.status) << shown;
        EXPECT_EQ(FileName(c.inprffn), r.fn.inprffn) << shown;
        EXPECT_EQ(FileName(c.outprffn), r.fn.outprffn) << shown;
    }
}

TEST(Rdcmdln, HelpPrintsTheUsageTextAndEndsTheRun) {
    const std::string usage =
        "c\n"
        "c use the following flags for the command line\n"
        "c -c filename : use filename as the absorption/scattering coeff. file\n"
        "c -d filename : use filename as the file for the debug printing\n"
        "c -f filename : use filename as the ascii file for outputing flux computations\n"
        "c -g filename : use filename as the binary file for outputing flux computations\n"
        "c -i filename : use filename as the input profile\n"
        "c -n filename : use filename as the nvalue file for the output table\n"
        "c -o filename : use filename as the standard output file\n"
        "c -s filename : use filename as the summary output file\n"
        "c -t filename : use filename as the iteration output file\n"
        "c -h          : print this table of options\n"
        "c -u filename : use filename as the user input profile file\n"
        "c\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"},
                                                 std::vector<std::string>{"-i", "a", "x-h", "-o"}}) {
        const CmdResult r = read_args(args);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ(usage, r.out);
    }
    // Taken as the name of the option before it, -h is no option
    const CmdResult r = read_args({"-o", "-h"});
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(FileName("-h"), r.fn.outprffn);
}

// An option with no name after it, or an empty one, would leave a blank
// file name: an error. So is a name too long for a file name, which would be
// cut to another file's name.
TEST(Rdcmdln, MissingBlankOrOverlongNameIsAnError) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::string long_name(201, 'x');
    const Case cases[] = {
        {{"-c"}, " rdcmdln. The option -c needs a file name after it.\n"},
        {{"-i", "deck", "-o"}, " rdcmdln. The option -o needs a file name after it.\n"},
        {{"-t", ""}, " rdcmdln. The option -t needs a file name after it.\n"},
        {{"-u", "   "}, " rdcmdln. The option -u needs a file name after it.\n"},
        {{"-d", long_name}, " rdcmdln. The file name after -d is longer than  200  characters.\n"},
    };
    for (const Case& c : cases) {
        const CmdResult r = read_args(c.args);
        EXPECT_EQ(1, r.status) << c.args[0];
        EXPECT_EQ(c.message, r.out) << c.args[0];
    }
    // The longest name that fits is kept whole
    const std::string fits(200, 'y');
    const CmdResult r = read_args({"-d", fits});
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(fits, r.fn.outerrfn.str());
}

}  // namespace
}  // namespace veskal
