// dusk-present-counter.so, loaded into a program with LD_PRELOAD by
// tools/measure_window: counts the program's presents from outside it, the
// same way for the game and for the bare window. Every window-surface update
// and renderer present adds one to a 64-bit counter in the file named by
// DUSK_PRESENT_COUNT_FILE, which the measuring tool reads before and after
// the stretch it measures. Without the variable it only passes the calls on.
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
    if (ftruncate(fd, sizeof(std::uint64_t)) == 0)
        memory = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return memory == MAP_FAILED ? nullptr : static_cast<std::uint64_t*>(memory);
}

void countPresent() {
    static std::uint64_t* const counter = mappedCounter();
    if (counter != nullptr) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    countPresent();
    return real(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real =
        next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    countPresent();
    return real(window, rects, count);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    countPresent();
    real(renderer);
}
