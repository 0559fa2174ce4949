#pragma once
// Layer profiles for the atmosphere tests: stored in the deck record as the
// deck reader stores them (top layer in element 1, the surface temperature
// extrapolated half a layer down into temp(17)).

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "input.h"
#include "support/scratch.h"

namespace veskal::test {

// Layer ozone (DU) and temperatures (K), surface layer first as a deck lists them.
inline void set_layers(Input& input, const std::vector<double>& ozone_sfc_first,
                       const std::vector<double>& temp_sfc_first) {
    const int n = int(ozone_sfc_first.size());
    input.n_p_lay = n;
    for (int k = 1; k <= n; ++k) {
        input.ozone(n + 1 - k) = ozone_sfc_first[std::size_t(k - 1)];
        input.temp(n + 1 - k) = temp_sfc_first[std::size_t(k - 1)];
    }
    input.temp(17) = input.temp(n) + 0.5 * (input.temp(n) - input.temp(n - 1));
}

// The 11 values of a line of the example deck.
inline std::vector<double> example_deck_line(int line_number) {
    const auto lines = file_lines(std::string(VESKAL_EXAMPLES) + "/PROF");
    std::istringstream words(lines.at(std::size_t(line_number - 1)));
    std::vector<double> v(11);
    for (double& x : v) {
        if (!(words >> x)) throw std::runtime_error("example deck: too few values on a layer line");
    }
    return v;
}

// The standard layers of the example deck examples/PROF: its layer ozone on
// line 12 and its layer temperatures on line 13 (mid-latitude, 325 DU).
inline void set_example_layers(Input& input) {
    set_layers(input, example_deck_line(12), example_deck_line(13));
}

}  // namespace veskal::test
