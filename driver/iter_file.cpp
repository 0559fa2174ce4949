/*
 * Writes the iteration file as unformatted records: a header once, then records per wavelength and
 * per solar zenith angle. write_iter_header must run first, since it sets run.nazout, which bounds
 * the azimuths that write_iter_angle writes. Each history is m = itmax + 2 adjacent doubles,
 * viewed in place through span_of.
 */
#include "driver/iter_file.h"

#include <span>

#include "driver/item_list.h"

namespace veskal {

namespace {

// Evaluations of one solution: first order, one per sweep, the closed one
int evaluations(const Run& run) { return run.in.itmax + 2; }

// The n values must follow first contiguously in its array.
std::span<const double> span_of(const double& first, int n) { return {&first, std::size_t(n)}; }

}  // namespace

void write_iter_header(Io& io, int lun, Run& run) {
    const Input& inp = run.input;
    const Contrl& c = run.contrl;
    // With lphiindep only the first azimuth is written: nazout = 1 whatever nazim is.
    run.nazout = run.switches.lphiindep ? 1 : c.nazim;
    io.uwrite(lun, inp.NSCAN, inp.NTHET, run.nwave, c.nazim, run.nazout);
    io.uwrite(lun, inp.SCAN.first(inp.NSCAN));
    io.uwrite(lun, inp.THETA.first(inp.NTHET));
    io.uwrite(lun, run.snacoe.wlcoe.first(run.nwave));
    io.uwrite(lun, c.azmth.first(c.nazim));
}

void write_iter_wavelength(Io& io, int lun, const Run& run) {
    const int m = evaluations(run);
    io.uwrite(lun, m);
    io.uwrite(lun, run.out.sb, span_of(run.buff1.sbtnz(1, 1), m));
}

void write_iter_angle(Io& io, int lun, const Run& run, int i, int j) {
    const int m = evaluations(run);
    const int nscan = run.contrl.nscan;
    const int nazim = run.contrl.nazim;
    const int nazout = run.nazout;
    const Results& res = run.results;
    const Buff2& b2 = run.buff2;

    // Every piece of the record is a run of adjacent values in its array,
    // except the direct fluxes, held azimuth fastest and written scan angle
    // fastest.
    double fs_view[nazmx * nscanmx];
    // Scan angle runs fastest: nazout = 2 and nscan = 3 put azimuth 1 at n = 0..2 and azimuth 2 at
    // n = 3..5.
    int n = 0;
    for (int l = 1; l <= nazout; ++l)
        for (int k = 1; k <= nscan; ++k) fs_view[n++] = run.fs_view(l, k);

    // Counts items, not doubles, at their largest sizes: fs_view, gg and its history, the result
    // arrays, refdir, the tnstr histories and the three harmonic histories; exceeding it aborts.
    constexpr std::size_t capacity = 3 + 4 * nazmx + 1 + nscanmx + 3 * nazmx * nscanmx;
    ItemList<capacity> rec;
    rec.add(std::span<const double>(fs_view, std::size_t(n)));
    rec.add(run.out.gg);
    rec.add(span_of(b2.ggz(1), m));
    for (const ResultArray* a : {res.i0_out.get(), res.z1_out.get(), res.z2_out.get(), res.t_out.get()})
        for (int l = 1; l <= nazout; ++l) rec.add(span_of((*a)(1, j, i, l), nscan));
    rec.add(run.crefdir.refdir.first(nscan));
    // Column 1 holds the history of sb, so scan angle k sits in column k + 1.
    for (int k = 1; k <= nscan; ++k) rec.add(span_of(run.buff1.sbtnz(1, k + 1), m));
    for (int l = 1; l <= nazout; ++l)
        for (int k = 1; k <= nscan; ++k) rec.add(span_of(b2.e0za(1, k, l), m));
    for (const auto* h : {&b2.ez1, &b2.ez2})
        for (int l = 1; l <= nazim; ++l)
            for (int k = 1; k <= nscan; ++k) rec.add(span_of((*h)(1, k, l), m));
    io.uwrite_items(lun, rec.span());
}

}  // namespace veskal
