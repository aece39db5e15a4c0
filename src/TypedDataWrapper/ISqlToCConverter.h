// ISqlToCConverter: converts one SQL value into an application buffer.
#pragma once

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class SqlCData;
class SqlData;

/// One converter serves every value of one column or parameter, one call at a time.
class ISqlToCConverter
{
public:
    virtual ~ISqlToCConverter();

    /// Null for a clean conversion, else a result that the caller owns (a warning such as truncation, or an error
    /// such as out of range). Broken contracts raise the assertion exception.
    virtual ConversionResult* Convert(SqlData& in_source, SqlCData& io_target) = 0;
};
} // namespace Support
} // namespace Ovrin
