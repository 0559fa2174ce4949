#pragma once
// Single scattering of unpolarised sunlight by a plane-parallel Rayleigh
// layer, worked out from the dipole picture of the Rayleigh phase matrix with
// depolarisation (Chandrasekhar 1950, sec. 17; Hansen and Travis 1974, eq.
// 2.15): for an analyser direction a perpendicular to the scattered ray and
// the two polarisations e1, e2 of the incident beam, the phase function of
// the a component is
//   p_a = Delta (3/4) [(a.e1)^2 + (a.e2)^2] + (1 - Delta)/2,
// Delta = (1 - rho)/(1 + rho/2) the weight of the polarising part. The two
// components l (in the meridian plane of the scattered ray) and r (horizontal,
// r = l x k) add to the phase function P11; U = I(+45) - I(-45).
//
// Intensities are for a solar flux of pi through a unit area normal to the
// beam: a thin layer dt at depth t sends p_a/4 dt/mu along the ray.

#include <array>
#include <cmath>

namespace veskal::test {

struct Stokes {
    double il, ir, u;
    double total() const { return il + ir; }
    double degree() const { return std::sqrt((il - ir) * (il - ir) + u * u) / total(); }
};

using Vec3 = std::array<double, 3>;
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vec3 unit(const Vec3& a) {
    const double n = std::sqrt(dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}

// Phase-matrix part: the l, r and U components of the scattered light for a
// sun of cosine mu0 and a view of cosine mu at relative azimuth phi (radians;
// 0 on the forward-scattering side), up-going (reflected) or down-going.
inline Stokes rayleigh_phase(double mu0, double mu, double phi, double delta, bool down) {
    const double s0 = std::sqrt(1.0 - mu0 * mu0), s = std::sqrt(1.0 - mu * mu);
    const Vec3 kin{s0, 0.0, -mu0};
    const Vec3 kout{s * std::cos(phi), s * std::sin(phi), down ? -mu : mu};
    // Incident polarisations: horizontal and in the sun's vertical plane
    const Vec3 e1{0.0, 1.0, 0.0};
    const Vec3 e2 = cross(kin, e1);
    // Meridian plane of the scattered ray: l towards the zenith projection
    const Vec3 z{0.0, 0.0, 1.0};
    Vec3 l;
    if (s < 1e-12) {
        l = {std::cos(phi), std::sin(phi), 0.0};
    } else {
        const double zk = dot(z, kout);
        l = unit({z[0] - zk * kout[0], z[1] - zk * kout[1], z[2] - zk * kout[2]});
    }
    const Vec3 r = cross(l, kout);
    auto p = [&](const Vec3& a) {
        const double a1 = dot(a, e1), a2 = dot(a, e2);
        return delta * 0.75 * (a1 * a1 + a2 * a2) + (1.0 - delta) / 2.0;
    };
    const double h = std::sqrt(0.5);
    const Vec3 plus{h * (l[0] + r[0]), h * (l[1] + r[1]), h * (l[2] + r[2])};
    const Vec3 minus{h * (l[0] - r[0]), h * (l[1] - r[1]), h * (l[2] - r[2])};
    return {p(l), p(r), p(plus) - p(minus)};
}

// Depth integral of single scattering: the layer of Rayleigh depth tau with
// total depth (1 + absorb) tau, reflected to the top or transmitted to the
// ground, times 1/4 for the solar flux pi.
inline double single_scatter_path(double mu0, double mu, double tau, double absorb, bool down) {
    const double tt = (1.0 + absorb) * tau;
    const double omega = 1.0 / (1.0 + absorb);
    double g;
    if (!down) {
        g = mu0 / (mu0 + mu) * (1.0 - std::exp(-tt * (1.0 / mu0 + 1.0 / mu)));
    } else if (std::fabs(mu - mu0) < 1e-12) {
        g = tt / mu * std::exp(-tt / mu);
    } else {
        g = mu0 / (mu0 - mu) * (std::exp(-tt / mu0) - std::exp(-tt / mu));
    }
    return 0.25 * omega * g;
}

inline Stokes rayleigh_single(double mu0, double mu, double phi, double tau, double absorb, double delta,
                              bool down) {
    const Stokes p = rayleigh_phase(mu0, mu, phi, delta, down);
    const double g = single_scatter_path(mu0, mu, tau, absorb, down);
    return {g * p.il, g * p.ir, g * p.u};
}

}  // namespace veskal::test
