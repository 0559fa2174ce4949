#include "solver/expone.h"

#include <cmath>

#include "io/items.h"
#include "solver/dexpi.h"
#include "solver/sweep.h"

namespace veskal {

namespace {

// Surface kernels of level j from E1..E4 of its distance to the surface: the
// weights of its source functions in the downward flux (ek4, ek5) and the
// actinic flux (ek6, ek7) at the ground.
void surface_kernels(int j, double e1, double e2, double e3, double e4, const Thkns& thkns,
                     const Depolt& depolt, const Consts& consts, Eks& eks) {
    const double w = thkns.dtsp(j);
    if (depolt.ipol == 0) {
        eks.ek4(j) = (e2 + e4) * w;
        eks.ek5(j) = consts.sqrt2 * (e2 - e4) * w;
        eks.ek6(j) = (e1 + e3) * w;
        eks.ek7(j) = consts.sqrt2 * (e1 - e3) * w;
    } else {
        const double q21 = 2.0 * depolt.q + 1.0;
        eks.ek4(j) = (q21 * e2 + e4) * w;
        eks.ek5(j) = depolt.delp * (e2 - e4) * w;
        eks.ek6(j) = (q21 * e1 + e3) * w;
        eks.ek7(j) = depolt.delp * (e1 - e3) * w;
    }
}

}  // namespace

void build_kernels(int incp1, const Thkns& thkns, const Depolt& depolt,
                   const Consts& consts, Es& es, Eks& eks, Kmat& kmat) {
    const auto& tt = thkns.tt;
    const auto& dtsp = thkns.dtsp;
    const auto& dtts = thkns.dtts;
    double kv[ncomp + 1];  // point kernels K1..K5 of one pair of levels
    double mv[ncomp + 1];  // layer-mean kernels M1..M5 of one layer

    // Row m of the matrix holds the weights with which the source functions of
    // every level j enter the scattered source at m: each level's trapezoid
    // weight in Rayleigh depth times the kernel at the distance between the
    // two levels. The half layers that touch m take the kernel averaged over
    // the layer instead of the point kernel, singular at zero distance.
    // The kernels depend only on |tt(m) - tt(j)|, so each pair is evaluated
    // once and serves row m and row j alike.
    for (int m = 1; m <= incp1; ++m) {
        for (int c = 1; c <= ncomp; ++c) {
            for (int j = incp1 + 1; j <= nlev; ++j) kmat.kmat(j, c, m) = 0.0;
        }
    }
    for (int m = 1; m <= incp1; ++m) {
        // Levels at least two apart: point kernels
        for (int j = m + 2; j <= incp1; ++j) {
            dexpk(tt(m), tt(j), depolt, consts, es);
            for (int c = 1; c <= ncomp; ++c) kv[c] = es.es(12 + c);
            for (int c = 1; c <= ncomp; ++c) {
                kmat.kmat(j, c, m) = dtsp(j) * kv[c];
                kmat.kmat(m, c, j) = dtsp(m) * kv[c];
            }
            if (j == incp1) surface_kernels(m, es.es(7), es.es(8), es.es(9), es.es(10), thkns, depolt, consts, eks);
        }
        if (m == incp1) break;
        // The layer between m and m + 1: the point kernel for the far half of
        // each neighbour, the layer mean for the halves that touch m and m + 1
        dexpk(tt(m), tt(m + 1), depolt, consts, es);
        for (int c = 1; c <= ncomp; ++c) kv[c] = es.es(12 + c);
        if (m + 1 == incp1) surface_kernels(m, es.es(7), es.es(8), es.es(9), es.es(10), thkns, depolt, consts, eks);
        dexpk1(tt(m), tt(m + 1), depolt, consts, es);
        for (int c = 1; c <= ncomp; ++c) mv[c] = es.es(12 + c);
        for (int c = 1; c <= ncomp; ++c) {
            // Row m: its own column (the upper layer's part, added first, is
            // already there from the previous pair) and column m + 1
            const double upper = m >= 2 ? kmat.kmat(m, c, m) : 0.0;
            kmat.kmat(m, c, m) = upper + dtts(m + 1) * mv[c];
            kmat.kmat(m + 1, c, m) =
                m + 1 < incp1 ? dtts(m + 1) * mv[c] + dtts(m + 2) * kv[c] : dtts(m + 1) * mv[c];
            // Row m + 1: column m and the upper layer's part of its own column
            kmat.kmat(m, c, m + 1) =
                m >= 2 ? dtts(m) * kv[c] + dtts(m + 1) * mv[c] : 0.0 + dtts(m + 1) * mv[c];
            kmat.kmat(m + 1, c, m + 1) = dtts(m + 1) * mv[c];
        }
    }
    // The surface level itself: E1..E4 at zero distance, the unbounded E1
    // taken as 1
    surface_kernels(incp1, es.es(1), es.es(2), es.es(3), es.es(4), thkns, depolt, consts, eks);
    lay_out_sweep_kernels(incp1, kmat);
}

void expone([[maybe_unused]] int incp, int incp1, int nscan, const Thkns& thkns, const Emm& emm,
            const Depolt& depolt, const Consts& consts, const Switches& switches, Es& es,
            Eks& eks, Kmat& kmat, Io& io) {
    // Weight of each level's source along view direction k: its trapezoid
    // weight in Rayleigh depth times its slant transmission to the top (to
    // the ground when looking up)
    for (int k = 1; k <= nscan; ++k) {
        const double mu = emm.emu(k);
        for (int m = 1; m <= incp1; ++m) {
            if (switches.ldown)
                eks.extmu(m, k) = thkns.dtsp(m) * std::exp(-(thkns.tt(incp1) - thkns.tt(m)) / mu);
            else
                eks.extmu(m, k) = thkns.dtsp(m) * std::exp(-thkns.tt(m) / mu);
        }
    }
    build_kernels(incp1, thkns, depolt, consts, es, eks, kmat);
    if (switches.jprint(3) != 0) {
        write_kernel_table("(1h1,t50,'debug print out for expone',///,                   "
                           "1h ,2('  j',4x,'ek4(j)',6x,'ek5(j)',6x),//,2(1x,i3,2d12.4,3x))",
                           incp1, nscan, eks, emm, consts, io);
    }
}

void write_kernel_table(std::string_view title_fmt, int incp1, int nscan, const Eks& eks,
                        const Emm& emm, const Consts& consts, Io& io) {
    RecordItems surface;
    for (int j = 1; j <= incp1; ++j) {
        surface.add(level_number(j));
        surface.add(eks.ek4(j));
        surface.add(eks.ek5(j));
    }
    surface.write(io, 33, title_fmt);
    FArray1<double, nlev> over_mu{};
    for (int k = 1; k <= nscan; ++k) {
        const double angle = std::acos(emm.emu(k)) / consts.dtr;
        for (int j = 1; j <= incp1; ++j) over_mu(j) = eks.extmu(j, k) / emm.emu(k);
        RecordItems rows;
        rows.add(angle);
        for (int j = 1; j <= incp1; j += 10) {
            rows.add(level_number(j));
            rows.add(over_mu(j));
        }
        rows.write(io, 33,
                   "(1x,//,1x,'theta=',f6.2,' *** attenuation factors/*** ',//,  "
                   "1x,'level',5x,'extmu/mu',/,(1x,i5,3x,d12.6))");
        io.write(33, "(1x,i5,3x,d12.6)", incp1, over_mu(incp1));
    }
}

}  // namespace veskal
