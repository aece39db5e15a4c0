// OutputDataCopyStrategy: copying pieces with held-back bytes, the length rules and the choice of N.
#include "ODBC/DataProcessing/OutputDataCopyStrategy.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/OutputDataSourceAdaptor.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// Reads below this size are raised to it, so that a small buffer does not cost one source call per byte.
constexpr long MIN_PIECE = 16;

[[noreturn]] void ThrowInvalidSource()
{
    throw ODBCInternalException(Msg::ODBC::InvalidSrcData);
}
} // namespace

template <std::int8_t N>
OutputDataCopyStrategy<N>::OutputDataCopyStrategy(OutputDataMultipartConverter* in_converter,
                                                  OutputDataSourceAdaptor* in_source, short in_cType,
                                                  bool in_computeLength)
    : OutputDataMultipartStrategy(in_converter, in_source, in_cType, true, in_computeLength), m_heldBack(0),
      m_sourceHasMore(true)
{
}

template <std::int8_t N> OutputDataCopyStrategy<N>::~OutputDataCopyStrategy() = default;

template <std::int8_t N> void OutputDataCopyStrategy<N>::ChildReInitialize()
{
    m_heldBack = 0;
    m_sourceHasMore = true;
}

template <std::int8_t N>
bool OutputDataCopyStrategy<N>::ReadPiece(long in_maxSize, long* out_indicator, ConverterOutput& out_output,
                                          std::uint32_t& out_length)
{
    SqlData* piece = GetSource().GetData(GetSourceOffset(), in_maxSize);
    if (piece->IsNull())
    {
        if (0 != GetSourceOffset())
        {
            OVRIN_TRACE(1, "DSII returned NULL data _after_ initial retrieval.");
            ThrowInvalidSource();
        }
        m_sourceHasMore = false;
        out_output = DeliverNull(out_indicator);
        return false;
    }
    out_length = piece->GetLength();
    AdvanceSourceOffset(out_length);
    m_sourceHasMore = GetSource().DataRemaining();
    if (0 == out_length && m_sourceHasMore)
    {
        OVRIN_TRACE(1, "DSII returned no data, and claimed there was more. MaxSize=%zu",
                    static_cast<std::size_t>(in_maxSize));
        ThrowInvalidSource();
    }
    return true;
}

template <std::int8_t N> ConverterOutput OutputDataCopyStrategy<N>::Convert(long* out_length, long* out_indicator)
{
    const std::int64_t octets = GetTarget()->GetMetadata()->GetOctetLength();
    const std::int64_t usable = octets > 0 ? octets - octets % N : 0;
    unsigned char* buffer = TargetBuffer();
    ConverterOutput output = CONVERTER_OUTPUT_DONE;

    if (usable <= N)
    {
        // Room for the terminator at most.
        if (0 == GetSourceOffset())
        {
            std::uint32_t length = 0;
            if (!ReadPiece(N, out_indicator, output, length))
                return output;
            m_heldBack = length;
        }
        SetHasMore(m_heldBack > 0 || m_sourceHasMore);
        if (usable == N)
            std::memset(buffer, 0, N);
        SetLengthAndIndicatorPointers(out_length, out_indicator, 0);
        // An empty value whose terminator fits is delivered whole; a buffer without room for the terminator cuts
        // even the empty value (01004, length 0).
        return usable == N && !HasMore() ? CONVERTER_OUTPUT_DONE : CONVERTER_OUTPUT_MORE_DATA;
    }

    std::int64_t room = usable - N;
    std::int64_t written = 0;
    bool finished = false;
    if (m_heldBack > 0)
    {
        SqlData& piece = *GetSource().GetValue();
        const std::int64_t take = std::min<std::int64_t>(room, m_heldBack);
        std::memcpy(buffer, piece.GetBuffer() + (piece.GetLength() - m_heldBack), static_cast<std::size_t>(take));
        m_heldBack -= static_cast<std::uint32_t>(take);
        SetHasMore(m_heldBack > 0 || m_sourceHasMore);
        room -= take;
        written += take;
        finished = 0 == room || !m_sourceHasMore;
    }
    else if (!m_sourceHasMore)
    {
        finished = true;
    }
    while (!finished)
    {
        std::uint32_t length = 0;
        if (!ReadPiece(room > MIN_PIECE ? static_cast<long>(room) : MIN_PIECE, out_indicator, output, length))
            return output;
        const std::int64_t copied = std::min<std::int64_t>(length, room);
        m_heldBack = static_cast<std::uint32_t>(length - copied);
        std::memcpy(buffer + written, GetSource().GetValue()->GetBuffer(), static_cast<std::size_t>(copied));
        written += copied;
        room -= copied;
        SetHasMore(m_sourceHasMore || m_heldBack > 0);
        finished = !m_sourceHasMore || 0 == room;
    }
    std::memset(buffer + written, 0, N);
    SetLengthAndIndicatorPointers(out_length, out_indicator, written);
    return HasMore() ? CONVERTER_OUTPUT_MORE_DATA : CONVERTER_OUTPUT_DONE;
}

