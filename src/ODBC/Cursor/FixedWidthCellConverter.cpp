// FixedWidthCellConverter: a result cell as the source of a whole-value conversion.
#include "ODBC/Cursor/FixedWidthCellConverter.h"

#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/ResultSetAdaptor.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

#include <memory>
#include <utility>

namespace Ovrin
{
namespace ODBC
{
// The adaptor allocated here passes straight into the base class's AutoPtr. in_result is
// dereferenced while the base is initialised, so it must not be null.
FixedWidthCellConverter::FixedWidthCellConverter(DSI::IConnection& in_connection, DSI::IResult* in_result,
                                                 DiagManager* in_diagnostics, std::uint16_t in_column)
    : OutputDataFixedWidthConverter(in_connection,
                                    Support::AutoPtr<OutputDataSourceAdaptor>(new ResultSetAdaptor(
                                        *in_connection.GetSqlDataFactory(), *in_result, in_column)),
                                    in_diagnostics, in_column),
      m_cType(0)
{
}

FixedWidthCellConverter::~FixedWidthCellConverter() = default;

void FixedWidthCellConverter::Build(Support::SqlCData& in_target)
{
    RebuildTargetData(in_target);
    // Read back from the target's own metadata, so GetCType reports the type of the latest target
    // given to Build.
    m_cType = in_target.GetMetadata()->GetSqlCType();
}

bool FixedWidthCellConverter::ConvertWholeText(Support::SqlCDataPool& in_pool, std::int16_t in_cType,
                                               std::int64_t in_bytes, std::string& out_text)
{
    OutputDataSourceAdaptor& source = GetSource();
    // Restarting first makes the read begin at the start of the cell, even if an earlier
    // conversion had already consumed part of it.
    source.Restart();
    Support::SqlData* value = source.GetData(0, -1);
    // A non-zero remaining length means this read did not yield the whole value. The check on
    // in_bytes also keeps the cast to size_t below from turning a negative size into a huge
    // allocation.
    if (!value || value->IsNull() || 0 != source.GetRemainingLength() || in_bytes <= 0)
        return false;
    std::string text(static_cast<std::size_t>(in_bytes), '\0');
    Support::AutoPtr<Support::SqlCData> scratch = in_pool.Get(in_cType);
    if (SQL_C_CHAR == in_cType)
        scratch->GetMetadata()->SetLength(static_cast<std::uint64_t>(in_bytes));
    scratch->GetMetadata()->SetOctetLength(in_bytes);
    scratch->SetBuffer(text.data());
    Support::AutoPtr<Support::ISqlToCConverter> converter =
        GetConnection().GetSqlConverterFactory()->CreateNewSqlToCConverter(*value, *scratch, GetDiagnostics());
    const std::unique_ptr<Support::ConversionResult> result(converter->Convert(*value, *scratch));
    const std::int64_t length = scratch->GetLength();
    // A null result is the success case, so even a warning counts as failure. The length must stay
    // strictly below in_bytes: with 11 bytes a 10-byte text passes, while a reported length of 11
    // is refused.
    const bool whole = !result && !scratch->IsNull() && 0 <= length && length < in_bytes;
    // The descriptor goes back to the pool for reuse, so it must first let go of the buffer, which
    // belongs to the local string.
    scratch->DetachBuffer();
    in_pool.Release(std::move(scratch));
    if (!whole)
        return false;
    text.resize(static_cast<std::size_t>(length));
    // out_text is assigned only here, after every check has passed, so a false return leaves the
    // caller's string as it was.
    out_text = std::move(text);
    return true;
}
} // namespace ODBC
} // namespace Ovrin
