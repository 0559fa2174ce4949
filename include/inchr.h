#pragma once
#include "ftext.h"

namespace veskal {

// Text of the input deck.
struct Inchr {
    FText<8> PRFNAM;  // profile name: first six characters of the deck's title line, blank padded
};

}  // namespace veskal
