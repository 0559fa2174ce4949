#pragma once
// Refracted ray paths through the layered refractivity model of a level grid.

#include "consts.h"
#include "farray.h"
#include "geometry/rfscal.h"
#include "io/io.h"

namespace veskal {

// Points and segments of a path: room for a grid of up to 1000 levels, whose
// path crosses each layer at most twice.
inline constexpr int npathmx = 2001;

// A traced ray: its points from the start to the end and the segments between
// them. For a grid of nlev levels, slots 1..2 nlev + 1 (points) and
// 1..2 nlev (segments) are in use; every slot beyond the path up to there
// holds 0.
struct Raypath {
    int npath = 0;                            // points (0: an empty path)
    FArray1<double, npathmx> rpath{};         // km, radius R + altitude of each point
    FArray1<double, npathmx> cpath{};         // cosine of the ray's local zenith angle at each point (negative while it descends)
    FArray1<double, npathmx> bpath{};         // rad, Earth-central angle accumulated along the path at each point
    FArray1<double, npathmx - 1> dspath{};    // km, straight-line length of segment k (point k to k + 1)
    FArray1<int, npathmx - 1> lpath{};        // layer of the grid that holds segment k
};

// A rising ray from the altitude z1 with the local zenith angle th1 (rad, at
// most pi/2) up to z2, layer by layer: bend, its Earth-central angle, th2, its
// zenith angle at z2, and the path. A start on a level belongs to the layer
// above it, an end on a level to the layer below it. No extent
// (z2 - z1 <= eps): an empty path, bend 0, th2 = th1.
void traceupr(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2,
              Raypath& path, const Consts& consts, Io& io);

// The ray from the altitude z1 with the local zenith angle th1 (rad) to the
// altitude z2 (the top of the grid, or above z1). A rising ray is traced by
// traceupr. A descending one (th1 > pi/2) runs down to its tangent point and
// up to z2, its points in that order (cosines negative before the tangent
// point, bpath rising from 0); one that meets the ground instead ends there,
// its path that of the rising ray from the ground point reversed (bpath
// falling to 0 at the ground), th2 its zenith angle on the ground. For a ray
// that ends at the top, bend + th2 is its direction in space measured from
// the vertical at its start.
void raytrace(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2,
              Raypath& path, const Consts& consts, Io& io);

// bend and th2 of raytrace, to the last bit, without the path: the trials of
// the search for the apparent sun want only the direction in which a ray
// leaves the atmosphere. The arrays of `work` serve as work space and hold no
// path on return.
void ray_direction(double z1, double z2, double th1, double R, const Rfgrid& grid, double& bend, double& th2,
                   Raypath& work, const Consts& consts, Io& io);

}  // namespace veskal
