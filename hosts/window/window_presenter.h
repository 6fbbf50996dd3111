// Shows the pictures in the window, on the path chosen at start-up
// (window_present_path.h):
//  - texture: the rows of the picture that changed are uploaded from the
//    painter's frame (hosts/shared/frame_painter.h) into a streaming texture
//    of the mode's own size, the graphics card enlarges it by whole factors with
//    nearest neighbour into a second texture, so each source pixel becomes an
//    exact block, and draws that into the 4:3 area with linear filtering,
//    which only smooths the last fraction;
//  - surface: the painter enlarges its frame with the game's own scaler
//    (hosts/shared/picture_scaler.h) the same way in one pass straight into
//    the window's surface; while the surface holds the picture before, only
//    the rows that changed are written, enlarged and shown.
// Either way only the bars beside the 4:3 area are cleared, never the area.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/shared/frame_painter.h"
#include "hosts/shared/picture_layout.h"
#include "hosts/window/window_present_path.h"
#include "platform/seam/host.h"

namespace hosts::window {

// The renderer draws with OpenGL (none is no renderer).
bool isOpenGlRenderer(SDL_Renderer* renderer);

class FramePresenter {
public:
    // `renderer` for the texture path; none for the surface path.
    FramePresenter(SDL_Window* window, SDL_Renderer* renderer);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    PresentPath path() const {
        return renderer == nullptr ? PresentPath::surface : PresentPath::texture;
    }

    // The window's drawable as it really is, in pixels. The window library's
    // own idea of the size can be wrong for a while (a full-screen request
    // that no window manager granted); the picture always fills this.
    // Asked before every present; a size unchanged changes nothing.
    void setDrawableSize(int width, int height);
    // The window's surface may have been made anew, at the same address too
    // (after a change of size): the bars are cleared at the next present.
    void forgetSurface();

    // Takes a new picture and shows it; nothing of the view is kept.
    void show(const platform::DisplayView& view);
    // Shows the last picture again, fitted to the window as it is now (after
    // it was uncovered, resized or put to full screen).
    void redraw();
    // The renderer lost its textures: make them again from the last picture
    // taken (the display may hold one the game is still drawing).
    void rebuild();

private:
    // The part of the output the window really shows, in the output's own
    // coordinates; the whole output unless the drawable is smaller.
    PixelRect visibleOutput(int outputWidth, int outputHeight) const;

    // `newPicture`: a picture just taken, not the last one shown again after
    // the window was uncovered or resized.
    void redrawSurface(bool newPicture = false);
    void redrawTexture();
    void destroyTextures();
    // The painter's rows `rows` into the frame texture, all of them when the
    // texture is new.
    void uploadFrame(platform::PixelRows rows);
    bool ensureFrameTexture(int width, int height);
    void ensureScaledTexture(int width, int height);

    SDL_Window* window;
    SDL_Renderer* renderer;
    bool openGlOutput;  // the renderer draws with OpenGL: asked once, it never changes
    int drawableWidth = 0;
    int drawableHeight = 0;

    // The last picture, and on the surface path what the surface holds.
    hosts::FramePainter painter;
    std::vector<std::uint32_t> staging;  // only for a surface not in 0x00RRGGBB

    // Texture path.
    SDL_Texture* frameTexture = nullptr;   // the mode's resolution, the painter's frame
    SDL_Texture* scaledTexture = nullptr;  // the whole-factor enlargement
    int textureWidth = 0;
    int textureHeight = 0;
    int scaledWidth = 0;
    int scaledHeight = 0;
};

}  // namespace hosts::window
