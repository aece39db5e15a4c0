// FixedWidthCellConverter: a result cell as the source of a whole-value conversion.
#include "ODBC/Cursor/FixedWidthCellConverter.h"

#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/ResultSetAdaptor.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"

namespace Ovrin
{
namespace ODBC
{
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
    m_cType = in_target.GetMetadata()->GetSqlCType();
}
} // namespace ODBC
} // namespace Ovrin
