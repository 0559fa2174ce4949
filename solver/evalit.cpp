#include "solver/evalit.h"

#include <cmath>

#include "solver/contrb.h"
#include "solver/intsum.h"
#include "solver/require_finite.h"
#include "solver/sumry.h"

namespace veskal {

namespace {

// Line-of-sight integrals of the six source functions along one scan
// direction; those that the line-of-sight beam correction enters, per azimuth
struct Sums {
    double s1[nazmx + 1], s4[nazmx + 1], s5[nazmx + 1], s6[nazmx + 1];
    double s2, s3;
};

// The line-of-sight sums of the closed source functions (slot 4) along scan
// direction im, with the weights extmu; with the line-of-sight direct beam
// (ipsudo 2) its correction enters the diagonal and the harmonics of each
// azimuth.
void line_of_sight(const History* z, int im, int incp1, const EvalRecords& rec, Sums& s) {
    const int nazim = rec.contrl.nazim;
    // Cleared, so that no sum of an earlier scan angle or azimuth survives
    // where this one forms none (no azimuths)
    s = Sums{};
    double s2 = 0.0, s3 = 0.0;
    for (int j = 1; j <= incp1; ++j) {
        const double w = rec.eks.extmu(j, im);
        s2 += w * z[1](4, j);
        s3 += w * z[2](4, j);
    }
    s.s2 = s2;
    s.s3 = s3;
    if (rec.in.ipsudo != 2) {
        double s1 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0;
        for (int j = 1; j <= incp1; ++j) {
            const double w = rec.eks.extmu(j, im);
            s1 += w * z[0](4, j);
            s4 += w * z[3](4, j);
            s5 += w * z[4](4, j);
            s6 += w * z[5](4, j);
        }
        for (int k = 1; k <= nazmx; ++k) {
            s.s1[k] = s1;
            s.s4[k] = s4;
            s.s5[k] = s5;
            s.s6[k] = s6;
        }
        return;
    }
    for (int k = 1; k <= nazim; ++k) {
        double s1 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0;
        for (int j = 1; j <= incp1; ++j) {
            const double w = rec.eks.extmu(j, im);
            const double c = rec.czsing.czsing(j, k, im);
            s1 += w * (z[0](4, j) + c);
            s4 += w * (z[3](4, j) + c);
            s5 += w * (z[4](4, j) + c);
            s6 += w * (z[5](4, j) + c);
        }
        s.s1[k] = s1;
        s.s4[k] = s4;
        s.s5[k] = s5;
        s.s6[k] = s6;
    }
}

// R = Psi(mu) D Psi(mu0)^T of the azimuth-independent harmonic for azimuth k
void harmonic0(const Sums& s, int k, int im, int isza, const Emm& emm, double* r) {
    const double d[4] = {s.s1[k], s.s2, s.s3, s.s4[k]};
    const double psi0t[4] = {emm.psimu0(1, isza), emm.psimu0(2, isza), emm.psimu0(3, isza), 0.0};
    const double psi[4] = {emm.psimu(1, im), emm.psimu(2, im), emm.psimu(3, im), 0.0};
    double t[4];
    matmlt(d, psi0t, t);
    matmlt(psi, t, r);
}

// Degree of linear polarisation; 0 for a zero total intensity
double degree(double il, double ir, double u, double total) {
    if (total == 0.0) return 0.0;
    return std::sqrt(u * u + (il - ir) * (il - ir)) / total;
}

// Downward diffuse flux gg and actinic flux ggp at the surface (in units of
// the solar flux through a unit area normal to the beam, divided by pi), from
// the surface sums of the closed source functions
void surface_fluxes(double gr, double gl, double hr, double hl, int isza, const EvalRecords& rec,
                    double& f1, double& f2) {
    const Emm& emm = rec.emm;
    const Depolt& dp = rec.depolt;
    Out& out = rec.out;
    if (dp.ipol == 0) {
        f1 = 0.1875 * emm.psimu0(1, isza) + 0.1875;
        f2 = 0.1875 * emm.psimu0(3, isza);
        out.gg = gr * f1 + gl * f2;
        out.ggp = hr * f1 + hl * f2;
    } else {
        f1 = (1.0 + emm.psimu0(1, isza) + dp.q) * double(0.25f) * dp.q1;
        f2 = double(0.25f) * dp.q1 * emm.psimu0(3, isza);
        out.gg = (gr * f1 + gl * f2) / dp.sdp;
        out.ggp = (hr * f1 + hl * f2) / dp.sdp;
    }
}

}  // namespace

HarmonicWeights harmonic_weights(int im, int isza, const Emm& emm, const Depolt& dp) {
    // With the pure Rayleigh matrix the squared cosines are taken from the
    // angle tables, which hold them
    const bool pure = dp.ipol == 0;
    HarmonicWeights hw;
    hw.mu = emm.emu(im);
    hw.f = pure ? 1.0 : dp.q2;
    hw.c0 = pure ? double(0.09375f) : double(0.125f) * dp.q1 / dp.sdp;
    const double mu0 = emm.emu0(isza);
    const double mu2 = pure ? emm.psimu(1, im) : hw.mu * hw.mu;
    const double mu02 = pure ? emm.psimu0(1, isza) : mu0 * mu0;
    hw.as = mu2 - 1.0;
    hw.bs = mu02 - 1.0;
    hw.atb = hw.as * hw.bs;
    hw.absq = std::sqrt(hw.atb) * mu0;
    return hw;
}

namespace {

// The evaluation shared by evalit (full: Stokes components, harmonic
// integrals, albedo combination) and eva1pol (one state, recorded as
// evaluation itz).
void evaluate(History* z, int isza, int incp1, int itz, bool full, EvalRecords& rec) {
    const Contrl& contrl = rec.contrl;
    const Emm& emm = rec.emm;
    const Depolt& dp = rec.depolt;
    const Eks& eks = rec.eks;
    const Switches& sw = rec.switches;
    Out& out = rec.out;
    Io& io = rec.io;
    const bool dbg1 = full && sw.jprint(1) == 1;
    const bool dbg4 = sw.jprint(4) == 1;
    const bool dbg4s = !full && dbg4;  // eva1pol's own lines
    const int nazim = contrl.nazim;
    const bool keep = !full && itz >= 1 && itz <= nevmx;  // room in the evaluation history

    if (dbg1) {
        io.write(33, "(1h1,t5,'debug print out from evalit',10x, 'source functions(extrapolated) integrated over', "
                     "1x,'optical thickness',///, 1x,'imu',2x,'theta',5x,'zma1 ',9x,'zma2 ',9x,'zma3 ',9x, "
                     "'zma4 ',9x,' ej1 ',9x,' ej2 ',//)");
    }

    // Sums of the source functions weighted by the surface kernels: the
    // downward (g) and actinic (h) fluxes of the l and r components
    double gr = 0.0, gl = 0.0, hr = 0.0, hl = 0.0;
    for (int j = 1; j <= incp1; ++j) {
        gr += eks.ek4(j) * z[0](4, j) + eks.ek5(j) * z[2](4, j);
        gl += eks.ek4(j) * z[1](4, j) + eks.ek5(j) * z[3](4, j);
        hr += eks.ek6(j) * z[0](4, j) + eks.ek7(j) * z[2](4, j);
        hl += eks.ek6(j) * z[1](4, j) + eks.ek7(j) * z[3](4, j);
    }

    const double mu0 = emm.emu0(isza);

    Sums s;
    for (int im = 1; im <= contrl.nscan; ++im) {
        const HarmonicWeights hw = harmonic_weights(im, isza, emm, dp);
        const double mu = hw.mu, f = hw.f, c0 = hw.c0;
        line_of_sight(z, im, incp1, rec, s);
        if (dbg4s) {
            io.write(33, "('debug eva1pol. level zma1top zma1 tmu')");
            double run = 0.0;
            for (int j = 1; j <= incp1; ++j) {
                const double w = eks.extmu(j, im);
                const double c = rec.in.ipsudo == 2 ? rec.czsing.czsing(j, 1, im) : 0.0;
                run += rec.in.ipsudo == 2 ? w * (z[0](4, j) + c) : w * z[0](4, j);
                io.write(33, "(i4,1P3e12.4)", j, run, z[0](4, j), w);
            }
        }
        if (full) {
            for (int k = 1; k <= nazim; ++k) {
                rec.czfunc.ej1top(im, k) = f * s.s5[k];
                rec.czfunc.ej2top(im, k) = f * s.s6[k];
            }
        }
        if (dbg4) io.write(33, "('debug evalit..ipol,ej1top,ej1top',i2,1x,1p2e12.4)", dp.ipol, s.s5[1], s.s6[1]);

        // Azimuth-independent harmonic: c0 Psi(mu) D Psi(mu0)^T summed into
        // its l (first row) and r (second row) components
        double r[4] = {0.0, 0.0, 0.0, 0.0};
        double eil[nazmx + 1], eir[nazmx + 1];
        for (int k = 1; k <= nazim; ++k) {
            if (rec.in.ipsudo == 2 || k == 1) harmonic0(s, k, im, isza, emm, r);
            eil[k] = c0 * (r[0] + r[1]) / mu;
            eir[k] = c0 * (r[2] + r[3]) / mu;
            out.ei0(im, k) = c0 * (r[0] + r[1] + r[2] + r[3]) / mu;
            if (dbg1) {
                io.write(33, "('im,emu,d1,d2,d3,d4',i3,1x,5f8.4)", im, mu, r[0], r[1], r[2], r[3]);
                io.write(33, "('evalitpol..im,emu,ei0,eil,eir',1x,i2,1x,4f8.5)", im, mu, out.ei0(im, k), eil[k],
                         eir[k]);
            }
        }

        // Angle factors of the azimuth-dependent harmonics
        const double as = hw.as, bs = hw.bs, atb = hw.atb, absq = hw.absq;
        if (dbg1) {
            const double atmu = as * mu0;
            io.write(33, "('ipol,as,bs,atb,absq,atmu'/3i2,1x,1p5e12.4)", dp.ipol, im, isza, as, bs, atb, absq, atmu);
        }

        // First (m = 1) and second (m = 2) harmonics of the Rayleigh phase
        // matrix (Chandrasekhar 1950, ch. I, eq. 220): I_l takes the m = 1
        // term, both I_l and I_r the m = 2 term, and U both. U2 carries
        // -3/16 (1 - mu0^2) mu sin(2 phi): the factor that the m = 1 term and
        // the phase matrix imply, twice the -3/32 that would make the degree
        // of polarisation wrong at every azimuth but 0, 90 and 180 degrees.
        for (int k = 1; k <= nazim; ++k) {
            double ei1 = double(-0.375f) * f * absq * emm.cosphi(k) * s.s5[k];
            const double ei2 = double(0.09375f) * f * atb * emm.cos2phi(k) * s.s6[k] / mu;
            out.ei1(im, k) = rec.switches.ldown ? -ei1 : ei1;
            out.ei2(im, k) = ei2;
            ei1 = out.ei1(im, k);
            if (full) {
                out.totint(im, k) = out.ei0(im, k) + ei1 + ei2;
                const double u1 = double(0.375f) * f * absq * emm.msinphi(k) * s.s5[k] / mu;
                double u2 = -0.1875 * f * bs * emm.msin2phi(k) * s.s6[k];
                if (rec.switches.ldown) u2 = -u2;
                const double l2 = double(0.09375f) * f * (mu * mu) * bs * emm.cos2phi(k) * s.s6[k] / mu;
                const double r2 = double(-0.09375f) * f * bs * emm.cos2phi(k) * s.s6[k] / mu;
                rec.buff3.eitl0(im, k) = ei1 + eil[k] + l2;
                rec.buff3.eitr0(im, k) = eir[k] + r2;
                rec.buff3.eitu(im, k) = u2 + u1;
                if (dbg1) {
                    const double pol = degree(rec.buff3.eitl0(im, k), rec.buff3.eitr0(im, k), rec.buff3.eitu(im, k),
                                              out.totint(im, k));
                    io.write(33, "('evalitpol...im,k,ei0,ei1,ei2,totint,pol'/ 2i4,1p5e11.3)", im, k, out.ei0(im, k),
                             ei1, ei2, out.totint(im, k), pol);
                    io.write(33, "(8x,1p3e11.3)", rec.buff3.eitl0(im, k), rec.buff3.eitr0(im, k),
                             rec.buff3.eitu(im, k));
                }
            } else {
                out.totint(im, k) = ei2 + ei1 + out.ei0(im, k);
                if (keep) {
                    rec.buff2.e0za(itz, im, k) = out.ei0(im, k);
                    rec.buff2.ez1(itz, im, k) = ei1;
                    rec.buff2.ez2(itz, im, k) = ei2;
                }
                if (dbg4 && im == 1) {
                    io.write(33, "('sub eva1pol.itz,im,emu,eizero,e0za',2i5,1x,3f8.5)", itz, im, mu, out.ei0(im, k),
                             out.ei0(im, k));
                }
                if (dbg4)
                    io.write(33, "('eva1.itz,im,k,ez0,ez1,ez2,tot',3i4,4f9.4)", itz, im, k, out.ei0(im, k), ei1, ei2,
                             out.totint(im, k));
            }
        }
        if (dbg1) {
            io.write(33, "(1x,i3,2x,f5.2,2x,d12.6,2x,d12.6,2x,d12.6,2x,d12.6, 2x,d12.6,2x,d12.6)", im, contrl.scan(im),
                     s.s1[1], s.s2, s.s3, s.s4[1], s.s5[1], s.s6[1]);
        }
    }
    if (dbg1) io.write(33, "(///,1x,'gl= ',d12.6,/,1x,'gr= ',d12.6)", gl, gr);

    double f1 = 0.0, f2 = 0.0;
    surface_fluxes(gr, gl, hr, hl, isza, rec, f1, f2);
    if (dbg1) {
        io.write(33, "('gl,gr,f1,f2,gg,q',6f8.4)", gl, gr, f1, f2, out.gg, dp.q);
        io.write(33, "(1x,'admatx 1-3',3f8.4)", emm.psimu0(1, isza), emm.psimu0(2, isza), emm.psimu0(3, isza));
    }
    if (!full) {
        if (keep) rec.buff2.ggz(itz) = out.gg;
        if (dbg4) {
            io.write(33, "('eva1pol...gl,gr,f1,f2,gg',5f8.4)", gl, gr, f1, f2, out.gg);
            double e0za[nscanmx];
            for (int im = 1; im <= contrl.nscan; ++im) e0za[im - 1] = keep ? rec.buff2.e0za(itz, im, 1) : out.ei0(im, 1);
            io.write(33, "('e0za',1p6e11.3)", std::span<const double>(e0za, std::size_t(contrl.nscan)));
            io.write(33, "('ggz',1pe11.3)", out.gg);
        }
    }
}

}  // namespace

void evalit(History* z, int isza, int incp1, EvalRecords& rec) {
    for (int f = 0; f < 6; ++f) close_history(z[f], incp1, rec.in.itmax, rec.switches.lnoextrap);
    evaluate(z, isza, incp1, 0, true, rec);

    // The angle's results are checked before any file receives them
    const Contrl& c = rec.contrl;
    const Out& out = rec.out;
    const double wl = rec.atmos.wavlen;
    const double* sza = &c.theta(isza);
    for (int k = 1; k <= c.nscan; ++k) {
        for (int l = 1; l <= c.nazim; ++l) {
            require_finite(rec.io, "intensity ei0", k, l, out.ei0(k, l), wl, sza);
            require_finite(rec.io, "total intensity", k, l, out.totint(k, l), wl, sza);
            require_finite(rec.io, "first-harmonic source integral", k, l, rec.czfunc.ej1top(k, l), wl, sza);
            require_finite(rec.io, "second-harmonic source integral", k, l, rec.czfunc.ej2top(k, l), wl, sza);
        }
    }
    require_finite(rec.io, "direct solar flux at the ground", 0, 0, out.fs, wl, sza);
    require_finite(rec.io, "diffuse flux at the ground", 0, 0, out.gg, wl, sza);
    require_finite(rec.io, "actinic diffuse flux at the ground", 0, 0, out.ggp, wl, sza);

    // The ground's contribution for every albedo, wanted by the summary rows,
    // the iteration file and the debug tables of the angle (tbprnt). The
    // debug tables are a reason of their own: without it they would list the
    // reflected and total intensities of no angle at all (zeros, or those of
    // an earlier run state) whenever the summary and iteration files are off.
    // Formed for the debug tables alone, it writes no debug lines of its own.
    const bool wanted = rec.switches.jprint(9) == 1 || rec.switches.write_iter_file;
    if (wanted || rec.switches.jprint(8) == 1) {
        intsum(isza, rec, wanted);
        const Buff4& b4 = rec.buff4;
        for (int a = 1; a <= c.nalb; ++a) {
            for (int l = 1; l <= c.nazim; ++l) {
                for (int k = 1; k <= c.nscan; ++k) {
                    require_finite(rec.io, "intensity I_l with the ground", k, l, b4.eittl(k, l, a), wl, sza);
                    require_finite(rec.io, "intensity I_r with the ground", k, l, b4.eittr(k, l, a), wl, sza);
                    require_finite(rec.io, "intensity with the ground", k, l, b4.eitotz(k, l, a), wl, sza);
                    require_finite(rec.io, "polarisation with the ground", k, l, b4.polz(k, l, a), wl, sza);
                }
            }
        }
        if (rec.switches.jprint(9) == 1) sumry(rec.io, isza, rec.atmos, rec.contrl, rec.buff4);
    }
    if (rec.switches.lcontrb) {
        contrb(z, isza, incp1, rec);
        for (int k = 1; k <= c.nscan; ++k)
            for (int l = 1; l <= c.nazim; ++l)
                for (int n = 1; n <= incp1; ++n)
                    require_finite(rec.io, "contribution function", k, l, rec.ccontrb.ccontrb(n, k, l), wl, sza);
    }
}

void eva1pol(History* z, int isza, int incp1, int itz, EvalRecords& rec) {
    if (itz <= rec.in.itmax + 1) {
        for (int f = 0; f < 6; ++f)
            for (int i = 1; i <= incp1; ++i) z[f](4, i) = z[f](1, i);
    } else {
        for (int f = 0; f < 6; ++f) close_history(z[f], incp1, rec.in.itmax, rec.switches.lnoextrap);
    }
    evaluate(z, isza, incp1, itz, false, rec);
}

}  // namespace veskal
