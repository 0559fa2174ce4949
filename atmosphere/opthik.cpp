#include "atmosphere/opthik.h"

#include <array>
#include <cmath>

#include "atmosphere/cmp_gc.h"
#include "numerics/smooth.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

// ln p of profile level i on the analytic grid of lv7tab: (i - 101) ln(10)/20
constexpr double lnp_step_v7 = 0.11512925636526188;

// Model grid, ln p(x) = -0.0034219 x (1 + 0.067056 x) for x = 200 .. 0,
// coefficients held in single precision
constexpr double grid_a = double(-0.0034219f);
constexpr double grid_b = double(0.067056f);

// Gravity factor of the closed form of gc_type 1, with the scale height over
// the Earth radius: f = (1 - (H/r) ln p)^2
double gravity_closed_form(const Consts& consts, double lnp) {
    const double g = 1.0 - consts.pscaleforg * lnp;
    return g * g;
}

// The not-a-knot cubic of interval j-1 (between tsl(j-1) and tsl(j)) at s:
//   ln tau = c1 b^3 + c3 b + c2 a^3 + c4 a,  a = s - tsl(j-1), b = tsl(j) - s
double cubic(const FArray2<double, 4, nmax>& coftl, const Thkns& thkns, int j, double s) {
    const double a = s - thkns.tsl(j - 1);
    const double b = thkns.tsl(j) - s;
    return coftl(1, j - 1) * (b * b * b) + coftl(3, j - 1) * b + coftl(2, j - 1) * (a * a * a) + coftl(4, j - 1) * a;
}

// A layer holds at least its air: the total depth of level i is at least
// that of level above plus the Rayleigh depth between them,
//   tt(i) >= tt(above) + tts(i) - tts(above).
// Across a sharp change of slope of the profile (the top of a boundary-layer
// gas) the interpolant of ln depth swings: where it dips, a layer would take
// a negative absorption depth and scatter more light than falls on it, or the
// depths would even decrease downward, and the slant paths that are
// interpolated in them would run wild. Such a layer keeps its air alone; the
// depth the swing withheld returns below it, where the interpolant meets the
// profile again.
void hold_above_air(Thkns& thkns, int above, int i) {
    const double floor = thkns.tt(above) + (thkns.tts(i) - thkns.tts(above));
    if (thkns.tt(i) < floor) {
        thkns.ttl(i) = std::log(floor);
        thkns.tt(i) = std::exp(thkns.ttl(i));
    }
}

}  // namespace

double model_grid_lnp(int i) {
    const double x = double(nlev - i);
    return grid_a * x * (1.0 + grid_b * x);
}

