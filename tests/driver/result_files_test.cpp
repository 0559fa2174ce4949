// The N-value file's arrays in the order of the file: the wavelength fastest,
// then the solar zenith angle, the scan angle, and the azimuth slowest. In
// flat geometry every azimuth of a run holds the same numbers, so the order
// of the azimuths shows only with values made to differ.

#include "driver/result_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "support/scratch.h"
#include "support/unformatted.h"

namespace veskal {
namespace {

TEST(NvalFile, ArraysRunWavelengthFastestAzimuthSlowest) {
    test::ScratchDir dir;
    auto run = std::make_unique<veskal::Run>();
    run->input.NSCAN = run->contrl.nscan = 2;
    run->input.NTHET = run->contrl.nthet = 3;
    run->contrl.nazim = 2;
    run->nwave = 4;
    run->switches.lphiindep = false;
    // Each element tells its indices: l k j i as decimal digits, one array
    // from the next by its thousands
    const std::vector<ResultArray*> arrays = {run->results.i0_out.get(), run->results.z1_out.get(),
                                              run->results.z2_out.get(), run->results.t_out.get()};
    for (std::size_t f = 0; f < arrays.size(); ++f)
        for (int l = 1; l <= 2; ++l)
            for (int k = 1; k <= 2; ++k)
                for (int j = 1; j <= 3; ++j)
                    for (int i = 1; i <= 4; ++i) (*arrays[f])(k, j, i, l) = 1e4 * double(f + 1) + 1e3 * l + 100 * k + 10 * j + i;
    std::ostringstream out, err;
    Io io(out, err);
    io.open(40, "zelnval.dat", Status::unknown, Form::unformatted);
    write_nval_file(io, *run);
    io.close(40);
    EXPECT_EQ(2, run->nazout);

    const std::vector<std::string> recs = test::records(test::slurp("zelnval.dat"));
    ASSERT_EQ(10u, recs.size());
    for (std::size_t f = 0; f < arrays.size(); ++f) {
        std::vector<double> expected;
        for (int l = 1; l <= 2; ++l)
            for (int k = 1; k <= 2; ++k)
                for (int j = 1; j <= 3; ++j)
                    for (int i = 1; i <= 4; ++i) expected.push_back(1e4 * double(f + 1) + 1e3 * l + 100 * k + 10 * j + i);
        EXPECT_EQ(expected, test::values<double>(recs[5 + f])) << "array " << f + 1;
    }
}

}  // namespace
}  // namespace veskal
