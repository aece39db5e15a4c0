// ResultSetAdaptor: pieces of a result cell.
#include "ODBC/DataProcessing/ResultSetAdaptor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"

namespace Ovrin
{
namespace ODBC
{
// Reads a result column piece by piece into one value object that it owns and reuses, so each read
// overwrites the piece before. The public constructor makes that value and passes it to the
// private one, which gives the base a plain pointer and keeps the ownership.
ResultSetAdaptor::ResultSetAdaptor(Support::SqlDataFactory& in_factory, DSI::IResult& in_result,
                                   unsigned short in_column)
    : ResultSetAdaptor(
          in_factory.CreateNewSqlData(
              *in_result.GetSelectColumns()->GetColumn(static_cast<std::uint16_t>(in_column - 1))->GetMetadata()),
          in_result, in_column)
{
}

ResultSetAdaptor::ResultSetAdaptor(Support::AutoPtr<Support::SqlData> in_value, DSI::IResult& in_result,
                                   unsigned short in_column)
    : OutputDataSourceAdaptor(in_value.Get(), in_column), m_ownedValue(std::move(in_value)), m_result(&in_result),
      m_columnIndex(static_cast<std::uint16_t>(in_column - 1))
{
}

ResultSetAdaptor::~ResultSetAdaptor() = default;

Support::SqlData* ResultSetAdaptor::GetData(long long in_offset, long in_maxSize)
{
    Support::SqlData& value = *m_ownedValue;
    // A null flag left from an earlier read would otherwise stick to this piece.
    value.SetNull(false);
    const long remaining =
        m_result->RetrieveData(m_columnIndex, value, static_cast<std::uint64_t>(in_offset), in_maxSize);
    // The result's count includes the piece just delivered, so 100 reported with a 40-byte piece
    // leaves 60. Zero, negative counts and NULL values pass through unchanged.
    SetRemainingLength(remaining > 0 && !value.IsNull() ? remaining - static_cast<long>(value.GetLength()) : remaining);
    SetRetrieved();
    return &value;
}

void ResultSetAdaptor::ResetSqlData(Support::SqlData*)
{
    throw ODBCInternalException(Msg::ODBC::InvalidSrcData);
}
} // namespace ODBC
} // namespace Ovrin
