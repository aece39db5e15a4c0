// ICToSqlConverter: converts one application value into a SQL value.
#pragma once

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class SqlCData;
class SqlData;

class ICToSqlConverter
{
public:
    virtual ~ICToSqlConverter();

    /// Null for a clean conversion, else a result that the caller owns.
    virtual ConversionResult* Convert(SqlCData& in_source, SqlData& io_target) = 0;
};
} // namespace Support
} // namespace Ovrin
