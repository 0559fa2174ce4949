#include "atmosphere/tfromzp.h"

#include <cmath>

#include "atmosphere/hydrostatic.h"
#include "atmosphere/splint2.h"

namespace veskal {

void tfromzp(Io& io, Atm101& atm_101, const Atm11& atm_11, const Input& input, const Switches& switches,
             const Consts& consts) {
    const int n = input.n_p_lay;
    const double r = consts.r;
    const bool debug = switches.jprint(6) != 0;

    if (debug) {
        io.write(33, "(a9)", "tfromzp. ");
        io.write(33, "(a40)", "p_101lg(i) exp(p_101lg(i)) z2 t_101(i)");
    }

    if (!atm_11.lsplset) {
        io.print(6, "tfromzp.  DANGER...DANGER...YOUNG VORANDEL!!!!");
        io.print(6, "  The splines needed for tfromzp have not been set.");
        io.print(6, "  This may be due to the routine set_p11_z11_spline");
        io.print(6, "  not being called.");
        io.print(6, "  Will stop not and allow you to correct this.");
        stop(io, 1);
    }

    const auto xa = atm_11.p11log_z.first(n);
    const auto ya = atm_11.z11.first(n);
    const auto y2a = atm_11.d2z11.first(n);
    const double lnp_top = atm_11.p11log_z(n);

    // Temperature at the top level of the layer profile from the slope of the
    // altitude spline: T = (dz/d ln p) / hypso / (1 + z/r)^2
    double z_top, dzdlnp_top;
    splint2(io, xa, ya, y2a, n, lnp_top, z_top, dzdlnp_top, 0);
    const double g_top = 1.0 + z_top / r;
    const double t_top = dzdlnp_top / hypso / (g_top * g_top);

    // Above the top level the temperature runs linearly in altitude up to
    // 81 km so that its mean there equals temp(1), the deck temperature of the
    // top layer: dT/dz = 2 (temp(1) - T_top)/(81 - z_top), turned into a
    // gradient in ln p with the isothermal altitude scale of temp(1).
    const double g11 = 1.0 + atm_11.z11(n) / r;
    const double dtdlnp = hypso * (g11 * g11) * input.temp(1) * 2.0 * (input.temp(1) - t_top) /
                          (ztop_grid - atm_11.z11(n));

    double z_below = 0.0;
    for (int i = nlev101; i >= 1; --i) {
        double z, dzdlnp;
        splint2(io, xa, ya, y2a, n, atm_101.p_101lg(i), z, dzdlnp, 0);
        if (atm_101.p_101lg(i) >= lnp_top) {
            // Within the layer profile: the spline and its hydrostatic temperature
            atm_101.z_101(i) = z;
            const double g = 1.0 + z / r;
            atm_101.t_101(i) = dzdlnp / hypso / (g * g);
        } else {
            // Above it: the linear temperature law, and the altitude step of the
            // layer below by the hydrostatic relation with its mean temperature
            //   z(i) = z(i+1) - 0.029271435 (1 + z(i+1)/r)^2 (T(i) + T(i+1))/2 (ln p(i) - ln p(i+1))
            atm_101.t_101(i) = t_top + dtdlnp * (atm_101.p_101lg(i) - lnp_top);
            // A layer profile whose top level lies at more than 1 atm (level
            // pressures given in the wrong unit) reaches here at level 101,
            // which has no level below: that level stays at altitude 0
            // instead of reading past the table.
            const int below = i < nlev101 ? i + 1 : i;
            const double g = 1.0 + z_below / r;
            atm_101.z_101(i) = z_below + hypso * (g * g) * (atm_101.t_101(i) + atm_101.t_101(below)) / 2.0 *
                                             (atm_101.p_101lg(i) - atm_101.p_101lg(below));
        }
        if (debug) {
            io.write(33, "(1P4e12.4)", atm_101.p_101lg(i), std::exp(atm_101.p_101lg(i)), atm_101.z_101(i),
                     atm_101.t_101(i));
        }
        z_below = atm_101.z_101(i);
    }
}

}  // namespace veskal
