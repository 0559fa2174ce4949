/*
 * Spherical counterpart of expone: los_weights fills the line-of-sight attenuation weights and
 * whole-line transmissions, build_kernels adds the view-independent kernel matrix and surface
 * kernels, and an optional debug table follows.
 */
#include "solver/exponesph.h"

#include "geometry/los_weights.h"
#include "solver/expone.h"

namespace veskal {

void exponesph(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray2<double, 4, nmax>& coftl,
               int lmax, int incp, int incp1, int nscan, const Chpmn& chpmn, const Thkns& thkns, const Emm& emm,
               const Depolt& depolt, const Consts& consts, const Switches& switches, Es& es, Eks& eks, Kmat& kmat,
               Crefdir& crefdir, Io& io) {
    // Must run before write_kernel_table, which prints the extmu written here.
    los_weights(h, ps, coftl, lmax, incp, incp1, nscan, chpmn, thkns, emm, consts, switches, eks, crefdir, io);
    build_kernels(incp1, thkns, depolt, consts, es, eks, kmat);
    if (switches.jprint(3) != 0) {
        // Same table as expone; only the title names this routine.
        write_kernel_table("(1h1,t50,'debug print out for exponesph',///,                "
                           "1h ,2('  j',4x,'ek4(j)',6x,'ek5(j)',6x),//,2(1x,i3,2d12.4,3x))",
                           incp1, nscan, eks, emm, consts, io);
    }
}

}  // namespace veskal
