// The loops behind flamePass, each by name, for the tests that hold them to
// the same pictures and the same generator state: the plain loop, the one
// that tests 16 pixels at a time (SSE2, every x86-64), and the one that also
// makes the random numbers of 16 pixels at once (AVX2, asked at run time).
// flamePass takes the widest the processor has.
#pragma once

#include "platform/flame_rows.h"
#include "platform/seam/cpu_features.h"

namespace platform {

enum class FlameKernel { plain, sixteenAtATime, numbersSixteenAtATime };

// Whether a processor with `features` can run `kernel` in this build: a loop
// the build does not carry runs nowhere.
bool flameKernelRuns(FlameKernel kernel, const CpuFeatures& features);

// The widest loop a processor with `features` can run; flamePass takes it for
// this processor's.
FlameKernel widestFlameKernel(const CpuFeatures& features);

// Whether this processor can run `kernel`.
bool flameKernelAvailable(FlameKernel kernel);

// flamePass with the given loop; one the processor cannot run falls back to
// the plain loop.
void flamePassWith(FlameRows rows, FlameKernel kernel);

}  // namespace platform
