#pragma once
// The Chapman grazing-incidence function Ch(X, chi) in double precision:
// the slant column of an exponentially stratified absorber along a straight
// ray through a spherical atmosphere, in units of the vertical column above
// the ray's starting point,
//   Ch(X, chi) = X sin(chi) * integral_0^chi exp(X - X sin(chi)/sin(l)) / sin^2(l) dl
// (Chapman 1931), with X the radius of the starting point over the scale
// height and chi the ray's zenith angle there, in degrees. Two methods
// (Huestis 2001): a four-term asymptotic series in 1/X for X >= 36 and an
// exact decomposition into integrals of modified Bessel functions for
// X < 36; a ray pointing below the horizontal (chi > 90) is reflected onto
// its upward half through the full-line column 2 X sin(chi) e^X K1(X sin(chi)).
// The special functions come from the rational and polynomial fits of
// Abramowitz and Stegun (1964), so the result carries their relative accuracy
// of a few parts in 1e7.
//
// Coefficient arrays (D, Q, H, G, F) are indexed from 0 as in the formulas.

#include <array>

namespace veskal {

// Ch(X, chi), chi in degrees, for any X and chi. Returns 1 for X <= 0,
// chi <= 0 and chi >= 180.
double atm8_chapman(double x, double chi);

// Ch(x1, chi) and Ch(x2, chi): one ray for two scale heights, what depends
// only on the angle formed once; bit for bit the two calls of atm8_chapman.
void atm8_chapman_pair(double x1, double x2, double chi, double& c1, double& c2);

// The two methods, for 0 < chi <= 90: the asymptotic series (meant for
// X >= 36) and the Bessel-function decomposition (meant for X < 36).
// Both return 1 for X <= 0 or chi <= 0.
double atm8_chap_asy(double x, double chi);
double atm8_chap_deq(double x, double chi);

// cos(chi) e^(-X sin chi) * integral_X^inf I0(t sin chi) e^(X-t) dt
double atm8_chap_yi0(double x, double chi);
// cos(chi) X sin(chi) e^(X sin chi) * integral_X^inf K0(t sin chi) e^(X-t) dt
double atm8_chap_yk0(double x, double chi);

double atm8_chap_xi1(double x);    // e^(-|x|) I1(x)
double atm8_chap_xk1(double x);    // x e^x K1(x); 1 for x <= 0
double atm8_chap_xerfc(double x);  // e^(x^2) erfc(x), x >= 0
double atm8_chap_zxe1(double x);   // x e^x E1(x); 0 for x <= 0

// D_n = e^(y^2) integral_y^inf (t^2 - y^2)^n e^(-t^2) dt, n = 0..3.
void atm8_chap_gd3(double y, std::array<double, 4>& d);
// Q_k = x^k e^x Gamma(1/2 - k, x), k = 0..8 (upper incomplete gamma function).
void atm8_chap_gq85(double x, std::array<double, 9>& q);
// H_k = f^k e^X Gamma(k + 1, z), k = 0..12, f = 1 for X <= 1, else 1/X.
void atm8_chap_gh13(double x, double z, std::array<double, 13>& h);
// G_j = f^(2j) integral_X^u t^(2j) e^(X-t) dt, j = 0..6, f as for H.
void atm8_chap_gg06(double x, double u, std::array<double, 7>& g);
// F_j = f^(2j) integral_X^u t^(2j) ln(t) e^(X-t) dt and G_j as above, j = 0..6.
void atm8_chap_gfg06(double x, double u, std::array<double, 7>& f, std::array<double, 7>& g);

}  // namespace veskal
