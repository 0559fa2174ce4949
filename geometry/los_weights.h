#pragma once
// Attenuation weights along straight lines of sight through the spherical
// shells.

#include "chpmn.h"
#include "consts.h"
#include "crefdir.h"
#include "eks.h"
#include "emm.h"
#include "farray.h"
#include "io/io.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// For the first nscan view directions: the attenuation weight extmu of each
// model level along the straight line of sight that leaves the ground point
// at the view angle (its quadrature weight in slant Rayleigh depth times its
// transmission along the line to the top, or to the ground when
// switches.ldown, times the view cosine), and refdir, the transmission of the
// whole line (0 when looking up). A vertical line takes the flat weights. The
// slant depths are summed through the shells of slant (h, ps, lmax and chpmn)
// plus the Chapman columns above the top shell and carried onto the model
// levels through splines of their logarithms against ln vertical depth;
// coftl is work space for those splines (the optical-depth spline left there
// is overwritten).
void los_weights(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray2<double, 4, nmax>& coftl,
                 int lmax, int incp, int incp1, int nscan, const Chpmn& chpmn, const Thkns& thkns, const Emm& emm,
                 const Consts& consts, const Switches& switches, Eks& eks, Crefdir& crefdir, Io& io);

}  // namespace veskal
