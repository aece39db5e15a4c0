// OutputDataAnsiBinaryStrategy: pieces sized to fit, converted straight into the application buffer.
#include "ODBC/DataProcessing/OutputDataAnsiBinaryStrategy.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <memory>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

OutputDataAnsiBinaryStrategy::OutputDataAnsiBinaryStrategy(OutputDataMultipartConverter* in_converter,
                                                           OutputDataSourceAdaptor* in_source, short in_cType,
                                                           bool in_computeLength)
    : OutputDataMultipartStrategy(in_converter, in_source, in_cType, true, in_computeLength), m_elementSize(-1),
      m_window(new SqlCData(*in_converter->GetConnection().GetSqlCTypeMetadataFactory(), in_cType)),
      m_isHex((SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType) && in_source->GetMetadata().IsBinaryType())
{
}

OutputDataAnsiBinaryStrategy::~OutputDataAnsiBinaryStrategy() = default;

ConverterOutput OutputDataAnsiBinaryStrategy::Convert(long* out_length, long* out_indicator)
{
    SqlCData& target = *GetTarget();
    SqlCTypeMetadata& targetMetadata = *target.GetMetadata();
    const short cType = targetMetadata.GetSqlCType();
    const std::int64_t bufferLength = targetMetadata.GetOctetLength();
    std::int64_t unit = 1;
    std::int64_t fits = bufferLength;
    if (SQL_C_WCHAR == cType)
    {
        unit = EncodingInfo::GetNumBytesInCodeUnit(ovrin_wstring::s_driverManagerEncoding);
        fits = (bufferLength > unit ? bufferLength - unit : 0) / (2 * unit);
    }
    else if (SQL_C_CHAR == cType)
    {
        fits = bufferLength > 0 ? (bufferLength - 1) / 2 : 0;
    }
    const std::int64_t ratio = m_isHex ? 2 * unit : 1;

    if (m_window->GetMetadata()->GetSqlCType() != cType)
        m_window->SetSqlCType(cType);
    m_window->SetOffset(0);
    m_window->SetLength(0);

    const long chunk = DSI::DSIDriverSingleton::GetMaxRetrieveDataChunkSize();
    DiagManager* diagnostics = GetConverter().GetDiagnostics();
    std::int64_t written = 0;
    std::int64_t consumed = 0;
    std::unique_ptr<ConversionResult> cut; // a piece's string truncation (01004)
    do
    {
        const long asked = static_cast<long>(std::min<std::int64_t>(fits - consumed, chunk));
        SqlData* piece = GetSource().GetData(GetSourceOffset(), asked);
        if (piece->IsNull())
        {
            if (0 != GetSourceOffset())
                throw ODBCInternalException(Msg::ODBC::InvalidSrcData);
            return DeliverNull(out_indicator);
        }
        const std::int64_t elementSize =
            targetMetadata.IsFixedLength() ? targetMetadata.GetFixedLength() : targetMetadata.GetOctetLength();
        if (m_sqlToC.IsNull() || elementSize != m_elementSize)
        {
            m_sqlToC = GetConverter().GetConnection().GetSqlConverterFactory()->CreateNewSqlToCConverter(*piece, target,
                                                                                                         diagnostics);
            m_elementSize = elementSize;
        }
        m_window->SetBuffer(TargetBuffer() + written);
        m_window->GetMetadata()->SetOctetLength(bufferLength - written);
        m_window->SetLength(0);
        std::unique_ptr<ConversionResult> result(m_sqlToC->Convert(*piece, *m_window));
        const std::int64_t produced = m_window->GetLength();
        AdvanceSourceOffset(produced / ratio);
        SetHasMore(GetSource().DataRemaining());
        // A truncation error is raised; a truncation warning is the value's own only when the call delivers the
        // value's end (a cut value is reported as cut by the caller, once).
        if (result && diagnostics && CONV_STRING_TRUNCATION_ERR == result->GetConversionState())
            result->Check(*diagnostics, 0, 0, true);
        if (result && CONV_STRING_TRUNCATION == result->GetConversionState())
            cut = std::move(result);
        written += produced;
        if (!HasMore())
            break;
        consumed += piece->GetLength();
        if (consumed >= fits)
            break;
        if (0 == piece->GetLength())
        {
            // More is claimed but nothing comes: stop rather than spin.
            throw ODBCInternalException(Msg::ODBC::InvalidSrcData);
        }
    } while (true);

    target.SetLength(written);
    if (out_indicator)
        *out_indicator = 0;
    if (cut && diagnostics && !HasMore())
        cut->Check(*diagnostics, 0, 0, true);
    if (!out_length)
        return HasMore() ? CONVERTER_OUTPUT_MORE_DATA : CONVERTER_OUTPUT_DONE;
    *out_length = written;
    if (!HasMore())
    {
        OVRIN_ASSERT(!GetSource().DataRemaining());
        return CONVERTER_OUTPUT_DONE;
    }
    std::int64_t remaining = GetSource().GetRemainingLength();
    std::int64_t extra = 0;
    if (SQL_NO_TOTAL == remaining && GetComputeLength())
    {
        extra = MeasureRest();
        remaining = SQL_NO_TOTAL == extra ? SQL_NO_TOTAL : GetSource().GetRemainingLength();
    }
    if (SQL_NO_TOTAL == remaining)
    {
        *out_length = SQL_NO_TOTAL;
        return CONVERTER_OUTPUT_MORE_DATA;
    }
    std::int64_t rest = Internal::AddLengths(remaining, extra);
    if (SQL_NO_TOTAL != rest && m_isHex)
    {
        std::int64_t scaled = 0;
        rest = __builtin_mul_overflow(rest, ratio, &scaled) ? SQL_NO_TOTAL : scaled;
    }
    *out_length = Internal::AddLengths(written, rest);
    return CONVERTER_OUTPUT_MORE_DATA;
}

std::int64_t OutputDataAnsiBinaryStrategy::MeasureRest()
{
    const long chunk = DSI::DSIDriverSingleton::GetMaxRetrieveDataChunkSize();
    std::int64_t position = GetSourceOffset();
    std::int64_t extra = 0;
    while (SQL_NO_TOTAL == GetSource().GetRemainingLength())
    {
        SqlData* piece = GetSource().GetData(position, chunk);
        OVRIN_ASSERT(!piece->IsNull());
        if (0 == piece->GetLength() && SQL_NO_TOTAL == GetSource().GetRemainingLength())
            throw ODBCInternalException(Msg::ODBC::InvalidSrcData);
        position += piece->GetLength();
        extra = Internal::AddLengths(extra, piece->GetLength());
        if (SQL_NO_TOTAL == extra)
            return SQL_NO_TOTAL;
    }
    return extra;
}
} // namespace ODBC
} // namespace Ovrin
