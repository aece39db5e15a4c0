// DSFileLogger: the key function.
#include "DriverSupport/DSFileLogger.h"

namespace Ovrin
{
namespace DriverSupport
{
DSFileLogger::~DSFileLogger() = default;
} // namespace DriverSupport
} // namespace Ovrin
