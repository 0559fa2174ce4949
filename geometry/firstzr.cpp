#include "geometry/firstzr.h"

#include <charconv>
#include <cmath>
#include <string>

#include "geometry/firstz.h"
#include "geometry/omerf.h"
#include "geometry/raytrace.h"
#include "geometry/refracray.h"
#include "geometry/rfscal.h"
#include "numerics/smooth.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

// ln 300.1, the ln slant depth of a spherical level in the Earth's shadow,
// and ln 300, the ln slant depth from which a model level gets no beam
constexpr double ln_depth_shadow = 5.704115752446321;
constexpr double ln_depth_dark = 5.703782474656201;

// A ray horizontal at altitude z curves toward the ground at k times the
// Earth's curvature, k = -(R + z) (dn/dz) / n; at k = 1 it circles the Earth
// at that altitude (a duct), beyond, it is trapped below it. The tracer
// integrates each layer in x = n r cos(theta), whose integrand holds
// 1 / d(n r)/dr = 1 / (n (1 - k)), by the quadratic through three points in
// powers of x; as k nears 1 a layer's extent in x shrinks to metres against
// x near 5500 km, and the rule loses its digits: at k = 0.92 a layer's
// central angle came out up to 60 per cent wrong, at 0.95 several times
// over. Measured on the example deck with a cold lowest layer, at a solar
// zenith angle of 30 degrees: up to k = 0.95 the intensities stay within
// 1e-4 of the straight beam's, from 0.96 they move by 5e-4 to 2e-3, from
// 0.97 by up to several per cent, the apparent sun of the levels near the
// ground degrees off. Air so refractive is refused.
constexpr double max_ray_curvature = 0.95;

// Ends the run when some layer of the grid (zlev, rflev, top first) bends a
// horizontal ray beyond max_ray_curvature, naming the layer that bends it most
void require_traceable(const Rfgrid& grid, double r, double wavlen, Io& io) {
    double kmax = 0.0;
    int worst = 0;
    for (int i = 1; i < grid.nlev; ++i) {
        const double dz = grid.zlev(i) - grid.zlev(i + 1);
        if (!(dz > 0.0)) continue;
        // k = 1 - d(n r)/dz / n across the layer, n at its middle
        const double nr_up = (1.0 + grid.rflev(i)) * (r + grid.zlev(i));
        const double nr_low = (1.0 + grid.rflev(i + 1)) * (r + grid.zlev(i + 1));
        const double n_mid = 1.0 + 0.5 * (grid.rflev(i) + grid.rflev(i + 1));
        const double k = 1.0 - (nr_up - nr_low) / dz / n_mid;
        if (!(k <= kmax)) {
            kmax = k;
            worst = i;
        }
    }
    if (kmax <= max_ray_curvature) return;
    auto fixed = [](double v, int decimals) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
        return std::string(text, end);
    };
    io.print(6, "firstzr. At " + fixed(wavlen, 1) + " Angstrom the refracted beam cannot be traced: between " +
                    fixed(grid.zlev(worst + 1), 3) + " and " + fixed(grid.zlev(worst), 3) + " km");
    io.print(6, "the refractivity falls so fast with altitude that a horizontal ray curves toward the ground at " +
                    fixed(kmax, 3));
    io.print(6, "times the curvature of the Earth (at 1 it is trapped, a duct); the ray tracer follows rays up to " +
                    fixed(max_ray_curvature, 2) + " times.");
    io.print(6, "The air there is far colder than the air just above it, as where a deck's lowest layer is much "
                "colder");
    io.print(6, "than the next: run without irefrac = 1, or with temperatures that change less steeply.");
    stop(io, 1);
}

}  // namespace

