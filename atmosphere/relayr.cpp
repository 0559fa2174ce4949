#include "atmosphere/relayr.h"

#include <array>
#include <cmath>
#include <memory>

#include "atmosphere/cmp_gc.h"
#include "atmosphere/cmptwgt.h"
#include "atmosphere/cp101.h"
#include "atmosphere/hydrostatic.h"
#include "atmosphere/set_p11_z11_splines.h"
#include "atmosphere/tfromzp.h"
#include "atmosphere/user_relayr.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

using Column101 = FArray1<double, nlev101>;

// Level 41 (1e-3 atm) is the first of the 101 levels at or below the top
// level of the standard layers (2^-10 atm); above it the ozone column is
// extrapolated.
constexpr int first_spline_level = 41;

// Factor of the ground end slope of ln(ozone column) against ln p, held in
// single precision: s = 1.707 (lowest layer's ozone)/(column at the ground).
constexpr double ground_slope_factor = double(1.707f);

// km, first guess of half the thickness of the lowest layer (single precision)
constexpr double half_lowest_layer = double(2.5f);

// Altitudes of the one-kilometre grid: 0, 1, ..., 81 km
constexpr int nkm = nlev82;

// Ozone number density of the debug table: relative pressure steps of the
// centred difference, and the Loschmidt conversion of atm-cm/km to cm^-3,
// all held in single precision.
constexpr double dp_low = double(0.999f);
constexpr double dp_high = double(1.001f);
constexpr double atmcm_per_km_to_cm3 = double(2.68684e14f);

// The debug tables of the layer profile, its 101 levels and the
// one-kilometre grid (debug file, jprint(6) = 1).
void write_tables(Io& io, Atm101& a, const Atm11& l, const Input& input, const Consts& consts, const Column101& X,
                  int m) {
    const int n = input.n_p_lay;

    // Layer table: a level line, then the layer below it from column 46
    io.write(33,
             "(//' ozone,temperature & other variables in umkehr layers:'/ /t28,'weighted',t51,'layer',t61,'layer'/1x,"
             "'index',t13,'p11',t23, 'x11',t32,'temp',t43,'z11',t52,'temp',t61,'ozone',/,              '          "
             "[atm]   [atm-cm]    [K]        [km]      [K]       ',  '[DU]')");
    io.write(33, "(t46,2f10.2)", input.temp(1), input.ozone(1));
    std::array<int, nlay> index{};
    std::array<OutItem, 7 * nlay> items{};
    std::size_t k = 0;
    for (int i = 1; i <= n - 1; ++i) {
        index[std::size_t(i - 1)] = i;
        items[k++] = detail::out_item(index[std::size_t(i - 1)]);
        items[k++] = detail::out_item(l.p11(i));
        items[k++] = detail::out_item(l.x11(i));
        items[k++] = detail::out_item(l.t11wgt(i));
        items[k++] = detail::out_item(l.z11(n + 1 - i));
        items[k++] = detail::out_item(input.temp(i + 1));
        items[k++] = detail::out_item(input.ozone(i + 1));
    }
    io.write_items(33, "((i3,2x,e10.4,f10.3,2f10.2/t46,2f10.2))", std::span<const OutItem>(items.data(), k));
    io.write(33, "(i3,2x,e10.4,f10.3,2f10.2)", n, l.p11(n), l.x11(n), l.t11wgt(n), l.z11(1));

    // The 101 levels
    io.print(33, "p_101lg(i),t_101(i,1),x_101lg(i),x_101(i)");
    for (int i = 1; i <= nlev101; ++i) io.write(33, "(1P4E12.4)", a.p_101lg(i), a.t_101(i), X(i), a.x_101(i));

    // The one-kilometre grid
    io.print(33, "std_relayr. m=", m);
    write_km_table(io, a, X.all(), consts, true);
}

}  // namespace

