/*
 * Turns inotify notices into SDL events on a thread of its own. The constructor prepares the
 * notices and the stop pipe before it starts the thread, which then sleeps in poll on both. The
 * destructor wakes it through the pipe and joins it before closing the descriptors it uses. If
 * that preparation fails, no thread starts.
 */
#include "hosts/window/window_device_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hosts::window {

namespace {

constexpr uint32_t deviceNotices = IN_CREATE | IN_ATTRIB | IN_MOVED_TO;

// "/dev/input" gives "/dev", "/input" gives "/", and "input" gives ".".
std::string parentOf(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string nameIn(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

DeviceWatch::DeviceWatch(std::string watchedFolder, Uint32 type)
    : folder(std::move(watchedFolder)), eventType(type) {
    notices = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notices < 0) return;
    const bool ready =
        watchFolder() || inotify_add_watch(notices, parentOf(folder).c_str(), IN_CREATE) >= 0;
    if (!ready || pipe2(stopPipe, O_CLOEXEC) != 0) {
        close(notices);
        notices = -1;
        return;
    }
    watcher = std::thread([this] { watch(); });
}

DeviceWatch::~DeviceWatch() {
    if (watcher.joinable()) {
        const char byte = 0;
        [[maybe_unused]] ssize_t written = write(stopPipe[1], &byte, 1);
        watcher.join();
        close(stopPipe[0]);
        close(stopPipe[1]);
    }
    if (notices >= 0) close(notices);
}

bool DeviceWatch::watchFolder() {
    folderWatch = inotify_add_watch(notices, folder.c_str(), deviceNotices);
    return folderWatch >= 0;
}

void DeviceWatch::watch() {
    alignas(inotify_event) char buffer[4096];
    pollfd waits[2] = {{notices, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The byte is never read: its presence alone ends the loop.
        if (waits[1].revents != 0) return;
        bool arrived = false;
        // The descriptor does not block, so reading until nothing is left empties the queue, and a
        // burst of notices posts one event.
        for (;;) {
            const ssize_t got = read(notices, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
                // Notices vary in length: the name's len bytes follow the fixed part.
                at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
                if (notice->wd == folderWatch) {
                    arrived = true;
                } else if (notice->len > 0 && nameIn(folder) == notice->name && watchFolder()) {
                    // Entries made before the new watch took hold gave no notice, so the folder's
                    // own arrival counts as one.
                    arrived = true;  // the folder itself has just been made
                }
            }
        }
        if (!arrived) continue;
        SDL_Event event{};
        event.type = eventType;
        SDL_PushEvent(&event);
    }
}

}  // namespace hosts::window
