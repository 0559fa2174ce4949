#pragma once
#include <span>
#include <string_view>

#include "io/io.h"
#include "switches.h"

namespace veskal {

// The ozone above the top of a user profile by the C-sigma law: the column
// above pressure p is a (p/p1)^s, p1 the pressure of the profile's top level
// and a the column above it. Fitted to the top n levels of the cumulative
// column x(1..n) (atm-cm from the top level down, x(1) = 0) against
// L(1..n) = ln p, top first, so that for every level
//   ln((x(j) + a)/a) = s (L(j) - L(1))
// holds in the least-squares sense; a by Newton's method on the residual,
// s = sum(ln((x + a)/a) (L - L1)) / sum((L - L1)^2) for that a.
// Returns a in ozabove (atm-cm) and s in siginv. Reads at least the top four
// levels. Stops the run (status 1), with a message naming the profile, the
// levels fitted and the reason, when the fit does not converge in 100
// updates, gives no finite, positive a, an a above 1 atm-cm, or a negative a
// a second time (after the two lines "csigpars:  iteration failed. ...").
void csigpars(Io& io, std::span<const double> L, std::span<const double> x, int n, double& ozabove,
              double& siginv, std::string_view profile);

// The sonde-style top of a user profile: fits the C-sigma law to the top
// levels above about 35 km (L(j) <= -5, a 7 km scale height; at least the
// top four, at most min(nuser, nfitmax)), then adjusts so that the profile
// column x(nuser) plus the ozone above it equals the file's total T (atm-cm):
// a larger sum is scaled down by T/(x(nuser) + a), profile and a alike; a
// smaller one puts the shortfall above the profile. With lusernoadjust the
// factor is only reported; with T = 0 nothing is adjusted. May rewrite
// x(2..nuser) and ozabove.
void useasonde(Io& io, const Switches& switches, std::span<const double> L, std::span<double> x, double T,
               int nuser, int nfitmax, double& ozabove, double& siginv, std::string_view profile);

}  // namespace veskal