void write_km_table(Io& io, Atm101& a, std::span<const double> lnx_101, const Consts& consts, bool repair_falling) {
    const double r = consts.r;
    const auto X = [&](int k) { return lnx_101[std::size_t(k - 1)]; };
    const auto lnx_all = lnx_101.first(nlev101);
    io.print(33, "hhold(i),no3,pshold(i),tbar");
    io.print(33, " [km]  [#/cc]  [atm]   [K]");

    // ln x(p): natural spline of the ln ozone column against ln p (its own
    // work column; its straight-line fallback in another); z(p): natural
    // spline of altitude against pressure on the one-kilometre grid.
    Column101 d2x{}, d2lin{};
    std::array<double, nkm> d2z{};
    int xcode = 0, lcode = 4, zcode = 0;
    spline(io, a.p_101lg.all(), lnx_all, nlev101, natural_end, natural_end, d2x.all(), xcode);
    spline(io, a.p_101lg.all(), lnx_all, nlev101, natural_end, natural_end, d2lin.all(), lcode);
    const auto pk = a.pshold.first(nkm);
    const auto hk = a.hhold.first(nkm);
    spline(io, pk, hk, nkm, natural_end, natural_end, d2z, zcode);
    auto lnx = [&](double p, int code, const Column101& d2) {
        double v;
        splint(io, a.p_101lg.all(), lnx_all, d2.all(), nlev101, std::log(p), v, code);
        return v;
    };
    auto zof = [&](double p) {
        double v;
        splint(io, pk, hk, d2z, nkm, p, v, zcode);
        return v;
    };

    // Layer mean temperature between neighbouring kilometres by the
    // hydrostatic relation, T = (dz/d ln p) / hypso / (1 + z_mid/r)^2
    std::array<double, nkm + 1> tbar{}, no3{};
    for (int i = 1; i <= nkm - 1; ++i) {
        const double g = 1.0 + (a.hhold(i) + a.hhold(i + 1)) / (2.0 * r);
        tbar[i] = ((a.hhold(i + 1) - a.hhold(i)) / std::log(a.pshold(i + 1) / a.pshold(i))) / (hypso * (g * g));
    }
    tbar[nkm] = tbar[nkm - 1];

    // Ozone number density from the centred difference of the column in
    // altitude: n = 2.68684e14 (x(1.001 p) - x(0.999 p))/(z(0.999 p) - z(1.001 p))
    double q2 = 0.0;
    for (int i = 2; i <= nkm; ++i) {
        const double p = a.pshold(i);
        double lx_low = lnx(dp_low * p, xcode, d2x);
        double lx_high = lnx(dp_high * p, xcode, d2x);
        const double z_low = zof(dp_low * p);
        const double z_high = zof(dp_high * p);
        no3[i] = atmcm_per_km_to_cm3 * (std::exp(lx_high) - std::exp(lx_low)) / (z_low - z_high);
        if (repair_falling && i <= nkm - 1 && lx_high < lx_low) {
            // The spline of the column falls with pressure here: report it and
            // take the column from the straight lines between the levels
            io.print(6, lx_low, lx_high, z_low, z_high);
            io.print(6, "ptmp0 ", p, std::log(p));
            io.write(6, "(1P4E12.4)", a.hhold(i), no3[i], a.pshold(i), tbar[i]);
            for (int k2 = 1; k2 <= nlev101; ++k2) io.write(6, "(1p2e12.4)", a.p_101lg(k2), X(k2));
            lx_low = lnx(dp_low * p, lcode, d2lin);
            lx_high = lnx(dp_high * p, lcode, d2lin);
            no3[i] = atmcm_per_km_to_cm3 * (std::exp(lx_high) - std::exp(lx_low)) / (z_low - z_high);
        }
        if (i == 2) q2 = (std::exp(lx_high) - std::exp(lx_low)) / (z_low - z_high);
    }
    // Ground row: the density of the 1-km row carried down exponentially with
    // the column between the ground and 1 km
    const double d01 = std::exp(lnx(a.pshold(1), xcode, d2x)) - std::exp(lnx(a.pshold(2), xcode, d2x));
    no3[1] = atmcm_per_km_to_cm3 * q2 * std::exp(2.0 * (d01 / q2 - 1.0));

    for (int i = 1; i <= nkm; ++i) io.write(33, "(1P4E12.4)", a.hhold(i), no3[i], a.pshold(i), tbar[i]);
}


