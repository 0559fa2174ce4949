#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "parameter.h"
#include "support/scratch.h"

// The example input deck examples/PROF, read item by item in the deck's order
// with a plain reader of its own (each read starts on a new line, takes its
// values across lines as needed and skips the rest of its last line), so that
// a misplaced item, a count written as a real, a count line that selects
// cosines, or a mistyped temperature shows here rather than as a wrong run.

namespace veskal {
namespace {

const std::string examples = VESKAL_EXAMPLES;

class DeckReader {
public:
    explicit DeckReader(const std::string& path) : lines_(test::file_lines(path)) {}

    std::string line() {
        if (next_ >= lines_.size()) throw std::runtime_error("deck ends early");
        return lines_[next_++];
    }

    // The values of one free-format read of n items.
    std::vector<std::string> read(int n) {
        std::vector<std::string> items;
        do {
            std::istringstream words(tokens_of(line()));
            std::string w;
            while (int(items.size()) < n && words >> w) items.push_back(w);
        } while (int(items.size()) < n);
        return items;
    }

    std::vector<double> reals(int n) {
        std::vector<double> out;
        for (const std::string& s : read(n)) out.push_back(real(s));
        return out;
    }

    std::vector<int> integers(int n) {
        std::vector<int> out;
        for (const std::string& s : read(n)) out.push_back(integer(s));
        return out;
    }

    bool only_blank_lines_left() const {
        for (std::size_t i = next_; i < lines_.size(); ++i) {
            if (lines_[i].find_first_not_of(" \t") != std::string::npos) return false;
        }
        return true;
    }

    static double real(const std::string& s) {
        char* end = nullptr;
        const double x = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0') throw std::runtime_error("not a real: " + s);
        return x;
    }

