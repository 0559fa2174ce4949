#include "geometry/soltht.h"

#include <cmath>

#include "geometry/rfscal.h"

namespace veskal {

double segment_point(double za, double zb, int i) {
    // 0.7 and 0.3 held in single precision
    return i == 1 ? za : (i == 2 ? double(0.7f) * za + double(0.3f) * zb : zb);
}

void quadcoe(const FArray1<double, 3>& x, FArray2<double, 3, 3>& coe) {
    const double x1 = x(1), x2 = x(2), x3 = x(3);
    // L1 = (x - x2)(x - x3) / ((x1 - x2)(x1 - x3))
    coe(1, 1) = x2 * x3 / ((x2 - x1) * (x3 - x1));
    coe(1, 2) = -(x2 + x3) / ((x3 - x1) * (x2 - x1));
    coe(1, 3) = 1.0 / ((x3 - x1) * (x2 - x1));
    // L2 = (x - x1)(x - x3) / ((x2 - x1)(x2 - x3))
    coe(2, 1) = -x1 * x3 / ((x3 - x2) * (x2 - x1));
    coe(2, 2) = (x1 + x3) / ((x3 - x2) * (x2 - x1));
    coe(2, 3) = -1.0 / ((x3 - x2) * (x2 - x1));
    // L3 = (x - x1)(x - x2) / ((x3 - x1)(x3 - x2))
    coe(3, 1) = x1 * x2 / ((x3 - x2) * (x3 - x1));
    coe(3, 2) = -(x1 + x2) / ((x3 - x2) * (x3 - x1));
    coe(3, 3) = 1.0 / ((x3 - x2) * (x3 - x1));
}

void soltht(double za, double zb, double R, double Hrf, double rf0, double c, double& dphi, FArray1<double, 3>& x,
            double& st2, double& ds, const Consts& consts, Io& io) {
    if (zb - za <= consts.eps) {
        dphi = 0.0;
        ds = 0.0;
        x(1) = x(2) = x(3) = 0.0;
        st2 = c / ((R + za) * (1.0 + rfintp(Hrf, rf0, za, consts)));
        return;
    }
    // Index of refraction at the lower end, a point 0.3 of the way up and the
    // upper end
    FArray1<double, 3> np;
    for (int i = 1; i <= 3; ++i) np(i) = 1.0 + rfintp(Hrf, rf0, segment_point(za, zb, i), consts);
    soltht_np(za, zb, R, Hrf, np, c, dphi, x, st2, ds, consts, io);
}

void soltht_np(double za, double zb, double R, double Hrf, const FArray1<double, 3>& npi, double c, double& dphi,
               FArray1<double, 3>& x, double& st2, double& ds, const Consts& consts, Io& io) {
    double rp[3], np[3];
    for (int i = 0; i < 3; ++i) {
        rp[i] = R + segment_point(za, zb, i + 1);
        np[i] = npi(i + 1);
    }
    st2 = c / rp[2] / np[2];

    // Ray coordinate x = sqrt((n r)^2 - c^2) = n r cos(theta), 0 where the ray
    // is horizontal (or rounding puts it just beyond)
    for (int i = 0; i < 3; ++i) {
        const double q = (np[i] * rp[i]) * (np[i] * rp[i]) - c * c;
        x(i + 1) = q > 0.0 ? std::sqrt(q) : 0.0;
    }

    // Integrand of the central angle in x: with n(r) = 1 + rf0 exp((r - R)/Hrf),
    //   dphi/dx = c / ((n r)^2 (1 + r N / Hrf))
    // (the bending term taken with 1 in place of n), 1/(n r)^2 in a constant layer
    const bool constant = Hrf > -consts.eps;
    double fpt[3];
    for (int i = 0; i < 3; ++i) {
        const double nr2 = (np[i] * rp[i]) * (np[i] * rp[i]);
        if (constant) {
            fpt[i] = 1.0 / nr2;
        } else {
            const double g = (1.0 - np[i]) * rp[i] / Hrf;
            fpt[i] = 1.0 / ((1.0 - g) * nr2);
        }
    }
    if (constant) {
        io.print(6, "soltht. c ", c);
        io.print(6, "soltht. xp ", x(1), x(2), x(3));
    }

    const double x1 = x(1), x2 = x(2), x3 = x(3);
    if (x1 != x2 && x2 != x3 && x1 != x3) {
        // The quadratic through the three (x, fpt), integrated exactly from x1 to x3
        const double i0 = x3 - x1;
        const double i1 = 0.5 * (x3 * x3 - x1 * x1);
        const double i2 = (x3 * x3 * x3 - x1 * x1 * x1) / 3.0;
        FArray2<double, 3, 3> coe;
        quadcoe(x, coe);
        double w[3];
        for (int k = 1; k <= 3; ++k) w[k - 1] = coe(1, k) * fpt[0] + coe(2, k) * fpt[1] + coe(3, k) * fpt[2];
        dphi = c * (w[0] * i0 + w[1] * i1 + w[2] * i2);
    } else {
        // Two coincident ray coordinates (a horizontal ray, or rounding in a
        // thin segment) leave no quadratic: the trapezoid rule on the
        // distinct points
        dphi = c * (0.5 * (x2 - x1) * (fpt[0] + fpt[1]) + 0.5 * (x3 - x2) * (fpt[1] + fpt[2]));
    }

    // Straight-line length from the lower point in the ray's direction there
    // to the sphere through the upper point; rho is the impact parameter of
    // that line. At a tangent point rounding can make the lower radicand
    // slightly negative: it counts as 0.
    const double rho = (c / rp[0] / np[0]) * rp[0];
    const double lower = rp[0] * rp[0] - rho * rho;
    const double upper = rp[2] * rp[2] - rho * rho;
    ds = std::sqrt(upper > 0.0 ? upper : 0.0) - std::sqrt(lower > 0.0 ? lower : 0.0);
}

}  // namespace veskal
