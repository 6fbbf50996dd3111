#include "hosts/win32/win32_file_errors.h"

namespace platform::win32 {

PictureFile::Opened openFailure(std::uint32_t errorCode, bool isFolder) {
    using Outcome = PictureFile::Outcome;
    switch (errorCode) {
        case error::fileNotFound:
        case error::pathNotFound: return {Outcome::missing, {}};
        default: break;
    }
    if (isFolder) return {Outcome::unreadable, "Is a directory"};
    switch (errorCode) {
        case error::accessDenied: return {Outcome::unreadable, "Permission denied"};
        case error::sharingViolation:
        case error::lockViolation: return {Outcome::unreadable, "In use by another program"};
        default: return {Outcome::unreadable, {}};
    }
}

}  // namespace platform::win32
