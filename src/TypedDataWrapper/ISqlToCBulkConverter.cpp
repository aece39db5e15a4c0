// Key functions of the bulk converter interfaces.
#include "TypedDataWrapper/ISqlToCBulkConverter.h"

namespace Ovrin
{
namespace Support
{
ISqlToCBulkConverter::~ISqlToCBulkConverter() = default;

ISqlToCBulkConverterFactory::~ISqlToCBulkConverterFactory() = default;
} // namespace Support
} // namespace Ovrin