void opthik(Io& io, Thkns& thkns, const Atmos& atmos, Atm101& atm_101, Cgas2& cgas2, const Switches& switches,
            const Consts& consts, FArray1<double, nlev101>& p, FArray1<double, nlev101>& t,
            FArray1<double, nlev101>& tl, FArray2<double, 4, nmax>& coftl, double tzero,
            const FArray1<double, 2>& o3tcoef) {
    const bool debug = switches.jprint(5) == 1;
    const int gc_type = switches.gc_type;
    const int nfg = cgas2.ngas - 1;  // further gases
    const double c1 = o3tcoef(1), c2 = o3tcoef(2);

    if (debug) {
        io.print(33, "opthik. debugging output------");
        io.print(33, "i,x_101(i),p(i),t(i),tsl(i),", "tl(i),t_101(i),t(i)-ts(i)");
    }

    if (nfg >= 1 && !cgas2.lgasprfread) {
        io.print(6, "opthik. the columns of further absorbing gases (ngas > 1) have not been built."
                    " will stop now. ngas =", cgas2.ngas);
        stop(io, 1);
    }

    const double lncoefray = std::log(atmos.coefray);

    // Profile levels, top to bottom
    double tau3 = 0.0, k_above = 0.0;
    for (int i = 1; i <= nlev101; ++i) {
        double lnp;
        if (switches.lv7tab) {
            lnp = double(i - 101) * lnp_step_v7;
            p(i) = std::exp(lnp);
        } else {
            p(i) = atm_101.p_101(i);
            lnp = atm_101.p_101lg(i);
        }

        // Gravity factor of the Rayleigh depth
        double f = 1.0, lnf = 0.0;
        if (gc_type == 1) {
            f = gravity_closed_form(consts, lnp);
            lnf = std::log(f);
        } else if (gc_type >= 2) {
            f = atm_101.gc_factor(i);
            lnf = std::log(f);
        }

        // Ozone absorption coefficient at the level temperature,
        // k = c0 + c1 dT + c2 dT^2, dT = T - tzero
        const double dt = atm_101.t_101(i) - tzero;
        const double k = atmos.coefo3 + c1 * dt + c2 * (dt * dt);
        // A negative coefficient would make the air emit: refuse the database
        // values rather than compute light out of nothing
        if (!(k >= 0.0)) {
            io.print(6, "opthik. At", atmos.wavlen, "Angstrom the ozone absorption coefficient of profile level", i,
                     "at", atm_101.t_101(i), "K is", k, "per atm-cm: the database's c0, c1, c2 make it negative.");
            stop(io, 1);
        }

        // Ozone depth: trapezoid rule in the ozone column; with the
        // ozone-weighted temperature the level's own coefficient times its column
        if (switches.lwgttmp)
            tau3 = k * atm_101.x_101(i);
        else if (i == 1)
            tau3 = k * atm_101.x_101(1);
        else
            tau3 = tau3 + (atm_101.x_101(i) - atm_101.x_101(i - 1)) * (k_above + k) / 2.0;
        k_above = k;

        // Further gases: trapezoid rule in each gas column
        double taug = 0.0;
        for (int g = 1; g <= nfg; ++g) {
            const double ag = cgas2.gascoe(g, 1) + cgas2.gascoe(g, 2) * dt + cgas2.gascoe(g, 3) * (dt * dt);
            // As for ozone: a temperature dependence that turns the
            // cross-section negative at this level would make the air emit
            if (!(ag >= 0.0)) {
                io.print(6, "opthik. At", atmos.wavlen, "Angstrom the absorption cross-section of gas", g + 1,
                         "at profile level", i, "at", atm_101.t_101(i), "K is", ag,
                         cgas2.gasprftype(g) == 2 ? "cm^5" : "cm^2", ": the c0, c1, c2 of ",
                         cgas2.gascoefn(g).trimmed(), " make it negative.");
                stop(io, 1);
            }
            if (i == 1)
                cgas2.taugas(g) = ag * cgas2.colgas(1, g);
            else
                cgas2.taugas(g) = cgas2.taugas(g) + (cgas2.colgas(i, g) - cgas2.colgas(i - 1, g)) * (ag + cgas2.agasprev(g)) / 2.0;
            cgas2.agas(g) = ag;
            cgas2.agasprev(g) = ag;
            taug = taug + cgas2.taugas(g);
        }

        // Total depth: Rayleigh (coefray p f) plus absorption
        t(i) = p(i) * atmos.coefray * f + tau3 + taug;
        tl(i) = std::log(t(i));
        thkns.tsl(i) = lnf + lnp + lncoefray;

        if (debug) {
            io.write(33, "(i4,1P7e15.4)", i, atm_101.x_101(i), p(i), t(i), thkns.tsl(i), tl(i), atm_101.t_101(i),
                     t(i) - std::exp(thkns.tsl(i)));
        }
    }

    // Absorption depth of each further gas down to the 1-atm level
    for (int g = 1; g <= nfg; ++g) {
        io.write(6, "(' opthik. Absorption vertical optical depth ',             'for gas ',i2,'=',1pe10.3)", g + 1,
                 cgas2.taugas(g));
    }

    // ln total depth against ln Rayleigh depth, not-a-knot spline
    splset(io, thkns.tsl.all(), tl.all(), coftl.all(), nlev101);

    // Model grid: level 1 the top of the atmosphere
    thkns.tt(1) = 0.0;
    thkns.tts(1) = 0.0;
    thkns.plev(1) = 0.0;
    // The tabulated gravity factor's spline is the same at every model level:
    // built once here rather than once per level
    const bool tabulated_gravity = !switches.lv7tab && gc_type >= 2;
    if (tabulated_gravity) set_gc_spline(io, atm_101);
    for (int i = 2; i <= nlev; ++i) {
        const double u = model_grid_lnp(i);
        thkns.plev(i) = std::exp(u);

        double lnf = 0.0;
        if (!switches.lv7tab && gc_type > 0) {
            if (gc_type == 1)
                lnf = std::log(gravity_closed_form(consts, u));
            else
                lnf = std::log(gc_spline_value(io, atm_101, thkns.plev(i)));
        }
        const double s = lncoefray + u + lnf;
        thkns.tts(i) = std::exp(s);

        if (switches.lcspline) {
            // The first profile interval that reaches s. A level deeper than the
            // deepest profile level (lv7tab with a gravity factor below 1 at
            // 1 atm) extends the last interval's cubic, as the surface level does.
            int j = nlev101;
            for (int jj = 2; jj <= nlev101; ++jj) {
                if (s <= thkns.tsl(jj)) {
                    j = jj;
                    break;
                }
            }
            thkns.ttl(i) = cubic(coftl, thkns, j, s);
            thkns.tt(i) = std::exp(thkns.ttl(i));
        } else {
            // Akima interpolation with its overshoot bound
            const std::array<double, 1> sv{s};
            std::array<double, 1> v{};
            int mode = 0;
            smooth(io, thkns.tsl.all(), tl.all(), nlev101, nlev101, 0, sv, v, 1, 1, mode, 1);
            thkns.ttl(i) = v[0];
            thkns.tt(i) = std::exp(thkns.ttl(i));
        }
        hold_above_air(thkns, i - 1, i);
    }
}

