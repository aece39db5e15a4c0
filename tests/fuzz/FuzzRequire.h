// The check every fuzz target's properties go through: a broken property is reported and stops the run.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace OvrinFuzz
{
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
