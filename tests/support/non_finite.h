#pragma once
// Test support: the scan of a run's files for values that are not numbers.

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace veskal::test {

// The names of the files in the working directory that hold a value that is
// not a number: "NaN" or "Inf" (with its sign), as the free-format and the
// formatted writes alike print them.
inline std::vector<std::string> files_with_non_finite_values() {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string text = slurp(e.path());
        if (text.find("NaN") != std::string::npos || text.find("Inf") != std::string::npos)
            found.push_back(e.path().filename().string());
    }
    return found;
}

}  // namespace veskal::test
