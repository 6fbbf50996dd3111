/*
 * Chooses between texture and surface in two stages, from plain values alone. planPresentPath
 * works on what is known before a renderer exists; if its plan sets rendererDecides,
 * choosePresentPath settles the matter from the renderer that was made.
 */
#include "hosts/window/window_present_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hosts::window {

// Null becomes an empty view, since a string_view cannot be built from a null pointer. The match
// is exact: "Texture" gives none.
PresentOverride presentOverride(const char* value) {
    const std::string_view named = value != nullptr ? value : "";
    if (named == "texture") return PresentOverride::texture;
    if (named == "surface") return PresentOverride::surface;
    return PresentOverride::none;
}

WindowSystem windowSystemNamed(std::string_view videoDriver) {
    if (videoDriver == "x11") return WindowSystem::x11;
    if (videoDriver == "wayland") return WindowSystem::wayland;
    return WindowSystem::other;
}

PresentPlan planPresentPath(const DisplayFacts& facts) {
    // Tested first, so an override wins even over softwareRequested.
    switch (facts.override) {
        case PresentOverride::texture: return {PresentPath::texture, false};
        case PresentOverride::surface: return {PresentPath::surface, false};
        case PresentOverride::none: break;
    }
    // Stands before the window system test, so the request leads to the surface on Wayland too.
    if (facts.softwareRequested) return {PresentPath::surface, false};
    if (facts.system != WindowSystem::x11) return {PresentPath::texture, false};
    // An X server without direct rendering leaves its clients only the
    // software rasterizer: no renderer needs to be made to find out.
    if (facts.directRendering == Answer::no) return {PresentPath::surface, false};
    // Answer::unknown also ends here, leaving the decision to the renderer string.
    return {PresentPath::texture, true};
}

bool isSoftwareRasterizer(std::string_view glRenderer) {
    std::string name(glRenderer);
    // Lower case lets "Software Rasterizer" match; the unsigned char parameter keeps negative char
    // values out of std::tolower, where they are undefined.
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

}  // namespace hosts::window
