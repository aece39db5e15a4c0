// InitAPI plus ShutdownAPI cycles, as the driver pays them once per cloud-identity connection made while no other
// identity client is alive; with logging off and at Trace, whose log files go to a temporary folder.
#include "kiv-sdk-core/Kiv.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <stdlib.h>

#include <string>

namespace
{
int countThreads()
{
    int count = 0;
    DIR* dir = opendir("/proc/self/task");
    while (dirent* entry = readdir(dir))
        count += entry->d_name[0] != '.';
    closedir(dir);
    return count;
}

std::string logPrefix()
{
    static std::string prefix = []
    {
        char folder[] = "/tmp/kiv-startup-bench-XXXXXX";
        return std::string(mkdtemp(folder) != nullptr ? folder : "/tmp") + "/kiv_sdk_";
    }();
    return prefix;
}

void runCycles(benchmark::State& state, Kiv::Utils::Logging::LogLevel level)
{
    Kiv::SDKOptions options;
    options.loggingOptions.logLevel = level;
    std::string prefix = logPrefix();
    options.loggingOptions.defaultLogPrefix = prefix.c_str();
    int before = countThreads();
    int started = 0;
    for (auto _ : state)
    {
        Kiv::InitAPI(options);
        started = countThreads() - before;
        Kiv::ShutdownAPI(options);
    }
    state.counters["threads"] = started;
}

void BM_InitShutdownLoggingOff(benchmark::State& state)
{
    runCycles(state, Kiv::Utils::Logging::LogLevel::Off);
}

void BM_InitShutdownLoggingTrace(benchmark::State& state)
{
    runCycles(state, Kiv::Utils::Logging::LogLevel::Trace);
}
} // namespace

BENCHMARK(BM_InitShutdownLoggingOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitShutdownLoggingTrace)->Unit(benchmark::kMillisecond);
