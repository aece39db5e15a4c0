// OutputDataWStreamStrategy: the re-encoding loop and the length to the end of the value.
#include "ODBC/DataProcessing/OutputDataWStreamStrategy.h"

#include "DSI/DSIDriverSingleton.h"
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The scratch target of reading ahead.
constexpr long SCRATCH_SIZE = 8096;

[[noreturn]] void ThrowInvalidStreamSource()
{
    throw ODBCInternalException(Msg::ODBC::InvalidSrcData);
}
} // namespace

OutputDataWStreamStrategy::OutputDataWStreamStrategy(OutputDataMultipartConverter* in_converter,
                                                     OutputDataSourceAdaptor* in_source, short in_cType,
                                                     EncodingType in_targetEncoding, bool in_computeLength)
    : OutputDataMultipartStrategy(in_converter, in_source, in_cType, true, in_computeLength),
      m_pieceSize(DSI::DSIDriverSingleton::GetMaxRetrieveDataChunkSize()),
      m_sourceEncoding(in_source->GetMetadata().GetEncoding()), m_targetEncoding(in_targetEncoding),
      m_terminated(SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType),
      m_unit(EncodingInfo::GetNumBytesInCodeUnit(in_targetEncoding)),
      m_stream(Platform::GetInstance()->GetWStreamConverterFactory()->MakeNewWStreamConverter(m_sourceEncoding,
                                                                                              m_targetEncoding, false))
{
}

OutputDataWStreamStrategy::~OutputDataWStreamStrategy() = default;

void OutputDataWStreamStrategy::ChildReInitialize()
{
    m_stream->ReInitialize();
    m_total = SQL_NO_TOTAL;
    m_delivered = 0;
    m_skip = 0;
}

OutputDataWStreamStrategy::Fill OutputDataWStreamStrategy::FillTarget(bool& io_final, std::uint32_t& out_placed)
{
    while (true)
    {
        if (!m_stream->HasTargetDataLeft() && !io_final)
        {
            if (0 == GetSource().GetRemainingLength())
            {
                io_final = true;
                continue;
            }
            SqlData* piece = GetSource().GetData(GetSourceOffset(), m_pieceSize);
            if (piece->IsNull())
            {
                if (0 != GetSourceOffset())
                    ThrowInvalidStreamSource();
                return Fill::NULL_VALUE;
            }
            if (0 == piece->GetLength() && SQL_NO_TOTAL == GetSource().GetRemainingLength())
                ThrowInvalidStreamSource(); // more is claimed but nothing comes: no loop may spin
            AdvanceSourceOffset(piece->GetLength());
            m_stream->SetSource(piece->GetBuffer(), static_cast<long>(piece->GetLength()));
            continue;
        }
        const std::uint32_t placed = m_stream->Convert(io_final);
        if (WSTREAM_NEED_SOURCE == placed)
            continue;
        out_placed = placed;
        if (0 != GetSource().GetRemainingLength() || m_stream->HasTargetDataLeft())
            return Fill::FULL;
        if (!io_final && m_stream->HasUnflushedData())
        {
            io_final = true;
            continue;
        }
        return Fill::ENDED;
    }
}

