// Constructors of StartupInitException.
#include "Support/Exceptions/StartupInitException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
StartupInitException::StartupInitException(const ovrin_wstring& in_msgKey) : ProductException(in_msgKey)
{
}

StartupInitException::~StartupInitException() = default;
} // namespace Support
} // namespace Ovrin