void dtaus(Io& io, Thkns& thkns, Atmos& atmos, Contrl& contrl, Atm101& atm_101, const Switches& switches,
           const Consts& consts, const FArray2<double, 4, nmax>& coftl, int& incp, double xpnot, int& incp1) {
    // Rayleigh depth at the surface, coefray pnot f(pnot)
    double f = 1.0;
    if (switches.gc_type == 1)
        f = gravity_closed_form(consts, std::log(atmos.pnot));
    else if (switches.gc_type >= 2)
        f = interp_gc(io, atm_101, atmos.pnot);
    const double ts = atmos.coefray * atmos.pnot * f;

    // The first model level at or below the surface, and the trapezoid
    // weights of the levels above it
    incp1 = nlev;
    incp = nlev - 1;
    thkns.dtsp(1) = thkns.tts(2) / 2.0;
    thkns.dtts(1) = thkns.dtsp(1);
    for (int i = 2; i <= nlev - 1; ++i) {
        thkns.dtsp(i) = (thkns.tts(i + 1) - thkns.tts(i - 1)) / 2.0;
        thkns.dtts(i) = (thkns.tts(i) - thkns.tts(i - 1)) / 2.0;
        if (ts <= thkns.tts(i)) {
            incp1 = i;
            incp = i - 1;
            break;
        }
    }

    // That level moved onto the surface: its total depth from the cubic of the
    // profile interval holding the surface. Beyond the deepest profile level
    // the last interval is extended; a surface at or above the top profile
    // level (1e-5 atm) extends the first interval.
    const double lnts = std::log(ts);
    int j = nlev101;
    for (int jj = 1; jj <= nlev101; ++jj) {
        if (lnts <= thkns.tsl(jj)) {
            j = jj;
            break;
        }
    }
    if (j < 2) j = 2;
    thkns.ttl(incp1) = cubic(coftl, thkns, j, lnts);
    thkns.tt(incp1) = std::exp(thkns.ttl(incp1));
    thkns.tts(incp1) = ts;
    hold_above_air(thkns, incp, incp1);
    atmos.ttsfc = thkns.tt(incp1);

    // Weights of the surface level and of the level above it. A surface cut
    // at level 2 leaves the top level only the half interval down to the
    // surface: its weight from the uncut grid would count the half interval
    // to the old level 2 as well, and the weights would no longer add up to
    // the surface Rayleigh depth.
    const double h = (thkns.tts(incp1) - thkns.tts(incp)) / 2.0;
    thkns.dtts(incp1) = h;
    thkns.dtsp(incp1) = h;
    if (incp >= 2) {
        thkns.dtsp(incp) = h + thkns.dtts(incp);
    } else {
        thkns.dtsp(1) = h;
        thkns.dtts(1) = h;
    }

    // Absorption depth at the surface per atm-cm of ozone above it; without
    // ozone above the surface there is nothing to divide by, and the driver's
    // absorption depth coefabs xpnot is 0 either way.
    contrl.coefabs = xpnot != 0.0 ? (atmos.ttsfc - ts) / xpnot : 0.0;

    if (switches.jprint(8) == 1) {
        io.write(33, "('dtaus. debugging output-----')");
        std::array<int, nlev> index{};
        std::array<OutItem, 2 + 5 * nlev> items{};
        std::size_t k = 0;
        items[k++] = detail::out_item(incp1);
        items[k++] = detail::out_item(atmos.pnot);
        for (int i = 1; i <= incp1; ++i) {
            index[std::size_t(i - 1)] = i;
            items[k++] = detail::out_item(index[std::size_t(i - 1)]);
            items[k++] = detail::out_item(thkns.tt(i));
            items[k++] = detail::out_item(thkns.tts(i));
            items[k++] = detail::out_item(thkns.dtts(i));
            items[k++] = detail::out_item(thkns.dtsp(i));
        }
        io.write_items(33,
                       "(//,6hincp1=,i3,5x,5hpnot=,f5.3/1h0,2(2x,1h1,8x,             2htt,12x,3htts,10x,4hdtts,10x,"
                       "4hdtsp,7x)//                        (1x,2(i3,4d14.4,4x)))",
                       std::span<const OutItem>(items.data(), k));
    }
}

}  // namespace veskal
