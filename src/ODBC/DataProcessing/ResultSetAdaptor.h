// ResultSetAdaptor: the source of a cell of the current row of a data-store result, read piece by piece.
#pragma once

#include "ODBC/DataProcessing/OutputDataSourceAdaptor.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace DSI
{
class IResult;
}
namespace Support
{
class SqlDataFactory;
}

namespace ODBC
{
class ResultSetAdaptor : public OutputDataSourceAdaptor
{
public:
    /// Owns a value made for the column's metadata; the column counts from 1.
    ResultSetAdaptor(Support::SqlDataFactory& in_factory, DSI::IResult& in_result, unsigned short in_column);
    ~ResultSetAdaptor() override;

    /// The result's piece from the offset (at most in_maxSize bytes, -1 all); the remaining length follows it.
    Support::SqlData* GetData(long long in_offset, long in_maxSize) override;

    /// A result cell cannot be replaced: ODBCInternalException "InvalidSrcData".
    void ResetSqlData(Support::SqlData* in_value) override;

private:
    ResultSetAdaptor(Support::AutoPtr<Support::SqlData> in_value, DSI::IResult& in_result, unsigned short in_column);

    Support::AutoPtr<Support::SqlData> m_ownedValue;
    DSI::IResult* m_result; // not owned
    std::uint16_t m_columnIndex;
};
} // namespace ODBC
} // namespace Ovrin
