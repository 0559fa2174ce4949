#pragma once
// Gauss-Legendre nodes and weights on [a, b], by Newton's method on the
// Legendre polynomial (Press et al. 2007, sec. 4.6).

#include <cmath>
#include <vector>

namespace veskal::test {

struct Quadrature {
    std::vector<double> x, w;
};

inline Quadrature gauss_legendre(int n, double a, double b) {
    Quadrature q;
    for (int i = 0; i < n; ++i) {
        double z = std::cos(M_PI * (i + 0.75) / (n + 0.5));
        double dp = 1.0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1.0, p1 = z;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (z * p1 - p0) / (z * z - 1.0);
            const double dz = p1 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-15) break;
        }
        q.x.push_back(0.5 * (a + b) + 0.5 * (b - a) * z);
        q.w.push_back((b - a) / ((1.0 - z * z) * dp * dp));
    }
    return q;
}

}  // namespace veskal::test
