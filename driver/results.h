#pragma once
// Run-wide result arrays: filled angle by angle as the loops proceed and
// written to the N-value, flux and iteration files at the end. Allocated once,
// at their full design size; elements beyond the deck's counts are never
// written and never read.

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "farray.h"
#include "parameter.h"

namespace veskal {

// Per scan angle, solar zenith angle, wavelength and azimuth: 12.6 MB each.
using ResultArray = FArray4<double, nscanmx, nthetmx, MAX_WAVE, nazmx>;

// A result array taken zero-filled from the allocator (calloc) instead of
// being cleared element by element: the system hands out such a block as
// zero pages that it maps only when first written, so a run touches just the
// part its wavelengths and angles fill. Clearing all four arrays at start-up
// cost more than half a second on a virtual machine.
struct FreeResultArray {
    void operator()(ResultArray* a) const { std::free(a); }
};
using ResultArrayPtr = std::unique_ptr<ResultArray, FreeResultArray>;

inline ResultArrayPtr zeroed_result_array() {
    static_assert(std::is_trivially_copyable_v<ResultArray> && std::is_trivially_destructible_v<ResultArray>,
                  "an array of doubles that calloc may create");
    void* p = std::calloc(1, sizeof(ResultArray));
    if (p == nullptr) throw std::bad_alloc();
    return ResultArrayPtr(static_cast<ResultArray*>(p));
}

struct Results {
    ResultArrayPtr i0_out = zeroed_result_array();  // azimuth-independent intensity ei0 for a black surface
    ResultArrayPtr z1_out = zeroed_result_array();  // ej1top: first-harmonic source integrated along the view direction
    ResultArrayPtr z2_out = zeroed_result_array();  // ej2top: second-harmonic source integrated along the view direction
    ResultArrayPtr t_out = zeroed_result_array();   // (refdir + tnstr)(gg + direct flux at the surface): view-path transmission times total downward flux at the surface
    FArray2<double, nthetmx, MAX_WAVE> f0atten_out{};  // transmission of the direct solar beam to the surface, trbeam(incp1), per solar zenith angle and wavelength
    FArray2<double, nthetmx, MAX_WAVE> gg_out{};       // downward diffuse flux at the surface for a black surface
    FArray2<double, nthetmx, MAX_WAVE> ggp_out{};      // actinic flux of that diffuse light
    FArray1<double, MAX_WAVE> sb_out{};                // reflectance of the atmosphere for isotropic light from below, per wavelength
    FArray1<double, MAX_WAVE> sbp_out{};               // the same in actinic-flux terms (flux files on only)
    FArray1<double, MAX_WAVE> tauray_out{};            // Rayleigh optical depth at the surface, ttsfc - coefabs xpnot
    FArray1<double, MAX_WAVE> tauabs_out{};            // absorption optical depth at the surface, coefabs xpnot
};

}  // namespace veskal
