#pragma once
// Attenuation weights along straight lines of sight through the spherical
// shells, with the surface kernels and the kernel matrix of the current
// wavelength.

#include "chpmn.h"
#include "consts.h"
#include "crefdir.h"
#include "depolt.h"
#include "eks.h"
#include "emm.h"
#include "es.h"
#include "farray.h"
#include "io/io.h"
#include "kmat.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// Spherical out-going beam, for the first nscan view directions: the
// attenuation weights extmu and the whole-line transmissions refdir along the
// straight lines of sight through the shells (los_weights; coftl is its work
// space), then build_kernels, and the debug table under jprint(3).
void exponesph(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray2<double, 4, nmax>& coftl,
               int lmax, int incp, int incp1, int nscan, const Chpmn& chpmn, const Thkns& thkns, const Emm& emm,
               const Depolt& depolt, const Consts& consts, const Switches& switches, Es& es, Eks& eks, Kmat& kmat,
               Crefdir& crefdir, Io& io);

}  // namespace veskal
