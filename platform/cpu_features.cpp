/*
 * Asks the processor for its features on the first call and hands out the same constant record
 * from then on; outside x86 the flags keep their defaults.
 */
#include "platform/seam/cpu_features.h"

namespace platform {

const CpuFeatures& cpuFeatures() {
    static const CpuFeatures features = [] {
        CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        f.sse2 = __builtin_cpu_supports("sse2");
        f.avx2 = __builtin_cpu_supports("avx2");
        f.popcnt = __builtin_cpu_supports("popcnt");
        // Set when all three extensions are present.
        f.avx512Vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                       __builtin_cpu_supports("avx512vbmi");
#endif
        return f;
    }();
    return features;
}

}  // namespace platform
