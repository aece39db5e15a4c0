// The harnesses a libFuzzer program of several fuzz targets serves: each target's entry point under its name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace OvrinFuzz
{
/// One fuzz target: its name and its entry point (the harness's LLVMFuzzerTestOneInput, renamed by the build).
struct NamedHarness
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

/// The harnesses of this program (FuzzHarnessTable.cpp, compiled with the program's FuzzHarnesses.def).
extern const NamedHarness kHarnesses[];
extern const size_t kHarnessCount;
} // namespace OvrinFuzz