void relayr(Io& io, Atm101& atm_101, Atm11& atm_11, Input& input, Userprof& userprof, const Us76& us76,
            const Cfilenames& cfilenames, const Switches& switches, const Consts& consts, double pnot,
            double& xpnot) {
    if (switches.prf_type == 2)
        user_relayr(io, atm_101, userprof, us76, cfilenames, switches, consts, pnot, xpnot);
    else
        std_relayr(io, atm_101, atm_11, input, switches, consts, pnot, xpnot);

    // Altitude of the surface: natural spline of z against ln p at ln pnot
    int code = 0;
    spline(io, atm_101.p_101lg.all(), atm_101.z_101.all(), nlev101, natural_end, natural_end, atm_101.d2_101.all(),
           code);
    splint(io, atm_101.p_101lg.all(), atm_101.z_101.all(), atm_101.d2_101.all(), nlev101, std::log(pnot),
           atm_101.zpnot, code);
}

void relayr(Io& io, Atm101& atm_101, Atm11& atm_11, Input& input, const Switches& switches, const Consts& consts,
            double pnot, double& xpnot) {
    if (switches.prf_type == 2) {
        io.print(6, "relayr. a user profile (prf_type 2) needs the user profile records; will stop now");
        stop(io, 1);
    }
    auto userprof = std::make_unique<Userprof>();
    const Us76 us76;
    const Cfilenames cfilenames;
    relayr(io, atm_101, atm_11, input, *userprof, us76, cfilenames, switches, consts, pnot, xpnot);
}

