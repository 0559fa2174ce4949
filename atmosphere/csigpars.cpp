#include "atmosphere/csigpars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "atmosphere/profile_bounds.h"

namespace veskal {

namespace {

// atm-cm, start value of a when the three-level estimate gives none, and its
// replacement after a first Newton step to a negative value
constexpr double start_small = 1e-8;
constexpr double restart_small = 1e-7;
// Relative change of a that ends the iteration, held in single precision
constexpr double tolerance = double(1e-5f);
// Newton's value starts up to some 30 times below the answer on a finely
// sampled sonde and grows by about a third per update: 21 to 28 updates to
// converge on sondes with levels every 0.1 to 0.25 km. 100 leaves room.
constexpr int max_updates = 100;

// km per unit of ln p, the scale height that estimates a level's altitude
// (z = -7 ln p), and the altitude above which a level joins the sonde-style fit
constexpr double scale_height = 7.0;
constexpr double zfit = 35.0;
// The fit reads the top four levels for its start value
constexpr int min_fit = 4;

// The line of a failed fit that names the profile, the levels fitted and why
void name_the_fit(Io& io, std::span<const double> L, int n, std::string_view profile, const std::string& why) {
    io.print(6, "csigpars. The C-sigma fit to the top " + std::to_string(n) + " levels of the user profile " +
                    std::string(profile) + " (from",
             std::exp(L[0]), "to", std::exp(L[std::size_t(n - 1)]), "atm) " + why);
}

// The fit's failure, with the profile and the levels fitted named
[[noreturn]] void fit_failed(Io& io, std::span<const double> L, int n, std::string_view profile,
                             const std::string& why) {
    name_the_fit(io, L, n, profile, why);
    io.print(6, "csigpars. The ozone above the profile is not known; will stop now.");
    stop(io, 1);
}

}  // namespace

void csigpars(Io& io, std::span<const double> L, std::span<const double> x, int n, double& ozabove,
              double& siginv, std::string_view profile) {
    const auto Lv = [&](int j) { return L[std::size_t(j - 1)]; };
    const auto xv = [&](int j) { return x[std::size_t(j - 1)]; };

    // Start: one Newton step from a = 0 towards the a for which the law
    // passes through levels 2, 3 and 4:
    //   a0 = (ln x2 + r ln x4 - (1 + r) ln x3) / ((1 + r)/x3 - 1/x2 - r/x4),
    //   r = (L3 - L2)/(L4 - L3)
    // An a0 of 0 or less, or none at all (a level with zero column gives
    // NaN), starts from a small positive column instead.
    const double r = (Lv(3) - Lv(2)) / (Lv(4) - Lv(3));
    const double a0 = (std::log(xv(2)) + r * std::log(xv(4)) - (1.0 + r) * std::log(xv(3))) /
                      ((1.0 + r) / xv(3) - 1.0 / xv(2) - r / xv(4));
    double a = (a0 > 0.0 && std::isfinite(a0)) ? a0 : start_small;

    double sdd = 0.0;
    for (int j = 2; j <= n; ++j) {
        const double d = Lv(j) - Lv(1);
        sdd = sdd + d * d;
    }

    // Newton on dR/da, R(a) = sum A^2 - (sum A d)^2 / Sdd, with
    // A = ln((x + a)/a), d = L - L1; each update takes s = sum A d / Sdd
    double a_new = a;
    bool went_negative = false;
    for (int update = 1;; ++update) {
        double sad = 0.0, s1d = 0.0, s2d = 0.0, N = 0.0, M = 0.0;
        for (int j = 2; j <= n; ++j) {
            const double d = Lv(j) - Lv(1);
            const double A = std::log(a + xv(j)) - std::log(a);
            const double A1 = 1.0 / (a + xv(j)) - 1.0 / a;
            const double A2 = 1.0 / (a * a) - 1.0 / ((a + xv(j)) * (a + xv(j)));
            sad = sad + A * d;
            s1d = s1d + A1 * d;
            s2d = s2d + A2 * d;
            N = N + 2.0 * A * A1;
            M = M + 2.0 * (A1 * A1 + A * A2);
        }
        a_new = a - (N - (2.0 / sdd) * sad * s1d) / (M - (2.0 / sdd) * (s1d * s1d + sad * s2d));
        siginv = sad / sdd;
        // A value that is no number, or more ozone than any atmosphere holds,
        // ends the fit: on a sonde whose top levels reach below the ozone
        // maximum the column grows slower than any power of p, and Newton's
        // value grows by a third at every update without end.
        if (!std::isfinite(a_new))
            fit_failed(io, L, n, profile, "gives no positive ozone column above the profile.");
        // More ozone than any column ever observed is a runaway
        if (a_new > max_total_ozone)
            fit_failed(io, L, n, profile,
                       "gives more than " + bound_text(max_total_ozone) + " atm-cm (" +
                           bound_text(max_total_ozone * du_per_atm_cm) + " DU) of ozone above the profile.");
        if (std::abs(1.0 - a / a_new) <= tolerance) break;
        // Unconverged after the last update, the value is no estimate
        if (update == max_updates)
            fit_failed(io, L, n, profile, "has not converged after " + std::to_string(max_updates) + " updates.");
        if (a_new < 0.0) {
            if (went_negative) {
                io.write(6, "('csigpars:  iteration failed.  delta kept going negative.'/  'Halting execution.')");
                name_the_fit(io, L, n, profile, "takes the ozone above the profile below zero a second time.");
                stop(io, 1);
            }
            went_negative = true;
            a_new = restart_small;
        }
        a = a_new;
    }
    if (!(a_new > 0.0 && std::isfinite(a_new)))
        fit_failed(io, L, n, profile, "gives no positive ozone column above the profile.");
    ozabove = a_new;
}

void useasonde(Io& io, const Switches& switches, std::span<const double> L, std::span<double> x, double T,
               int nuser, int nfitmax, double& ozabove, double& siginv, std::string_view profile) {
    // Levels whose altitude, estimated with a 7 km scale height, is 35 km or
    // more (the top ones of a top-first profile); at least the top four, for
    // with two the fit has one equation for two unknowns
    const int m = std::min(nuser, nfitmax);
    int k = 2;
    for (int j = 3; j <= m; ++j)
        if (-scale_height * L[std::size_t(j - 1)] >= zfit) k = k + 1;
    k = std::max(k, std::min(min_fit, m));
    io.write(6,
             "('useasonde. will use the first ',i3,' points in ',         'solving for ozabove and siginv. zmin ~ "
             "',f6.2)",
             k, -scale_height * L[std::size_t(k - 1)]);

    csigpars(io, L, x, k, ozabove, siginv, profile);
    io.write(6, "('useasonde. ozabove = ',1pe12.4,' siginv = ',1pe12.4)", ozabove, siginv);

    const char* const factor_format =
        "(1x,'useasonde. The user profile must be adjusted by a',    ' factor of ',1PE14.6,/,'  to match the input "
        "total column',      ' ozone amount of ',0Pf8.6)";
    const double X = x[std::size_t(nuser - 1)];
    if (switches.lusernoadjust) {
        const double f = T / (ozabove + X);
        io.write(6, factor_format, f, T);
        return;
    }
    if (T == 0.0) return;

    if (ozabove + X > T) {
        // Too much ozone: the profile below its top and the ozone above it
        // scaled alike
        const double f = T / (X + ozabove);
        io.write(6, factor_format, f, T);
        for (int j = 2; j <= nuser; ++j) x[std::size_t(j - 1)] = x[std::size_t(j - 1)] * f;
        ozabove = ozabove * f;
    } else if (ozabove + X < T) {
        // Too little: the shortfall is ozone above the profile, which the
        // sonde did not reach. (Added to the column below the top level it
        // would make the column jump at the top, and a fit of that runs away.)
        const double delta = T - X - ozabove;
        ozabove = ozabove + delta;
        io.write(6, "('useasonde. cumo3 is too small so will add ',              1pe12.4,' to the top of the "
                    "profile.')",
                 delta);
    }
}

}  // namespace veskal
