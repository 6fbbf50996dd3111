// The window's voice without a speech server: how the words of one moment
// are gathered into one message, and the server's refusal made one clause.
#include "hosts/window/window_speech.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/window_speech_gathering.h"

namespace hosts::window {
namespace {

using platform::WaitKind;
using Lines = std::vector<std::string>;

TEST(SpeechGathering, TheWordsOfOneMomentGoTogether) {
    SpeechGathering gathering;
    // The surroundings at a frame's wait, then the rows at the wait for a key.
    gathering.add({"Up: Wall."}, 10.0);
    EXPECT_EQ(gathering.due(WaitKind::timed, 1.0 / 60, 10.0), Lines{});
    gathering.add({"# ╔═╗", "#Ω #"}, 10.008);
    EXPECT_EQ(gathering.due(WaitKind::forKey, platform::waitForever, 10.008),
              (Lines{"Up: Wall.", "# ╔═╗", "#Ω #"}));
    EXPECT_EQ(gathering.due(WaitKind::forKey, platform::waitForever, 10.01), Lines{})
        << "said once";

    // A pause of its own goes at once.
    gathering.add({"3 Damage"}, 20.0);
    EXPECT_EQ(gathering.due(WaitKind::timed, 1.0, 20.0), Lines{"3 Damage"});

    // An animation's frames hold the words no longer than a moment.
    gathering.add({"Flames rise."}, 30.0);
    EXPECT_EQ(gathering.due(WaitKind::timed, 0.016, 30.05), Lines{});
    EXPECT_EQ(gathering.due(WaitKind::timed, 0.016, 30.0 + SpeechGathering::moment),
              Lines{"Flames rise."});

    // A key drops what was kept.
    gathering.add({"old rows"}, 40.0);
    gathering.clear();
    EXPECT_EQ(gathering.due(WaitKind::forKey, platform::waitForever, 40.0), Lines{});
    EXPECT_EQ(gathering.due(WaitKind::forKey, platform::waitForever, 41.0), Lines{})
        << "nothing kept is nothing said";
}

TEST(SpeechRefusal, TheLibrarysReasonAsOneClause) {
    struct Case {
        const char* reason;
        std::string clause;
    };
    const Case cases[] = {
        {"Error: Can't connect to unix socket /run/user/1000/speech-dispatcher/speechd.sock: No "
         "such file or directory. Autospawn: Autospawn failed. Speech Dispatcher refused to start",
         "Can't connect to unix socket /run/user/1000/speech-dispatcher/speechd.sock: No such "
         "file or directory"},
        {"Could not connect.", "Could not connect"},
        {"Error: ", "it does not answer"},
        {"", "it does not answer"},
        {nullptr, "it does not answer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reasonOfRefusal(c.reason), c.clause) << (c.reason ? c.reason : "(none)");
}

}  // namespace
}  // namespace hosts::window
