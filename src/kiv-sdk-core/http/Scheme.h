// URI schemes of the cloud SDK and their texts.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Http
{
enum class Scheme : int32_t
{
    HTTP = 0,
    HTTPS = 1,
};

namespace SchemeMapper
{
/// "https" for HTTPS, "http" for every other value.
const char* ToString(Scheme scheme);
/// Trimmed and lower-cased, exactly "http" gives HTTP; anything else, an empty or null text included, gives HTTPS.
Scheme FromString(const char* name);
} // namespace SchemeMapper
} // namespace Http
} // namespace Kiv
