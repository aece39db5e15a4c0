// Key functions of the three single-value converter interfaces and of the conversion-options interface.
#include "TypedDataWrapper/ISqlToCConverter.h"

#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
ISqlToCConverter::~ISqlToCConverter() = default;

ICToSqlConverter::~ICToSqlConverter() = default;

ISqlToSqlConverter::~ISqlToSqlConverter() = default;

IConversionFlagsSource::~IConversionFlagsSource() = default;
} // namespace Support
} // namespace Ovrin
