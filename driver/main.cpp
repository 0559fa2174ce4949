// veskal: intensity and linear polarisation of sunlight scattered by the
// Earth's atmosphere. The program is a thin shell over the library.

#include <memory>
#include <string>
#include <vector>

#include "driver/davaru.h"
#include "io/io.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    veskal::Io io;
    // The run state is large (result arrays of 12.6 MB each): keep it off the stack.
    auto run = std::make_unique<veskal::Run>();
    try {
        veskal::davaru(io, *run, args);
    } catch (const veskal::RunStop& s) {
        return s.status;
    }
}
