#include "hosts/window/window_present_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool openGlIsSoftwareOnly(const DisplayFacts& facts) {
    if (facts.softwareRequested) return true;
    // An X server without direct rendering leaves its clients only the
    // software rasterizer; other window systems are asked through a renderer.
    return facts.x11 && !facts.directRendering;
}

bool isSoftwareRasterizer(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

PresentPath choosePresentPath(bool acceleratedRenderer, std::string_view glRenderer) {
    if (!acceleratedRenderer) return PresentPath::surface;
    return isSoftwareRasterizer(glRenderer) ? PresentPath::surface : PresentPath::texture;
}

}  // namespace platform
