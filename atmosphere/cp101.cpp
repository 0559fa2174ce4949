#include "atmosphere/cp101.h"

#include <cmath>

namespace veskal {

void cp101(Atm101& atm_101) {
    // p = 10^((i - 101)/20), held in single precision: the level pressures of
    // the tables are single-precision values, widened to double for storage.
    for (int i = 1; i <= nlev101; ++i) {
        const float e = float(i - 101) / 20.0f;
        const float p = std::pow(10.0f, e);
        atm_101.p_101(i) = double(p);
        atm_101.p_101lg(i) = std::log(atm_101.p_101(i));
    }
}

}  // namespace veskal