ConverterOutput OutputDataWStreamStrategy::Convert(long* out_length, long* out_indicator)
{
    const std::int64_t octets = GetTarget()->GetMetadata()->GetOctetLength();
    // A text target holds the whole code units that fit before its terminator; the stream fills them to the last
    // byte, so that a piece may end inside a character (a surrogate pair, a multi-byte sequence) and the next one
    // goes on from there.
    const std::int64_t room = m_terminated ? std::max<std::int64_t>(octets / m_unit - 1, 0) * m_unit : octets;
    if (m_terminated && 0 == room)
        return ConvertWithoutRoom(octets >= m_unit, out_length, out_indicator);
    if (out_indicator)
        *out_indicator = 0;
    bool final = false;
    std::uint32_t placed = 0;
    if (m_skip > 0)
    {
        // What the value's first call delivered, converted again into a scratch target of its size and dropped:
        // the same bytes fill it exactly.
        std::vector<unsigned char> scratch(static_cast<std::size_t>(m_skip));
        m_stream->SetTarget(scratch.data(), static_cast<long>(scratch.size()));
        if (Fill::FULL != FillTarget(final, placed) || static_cast<std::int64_t>(placed) != m_skip)
            ThrowInvalidStreamSource(); // the value read again is not the value read before
        m_skip = 0;
    }
    unsigned char* const buffer = TargetBuffer();
    m_stream->SetTarget(buffer, static_cast<long>(room));
    const Fill fill = FillTarget(final, placed);
    if (m_terminated && Fill::NULL_VALUE != fill)
        std::memset(buffer + placed, 0, static_cast<std::size_t>(m_unit));
    switch (fill)
    {
    case Fill::NULL_VALUE:
        return DeliverNull(out_indicator);
    case Fill::FULL:
        if (out_length)
            *out_length = LengthToEnd(placed);
        else
            m_delivered += placed;
        return CONVERTER_OUTPUT_MORE_DATA;
    case Fill::ENDED:
        break;
    }
    SetHasMore(false);
    if (out_length)
        *out_length = placed;
    return CONVERTER_OUTPUT_DONE;
}

std::int64_t OutputDataWStreamStrategy::LengthToEnd(std::uint32_t in_placed)
{
    if (GetComputeLength())
        return CalculateLengthToEnd(in_placed);
    if (0 != m_delivered || SQL_NO_TOTAL != m_total)
    {
        // A later piece: the value's length, less what earlier calls delivered.
        const std::int64_t length = SQL_NO_TOTAL == m_total ? SQL_NO_TOTAL : m_total - m_delivered;
        m_delivered += in_placed;
        return length;
    }
    // The value's first piece, cut: the rest is converted to be counted, which uses up the stream, so the value
    // starts over and the next call first drops what this one delivered.
    const std::int64_t total = ReadAheadLength(in_placed, std::numeric_limits<long>::max());
    Restart();
    GetSource().Restart();
    m_total = total;
    m_delivered = in_placed;
    m_skip = in_placed;
    return total;
}

ConverterOutput OutputDataWStreamStrategy::ConvertWithoutRoom(bool in_terminatorFits, long* out_length,
                                                              long* out_indicator)
{
    if (0 != GetSourceOffset() || m_stream->HasTargetDataLeft() || 0 != m_delivered)
    {
        // Within the value: nothing moves on; what remains is known since the value's first cut piece.
        if (out_indicator)
            *out_indicator = 0;
        if (in_terminatorFits)
            std::memset(TargetBuffer(), 0, static_cast<std::size_t>(m_unit));
        if (out_length)
            *out_length = SQL_NO_TOTAL == m_total ? SQL_NO_TOTAL : m_total - m_delivered;
        return CONVERTER_OUTPUT_MORE_DATA;
    }
    const std::int64_t total = CountValue(out_indicator);
    if (SQL_NULL_DATA == total)
        return DeliverNull(out_indicator);
    if (in_terminatorFits)
        std::memset(TargetBuffer(), 0, static_cast<std::size_t>(m_unit));
    if (out_length)
        *out_length = total;
    if (0 == total && in_terminatorFits)
    {
        // An empty value whose terminator fits is delivered whole.
        SetHasMore(false);
        return CONVERTER_OUTPUT_DONE;
    }
    return CONVERTER_OUTPUT_MORE_DATA;
}

