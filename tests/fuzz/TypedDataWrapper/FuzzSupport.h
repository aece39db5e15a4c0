// What the typed-data fuzz targets share: the application encoding set once, and a check that stops the run.
#pragma once

#include "Support/ovrin_wstring.h"

#include <cstdio>
#include <cstdlib>

namespace OvrinFuzz
{
/// Error parameters carry the input text, converted with the application encoding.
inline void InitializeOnce()
{
    static const bool s_initialized = []
    {
        Ovrin::Support::ovrin_wstring::InitializeAppCharEncoding();
        return true;
    }();
    (void)s_initialized;
}

/// A broken property is a finding: report it and stop.
inline void Require(bool in_condition, const char* in_what)
{
    if (!in_condition)
    {
        std::fprintf(stderr, "property broken: %s\n", in_what);
        std::abort();
    }
}
} // namespace OvrinFuzz
