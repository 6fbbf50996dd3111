// What this processor offers for the wide loops, asked once at run time: the
// renderer, the flames' pass and the hosts' scaler pick their loops by it. On
// a processor of another family every answer is no.
#pragma once

namespace platform {

struct CpuFeatures {
    bool sse2 = false;
    bool avx2 = false;
    bool popcnt = false;  // a count of set bits in one instruction
    // AVX-512 with byte and word operations and byte permutes (F, BW, VBMI).
    bool avx512Vbmi = false;
};

const CpuFeatures& cpuFeatures();

}  // namespace platform
