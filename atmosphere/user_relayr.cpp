#include "atmosphere/user_relayr.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "atmosphere/cmp_gc.h"
#include "atmosphere/cmptwgt.h"
#include "atmosphere/cp101.h"
#include "atmosphere/csigpars.h"
#include "atmosphere/hydrostatic.h"
#include "atmosphere/rdprof.h"
#include "atmosphere/relayr.h"
#include "atmosphere/require_finite.h"
#include "io/items.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

using Column101 = FArray1<double, nlev101>;
using ColumnUser = FArray1<double, muser>;

// Top levels offered to the fit of the ozone above the profile
constexpr int nextrap = 20;
// atm, top pressure of the 101-level grid
constexpr double pmin = 1e-5;
// Levels averaged for the ozone density below the profile
constexpr int navg = 10;
// km, scale height of the ozone layer added below the profile
constexpr double scale_below = 7.0;
// K/km, the steepest lapse rate carried below the profile: the dry adiabat
constexpr double max_lapse = 9.8;
// K/km, C about g0/R of dry air, held in single precision: below the profile
// in the temperature law T = T0 (p/p0)^(g/C) for a lapse rate g; in the
// transition above it, as 33.0864, in the hydrostatic relation
// dz = -T/C d(ln p).
constexpr double c_below = double(34.16998291015625f);
constexpr double c_transition = double(33.08641052246094f);
// km, thickness of the transition into the standard atmosphere above the
// profile, and the least for which it follows the standard atmosphere
constexpr double transition = 10.0;
constexpr double min_transition = 5.0;
// Altitudes of the one-kilometre grid: 0, 1, ..., 81 km
constexpr int nkm = nlev82;
// The fixed stream of the user atmosphere table
constexpr int lun_atm_user = 12;

double spline_value(Io& io, std::span<const double> x, std::span<const double> y, std::span<const double> d2, int n,
                    double at, int code) {
    double v;
    splint(io, x, y, d2, n, at, v, code);
    return v;
}

}  // namespace

void xwrite_atm_user(Io& io, const Userprof& u, int lun) {
    const int n = u.nuser;
    const ColumnUser* const columns[] = {&u.puser, &u.puserlg, &u.cumo3, &u.cumo3lg, &u.tuser, &u.zuser, &u.o3user};
    const char* const names[] = {"pressure", "ln pressure", "ozone column", "ln ozone column",
                                 "temperature", "altitude", "ozone density"};
    // A value that is not a number never reaches the table. Of a profile the
    // reader passes, a total ozone so small (near 1e-320 atm-cm) that the
    // sonde-style scaling leaves no column gives ln 0 = -Inf.
    for (int i = 1; i <= n; ++i) {
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            require_finite(io, "xwrite_atm_user",
                           std::string(names[c]) + " of level " + std::to_string(i) + " of the user profile",
                           (*columns[c])(i), "atm_user.out");
        }
    }
    io.open(lun, "atm_user.out");
    io.write(lun,
             "('VESKAL user atmosphere model'//                            t5,'pressure-related',t24,'ozone-related',"
             "t46,'temp',             t56,'alt',/,                                                      'lyr',t6,"
             "'p [atm]',t17,'ln(p)',t28,'x [atm-cm]',t39,              'ln(x)',t50,'t [K]',t61,'z [km]',t72,'ozone')");
    io.print(6, "nuser=", n);
    RecordItems items;
    for (int i = 1; i <= n; ++i) {
        items.add(level_number(i));
        for (const ColumnUser* c : columns) items.add((*c)(i));
    }
    items.write(io, lun, "((i3,1x,7(1x,1pe10.3)/))");
    io.close(lun);
}

