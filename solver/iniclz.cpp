#include "solver/iniclz.h"

#include <cmath>

namespace veskal {

void iniclz(Consts& consts, Es& es) {
    // Held exactly as written: several differ in the last bits from the
    // correctly rounded value of their formula, and every printed result
    // depends on them at the last digits.
    consts.pi = 3.1415926535;
    consts.dtr = 0.017453292519444445;
    consts.dtr2 = 0.017453292519444445;
    consts.pio2 = 1.57079632675;
    consts.r = 6378.145;
    consts.rinv = 0.00015678539763520585;
    consts.sqrt2 = 1.414213562373095;
    consts.c3o4r2 = 0.5303300858899106;
    consts.c14o15 = 0.9333333333;
    consts.c28o15 = 1.8666666667;
    consts.pscaleforg = 0.0010896585135646807;
    // Held in single precision
    consts.xloschmidt = double(2.686754e19f);
    consts.eps = double(1e-6f);

    // Factors 1/n of the exponential-integral recurrence, which are also
    // E1..E6 at zero distance with the unbounded E1 taken as 1
    es.es(1) = 1.0;
    for (int n = 1; n <= 5; ++n) es.es(n + 1) = 1.0 / n;
}

void iniclz1(Depolt& depolt) {
    // Every reader of these constants takes the depolarised forms for any
    // ipol other than 0, so they are derived for every such value (not only
    // for 1): otherwise an ipol of 2 would divide by the zero sdp.
    if (depolt.ipol == 0) return;
    // Depolarised Rayleigh phase matrix (Chandrasekhar 1950, sec. 17; Hansen
    // and Travis 1974, eq. 2.15): q2 is the weight of the Rayleigh part,
    // (1 - rho)/(1 + rho/2), and q the isotropic admixture of the factorised matrix.
    const double rho = depolt.rhon;
    depolt.gama = rho / (2.0 - rho);
    depolt.q = 2.0 * depolt.gama / (1.0 - depolt.gama);
    depolt.sdp = depolt.q + 1.0;
    depolt.q2 = (1.0 - depolt.gama) / (2.0 * depolt.gama + 1.0);
    depolt.q1 = 0.75 * depolt.q2;
    depolt.delp = std::sqrt(3.0 * depolt.q + 2.0);
    depolt.q12s = depolt.q1 / (2.0 * depolt.sdp);
}

void emmat(int nscan, int nthet, int naz, const FArray1<double, nthetmx>& theta,
           const FArray1<double, nscanmx>& scan, const FArray1<double, nazmx>& azm,
           const Depolt& depolt, const Consts& consts, Emm& emm) {
    const bool pure = depolt.ipol == 0;
    // Transposed factor matrix of the sun, Psi(mu0)^T = [[mu0^2 + q, q + 1], [delp (1 - mu0^2), 0]]
    for (int j = 1; j <= nthet; ++j) {
        const double mu0 = std::cos(theta(j) * consts.dtr);
        emm.emu0(j) = mu0;
        if (pure) {
            emm.psimu0(1, j) = mu0 * mu0;
            emm.psimu0(2, j) = 1.0;
            emm.psimu0(3, j) = consts.sqrt2 * (1.0 - mu0 * mu0);
        } else {
            emm.psimu0(1, j) = mu0 * mu0 + depolt.q;
            emm.psimu0(2, j) = depolt.q + 1.0;
            emm.psimu0(3, j) = depolt.delp * (1.0 - mu0 * mu0);
        }
    }
    // Factor matrix of the view direction, Psi(mu) = [[mu^2 + q, delp (1 - mu^2)], [q + 1, 0]]
    for (int k = 1; k <= nscan; ++k) {
        const double mu = std::cos(scan(k) * consts.dtr);
        emm.emu(k) = mu;
        if (pure) {
            emm.psimu(1, k) = mu * mu;
            emm.psimu(2, k) = consts.sqrt2 * (1.0 - mu * mu);
            emm.psimu(3, k) = 1.0;
        } else {
            emm.psimu(1, k) = mu * mu + depolt.q;
            emm.psimu(2, k) = depolt.delp * (1.0 - mu * mu);
            emm.psimu(3, k) = depolt.q + 1.0;
        }
    }
    // Azimuthal harmonics of the relative azimuth
    for (int l = 1; l <= naz; ++l) {
        const double x = consts.dtr * azm(l);
        emm.msinphi(l) = std::sin(-x);
        emm.msin2phi(l) = std::sin(-2.0 * x);
        emm.cosphi(l) = std::cos(x);
        emm.cos2phi(l) = std::cos(2.0 * x);
    }
}

}  // namespace veskal