std::int64_t OutputDataWStreamStrategy::CountValue(long* out_indicator)
{
    if (out_indicator)
        *out_indicator = 0;
    std::unique_ptr<IWStreamConverter> counter(
        Platform::GetInstance()->GetWStreamConverterFactory()->MakeNewWStreamConverter(m_sourceEncoding,
                                                                                       m_targetEncoding, false));
    std::vector<unsigned char> scratch(SCRATCH_SIZE);
    counter->SetTarget(scratch.data(), SCRATCH_SIZE);
    std::int64_t total = 0;
    long long offset = 0;
    bool final = false;
    while (true)
    {
        if (!counter->HasTargetDataLeft() && !final)
        {
            if (offset > 0 && 0 == GetSource().GetRemainingLength())
            {
                final = true;
                continue;
            }
            SqlData* piece = GetSource().GetData(offset, m_pieceSize);
            if (piece->IsNull())
            {
                if (0 != offset)
                    ThrowInvalidStreamSource();
                return SQL_NULL_DATA;
            }
            if (0 == piece->GetLength() && SQL_NO_TOTAL == GetSource().GetRemainingLength())
                ThrowInvalidStreamSource();
            offset += piece->GetLength();
            counter->SetSource(piece->GetBuffer(), static_cast<long>(piece->GetLength()));
            if (0 == GetSource().GetRemainingLength())
                final = true;
            continue;
        }
        const std::uint32_t placed = counter->Convert(final);
        if (WSTREAM_NEED_SOURCE == placed)
            continue;
        total = Internal::AddLengths(total, placed);
        if (SQL_NO_TOTAL == total)
            break;
        if (0 != GetSource().GetRemainingLength() || counter->HasTargetDataLeft() ||
            (!final && counter->HasUnflushedData()))
        {
            final = final || 0 == GetSource().GetRemainingLength();
            counter->SetTarget(scratch.data(), SCRATCH_SIZE);
            continue;
        }
        break;
    }
    // Nothing was written or taken from the value: the next call reads it from its first byte.
    GetSource().Restart();
    return total;
}

std::int64_t OutputDataWStreamStrategy::CalculateLengthToEnd(std::int64_t in_bytesPlaced)
{
    if (!GetComputeLength())
        return SQL_NO_TOTAL;
    const long budget = DSI::DSIDriverSingleton::GetMaxExtraRetrieveDataChunkSize();
    if (budget <= 0)
        return in_bytesPlaced;
    return ReadAheadLength(in_bytesPlaced, budget);
}

std::int64_t OutputDataWStreamStrategy::ReadAheadLength(std::int64_t in_bytesPlaced, long in_budget)
{
    std::vector<unsigned char> scratch(SCRATCH_SIZE);
    std::int64_t total = in_bytesPlaced;
    long read = 0;
    bool final = false;
    bool open = false; // a scratch target is being filled
    while (true)
    {
        if (!m_stream->HasTargetDataLeft() && !final)
        {
            if (0 == GetSource().GetRemainingLength())
            {
                final = true;
                continue;
            }
            if (read >= in_budget)
                return SQL_NO_TOTAL; // the budget ends the count before the value does
            SqlData* piece =
                GetSource().GetData(GetSourceOffset() + read, std::min<long>(m_pieceSize, in_budget - read));
            if (piece->IsNull())
                ThrowInvalidStreamSource();
            if (0 == piece->GetLength() && SQL_NO_TOTAL == GetSource().GetRemainingLength())
                ThrowInvalidStreamSource();
            m_stream->SetSource(piece->GetBuffer(), static_cast<long>(piece->GetLength()));
            read += static_cast<long>(piece->GetLength());
            continue;
        }
        if (!open)
        {
            m_stream->SetTarget(scratch.data(), SCRATCH_SIZE);
            open = true;
        }
        const std::uint32_t count = m_stream->Convert(final);
        if (WSTREAM_NEED_SOURCE == count)
            continue; // the scratch has room: the next piece goes into it too
        open = false;
        total = Internal::AddLengths(total, count);
        if (SQL_NO_TOTAL == total)
            return SQL_NO_TOTAL;
        if (0 != GetSource().GetRemainingLength() || m_stream->HasTargetDataLeft())
            continue;
        if (!final && m_stream->HasUnflushedData())
        {
            final = true;
            continue;
        }
        return total;
    }
}
} // namespace ODBC
} // namespace Ovrin
