#pragma once

namespace veskal {

// Run constants. Every value is held exactly as written here, not
// recomputed: several differ in the last bits from the correctly rounded value
// of their formula, and results depend on them at the last printed digits.
// xloschmidt and eps are held in single precision (float literals widened).
// iniclz establishes pi .. eps at start-up; avogadro .. p0pa are never changed.
struct Consts {
    double pi = 3.1415926535;                       // pi to ten decimals, used everywhere
    double dtr = 0.017453292519444445;              // rad/degree, pi/180 with this pi
    double dtr2 = 0.017453292519444445;             // rad/degree, the same factor, read by the refracted ray tracer
    double pio2 = 1.57079632675;                    // rad, pi/2
    double r = 6378.145;                            // km, Earth radius
    double rinv = 0.00015678539763520585;           // 1/km, 1/r
    double sqrt2 = 1.414213562373095;               // square root of 2 (one unit in the last place low)
    double c3o4r2 = 0.5303300858899106;             // 0.75/sqrt2, Rayleigh kernel factor
    double c14o15 = 0.9333333333;                   // 14/15 to ten decimals, layer-mean kernel factor
    double c28o15 = 1.8666666667;                   // 28/15 to ten decimals, layer-mean kernel factor
    double pscaleforg = 0.0010896585135646807;      // 6.95 km scale height over the Earth radius, gravity correction
    double xloschmidt = double(2.686754e19f);       // 1/cm^3, Loschmidt's number
    double avogadro = 6.022045e23;                  // 1/mol, Avogadro's number
    double airmolw = 0.028964;                      // kg/mol, molar mass of dry air
    double grav = 9.80665;                          // m/s^2, standard gravity
    double p0pa = 101325.0;                         // Pa, standard pressure (1 atm)
    double eps = double(1e-6f);                     // absolute tolerance of the ray tracer
};

}  // namespace veskal
