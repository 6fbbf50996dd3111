#include "hosts/shared/pad_number_entry.h"

#include "platform/keys.h"

namespace hosts {

namespace {

// The last digit turned by `by` (1 or -1), 9 and 0 meeting.
char turned(char digit, int by) {
    return static_cast<char>('0' + (digit - '0' + by + 10) % 10);
}

}  // namespace

void PadNumberEntry::step(PadDirection direction, std::vector<std::string>& keys) {
    switch (direction) {
        case PadDirection::up:
        case PadDirection::down: {
            const int by = direction == PadDirection::up ? 1 : -1;
            if (digits.empty()) {
                digits.push_back(turned('0', by));
            } else {
                digits.back() = turned(digits.back(), by);
                keys.emplace_back(platform::key::backspace);
            }
            keys.emplace_back(1, digits.back());
            break;
        }
        case PadDirection::right:
            if (digits.size() < padAnswerDigits) {
                digits.push_back('0');
                keys.emplace_back(1, '0');
            }
            break;
        case PadDirection::left:
            // Sent even on an empty answer: it takes back what the keyboard typed.
            if (!digits.empty()) digits.pop_back();
            keys.emplace_back(platform::key::backspace);
            break;
        case PadDirection::none: break;
    }
}

}  // namespace hosts
