#pragma once
// Reader of the corrected Coulson, Dave and Sekera tables of the Stokes
// parameters of a Rayleigh atmosphere over a Lambert ground (Natraj et al.
// 2009): per albedo, solar cosine mu0 and view cosine mu, one value per
// relative azimuth 0, 30, ..., 180 degrees. Incident flux pi per unit area
// normal to the beam.

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace veskal::test {

class CdsTable {
public:
    explicit CdsTable(const std::string& path) {
        std::ifstream f(path);
        if (!f) throw std::runtime_error("cannot open " + path);
        std::string line;
        int albedo_key = -1;
        while (std::getline(f, line)) {
            if (auto p = line.find("albedo ="); p != std::string::npos) {
                albedo_key = key(std::stod(line.substr(p + 8)));
                continue;
            }
            std::istringstream s(line);
            double mu0, mu;
            if (!(s >> mu0 >> mu)) continue;
            std::array<double, 7> v{};
            bool ok = true;
            for (double& x : v) ok = ok && bool(s >> x);
            if (ok && albedo_key >= 0) rows_[{albedo_key, key(mu0), key(mu)}] = v;
        }
    }
    // Value at albedo, mu0, mu and azimuth index 0..6 (0, 30, ..., 180 degrees)
    double at(double albedo, double mu0, double mu, int iaz) const {
        auto it = rows_.find({key(albedo), key(mu0), key(mu)});
        if (it == rows_.end()) throw std::out_of_range("no table row");
        return it->second[iaz];
    }
    std::size_t rows() const { return rows_.size(); }

private:
    static int key(double x) { return int(std::lround(x * 1000.0)); }
    std::map<std::tuple<int, int, int>, std::array<double, 7>> rows_;
};

}  // namespace veskal::test
