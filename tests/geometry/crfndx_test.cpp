#include "geometry/crfndx.h"

#include <gtest/gtest.h>

#include "atmosphere/cp101.h"
#include "geometry/refraction.h"

namespace veskal {
namespace {

// The two-term dispersion of the formula against Edlen's three-term one:
// within 1.5 per cent from the ultraviolet to the visible
constexpr double dispersion_accuracy = 0.015;

// The refractivity of standard air (288.15 K, 1013.25 hPa) agrees with Edlen's
// published formula from 300 to 700 nm, and grows toward short wavelengths.
TEST(Refmod, MatchesTheRefractivityOfStandardAir) {
    double previous = 1e30;
    for (double lambda : {0.30, 0.35, 0.40, 0.5893, 0.70}) {
        const double n = refmod(1013.25, 288.15, lambda) * 1e-6;
        const double published = test::edlen_standard_air(lambda);
        EXPECT_NEAR(published, n, dispersion_accuracy * published) << lambda;
        EXPECT_LT(n, previous) << lambda;
        previous = n;
    }
}

// Every profile level gets the refractivity of its own pressure and
// temperature: N T / p is the same at every level (the 1e-5 atm level gets
// 1e-5 of the 1 atm value at equal temperature), a colder level at the same
// pressure more in the ratio of the temperatures, and the wavelength is taken
// in Angstrom (3000 A: lambda^2 = 0.09 square micrometres).
TEST(Crfndx, ScalesWithPressureOverTemperatureAtTheWavelength) {
    Atm101 atm;
    cp101(atm);
    for (int i = 1; i <= nlev101; ++i) atm.t_101(i) = 200.0 + 0.9 * i;
    crfndx(3000.0, atm);
    // The factor to micrometres is held in single precision
    const double per_atm = 1013.25 * (77.6 + 0.584 / 0.09) * 1e-6;
    for (int i = 1; i <= nlev101; ++i)
        EXPECT_NEAR(per_atm, atm.rfndx(i) * atm.t_101(i) / atm.p_101(i), 1e-7 * per_atm) << i;
    EXPECT_NEAR(1e-5 * per_atm / atm.t_101(1), atm.rfndx(1), 1e-7 * atm.rfndx(1));

    const double warm = atm.rfndx(101);
    atm.t_101(101) = 0.5 * atm.t_101(101);
    crfndx(3000.0, atm);
    EXPECT_DOUBLE_EQ(2.0 * warm, atm.rfndx(101));

    Atm101 longer = atm;
    crfndx(5000.0, longer);
    for (int i = 1; i <= nlev101; ++i) EXPECT_LT(longer.rfndx(i), atm.rfndx(i)) << i;
}

}  // namespace
}  // namespace veskal
