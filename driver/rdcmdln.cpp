#include "driver/rdcmdln.h"

#include <string_view>

namespace veskal {

namespace {

// The usage text: one formatted write of fourteen literal lines.
constexpr std::string_view usage_format =
    "('c'/"
    "'c use the following flags for the command line'/"
    "'c -c filename : use filename as the absorption/scattering ','coeff. file'/"
    "'c -d filename : use filename as the file for the debug ','printing'/"
    "'c -f filename : use filename as the ascii file for outputing ','flux computations'/"
    "'c -g filename : use filename as the binary file for outputing ','flux computations'/"
    "'c -i filename : use filename as the input profile'/"
    "'c -n filename : use filename as the nvalue file for the output ','table'/"
    "'c -o filename : use filename as the standard output file'/"
    "'c -s filename : use filename as the summary output file'/"
    "'c -t filename : use filename as the iteration output file'/"
    "'c -h          : print this table of options'/"
    "'c -u filename : use filename as the user input profile file'/"
    "'c')";

}  // namespace

void rdcmdln(Io& io, Switches& sw, Cfilenames& fn, bool& debug_named, std::span<const std::string> args) {
    const std::size_t n = args.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Each argument is taken as a text of 200 characters
        const std::string_view arg = std::string_view(args[k]).substr(0, nfname);
        const std::size_t dash = arg.find('-');
        if (dash == std::string_view::npos || dash + 1 >= arg.size()) continue;
        const char option = arg[dash + 1];

        FileName* name = nullptr;
        switch (option) {
        case 'c': name = &fn.coeffn; break;
        case 'd': name = &fn.outerrfn; debug_named = true; break;
        case 'f': name = &fn.outflxfnasc; break;
        case 'g': name = &fn.outflxfnbin; break;
        case 'i': name = &fn.inprffn; break;
        case 'n': name = &fn.nvalfn; break;
        case 'o': name = &fn.outprffn; break;
        case 's': name = &fn.sumryfn; break;
        case 't': name = &fn.iterfn; sw.write_iter_file = true; break;
        case 'u': name = &fn.userfn; sw.prf_type = 2; break;
        case 'h':
            io.write(6, usage_format);
            stop(io, 0);
        default: continue;  // not an option of this program
        }

        // The option's file name is the next argument. Without one the run
        // would go on with a blank name: refuse it instead.
        ++k;
        const std::string_view value = k < n ? std::string_view(args[k]) : std::string_view();
        if (value.find_first_not_of(' ') == std::string_view::npos) {
            io.print(6, "rdcmdln. The option -", std::string_view(&option, 1), " needs a file name after it.");
            stop(io, 1);
        }
        // A name cut to the 200 characters of a file name would be another file
        if (value.size() > std::size_t(nfname)) {
            io.print(6, "rdcmdln. The file name after -", std::string_view(&option, 1), " is longer than ", nfname,
                     " characters.");
            stop(io, 1);
        }
        name->set(value);
    }
}

void debug_file_warning(Io& io, const Cfilenames& fn) {
    io.print(6, "You have specified the debugging ", "file name to be");
    io.print(6, fn.outerrfn);
    io.print(6, "However no value of jprint(1-8) has ", "been set to 1.");
    io.print(6, "So no debugging file will be written.");
}

}  // namespace veskal
