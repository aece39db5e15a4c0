// Entry points of a libFuzzer program that serves several fuzz targets: it runs the harness its file name names.
// The build links the program once per group of targets and makes a link fuzz_<name> to it per target, so running
// fuzz_<name> fuzzes <name>; any other name stops the program before it reads an input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define OVRIN_FUZZ_HARNESS(NAME) extern "C" int OvrinFuzzOne_##NAME(const uint8_t* data, size_t size);
#include "FuzzHarnesses.def"

namespace
{
using Harness = int (*)(const uint8_t* data, size_t size);

struct NamedHarness
{
    std::string_view name;
    Harness run;
};

constexpr NamedHarness kHarnesses[] = {
#define OVRIN_FUZZ_HARNESS(NAME) {#NAME, &OvrinFuzzOne_##NAME},
#include "FuzzHarnesses.def"
};

constexpr std::string_view kProgramPrefix = "fuzz_";

/// The harness picked from the program's name.
Harness g_harness = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string_view path = *argc > 0 ? (*argv)[0] : "";
    std::string_view file = path.substr(path.rfind('/') + 1);
    if (file.starts_with(kProgramPrefix))
    {
        for (const NamedHarness& harness : kHarnesses)
        {
            if (harness.name == file.substr(kProgramPrefix.size()))
                g_harness = harness.run;
        }
    }
    if (g_harness == nullptr)
    {
        std::fprintf(stderr, "%.*s: no fuzz target of that name; run this program as one of:", int(path.size()),
                     path.data());
        for (const NamedHarness& harness : kHarnesses)
            std::fprintf(stderr, " %s%.*s", kProgramPrefix.data(), int(harness.name.size()), harness.name.data());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return g_harness(data, size);
}
