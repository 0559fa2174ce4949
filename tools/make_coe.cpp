// make_coe: writes the example coefficient database from the ozone
// cross-section file.
//
//   make_coe tools/data/ozone_bass_paur_quadratic.txt examples/coe.dat

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "tools/coe_table.h"

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, apart from the 1 for any failure inside the try block.
    if (argc != 3) {
        std::cerr << "usage: make_coe OZONE_TABLE COE_DAT\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
        const auto rows = veskal::tools::read_ozone_table(in);
        // Opened only after the table has parsed, so a malformed table throws before any existing
        // output file is truncated.
        std::ofstream out(argv[2], std::ios::binary);
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
        veskal::tools::write_coe(out, rows);
        // Closing flushes the buffered rows, and a failed flush only shows after it, so the check
        // follows the close.
        out.close();
        if (!out) throw std::runtime_error(std::string("write failed: ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "make_coe: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
