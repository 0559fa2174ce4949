#pragma once
// User profile files made from a 101-level atmosphere built by the program
// (the example deck's standard layers): rows of pressure (hPa), altitude (km),
// temperature (deg C) and ozone density (DU/km), surface first. Built into the
// generator `make_user_prf` and the tests; not part of the program.

#include <span>
#include <string>
#include <vector>

#include "atm_101.h"
#include "io/io.h"

namespace veskal::tools {

struct ProfileRow {
    double p_hpa;    // pressure (hPa)
    double z_km;     // altitude (km)
    double t_c;      // temperature (deg C)
    double o3_du;    // ozone density (DU/km)
};

// The atmosphere at the pressures p (atm, any order): altitude and ln ozone
// column by natural cubic splines in ln p through the 101 levels, temperature
// on straight lines in ln p, and the ozone density -dx/dz from the two
// splines' slopes, x dX/dL / (dz/dL) with X = ln x and L = ln p. Rows in the
// order of p.
std::vector<ProfileRow> profile_rows(Io& io, const Atm101& atm_101, std::span<const double> p);

// The text of a user profile file: the title line, the total ozone (atm-cm),
// the unit heading (ozone in DU/km), then the rows, given surface first, one
// per line.
std::string profile_text(const std::string& title, double total_atmcm, const std::vector<ProfileRow>& rows);

}  // namespace veskal::tools
