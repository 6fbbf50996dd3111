// The type-ahead buffer: key-down events from the host become key strings
// queued in order; inkey takes them from the front.
#include "platform/keyboard.h"

#include <string>

#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/internal/text_rows.h"

namespace platform {

namespace {

void pushKey(KeyboardState& keyboard, const std::string& keyString) {
    // A full buffer drops the new key, as a PC keyboard buffer does.
    if (keyboard.count >= keyBufferCapacity) return;
    keyboard.ring[(keyboard.head + keyboard.count) % keyBufferCapacity] = keyString;
    ++keyboard.count;
}

bool popKey(KeyboardState& keyboard, std::string& keyString) {
    if (keyboard.count == 0) return false;
    keyString = std::move(keyboard.ring[keyboard.head]);
    keyboard.ring[keyboard.head].clear();
    keyboard.head = (keyboard.head + 1) % keyBufferCapacity;
    --keyboard.count;
    return true;
}

}  // namespace

void pumpEvents(double deadline, WaitKind kind) {
    Core& c = core();
    c.events.clear();
    // The rows are made again only when the picture has changed since.
    if (c.textRowsVersion != c.display.version) {
        writeScreenTextRows(c.display, c.textRows);
        c.textRowsVersion = c.display.version;
    }
    const Reading reading{c.display.mode, c.asking, &c.textRows, c.description.text,
                          c.description.sequence};
    c.host.waitEvents(deadline, kind, reading, c.events);
    for (const HostEvent& event : c.events) {
        if (event.kind == HostEvent::Kind::quit) {
            c.events.clear();
            throw ProgramEnd{0};
        }
        // Every key-down ends a sleepFor, modifiers and repeats included; only
        // keys with a key string are typed into the buffer.
        ++c.keyboard.keyDowns;
        if (!event.keyString.empty()) pushKey(c.keyboard, event.keyString);
    }
    c.events.clear();
}

std::string inkey() {
    const std::uint64_t call = countCall();
    Core& c = core();
    std::string keyString;
    // Collect what has arrived without letting any time pass.
    pumpEvents(c.host.monotonicSeconds(), WaitKind::timed);
    if (popKey(c.keyboard, keyString)) return keyString;
    if (c.history.emptyInkey + 1 == call) {
        // The game found no key and did nothing else before asking again:
        // until a key goes down it would only keep asking. Sleep in the
        // host's event wait instead, with the picture shown.
        idleUntil(waitForever, WaitKind::forKey, c.keyboard.keyDowns);
    } else {
        // The first poll returns at once; it shows what changed only when
        // a refresh slot has come, the next wait shows it otherwise.
        presentIfDue();
    }
    if (!popKey(c.keyboard, keyString)) c.history.emptyInkey = call;
    return keyString;
}

}  // namespace platform
