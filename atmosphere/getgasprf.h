#pragma once
#include <span>

#include "atm_101.h"
#include "atmos.h"
#include "cgas2.h"
#include "consts.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Column of further gas g (gas number g + 1) on the 101 profile levels,
// colgas(., g) of cgas2, in molecules per cm^2 (oxygen collision pair:
// molecules^2 per cm^5), from the top profile level (1e-5 atm) down, so that
// colgas(1, g) = 0. By gasprftype(g):
//   1, 2  oxygen and its collision pair, from the one-kilometre pressures
//         hhold, pshold with the mixing ratio o2mix (get_neutral_prf);
//   3     a boundary-layer gas, mixed uniformly from its top pressure blp down
//         to the surface pressure pnot of atmos, holding totalg (DU) there:
//         the gas profile file holds blp (atm) and totalg;
//   -1    a gas with its own profile file: records of altitude (km) and number
//         density (cm^-3), from the surface up, at least 4 and at most 82.
// The column is first built on the gas's own grid and written to
// "columnN.out" ((1p3e12.4): altitude, pressure, column, top first); then
// interpolated to the profile levels (Akima in ln p, ln column), each level
// written to "othergasN.out" (pressure, column before the top value is taken
// off); the total down to 1 atm is printed on standard output.
//
// The profile file and the two column files use stream `lun`, taken from the
// stream pool by the caller, one after the other.
//
// Stops (status 1, with a message naming the file and the value): a negative
// density, an empty profile file, fewer than 4 or more than 82 records,
// altitudes that do not strictly increase; a boundary-layer top pressure
// below 0 or at or above the surface pressure, a negative total amount. As
// each record is read, naming its line: an altitude outside
// [min_profile_altitude, max_profile_altitude], a density above Loschmidt's
// number, a boundary-layer amount above the air between its top and the
// ground. A value of either column file that is not a number stops the run
// before that file is written, naming the quantity and the level. Each
// record lies on one line: one cut short by the end of its line or of the
// file, or holding a null value, ends the run as a failed read does (status
// 2), naming the line.
void getgasprf(Io& io, Cgas2& cgas2, const Atm101& atm_101, const Atmos& atmos, const Switches& switches,
               const Consts& consts, int g, int lun);

// A gas of volume mixing ratio x_neutral in hydrostatic air, on the grid of n
// altitudes h (km) and pressures p (atm) from the ground up, into out(1..n):
// kind 0 its number density (cm^-3), kind 1 its column above each level
// (molecules/cm^2), kind 2 the integral of its squared density above each
// level (molecules^2/cm^5). The layer's mean density follows from hydrostatics,
// n = D dp/dz f x, D = p0/(m g) turning atm/km into cm^-3, with the gravity
// factor f = (1 + z/r)^2 (1 when gc_type < 1); above the top level the air
// falls off with the scale height of the top layer. Writes a table of the
// profile and its scale heights to standard output.
void get_neutral_prf(Io& io, std::span<const double> h, std::span<const double> p, int n, std::span<double> out,
                     double x_neutral, int kind, const Atm101& atm_101, const Switches& switches, const Consts& consts);

}  // namespace veskal
