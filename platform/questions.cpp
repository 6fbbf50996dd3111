// The word for what the game reads, kept with the run for the host's waits.
#include "platform/questions.h"

#include "platform/internal/core.h"

namespace platform {

void asking(Question question) {
    // Not counted as a call: naming the question draws and reads nothing, so
    // a key poll that follows it may still sleep.
    core().asking = question;
}

}  // namespace platform
