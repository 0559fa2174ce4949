#pragma once
// Run-wide result arrays: filled angle by angle as the loops proceed and
// written to the N-value, flux and iteration files at the end. Allocated once,
// at their full design size; elements beyond the deck's counts are never
// written and never read.

#include <memory>

#include "farray.h"
#include "parameter.h"

namespace veskal {

// Per scan angle, solar zenith angle, wavelength and azimuth: 12.6 MB each.
using ResultArray = FArray4<double, nscanmx, nthetmx, MAX_WAVE, nazmx>;

struct Results {
    std::unique_ptr<ResultArray> i0_out = std::make_unique<ResultArray>();  // azimuth-independent intensity ei0 for a black surface
    std::unique_ptr<ResultArray> z1_out = std::make_unique<ResultArray>();  // ej1top: first-harmonic source integrated along the view direction
    std::unique_ptr<ResultArray> z2_out = std::make_unique<ResultArray>();  // ej2top: second-harmonic source integrated along the view direction
    std::unique_ptr<ResultArray> t_out = std::make_unique<ResultArray>();   // (refdir + tnstr)(gg + direct flux at the surface): view-path transmission times total downward flux at the surface
    FArray2<double, nthetmx, MAX_WAVE> f0atten_out{};  // transmission of the direct solar beam to the surface, trbeam(incp1), per solar zenith angle and wavelength
    FArray2<double, nthetmx, MAX_WAVE> gg_out{};       // downward diffuse flux at the surface for a black surface
    FArray2<double, nthetmx, MAX_WAVE> ggp_out{};      // actinic flux of that diffuse light
    FArray1<double, MAX_WAVE> sb_out{};                // reflectance of the atmosphere for isotropic light from below, per wavelength
    FArray1<double, MAX_WAVE> sbp_out{};               // the same in actinic-flux terms (flux files on only)
    FArray1<double, MAX_WAVE> tauray_out{};            // Rayleigh optical depth at the surface, ttsfc - coefabs xpnot
    FArray1<double, MAX_WAVE> tauabs_out{};            // absorption optical depth at the surface, coefabs xpnot
};

}  // namespace veskal
