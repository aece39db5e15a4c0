// The texts of the special floating-point values, written and recognised by the number conversions.
#pragma once

#include <string>

namespace Ovrin
{
namespace Support
{
extern const std::string POS_INF_STR; // "INFINITY"
extern const std::string NEG_INF_STR; // "-INFINITY"
extern const std::string NAN_STR;     // "NaN"
} // namespace Support
} // namespace Ovrin
