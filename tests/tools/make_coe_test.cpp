#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "parameter.h"
#include "support/scratch.h"
#include "tools/coe_table.h"

namespace veskal {
namespace {

const std::string examples = VESKAL_EXAMPLES;
const std::string ozone_file = std::string(VESKAL_SOURCE_DIR) + "/tools/data/ozone_bass_paur_quadratic.txt";

// Bodhaine et al. (1999) fitted their eq. 30 to this calculation; the fit's
// residual is a few parts in 1e5 over 0.245-0.55 um, so 1e-4 relative bounds
// it and still catches a slip in the leading digits of the fit's constants.
constexpr double rayleigh_fit_tolerance = 1e-4;

// King factor of air near 550 nm quoted to four significant digits: half a
// unit in the last digit.
constexpr double king_quoted_tolerance = 0.0005;

// Hartley-band cross-sections of independent laboratories agree to about 1 %.
constexpr double hartley_tolerance = 0.01;

// Rayleigh optical depth of a 1-atm column (1013.25 hPa, 45 deg latitude, sea
// level, 360 ppm CO2), worked out from the physics that Bodhaine, Wood,
// Dutton and Slusser (1999, J. Atmos. Oceanic Technol. 16, 1854-1861) fitted
// with their eq. 30: refractivity of standard air from Peck and Reeder (1972,
// J. Opt. Soc. Am. 62, 958-962), scaled to the CO2 content; King factor of air
// from Bates (1984); the cross-section
//   sigma = 24 pi^3 (n^2 - 1)^2 / (lambda^4 Ns^2 (n^2 + 2)^2) F;
// and tau = sigma P A / (ma g), with g the gravity at the column's centre of
// mass, 5517.56 m above sea level (the gravity formula of List 1968).
double column_rayleigh_depth(double lambda_um) {
    const double wavenumber2 = 1.0 / (lambda_um * lambda_um);  // um^-2
    const double co2 = 360e-6;                                  // volume fraction
    const double refractivity_300ppm =
        (8060.51 + 2480990.0 / (132.274 - wavenumber2) + 17455.7 / (39.32957 - wavenumber2)) * 1e-8;
    const double n = 1.0 + refractivity_300ppm * (1.0 + 0.54 * (co2 - 0.0003));
    const double ns = 2.546899e19;          // molecules cm^-3 at 288.15 K and 1013.25 hPa
    const double lambda_cm = lambda_um * 1e-4;
    const double pi3 = std::pow(std::numbers::pi, 3);
    const double n2 = n * n;
    const double sigma = 24.0 * pi3 * (n2 - 1.0) * (n2 - 1.0) /
                         (std::pow(lambda_cm, 4) * ns * ns * (n2 + 2.0) * (n2 + 2.0)) *
                         tools::king_factor_air(lambda_um);  // cm^2
    const double ma = 15.0556 * co2 + 28.9595;    // mean molecular weight of dry air (g/mol)
    const double avogadro = 6.0221367e23;         // mol^-1
    const double pressure = 1013250.0;            // dyn cm^-2
    const double zc = 5517.56;                    // m; at 45 deg latitude cos(2 phi) = 0
    const double g = 980.6160 - 3.085462e-4 * zc + 7.254e-11 * zc * zc - 1.517e-17 * zc * zc * zc;  // cm s^-2
    return sigma * pressure * avogadro / (ma * g);
}

TEST(MakeCoe, RayleighDepthMatchesBodhaineColumnCalculation) {
    // The ends and the middle of the database, and 550 nm, where eq. 30 gives
    // 0.09707.
    for (double lambda_um : {0.24502, 0.27, 0.30, 0.3122, 0.34278, 0.55}) {
        const double expected = column_rayleigh_depth(lambda_um);
        EXPECT_NEAR(expected, tools::rayleigh_depth(lambda_um), rayleigh_fit_tolerance * expected)
            << "lambda = " << lambda_um << " um";
    }
}

TEST(MakeCoe, DepolarisationFollowsKingFactorOfAir) {
    EXPECT_NEAR(1.049, tools::king_factor_air(0.55), king_quoted_tolerance);
    // King's definition F = (6 + 3 rho)/(6 - 7 rho) gives the factor back.
    for (double lambda_um : {0.245, 0.30, 0.3428, 0.55}) {
        const double f = tools::king_factor_air(lambda_um);
        const double rho = tools::depolarisation(f);
        EXPECT_NEAR(f, (6.0 + 3.0 * rho) / (6.0 - 7.0 * rho), 1e-14) << "lambda = " << lambda_um << " um";
    }
    // Air is more anisotropic towards the ultraviolet: 0.0283 at 550 nm (not
    // the 0.0279 of Young 1980), 0.0326 at 300 nm.
    EXPECT_NEAR(0.0283, tools::depolarisation(tools::king_factor_air(0.55)), 0.0001);
    EXPECT_NEAR(0.0326, tools::depolarisation(tools::king_factor_air(0.30)), 0.0001);
}

// The six numbers of each row of a coefficient database, after its heading.
std::vector<std::vector<double>> coe_rows(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double x;
        while (fields >> x) row.push_back(x);
        EXPECT_TRUE(fields.eof()) << "not a number in: " << line;
        rows.push_back(row);
    }
    return rows;
}

TEST(MakeCoe, OzoneCoefficientAtMercuryLineMatchesHearn) {
    // Hearn (1961, Proc. Phys. Soc. 78, 932-940): 1.147e-17 cm^2 at the
    // 253.65 nm mercury line, 308.2 per atm-cm with Loschmidt's number; the
    // nearest row of the database lies 0.01 nm away, at the band's flat top.
    const auto rows = coe_rows(test::slurp(examples + "/coe.dat"));
    const std::vector<double>* nearest = nullptr;
    for (const auto& row : rows) {
        if (!nearest || std::abs(row[0] - 2536.5) < std::abs((*nearest)[0] - 2536.5)) nearest = &row;
    }
    ASSERT_NE(nullptr, nearest);
    EXPECT_NEAR(2536.6, (*nearest)[0], 0.1);
    EXPECT_NEAR(308.2, (*nearest)[1], hartley_tolerance * 308.2);
}

TEST(MakeCoe, DatabaseIsHeadingThenSixNumbersPerAscendingWavelength) {
    const auto rows = coe_rows(test::slurp(examples + "/coe.dat"));
    ASSERT_EQ(1956u, rows.size());
    EXPECT_LE(rows.size(), std::size_t(MAX_WAVE));
    EXPECT_DOUBLE_EQ(2450.18, rows.front()[0]);
    EXPECT_DOUBLE_EQ(3427.8, rows.back()[0]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(6u, rows[i].size()) << "row " << i + 1;
        if (i > 0) {
            EXPECT_GT(rows[i][0], rows[i - 1][0]) << "row " << i + 1;
        }
        EXPECT_GT(rows[i][1], 0.0) << "row " << i + 1;
    }
}

TEST(MakeCoe, CommittedDatabaseEqualsGeneratorOutput) {
    test::ScratchDir dir;
    const std::string cmd = std::string("'") + VESKAL_MAKE_COE + "' '" + ozone_file + "' coe.dat";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    const std::string made = test::slurp("coe.dat");
    const std::string committed = test::slurp(examples + "/coe.dat");
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(made == committed) << "examples/coe.dat differs from the generator's output: remake it with\n"
                                   << "  make_coe tools/data/ozone_bass_paur_quadratic.txt examples/coe.dat";
}

TEST(MakeCoe, OzoneTableMustAscendButForItsKnownMisprint) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        // The published table prints 282.41 nm as 282.47.
        {"# heading\n282.3600 1 0 0\n282.4700 2 0 0\n282.4600 3 0 0\n", true},
        {"282.3600 1 0 0\n282.4100 2 0 0\n282.4600 3 0 0\n", true},
        {"300.0 1 0 0\n300.2 2 0 0\n300.1 3 0 0\n", false},
        {"300.0 1 0 0\n300.0 2 0 0\n", false},
        {"300.0 1 0\n", false},
        {"300.0 1 0 0 5\n", false},
        {"300.0 1 x 0\n", false},
        {"# only a heading\n", false},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        if (!c.accepted) {
            EXPECT_THROW(tools::read_ozone_table(in), std::runtime_error) << c.text;
            continue;
        }
        const auto rows = tools::read_ozone_table(in);
        ASSERT_EQ(3u, rows.size()) << c.text;
        EXPECT_EQ(282.41, rows[1].wavelength_nm) << c.text;
        EXPECT_EQ(282.46, rows[2].wavelength_nm) << c.text;
        EXPECT_EQ(2.0, rows[1].c0) << c.text;
    }
}

}  // namespace
}  // namespace veskal