void user_relayr(Io& io, Atm101& atm_101, Userprof& u, const Us76& us76, const Cfilenames& cfilenames,
                 const Switches& switches, const Consts& consts, double pnot, double& xpnot) {
    Atm101& a = atm_101;
    const bool debug = switches.jprint(6) == 1;
    const std::string name(cfilenames.userfn.trimmed());
    const double r = consts.r;

    if (debug) io.write(33, "(a)", "relayr. debugging output--------");
    io.write(6, "(/a)", "=== user_relayer ============================================");
    if (debug) io.write(33, "(a)", "relayr. debugging output--------");

    double toto3 = 0.0;
    rdprof(io, cfilenames, u.puser.all(), u.zuser.all(), u.tuser.all(), u.o3user.all(), toto3, muser, u.nuser);
    const int n = u.nuser;

    // The profile must lie below the top of the grid and above the surface
    if (u.puser(1) > pnot) {
        io.write(6, "(/a/a/a/a)", "The user-supplied profile is defined only below the "
                 "specified",
                 "surface pressure given in the input PROF file.", "  - Execution will now terminate.",
                 "  - Check your pressure units.");
        stop(io, 1);
    }
    if (u.puser(n) < pmin) {
        io.write(6, "(/a/a/a)", "The user-supplied profile is defined only above 10^-5 atm.",
                 "  - Execution will now terminate.", "  - Check your pressure units.");
        stop(io, 1);
    }

    // The 101 levels inside the profile: itop .. ibot
    cp101(a);
    for (int i = 1; i <= n; ++i) u.puserlg(i) = std::log(u.puser(i));
    int itop = 1;
    while (itop < nlev101 && a.p_101lg(itop) < u.puserlg(1)) ++itop;
    int ibot = nlev101;
    while (ibot > 1 && a.p_101lg(ibot) > u.puserlg(n)) --ibot;
    if (itop > ibot || a.p_101lg(itop) < u.puserlg(1) || a.p_101lg(ibot) > u.puserlg(n)) {
        // Between two neighbouring grid levels the top and bottom extensions
        // would meet with nothing of the profile between them.
        io.print(6, "user_relayr. The user profile " + name + " is too thin: no level of the 101-level grid lies "
                 "between its top (" , u.puser(1), "atm) and its bottom (", u.puser(n), "atm).");
        io.print(6, "user_relayr. will stop now");
        stop(io, 1);
    }

    // Ozone column from the top level down. Within a layer the density is
    // taken to vary exponentially with altitude, o = o1 exp((z1 - z)/H), so
    // the layer holds (o2 - o1) H with H = dz / ln(o2/o1); equal densities,
    // or a zero density on either side (H = 0), take the trapezoid rule.
    u.cumo3(1) = 0.0;
    for (int i = 2; i <= n; ++i) {
        const double dz = u.zuser(i - 1) - u.zuser(i);
        const double o1 = u.o3user(i - 1), o2 = u.o3user(i);
        const double H = o1 == o2 ? 0.0 : dz / std::log(o2 / o1);
        if (H == 0.0)
            u.cumo3(i) = u.cumo3(i - 1) + dz * 0.5 * (o1 + o2);
        else
            u.cumo3(i) = u.cumo3(i - 1) + (o2 - o1) * H;
    }
    io.print(6, "user_relayr. cumo3(nuser)=", u.cumo3(n));
    io.print(6, "user_relayr. puser(1)=    ", u.puser(1));
    io.print(6, "user_relayr. puser(nuser)=", u.puser(n));

    // What the run will do at the top, at the bottom and with the total
    if (u.puser(1) <= pmin) {
        io.write(6, "(/a/a)", "The user-supplied profile was defined above 10^-5 atm.",
                 "  - No extrapolation will be required above your profile.");
    } else {
        io.write(6, "(/a/a/a/a/a)", "The user-supplied profile was not defined up to 10^-5 atm.",
                 "  - Profile will be extrapolated from the top of your", "    profile to 10^-5 atm.",
                 "  - Will use a C-sigma law for ozone, based on the highest", "    10 points of your profile.");
    }
    if (pnot <= u.puser(n)) {
        io.write(6, "(/a/a/a)", "The user-supplied profile was defined all the way down to",
                 "the surface pressure specified in the input PROF file.",
                 "  - No extrapolation will be required below your profile.");
    } else {
        io.write(6, "(/a/a/a/a)", "The surface pressure in the input PROF file is greater than",
                 "the greatest pressure in the user-supplied profile.",
                 "  - Profile will be extrapolated between the bottom of your", "    profile and the surface.");
    }
    if (toto3 == 0.0) {
        io.write(6, "(/a/a)", "Input total ozone was zero.", "  - ozone profile will not be adjusted");
    } else {
        io.write(6, "(/a,e10.3/a,e10.3/a)", "Input total ozone was          ", toto3,
                 "  Integrated profile ozone was ", u.cumo3(n),
                 u.cumo3(n) < toto3 ? "   - Ozone will be added above the profile"
                                    : "   - Ozone within the profile will be adjusted");
    }
    if (switches.lusercsigma) {
        io.write(6, "(/a/a/a)", "The profile will be extrapolated at the top to a C-sigma ", "model.",
                 "   - total ozone on second line of input file will be ignored.");
    }
    if (switches.lusersondestyle) {
        io.write(6, "(/a/a/a)", "The profile will be extrapolated at the top using the ",
                 "sonde-style technique, using the total ozone on the second ", "line of the file.");
    }

    // Ozone above the top of the profile, added to the whole column. The fit
    // takes no more levels than the profile has.
    double ozabove = 0.0, siginv = 0.0;
    if (switches.lusercsigma) {
        csigpars(io, u.puserlg.first(n), u.cumo3.first(n), std::min(nextrap, n), ozabove, siginv, name);
    } else if (switches.lusersondestyle) {
        useasonde(io, switches, u.puserlg.first(n), u.cumo3.first(n), toto3, n, nextrap, ozabove, siginv, name);
    } else {
        io.print(6, "Neither the lusercsigma switch, nor the  lusersondestyle");
        io.print(6, "switch is set.  I don't know what to do at the top of");
        io.print(6, "the atmosphere.");
        stop(io, 1);
    }
    for (int i = 1; i <= n; ++i) {
        u.cumo3(i) = u.cumo3(i) + ozabove;
        u.cumo3lg(i) = std::log(u.cumo3(i));
    }

    xwrite_atm_user(io, u, lun_atm_user);

    // ln ozone column: cubic spline of the profile's in ln p
    Column101 x_101lg{};
    ColumnUser d2u{}, d2lin{};
    const auto pu = u.puserlg.first(n);
    const auto xu = u.cumo3lg.first(n);
    {
        RecordItems items;
        for (int i = 1; i <= n; ++i) {
            items.add(level_number(i));
            items.add(u.puserlg(i));
            items.add(u.cumo3lg(i));
        }
        io.print(6, "user_relayr. user input profile ");
        io.print(6, "index  puserlg   cumo3lg");
        items.write(io, 6, "((i4,2x,1pe10.3,2x,1pe10.3))");
    }
    int code = 0;
    spline(io, pu, xu, n, natural_end, natural_end, d2u.first(n), code);
    io.print(6, "user_relayr. 101 level values--");
    io.print(6, "index  p_101lg   x_101lg");
    for (int i = itop; i <= ibot; ++i) {
        x_101lg(i) = spline_value(io, pu, xu, d2u.first(n), n, a.p_101lg(i), code);
        io.write(6, "((i4,2x,1pe10.3,2x,1pe10.3))", i, a.p_101lg(i), x_101lg(i));
    }
    // Where the spline lets the column fall downward, straight lines in ln p
    int lcode = 4;
    spline(io, pu, xu, n, natural_end, natural_end, d2lin.first(n), lcode);
    for (int i = itop + 1; i <= ibot; ++i) {
        if (x_101lg(i - 1) > x_101lg(i)) x_101lg(i) = spline_value(io, pu, xu, d2lin.first(n), n, a.p_101lg(i), lcode);
    }
    // Above the profile the C-sigma law, x = ozabove (p/p1)^siginv
    for (int i = 1; i <= itop - 1; ++i) x_101lg(i) = u.cumo3lg(1) + siginv * (a.p_101lg(i) - u.puserlg(1));
    // Below it a layer of 7 km scale height at the mean density of the lowest
    // levels (ten, or all of a shorter profile)
    if (ibot < nlev101) {
        const int m = std::min(navg, n);
        const double w = m == navg ? double(0.1f) : 1.0 / double(m);
        double mean = 0.0;
        for (int k = n - m + 1; k <= n; ++k) mean = mean + w * u.o3user(k);
        for (int i = ibot + 1; i <= nlev101; ++i)
            x_101lg(i) = std::log(u.cumo3(n) + scale_below * mean * (a.p_101lg(i) - u.puserlg(n)));
    }

    // Ozone column above the surface
    if (u.puserlg(n) == std::log(pnot)) {
        xpnot = u.cumo3(n);
    } else {
        Column101 d2x{};
        int xcode = 0;
        spline(io, a.p_101lg.all(), x_101lg.all(), nlev101, natural_end, natural_end, d2x.all(), xcode);
        xpnot = std::exp(spline_value(io, a.p_101lg.all(), x_101lg.all(), d2x.all(), nlev101, std::log(pnot), xcode));
    }
    if (debug) io.write(33, "(1x,'xpnot=',f10.5//)", xpnot);
    for (int i = 1; i <= nlev101; ++i) a.x_101(i) = std::exp(x_101lg(i));

    // Altitude (cubic spline) and temperature (straight lines) in ln p inside
    // the profile
    {
        const auto zu = u.zuser.first(n);
        const auto tu = u.tuser.first(n);
        int zcode = 0, tcode = 4;
        spline(io, pu, zu, n, natural_end, natural_end, d2u.first(n), zcode);
        for (int i = itop; i <= ibot; ++i) a.z_101(i) = spline_value(io, pu, zu, d2u.first(n), n, a.p_101lg(i), zcode);
        spline(io, pu, tu, n, natural_end, natural_end, d2lin.first(n), tcode);
        for (int i = itop; i <= ibot; ++i) a.t_101(i) = spline_value(io, pu, tu, d2lin.first(n), n, a.p_101lg(i), tcode);
    }

    // Below the profile, down to 1 atm: the lapse rate g of the profile's
    // lowest layer (K/km, positive when warmer below), held within the dry
    // adiabat either way, carried on as T = Tn (p/pn)^(g/C), and altitudes
    // continued down from the profile's bottom by the hydrostatic relation
    //   dz = hypso T (1 + z/r)^2 d(ln p)
    // with the mean temperature of each step. (Taking 1 atm to lie at
    // altitude 0 instead breaks on any surface pressure other than 1 atm.)
    if (ibot < nlev101) {
        const double zn = u.zuser(n), Tn = u.tuser(n), Ln = u.puserlg(n);
        double g = (Tn - u.tuser(n - 1)) / (u.zuser(n - 1) - zn);
        g = std::clamp(g, -max_lapse, max_lapse);
        double zprev = zn, tprev = Tn, lprev = Ln;
        for (int i = ibot + 1; i <= nlev101; ++i) {
            a.t_101(i) = Tn * std::exp((a.p_101lg(i) - Ln) * (g / c_below));
            const double gr = 1.0 + zprev / r;
            a.z_101(i) = zprev + hypso * (gr * gr) * ((a.t_101(i) + tprev) / 2.0) * (a.p_101lg(i) - lprev);
            zprev = a.z_101(i);
            tprev = a.t_101(i);
            lprev = a.p_101lg(i);
        }
    }

    // Above the profile: a transition of at most 10 km into the standard
    // atmosphere
    if (itop > 1) {
        const double zt = a.z_101(itop), Tt = a.t_101(itop), Lt = a.p_101lg(itop);
        double delta = transition;
        if (us76.zus76(1) < zt + transition) delta = us76.zus76(1) - zt;
        io.write(6, "(a,a,f7.4,a,f7.4,a)", "user_relayr. Making transition region between top of", " user profile ",
                 zt, " and ", zt + delta, " in standard atmo tables.");
        if (delta <= min_transition) {
            // Too thin for the standard atmosphere: straight lines in ln p
            // from the profile's top two levels
            io.write(6, "(a,a,1pe9.1,a/a,a,1pe9.1,a)", "user_relayr. transition region at top is less than", " 5 km (",
                     delta, " km).", "So will use linear interpolation",
                     " of Temperature as a function of ln(pressure) above ", zt, " km.");
            const double sT = (u.tuser(1) - u.tuser(2)) / (u.puserlg(1) - u.puserlg(2));
            const double sZ = (u.zuser(1) - u.zuser(2)) / (u.puserlg(1) - u.puserlg(2));
            for (int i = 1; i <= itop - 1; ++i) {
                a.t_101(i) = Tt + sT * (a.p_101lg(i) - Lt);
                a.z_101(i) = zt + sZ * (a.p_101lg(i) - Lt);
            }
        } else {
            const auto zs = us76.zus76.all();
            const auto ls = us76.plgus76.all();
            const auto ts = us76.tus76.all();
            // The standard atmosphere in ln p: altitudes on a cubic spline,
            // temperatures on straight lines
            FArray1<double, nkm> d2a{}, d2b{};
            int zc = 0, tc = 4;
            spline(io, ls, zs, nkm, natural_end, natural_end, d2a.all(), zc);
            spline(io, ls, ts, nkm, natural_end, natural_end, d2b.all(), tc);
            auto t_standard = [&](double L) { return spline_value(io, ls, ts, d2b.all(), nkm, L, tc); };

            // Through a transition from Lt up to L* the temperature runs as
            // T = Tt (pt/p)^k, k = ln(T*/Tt)/(Lt - L*), which meets the
            // standard temperature T* of p* whatever the profile's. (The lapse
            // rate's exponent gamma/C would meet it only when the profile's
            // top lies on the standard atmosphere's pressure-altitude
            // relation: a profile 25 K colder would step 20 K at p*.)
            // Altitudes hydrostatic with it, dz = -T/C d(ln p):
            //   z = zt + Tt (exp(k (Lt - L)) - 1)/(C k),
            // and zt + Tt (Lt - L)/C when k = 0.
            auto exponent = [&](double L) { return std::log(t_standard(L) / Tt) / (Lt - L); };
            auto z_law = [&](double k, double L) {
                return k == 0.0 ? zt + Tt * (Lt - L) / c_transition
                                : zt + Tt * std::expm1(k * (Lt - L)) / (c_transition * k);
            };
            // The transition ends where its own altitude reaches zt + delta:
            // ended at the standard atmosphere's pressure of zt + delta, it
            // would be cut short above a profile colder than the standard
            // one, which reaches that pressure a little above its top (3 km
            // and a 25 K step between levels above a 170 K stratosphere).
            // That altitude grows with the span Lt - L*, so a bisection in
            // ln p finds L*. The table's top (81 km) bounds the search: a
            // transition that would reach zt + delta only beyond it ends
            // there, above the top of the grid.
            double lo = us76.plgus76(1), hi = Lt;
            if (z_law(exponent(lo), lo) > zt + delta) {
                for (;;) {
                    const double mid = 0.5 * (lo + hi);
                    if (mid <= lo || mid >= hi) break;
                    if (z_law(exponent(mid), mid) > zt + delta)
                        lo = mid;
                    else
                        hi = mid;
                }
            }
            const double Ls = lo, Ts = t_standard(Ls);
            io.write(6, "(a,1pe12.4,a,0pf7.2)", "user_relayr. at top of transition p=   ", std::exp(Ls), " and t=", Ts);
            io.write(6, "(a,1pe12.4,a,0pf7.2)", "user_relayr. at bottom of transition p=", std::exp(Lt), " and t=", Tt);
            // gamma: K per km, positive when warmer above; hp: km per unit of
            // ln p. They feed only this progress line: the transition follows
            // the law above.
            const double gamma = (Ts - Tt) / delta;
            const double hp = delta / (Lt - Ls);
            io.print(6, "user_relayr. gamma hp ", gamma, hp);

            const double k = exponent(Ls);
            auto t_transition = [&](double L) { return Tt * std::exp(k * (Lt - L)); };
            // Standard-atmosphere altitudes above the transition move by the
            // step between the transition's top and the standard altitude of
            // that pressure: a profile warmer than the standard atmosphere
            // lies higher, and unshifted its top level would lie above the
            // lowest standard level over it.
            const double zoff = z_law(k, Ls) - spline_value(io, ls, zs, d2a.all(), nkm, Ls, zc);
            for (int i = 1; i <= itop - 1; ++i) {
                const double L = a.p_101lg(i);
                if (L < Ls) {
                    a.z_101(i) = spline_value(io, ls, zs, d2a.all(), nkm, L, zc) + zoff;
                    a.t_101(i) = spline_value(io, ls, ts, d2b.all(), nkm, L, tc);
                } else {
                    a.t_101(i) = t_transition(L);
                    a.z_101(i) = z_law(k, L);
                }
            }
        }
    }

    // The 101 levels, written whatever the print switches say (to no file
    // while the debug file is not open)
    io.print(33, "p_101lg(i),t_101(i),x_101lg(i),x_101(i)");
    for (int i = 1; i <= nlev101; ++i)
        io.write(33, "(1P5E12.4)", a.p_101lg(i), a.t_101(i), x_101lg(i), a.x_101(i), a.z_101(i));

    if (switches.gc_type > 1) cmp_gc(io, a, switches, consts);
    if (switches.lwgttmp) {
        Column101 twgt{};
        cmptwgt101(io, switches, a.p_101lg.all(), a.t_101.all(), x_101lg.all(), nlev101, twgt.all());
        a.t_101 = twgt;
    }

    // Pressures of the one-kilometre grid (ln p first): the profile's spline
    // inside it, the standard atmosphere's shape above it, and ln p falling
    // linearly to 0 at altitude 0 below it
    for (int k = 1; k <= nkm; ++k) a.hhold(k) = double(k - 1);
    int kb = 1;
    while (kb < nkm && a.hhold(kb) < u.zuser(n)) ++kb;
    if (a.hhold(kb) < u.zuser(n)) kb = nkm + 1;
    int kt = nkm;
    while (kt > 1 && a.hhold(kt) > u.zuser(1)) --kt;
    if (a.hhold(kt) > u.zuser(1)) kt = 0;
    {
        const auto zu = u.zuser.first(n);
        int zc = 0;
        spline(io, zu, pu, n, natural_end, natural_end, d2u.first(n), zc);
        for (int k = kb; k <= kt; ++k) a.pshold(k) = spline_value(io, zu, pu, d2u.first(n), n, a.hhold(k), zc);
    }
    if (kt < nkm) {
        const auto zs = us76.zus76.all();
        const auto ls = us76.plgus76.all();
        FArray1<double, nkm> d2s{};
        int zc = 0;
        spline(io, zs, ls, nkm, natural_end, natural_end, d2s.all(), zc);
        const double L0 = spline_value(io, zs, ls, d2s.all(), nkm, u.zuser(1), zc);
        for (int k = kt + 1; k <= nkm; ++k)
            a.pshold(k) = u.puserlg(1) + spline_value(io, zs, ls, d2s.all(), nkm, a.hhold(k), zc) - L0;
    }
    if (kb > 1) {
        const double zn = u.zuser(n);
        for (int k = 1; k <= kb - 1; ++k) {
            a.pshold(k) = u.puserlg(n) * (1.0 - (zn - a.hhold(k)) / zn);
            if (a.pshold(k) > 0.0) a.pshold(k) = 0.0;
        }
    }
    for (int k = 1; k <= nkm; ++k) a.pshold(k) = std::exp(a.pshold(k));

    if (debug) {
        io.print(33, "p_101lg(i),t_101(i),x_101lg(i),x_101(i)");
        for (int i = 1; i <= nlev101; ++i) io.write(33, "(1P4E12.4)", a.p_101lg(i), a.t_101(i), x_101lg(i), a.x_101(i));
        write_km_table(io, a, x_101lg.all(), consts, false);
    }
}

}  // namespace veskal
