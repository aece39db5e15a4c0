// The harnesses of one libFuzzer program, from the list of its fuzz targets that the build writes (FuzzHarnesses.def).
// It is compiled once per program and kept small; the dispatcher (FuzzDispatch.cpp) is compiled once for all.
#include "FuzzHarness.h"

#define OVRIN_FUZZ_HARNESS(NAME) extern "C" int OvrinFuzzOne_##NAME(const uint8_t* data, size_t size);
#include "FuzzHarnesses.def"

namespace OvrinFuzz
{
const NamedHarness kHarnesses[] = {
#define OVRIN_FUZZ_HARNESS(NAME) {#NAME, &OvrinFuzzOne_##NAME},
#include "FuzzHarnesses.def"
};

const size_t kHarnessCount = sizeof(kHarnesses) / sizeof(kHarnesses[0]);
} // namespace OvrinFuzz
