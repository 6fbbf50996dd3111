// dusk-bare-window idle|present|band SHARE: the least a window of the game's size costs
// on the path the game's window takes on a machine whose OpenGL is a software
// rasterizer: the window surface, drawn by the processor. tools/measure_window
// sets each of the game's figures beside it, in the same run.
//   idle     clears the window once, then waits in the event queue;
//   present  clears and presents the whole window 60 times a second;
//   band     clears and presents only the top SHARE (0 to 1) of the window's
//            rows 60 times a second: the floor of a game that shows only the
//            rows a picture changed, as many rows a present as the game.
// Either ends at a key or when the window is closed. The window carries the
// game's title, so the tools that look for the game's window find it too.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "band") == 0 && argc < 3) {
        std::fputs("dusk-bare-window: band needs the SHARE of the rows (0 to 1)\n", stderr);
        return 2;  // not the idle window: a floor of the wrong kind would be measured
    }
    const bool band = argc > 2 && std::strcmp(argv[1], "band") == 0;
    const bool presenting =
        band || (argc > 1 && std::strcmp(argv[1], "present") == 0);  // else idle
    const double share = band ? std::clamp(std::atof(argv[2]), 0.0, 1.0) : 1.0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Dusk.Keepers", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return 1;
    Uint32 shade = 0x808080;  // not black: the start-up timer sees the first present
    auto present = [&] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return;
        if (!band) {
            SDL_FillRect(surface, nullptr, shade);
            SDL_UpdateWindowSurface(window);
            return;
        }
        const SDL_Rect rows{0, 0, surface->w, static_cast<int>(std::lround(share * surface->h))};
        SDL_FillRect(surface, &rows, shade);
        SDL_UpdateWindowSurfaceRects(window, &rows, 1);
    };
    present();
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    Uint64 next = SDL_GetPerformanceCounter() + period;
    for (;;) {
        SDL_Event event;
        int got = 0;
        if (presenting) {
            // The milliseconds left, rounded up: rounded down, the last
            // millisecond before each deadline would be spent in waits of 0.
            const Uint64 now = SDL_GetPerformanceCounter();
            const Uint64 frequency = SDL_GetPerformanceFrequency();
            const int ms =
                now >= next ? 0
                            : static_cast<int>(((next - now) * 1000 + frequency - 1) / frequency);
            got = ms > 0 ? SDL_WaitEventTimeout(&event, ms) : SDL_PollEvent(&event);
            if (SDL_GetPerformanceCounter() >= next) {
                shade ^= 0x010101;  // a new picture each time, as the flames give
                present();
                // On the refresh grid: a present that ends past a refresh
                // takes the next one, as the game's passes do.
                const Uint64 ended = SDL_GetPerformanceCounter();
                while (next <= ended) next += period;
            }
        } else {
            got = SDL_WaitEvent(&event);
        }
        if (!got) continue;
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
