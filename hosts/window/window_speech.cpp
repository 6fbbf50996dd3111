// Speaks through the desktop's speech server with its client library, in
// its plain single-threaded mode: each call is one exchange on the socket,
// and no thread of the library's own wakes while the game waits.
#include "hosts/window/window_speech.h"

#include <libspeechd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/seam/host.h"

namespace hosts::window {

namespace {
constexpr char clientName[] = "dusk-keepers";
}  // namespace

struct Voice::Connection {
    SPDConnection* server = nullptr;
    ~Connection() {
        if (server != nullptr) spd_close(server);
    }
};

Voice::Voice() = default;
Voice::~Voice() = default;

std::string reasonOfRefusal(const char* libraryReason) {
    std::string_view reason = libraryReason != nullptr ? libraryReason : "";
    constexpr std::string_view errorWord = "Error: ";
    if (reason.substr(0, errorWord.size()) == errorWord) reason.remove_prefix(errorWord.size());
    const std::size_t end = reason.find(". ");
    if (end != std::string_view::npos) reason = reason.substr(0, end);
    while (!reason.empty() &&
           (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\n'))
        reason.remove_suffix(1);
    return reason.empty() ? "it does not answer" : std::string(reason);
}

bool Voice::connect() {
    char* refusal = nullptr;
    // The address the player's session names (SPEECHD_ADDRESS, else the
    // user's own socket); a server not yet running is started as the
    // desktop starts it, unless the player's settings forbid that.
    SPDConnection* server =
        spd_open2(clientName, "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &refusal);
    if (server == nullptr) {
        lose("there is no speech: the speech server cannot be reached (" +
             reasonOfRefusal(refusal) + "); the game plays on without it");
        std::free(refusal);
        return false;
    }
    std::free(refusal);
    // A server that goes away mid-game must not end the game with the
    // signal a write to its closed socket raises.
    std::signal(SIGPIPE, SIG_IGN);
    connection = std::make_unique<Connection>();
    connection->server = server;
    return true;
}

void Voice::lose(const std::string& why) {
    connection.reset();
    gaveUp = true;
    if (toldWhy) return;
    toldWhy = true;
    platform::writeErrorLine(why);
}

void Voice::tryAgain() {
    gaveUp = false;
}

void Voice::say(const std::vector<std::string>& lines) {
    if (lines.empty() || gaveUp) return;
    if (connection == nullptr && !connect()) return;
    // One message, a line each, queued behind what is still being said: the
    // words and the rows of one moment of the game follow each other whole
    // (a message of text's priority would cut off the one before it).
    std::string message;
    for (const std::string& line : lines) message.append(line).append("\n");
    if (spd_say(connection->server, SPD_MESSAGE, message.c_str()) < 0)
        lose("the speech server stopped answering; the game plays on without speech");
}

void Voice::stop() {
    if (connection != nullptr && spd_cancel(connection->server) != 0)
        lose("the speech server stopped answering; the game plays on without speech");
}

}  // namespace hosts::window
