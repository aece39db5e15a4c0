// What the typed-data fuzz targets share: the application encoding set once, and a check that stops the run.
#pragma once

#include "../FuzzRequire.h"
#include "Support/ovrin_wstring.h"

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
} // namespace OvrinFuzz
