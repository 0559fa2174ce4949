#include "solver/sumry.h"

namespace veskal {

void write_sumry_heading(Io& io) {
    io.write(9, "('Wavelength',t12,'sza',t19,'theta',t26,'phi',               t34,'eil',t45,'eir',t57,'eitot', "
                "t70,'pol',t77,'alb')");
}

void sumry(Io& io, int isza, const Atmos& atmos, const Contrl& contrl, const Buff4& buff4) {
    // Scale factor 1 serves both E fields (I_l and I_r); 0P restores plain
    // fixed notation for the sum, the polarisation and the albedo
    for (int a = 1; a <= contrl.nalb; ++a) {
        for (int j = 1; j <= contrl.nazim; ++j) {
            for (int k = 1; k <= contrl.nscan; ++k) {
                io.write(9, "(f7.1,1x,3(f7.2),1p2e11.3,0pf11.6,0pf11.3,0pf7.3)", atmos.wavlen, contrl.theta(isza),
                         contrl.scan(k), contrl.azmth(j), buff4.eittl(k, j, a), buff4.eittr(k, j, a),
                         buff4.eitotz(k, j, a), buff4.polz(k, j, a), contrl.alb(a));
            }
        }
    }
}

}  // namespace veskal
