// The game's one random generator.
#pragma once

namespace platform {

void randomize(double seed);
float rnd();             // [0, 1), multiples of 2^-24
int randomBelow(int k);  // INT(rnd() x k), in double precision: 0 .. k - 1

}  // namespace platform