void std_relayr(Io& io, Atm101& atm_101, Atm11& atm_11, Input& input, const Switches& switches,
                const Consts& consts, double pnot, double& xpnot) {
    Atm101& a = atm_101;
    Atm11& l = atm_11;
    const int n = input.n_p_lay;
    const bool debug = switches.jprint(6) == 1;
    const bool own_levels = switches.prf_type == 1;

    if (debug) io.write(33, "('std_relayr. debugging output--------')");

    // The profile's columns are interpolated in ln p and ln x, between at
    // least two levels: a profile that cannot give them ends the run here
    // rather than filling the atmosphere with NaNs.
    if (n < 2 || n > nlay) {
        io.print(6, "std_relayr. a layer profile needs 2 to 16 levels. will stop now. n_p_lay =", n);
        stop(io, 1);
    }

    cp101(a);

    // Level pressures: the standard levels 2^(i-11) atm, or the deck's own
    for (int i = 1; i <= n; ++i) {
        if (own_levels) {
            l.p11(i) = input.p_lay(i);
        } else {
            l.p11(i) = std::ldexp(1.0, i - 11);
            input.p_lay(i) = l.p11(i);
        }
    }

    // Ozone column above each level (DU to atm-cm), and the ozone-weighted
    // mean temperature of the layers above it
    l.x11(1) = input.ozone(1) / 1000.0;
    for (int i = 2; i <= n; ++i) l.x11(i) = input.ozone(i) / 1000.0 + l.x11(i - 1);
    for (int i = 1; i <= n; ++i) {
        if (!(l.p11(i) > 0.0) || !(l.x11(i) > 0.0)) {
            io.print(6, "std_relayr. level pressures and ozone columns must be positive. will stop now. level", i,
                     "p11 =", l.p11(i), "x11 =", l.x11(i));
            stop(io, 1);
        }
    }
    for (int i = 1; i <= n; ++i) {
        l.p11log(i) = std::log(l.p11(i));
        l.x11log(i) = std::log(l.x11(i));
    }
    l.t11wgt(1) = input.temp(1);
    double s = input.temp(1) * input.ozone(1) / 1000.0;
    for (int i = 2; i <= n; ++i) {
        s = s + input.ozone(i) * input.temp(i) / 1000.0;
        l.t11wgt(i) = s / l.x11(i);
    }

    // Ground end slope of ln x against ln p
    const double slope_ground = ground_slope_factor * input.ozone(n) / 1000.0 / l.x11(n);

    // ln ozone column on the 101 levels (X): spline in ln p, natural at the
    // top, the ground slope at the bottom
    Column101 X{};
    const auto pl = l.p11log.first(n);
    const auto xl = l.x11log.first(n);
    const auto d2 = l.d2x11log.first(n);
    int code = 0;
    spline(io, pl, xl, n, natural_end, slope_ground, d2, code);
    if (!own_levels) {
        for (int i = nlev101; i >= first_spline_level; --i) splint(io, pl, xl, d2, n, a.p_101lg(i), X(i), code);

        // Above level 41: straight line in ln p with the slope of the two
        // levels below
        const double g = (X(first_spline_level) - X(first_spline_level + 1)) /
                         (a.p_101lg(first_spline_level) - a.p_101lg(first_spline_level + 1));
        for (int i = first_spline_level - 1; i >= 1; --i)
            X(i) = X(first_spline_level) + g * (a.p_101lg(i) - a.p_101lg(first_spline_level));

        // Monotonic repair: the column must grow downward. Where it does not,
        // the levels of that layer take the straight line between the layer
        // levels (in ln x against ln p, the end intervals extended). Its own
        // work column keeps the cubic spline of d2x11log intact for xpnot.
        FArray1<double, nlay> d2lin{};
        int lcode = 4;
        spline(io, pl, xl, n, natural_end, slope_ground, d2lin.first(n), lcode);
        auto linear = [&](double lnp) {
            double v;
            splint(io, pl, xl, d2lin.first(n), n, lnp, v, lcode);
            return v;
        };
        for (int k = nlev101 - 1; k >= 1; --k) {
            if (!(X(k) >= X(k + 1))) continue;
            if (a.p_101lg(k) <= l.p11log(1)) {
                // At or above the top layer level: every such level, silently
                for (int i = 1; i <= nlev101; ++i)
                    if (a.p_101lg(i) <= l.p11log(1)) X(i) = linear(a.p_101lg(i));
            } else {
                int j = 0;
                for (int jj = 2; jj <= n; ++jj) {
                    if (l.p11log(jj - 1) <= a.p_101lg(k) && a.p_101lg(k) <= l.p11log(jj)) {
                        j = jj;
                        break;
                    }
                }
                if (j == 0) continue;
                for (int i = nlev101; i >= 1; --i) {
                    if (l.p11log(j - 1) <= a.p_101lg(i) && a.p_101lg(i) <= l.p11log(j)) {
                        // The step to the level below; level 101 has none
                        const double step = i < nlev101 ? X(i + 1) - X(i) : 0.0;
                        io.print(33, "need to fix x_101lg at ", a.p_101lg(i), X(i), step);
                        X(i) = linear(a.p_101lg(i));
                    }
                }
            }
        }
    } else {
        // The deck's own levels: straight line in ln p above the top level
        // with the slope of the top layer, the spline below it (its end cubic
        // extended beyond the bottom level)
        const double g = (l.x11log(1) - l.x11log(2)) / (l.p11log(1) - l.p11log(2));
        if (debug) io.print(33, "std_relayr. slope for x11log is ", g);
        for (int i = 1; i <= nlev101; ++i) {
            if (a.p_101lg(i) < l.p11log(1))
                X(i) = l.x11log(1) + g * (a.p_101lg(i) - l.p11log(1));
            else
                splint(io, pl, xl, d2, n, a.p_101lg(i), X(i), code);
        }
    }

    // Ozone column above the surface: the deck's total, or the spline's value
    // at a surface above the lowest level
    xpnot = l.x11(n);
    if (pnot < l.p11(n)) {
        double v;
        splint(io, pl, xl, d2, n, std::log(pnot), v, code);
        xpnot = std::exp(v);
    }
    if (debug) io.write(33, "(1x,'xpnot=',f10.5//)", xpnot);

    for (int i = 1; i <= nlev101; ++i) a.x_101(i) = std::exp(X(i));
    for (int i = 1; i <= nkm; ++i) a.hhold(i) = double(i - 1);

    // Altitudes of the layer levels, upward from the lowest (altitude 0), by
    // the hydrostatic relation with gravity taken at an estimate of the middle
    // of each layer (h: half the thickness of the layer below):
    //   dz = hypso ((r + z + h)/r)^2 T (ln p(upper) - ln p(lower))
    l.z11(1) = 0.0;
    l.p11log_z(1) = l.p11log(n);
    double h = half_lowest_layer;
    for (int i = 2; i <= n; ++i) {
        l.p11log_z(i) = l.p11log(n + 1 - i);
        const double g = (consts.r + l.z11(i - 1) + h) / consts.r;
        const double dz = hypso * (g * g) * input.temp(n + 2 - i) * (l.p11log_z(i) - l.p11log_z(i - 1));
        l.z11(i) = l.z11(i - 1) + dz;
        h = dz / 2.0;
    }

    set_p11_z11_splines(io, l, input, switches);

    // Pressures of the one-kilometre grid: the spline of ln p against
    // altitude up to the top layer level, above it a straight line in
    // altitude from the two grid levels just below the top level
    // Layer temperatures far beyond any air (the deck reader refuses them)
    // make the gravity factor feed the altitudes until they overflow
    if (!std::isfinite(l.z11(n))) {
        io.print(6, "std_relayr. the layer temperatures put the top level at an altitude of", l.z11(n),
                 "km. will stop now. top layer temperature (K) =", input.temp(1));
        stop(io, 1);
    }
    int m = l.z11(n) + 1.0 >= double(nkm) ? nkm : int(l.z11(n) + 1.0);
    if (m < 2) {
        // A profile less than 1 km thick leaves one grid level below its top,
        // too few for the straight line above it.
        io.print(6, "std_relayr. the layer profile is less than 1 km thick. will stop now. top level (km) =",
                 l.z11(n));
        stop(io, 1);
    }
    for (int i = 1; i <= nkm; ++i) {
        if (a.hhold(i) > l.z11(n)) {
            a.pshold(i) = a.pshold(m) + (a.pshold(m) - a.pshold(m - 1)) / (a.hhold(m) - a.hhold(m - 1)) *
                                            (a.hhold(i) - a.hhold(m));
        } else {
            int zc = 0;
            splint(io, l.z11.first(n), l.p11log_z.first(n), l.d2p11log_z.first(n), n, a.hhold(i), a.pshold(i), zc);
        }
    }
    for (int i = 1; i <= nkm; ++i) a.pshold(i) = std::exp(a.pshold(i));

    tfromzp(io, a, l, input, switches, consts);

    if (switches.gc_type > 1) cmp_gc(io, a, switches, consts);

    // Ozone-weighted temperature in place of the level temperature
    if (switches.lwgttmp) {
        Column101 w{};
        if (!switches.lwgt11)
            cmptwgt101(io, switches, a.p_101lg.all(), a.t_101.all(), X.all(), nlev101, w.all());
        else
            cmptwgt11(io, l.p11log.first(n), l.t11wgt.first(n), n, a.p_101lg.all(), w.all(), nlev101);
        a.t_101 = w;
    }

    if (debug) write_tables(io, a, l, input, consts, X, m);
}

}  // namespace veskal
