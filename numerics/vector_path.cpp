/*
 * Tells which of the three vector paths the running processor supports, picks the widest of them
 * once for the whole run, and names each path for listings.
 */
#include "numerics/vector_path.h"

namespace veskal {

bool vector_path_supported(VectorPath path) {
    switch (path) {
        case VectorPath::sse2:
            return true;
        case VectorPath::avx2:
            // GCC's runtime processor query; AVX-512 is judged by its foundation subset alone.
            return __builtin_cpu_supports("avx2");
        case VectorPath::avx512:
            return __builtin_cpu_supports("avx512f");
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

VectorPath widest_vector_path() {
    // A property of the processor, not of the run: the same for every run
    static const VectorPath widest = vector_path_supported(VectorPath::avx512) ? VectorPath::avx512
                                     : vector_path_supported(VectorPath::avx2) ? VectorPath::avx2
                                                                                : VectorPath::sse2;
    return widest;
}

const char* vector_path_name(VectorPath path) {
    switch (path) {
        case VectorPath::sse2:
            return "sse2";
        case VectorPath::avx2:
            return "avx2";
        case VectorPath::avx512:
            return "avx512";
    }
    return "?";
}

}  // namespace veskal
