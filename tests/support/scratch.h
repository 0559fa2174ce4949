#pragma once
// Test support: a fresh working directory per test, and file readers.

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace veskal::test {

// Creates an empty directory under the system's temporary directory, makes it
// the working directory for the scope, and removes it afterwards. The program
// opens every file relative to the working directory.
class ScratchDir {
public:
    ScratchDir() : old_(std::filesystem::current_path()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "veskal-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path old_, dir_;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void spit(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type pos = 0;
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        if (nl == std::string::npos) { out.push_back(text.substr(pos)); break; }
        out.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

inline std::vector<std::string> file_lines(const std::filesystem::path& p) { return split_lines(slurp(p)); }

// Runs the program (VESKAL_BINARY) in the working directory with `args`
// (shell words), and returns its exit status; its standard output and
// standard error go to `out` and `err` when given.
inline int run_program(const std::string& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::string cmd = std::string("'") + VESKAL_BINARY + "' " + args + " >.veskal-stdout 2>.veskal-stderr </dev/null";
    int rc = std::system(cmd.c_str());
    if (out) *out = slurp(".veskal-stdout");
    if (err) *err = slurp(".veskal-stderr");
    std::filesystem::remove(".veskal-stdout");
    std::filesystem::remove(".veskal-stderr");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace veskal::test
