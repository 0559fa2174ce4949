/*
 * Writes the contribution file as text. The count heading comes once; then, for each solar zenith
 * angle, each scan-angle and azimuth pair gets a three-line block heading followed by one row per
 * model level.
 */
#include "driver/contrb_file.h"

namespace veskal {

void write_contrb_heading(Io& io, int lun, const Run& run) {
    // The solar zenith angle and scan counts come from the deck input, while the azimuth count
    // comes from the control block.
    io.write(lun,
             "('# of levels = ',i5,/,'# of solar zenith angles = ',i5,/,'# of scan angles = ',i5,/,"
             "'# of azimuth angles = ',i5)",
             run.incp1, run.input.NTHET, run.input.NSCAN, run.contrl.nazim);
}

// ccontrb has no angle index, so the rows hold whatever it contains at the call; davaru calls this
// right after the iteration of angle j.
void write_contrb_blocks(Io& io, int lun, const Run& run, int j) {
    const Contrl& c = run.contrl;
    for (int k = 1; k <= c.nscan; ++k) {
        for (int l = 1; l <= c.nazim; ++l) {
            io.write(lun,
                     "('wavelength = ',f10.2,'  Total Intensity = ',1pe12.4,/,'   Solar zenith = ',0pf6.2,"
                     "'   Scan angle = ',f6.2,'   Azimuth angle = ',f7.2,/,'Pressure [atm]   dlogI/dlogPressure')",
                     run.atmos.wavlen, run.out.totint(k, l), run.input.THETA(j), run.input.SCAN(k), c.azmth(l));
            // The surface level lies at the surface pressure; the model grid
            // keeps the pressure of its uncut level there
            for (int n = 1; n <= run.incp1; ++n) {
                // With incp1 = 202, rows 1 to 201 print plev(n) and row 202 prints pnot.
                const double p = n == run.incp1 ? run.atmos.pnot : run.thkns.plev(n);
                io.write(lun, "(1p2e12.4)", p, run.ccontrb.ccontrb(n, k, l));
            }
        }
    }
}

}  // namespace veskal
