// The game's browser page: the host of every run the page plays.
#pragma once

namespace platform {

class WebPage {
public:
    WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // A new run on the page: every part of the platform state as at start.
    void startRun();
    // After a run has ended: shows the end line until a key is pressed.
    void awaitNewGame(int exitCode);
};

}  // namespace platform
