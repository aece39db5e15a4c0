// Key functions of the three single-value converter interfaces and of the conversion-options interface.
#include "TypedDataWrapper/ISqlToCConverter.h"

#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
// Defines the destructors of the converter and option interfaces in one source file, together with
// the function that settles an option from two possible sources.
ISqlToCConverter::~ISqlToCConverter() = default;

ICToSqlConverter::~ICToSqlConverter() = default;

ISqlToSqlConverter::~ISqlToSqlConverter() = default;

IConversionFlagsSource::~IConversionFlagsSource() = default;

bool AskConversionFlag(const IConversionFlagsSource* in_metadataFlags, const IConversionFlagsSource* in_builderFlags,
                       bool (IConversionFlagsSource::*in_query)() const)
{
    bool answer = false;
    // The order sets the precedence: the second answer overwrites the first instead of being
    // combined with it, so true from the metadata and false from the builder give false.
    if (in_metadataFlags)
        answer = (in_metadataFlags->*in_query)();
    if (in_builderFlags)
        answer = (in_builderFlags->*in_query)();
    return answer;
}
} // namespace Support
} // namespace Ovrin
