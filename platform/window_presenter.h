// Shows finished frames on an SDL renderer: the frame's 0x00RRGGBB pixels go
// into a streaming texture of the mode's own size, that texture is enlarged
// by whole factors with nearest neighbour into a second texture, so each
// source pixel becomes an exact block, and the second texture is drawn into
// the 4:3 area with linear filtering, which only smooths the last fraction.
#pragma once

#include <SDL.h>

#include "platform/host.h"

namespace platform {

class FramePresenter {
public:
    explicit FramePresenter(SDL_Renderer* renderer) : renderer(renderer) {}
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Takes a new frame and draws it.
    void show(const RgbFrame& frame);
    // Draws the last frame again, fitted to the output as it is now (after the
    // window was uncovered, resized or put to full screen).
    void redraw();
    // The renderer lost its textures: make them again from the last frame.
    void rebuild();

private:
    void destroyTextures();
    void createFrameTexture();
    void uploadLastFrame();
    void ensureScaledTexture(int width, int height);

    SDL_Renderer* renderer;
    SDL_Texture* frameTexture = nullptr;   // the mode's resolution, refreshed per frame
    SDL_Texture* scaledTexture = nullptr;  // the whole-factor enlargement
    int scaledWidth = 0;
    int scaledHeight = 0;
    RgbFrame lastFrame;  // kept to rebuild the textures if the renderer loses them
};

}  // namespace platform