void firstzr(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& trbeam,
             double sza, double wavlen, int lmax, int incp1, const Chpmn& chpmn, const Thkns& thkns, Atm101& atm_101,
             const Switches& switches, const Consts& consts, double& dbendmin, Out& out, Io& io) {
    const double r = consts.r;
    const auto& dxs = chpmn.dxs;

    // Only the angle's magnitude places the sun, as in the straight beams,
    // which take its cosine: the side on which it stands is the relative
    // azimuths' matter. The search for the apparent sun must see the
    // magnitude, its trial angles running from 0 upward.
    const double chi = std::abs(sza);
    // The sun exactly on the horizon: cos(90 dtr) would be a tiny positive value
    const double amu0 = chi == 90.0 ? 0.0 : std::cos(consts.dtr * chi);
    const double tht0 = consts.dtr2 * chi;

    // Column above the top spherical level along a ray whose zenith-angle
    // cosine there is amu: Chapman functions of air and of the absorbers
    auto chapman_top = [&](double amu) {
        double air = 0.0, absorber = 0.0;
        omerf_pair(switches, consts, amu, amu * chpmn.sqchp, chpmn.chpn, amu * chpmn.sqchx, chpmn.chxn, air, absorber);
        return ps(1) * air + (dxs(1) - ps(1)) * absorber;
    };

    // Refractivity on the spherical levels: cubic spline of ln N against
    // altitude through the profile levels, natural at both ends (end slope
    // flag held in single precision)
    Rfgrid fine;
    int code = 2;
    spline(io, atm_101.z_101.all(), atm_101.rfndx.all(), nlev101, double(1e30f), double(1e30f),
           atm_101.d2_101.all(), code);
    for (int i = 1; i <= lmax; ++i) {
        fine.zlev(i) = (h(i) - 1.0) * r;
        splint(io, atm_101.z_101.all(), atm_101.rfndx.all(), atm_101.d2_101.all(), nlev101, fine.zlev(i),
               fine.rflev(i), code);
    }
    set_rfgrid(fine, lmax, consts);
    require_traceable(fine, r, wavlen, io);

    // Extinction per kilometre of each shell: a path segment's optical depth
    // is its length times that of the shell that holds it
    FArray1<double, nmax> ext{};
    for (int l = 1; l <= lmax - 1; ++l) ext(l) = dxs(l + 1) / (fine.zlev(l) - fine.zlev(l + 1));

    // ln slant depth toward the apparent sun at every spherical level
    FArray1<double, nmax> zs{};
    Raypath path;
    double thtap = 0.0;
    int lshadow = 0;
    // The top level in closed form with the true sun, beyond 90 degrees the
    // Chapman function's reflection. Far below the horizon that column
    // overflows (an infinity, or 0 times one where no absorber lies above
    // the top), and at the antisolar point (cosine -1), whose ray runs
    // through the Earth's centre, the function's guard returns 1 as if the
    // ray crossed no air at all; that point is in the shadow, and a column
    // at or beyond the shadow's value is held there, dark either way, so
    // that the interpolation meets only finite knots.
    zs(1) = amu0 > -1.0 ? std::log(chapman_top(amu0)) : ln_depth_shadow;
    if (!(zs(1) < ln_depth_shadow)) zs(1) = ln_depth_shadow;
    for (int i = 2; i <= lmax; ++i) {
        // The steps of the search go to standard output for the second level
        const bool debug = i == 2;
        refracray(fine.zlev(i), tht0, r, fine, thtap, path, lshadow, debug, dbendmin, consts, io);
        if (lshadow == 1) {
            zs(i) = ln_depth_shadow;
            continue;
        }
        double sum = 0.0;
        for (int k = 1; k <= path.npath - 1; ++k) sum += path.dspath(k) * ext(path.lpath(k));
        // The ray leaves the top level with the impact parameter rho (Earth
        // radii); the zenith-angle cosine there is sqrt(1 - (rho/h(1))^2)
        const int k = path.npath;
        const double rho = std::sqrt(1.0 - path.cpath(k) * path.cpath(k)) * (path.rpath(k) / r);
        const double q = 1.0 - (rho / h(1)) * (rho / h(1));
        const double amu = std::sqrt(q > 0.0 ? q : 0.0);
        zs(i) = std::log(sum + chapman_top(amu));
    }

    // Onto the model levels: Akima interpolation of ln slant depth against ln
    // vertical depth
    FArray1<double, nmax> xs = chpmn.xs;
    int mode = 0;
    smooth(io, xs.all(), zs.all(), lmax, lmax, 0, thkns.ttl.all(), trbeam.all(), incp1, incp1, mode, 0);
    // The top model level, at pressure 0, has no air above it: the whole
    // beam with the sun at or above the horizon. With the sun below it the
    // level sees the sun only along the ray that dips through the air, as
    // the top spherical level does: its beam, under the same cut-off.
    if (amu0 < 0.0)
        trbeam(1) = zs(1) < ln_depth_dark ? std::exp(-std::exp(zs(1))) : 0.0;
    else
        trbeam(1) = 1.0;
    for (int j = 2; j <= incp1; ++j) {
        const double v = trbeam(j);
        trbeam(j) = v < ln_depth_dark ? std::exp(-std::exp(v)) : 0.0;
    }

    // Direct flux on the ground under the apparent sun, traced on the profile
    // levels. Never negative: a ground above the grid's lowest level still
    // sees a sun just below its own horizon along a grazing ray.
    Rfgrid profile;
    for (int i = 1; i <= nlev101; ++i) {
        profile.zlev(i) = atm_101.z_101(i);
        profile.rflev(i) = atm_101.rfndx(i);
    }
    set_rfgrid(profile, nlev101, consts);
    double thtap_s = 0.0;
    refracray(atm_101.zpnot, tht0, r, profile, thtap_s, path, lshadow, false, dbendmin, consts, io);
    if (lshadow == 1) {
        out.fs = 0.0;
    } else {
        const double mu = std::cos(thtap_s);
        out.fs = (mu > 0.0 ? mu : 0.0) * trbeam(incp1);
    }

    if (switches.jprint(7) == 1) beam_table(io, out.fs, trbeam, thkns, incp1);
}

}  // namespace veskal
