#include "atmosphere/set_p11_z11_splines.h"

#include "atmosphere/hydrostatic.h"
#include "numerics/spline.h"

namespace veskal {

void set_p11_z11_splines(Io& io, Atm11& atm_11, const Input& input, const Switches& switches) {
    const int n = input.n_p_lay;

    // ln p as a function of altitude
    int code = 0;
    spline(io, atm_11.z11.first(n), atm_11.p11log_z.first(n), n, natural_end, natural_end,
           atm_11.d2p11log_z.first(n), code);

    // Altitude as a function of ln p; at the ground dz/d(ln p) = hypso * T_sfc
    // (the hydrostatic slope at z = 0)
    const double slope_ground = switches.lv7tab ? natural_end : hypso * input.temp(17);
    code = 0;
    spline(io, atm_11.p11log_z.first(n), atm_11.z11.first(n), n, slope_ground, natural_end, atm_11.d2z11.first(n),
           code);

    atm_11.lsplset = true;
}

}  // namespace veskal