    // An integer item takes neither a point nor an exponent.
    static int integer(const std::string& s) {
        std::size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
        if (s.size() == start || s.find_first_not_of("0123456789", start) != std::string::npos) {
            throw std::runtime_error("not an integer: " + s);
        }
        return std::stoi(s);
    }

private:
    // Commas separate values like blanks; a slash or a repeat count would
    // change what the program reads, and the example uses neither.
    static std::string tokens_of(std::string text) {
        for (char& c : text) {
            if (c == ',' || c == '\t') c = ' ';
        }
        return text;
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// A count line: the count first; any "mu" in its 80 characters would make
// the program read the angles that follow as cosines.
int count_of_angle_line(const std::string& text, const char* name) {
    EXPECT_EQ(std::string::npos, text.substr(0, 80).find("mu")) << name << " line selects cosines: " << text;
    std::istringstream words(text);
    std::string first;
    words >> first;
    return DeckReader::integer(first);
}

struct Deck {
    std::string title;
    double pres;
    std::vector<double> theta, scan, azmth, alb, range, ozone, temp, iter_wl;
    std::vector<int> jprint, iter_num;
    int ipol;
};

Deck read_deck(DeckReader& r) {
    Deck d;
    d.title = r.line();
    d.pres = r.reals(1)[0];
    const int nthet = count_of_angle_line(r.line(), "NTHET");
    EXPECT_TRUE(nthet >= 1 && nthet <= nthetmx) << nthet;
    d.theta = r.reals(nthet);
    const int nscan = count_of_angle_line(r.line(), "NSCAN");
    EXPECT_TRUE(nscan >= 1 && nscan <= nscanmx) << nscan;
    d.scan = r.reals(nscan);
    const int naz = r.integers(1)[0];
    EXPECT_TRUE(naz >= 1 && naz <= nazmx) << naz;
    d.azmth = r.reals(naz);
    const int nalb = r.integers(1)[0];
    EXPECT_TRUE(nalb >= 1 && nalb <= nalbmx) << nalb;
    d.alb = r.reals(nalb);
    d.range = r.reals(2);
    // Eleven standard layers: no layer count, no pressures.
    d.ozone = r.reals(11);
    d.temp = r.reals(11);
    d.jprint = r.integers(10);
    const int num_iter = r.integers(1)[0];
    EXPECT_TRUE(num_iter >= 0 && num_iter <= niter) << num_iter;
    d.iter_wl = r.reals(num_iter);
    d.iter_num = r.integers(num_iter);
    d.ipol = r.integers(1)[0];
    return d;
}

TEST(ExampleDeck, ItemsStandInOrderWithinTheirLimits) {
    DeckReader r(examples + "/PROF");
    const Deck d = read_deck(r);
    EXPECT_TRUE(r.only_blank_lines_left());

    EXPECT_NE(' ', d.title[0]);
    EXPECT_EQ(1.0, d.pres);
    for (double a : d.theta) EXPECT_TRUE(a >= 0.0 && a < 90.0) << a;
    for (double a : d.scan) EXPECT_TRUE(a >= 0.0 && a < 90.0) << a;
    for (double a : d.azmth) EXPECT_TRUE(a >= 0.0 && a <= 180.0) << a;
    for (double a : d.alb) EXPECT_TRUE(a >= 0.0 && a <= 1.0) << a;
    for (double o : d.ozone) EXPECT_GT(o, 0.0);  // the program works with ln of the columns

    // The layers add up to the total that the title names.
    double total = 0.0;
    for (double o : d.ozone) total += o;
    EXPECT_NEAR(325.0, total, 1e-9);
    EXPECT_NE(std::string::npos, d.title.find("325 DU"));

    // Debug tables off, summary and N-value files on.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}), d.jprint);
    // Sweeps per band: at most 12, so that the iteration file can hold them.
    for (int n : d.iter_num) EXPECT_TRUE(n >= 1 && n <= 12) << n;
    for (std::size_t i = 1; i < d.iter_wl.size(); ++i) EXPECT_LT(d.iter_wl[i - 1], d.iter_wl[i]);
    EXPECT_TRUE(d.ipol == 0 || d.ipol == 1);

    // The range picks a handful of the database's wavelengths, none of them
    // on an end of the range or on a band start, where a last-digit change of
    // either file would move it.
    ASSERT_LT(d.range[0], d.range[1]);
    int picked = 0;
    std::istringstream coe(test::slurp(examples + "/coe.dat"));
    std::string row;
    std::getline(coe, row);
    while (std::getline(coe, row)) {
        const double w = std::strtod(row.c_str(), nullptr);
        if (w >= d.range[0] && w <= d.range[1]) ++picked;
        EXPECT_GT(std::abs(w - d.range[0]), 0.01);
        EXPECT_GT(std::abs(w - d.range[1]), 0.01);
        for (double b : d.iter_wl) EXPECT_GT(std::abs(w - b), 0.01);
    }
    EXPECT_TRUE(picked >= 2 && picked <= 10) << picked;
}

// U.S. Standard Atmosphere 1976 below 86 km: layers of constant lapse rate
// in geopotential altitude H (km'), T = Tb + L (H - Hb); hydrostatic pressure
// with g0 M0 / R* = 34.163195 K/km'.
struct UsLayer {
    double hb, tb, lapse;
};
constexpr UsLayer us76[] = {{0, 288.15, -6.5}, {11, 216.65, 0.0},  {20, 216.65, 1.0},  {32, 228.65, 2.8},
                            {47, 270.65, 0.0}, {51, 270.65, -2.8}, {71, 214.65, -2.0}, {84.852, 186.946, 0.0}};
constexpr double gmr = 34.163195;
constexpr double earth_radius_us76 = 6356.766;  // km

double us76_pressure_at_base(int k) {
    double p = 101325.0;
    for (int i = 0; i < k; ++i) {
        const double dh = us76[i + 1].hb - us76[i].hb;
        p = us76[i].lapse == 0.0 ? p * std::exp(-gmr * dh / us76[i].tb)
                                 : p * std::pow(us76[i].tb / (us76[i].tb + us76[i].lapse * dh), gmr / us76[i].lapse);
    }
    return p;
}

double us76_temperature_at_pressure(double p_pa) {
    int k = 0;
    while (k < 6 && p_pa < us76_pressure_at_base(k + 1)) ++k;
    const UsLayer& b = us76[k];
    const double pb = us76_pressure_at_base(k);
    const double h = b.lapse == 0.0 ? b.hb + b.tb / gmr * std::log(pb / p_pa)
                                    : b.hb + b.tb / b.lapse * (std::pow(pb / p_pa, b.lapse / gmr) - 1.0);
    return b.tb + b.lapse * (h - b.hb);
}

double us76_temperature_at_altitude(double z_km) {
    const double h = earth_radius_us76 * z_km / (earth_radius_us76 + z_km);
    int k = 0;
    while (k < 6 && h > us76[k + 1].hb) ++k;
    return us76[k].tb + us76[k].lapse * (h - us76[k].hb);
}

TEST(ExampleDeck, LayerTemperaturesAreThoseOfUsStandardAtmosphere) {
    DeckReader r(examples + "/PROF");
    const Deck d = read_deck(r);
    // The temperatures are printed to 0.01 K.
    constexpr double printed = 0.005 + 1e-9;
    // Layer k from the surface lies between 2^-k and 2^-(k-1) atm; its
    // temperature is taken at its middle in ln p.
    for (int k = 1; k <= 10; ++k) {
        const double p_mid = 101325.0 * std::pow(2.0, -(k - 0.5));
        EXPECT_NEAR(us76_temperature_at_pressure(p_mid), d.temp[k - 1], printed) << "layer " << k;
    }
    // The top layer reaches from 2^-10 atm up; the program takes its
    // temperature as the mean over altitude from that level to 81 km.
    const double p_top = 101325.0 * std::pow(2.0, -10);
    const double h_top = us76[4].hb + us76[4].tb / gmr * std::log(us76_pressure_at_base(4) / p_top);
    ASSERT_TRUE(h_top > us76[4].hb && h_top < us76[5].hb);
    const double z_top = earth_radius_us76 * h_top / (earth_radius_us76 - h_top);
    const int n = 20000;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += us76_temperature_at_altitude(z_top + (i + 0.5) / n * (81.0 - z_top));
    EXPECT_NEAR(sum / n, d.temp[10], printed);
}

}  // namespace
}  // namespace veskal
