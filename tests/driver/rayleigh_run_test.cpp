// The program as a user runs it, against the corrected Coulson, Dave and
// Sekera tables of a pure Rayleigh atmosphere over a Lambert ground (Natraj
// et al. 2009; tests/data/rayleigh-benchmark): a deck with the tables' solar
// and view cosines, their seven azimuths and three albedos, a database whose
// two wavelengths have the Rayleigh depths 0.1 and 0.25 of a 1-atm column and
// no ozone absorption, no gravity correction, flat geometry. The summary file
// is read back and compared row by row.
//
// Normalisation and signs as in tests/solver/rayleigh_benchmark_test.cpp:
// intensities for a solar flux of pi; the tables' Q is I_r - I_l; their U is
// not in the summary file, and enters only through the degree of
// polarisation, which the summary file gives signed positive when I_r
// dominates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/cds_tables.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// The bounds that the solver meets on the tables (its depth discretisation,
// largest at grazing view cosines): at the top of the atmosphere and, less
// closely, for the light reaching the ground.
struct Bounds {
    double intensity;   // relative
    double polarised;   // Q and U, relative to I
};
constexpr Bounds kTop{6e-4, 5e-4};
constexpr Bounds kGround{1.5e-3, 1e-3};

const double mus[16] = {0.02, 0.06, 0.1, 0.16, 0.2, 0.28, 0.32, 0.4, 0.52, 0.64, 0.72, 0.84, 0.92, 0.96, 0.98, 1.0};
const double mu0s[7] = {0.1, 0.2, 0.4, 0.6, 0.8, 0.92, 1.0};
const double albedos[3] = {0.0, 0.25, 0.8};
const double taus[2] = {0.1, 0.25};

// Half a unit in the last digit of a printed number: the rounding of the
// summary file, which adds to the solver's bound.
double half_unit(const std::string& field) {
    const std::size_t e = field.find_first_of("Ee");
    const std::string mantissa = e == std::string::npos ? field : field.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(field.c_str() + e + 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// A deck for the view cosines mus[first .. first + count - 1].
std::string deck(int first, int count) {
    std::string d = "CDS    pure Rayleigh over a Lambert ground\n1.0\n7 mu: solar cosines\n";
    for (double m : mu0s) d += std::to_string(m) + " ";
    d += "\n";
    d += std::to_string(count);
    d += " mu: view cosines\n";
    for (int k = 0; k < count; ++k) d += std::to_string(mus[first + k]) + " ";
    d += "\n7\n0 30 60 90 120 150 180\n3\n0.0 0.25 0.8\n"
         "3000 3001\n"
         "15 12 22 49 74 67 47 24 9.5 3.5 2.0\n"
         "270 236 217 217 218 222 227 237 251 266 235\n"
         "0 0 0 0 0 0 0 0 1 0\n"
         "1\n3000\n12\n"
         "0\n";
    return d;
}

struct Worst {
    double i = 0.0, q = 0.0, p = 0.0;
};

TEST(RayleighRun, SummaryFileAgreesWithPublishedTables) {
    const std::string data = std::string(VESKAL_TEST_DATA) + "/rayleigh-benchmark/";
    for (bool down : {false, true}) {
        const Bounds bound = down ? kGround : kTop;
        const std::string side = down ? "_DN_TAU_" : "_UP_TAU_";
        std::vector<test::CdsTable> ti, tq, tu;
        for (const char* tau : {"0.1", "0.25"}) {
            ti.emplace_back(data + "I" + side + tau);
            tq.emplace_back(data + "Q" + side + tau);
            tu.emplace_back(data + "U" + side + tau);
        }
        Worst worst[2];
        for (int first : {0, 9}) {
            const int count = first == 0 ? 9 : 7;
            test::ScratchDir dir;
            test::spit("PROF", deck(first, count));
            test::spit("coe.dat",
                       "lambda c0 c1 c2 tau rho\n"
                       "3000.0 0 0 0 0.1 0\n"
                       "3001.0 0 0 0 0.25 0\n");
            test::spit("ENV", std::string("lsphout = F\nipsudo = 0\ngc_type = 0\nlprtflx = F\n") +
                                  (down ? "ldown = T\n" : ""));
            std::string out, err;
            ASSERT_EQ(0, test::run_program("", &out, &err)) << err;

            const std::vector<std::string> rows = test::file_lines("sumry.dat");
            ASSERT_EQ(1u + 2u * 7u * 3u * 7u * std::size_t(count), rows.size());
            std::size_t r = 1;
            for (int w = 0; w < 2; ++w)
                for (int j = 0; j < 7; ++j)
                    for (int a = 0; a < 3; ++a)
                        for (int l = 0; l < 7; ++l)
                            for (int k = 0; k < count; ++k) {
                                const std::string& row = rows[r++];
                                ASSERT_EQ(80u, row.size());
                                const double mu = mus[first + k];
                                SCOPED_TRACE(testing::Message() << (down ? "ground" : "top") << " tau " << taus[w]
                                                                << " mu0 " << mu0s[j] << " mu " << mu << " albedo "
                                                                << albedos[a] << " azimuth " << 30 * l << ": " << row);
                                // The row's angles and albedo are those of the
                                // deck, in the order of the loops
                                const double dtr = 0.017453292519444445;
                                EXPECT_NEAR(std::acos(mu0s[j]) / dtr, std::stod(row.substr(8, 7)), 0.005 + 1e-9);
                                EXPECT_NEAR(std::acos(mu) / dtr, std::stod(row.substr(15, 7)), 0.005 + 1e-9);
                                EXPECT_EQ(30.0 * l, std::stod(row.substr(22, 7)));
                                EXPECT_EQ(albedos[a], std::stod(row.substr(73, 7)));

                                const std::string eil = row.substr(29, 11), eir = row.substr(40, 11);
                                const std::string eitot = row.substr(51, 11), pol = row.substr(62, 11);
                                const double il = std::stod(eil), ir = std::stod(eir);
                                const double total = std::stod(eitot), p = std::stod(pol);
                                const double it = ti[w].at(albedos[a], mu0s[j], mu, l);
                                const double qt = tq[w].at(albedos[a], mu0s[j], mu, l);
                                const double ut = tu[w].at(albedos[a], mu0s[j], mu, l);
                                EXPECT_NEAR(it, total, bound.intensity * it + half_unit(eitot));
                                EXPECT_NEAR(qt, ir - il, bound.polarised * it + half_unit(eil) + half_unit(eir));
                                // The degree of polarisation: the bounds on Q
                                // and U together, on I, and the printed digit
                                const double pt = std::sqrt(qt * qt + ut * ut) / it;
                                EXPECT_NEAR(pt, std::fabs(p),
                                            std::sqrt(2.0) * bound.polarised + pt * bound.intensity + half_unit(pol));
                                if (std::fabs(qt) > 0.01 * it) {
                                    EXPECT_EQ(qt > 0.0, p > 0.0);
                                }
                                Worst& ws = worst[w];
                                ws.i = std::max(ws.i, std::fabs(total / it - 1.0));
                                ws.q = std::max(ws.q, std::fabs(ir - il - qt) / it);
                                ws.p = std::max(ws.p, std::fabs(std::fabs(p) - pt));
                            }
        }
        for (int w = 0; w < 2; ++w)
            std::printf("%s tau %4.2f: worst |dI|/I %.1e, |dQ|/I %.1e, |dP| %.1e (as printed)\n",
                        down ? "ground" : "top   ", taus[w], worst[w].i, worst[w].q, worst[w].p);
    }
}

}  // namespace
}  // namespace veskal