template <std::int8_t N>
void OutputDataCopyStrategy<N>::SetLengthAndIndicatorPointers(long* out_length, long* out_indicator,
                                                              std::int64_t in_written)
{
    if (out_indicator)
        *out_indicator = 0;
    if (!out_length)
        return;
    *out_length = in_written;
    if (!HasMore())
        return;
    std::int64_t length = Internal::AddLengths(in_written, m_heldBack);
    const std::int64_t remaining = GetSource().GetRemainingLength();
    if (SQL_NO_TOTAL == length || remaining >= 0)
    {
        *out_length = Internal::AddLengths(length, remaining);
        return;
    }
    long budget = DSI::DSIDriverSingleton::GetMaxExtraRetrieveDataChunkSize();
    if (!GetComputeLength() || budget <= 0)
    {
        *out_length = SQL_NO_TOTAL;
        return;
    }
    // Read to the end of the value, within the budget, to tell its length: the bytes read are consumed.
    const long chunk = DSI::DSIDriverSingleton::GetMaxRetrieveDataChunkSize();
    while (true)
    {
        const long asked = std::min(chunk, budget);
        SqlData* piece = GetSource().GetData(GetSourceOffset(), asked);
        OVRIN_ASSERT(!piece->IsNull() && static_cast<long>(piece->GetLength()) <= asked);
        const std::int64_t pieceLength = piece->GetLength();
        if (0 == pieceLength && SQL_NO_TOTAL == GetSource().GetRemainingLength())
        {
            // No progress while more is claimed: the value cannot be measured.
            ThrowInvalidSource();
        }
        AdvanceSourceOffset(pieceLength);
        length = Internal::AddLengths(length, pieceLength);
        if (SQL_NO_TOTAL == length)
            break;
        if (SQL_NO_TOTAL != GetSource().GetRemainingLength())
        {
            length = Internal::AddLengths(length, GetSource().GetRemainingLength());
            break;
        }
        budget -= static_cast<long>(pieceLength);
        if (budget <= 0)
        {
            length = SQL_NO_TOTAL;
            break;
        }
    }
    *out_length = length;
}

template class OutputDataCopyStrategy<1>;
template class OutputDataCopyStrategy<2>;
template class OutputDataCopyStrategy<4>;

namespace
{
/// The application's encoding of SQL_C_CHAR data.
EncodingType AppCharEncoding(DSI::IConnection& in_connection)
{
    return static_cast<EncodingType>(in_connection.GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value());
}
} // namespace

bool CanCopy(OutputDataSourceAdaptor& in_source, short in_cType, DSI::IConnection& in_connection)
{
    const SqlTypeMetadata& metadata = in_source.GetMetadata();
    if (!metadata.IsAnyCharacterType())
        return false;
    int target = -1;
    if (SQL_C_WCHAR == in_cType)
        target = ovrin_wstring::s_driverManagerEncoding;
    else if (SQL_C_CHAR == in_cType)
        target = AppCharEncoding(in_connection);
    if (metadata.GetEncoding() == target)
        return true;
    return ENC_US_ASCII == metadata.GetEncoding() && target >= 0 && target <= ENC_MAX &&
           Impl::s_isAsciiCompatible[target];
}

std::unique_ptr<OutputDataMultipartStrategy> CreateNewOutputDataCopyStrategy(OutputDataMultipartConverter* in_converter,
                                                                             OutputDataSourceAdaptor* in_source,
                                                                             short in_cType, bool in_computeLength)
{
    if (SQL_C_WCHAR == in_cType)
    {
        switch (ovrin_wstring::s_driverManagerEncoding)
        {
        case ENC_UTF_16LE:
        case ENC_UTF_16BE:
            return std::make_unique<OutputDataCopyStrategy<2>>(in_converter, in_source, in_cType, in_computeLength);
        case ENC_UTF_32LE:
        case ENC_UTF_32BE:
            return std::make_unique<OutputDataCopyStrategy<4>>(in_converter, in_source, in_cType, in_computeLength);
        default:
            break;
        }
    }
    return std::make_unique<OutputDataCopyStrategy<1>>(in_converter, in_source, in_cType, in_computeLength);
}
} // namespace ODBC
} // namespace Ovrin
