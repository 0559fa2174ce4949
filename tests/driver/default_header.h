#pragma once
// The run header of the default configuration, worked out line by line from
// its format texts: free-format sentences, then (5x,a,t25,l5), (5x,a,t25,i5)
// and (5x,a,t25,a) rows whose values start in column 25.

#include <string>
#include <vector>

namespace veskal::test {

inline const std::vector<std::string> default_header = {
    " davaru. This is VESKAL version:$Revision: 2.24 $             ",
    " The solution is corrected for the sphericity of the out-going beam.",
    " The direct solar beam is attenuated to the zenith in a SPHERICAL atmosphere.",
    " Only 1 absorbing gas is used in the model.",
    " Will compute the reflected radiance at the top of the atmosphere.",
    " Will use the standard 11 layer profile.",
    "",
    "",
    "The logical switches are:",
    "",
    "     lsphout                T",
    "     lprtflx                T",
    "     ldown                  F",
    "     lphiindep              T",
    "     write_iter_file        F",
    "     lo2abs                 F",
    "     lo4abs                 F",
    "     lnoextrap              F",
    "     lwgttmp                F",
    "     lwgt11                 F",
    "     lv7tab                 F",
    "     lv7tabout              F",
    "     lcontrb                F",
    "     lusernoadjust          F",
    "     lusercsigma            F",
    "     lusersondestyle        F",
    "     lcspline               T",
    "     lusenewomerf           T",
    "",
    "",
    "The numerical settings are:",
    "",
    "     ngas                   1",
    "     ipsudo                 1",
    "     gc_type                2",
    "     prf_type               0",
    "     irefrac                0",
    "",
    "",
    "The file names are:",
    "",
    "     inprffn =          PROF ",
    "     nvalfn  =          zelnval.dat ",
    "     outerrfn  =        dev_nul ",
    "     outprffn  =        profil.dat ",
    "     sumryfn  =         sumry.dat ",
    "     iterfn  =          iter.dat ",
    "     coeffn  =          coe.dat ",
    "     outflxfnasc  =     fluxout.asc ",
    "     outflxfnbin  =     fluxout.bin ",
    "     userfn  =          user.prf ",
    "     (Not all these may be written in this run.)",
    " ",
};

}  // namespace veskal::test

namespace veskal::test {

// The keyword file of a run in flat geometry: the out-going beam and the
// direct solar beam both in a plane-parallel atmosphere.
inline const char* const flat_env = "lsphout = F\nipsudo = 0\n";

// The run header of the default configuration with flat_env.
inline std::vector<std::string> flat_header() {
    std::vector<std::string> h = default_header;
    auto set = [&h](const std::string& from, const std::string& to) {
        for (std::string& line : h)
            if (line == from) line = to;
    };
    set(" The solution is corrected for the sphericity of the out-going beam.",
        " The solution is NOT corrected for the sphericity of the out-going beam.");
    set(" The direct solar beam is attenuated to the zenith in a SPHERICAL atmosphere.",
        " The direct solar beam is attenuated to the zenith in a FLAT atmosphere.");
    set("     lsphout                T", "     lsphout                F");
    set("     ipsudo                 1", "     ipsudo                 0");
    return h;
}

}  // namespace veskal::test
