#include "geometry/raytrace.h"

#include <cmath>

#include "geometry/fminth.h"
#include "geometry/soltht.h"
#include "numerics/arrays.h"

namespace veskal {

namespace {

// cos(theta) from sin(theta): 0 for a ray horizontal at the point, or that
// rounding puts just beyond it
double cos_from_sin(double st) { return st >= 1.0 ? 0.0 : std::cos(std::asin(st)); }

// Points from..from + n - 1 and the segments between them moved to start at
// slot to, all but the first `skip` points; the order of the copy never
// overwrites a slot still to be read
void move_path(Raypath& path, int from, int to, int n, int skip = 0) {
    auto point = [&](int i) {
        path.rpath(to + i) = path.rpath(from + i);
        path.cpath(to + i) = path.cpath(from + i);
        path.bpath(to + i) = path.bpath(from + i);
    };
    auto segment = [&](int i) {
        path.dspath(to + i) = path.dspath(from + i);
        path.lpath(to + i) = path.lpath(from + i);
    };
    if (to > from) {
        for (int i = n - 1; i >= skip; --i) point(i);
        for (int i = n - 2; i >= 0; --i) segment(i);
    } else {
        for (int i = skip; i <= n - 1; ++i) point(i);
        for (int i = 0; i <= n - 2; ++i) segment(i);
    }
}

// The first n points and the segments between them in reverse order
void reverse_path(Raypath& path, int n) {
    revrarr(path.dspath.all(), n - 1);
    reviarr(path.lpath.all(), n - 1);
    revrarr(path.rpath.all(), n);
    revrarr(path.cpath.all(), n);
    revrarr(path.bpath.all(), n);
}

}  // namespace

namespace {

// traceupr; with full false the cosines of the points are left out (only bend
// and th2 are wanted)
void rise(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2, Raypath& path,
          const Consts& consts, Io& io, bool full) {
    const auto& zlev = grid.zlev;
    const double eps = consts.eps;
    if (z2 - z1 <= eps) {
        path.npath = 0;
        bend = 0.0;
        th2 = th1;
        return;
    }
    // The start layer; a start on a level belongs to the layer above it
    int klo1 = 0, khi1 = 0;
    findex(zlev.all(), grid.nlev, z1, klo1, khi1, consts);
    if (klo1 != 1 && std::abs(z1 - zlev(klo1)) < eps) --klo1, --khi1;

    path.rpath(1) = z1 + R;
    path.cpath(1) = std::cos(th1);
    path.bpath(1) = 0.0;

    // Ray invariant c = (1 + N) (R + z) sin(theta) (Snell's law in a
    // spherically layered medium, Bouguer's formula)
    const double hrf = grid.hrf(klo1), rf0 = grid.rf0(klo1);
    const double c = (1.0 + rfintp(hrf, rf0, z1, consts)) * std::sin(th1) * (z1 + R);

    // The end layer; an end on a level belongs to the layer below it
    int klo2 = 0, khi2 = 0;
    findex(zlev.all(), grid.nlev, z2, klo2, khi2, consts);

    double dphi = 0.0, st2 = 0.0, ds = 0.0;
    FArray1<double, 3> x;
    int j = 1;  // the last point set
    if (klo1 == klo2) {
        soltht(z1, z2, R, hrf, rf0, c, dphi, x, st2, ds, consts, io);
        bend = dphi;
        path.dspath(j) = ds;
        path.lpath(j) = klo1;
    } else {
        // Up to the top of the start layer
        soltht(z1, zlev(klo1), R, hrf, rf0, c, dphi, x, st2, ds, consts, io);
        bend = dphi;
        path.dspath(j) = ds;
        path.lpath(j) = klo1;
        ++j;
        path.rpath(j) = zlev(klo1) + R;
        if (full) path.cpath(j) = cos_from_sin(st2);
        path.bpath(j) = bend;
        // Across the whole layers between
        for (int k = klo1 - 1; k >= khi2; --k) {
            if (zlev(k) - zlev(k + 1) > eps)
                soltht_np(zlev(k + 1), zlev(k), R, grid.hrf_up(k), grid.np_up(k), c, dphi, x, st2, ds, consts, io);
            else
                soltht(zlev(k + 1), zlev(k), R, grid.hrf_up(k), grid.rf0_up(k), c, dphi, x, st2, ds, consts, io);
            bend += dphi;
            path.dspath(j) = ds;
            path.lpath(j) = k;
            ++j;
            if (full) path.cpath(j) = cos_from_sin(c / (zlev(k) + R) / grid.np_up(k)(3));
            path.rpath(j) = zlev(k) + R;
            path.bpath(j) = bend;
        }
        // Up to the end in its own layer
        soltht(zlev(khi2), z2, R, grid.hrf(klo2), grid.rf0(klo2), c, dphi, x, st2, ds, consts, io);
        bend += dphi;
        path.dspath(j) = ds;
        path.lpath(j) = klo2;
    }
    ++j;
    th2 = st2 >= 1.0 ? consts.pio2 : std::asin(st2);
    if (full) path.cpath(j) = std::cos(th2);
    path.rpath(j) = z2 + R;
    path.bpath(j) = bend;
    path.npath = j;
}

// raytrace; with full false only bend and th2 are formed, the path arrays
// serving as work space
void trace(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2, Raypath& path,
           const Consts& consts, Io& io, bool full) {
    const int nlev = grid.nlev;
    const int last = 2 * nlev + 1;  // the last point slot in use for this grid
    if (th1 <= consts.pio2) {
        rise(z1, z2, th1, R, grid, bend, th2, path, consts, io, full);
    } else {
        // A descending ray: its invariant, its tangent altitude and the sine
        // of its zenith angle there (1 at a true tangent point, less where it
        // meets the ground)
        const double c = (1.0 + grid_rf(grid, z1, consts)) * std::sin(th1) * (z1 + R);
        double zmin = 0.0;
        fminth(grid, z1, th1, R, zmin, consts);
        int klo = 0, khi = 0;
        findex(grid.zlev.all(), nlev, zmin, klo, khi, consts);
        const double stmin = c / (zmin + R) / (1.0 + layer_rf(grid, klo, zmin, consts));

        if (zmin - grid.zlev(nlev) > consts.eps) {
            // The ray turns in the atmosphere: the far branch, from the
            // tangent point up to z2, waits at the back of the arrays while
            // the near branch, from the tangent point up to the start, is
            // traced at the front
            double bend_far = 0.0, bend_near = 0.0, th2_near = 0.0;
            rise(zmin, z2, consts.pio2, R, grid, bend_far, th2, path, consts, io, full);
            if (!full) {
                rise(zmin, z1, consts.pio2, R, grid, bend_near, th2_near, path, consts, io, full);
                bend = bend_near + bend_far;
                return;
            }
            const int m = path.npath;
            const int back = last - m;  // far point i waits in slot back + i
            move_path(path, 1, back + 1, m);
            rise(zmin, z1, consts.pio2, R, grid, bend_near, th2_near, path, consts, io, full);
            const int p = path.npath;
            if (p < 2) {
                // The start is the tangent point
                move_path(path, back + 1, 1, m);
                path.npath = m;
            } else {
                // The near branch reversed, so that it runs from the start
                // down to the tangent point, its central angles counted from
                // the start and its cosines negative before the tangent point
                const double B = path.bpath(p);
                reverse_path(path, p);
                for (int k = 1; k <= p; ++k) path.bpath(k) = B - path.bpath(k);
                for (int k = 1; k <= p - 1; ++k) path.cpath(k) = -path.cpath(k);
                // Then the far branch, without its tangent point
                move_path(path, back + 1, p, m, 1);
                for (int k = p + 1; k <= p - 1 + m; ++k) path.bpath(k) += B;
                path.npath = p - 1 + m;
            }
            bend = bend_near + bend_far;
        } else {
            // The ray meets the ground: trace the rising ray from the ground
            // point back to the start and reverse it
            const double thg = stmin >= 1.0 ? consts.pio2 : std::asin(stmin);
            rise(zmin, z1, thg, R, grid, bend, th2, path, consts, io, full);
            th2 = consts.pi - thg;
            if (!full) return;
            reverse_path(path, path.npath);
        }
    }
    if (!full) return;
    // Nothing of an earlier path stays beyond this one
    const int n = path.npath;
    zeroout1dr(path.rpath.all(), npathmx, n + 1, last);
    zeroout1dr(path.cpath.all(), npathmx, n + 1, last);
    zeroout1dr(path.bpath.all(), npathmx, n + 1, last);
    zeroout1dr(path.dspath.all(), npathmx - 1, n > 1 ? n : 1, last - 1);
    zeroout1di(path.lpath.all(), npathmx - 1, n > 1 ? n : 1, last - 1);
}

}  // namespace

void traceupr(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2,
              Raypath& path, const Consts& consts, Io& io) {
    rise(z1, z2, th1, R, grid, bend, th2, path, consts, io, true);
}

void raytrace(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2,
              Raypath& path, const Consts& consts, Io& io) {
    trace(z1, z2, th1, R, grid, bend, th2, path, consts, io, true);
}

void ray_direction(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2,
                   Raypath& work, const Consts& consts, Io& io) {
    trace(z1, z2, th1, R, grid, bend, th2, work, consts, io, false);
}

}  // namespace veskal
