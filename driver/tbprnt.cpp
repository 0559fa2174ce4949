#include "driver/tbprnt.h"

#include <span>

#include "driver/item_list.h"
#include "parameter.h"

namespace veskal {

namespace {

// One row of a scan angle by azimuth table: the scan angle, then the values of
// every azimuth (copied out of the array, where the azimuths are not adjacent).
template <class Value>
void azimuth_row(Io& io, double scan, int nazim, Value&& value) {
    double row[nazmx];
    for (int l = 1; l <= nazim; ++l) row[l - 1] = value(l);
    io.write(33, "(1x,f6.2,8(1x,d12.6))", scan, std::span<const double>(row, std::size_t(nazim)));
}

}  // namespace

void tbprnt(Io& io, double thnot, const Contrl& contrl, const Out& out, const Totals& totals) {
    const int nscan = contrl.nscan;
    const int nazim = contrl.nazim;
    const std::span<const double> azimuths = contrl.azmth.first(nazim);
    // Scan-angle numbers as items of the tables
    int number[nscanmx];
    for (int k = 1; k <= nscanmx; ++k) number[k - 1] = k;

    io.write(33, "('tbprt. debugging output-----')");

    // The surface problem: reflectance for light from below and the factors
    // alb/(1 - sb alb) of every albedo
    io.write(33,
             "(1h1,t50,'thnot= ',f6.2,///,1x,'sb= ',                             4x,(d12.6,1x),//,1x,'qr(11)= ',/,"
             "                                 2(13x,5(d12.6,1x),d12.6,/))",
             thnot, out.sb, out.qr.first(contrl.nalb));

    // Diffuse transmission of the ground's light to each view direction
    ItemList<3 * nscanmx> tn;
    for (int k = 1; k <= nscan; ++k) {
        tn.add(number[k - 1]);
        tn.add(contrl.scan(k));
        tn.add(out.tnstr(k));
    }
    io.write_items(33, "(5x,'theta ',5x,' tenstr',//,(1x,i2,3x,f6.2,2x,d12.6))", tn.span());

    // Direct and diffuse flux at the ground, azimuth-independent intensity
    ItemList<3 + 3 * nscanmx> ei;
    ei.add(thnot);
    ei.add(out.fs);
    ei.add(out.gg);
    for (int k = 1; k <= nscan; ++k) {
        ei.add(number[k - 1]);
        ei.add(contrl.scan(k));
        ei.add(out.ei0(k, 1));
    }
    io.write_items(33,
                   "(///,1x,'azimuth angle independent data  for thenot= ',            f6.2,//,1x,'fs= ',d12.6,5x,"
                   "'gg= ',d12.6,//,                       5x,'theta',5x,'eizero',/,                                "
                   "         (1x,i2,2x,f6.2,2x,d12.6))",
                   ei.span());

    // First- and second-harmonic terms per scan angle and azimuth
    io.write(33,
             "(//,11x,'theta/phi table for eiaz1 term',                          10x,'thenot= ',f6.2,//,          "
             "                                 1x,'theta',/,10x,8(f6.2,7x))",
             thnot, azimuths);
    for (int k = 1; k <= nscan; ++k) azimuth_row(io, contrl.scan(k), nazim, [&](int l) { return out.ei1(k, l); });
    io.write(33,
             "(//,11x,'theta/phi table for eiaz2 term',                          10x,'thenot= ',f6.2,//,          "
             "                                 1x,'theta',/,10x,8(f6.2,7x))",
             thnot, azimuths);
    for (int k = 1; k <= nscan; ++k) azimuth_row(io, contrl.scan(k), nazim, [&](int l) { return out.ei2(k, l); });

    // With the ground: reflected and total intensity of each albedo
    for (int a = 1; a <= contrl.nalb; ++a) {
        io.write(33, "(/,' albedo= ',f4.2)", contrl.alb(a));
        io.write(33,
                 "(/,' istar-- total reflected intensity for ',                      'current albedo and polar look "
                 "angles',/,                         ' ristar(15,11)= ',/,3(15x,5(d12.6,1x),/))",
                 std::span<const double>(&totals.ristar(1, a), std::size_t(nscan)));
        io.write(33,
                 "(//,11x,'theta/phi table for total intensity',                     ' for thenot= ',f6.2,' and "
                 "albedo= ',f4.2,//,                     1x,'theta ',/,10x,8(f6.2,7x))",
                 thnot, contrl.alb(a), azimuths);
        for (int k = 1; k <= nscan; ++k)
            azimuth_row(io, contrl.scan(k), nazim, [&](int l) { return totals.eitot(k, l, a); });
    }
}

}  // namespace veskal
