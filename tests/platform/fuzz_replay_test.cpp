// The fuzzers' properties on every input kept in the repository: the seed
// files they start from, and each input that once broke a property (kept under
// tests/regressions/<target>/ once the fault was mended), so that no fault
// comes back unnoticed in a build without the fuzzers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "fuzz/input_number_check.h"
#include "fuzz/picture_load_check.h"
#include "platform/platform.h"
#include "platform/seam/host.h"
#include "tests/support/standard_error.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    std::string (*check)(std::span<const std::uint8_t>);
};

void PrintTo(const Target& c, std::ostream* os) {
    *os << c.name;
}

constexpr Target targets[] = {
    {"picture_load", fuzz::checkPictureLoad},
    {"input_number", fuzz::checkInputNumber},
};

std::vector<fs::path> inputsOf(const fs::path& directory) {
    std::vector<fs::path> files;
    if (!fs::is_directory(directory)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedsAndRegressionsKeepEveryProperty) {
    const fs::path source(DUSK_SOURCE_DIR);
    const Target& target = GetParam();
    const std::vector<fs::path> seeds = inputsOf(source / "fuzz" / "corpus" / target.name);
    EXPECT_FALSE(seeds.empty()) << "no seed inputs for " << target.name;
    std::vector<fs::path> inputs = seeds;
    for (const fs::path& found : inputsOf(source / "tests" / "regressions" / target.name))
        inputs.push_back(found);
    for (const fs::path& input : inputs) {
        const std::vector<std::uint8_t> bytes = bytesOf(input);
        EXPECT_EQ(target.check(bytes), "") << input;
    }
}

// The fuzzer refuses most of the files it makes up: its log must not get a
// line of standard error for each. After the check, error lines reach
// standard error again.
TEST(PictureFuzzLog, HoldsNoLineForARefusedFile) {
    const fs::path seeds = fs::path(DUSK_SOURCE_DIR) / "fuzz" / "corpus" / "picture_load";
    test::StandardErrorCapture quiet;
    for (const char* refused : {"empty", "short_header", "short_data", "slot_and_one"})
        EXPECT_EQ(fuzz::checkPictureLoad(bytesOf(seeds / refused)), "") << refused;
    EXPECT_EQ(quiet.text(), "");

    test::StandardErrorCapture again;
    platform::writeErrorLine("after the check");
    EXPECT_EQ(again.text(), "dusk-keepers: after the check\n");
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
