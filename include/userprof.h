#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// The user profile file, top first once read (levels 1..nuser).
struct Userprof {
    FArray1<double, muser> zuser{};    // km, altitude of each level
    FArray1<double, muser> puser{};    // atm, pressure
    FArray1<double, muser> puserlg{};  // ln puser
    FArray1<double, muser> o3user{};   // atm-cm/km, ozone density
    FArray1<double, muser> tuser{};    // K, temperature
    FArray1<double, muser> cumo3{};    // atm-cm, ozone column above each level
    FArray1<double, muser> cumo3lg{};  // ln cumo3
    int nuser = 0;                     // number of levels read
};

}  // namespace veskal
