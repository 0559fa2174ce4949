#include "solver/intsum.h"

#include <cmath>

namespace veskal {

void intsum(int isza, EvalRecords& rec, bool write_debug) {
    const Contrl& contrl = rec.contrl;
    const Out& out = rec.out;
    const auto& refdir = rec.crefdir.refdir;
    Totals& tot = rec.totals;
    Buff4& b4 = rec.buff4;
    const bool dbg = write_debug && rec.switches.jprint(1) == 1;
    Io& io = rec.io;

    // The light reaching the ground, direct (fs) and diffuse (gg), reflected
    // with all orders of ground-atmosphere reflection summed by qr =
    // A/(1 - sb A), and carried to the view direction by the direct (refdir)
    // and diffuse (tnstr) transmission. The directly transmitted part is
    // unpolarised and splits equally between l and r.
    double tsurfl[nscanmx + 1], tsurfr[nscanmx + 1];
    for (int a = 1; a <= contrl.nalb; ++a) {
        tot.ttqr(a) = (out.fs + out.gg) * out.qr(a);
        for (int j = 1; j <= contrl.nscan; ++j) {
            tsurfl[j] = (out.tnstrl(j) + double(0.5f) * refdir(j)) * (out.gg + out.fs);
            tsurfr[j] = (double(0.5f) * refdir(j) + out.tnstrr(j)) * (out.gg + out.fs);
            if (dbg) {
                io.write(33, "('intsum...fs,gg,refdir,tnstr(j),tt,temp',6f8.4)", out.fs, out.gg, refdir(j),
                         out.tnstr(j), (out.tnstr(j) + refdir(j)) * (out.gg + out.fs), tsurfl[j] + tsurfr[j]);
            }
            tot.ristar(j, a) = (out.tnstr(j) + refdir(j)) * tot.ttqr(a);
        }
    }
    for (int j = 1; j <= contrl.nscan; ++j)
        for (int k = 1; k <= contrl.nazim; ++k)
            for (int a = 1; a <= contrl.nalb; ++a) tot.eitot(j, k, a) = out.totint(j, k) + tot.ristar(j, a);

    for (int j = 1; j <= contrl.nscan; ++j) {
        for (int k = 1; k <= contrl.nazim; ++k) {
            for (int a = 1; a <= contrl.nalb; ++a) {
                const double il = out.qr(a) * tsurfl[j] + rec.buff3.eitl0(j, k);
                const double ir = out.qr(a) * tsurfr[j] + rec.buff3.eitr0(j, k);
                const double u = rec.buff3.eitu(j, k);
                b4.eittl(j, k, a) = il;
                b4.eittr(j, k, a) = ir;
                b4.eitotz(j, k, a) = il + ir;
                // Signed degree of linear polarisation, positive when the
                // component perpendicular to the meridian plane dominates (the
                // ground adds no U); a zero total intensity has none
                const double total = il + ir;
                double pol = total == 0.0 ? 0.0 : std::sqrt((il - ir) * (il - ir) + u * u) / total;
                if (il > ir) pol = -pol;
                b4.polz(j, k, a) = pol;
                if (dbg) {
                    io.write(33, "('intsum...eittl,eittr,eitu',3f9.5)", il, ir, u);
                    io.write(33, "('im,jaz,kalb,tnstrl,tnstrr,qr,ttl,ttr,eitotz,polz'/ 3i4,7f9.5)", j, k, a,
                             out.tnstrl(j), out.tnstrr(j), out.qr(a), tsurfl[j], tsurfr[j], total, pol);
                }
            }
        }
    }

    if (dbg) {
        const double pi = rec.consts.pi;
        io.write(33, "('theta0','theta',t15,'i0',t25,'i1',t35,'i2',t45,'t', t55,'sb',t65,'rho',t73,'ipol'/)");
        for (int j = 1; j <= contrl.nscan; ++j) {
            io.write(33, "(2f5.0,1x,6f10.5,1x,i3)", contrl.theta(isza), contrl.scan(j), out.ei0(j, 1) / pi,
                     out.ei1(j, 1) / pi, out.ei2(j, 1) / pi, (out.tnstr(j) + refdir(j)) * (out.gg + out.fs) / pi,
                     out.sb, rec.depolt.rhon, rec.depolt.ipol);
        }
        io.write(33, "(/ )");
    }
}

}  // namespace veskal
