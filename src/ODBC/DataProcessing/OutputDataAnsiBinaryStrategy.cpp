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
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypeConverter.h"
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
#include <cstring>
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
      m_isHex((SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType) && in_source->GetMetadata().IsBinaryType()),
      m_halfByte(false), m_pendingByte(0)
{
}

OutputDataAnsiBinaryStrategy::~OutputDataAnsiBinaryStrategy() = default;

void OutputDataAnsiBinaryStrategy::ChildReInitialize()
{
    m_halfByte = false;
}

ConverterOutput OutputDataAnsiBinaryStrategy::Convert(long* out_length, long* out_indicator)
{
    SqlCData& target = *GetTarget();
    SqlCTypeMetadata& targetMetadata = *target.GetMetadata();
    const short cType = targetMetadata.GetSqlCType();
    const std::int64_t bufferLength = targetMetadata.GetOctetLength();
    const std::int64_t unit =
        SQL_C_WCHAR == cType ? EncodingInfo::GetNumBytesInCodeUnit(ovrin_wstring::s_driverManagerEncoding) : 1;
    const std::int64_t ratio = m_isHex ? 2 * unit : 1;

    // The source bytes this call takes: as many as the buffer holds; for hexadecimal text one per two digits of the
    // buffer less its terminator, and one more for a last digit alone. A byte begun by the last piece ends first.
    std::int64_t fits = bufferLength;
    std::int64_t written = 0;
    if (m_isHex)
    {
        std::int64_t room = bufferLength >= unit ? bufferLength / unit - 1 : 0;
        if (m_halfByte)
        {
            if (0 == room)
            {
                WriteTerminator(TargetBuffer(), bufferLength, unit);
                return Finish(0, ratio, unit, nullptr, out_length, out_indicator);
            }
            WriteSecondDigit(TargetBuffer(), unit);
            m_halfByte = false;
            written = unit;
            if (0 == --room || !GetSource().DataRemaining())
                return Finish(written, ratio, unit, nullptr, out_length, out_indicator);
        }
        fits = (room + 1) / 2;
    }

    if (m_window->GetMetadata()->GetSqlCType() != cType)
        m_window->SetSqlCType(cType);
    m_window->SetOffset(0);
    m_window->SetLength(0);

    const long chunk = DSI::DSIDriverSingleton::GetMaxRetrieveDataChunkSize();
    DiagManager* diagnostics = GetConverter().GetDiagnostics();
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
        std::int64_t produced = m_window->GetLength();
        if (m_isHex)
        {
            // The converted length is the piece's whole text; a cut piece holds what fits the window before its
            // terminator. Each byte read gave at least its first digit; an odd count leaves the last byte's second.
            const std::int64_t windowRoom = std::max<std::int64_t>((bufferLength - written) / unit - 1, 0);
            const std::int64_t digits = std::min(produced / unit, windowRoom);
            produced = digits * unit;
            AdvanceSourceOffset((digits + 1) / 2);
            if (0 != digits % 2)
            {
                m_halfByte = true;
                m_pendingByte = piece->GetBuffer()[digits / 2];
            }
        }
        else
        {
            AdvanceSourceOffset(produced);
        }
        SetHasMore(GetSource().DataRemaining() || m_halfByte);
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
    return Finish(written, ratio, unit, cut.get(), out_length, out_indicator);
}

void OutputDataAnsiBinaryStrategy::WriteSecondDigit(unsigned char* out_buffer, std::int64_t in_unit) const
{
    char digit = 0;
    TypeConverter::ConvertToHexDigits(&m_pendingByte, 1, 1, &digit);
    if (1 == in_unit)
    {
        out_buffer[0] = static_cast<unsigned char>(digit);
        out_buffer[1] = 0;
        return;
    }
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    const bool fitted = platform->GetWStringConverter()->ConvertFromASCIIString(
        &digit, 1, out_buffer, static_cast<int>(2 * in_unit), ovrin_wstring::s_driverManagerEncoding, true);
    OVRIN_ASSERT(fitted);
}

void OutputDataAnsiBinaryStrategy::WriteTerminator(unsigned char* out_buffer, std::int64_t in_bufferLength,
                                                   std::int64_t in_unit) const
{
    if (in_bufferLength >= in_unit)
        std::memset(out_buffer, 0, static_cast<std::size_t>(in_unit));
}

ConverterOutput OutputDataAnsiBinaryStrategy::Finish(std::int64_t in_written, std::int64_t in_ratio,
                                                     std::int64_t in_unit, const ConversionResult* in_cut,
                                                     long* out_length, long* out_indicator)
{
    SetHasMore(GetSource().DataRemaining() || m_halfByte);
    GetTarget()->SetLength(in_written);
    if (out_indicator)
        *out_indicator = 0;
    DiagManager* diagnostics = GetConverter().GetDiagnostics();
    if (in_cut && diagnostics && !HasMore())
        in_cut->Check(*diagnostics, 0, 0, true);
    if (!out_length)
        return HasMore() ? CONVERTER_OUTPUT_MORE_DATA : CONVERTER_OUTPUT_DONE;
    *out_length = in_written;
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
        // The bytes not read yet give two digits each; a byte begun gives its second.
        std::int64_t scaled = 0;
        rest = __builtin_mul_overflow(rest, in_ratio, &scaled) ? SQL_NO_TOTAL : scaled;
        if (m_halfByte)
            rest = Internal::AddLengths(rest, in_unit);
    }
    *out_length = Internal::AddLengths(in_written, rest);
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
