// The SDK core's version and build texts, for its start message and its user agent.
#pragma once

namespace Kiv
{
namespace Version
{
// Each returns a constant NUL-terminated text.
#define KIV_VERSION_TEXT(FUNCTION, TEXT) const char* FUNCTION();
#include "kiv-sdk-core/VersionTexts.def"
} // namespace Version
} // namespace Kiv
