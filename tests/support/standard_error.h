// What the program writes to standard error, caught for a test: the file
// descriptor itself is redirected, so that lines written from the game's
// thread are caught as well as the test's own.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace test {

class StandardErrorCapture {
public:
    StandardErrorCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (file_ != nullptr && saved_ >= 0) ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        restore();
        if (file_ != nullptr) std::fclose(file_);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Everything written since the capture began; the capture ends here.
    std::string text() {
        restore();
        std::string text;
        if (file_ == nullptr) return text;
        std::rewind(file_);
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;)
            text.append(chunk, got);
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

}  // namespace test
