// IAttributeChangedListener: the key function.
#include "ODBC/Attributes/IAttributeChangedListener.h"

namespace Ovrin
{
namespace ODBC
{
IAttributeChangedListener::~IAttributeChangedListener() = default;
} // namespace ODBC
} // namespace Ovrin
