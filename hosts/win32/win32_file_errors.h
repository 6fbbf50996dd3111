// Why a picture file could not be opened on Windows, from the error code the
// open gave, in the words the Linux game uses where there are such. Plain C++
// (no windows.h), so that it is checked on Linux too.
#pragma once

#include <cstdint>

#include "platform/seam/operating_system.h"

namespace hosts::win32 {

// The error codes the reasons name (the values of winerror.h).
namespace error {
inline constexpr std::uint32_t fileNotFound = 2, pathNotFound = 3, accessDenied = 5;
inline constexpr std::uint32_t sharingViolation = 32, lockViolation = 33;
}  // namespace error

// The outcome of an open that failed with `errorCode`, for a path that is a
// folder (`isFolder`, which Windows refuses as access denied) or not: missing,
// or unreadable with its reason. An empty reason asks for the system's own
// message for the code.
platform::PictureFile::Opened openFailure(std::uint32_t errorCode, bool isFolder);

}  // namespace hosts::win32
