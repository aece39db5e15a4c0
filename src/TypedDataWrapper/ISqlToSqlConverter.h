// ISqlToSqlConverter: converts one SQL value into a SQL value of another type.
#pragma once

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class SqlData;

class ISqlToSqlConverter
{
public:
    virtual ~ISqlToSqlConverter();

    /// Null for a clean conversion, else a result that the caller owns.
    virtual ConversionResult* Convert(SqlData& in_source, SqlData& io_target) = 0;
};
} // namespace Support
} // namespace Ovrin
