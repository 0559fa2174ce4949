#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// U.S. Standard Atmosphere 1976 (NOAA/NASA/USAF 1976) at whole kilometres of
// geometric altitude, index 1 at 81 km down to index 82 at the ground. The
// values are six-significant-digit decimals held in single precision (float
// literals widened); the user-profile branch joins onto these exact values.
// They never change.
struct Us76 {
    // km, altitude: 81, 80, ..., 1, 0
    FArray1<double, nlev82> zus76{{
        81.0, 80.0, 79.0, 78.0, 77.0, 76.0, 75.0, 74.0, 73.0, 72.0,
        71.0, 70.0, 69.0, 68.0, 67.0, 66.0, 65.0, 64.0, 63.0, 62.0,
        61.0, 60.0, 59.0, 58.0, 57.0, 56.0, 55.0, 54.0, 53.0, 52.0,
        51.0, 50.0, 49.0, 48.0, 47.0, 46.0, 45.0, 44.0, 43.0, 42.0,
        41.0, 40.0, 39.0, 38.0, 37.0, 36.0, 35.0, 34.0, 33.0, 32.0,
        31.0, 30.0, 29.0, 28.0, 27.0, 26.0, 25.0, 24.0, 23.0, 22.0,
        21.0, 20.0, 19.0, 18.0, 17.0, 16.0, 15.0, 14.0, 13.0, 12.0,
        11.0, 10.0, 9.0, 8.0, 7.0, 6.0, 5.0, 4.0, 3.0, 2.0,
        1.0, 0.0}};
    // ln(p / 1 atm) at that altitude
    FArray1<double, nlev82> plgus76{{
        double(-11.6435f), double(-11.475f), double(-11.308f), double(-11.1427f), double(-10.9788f),
        double(-10.8164f), double(-10.6556f), double(-10.4962f), double(-10.3382f), double(-10.1816f),
        double(-10.0266f), double(-9.87342f), double(-9.72214f), double(-9.57265f), double(-9.42492f),
        double(-9.27892f), double(-9.13467f), double(-8.99199f), double(-8.85091f), double(-8.7114f),
        double(-8.57342f), double(-8.43696f), double(-8.30195f), double(-8.16839f), double(-8.03621f),
        double(-7.90543f), double(-7.776f), double(-7.64789f), double(-7.52107f), double(-7.39551f),
        double(-7.27107f), double(-7.14683f), double(-7.02255f), double(-6.89828f), double(-6.77379f),
        double(-6.6483f), double(-6.52147f), double(-6.39329f), double(-6.26366f), double(-6.13264f),
        double(-6.00012f), double(-5.86612f), double(-5.73058f), double(-5.5935f), double(-5.4548f),
        double(-5.31444f), double(-5.17243f), double(-5.0287f), double(-4.88321f), double(-4.73592f),
        double(-4.58761f), double(-4.43851f), double(-4.28874f), double(-4.13832f), double(-3.98711f),
        double(-3.83521f), double(-3.68255f), double(-3.5292f), double(-3.3751f), double(-3.22023f),
        double(-3.06464f), double(-2.90827f), double(-2.75156f), double(-2.59477f), double(-2.43795f),
        double(-2.28115f), double(-2.12422f), double(-1.96721f), double(-1.8102f), double(-1.65311f),
        double(-1.49601f), double(-1.34123f), double(-1.19082f), double(-1.04456f), double(-0.902203f),
        double(-0.763579f), double(-0.628461f), double(-0.496698f), double(-0.368111f), double(-0.242564f),
        double(-0.119902f), double(0.0f)}};
    // K, temperature at that altitude
    FArray1<double, nlev82> tus76{{
        double(196.688f), double(198.639f), double(200.59f), double(202.541f), double(204.493f),
        double(206.446f), double(208.399f), double(210.353f), double(212.308f), double(214.263f),
        double(216.846f), double(219.585f), double(222.325f), double(225.065f), double(227.807f),
        double(230.549f), double(233.292f), double(236.036f), double(238.781f), double(241.527f),
        double(244.274f), double(247.021f), double(249.769f), double(252.518f), double(255.268f),
        double(258.019f), double(260.771f), double(263.524f), double(266.277f), double(269.031f),
        double(270.65f), double(270.65f), double(270.65f), double(270.65f), double(269.684f),
        double(266.925f), double(264.164f), double(261.403f), double(258.641f), double(255.878f),
        double(253.114f), double(250.35f), double(247.584f), double(244.818f), double(242.05f),
        double(239.282f), double(236.513f), double(233.743f), double(230.973f), double(228.49f),
        double(227.5f), double(226.509f), double(225.518f), double(224.527f), double(223.536f),
        double(222.544f), double(221.552f), double(220.56f), double(219.567f), double(218.574f),
        double(217.581f), double(216.65f), double(216.65f), double(216.65f), double(216.65f),
        double(216.65f), double(216.65f), double(216.65f), double(216.65f), double(216.65f),
        double(216.774f), double(223.252f), double(229.733f), double(236.215f), double(242.7f),
        double(249.187f), double(255.676f), double(262.166f), double(268.659f), double(275.154f),
        double(281.651f), double(288.15f)}};
};

}  // namespace veskal
