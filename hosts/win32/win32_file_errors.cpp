/*
 * Turns a failed open's code into an outcome, settling a missing path first, whatever isFolder
 * says.
 */
#include "hosts/win32/win32_file_errors.h"

namespace hosts::win32 {

platform::PictureFile::Opened openFailure(std::uint32_t errorCode, bool isFolder) {
    using Outcome = platform::PictureFile::Outcome;
    switch (errorCode) {
        case error::fileNotFound:
        case error::pathNotFound: return {Outcome::missing, {}};
        default: break;
    }
    // Must come before the second switch: a folder is refused with code 5, which would otherwise
    // read as "Permission denied".
    if (isFolder) return {Outcome::unreadable, "Is a directory"};
    switch (errorCode) {
        case error::accessDenied: return {Outcome::unreadable, "Permission denied"};
        case error::sharingViolation:
        case error::lockViolation: return {Outcome::unreadable, "In use by another program"};
        default: return {Outcome::unreadable, {}};
    }
}

}  // namespace hosts::win32
