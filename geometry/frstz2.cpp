#include "geometry/frstz2.h"

#include <cmath>

namespace veskal {

void frstz2(FArray1<double, nlev>& trbeam, double sza, double& fs, int incp1,
            const Thkns& thkns, const Consts& consts) {
    // A sun exactly on the horizon: cos(90 dtr) would be a tiny positive
    // value, since dtr is slightly below the exact factor
    const double mu0 = sza == 90.0 ? 0.0 : std::cos(sza * consts.dtr);
    // Beer-Lambert attenuation along the slant path, exp(-tau/mu0); with the
    // sun on the horizon only the top level (depth 0) sees it
    for (int i = 1; i <= incp1; ++i) {
        if (mu0 == 0.0)
            trbeam(i) = thkns.tt(i) == 0.0 ? 1.0 : 0.0;
        else
            trbeam(i) = std::exp(-thkns.tt(i) / mu0);
    }
    fs = mu0 * trbeam(incp1);
}

}  // namespace veskal
