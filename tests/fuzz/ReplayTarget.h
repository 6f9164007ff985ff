// The fuzz targets that the replay program knows; the build generates their table.
#pragma once

#include <cstddef>
#include <cstdint>

/// One fuzz target's entry, as the build names it for the replay program.
struct ReplayTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget replayTargets[];
extern const std::size_t replayTargetCount;
