#include "atmosphere/getgasprf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "atmosphere/profile_bounds.h"
#include "atmosphere/require_finite.h"
#include "numerics/smooth.h"
#include "numerics/spline.h"
#include "parameter.h"

namespace veskal {

namespace {

// Centimetres per kilometre: densities in cm^-3 times heights in km
constexpr double cm_per_km = 1e5;
// Spline end slope that makes the end natural
constexpr double natural = 1e30;
// Records of a gas profile file: the table of the one-kilometre grid
constexpr int maxprf = nlev82;

// The working grid of one gas, top first: altitude (km), ln pressure (atm),
// column from the top of the atmosphere down to the level.
struct GasGrid {
    std::array<double, nlev101> z{};
    std::array<double, nlev101> lnp{};
    std::array<double, nlev101> col{};
    int n = 0;
};

// Content of a layer between densities nu (upper) and nb (lower) dz km apart
// (per cm^2): exact for a density falling exponentially with height,
// (nb - nu) dz / ln(nb/nu); the trapezoid where that is undefined.
double layer_content(double nb, double nu, double dz) {
    if (nb == nu || nb <= 0.0 || nu <= 0.0) return (nb + nu) / 2.0 * dz * cm_per_km;
    return (nb - nu) * dz * cm_per_km / std::log(nb / nu);
}

[[noreturn]] void refuse_profile(Io& io) {
    io.print(6, "getgasprf. will stop now.");
    stop(io, 1);
}

// Weight of one molecule of air, m g, scaled so that D = p0/(m g) turns a
// pressure step in atm over a height step in km into a number density in
// cm^-3, and D dp 1e5 is the air column of the step per cm^2 (about 2.15e25
// per atm)
double air_weight(const Consts& c) { return c.airmolw * c.grav / c.avogadro * 1e9; }

// Boundary-layer gas: blp and totalg from its file, the column on the 101
// profile levels.
void boundary_layer(Io& io, Cgas2& cg, const Atm101& a, const Atmos& atmos, const Consts& c, int g, int lun,
                    GasGrid& grid) {
    const auto name = cg.gasprffn(g).trimmed();
    const int gas = g + 1;
    io.open(lun, name, Status::old);
    io.read_h(lun, record_on_one_line, cg.blp(g), cg.totalg(g));
    const int line = int(io.line(lun));
    io.close(lun);
    io.print(6, "blp totalg ", cg.blp(g), cg.totalg(g));

    const double blp = cg.blp(g);
    const double pnot = atmos.pnot;
    // The gas lies between blp and the ground: a top at or below the ground
    // holds no gas at all, and would divide by zero or turn the column negative
    if (!(blp >= 0.0 && blp < pnot)) {
        io.print(6, "getgasprf. The top pressure blp =", blp, "atm of the boundary-layer gas", gas, "in ", name,
                 " must be at least 0 and below the surface pressure", pnot, "atm.");
        refuse_profile(io);
    }
    if (cg.totalg(g) < 0.0) {
        io.print(6, "getgasprf. The total amount", cg.totalg(g), "DU of the boundary-layer gas", gas, "in ", name,
                 " is negative.");
        refuse_profile(io);
    }
    // No more gas than air: at a mixing ratio of 1 the gas column below blp is
    // the air column D (pnot - blp) 1e5 per cm^2 (1 DU = xloschmidt/1000 per cm^2)
    const double air_below = c.p0pa / air_weight(c) * (pnot - blp) * cm_per_km;
    if (!(cg.totalg(g) * c.xloschmidt / 1000.0 <= air_below)) {
        io.print(6, "getgasprf. The total amount", cg.totalg(g), "DU of the boundary-layer gas", gas, "on line", line,
                 "of ", name, " exceeds the ", format_record(11, "(1pe11.5)", air_below / c.xloschmidt * 1000.0),
                 " DU of air between its top pressure and the ground: a mixing ratio above 1.");
        refuse_profile(io);
    }

    // Column per atm of pressure below blp. The amount is spread down to the
    // surface pressure, not to 1 atm, and the column stays constant below the
    // ground: with a surface above 1 atm level the whole amount still lies
    // above the ground, and the column at the surface is the amount asked for.
    const double v = c.xloschmidt * cg.totalg(g) / 1000.0 / (pnot - blp);

    // Altitudes of the profile levels, for the column file only
    std::array<double, nlev82> d2{};
    int code = 1;
    spline(io, a.pshold.first(nlev82), a.hhold.first(nlev82), nlev82, natural, natural, d2, code);
    for (int i = 1; i <= nlev101; ++i) {
        const std::size_t j = std::size_t(i - 1);
        splint(io, a.pshold.first(nlev82), a.hhold.first(nlev82), d2, nlev82, a.p_101(i), grid.z[j], code);
        grid.col[j] = a.p_101(i) > blp ? (std::min(a.p_101(i), pnot) - blp) * v : 0.0;
        grid.lnp[j] = a.p_101lg(i);
    }
    grid.n = nlev101;
}

// Gas with its own profile file: altitude (km) and number density (cm^-3)
// from the surface up.
void profile_file(Io& io, const Cgas2& cg, const Atm101& a, const Consts& c, int g, int lun, GasGrid& grid) {
    const auto name = cg.gasprffn(g).trimmed();
    const int gas = g + 1;
    io.open(lun, name, Status::old);
    std::array<double, maxprf> zf{}, nf{};
    // Records to the end of the file, one to a line; one cut short by the end
    // of its line or of the file ends the run (status 2) rather than taking
    // the next record's altitude as its density or being dropped with the top
    // of the profile.
    int m = 0;
    for (;;) {
        double z = 0.0, d = 0.0;
        if (io.read_h(lun, handles_eof_at_start | record_on_one_line, z, d) == ReadResult::eof) break;
        const int line = int(io.line(lun));
        if (d < 0.0) {
            io.print(6, "getgasprf. negative concentraion read!");
            io.print(6, "getgasprf. for gas ", gas, " at alt ", z);
            io.print(6, "getgasprf. The record is number", m + 1, "on line", line, "of the profile file ", name);
            refuse_profile(io);
        }
        // Altitudes outside the atmosphere the program models: the pressure
        // of a level far below the ground or far above the model's top would
        // be extrapolated out of all reason (-999 km gives an infinite one)
        if (!within_profile_altitudes(z)) {
            io.print(6, "getgasprf. Record", m + 1, "on line", line, "of the profile file ", name, " of gas", gas,
                     "lies at", z, "km: the atmosphere reaches from", min_profile_altitude, "to",
                     max_profile_altitude, "km.");
            refuse_profile(io);
        }
        // No gas is denser than the air it is part of: Loschmidt's number, the
        // density of air at 0 deg C and 1 atm, bounds every density
        if (!(d <= c.xloschmidt)) {
            io.print(6, "getgasprf. Record", m + 1, "on line", line, "of the profile file ", name, " of gas", gas,
                     "holds the number density", d, "per cm^3, above ", format_record(11, "(1pe11.5)", c.xloschmidt),
                     " per cm^3, that of air at 0 deg C and 1 atm.");
            refuse_profile(io);
        }
        ++m;
        zf[std::size_t(m - 1)] = z;
        nf[std::size_t(m - 1)] = d;
        if (m == maxprf) {
            // One more record would be dropped, and with it the top of the
            // profile: refused, whole or cut short. Lines after the last
            // record that are no record are ignored.
            double z2 = 0.0, d2 = 0.0;
            if (io.read_h(lun, handles_eof_at_start | handles_err | record_on_one_line, z2, d2) == ReadResult::ok) {
                io.print(6, "getgasprf. The profile file ", name, " of gas", gas, "holds more than", maxprf,
                         "records, the most the table holds; record", maxprf, "lies at", zf[std::size_t(m - 1)], "km.");
                refuse_profile(io);
            }
            break;
        }
    }
    io.close(lun);

    if (m == 0) {
        io.print(6, "getgasprf. error reading profile for gas", gas);
        io.print(6, "getgasprf. File name =", cg.gasprffn(g));
        io.print(6, "getgasprf. Will stop now");
        stop(io, 1);
    }
    // The Akima interpolation of the column needs four levels
    if (m < 4) {
        io.print(6, "getgasprf. The profile file ", name, " of gas", gas, "holds", m,
                 "records; the column needs at least 4.");
        refuse_profile(io);
    }
    for (int k = 2; k <= m; ++k) {
        const double below = zf[std::size_t(k - 2)], z = zf[std::size_t(k - 1)];
        if (!(z > below)) {
            io.print(6, "getgasprf. The altitudes of the profile file ", name, " of gas", gas,
                     "do not increase at record", k, ":", z, "km after", below, "km.");
            refuse_profile(io);
        }
    }

    // Top first
    std::array<double, maxprf> dens{};
    for (int j = 1; j <= m; ++j) {
        grid.z[std::size_t(j - 1)] = zf[std::size_t(m - j)];
        dens[std::size_t(j - 1)] = nf[std::size_t(m - j)];
    }

    // Column above the top level: the content of the topmost layer (the top
    // density over 1 km where the layer is not exponential)
    const double n1 = dens[0], n2 = dens[1];
    if (n1 == n2 || n1 <= 0.0 || n2 <= 0.0)
        grid.col[0] = n1 * cm_per_km;
    else
        grid.col[0] = layer_content(n2, n1, grid.z[0] - grid.z[1]);
    // Downwards, layer by layer
    for (std::size_t j = 1; j < std::size_t(m); ++j)
        grid.col[j] = grid.col[j - 1] + layer_content(dens[j], dens[j - 1], grid.z[j - 1] - grid.z[j]);

    // Pressure of each level from the one-kilometre table, a cubic spline in
    // (z, ln p); above 81 km the straight line in ln p through 80 and 81 km
    std::array<double, nlev82> d2{};
    int code = 2;
    spline(io, a.hhold.first(nlev82), a.pshold.first(nlev82), nlev82, natural, natural, d2, code);
    const double ztop = a.hhold(nlev82);
    const double lptop = std::log(a.pshold(nlev82));
    const double slope = (lptop - std::log(a.pshold(nlev82 - 1))) / (ztop - a.hhold(nlev82 - 1));
    for (std::size_t j = 0; j < std::size_t(m); ++j) {
        if (grid.z[j] > ztop) {
            grid.lnp[j] = lptop + slope * (grid.z[j] - ztop);
        } else {
            double pj = 0.0;
            splint(io, a.hhold.first(nlev82), a.pshold.first(nlev82), d2, nlev82, grid.z[j], pj, code);
            grid.lnp[j] = std::log(pj);
        }
    }
    grid.n = m;
}

}  // namespace

void get_neutral_prf(Io& io, std::span<const double> h, std::span<const double> p, int n, std::span<double> out,
                     double x_neutral, int kind, const Atm101& atm_101, const Switches& switches, const Consts& c) {
    auto H = [&](int i) { return h[std::size_t(i - 1)]; };
    auto P = [&](int i) { return p[std::size_t(i - 1)]; };
    auto O = [&](int i) -> double& { return out[std::size_t(i - 1)]; };

    // Weight of one molecule of air and D = p0/(m g)
    const double mg = air_weight(c);
    const double D = c.p0pa / mg;
    // Gravity falls off as (r/(r + z))^2: a pressure step holds (1 + z/r)^2 times more air
    auto gravity = [&](double z) {
        if (switches.gc_type < 1) return 1.0;
        const double q = 1.0 + z / c.r;
        return q * q;
    };

    // Temperature of the profile at each altitude, for the table
    std::array<double, nlev101> d2{};
    int code = 0;
    spline(io, atm_101.z_101.all(), atm_101.t_101.all(), nlev101, natural, natural, d2, code);
    auto temperature = [&](double z) {
        double t = 0.0;
        splint(io, atm_101.z_101.all(), atm_101.t_101.all(), d2, nlev101, z, t, code);
        return t;
    };
    // Constants of the table only, held in single precision
    const double boltzmann = double(1.38e-23f), micro = double(1e-6f);
    const double atm_per_k = double(1.01325f), boltzmann_cc = double(1.38e-22f);

    // Above the top level: the top layer's pressure scale height, and the
    // density there; the column above is the pressure over m g, its squared
    // density integral Hp n^2/2
    const double hp_top = (H(n) - H(n - 1)) / std::log(P(n - 1) / P(n));
    const double f_top = gravity(H(n));
    const double ntop = f_top * D * P(n) / hp_top * x_neutral;
    if (kind == 0)
        O(n) = ntop;
    else if (kind == 1)
        O(n) = D * P(n) * f_top * x_neutral * cm_per_km;
    else
        O(n) = hp_top * (ntop * ntop) / 2.0 * cm_per_km;

    io.write(6,
             "('i,h,p,n_bot/x_net,n_net,t2,Hp_top*H2Tfactor,            Hp_top,p(i)*1.01325/1.38e-22/t2*x_neutral,"
             "                        dp*dp/(p(i)**2-p(i+1)**2)*Hp_top*2.0d0,                           "
             "((dp*factor*gcorrect*x_neutral)**2)/(n_bottom**2-n_top**2)/       Hp_top*2.0d0')");
    io.write(6, "(i4,f6.2,1P10E11.3)", n, H(n), P(n), ntop / x_neutral, O(n));

    // Downwards: hydrostatics fixes each layer's mean density,
    // (n(i) + n(i+1))/2 = D (dp/dz) f x
    double n_above = ntop;
    double t_above = temperature(H(n));
    for (int i = n - 1; i >= 1; --i) {
        const double dz = H(i + 1) - H(i);
        const double dp = P(i) - P(i + 1);
        const double f = gravity((H(i) + H(i + 1)) / 2.0);
        const double ni = 2.0 * D * (dp / dz) * f * x_neutral - n_above;
        if (kind == 0)
            O(i) = ni;
        else if (kind == 1)
            O(i) = O(i + 1) + x_neutral * f * D * dp * cm_per_km;
        else
            O(i) = O(i + 1) + dz * (ni * ni + n_above * n_above) / 2.0 * cm_per_km;

        // The layer's scale heights and what they imply, beside the profile's
        // own temperature and ideal-gas density
        const double ti = temperature(H(i));
        const double hp = dz / std::log(P(i) / P(i + 1));
        const double t_hp = (mg / boltzmann) * micro * hp;
        const double h_rho = 1.0 / (std::log(t_above / ti) / dz + 1.0 / hp);
        const double n_ideal = P(i) * atm_per_k / boltzmann_cc / ti * x_neutral;
        const double r_p = 2.0 * dp * dp / (P(i) * P(i) - P(i + 1) * P(i + 1)) * hp;
        const double fdx = f * D * dp * x_neutral;
        const double r_n = 2.0 * (fdx * fdx) / (ni * ni - n_above * n_above) / hp;
        io.write(6, "(i4,f6.2,1P10E11.3)", i, H(i), P(i), ni / x_neutral, O(i), ti, t_hp, hp, h_rho, n_ideal, r_p,
                 r_n);
        n_above = ni;
        t_above = ti;
    }
}

void getgasprf(Io& io, Cgas2& cg, const Atm101& a, const Atmos& atmos, const Switches& switches, const Consts& c, int g,
               int lun) {
    const int gas = g + 1;
    const int kind = cg.gasprftype(g);
    GasGrid grid;

    // The column on the gas's own grid, top first
    if (kind == 1 || kind == 2) {
        std::array<double, nlev82> out{};
        get_neutral_prf(io, a.hhold.first(nlev82), a.pshold.first(nlev82), nlev82, out, cg.o2mix, kind, a, switches,
                        c);
        for (int j = 1; j <= nlev82; ++j) {
            grid.z[std::size_t(j - 1)] = a.hhold(nlev82 + 1 - j);
            grid.lnp[std::size_t(j - 1)] = std::log(a.pshold(nlev82 + 1 - j));
            grid.col[std::size_t(j - 1)] = out[std::size_t(nlev82 - j)];
        }
        grid.n = nlev82;
    } else if (kind == 3) {
        boundary_layer(io, cg, a, atmos, c, g, lun, grid);
    } else {
        profile_file(io, cg, a, c, g, lun, grid);
    }
    const int n = grid.n;

    // A value of a column file that is not a number stops the run before the
    // file is written, naming the quantity and its level (`grid`: "grid level"
    // on the gas's own grid, "profile level" on the 101 levels)
    const std::string of_gas = " of gas " + std::to_string(gas);
    auto require_finite_column = [&](const char* what, const char* grid, int level, double value,
                                     std::string_view file) {
        require_finite(io, "getgasprf", what + std::string(" at ") + grid + " " + std::to_string(level) + of_gas,
                       value, file);
    };

    // Column file: altitude, pressure and column of each level of the grid
    const std::string column_file = format_record(11, "(a6,i1,a4)", "column", gas, ".out");
    for (std::size_t j = 0; j < std::size_t(n); ++j) {
        const int level = int(j) + 1;
        require_finite_column("altitude", "grid level", level, grid.z[j], column_file);
        require_finite_column("pressure", "grid level", level, std::exp(grid.lnp[j]), column_file);
        require_finite_column("column", "grid level", level, grid.col[j], column_file);
    }
    io.open(lun, column_file);
    for (std::size_t j = 0; j < std::size_t(n); ++j)
        io.write(lun, "(1p3e12.4)", grid.z[j], std::exp(grid.lnp[j]), grid.col[j]);
    io.close(lun);

    // The column on the profile levels. Above the grid's top, ln column
    // linear in pressure towards the top level; elsewhere Akima in
    // (ln p, ln column). The mode is handed from level to level: once a
    // level's points hold a column that is not positive, this and every later
    // level are interpolated in (ln p, column).
    const std::span<double> lnp(grid.lnp.data(), std::size_t(n));
    const std::span<double> col(grid.col.data(), std::size_t(n));
    int mode = 2;
    for (int i = 1; i <= nlev101; ++i) {
        if (a.p_101lg(i) < grid.lnp[0]) {
            const double c1 = grid.col[0], c2 = grid.col[1];
            if (c1 < c2) {
                const double p1 = std::exp(grid.lnp[0]), p2 = std::exp(grid.lnp[1]);
                cg.colgas(i, g) = std::exp(std::log(c1) + ((a.p_101(i) - p1) / (p2 - p1)) * (std::log(c2) - std::log(c1)));
            } else {
                cg.colgas(i, g) = c1;
            }
        } else {
            const std::array<double, 1> at{a.p_101lg(i)};
            std::array<double, 1> v{};
            smooth(io, lnp, col, n, n, 0, at, v, 1, 1, mode, 1);
            cg.colgas(i, g) = v[0];
        }
    }

    // The othergas file: pressure and column of each profile level
    const std::string othergas_file = format_record(13, "(a8,i1,a4)", "othergas", gas, ".out");
    for (int i = 1; i <= nlev101; ++i)
        require_finite_column("column", "profile level", i, cg.colgas(i, g), othergas_file);
    io.open(lun, othergas_file);
    for (int i = 1; i <= nlev101; ++i) io.print(lun, a.p_101(i), cg.colgas(i, g));
    io.close(lun);

    // From the top profile level (1e-5 atm) down
    const double top = cg.colgas(1, g);
    for (int i = 1; i <= nlev101; ++i) cg.colgas(i, g) = cg.colgas(i, g) - top;

    io.write(6, "(' getgas. Total column amount for gas ',i2,'=',1pe10.3,    '[#/cm^2] or',1pe10.3,'[atm-cm]')", gas,
             cg.colgas(nlev101, g), cg.colgas(nlev101, g) / c.xloschmidt);
}

}  // namespace veskal
