// CaptureTrace: what the low-level trace wrote while a piece of code ran, for tests in a child process.
#pragma once

#include "Support/qel-tools/ovrin_trace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace OvrinTest
{
/// Runs the body with the trace at the given level ("4", "1", ...) writing to a new file, switches the trace off
/// and returns the file's text. A process opens its trace file once, so call this in a child process (a
/// death-test statement), where the trace starts unconfigured.
template <typename Body> std::string CaptureTrace(const char* in_level, Body&& in_body)
{
    char path[] = "/tmp/ovrin-trace-capture-XXXXXX.log"; // the trace adds ".log" to other names
    const int fd = mkstemps(path, 4);
    if (-1 == fd)
        return "<no trace file>";
    Ovrin::_ovrin_trace_check((std::string(in_level) + "f:" + path).c_str());
    in_body();
    Ovrin::_ovrin_trace_check(nullptr);
    std::string text;
    if (std::FILE* trace = std::fopen(path, "r"))
    {
        char chunk[4096];
        size_t count;
        while ((count = std::fread(chunk, 1, sizeof(chunk), trace)) > 0)
            text.append(chunk, count);
        std::fclose(trace);
    }
    ::close(fd);
    std::remove(path);
    return text;
}
} // namespace OvrinTest
