// Replays fuzz inputs as an ordinary test, without libFuzzer: every file of the folders given
// goes once to the named target. A finding aborts, as it does under the fuzzer.
#include "ReplayTarget.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<char> contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char* argv[]) {
    const ReplayTarget* target = nullptr;
    for (std::size_t i = 0; argc > 1 && i < replayTargetCount; ++i) {
        if (std::strcmp(replayTargets[i].name, argv[1]) == 0)
            target = &replayTargets[i];
    }
    if (!target) {
        std::fprintf(stderr, "usage: %s TARGET FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no inputs to replay\n", target->name);
        return 1;
    }
    for (const std::filesystem::path& file : files) {
        const std::vector<char> bytes = contents(file);
        target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs replayed\n", target->name, files.size());
    return 0;
}
