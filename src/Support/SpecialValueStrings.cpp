// The texts of the special floating-point values.
#include "Support/SpecialValueStrings.h"

namespace Ovrin
{
namespace Support
{
const std::string POS_INF_STR("INFINITY");
const std::string NEG_INF_STR("-INFINITY");
const std::string NAN_STR("NaN");
} // namespace Support
} // namespace Ovrin
