/*
 * Writes the run header and the input summary as formatted lines. prthead sends the same header
 * through write_header to standard output (stream 6) and then to the listing file (stream 23);
 * input_summary writes to stream 23 alone. Besides printing, write_header stores the file names of
 * gases 2 to ngas in cgas2, so each of the two calls forms the same names again. The lines use
 * Fortran-style edit descriptors, and counts from the deck limit how many array elements a row
 * writes.
 */
#include "driver/prthead.h"

#include <algorithm>
#include <string_view>

#include "farray.h"
#include "ftext.h"

namespace veskal {

namespace {

// A file name as the header lists it: up to and including its first blank,
// the whole name when it holds none.
std::string_view listed_name(const FileName& name) {
    const std::size_t n = name.upto_blank().size();
    // The min keeps the cut inside the name: when no blank is found, n + 1 would run one past its
    // end.
    return name.view().substr(0, std::min(n + 1, name.view().size()));
}

void write_header(Io& io, int unit, const Switches& sw, const In& in, const Cfilenames& fn, Cgas2& g) {
    io.print(unit, "davaru. This is VESKAL version:", rcsrev);
    io.print(unit, sw.lsphout ? "The solution is corrected for the" : "The solution is NOT corrected for the",
             " sphericity of the out-going beam.");
    // An ipsudo of 0 means flat; any other value means spherical.
    io.print(unit, "The direct solar beam is attenuated to ",
             in.ipsudo == 0 ? "the zenith in a FLAT atmosphere." : "the zenith in a SPHERICAL atmosphere.");

    // An ngas of 0 or below takes the plural line.
    if (g.ngas == 1) {
        io.print(unit, "Only 1 absorbing gas is used in the model.");
    } else {
        io.print(unit, g.ngas, " absorbing gases are used in the model.");
    }
    // File names of the further gases: "gas", the gas number, ".prf" or ".coe"
    for (int k = 2; k <= g.ngas; ++k) {
        // Gas k goes to slot k - 1: k = 3 gives gas3.prf in gasprffn(2).
        g.gasprffn(k - 1) = format_record(8, "(a3,i1,a4)", "gas", k, ".prf");
        g.gascoefn(k - 1) = format_record(8, "(a3,i1,a4)", "gas", k, ".coe");
    }

    if (sw.ldown) {
        io.print(unit, "Will compute the tranmitted radiance to the ", "surface.");
    } else {
        io.print(unit, "Will compute the reflected radiance at the top", " of the atmosphere.");
    }
    // A prf_type of 0 or 1 chooses a built-in profile; any other value, such as the 2 set by the
    // -u option, takes userfn.
    if (sw.prf_type == 0) {
        io.print(unit, "Will use the standard 11 layer profile.");
    } else if (sw.prf_type == 1) {
        io.print(unit, "Will use the umkher profile.");
    } else {
        io.print(unit, "Will use the user input profile ", fn.userfn);
    }

    io.write(unit, "(//a/)", "The logical switches are:");
    const std::pair<std::string_view, bool> logicals[] = {
        {"lsphout", sw.lsphout},         {"lprtflx", sw.lprtflx},
        {"ldown", sw.ldown},             {"lphiindep", sw.lphiindep},
        {"write_iter_file", sw.write_iter_file}, {"lo2abs", sw.lo2abs},
        {"lo4abs", sw.lo4abs},           {"lnoextrap", sw.lnoextrap},
        {"lwgttmp", sw.lwgttmp},         {"lwgt11", sw.lwgt11},
        {"lv7tab", sw.lv7tab},           {"lv7tabout", sw.lv7tabout},
        {"lcontrb", sw.lcontrb},         {"lusernoadjust", sw.lusernoadjust},
        {"lusercsigma", sw.lusercsigma}, {"lusersondestyle", sw.lusersondestyle},
        {"lcspline", sw.lcspline},       {"lusenewomerf", sw.lusenewomerf},
    };
    // t25 starts each value at column 25 so the values line up; l5 shows a switch as T or F,
    // right-justified in five places.
    for (const auto& [name, value] : logicals) io.write(unit, "(5x,a,t25,l5)", name, value);

    io.write(unit, "(//a/)", "The numerical settings are:");
    const std::pair<std::string_view, int> settings[] = {
        {"ngas", g.ngas}, {"ipsudo", in.ipsudo}, {"gc_type", sw.gc_type}, {"prf_type", sw.prf_type}, {"irefrac", sw.irefrac},
    };
    for (const auto& [name, value] : settings) io.write(unit, "(5x,a,t25,i5)", name, value);

    io.write(unit, "(//a/)", "The file names are:");
    // Each pair holds a reference to its name in fn, not a copy.
    const std::pair<std::string_view, const FileName&> names[] = {
        {"inprffn =", fn.inprffn},           {"nvalfn  =", fn.nvalfn},           {"outerrfn  =", fn.outerrfn},
        {"outprffn  =", fn.outprffn},        {"sumryfn  =", fn.sumryfn},         {"iterfn  =", fn.iterfn},
        {"coeffn  =", fn.coeffn},            {"outflxfnasc  =", fn.outflxfnasc}, {"outflxfnbin  =", fn.outflxfnbin},
        {"userfn  =", fn.userfn},
    };
    for (const auto& [label, name] : names) io.write(unit, "(5x,a,t25,a)", label, listed_name(name));
    io.print(unit, "    (Not all these may be written in this run.)");
    io.print(unit, "");
}

}  // namespace

void prthead(Io& io, const Switches& sw, const In& in, const Cfilenames& fn, Cgas2& g) {
    write_header(io, 6, sw, in, fn, g);
    write_header(io, 23, sw, in, fn, g);
}

void input_summary(Io& io, const Input& inp, const Inchr& inchr, const Contrl& contrl, const Switches& sw) {
    io.write(23, "(' ***** ',a8,' *****')", inchr.PRFNAM);
    io.write(23, "(//,' ***** input *****')");
    io.write(23, "(//,' pres....',f4.2)", inp.PRES);
    io.write(23, "(' nthet...',i4)", inp.NTHET);
    io.write(23, "(' nscan...',i4)", inp.NSCAN);
    io.write(23, "(' nazim...',i4)", contrl.nazim);
    io.write(23, "(' nalb....',i4)", contrl.nalb);
    io.write(23, "(' wavelength range...',f8.2,' to ',f8.2)", inp.START, inp.stop);
    io.write(23,
             "(' evalit',' evalrf',' expone',' itrate',' opthik',          "
             "' relayr','  slant',' tbprnt','  sumry','   nval')");
    // The ten fields, one i5 and nine i7, match the ten headings of the line above.
    io.write(23, "(i5,9i7)", sw.jprint.all());
    // Layer numbers 1 to 11 head the layer rows whatever the number of layers
    FArray1<int, 11> layer{};
    for (int k = 1; k <= 11; ++k) layer(k) = k;
    io.write(23, "(/,' zorq layr',t10,11i7)", layer.all());
    io.write(23, "(' ozone amt',t12,11f7.2)", inp.ozone.all());
    // The temperature row writes nlay values, while the ozone row writes the whole array.
    io.write(23, "(' layer tmp',t12,11f7.2)", inp.temp.first(nlay));
    FArray1<int, nthetmx> sza{};
    // The numbers run to nthetmx, but only the first NTHET head the sza row, one per angle.
    for (int k = 1; k <= nthetmx; ++k) sza(k) = k;
    io.write(23, "(/,' sza #',t10,10i7)", sza.first(inp.NTHET));
    io.write(23, "(' sza',t12,10f7.2)", inp.THETA.first(inp.NTHET));
    io.write(23, "(' scan angles',t12,15f7.2)", inp.SCAN.first(inp.NSCAN));
    // The azimuth and albedo rows write only the first nazim and nalb values of their arrays.
    io.write(23, "(' azm  angles',t12,8f7.2)", contrl.azmth.first(contrl.nazim));
    io.write(23, "(' albedos    ',t12,8f7.2)", contrl.alb.first(contrl.nalb));
}

}  // namespace veskal
