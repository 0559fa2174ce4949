// veskal: intensity and linear polarisation of sunlight scattered by the
// Earth's atmosphere. The program is a thin shell over the library.

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "driver/davaru.h"
#include "io/io.h"

namespace {

// The run state is large (6 MB, with the kernel matrix twice): it lives on
// the heap, in pages of 2 MB where the system grants them: cleared in 4 KB
// pages it cost some 30 ms of start-up on a virtual machine, where every
// first touch of a page is expensive.
struct RunDeleter {
    void operator()(veskal::Run* run) const {
        run->~Run();
        std::free(run);
    }
};

std::unique_ptr<veskal::Run, RunDeleter> make_run() {
    constexpr std::size_t huge_page = std::size_t(2) << 20;
    const std::size_t bytes = (sizeof(veskal::Run) + huge_page - 1) / huge_page * huge_page;
    static_assert(alignof(veskal::Run) <= huge_page);
    void* memory = std::aligned_alloc(huge_page, bytes);
    if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, bytes, MADV_HUGEPAGE);  // a hint: without it the run is the same, only slower to start
#endif
    return std::unique_ptr<veskal::Run, RunDeleter>(new (memory) veskal::Run());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    veskal::Io io;
    auto run = make_run();
    try {
        veskal::davaru(io, *run, args);
    } catch (const veskal::RunStop& s) {
        return s.status;
    }
}
