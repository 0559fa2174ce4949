#include "solver/reflex.h"

#include <cmath>

#include "io/items.h"
#include "solver/require_finite.h"
#include "solver/sweep.h"

namespace veskal {

namespace {

// The sums of the surface problem's closed source functions: sb and sbp into
// out, and for each scan angle the l (row1) and r (row2) components of the
// diffuse transmission, Psi(mu) times the line-of-sight integrals.
struct Transmission {
    double row1, row2, c2;
};

double sum_c(const ReflexRecords& rec) {
    return rec.depolt.ipol == 0 ? double(0.375f) : rec.depolt.q12s;
}

void albedo_sums(const History& zst1, const History& zst2, int incp1, ReflexRecords& rec) {
    // Reflectance of the atmosphere for isotropic light from below: the
    // downward flux (ek4, ek5) and the actinic flux (ek6, ek7) that the
    // scattered source sends back to the ground
    const Eks& eks = rec.eks;
    double sb = 0.0, sbp = 0.0;
    for (int j = 1; j <= incp1; ++j) {
        sb += eks.ek4(j) * zst1(4, j) + eks.ek5(j) * zst2(4, j);
        sbp += eks.ek6(j) * zst1(4, j) + eks.ek7(j) * zst2(4, j);
    }
    const double c = sum_c(rec);
    rec.out.sb = c * sb;
    rec.out.sbp = c * sbp;
}

Transmission transmission(const History& zst1, const History& zst2, int incp1, int im, bool dbg,
                          ReflexRecords& rec) {
    const Emm& emm = rec.emm;
    double t1 = 0.0, t2 = 0.0;
    for (int j = 1; j <= incp1; ++j) {
        const double w = rec.eks.extmu(j, im);
        t1 += w * zst1(4, j);
        t2 += w * zst2(4, j);
    }
    const double mu = emm.emu(im);
    Transmission t;
    t.row1 = emm.psimu(1, im) * t1 + emm.psimu(2, im) * t2;
    t.row2 = emm.psimu(3, im) * t1;
    if (dbg) {
        rec.io.write(33, "('evalrf',9f8.5)", t1, t2, emm.psimu(1, im), emm.psimu(2, im), emm.psimu(3, im), mu,
                     t.row2, t.row1, t.row1 + t.row2);
    }
    t.c2 = rec.depolt.ipol == 0 ? 0.1875 : double(0.25f) * rec.depolt.q1 / rec.depolt.sdp;
    return t;
}

}  // namespace

void reflex(int itmax, const Kmat& kmat, int incp1, ReflexRecords& rec) {
    const Eks& eks = rec.eks;
    const Thkns& thkns = rec.thkns;
    const bool record = rec.switches.write_iter_file;
    // The history starts at 0: with fewer than three sweeps the slots left
    // unwritten are listed by the debug table, and must not show the sweeps
    // of an earlier wavelength
    History hist[2]{}, sweep[2];
    double cur[2][nlev], src[2][nlev];

    // First order: the isotropic ground source seen at each level, the
    // surface kernels per unit Rayleigh-depth weight
    for (int i = 1; i <= incp1; ++i) {
        src[0][i - 1] = eks.ek4(i) / thkns.dtsp(i);
        src[1][i - 1] = eks.ek5(i) / thkns.dtsp(i);
        for (int f = 0; f < 2; ++f) {
            cur[f][i - 1] = src[f][i - 1];
            sweep[f](1, i) = cur[f][i - 1];
            hist[f](1, i) = cur[f][i - 1];
        }
    }
    int itz = 1;
    if (record) eva2pol(sweep[0], sweep[1], incp1, itz, rec);

    int slot = 1;
    for (int it = 1; it <= itmax; ++it) {
        sweep_surface(kmat, src, incp1, cur);
        if (record)
            for (int f = 0; f < 2; ++f)
                for (int i = 1; i <= incp1; ++i) sweep[f](1, i) = cur[f][i - 1];
        if (it >= itmax - 2) {
            for (int f = 0; f < 2; ++f)
                for (int i = 1; i <= incp1; ++i) hist[f](slot, i) = cur[f][i - 1];
            ++slot;
        }
        itz = it + 1;
        if (record) eva2pol(sweep[0], sweep[1], incp1, itz, rec);
    }
    ++itz;
    if (record) eva2pol(hist[0], hist[1], incp1, itz, rec);
    evalrf(hist[0], hist[1], incp1, rec);
}

void evalrf(History& zst1, History& zst2, int incp1, ReflexRecords& rec) {
    close_history(zst1, incp1, rec.in.itmax, rec.switches.lnoextrap);
    close_history(zst2, incp1, rec.in.itmax, rec.switches.lnoextrap);
    const bool dbg = rec.switches.jprint(2) == 1;
    Out& out = rec.out;
    Io& io = rec.io;

    albedo_sums(zst1, zst2, incp1, rec);
    // The surface problem's results are checked before any file receives them
    require_finite(io, "reflectance for light from below (sb)", 0, 0, out.sb, rec.atmos.wavlen, nullptr);
    require_finite(io, "actinic reflectance for light from below (sbp)", 0, 0, out.sbp, rec.atmos.wavlen, nullptr);
    io.write(23, "('evalrf..sb,ipol',1pe12.4,i5)", out.sb, rec.depolt.ipol);
    if (dbg) io.write(33, "('evalrf..sb,ipol',1pe12.4,i5)", out.sb, rec.depolt.ipol);

    // Diffuse transmission of the ground's light to the top along each view
    // direction, with its l and r parts
    for (int im = 1; im <= rec.contrl.nscan; ++im) {
        const Transmission t = transmission(zst1, zst2, incp1, im, dbg, rec);
        const double mu = rec.emm.emu(im);
        out.tnstr(im) = t.c2 * (t.row1 + t.row2) / mu;
        out.tnstrl(im) = t.c2 * t.row1 / mu;
        out.tnstrr(im) = t.c2 * t.row2 / mu;
        require_finite(io, "diffuse transmission from the ground", im, 0, out.tnstr(im), rec.atmos.wavlen, nullptr);
    }
    // All orders of reflection between the ground and the atmosphere:
    // A + A (sb A) + A (sb A)^2 + ... = A/(1 - sb A)
    for (int a = 1; a <= rec.contrl.nalb; ++a) out.qr(a) = rec.contrl.alb(a) / (1.0 - out.sb * rec.contrl.alb(a));

    if (dbg) {
        io.write(33, "(1h1,t50,'debug printout for evalrf',///,25x, 'zst1(i=1,4)',47x,'zst2(i=1,4)')");
        RecordItems levels;
        for (int j = 1; j <= incp1; ++j) {
            levels.add(level_number(j));
            levels.add(std::span<const double>(zst1.col(j), 4));
            levels.add(std::span<const double>(zst2.col(j), 4));
        }
        levels.write(io, 33, "(2x,i3,4e13.5,5x,4e13.5)");
        io.write(33, "(///,2x,'imu',20x,'tnstr(j)')");
        RecordItems rows;
        for (int im = 1; im <= rec.contrl.nscan; ++im) {
            rows.add(level_number(im));
            rows.add(rec.contrl.scan(im));
            rows.add(out.tnstr(im));
        }
        rows.write(io, 33, "(5x,'theta.',5x,'tnstr(k)',//,(1x,i2,3x,f6.2,2x,d12.6))");
        io.write(33, "(///,' sb=',e15.5)", out.sb);
    }
}

void eva2pol(History& zst1, History& zst2, int incp1, int itz, ReflexRecords& rec) {
    if (itz <= rec.in.itmax + 1) {
        for (int i = 1; i <= incp1; ++i) {
            zst1(4, i) = zst1(1, i);
            zst2(4, i) = zst2(1, i);
        }
    } else {
        close_history(zst1, incp1, rec.in.itmax, rec.switches.lnoextrap);
        close_history(zst2, incp1, rec.in.itmax, rec.switches.lnoextrap);
    }
    const bool dbg = rec.switches.jprint(4) == 1;
    Out& out = rec.out;
    // Evaluations beyond the history's capacity are formed but not kept
    const bool keep = itz >= 1 && itz <= nevmx;
    albedo_sums(zst1, zst2, incp1, rec);
    if (keep) rec.buff1.sbtnz(itz, 1) = out.sb;
    if (dbg) rec.io.write(33, "('eva2pol...itz,itmax,ipol,sb',3i5,1pe12.4)", itz, rec.in.itmax, rec.depolt.ipol, out.sb);
    for (int im = 1; im <= rec.contrl.nscan; ++im) {
        const Transmission t = transmission(zst1, zst2, incp1, im, dbg, rec);
        out.tnstr(im) = t.c2 * (t.row2 + t.row1) / rec.emm.emu(im);
        if (keep) rec.buff1.sbtnz(itz, 1 + im) = out.tnstr(im);
    }
}

}  // namespace veskal
