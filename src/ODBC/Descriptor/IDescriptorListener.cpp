// IDescriptorListener: the key function of the interface.
#include "ODBC/Descriptor/IDescriptorListener.h"

namespace Ovrin
{
namespace ODBC
{
IDescriptorListener::~IDescriptorListener() = default;
} // namespace ODBC
} // namespace Ovrin
