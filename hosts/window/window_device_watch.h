// Word that an input device has appeared, without polling: a thread sleeps
// on the system's notices of the devices' folder and posts an event into the
// window's queue when an entry is made there or its permissions change (as
// happens when a pad is plugged in). A folder that is not there yet is
// watched for in its parent. Where nothing can be watched, nothing is posted.
#pragma once

#include <SDL.h>

#include <string>
#include <thread>

namespace hosts::window {

class DeviceWatch {
public:
    DeviceWatch(std::string folder, Uint32 eventType);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    bool watching() const { return watcher.joinable(); }

private:
    void watch();
    bool watchFolder();

    std::string folder;
    Uint32 eventType = 0;
    int notices = -1;  // the folder's (or its parent's) notices
    int stopPipe[2] = {-1, -1};
    int folderWatch = -1;  // the folder's own watch, once it exists
    std::thread watcher;
};

}  // namespace hosts::window
