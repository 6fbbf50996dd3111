// What this processor offers beyond the plain instructions the program is
// built for, asked once at run time: the renderer and the hosts' scaler pick
// their wide loops by it. On a processor of another family every answer is no.
#pragma once

namespace platform {

struct CpuFeatures {
    bool avx2 = false;
    bool popcnt = false;  // a count of set bits in one instruction
    // AVX-512 with byte and word operations and byte permutes (F, BW, VBMI).
    bool avx512Vbmi = false;
};

const CpuFeatures& cpuFeatures();

}  // namespace platform
