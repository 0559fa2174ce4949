#include "driver/readin.h"

#include <cmath>
#include <span>
#include <string>

#include "atmosphere/opthik.h"
#include "atmosphere/relayr.h"
#include "driver/rdcmdln.h"
#include "farray.h"
#include "ftext.h"
#include "parameter.h"

namespace veskal {

namespace {

// A deck value that the run cannot survive: say which and why, end the run.
template <class... A>
[[noreturn]] void reject(Io& io, const A&... items) {
    io.print(6, items...);
    stop(io, 1);
}

// A count line: one line of 80 characters whose first item is the count. The
// rest of the line is free text, searched for "mu" by the caller. `what` names
// the count for a line that holds none.
int read_count_line(Io& io, FText<80>& line, std::string_view what) {
    io.read_line(22, line);
    int count = 0;
    io.read_internal(InRecord(line, 22, what), count);
    return count;
}

// Solar zenith or scan angles after their count line: degrees, or cosines
// when the count line contains "mu" anywhere (case-sensitive, in any word).
void read_angles(Io& io, const FText<80>& line, std::span<double> angles, std::string_view name) {
    if (line.view().find("mu") != std::string_view::npos) {
        io.print(6, "am reading mu ");
        io.read(22, angles);
        for (std::size_t k = 0; k < angles.size(); ++k) {
            // acos of a value outside [-1, 1] is NaN and would poison every result
            if (!(angles[k] >= -1.0 && angles[k] <= 1.0)) {
                reject(io, "readin. ", name, " cosine", int(k + 1), "is", angles[k], "and lies outside [-1, 1].");
            }
            angles[k] = std::acos(angles[k]) * 180.0 / 3.141592653589793;
        }
    } else {
        io.read(22, angles);
    }
}

// Counts index the fixed-size tables: a negative one would read or write
// outside them.
void reject_negative(Io& io, int count, std::string_view name) {
    if (count < 0) reject(io, "readin. ", name, " =", count, "is negative: a count cannot be below 0.");
}

// A list given lowest layer first, stored top first: first value read into
// element n, last into element 1.
template <class A>
void read_reversed(Io& io, A& dest, int n) {
    FArray1<double, nlay> tmp{};
    io.read(22, tmp.first(n));
    for (int k = 1; k <= n; ++k) dest(n + 1 - k) = tmp(k);
}

}  // namespace

double min_surface_pressure() {
    // The surface must lie below model level 2. The cut of the grid compares
    // Rayleigh depths that have been through exp and log, so a surface within
    // rounding of level 2 could still be taken as lying on it: keep a margin
    // far below any pressure a run would ask for.
    return std::exp(model_grid_lnp(2)) * (1.0 + 1e-9);
}

void chkpar(Io& io, int& value, int limit, std::string_view name) {
    if (value > limit) {
        io.print(6, "chkpar. must reset the value of ", name, " from ", value, " to ", limit);
        value = limit;
    }
}

void readin(Io& io, Input& inp, Inchr& inchr, Contrl& contrl, Switches& sw, Depolt& depolt, const In& in,
            const Cfilenames& fn, bool debug_named) {
    io.open(22, fn.inprffn.trimmed(), Status::old);

    // Title: its first six characters name the profile
    FText<72> title;
    io.read_line(22, title);
    inchr.PRFNAM = title.view().substr(0, 6);
    io.write(6, "('PRFNAM = ',a)", inchr.PRFNAM);

    // Surface pressure, never above 1 atm
    io.read(22, inp.PRES);
    if (inp.PRES > 1.0) {
        io.print(6, "readin. input surface pressure is greater", " than 1atm.  Will reset it to 1atm.");
        inp.PRES = 1.0;
    }
    io.print(6, "PRES = ", inp.PRES);
    // The model grid is cut at the surface; a surface at or above its second
    // level leaves fewer than three levels (top, one level, surface), on which
    // the quadrature weights and the logarithmic interpolation break down.
    if (!(inp.PRES > min_surface_pressure())) {
        reject(io, "readin. PRES =", inp.PRES, "atm leaves fewer than three model levels:",
               " the surface pressure must exceed", min_surface_pressure(), "atm.");
    }

    // Solar zenith angles
    FText<80> line;
    inp.NTHET = read_count_line(io, line, "the number of solar zenith angles (NTHET)");
    io.print(6, "NTHET = ", inp.NTHET);
    reject_negative(io, inp.NTHET, "NTHET");
    chkpar(io, inp.NTHET, nthetmx, "NTHET");
    read_angles(io, line, inp.THETA.first(inp.NTHET), "THETA");
    io.print(6, "THETA = ", inp.THETA.first(inp.NTHET));
    // An angle is meant once round the circle
    for (int k = 1; k <= inp.NTHET; ++k) {
        if (!(std::abs(inp.THETA(k)) <= max_sza)) {
            reject(io, "readin. THETA angle", k, "is", inp.THETA(k), "degrees and lies outside [-180, 180].");
        }
    }
    // A plane-parallel atmosphere has no direct beam with the sun below the
    // horizon: 1/cos would be negative and the transmissions would exceed 1.
    // The spherical beam lights the levels above the Earth's shadow instead.
    if (in.ipsudo == 0) {
        for (int k = 1; k <= inp.NTHET; ++k) {
            if (!(std::abs(inp.THETA(k)) <= 90.0)) {
                reject(io, "readin. THETA angle", k, "is", inp.THETA(k),
                       "degrees: the flat direct beam (ipsudo = 0) needs the sun at or above the horizon, 90 degrees "
                       "at most; the spherical beam (ipsudo = 1) takes the sun below it.");
            }
        }
    }

    // Scan (view) angles, measured from the nadir (or the zenith when looking up)
    inp.NSCAN = read_count_line(io, line, "the number of scan angles (NSCAN)");
    io.print(6, "NSCAN = ", inp.NSCAN);
    reject_negative(io, inp.NSCAN, "NSCAN");
    chkpar(io, inp.NSCAN, nscanmx, "NSCAN");
    read_angles(io, line, inp.SCAN.first(inp.NSCAN), "SCAN");
    io.print(6, "SCAN = ", inp.SCAN.first(inp.NSCAN));
    // A line of sight at 90 degrees or beyond has no slant path through a
    // plane-parallel layer: 1/cos would be infinite or negative.
    for (int k = 1; k <= inp.NSCAN; ++k) {
        if (!(std::abs(inp.SCAN(k)) < 90.0)) {
            reject(io, "readin. SCAN angle", k, "is", inp.SCAN(k), "degrees: a scan angle must lie below 90 degrees.");
        }
    }

    // Relative azimuths
    int naz = 0;
    io.read(22, naz);
    io.print(6, "NAZ = ", naz);
    reject_negative(io, naz, "NAZ");
    chkpar(io, naz, nazmx, "NAZ");
    io.read(22, contrl.azmth.first(naz));
    io.print(6, "azmth = ", contrl.azmth.first(naz));
    for (int k = 1; k <= naz; ++k) {
        if (!(std::abs(contrl.azmth(k)) <= max_azimuth)) {
            reject(io, "readin. azmth value", k, "is", contrl.azmth(k), "degrees and lies outside [-360, 360].");
        }
    }

    // Surface albedos
    io.read(22, contrl.nalb);
    io.print(6, "NALB = ", contrl.nalb);
    reject_negative(io, contrl.nalb, "NALB");
    chkpar(io, contrl.nalb, nalbmx, "NALB");
    io.read(22, contrl.alb.first(contrl.nalb));
    io.print(6, "ALB = ", contrl.alb.first(contrl.nalb));
    // A Lambertian ground reflects between none and all of the light
    for (int k = 1; k <= contrl.nalb; ++k) {
        if (!(contrl.alb(k) >= 0.0 && contrl.alb(k) <= 1.0)) {
            reject(io, "readin. ALB value", k, "=", contrl.alb(k), "lies outside [0, 1].");
        }
    }

    // Wavelength range
    io.read(22, inp.START, inp.stop);
    io.print(6, "START, stop = ", inp.START, inp.stop);

    // Layer pressures of a deck with its own layers
    if (sw.prf_type == 1) {
        if (io.read_h(22, handles_err, inp.n_p_lay) == ReadResult::error) {
            io.print(6, "readin. error reading the # of pressure layers", " for the umkher-type input file");
            io.print(6, "readin. n_p_lay = ", inp.n_p_lay);
            stop(io, 1);
        }
        io.print(6, "n_p_lay = ", inp.n_p_lay);
        // The temperature below the lowest layer is extrapolated from the two lowest
        if (inp.n_p_lay < 2) {
            reject(io, "readin. n_p_lay =", inp.n_p_lay, "is below 2: a deck with its own layers needs at least two.");
        }
        chkpar(io, inp.n_p_lay, nlay, "n_p_lay");
        read_reversed(io, inp.p_lay, inp.n_p_lay);
        // The profile is built in ln p from the ground upward: every level
        // above the one below it, at a lower pressure. Equal neighbours make
        // a layer of no thickness and its slopes infinite.
        for (int k = 1; k <= inp.n_p_lay; ++k) {
            const double p = inp.p_lay(inp.n_p_lay + 1 - k);
            const double below = k > 1 ? inp.p_lay(inp.n_p_lay + 2 - k) : 0.0;
            if (!(p > 0.0 && std::isfinite(p)) || (k > 1 && !(p < below))) {
                reject(io, "readin. Pressure of level", k, "(counted from the ground) is", p,
                       "atm: level pressures must be positive and decrease strictly upward.");
            }
        }
    } else {
        inp.n_p_lay = 11;
    }

    // Layer ozone and temperatures, lowest layer first in the deck
    const int n = inp.n_p_lay;
    read_reversed(io, inp.ozone, n);
    read_reversed(io, inp.temp, n);
    // The lowest layer's temperature extrapolated half a layer further down
    inp.temp(nlay + 1) = inp.temp(n) + 0.5 * (inp.temp(n) - inp.temp(n - 1));
    io.print(6, "Ozone profile =", inp.ozone.all());
    io.print(6, "Temp  profile =", inp.temp.first(nlay));
    // The ozone column is interpolated in its logarithm: every layer needs ozone
    for (int k = 1; k <= n; ++k) {
        const double o3 = inp.ozone(n + 1 - k);
        if (!(o3 > 0.0)) {
            reject(io, "readin. Ozone of layer", k, "(counted from the ground) is", o3,
                   "DU: every layer needs an ozone amount above 0.");
        }
        if (!(o3 <= max_layer_ozone)) {
            reject(io, "readin. Ozone of layer", k, "(counted from the ground) is", o3, "DU: a layer holds at most",
                   max_layer_ozone, "DU.");
        }
    }
    // Every layer holds real air: colder or hotter layers make profiles on
    // which the run gives wrong numbers without a word
    for (int k = 1; k <= n; ++k) {
        const double t = inp.temp(n + 1 - k);
        if (!(t >= min_layer_temp && t <= max_layer_temp)) {
            reject(io, "readin. Temperature of layer", k, "(counted from the ground) is", t, "K: it must lie from",
                   min_layer_temp, "K to", max_layer_temp, "K, the coldest and the hottest air below the model's top.");
        }
    }

    // Print switches
    io.read(22, sw.jprint.all());
    io.print(6, "jprint =", sw.jprint.all());

    // Iteration table: sweep counts by wavelength band
    io.read(22, inp.NUM_ITER);
    io.print(6, "NUM_ITER = ", inp.NUM_ITER);
    reject_negative(io, inp.NUM_ITER, "NUM_ITER");
    chkpar(io, inp.NUM_ITER, niter, "NUM_ITER");
    io.read(22, inp.iter_wl.first(inp.NUM_ITER));
    io.read(22, inp.iter_num.first(inp.NUM_ITER));
    for (int k = inp.NUM_ITER + 1; k <= niter; ++k) inp.iter_num(k) = 12;
    io.print(6, inp.iter_wl.first(inp.NUM_ITER));
    io.print(6, inp.iter_num.first(inp.NUM_ITER));
    // The solver's evaluation histories hold nswpmx sweeps
    for (int k = 1; k <= inp.NUM_ITER; ++k) {
        if (inp.iter_num(k) < 0 || inp.iter_num(k) > nswpmx) {
            reject(io, "readin. iter_num of band", k, "is", inp.iter_num(k), "sweeps; a count must lie between 0 and",
                   nswpmx);
        }
    }

    // Polarisation: 0 pure Rayleigh phase matrix, 1 depolarised
    io.read(22, depolt.ipol);
    io.print(6, "IPOL = ", depolt.ipol);
    if (depolt.ipol != 0 && depolt.ipol != 1) {
        reject(io, "readin. IPOL =", depolt.ipol, "must be 0 (pure Rayleigh) or 1 (depolarised).");
    }

    io.close(22);
    contrl.nthet = inp.NTHET;
    contrl.nscan = inp.NSCAN;
    contrl.nazim = naz;
    for (int k = 1; k <= inp.NTHET; ++k) contrl.theta(k) = inp.THETA(k);
    for (int k = 1; k <= inp.NSCAN; ++k) contrl.scan(k) = inp.SCAN(k);

    int debug_sum = 0;
    for (int k = 1; k <= 8; ++k) debug_sum += sw.jprint(k);
    if (debug_named && debug_sum == 0) debug_file_warning(io, fn);
}

}  // namespace veskal
