// Whole runs of the example deck with the temperature of its layers moved
// within the range the deck accepts: every mode runs to its end and its
// intensities follow the temperature smoothly; with the refracted beam, air
// so cold at the ground that it nearly traps horizontal rays is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/default_header.h"
#include "support/scratch.h"

namespace veskal {
namespace {

namespace fs = std::filesystem;

// The example deck's layer temperatures (K), surface layer first
const std::vector<double> example_temps = {269.76, 236.43, 216.65, 216.65, 217.93, 222.40,
                                           226.95, 237.02, 250.88, 265.54, 234.93};

// The example deck cut to one wavelength (3120 A), the sun at 30 and 75
// degrees, views at 0 and 60 degrees, azimuth 0, albedo 0.3, with the given
// layer temperatures
std::string deck(const std::vector<double>& temps) {
    std::ostringstream t;
    t.precision(17);
    for (double v : temps) t << v << " ";
    return "TEMPS  example deck with its layer temperatures moved\n1.0\n2\n30.0 75.0\n2\n0.0 60.0\n1\n0.0\n1\n0.3\n"
           "3119.8 3120.2\n15.0 12.0 22.0 49.0 74.0 67.0 47.0 24.0 9.5 3.5 2.0\n" +
           t.str() + "\n0 0 0 0 0 0 0 0 1 0\n3\n2450.0 3000.0 3120.8\n6 8 10\n1\n";
}

// Runs the deck in the mode's keyword lines; the exit status, standard
// output, and the summary file's total intensities (sza 30 scan 0, sza 30
// scan 60, sza 75 scan 0, sza 75 scan 60)
struct Outcome {
    int status = -1;
    std::string out;
    std::vector<double> eitot;
};

Outcome run(const std::string& mode, const std::vector<double>& temps) {
    for (const auto& f : fs::directory_iterator(".")) fs::remove(f.path());
    fs::copy_file(fs::path(VESKAL_EXAMPLES) / "coe.dat", "coe.dat");
    test::spit("PROF", deck(temps));
    if (!mode.empty()) test::spit("ENV", mode);
    Outcome r;
    std::string err;
    r.status = test::run_program("", &r.out, &err);
    r.out += err;
    if (r.status != 0) return r;
    const std::vector<std::string> lines = test::file_lines("sumry.dat");
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::istringstream row(lines[k]);
        std::string field;
        for (int c = 1; c <= 7 && row >> field; ++c) {
        }
        r.eitot.push_back(std::strtod(field.c_str(), nullptr));
    }
    return r;
}

struct Sweep {
    const char* name;
    const char* mode;  // keyword lines
};

void PrintTo(const Sweep& s, std::ostream* os) { *os << s.name; }

class LayerTemperatureSweep : public testing::TestWithParam<Sweep> {};

// Layer 9 (from the ground, 1/8 to 1/16 atm) from 140 K to 340 K, every
// 10 K. Before, this deck gave a slanted view 3000 times too dark at 70 K,
// a NaN at 68 K, and intensities that jumped from degree to degree below
// 20 K and above 500 K, each run ending normally. 140 K and 340 K lie beyond
// the air the deck may describe and are refused before any file is written;
// between them every run ends normally and each intensity lies within 5e-4
// of the mean of its two neighbours in temperature: over 10 K the
// intensities move by up to 0.5 per cent, along curves that put them at most
// 2.2e-4 from that mean (measured every kelvin, in every mode, the summary
// printing them to 1e-6).
TEST_P(LayerTemperatureSweep, IntensitiesFollowTheTemperatureSmoothly) {
    test::ScratchDir dir;
    std::vector<std::vector<double>> sweep;
    std::vector<double> temps = example_temps;
    for (int t = 140; t <= 340; t += 10) {
        temps[8] = t;
        const Outcome r = run(GetParam().mode, temps);
        if (t < 150 || t > 330) {
            EXPECT_EQ(1, r.status) << t << " K\n" << r.out;
            EXPECT_NE(std::string::npos, r.out.find(" readin. Temperature of layer 9 (counted from the ground) is " +
                                                    std::to_string(t) + ". K: it must lie from 150. K to 330. K"))
                << t << " K\n" << r.out;
            EXPECT_FALSE(fs::exists("profil.dat")) << t << " K";
            continue;
        }
        ASSERT_EQ(0, r.status) << t << " K\n" << r.out;
        ASSERT_EQ(4u, r.eitot.size()) << t << " K";
        for (double v : r.eitot) ASSERT_TRUE(std::isfinite(v) && v > 0.0) << t << " K: " << v;
        sweep.push_back(r.eitot);
    }
    for (std::size_t i = 1; i + 1 < sweep.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            const double mean = (sweep[i - 1][k] + sweep[i + 1][k]) / 2.0;
            EXPECT_NEAR(mean, sweep[i][k], 5e-4 * mean) << 150 + 10 * i << " K, intensity " << k + 1;
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, LayerTemperatureSweep,
                         testing::Values(Sweep{"Spherical", ""}, Sweep{"Ipsudo2", "ipsudo = 2\n"},
                                         Sweep{"Refracted", "irefrac = 1\n"}, Sweep{"Flat", test::flat_env},
                                         Sweep{"Down", "ldown = T\n"}),
                         [](const testing::TestParamInfo<Sweep>& p) { return std::string(p.param.name); });

// A lowest layer much colder than the one above it makes the air at the
// ground colder still (its temperature is extrapolated from the two), and so
// refractive that a horizontal ray curves toward the ground almost as fast as
// the Earth does; the ray tracer then finds the apparent sun of the levels
// near the ground degrees off. Before, such decks ran to their end: layer 1
// at 184 K moved the intensities at 30 degrees by 3e-3 from those of the
// straight beam, at 180 K by 1 per cent, at 170 K by 3 per cent; layers
// alternating between 330 K and 150 K, which make a duct at 8 km, by 4e-3.
// They are refused, naming the wavelength and the layer of air; at 185 K the
// example deck bends rays at 0.946 times the Earth's curvature and runs, its
// intensities at 30 degrees within 1e-4 of the straight beam's, as
// refraction moves a high sun's light.
TEST(LayerTemperatureRun, AirNearlyTrappingRaysIsRefusedWithTheRefractedBeam) {
    test::ScratchDir dir;
    auto lowest = [](double t1, double t2) {
        std::vector<double> temps = example_temps;
        temps[0] = t1;
        temps[1] = t2;
        return temps;
    };
    const std::vector<double> alternating = {330, 150, 330, 150, 330, 150, 330, 150, 330, 150, 330};
    const struct {
        const char* what;
        std::vector<double> temps;
        const char* layer;      // km, as the message prints it
        const char* curvature;  // nullptr: runs
    } cases[] = {
        {"layer 1 at 184 K", lowest(184.0, 236.43), "0.000 and 0.167", "0.971"},
        {"layer 1 at 180 K", lowest(180.0, 236.43), "0.000 and 0.167", "1.080"},
        {"layer 1 at 170 K", lowest(170.0, 236.43), "0.000 and 0.167", "1.437"},
        {"layer 1 at 185 K under 260 K", lowest(185.0, 260.0), "0.000 and 0.167", "1.227"},
        {"layers alternating 330 K and 150 K", alternating, "8.167 and 8.333", "1.056"},
        {"layer 1 at 185 K", lowest(185.0, 236.43), nullptr, nullptr},
        {"layer 1 at 230 K under 320 K", lowest(230.0, 320.0), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const Outcome refracted = run("irefrac = 1\n", c.temps);
        if (c.curvature) {
            EXPECT_EQ(1, refracted.status) << c.what << "\n" << refracted.out;
            EXPECT_NE(std::string::npos,
                      refracted.out.find(" firstzr. At 3120.0 Angstrom the refracted beam cannot be traced: between " +
                                         std::string(c.layer) +
                                         " km\n the refractivity falls so fast with altitude that a horizontal ray "
                                         "curves toward the ground at " +
                                         c.curvature + "\n"))
                << c.what << "\n" << refracted.out;
            // The straight beams take the same deck
            EXPECT_EQ(0, run("", c.temps).status) << c.what;
            continue;
        }
        ASSERT_EQ(0, refracted.status) << c.what << "\n" << refracted.out;
        const Outcome straight = run("", c.temps);
        ASSERT_EQ(0, straight.status) << c.what;
        for (std::size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(straight.eitot[k], refracted.eitot[k], 1e-4 * straight.eitot[k]) << c.what << ", view " << k;
    }
}

}  // namespace
}  // namespace veskal
