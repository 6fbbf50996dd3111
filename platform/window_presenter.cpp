/*
 * Keeps a copy of the newest frame and draws it on the window through two textures. A new frame is
 * copied, uploaded and drawn; a redraw works from the uploaded texture, and a rebuild first makes
 * that texture again from the copy. A null pointer marks a missing texture and is tested before
 * use, so a failed creation never stops the drawing and is tried again later.
 */
#include "platform/window_presenter.h"

#include "platform/window_scaling.h"

namespace platform {

namespace {

constexpr int bytesPerPixel = static_cast<int>(sizeof(std::uint32_t));

}  // namespace

// Only the textures are released, not the renderer; SDL frees textures together with their
// renderer, so the presenter must be destroyed first.
FramePresenter::~FramePresenter() {
    destroyTextures();
}

void FramePresenter::show(const RgbFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    // Compared before the copy below overwrites the old size.
    const bool sizeChanged = frame.width != lastFrame.width || frame.height != lastFrame.height;
    lastFrame.width = frame.width;
    lastFrame.height = frame.height;
    lastFrame.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    // A null texture at an unchanged size means that an earlier creation failed, so it is retried
    // here.
    if (sizeChanged || frameTexture == nullptr) {
        destroyTextures();
        createFrameTexture();
    }
    uploadLastFrame();
    redraw();
}

void FramePresenter::rebuild() {
    destroyTextures();
    if (lastFrame.width > 0) {
        createFrameTexture();
        uploadLastFrame();
    }
    redraw();
}

void FramePresenter::redraw() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_Texture* shown = nullptr;
    SDL_Rect target{};
    // A window without area, or no frame yet, skips the layout and is only cleared to black.
    if (frameTexture != nullptr && outputWidth > 0 && outputHeight > 0) {
        const FrameLayout layout =
            layoutFrame(outputWidth, outputHeight, lastFrame.width, lastFrame.height);
        target = {layout.area.x, layout.area.y, layout.area.width, layout.area.height};
        shown = frameTexture;
        ensureScaledTexture(layout.scaledWidth, layout.scaledHeight);
        if (scaledTexture != nullptr && SDL_SetRenderTarget(renderer, scaledTexture) == 0) {
            SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
            // The target must return to the window, or the clear and the final copy below would go
            // into the texture.
            SDL_SetRenderTarget(renderer, nullptr);
            shown = scaledTexture;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);  // the bars, and the whole window before the first frame
    if (shown != nullptr) SDL_RenderCopy(renderer, shown, nullptr, &target);
    SDL_RenderPresent(renderer);
}

void FramePresenter::destroyTextures() {
    if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
    if (frameTexture != nullptr) SDL_DestroyTexture(frameTexture);
    // Nulling the pointers lets this run twice in a row without a double free.
    scaledTexture = frameTexture = nullptr;
    scaledWidth = scaledHeight = 0;
}

void FramePresenter::createFrameTexture() {
    // SDL's RGB888 is 0x00RRGGBB in a 32-bit word: the frame's own layout.
    frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     lastFrame.width, lastFrame.height);
    if (frameTexture != nullptr) SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeNearest);
}

void FramePresenter::uploadLastFrame() {
    if (frameTexture == nullptr) return;
    // The pitch is in bytes: a frame 320 pixels wide has rows of 1280.
    SDL_UpdateTexture(frameTexture, nullptr, lastFrame.pixels.data(),
                      lastFrame.width * bytesPerPixel);
}

// The enlargement for the current output size; none when the renderer cannot
// draw into textures (the frame is then drawn directly, nearest neighbour).
void FramePresenter::ensureScaledTexture(int width, int height) {
    if (scaledTexture != nullptr && width == scaledWidth && height == scaledHeight) return;
    if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
    scaledTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
    scaledWidth = width;
    scaledHeight = height;
    if (scaledTexture != nullptr) SDL_SetTextureScaleMode(scaledTexture, SDL_ScaleModeLinear);
}

}  // namespace platform
