#include "driver/get_coef.h"

#include <cmath>

#include "driver/get_lun.h"
#include "ftext.h"

namespace veskal {

namespace {

// A record that cannot describe air ends the run when it is loaded, naming
// its line: the Rayleigh depth enters in its logarithm, and the depolarisation
// constants gamma = rho/(2 - rho), q = 2 gamma/(1 - gamma) and
// sqrt(3q + 2) are finite and the phase matrix positive only for
// 0 <= rho < 1 (rho = 1 and 2 divide by zero, a negative rho gives negative
// fluxes). A record read over more than one line whose values fail is one cut
// short on its first line: the read took its missing numbers from the next
// record, so the message names that line, not the line of the stolen value.
void check_record(Io& io, const Cfilenames& fn, int lun, double w, double c0, double c1, double c2, double ray,
                  double dep) {
    const char* why = nullptr;
    double value = 0.0;
    for (double v : {w, c0, c1, c2, ray, dep}) {
        if (!std::isfinite(v)) {
            why = "a value that is not finite:";
            value = v;
        }
    }
    if (!why && !(ray > 0.0)) {
        why = "a Rayleigh optical depth that is not positive:";
        value = ray;
    } else if (!why && !(dep >= 0.0 && dep < 1.0)) {
        why = "a depolarisation factor that does not lie from 0 up to 1 (1 excluded):";
        value = dep;
    }
    if (!why) return;
    const long first = io.first_line(lun), last = io.line(lun);
    if (first < last) {
        io.print(6, "get_coef. The record on line", int(first), "of the coefficient database ", fn.coeffn.trimmed(),
                 " is cut short: it holds fewer than six numbers, and the read took the rest from line", int(last),
                 "and found ", why, value);
    } else {
        io.print(6, "get_coef. Line", int(last), "of the coefficient database ", fn.coeffn.trimmed(), " holds ", why,
                 value);
    }
    stop(io, 1);
}

}  // namespace

int get_coef(Io& io, const Cfilenames& fn, Coefdb& db, double wmin, double wmax, FArray1<double, MAX_WAVE>& wave,
             FArray2<double, 3, MAX_WAVE>& coe3, FArray1<double, MAX_WAVE>& coe5, FArray1<double, MAX_WAVE>& coe6,
             int& nwave, int maxwave) {
    // The table is loaded once per run
    if (db.loaded) return 0;

    int lun = 0;
    get_lun(io, lun);
    if (lun == -1) {
        io.write(6, "('No Logical Units available to be open in get_coef')");
        stop(io, "No LUN avaiable", 1);
    }
    if (!io.try_open(lun, fn.coeffn.trimmed(), Status::old)) {
        io.print(6, "Error in opening the coefficient database:", fn.coeffn);
        stop(io, "Error in opening coefficient database", 1);
    }
    db.lun = lun;

    FText<80> heading;
    io.read_line(lun, heading);

    // One record: wavelength (Angstrom), ozone c0, c1, c2, Rayleigh depth of 1 atm, depolarisation factor
    double w = 0.0, c0 = 0.0, c1 = 0.0, c2 = 0.0, ray = 0.0, dep = 0.0;
    auto store = [&](int row) {
        check_record(io, fn, lun, w, c0, c1, c2, ray, dep);
        wave(row) = w;
        coe3(1, row) = c0;
        coe3(2, row) = c1;
        coe3(3, row) = c2;
        coe5(row) = ray;
        coe6(row) = dep;
    };

    // Skip to the first wavelength at or above wmin; it is kept even beyond
    // wmax, so a range between two table wavelengths still gets one row.
    do {
        if (io.read_h(lun, handles_eof_at_start, w, c0, c1, c2, ray, dep) == ReadResult::eof) return 0;
    } while (w < wmin);
    nwave = 1;
    store(1);

    // Keep every row up to and including wmax; beyond the capacity only count
    while (io.read_h(lun, handles_eof_at_start, w, c0, c1, c2, ray, dep) == ReadResult::ok && !(w > wmax)) {
        ++nwave;
        if (nwave <= maxwave) store(nwave);
    }

    if (nwave <= maxwave) {
        db.loaded = true;
        return 1;
    }
    io.write(6,
             "('get_coef. The number of wavelengths desired (',i5,') is larger than MAX_WAVE (',i5,').'/"
             "' Either decrease ','the wavelength range or increase the value of MAX_WAVE in'/"
             "' parameter and recompile.')",
             nwave, maxwave);
    return 0;
}

}  // namespace veskal
