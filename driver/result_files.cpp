/*
 * Writes the run's results to its output files: a binary nval file on stream 40 with the geometry,
 * the wavelengths and four radiance arrays, and a flux file, either as a text table (a heading,
 * then one row per wavelength and angle) or as binary records. Multi-index arrays are first copied
 * into one flat buffer, wavelength fastest, so each array goes out as a single record.
 */
#include "driver/result_files.h"

#include <span>
#include <vector>

namespace veskal {

namespace {

// A run-wide array in the order of the files: the wavelength fastest, then
// the solar zenith angle, the scan angle and the azimuth, over the counts of
// the run (the arrays hold them scan angle fastest).
void transpose(const ResultArray& a, int nazout, int nscan, int nthet, int nwave, std::vector<double>& buf) {
    // The buffer is cleared first because the callers reuse one buffer for several arrays.
    buf.clear();
    // The azimuth is the outer loop, so with nazout 1 only azimuth 1 is written. For example,
    // nscan 2, nthet 1, nwave 3 gives a(1,1,1..3,1), then a(2,1,1..3,1).
    for (int l = 1; l <= nazout; ++l)
        for (int k = 1; k <= nscan; ++k)
            for (int j = 1; j <= nthet; ++j)
                for (int i = 1; i <= nwave; ++i) buf.push_back(a(k, j, i, l));
}

// A flux array, solar zenith angle outer and wavelength inner.
void transpose(const FArray2<double, nthetmx, MAX_WAVE>& a, int nthet, int nwave, std::vector<double>& buf) {
    buf.clear();
    for (int j = 1; j <= nthet; ++j)
        for (int i = 1; i <= nwave; ++i) buf.push_back(a(j, i));
}

}  // namespace

// The column names at the end of the heading follow the field order of write_flux_row.
void write_flux_heading(Io& io, int lun) {
    io.write(lun,
             "(//,' EVERYTHING YOU NEED TO KNOW FOR DOWNWARD',' FLUX AT SURFACE',//,"
             "' Notation;',/,"
             "'  mu0=cosine(solar zenith angle at the surface)',/,"
             "'  f0=exoatmospheric solar flux through',' a surface perpendicular to the direction',/,"
             "'     of',' propagation.',/,"
             "'  f0atten=the attenuated downward solar flux at the surface ','through a surface',/,"
             "'          perpendicular to the ','direction of propagation.  This does NOT',/,"
             "'          include',' the cosine(solar zenith angle) factor.',/,"
             "'  gg=downward diffuse flux at the surface for 0 surface',' reflectance',/,"
             "'  sb=reflectance of atmosphere when illuminated by upward',' isotropic flux @ sfc.',/,"
             "'  ggp=actinic flux due to downward diffuse at the surface for',' 0 surface',/,"
             "9x,'reflectance',/,"
             "'  sbp=reflectance of atmosphere (in terms of actinic flux) w','hen illuminated',/,"
             "9x,'by upward isotropic flux @ sfc.',//,"
             "'  Total downward flux at sfc for reflectance rho =',/,"
             "'     (f0atten*mu0+gg)/(1-rho*sb)',//,"
             "'  Total actinic flux (4pi) at sfc for reflectance rho =',/,"
             "'     f0atten + ggp + rho*(sbp+2)*(f0atten*mu0+gg)/(1-rho*sb)',//,"
             "'  Total downward actinic flux at sfc for reflectance rho =',/,"
             "'     f0atten + ggp + rho*sbp*(f0atten*mu0+gg)/(1-rho*sb)',//,"
             "'wavelength Solar  f0',4x,'f0atten',4x,'gg',8x,'sb',8x,'ggp',7x,'sbp',/,"
             "11x,'Zenith',/,"
             "11x,'[deg]',/,"
             "'*****************************************************************************')");
}

// The gg, sb, ggp and sbp values come from run.out rather than being indexed by i and j. The row
// therefore matches its wavelength and angle only when it is written while run.out holds that
// pair's values.
void write_flux_row(Io& io, int lun, const Run& run, int i, int j) {
    // The fluxes are relative to the exoatmospheric solar flux
    const double f0 = 1.0;
    const Results& res = run.results;
    io.write(lun, "(f8.2,f5.1,1PE9.2,1PE11.3E3,1P4E10.3)", run.atmos.wavlen, run.input.THETA(j), f0,
             res.f0atten_out(j, i), run.out.gg, run.out.sb, run.out.ggp, run.out.sbp);
}

void write_nval_file(Io& io, Run& run) {
    const Switches& sw = run.switches;
    const Input& inp = run.input;
    const Contrl& c = run.contrl;
    const Results& res = run.results;
    const int nwave = run.nwave;
    // run.nazout is set here and fixes how many azimuths each array record holds.
    run.nazout = sw.lphiindep ? 1 : c.nazim;

    // The count record names the azimuth count only when the azimuths are kept. For example, NSCAN
    // 2, nazim 3, NTHET 1 and nwave 4 give 2 3 1 4, and each array record then holds 24 values (8
    // when lphiindep is set).
    if (sw.lphiindep)
        io.uwrite(40, inp.NSCAN, inp.NTHET, nwave);
    else
        io.uwrite(40, inp.NSCAN, c.nazim, inp.NTHET, nwave);
    // With lv7tabout set, the file carries no angle records, only the counts.
    if (!sw.lv7tabout) {
        io.uwrite(40, inp.SCAN.first(inp.NSCAN));
        io.uwrite(40, inp.THETA.first(inp.NTHET));
        if (!sw.lphiindep) io.uwrite(40, c.azmth.first(c.nazim));
    }
    io.uwrite(40, run.snacoe.wlcoe.first(nwave));
    std::vector<double> buf;
    buf.reserve(std::size_t(run.nazout) * inp.NSCAN * inp.NTHET * nwave);
    // The arrays are written in the order i0, z1, z2, t, one record each, and the sb record
    // follows them.
    for (const ResultArray* a : {res.i0_out.get(), res.z1_out.get(), res.z2_out.get(), res.t_out.get()}) {
        transpose(*a, run.nazout, inp.NSCAN, inp.NTHET, nwave, buf);
        io.uwrite(40, std::span<const double>(buf));
    }
    io.uwrite(40, res.sb_out.first(nwave));
}

void write_flux_bin(Io& io, int lun, const Run& run) {
    const Input& inp = run.input;
    const Results& res = run.results;
    const int nwave = run.nwave;
    // The records are written in the order counts, angles, wavelengths, f0atten, gg, sb, ggp, sbp,
    // tauray, tauabs. The arrays indexed by angle have the angle outer and the wavelength inner.
    io.uwrite(lun, inp.NTHET, nwave);
    io.uwrite(lun, inp.THETA.first(inp.NTHET));
    io.uwrite(lun, run.snacoe.wlcoe.first(nwave));
    std::vector<double> buf;
    buf.reserve(std::size_t(inp.NTHET) * nwave);
    transpose(res.f0atten_out, inp.NTHET, nwave, buf);
    io.uwrite(lun, std::span<const double>(buf));
    transpose(res.gg_out, inp.NTHET, nwave, buf);
    io.uwrite(lun, std::span<const double>(buf));
    io.uwrite(lun, res.sb_out.first(nwave));
    transpose(res.ggp_out, inp.NTHET, nwave, buf);
    io.uwrite(lun, std::span<const double>(buf));
    io.uwrite(lun, res.sbp_out.first(nwave));
    io.uwrite(lun, res.tauray_out.first(nwave));
    io.uwrite(lun, res.tauabs_out.first(nwave));
}

}  // namespace veskal
