// Why the Windows program cannot open a picture file, from the error Windows
// gave: missing, a folder (which Windows refuses as access denied), a file
// the player may not read, one another program holds, and the rest in the
// system's own words.
#include "hosts/win32/win32_file_errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using hosts::win32::openFailure;
using platform::PictureFile;
namespace error = hosts::win32::error;
using Outcome = PictureFile::Outcome;

struct FailureCase {
    const char* name;
    std::uint32_t errorCode;
    bool isFolder;
    Outcome outcome;
    std::string reason;  // empty: the system's own message
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class Win32OpenFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(Win32OpenFailureTest, GivesTheLinuxGamesReason) {
    const FailureCase& c = GetParam();
    const PictureFile::Opened failed = openFailure(c.errorCode, c.isFolder);
    EXPECT_EQ(failed.outcome, c.outcome);
    EXPECT_EQ(failed.reason, c.reason);
}

constexpr std::uint32_t diskFull = 112;

INSTANTIATE_TEST_SUITE_P(
    Errors, Win32OpenFailureTest,
    testing::Values(FailureCase{"FileNotFound", error::fileNotFound, false, Outcome::missing, ""},
                    FailureCase{"FolderNotFound", error::pathNotFound, false, Outcome::missing, ""},
                    FailureCase{"NotReadable", error::accessDenied, false, Outcome::unreadable,
                                "Permission denied"},
                    FailureCase{"Folder", error::accessDenied, true, Outcome::unreadable,
                                "Is a directory"},
                    FailureCase{"HeldByAnotherProgram", error::sharingViolation, false,
                                Outcome::unreadable, "In use by another program"},
                    FailureCase{"LockedByAnotherProgram", error::lockViolation, false,
                                Outcome::unreadable, "In use by another program"},
                    FailureCase{"AnyOtherError", diskFull, false, Outcome::unreadable, ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
