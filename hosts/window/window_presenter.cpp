#include "hosts/window/window_presenter.h"

#include <algorithm>

namespace hosts::window {

using platform::DisplayView;
using platform::PixelRows;

bool isOpenGlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           info.name != nullptr && SDL_strncmp(info.name, "opengl", 6) == 0;
}

FramePresenter::FramePresenter(SDL_Window* window, SDL_Renderer* renderer)
    : window(window), renderer(renderer), openGlOutput(isOpenGlRenderer(renderer)) {}

FramePresenter::~FramePresenter() {
    destroyTextures();
}

void FramePresenter::setDrawableSize(int width, int height) {
    if (width == drawableWidth && height == drawableHeight) return;
    forgetSurface();
    drawableWidth = width;
    drawableHeight = height;
}

void FramePresenter::forgetSurface() {
    painter.forgetTarget();
}

PixelRect FramePresenter::visibleOutput(int outputWidth, int outputHeight) const {
    PixelRect r{0, 0, outputWidth, outputHeight};
    if (drawableWidth <= 0 || drawableHeight <= 0) return r;
    r.width = std::min(outputWidth, drawableWidth);
    r.height = std::min(outputHeight, drawableHeight);
    // OpenGL keeps its picture at the bottom of a drawable smaller than it
    // believes; a window surface is shown from its top-left corner.
    if (openGlOutput) r.y = outputHeight - r.height;
    return r;
}

void FramePresenter::show(const DisplayView& view) {
    if (view.display == nullptr || view.width <= 0 || view.height <= 0) return;
    // Only the rows that changed are written: the rest of the frame is the
    // picture before (a new mode changes every row).
    const PixelRows changed = painter.take(view);
    if (renderer == nullptr) {
        redrawSurface(true);
        return;
    }
    uploadFrame(changed);
    redrawTexture();
}

void FramePresenter::redraw() {
    if (renderer == nullptr)
        redrawSurface();
    else
        redrawTexture();
}

void FramePresenter::rebuild() {
    destroyTextures();
    if (renderer != nullptr && painter.hasPicture()) uploadFrame({0, painter.height()});
    redraw();
}

// ---- Surface path ----

void FramePresenter::redrawSurface(bool newPicture) {
    if (!painter.hasPicture()) return;  // nothing to show before the first picture
    // A picture that cannot be written now is shown whole the next time: the
    // rows it changed would otherwise never reach the window.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        forgetSurface();
        return;
    }
    const PixelRect visible = visibleOutput(surface->w, surface->h);
    const SDL_Rect shown{0, 0, visible.width, visible.height};
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    PixelTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->pitch, visible.width,
                       visible.height};
    if (!direct) {
        // Enlarged whole into memory of its own each time, then converted.
        forgetSurface();
        staging.resize(static_cast<std::size_t>(visible.width) *
                       static_cast<std::size_t>(visible.height));
        target = {staging.data(), visible.width * 4, visible.width, visible.height};
    }
    // The surface holds the picture: only a window that was uncovered needs
    // it shown again (a new picture like the last one is shown already).
    if (painter.holds(target)) {
        if (!newPicture) SDL_UpdateWindowSurfaceRects(window, &shown, 1);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        forgetSurface();
        return;
    }
    const RowSpan band = painter.paint(target);
    if (!direct)
        SDL_ConvertPixels(target.width, target.height, SDL_PIXELFORMAT_RGB888, target.pixels,
                          target.pitch, surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect rows{0, band.first, visible.width, band.count};
    SDL_UpdateWindowSurfaceRects(window, newPicture ? &rows : &shown, 1);
}

// ---- Texture path ----

void FramePresenter::redrawTexture() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const PixelRect visible = visibleOutput(outputWidth, outputHeight);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (frameTexture == nullptr) return;  // nothing to show before the first picture
    if (visible.width <= 0 || visible.height <= 0) return;
    const PictureLayout layout =
        layOutPicture(visible.width, visible.height, painter.width(), painter.height());
    const PixelRect& a = layout.area;
    const SDL_Rect area{visible.x + a.x, visible.y + a.y, a.width, a.height};
    SDL_Texture* shown = frameTexture;
    ensureScaledTexture(layout.scaledWidth, layout.scaledHeight);
    if (scaledTexture != nullptr && SDL_SetRenderTarget(renderer, scaledTexture) == 0) {
        SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        shown = scaledTexture;
    }
    // Only the bars: the area is covered whole by the picture.
    const SDL_Rect bars[] = {
        {0, 0, outputWidth, area.y},
        {0, area.y + area.h, outputWidth, outputHeight - area.y - area.h},
        {0, area.y, area.x, area.h},
        {area.x + area.w, area.y, outputWidth - area.x - area.w, area.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    SDL_RenderCopy(renderer, shown, nullptr, &area);
    SDL_RenderPresent(renderer);
}

void FramePresenter::uploadFrame(PixelRows rows) {
    const int width = painter.width(), height = painter.height();
    const bool made = frameTexture == nullptr || width != textureWidth || height != textureHeight;
    if (!ensureFrameTexture(width, height)) return;
    if (made) rows = {0, height};
    if (rows.empty()) return;
    const SDL_Rect band{0, rows.first, width, rows.end - rows.first};
    const std::uint32_t* from = painter.frame() + static_cast<std::ptrdiff_t>(rows.first) * width;
    // A texture that missed rows is made anew, whole, with the next picture.
    if (SDL_UpdateTexture(frameTexture, &band, from, width * 4) != 0) destroyTextures();
}

void FramePresenter::destroyTextures() {
    if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
    if (frameTexture != nullptr) SDL_DestroyTexture(frameTexture);
    scaledTexture = frameTexture = nullptr;
    textureWidth = textureHeight = scaledWidth = scaledHeight = 0;
}

bool FramePresenter::ensureFrameTexture(int width, int height) {
    if (frameTexture != nullptr && width == textureWidth && height == textureHeight) return true;
    destroyTextures();
    // SDL's RGB888 is 0x00RRGGBB in a 32-bit word: the picture's own layout.
    frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
    if (frameTexture == nullptr) return false;
    SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeNearest);
    textureWidth = width;
    textureHeight = height;
    return true;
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

}  // namespace hosts::window
