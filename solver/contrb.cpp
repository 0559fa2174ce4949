#include "solver/contrb.h"

#include "solver/evalit.h"

namespace veskal {

void contrb(const History* z, int isza, int incp1, EvalRecords& rec) {
    const Contrl& contrl = rec.contrl;
    const Emm& emm = rec.emm;
    const Eks& eks = rec.eks;
    const Out& out = rec.out;
    const bool los = rec.in.ipsudo == 2;
    const bool ldown = rec.switches.ldown;

    // Pressure of each level and the pressure span of its trapezoid cell: the
    // quadrature weight dtsp of level j covers half the Rayleigh depth from
    // level j - 1 to level j + 1, so the cell spans half that pressure
    // interval: p(2)/2 at the top (where p is 0), (p(j + 1) - p(j - 1))/2
    // inside, (p(incp1) - p(incp))/2 at the surface. The surface level lies
    // at the surface pressure pnot, not at the model-grid pressure that
    // plev keeps there. Dividing each level's share of the intensity by its
    // cell's span in ln p (dp/p) makes the values integrate over ln p to 1.
    double p[nlev + 2];
    for (int j = 1; j < incp1; ++j) p[j] = rec.thkns.plev(j);
    p[incp1] = rec.atmos.pnot;
    double dp[nlev + 1];
    dp[1] = p[2] / 2.0;
    for (int j = 2; j < incp1; ++j) dp[j] = (p[j + 1] - p[j - 1]) / 2.0;
    dp[incp1] = (p[incp1] - p[incp1 - 1]) / 2.0;

    const double psi0t[4] = {emm.psimu0(1, isza), emm.psimu0(2, isza), emm.psimu0(3, isza), 0.0};
    for (int im = 1; im <= contrl.nscan; ++im) {
        const HarmonicWeights hw = harmonic_weights(im, isza, emm, rec.depolt);
        const double psi[4] = {emm.psimu(1, im), emm.psimu(2, im), emm.psimu(3, im), 0.0};
        // Level factors of the first and second harmonics; the first changes
        // sign when looking up from the ground
        const double a1 = double(-0.375f) * hw.f * hw.absq;
        const double a2 = double(0.09375f) * hw.f * hw.atb;
        for (int k = 1; k <= contrl.nazim; ++k) {
            const double tot = out.totint(im, k);
            const double cphi = emm.cosphi(k), c2phi = emm.cos2phi(k);
            for (int j = 1; j <= incp1; ++j) {
                // No intensity, no contribution: 0 rather than 0/0
                if (tot == 0.0) {
                    rec.ccontrb.ccontrb(j, im, k) = 0.0;
                    continue;
                }
                const double c = los ? rec.czsing.czsing(j, k, im) : 0.0;
                // The level-j integrands of ei0, ei1 and ei2: weighted by
                // extmu and summed over the levels they give totint
                const double d[4] = {z[0](4, j) + c, z[1](4, j), z[2](4, j), z[3](4, j) + c};
                double t[4], r[4];
                matmlt(d, psi0t, t);
                matmlt(psi, t, r);
                const double term0 = hw.c0 * (r[0] + r[1] + r[2] + r[3]) / hw.mu;
                double term1 = a1 * cphi * (z[4](4, j) + c);
                if (ldown) term1 = -term1;
                const double term2 = a2 * c2phi * (z[5](4, j) + c) / hw.mu;
                rec.ccontrb.ccontrb(j, im, k) = eks.extmu(j, im) / dp[j] * p[j] / tot * (term2 + term0 + term1);
            }
        }
    }
}

}  // namespace veskal
