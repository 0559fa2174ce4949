#include "geometry/refracray.h"

#include <cmath>

namespace veskal {

void refracray(double zst, double tht0, double R, const Rfgrid& grid, double& thtap, Raypath& path, int& lshadow,
               bool debug, double& dbendmin, const Consts& consts, Io& io) {
    const int nlev = grid.nlev;
    const double ztop = grid.zlev(1), zlow = grid.zlev(nlev);
    const double deg = consts.dtr2;
    double bend = 0.0, th2 = 0.0;

    // Direction in space, from the vertical at zst, of the ray that leaves
    // zst with the local zenith angle x and ends at the top of the grid. Only
    // the final ray's path is kept (and, for the debug lines, the first
    // trial's), so the trials are traced for their direction alone.
    auto direction = [&](double x) {
        if (debug)
            raytrace(zst, ztop, x, R, grid, bend, th2, path, consts, io);
        else
            ray_direction(zst, ztop, x, R, grid, bend, th2, path, consts, io);
        return bend + th2;
    };

    // Edge of the Earth's shadow: the ray that grazes the lowest level, traced
    // to the top (its direction in space) and up to the point (the true and
    // the apparent solar zenith angle at which the point enters the shadow;
    // its path, traced again in full, is the result of a point in the shadow)
    ray_direction(zlow, ztop, consts.pio2, R, grid, bend, th2, path, consts, io);
    const double a_top = bend + th2;
    if (debug)
        io.write(6, "('refracray. for z=',f6.2,' the shadow begins at',          f6.2,' deg.')", zlow, a_top / deg);
    ray_direction(zlow, zst, consts.pio2, R, grid, bend, th2, path, consts, io);
    const double tht_shadow = a_top + bend;
    const double ash = consts.pi - th2;
    if (debug) {
        io.write(6,
                 "('refracray. for z=',f6.2,' the shadow begins at',          f6.2,' deg.',' with an apparent sza "
                 "of',f6.2)",
                 zst, tht_shadow / deg, ash / deg);
        io.write(6, "('refracray. tht0-tht_shadow',f8.3)", (tht0 - tht_shadow) / deg);
    }

    // The same apparent angle from the invariant of the grazing ray,
    //   sin(as) = (1 + N_low) (R + z_low) / ((1 + N(zst)) (R + zst)),
    // the ground taken at the lowest level of the grid; rounding may carry
    // the sine of a point on the lowest level just beyond 1
    {
        int klo = 0, khi = 0;
        findex(grid.zlev.all(), nlev, zst, klo, khi, consts);
        const double nst = layer_rf(grid, klo, zst, consts);
        double sine = (1.0 + grid.rflev(nlev)) * (R + zlow) / ((R + zst) * (1.0 + nst));
        if (sine > 1.0) sine = 1.0;
        const double as = consts.pi - std::asin(sine);
        if (debug) io.write(6, "('refracray. the apparent sza for the shadow from rfndx',   ' is ',f8.3)", as / deg);
        if (std::abs(ash - as) > dbendmin) dbendmin = std::abs(ash - as);
        if (debug) io.print(6, "have set dbendmin to ", dbendmin / deg);
    }

    if (tht0 - tht_shadow > -dbendmin) {
        lshadow = 1;
        thtap = tht0;
        raytrace(zlow, zst, consts.pio2, R, grid, bend, th2, path, consts, io);
        if (debug) io.print(6, "refracray.  This point ", "is in the shadow");
        return;
    }
    lshadow = 0;

    // Every trial angle stays among the rays that reach space, clear of the
    // grazing one by the margin dbendmin: a ray beyond it would end on the
    // ground, with no direction in space
    const double xmax = ash - dbendmin;
    auto to_space = [&](double x, double fallback) {
        if (std::isnan(x)) return fallback;
        return x < 0.0 ? 0.0 : (x > xmax ? xmax : x);
    };
    auto trial_line = [&](double x, double f) {
        if (debug) io.write(6, "(a11,1P3E16.8)", "xi fi ", x / deg, f / deg, (f - tht0) / deg);
    };

    const double x1 = tht0 < xmax ? tht0 : xmax;
    if (debug) io.write(6, "('refracray. calling raytrace for 1st guess',1p3e12.4)", x1 / deg, zst, ztop);
    const double f1 = direction(x1);
    if (debug) {
        const int last = path.npath > 1 ? path.npath : 1;
        io.write(6, "('refracray. rpl ',1p2e12.4)", path.rpath(1) - R, path.rpath(last) - R);
        io.write(6, "('zst zfn ',1p4e12.4)", zst, ztop, x1 / deg, tht0 / deg);
    }
    trial_line(x1, f1);

    if (std::abs(f1 - tht0) <= dbendmin) {
        thtap = x1;
    } else {
        // A step by the discrepancy; from the top level the trial ray must
        // descend to enter the atmosphere at all
        double x2 = x1 - (f1 - tht0);
        if (std::abs(zst - ztop) < consts.eps && x2 < consts.pio2 + consts.eps) x2 = consts.pio2 + consts.eps;
        x2 = to_space(x2, x1);
        const double f2 = direction(x2);
        trial_line(x2, f2);
        if (std::abs(f2 - f1) <= consts.eps) {
            thtap = x2;
        } else {
            // A secant step, then the inverse quadratic through the three
            // trials at f = tht0:
            //   thtap = sum_i x_i l_i,  l_i = prod_{j != i} (tht0 - f_j) / (f_i - f_j)
            const double x3 = to_space(x2 + (tht0 - f2) / ((f2 - f1) / (x2 - x1)), x2);
            const double f3 = direction(x3);
            trial_line(x3, f3);
            const double xs[3] = {x1, x2, x3}, fs[3] = {f1, f2, f3};
            double sum = 0.0;
            for (int i = 0; i < 3; ++i) {
                double l = 1.0;
                for (int j = 0; j < 3; ++j)
                    if (j != i) l = l * (tht0 - fs[j]) / (fs[i] - fs[j]);
                sum = sum + xs[i] * l;
                if (debug) io.print(6, "refracray. li ", l, sum / deg);
            }
            // Two equal trial directions leave no quadratic, and a result
            // outside the rays that reach space is no better than the secant
            const bool distinct = f1 != f2 && f2 != f3 && f1 != f3;
            thtap = distinct && std::isfinite(sum) && sum >= 0.0 && sum <= xmax ? sum : x3;
        }
    }

    raytrace(zst, ztop, thtap, R, grid, bend, th2, path, consts, io);
    const double f = bend + th2;
    if (debug)
        io.write(6, "('refracray. the apparent sza is ',f6.2,                    'for tht0 ',2f8.2)", thtap / deg,
                 tht0 / deg, f / deg);
}

}  // namespace veskal
