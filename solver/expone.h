#pragma once
// Attenuation weights along the view directions, surface kernels and the
// kernel matrix of the current wavelength.

#include "consts.h"
#include "depolt.h"
#include "eks.h"
#include "emm.h"
#include "es.h"
#include "io/io.h"
#include "kmat.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// The kernel matrix kmat (rows and columns 1..incp1 of the incp1 levels in
// use, columns beyond incp1 zeroed), its copy in the order of the sweeps
// (ksweep) and the surface kernels ek4..ek7 of eks, from the grids of thkns.
// Shared by the flat and the spherical out-going beam: it does not depend on
// the view directions.
void build_kernels(int incp1, const Thkns& thkns, const Depolt& depolt,
                   const Consts& consts, Es& es, Eks& eks, Kmat& kmat);

// Flat out-going beam: the attenuation weights extmu of the first nscan view
// directions (to the top, or to the ground when switches.ldown), then
// build_kernels; the debug table under jprint(3).
void expone(int incp, int incp1, int nscan, const Thkns& thkns, const Emm& emm,
            const Depolt& depolt, const Consts& consts, const Switches& switches, Es& es,
            Eks& eks, Kmat& kmat, Io& io);

// The debug table of the surface kernels and the attenuation weights,
// written to stream 33; title_fmt is the format text of its first record
// (the title naming the routine, the headings and two levels per line).
void write_kernel_table(std::string_view title_fmt, int incp1, int nscan, const Eks& eks,
                        const Emm& emm, const Consts& consts, Io& io);

}  // namespace veskal
