// Entry points of a libFuzzer program that serves several fuzz targets: it runs the harness its file name names.
// The build links the program once per group of targets and makes a link fuzz_<name> to it per target, so running
// fuzz_<name> fuzzes <name>; any other name stops the program before it reads an input.
#include "FuzzHarness.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace OvrinFuzz;

namespace
{
constexpr std::string_view kProgramPrefix = "fuzz_";

/// The entry point of the harness picked by the program's name.
int (*g_harness)(const uint8_t* data, size_t size) = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string_view path = *argc > 0 ? (*argv)[0] : "";
    std::string_view file = path.substr(path.rfind('/') + 1);
    for (size_t i = 0; i < kHarnessCount && file.starts_with(kProgramPrefix); ++i)
    {
        if (kHarnesses[i].name == file.substr(kProgramPrefix.size()))
            g_harness = kHarnesses[i].run;
    }
    if (g_harness == nullptr)
    {
        std::fprintf(stderr, "%.*s: no fuzz target of that name; run this program as one of:", int(path.size()),
                     path.data());
        for (size_t i = 0; i < kHarnessCount; ++i)
            std::fprintf(stderr, " fuzz_%s", kHarnesses[i].name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return g_harness(data, size);
}
