#include "solver/itrate.h"

#include <cmath>

#include "io/items.h"
#include "solver/evalit.h"
#include "solver/sweep.h"

namespace veskal {

void geopro(double* x) {
    // Aitken's delta-squared limit of a geometric sequence
    const double d1 = x[1] - x[0];
    const double d2 = x[2] - x[1];
    if (std::fabs(d1 - d2) > 1e-9)
        x[3] = x[1] + d1 * d2 / (d1 - d2);
    else
        x[3] = x[2];
}

void matmlt(const double* a, const double* b, double* c) {
    c[0] = a[0] * b[0] + a[1] * b[2];
    c[1] = a[0] * b[1] + a[1] * b[3];
    c[2] = a[2] * b[0] + a[3] * b[2];
    c[3] = a[2] * b[1] + a[3] * b[3];
}

void close_history(History& x, int incp1, int itmax, bool lnoextrap) {
    if (itmax >= 3 && !lnoextrap) {
        for (int i = 1; i <= incp1; ++i) geopro(x.col(i));
        return;
    }
    // Without extrapolation slot 4 is the last sweep stored
    const int n = itmax < 1 ? 1 : (itmax > 3 ? 3 : itmax);
    for (int i = 1; i <= incp1; ++i) x(4, i) = x(n, i);
}

namespace {

void write_source_table(Io& io, std::string_view fmt, const History* h, int slot, int incp1) {
    RecordItems items;
    for (int i = 1; i <= incp1; ++i) {
        items.add(level_number(i));
        for (int f = 0; f < 6; ++f) items.add(h[f](slot, i));
    }
    items.write(io, 33, fmt);
}

}  // namespace

void itrate(const FArray1<double, nlev>& trbeam, int incp1, int itmax, int isza,
            const Kmat& kmat, EvalRecords& rec) {
    const bool record = rec.switches.write_iter_file || rec.switches.jprint(4) == 1;
    // Iterate history and sweep record of zma1, zma2, zma3, zma4, ej1, ej2
    History hist[6], sweep[6];
    // The current iterate, one contiguous column per source function
    double cur[6][nlev];

    // First order: the direct beam is the source of the azimuth-independent
    // diagonal (zma1, zma4) and of both harmonics
    for (int i = 1; i <= incp1; ++i) {
        const double s0 = trbeam(i);
        cur[0][i - 1] = s0;
        cur[1][i - 1] = 0.0;
        cur[2][i - 1] = 0.0;
        cur[3][i - 1] = s0;
        cur[4][i - 1] = s0;
        cur[5][i - 1] = s0;
        for (int f = 0; f < 6; ++f) sweep[f](1, i) = cur[f][i - 1];
    }
    int itz = 1;
    if (record) eva1pol(sweep, isza, incp1, itz, rec);

    int last_slot = 1;
    if (itmax < 1) {
        for (int f = 0; f < 6; ++f)
            for (int i = 1; i <= incp1; ++i) hist[f](1, i) = cur[f][i - 1];
    } else {
        int slot = 1;
        for (int it = 1; it <= itmax; ++it) {
            sweep_solar(kmat, trbeam, incp1, cur);
            // The sweep record serves only the evaluation of each sweep
            if (record)
                for (int f = 0; f < 6; ++f)
                    for (int i = 1; i <= incp1; ++i) sweep[f](1, i) = cur[f][i - 1];
            // The last three sweeps go into the history, oldest first
            if (it >= itmax - 2) {
                for (int f = 0; f < 6; ++f)
                    for (int i = 1; i <= incp1; ++i) hist[f](slot, i) = cur[f][i - 1];
                last_slot = slot;
                ++slot;
            }
            itz = it + 1;
            if (record) eva1pol(sweep, isza, incp1, itz, rec);
        }
    }

    const char* const row_fmt_tail =
        "1h ,1x,'  i',4x,'zma1',10x,'zma2',10x,'zma3',10x,'zma4', 10x,'ej1',11x,'ej2',4x,///,"
        "(1x,i3,1x,d12.6,2x,d12.6, 2x,d12.6,2x,d12.6,2x,d12.6,2x,d12.6))";
    if (rec.switches.jprint(4) == 1) {
        write_source_table(rec.io,
                           std::string("(1h1,t30,'debug print out from itrate ',10x, "
                                       "'zmatrix after final iteration',////, ") + row_fmt_tail,
                           hist, last_slot, incp1);
    }
    // The closed solution
    ++itz;
    if (record) eva1pol(hist, isza, incp1, itz, rec);
    evalit(hist, isza, incp1, rec);
    if (rec.switches.jprint(4) == 1) {
        write_source_table(rec.io,
                           std::string("(///,1x,'source functions after extrapolation',//, ") + row_fmt_tail,
                           hist, 4, incp1);
    }
}

}  // namespace veskal
