// The latest description, and a count of them for the host to tell a new one.
#include "platform/describe.h"

#include "platform/internal/core.h"

namespace platform {

void describe(std::string_view utf8) {
    countCall();
    DescriptionState& description = core().description;
    description.text.assign(utf8);
    ++description.sequence;
}

}  // namespace platform
