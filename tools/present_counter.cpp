// dusk-present-counter.so, loaded into a program with LD_PRELOAD by
// tools/measure_window: counts the program's presents from outside it, the
// same way for the game and for the bare window. Every window-surface update
// and renderer present adds one to the first 64-bit counter in the file named
// by DUSK_PRESENT_COUNT_FILE, and the window rows it shows to the second (the
// rectangles' heights; the whole window for a whole update or a renderer's
// present), which the measuring tool reads before and after the stretch it
// measures. Without the variable it only passes the calls on.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

std::uint64_t* mappedCounter() {
    const char* path = std::getenv("DUSK_PRESENT_COUNT_FILE");
    if (path == nullptr || path[0] == '\0') return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, 2 * sizeof(std::uint64_t)) == 0)
        memory =
            mmap(nullptr, 2 * sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return memory == MAP_FAILED ? nullptr : static_cast<std::uint64_t*>(memory);
}

void countPresent(std::uint64_t rows) {
    static std::uint64_t* const counter = mappedCounter();
    if (counter == nullptr) return;
    __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    __atomic_add_fetch(counter + 1, rows, __ATOMIC_RELAXED);
}

std::uint64_t rowsOf(int height) {
    return height > 0 ? static_cast<std::uint64_t>(height) : 0;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    // A window that updates its surface has one already: asking makes none.
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    countPresent(rowsOf(surface != nullptr ? surface->h : 0));
    return real(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real =
        next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    std::uint64_t rows = 0;
    for (int i = 0; i < count; ++i)
        if (rects[i].h > 0) rows += static_cast<std::uint64_t>(rects[i].h);
    countPresent(rows);
    return real(window, rects, count);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    countPresent(rowsOf(height));
    real(renderer);
}
