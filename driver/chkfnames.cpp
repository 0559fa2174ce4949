/*
 * Collects, with a role for the message, the names of the files a run reads and those it will
 * write, taking each from the switches, the file-name set and the further gases, so that a file
 * enters only when the same settings make the run use it. It then compares every output with every
 * input, and every pair of outputs, through same_file. The first match ends the run with status 1
 * and a message that names both roles and both files.
 */
#include "driver/chkfnames.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veskal {

namespace {

// A file name paired with its role in the run, so the message can say which two files clash.
struct Named {
    std::string what;  // the file's role, for the message
    std::string name;  // the name it is opened under
};

// Stem, one character, extension: for k = 3, ("gas", 3, ".coe") gives "gas3.coe".
std::string digit_name(std::string_view stem, int k, std::string_view ext) {
    return std::string(stem) + char('0' + k) + std::string(ext);
}

}  // namespace

// When both names exist, they are the same file only if device and inode match, so a link matches
// its target. When exactly one exists, they cannot be one file. When neither exists,
// weakly_canonical resolves the existing part of each absolute path. If that fails for either
// name, the lexically normalised absolute paths are compared, so "a/../x.out" and "x.out" still
// match.
bool same_file(std::string_view a, std::string_view b) {
    struct stat sa {}, sb {};
    const bool ea = ::stat(std::string(a).c_str(), &sa) == 0;
    const bool eb = ::stat(std::string(b).c_str(), &sb) == 0;
    if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea || eb) return false;
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    const fs::path pa = fs::weakly_canonical(fs::absolute(fs::path(a)), ec1);
    const fs::path pb = fs::weakly_canonical(fs::absolute(fs::path(b)), ec2);
    if (ec1 || ec2) return fs::absolute(fs::path(a)).lexically_normal() == fs::absolute(fs::path(b)).lexically_normal();
    return pa == pb;
}

void chkfnames(Io& io, const Switches& sw, const Cfilenames& fn, const Cgas2& g) {
    std::vector<Named> inputs;
    // The keyword file is an input only when it exists.
    if (Io::exists("ENV")) inputs.push_back({"keyword file", "ENV"});
    inputs.push_back({"input deck", std::string(fn.inprffn.trimmed())});
    inputs.push_back({"coefficient database", std::string(fn.coeffn.trimmed())});
    if (sw.prf_type == 2) inputs.push_back({"user profile", std::string(fn.userfn.trimmed())});
    // Further gases: the coefficient file of each, and the profile file of a
    // gas that has one (its own profile, or a boundary-layer gas); the names
    // are those the run header forms.
    for (int k = 2; k <= g.ngas; ++k) {
        inputs.push_back({"coefficient file of gas " + std::to_string(k), digit_name("gas", k, ".coe")});
        // The kind of gas k is stored at index k - 1. Kinds -1 and 3 also read a profile file.
        const int kind = g.gasprftype(k - 1);
        if (kind == -1 || kind == 3) inputs.push_back({"profile file of gas " + std::to_string(k), digit_name("gas", k, ".prf")});
    }

    // Only whether the sum of print switches 1 to 8 is zero matters; a non-zero sum means the
    // debug file is written.
    int debug_sum = 0;
    for (int k = 1; k <= 8; ++k) debug_sum += sw.jprint(k);
    std::vector<Named> outputs;
    outputs.push_back({"listing file", std::string(fn.outprffn.trimmed())});
    if (debug_sum != 0) outputs.push_back({"debug file", std::string(fn.outerrfn.trimmed())});
    if (sw.jprint(9) == 1) outputs.push_back({"summary file", std::string(fn.sumryfn.trimmed())});
    if (sw.write_iter_file) outputs.push_back({"iteration file", std::string(fn.iterfn.trimmed())});
    if (sw.lprtflx) {
        outputs.push_back({"flux text file", std::string(fn.outflxfnasc.trimmed())});
        outputs.push_back({"unformatted flux file", std::string(fn.outflxfnbin.trimmed())});
    }
    if (sw.lcontrb) outputs.push_back({"contribution file", std::string(fn.contrbfn.trimmed())});
    if (sw.jprint(10) == 1) outputs.push_back({"N-value file", std::string(fn.nvalfn.trimmed())});
    // The user atmosphere table has a fixed name and is written only for a user profile.
    if (sw.prf_type == 2) outputs.push_back({"user atmosphere table", "atm_user.out"});
    for (int k = 2; k <= g.ngas; ++k) {
        outputs.push_back({"column file of gas " + std::to_string(k), digit_name("column", k, ".out")});
        outputs.push_back({"othergas file of gas " + std::to_string(k), digit_name("othergas", k, ".out")});
    }

    // Outputs are checked against inputs before outputs against each other; the first clash found
    // is the one reported.
    for (const Named& out : outputs) {
        for (const Named& in : inputs) {
            if (same_file(out.name, in.name)) {
                io.print(6, "chkfnames. The ", out.what, " ", out.name, " is the same file as the ", in.what, " ",
                         in.name, ": an output may not replace an input of the run.");
                stop(io, 1);
            }
        }
    }
    // Two outputs under one name: the later would replace the earlier (the
    // unformatted flux file is written over the text one at the end)
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        // Starting b at a + 1 checks each pair once and never compares an output with itself.
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            if (same_file(outputs[a].name, outputs[b].name)) {
                io.print(6, "chkfnames. The ", outputs[a].what, " ", outputs[a].name, " is the same file as the ",
                         outputs[b].what, " ", outputs[b].name, ": two outputs of the run may not share a file.");
                stop(io, 1);
            }
        }
    }
}

}  // namespace veskal
