// OutputDataFixedWidthConverter: one whole conversion per call.
#include "ODBC/DataProcessing/OutputDataFixedWidthConverter.h"

#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/OutputParamAdaptor.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Converts a whole value into the application buffer through a cached SQL-to-C converter.
// UpdateTargetData or RebuildTargetData has to supply a target before ConvertFixedWidthType runs,
// because the constructor leaves both the target and the converter empty. The first keeps a
// converter whose C type still matches, the second replaces it regardless. Each conversion
// restarts the source, so the same value can be converted again for another row.
OutputDataFixedWidthConverter::OutputDataFixedWidthConverter(DSI::IConnection& in_connection,
                                                             AutoPtr<OutputDataSourceAdaptor> in_source,
                                                             DiagManager* in_diagnostics, unsigned short in_number)
    : OutputDataConverter(in_connection, std::move(in_source), in_diagnostics, in_number), m_target(nullptr), m_cType(0)
{
}

OutputDataFixedWidthConverter::~OutputDataFixedWidthConverter() = default;

std::unique_ptr<OutputDataFixedWidthConverter> OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(
    DSI::IConnection& in_connection, DiagManager* in_diagnostics, unsigned short in_parameter, SqlData* in_value)
{
    AutoPtr<OutputDataSourceAdaptor> source(new OutputParamAdaptor(in_value, in_parameter));
    return std::make_unique<OutputDataFixedWidthConverter>(in_connection, std::move(source), in_diagnostics,
                                                           in_parameter);
}

void OutputDataFixedWidthConverter::UpdateTargetData(SqlCData* in_target)
{
    if (!in_target)
        return;
    m_target = in_target;
    const short cType = in_target->GetMetadata()->GetSqlCType();
    // m_cType means something only once a converter exists, hence the null test. Going from
    // SQL_C_LONG to SQL_C_LONG swaps just the target, while SQL_C_LONG to SQL_C_DOUBLE builds a
    // new converter.
    if (!m_sqlToC.IsNull() && cType == m_cType)
        return;
    m_sqlToC = GetConnection().GetSqlConverterFactory()->CreateNewSqlToCConverter(*GetSource().GetValue(), *in_target,
                                                                                  GetDiagnostics());
    // Recorded after the creation: if that throws, m_cType still describes the converter that is
    // held.
    m_cType = cType;
}

void OutputDataFixedWidthConverter::RebuildTargetData(SqlCData& in_target)
{
    m_sqlToC = GetConnection().GetSqlConverterFactory()->CreateNewSqlToCConverter(*GetSource().GetValue(), in_target,
                                                                                  GetDiagnostics());
    m_target = &in_target;
    m_cType = in_target.GetMetadata()->GetSqlCType();
}

ConverterOutput OutputDataFixedWidthConverter::ConvertFixedWidthType(long* out_length, long* out_indicator, long in_row)
{
    SetRow(in_row);
    // Clears the remaining length left by an earlier call, which the length below depends on.
    GetSource().Restart();
    SqlData* value = GetSource().GetData(0, -1);
    std::unique_ptr<ConversionResult> result(m_sqlToC->Convert(*value, *m_target));
    // An error raised by Check leaves before the length or the indicator is written.
    if (result && GetDiagnostics())
        result->Check(*GetDiagnostics(), GetColumn(), in_row, true);
    if (out_length)
        *out_length = 0 == GetSource().GetRemainingLength() ? m_target->GetLength() : SQL_NO_TOTAL;
    // NULL is read from the target, not from the source value, so this test has to follow the
    // conversion.
    if (m_target->IsNull())
        return SetTargetNull(out_indicator);
    return CONVERTER_OUTPUT_DONE;
}
} // namespace ODBC
} // namespace Ovrin
