#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Results of the current wavelength's surface-reflection problem (sb, qr,
// tnstr, sbp, tnstrl, tnstrr: valid for every solar zenith angle of the
// wavelength) and of the current solar zenith angle for a black surface
// (intensities per scan angle and azimuth).
struct Out {
    double sb = 0.0;                          // reflectance of the atmosphere for isotropic light from below
    FArray1<double, nalbmx> qr{};             // alb/(1 - sb alb) per albedo: all orders of ground-atmosphere reflection
    FArray1<double, nscanmx> tnstr{};         // diffuse transmission of a unit isotropic ground source to the top along each scan direction
    FArray2<double, nscanmx, nazmx> ei0{};    // azimuth-independent intensity
    FArray2<double, nscanmx, nazmx> ei1{};    // first-harmonic intensity term
    FArray2<double, nscanmx, nazmx> ei2{};    // second-harmonic intensity term
    double gg = 0.0;                          // downward diffuse flux at the surface
    double fs = 0.0;                          // direct solar flux at the surface, trbeam(incp1) times the cosine of the solar zenith angle there
    FArray2<double, nscanmx, nazmx> totint{}; // total intensity ei0 + ei1 + ei2
    double sbp = 0.0;                         // sb in actinic-flux terms
    double ggp = 0.0;                         // actinic flux of the downward diffuse light at the surface
    FArray1<double, nscanmx> tnstrl{};        // l part of tnstr (in the meridian plane of the view direction)
    FArray1<double, nscanmx> tnstrr{};        // r part of tnstr (perpendicular to it)
};

}  // namespace veskal
