// OutputDataWStreamStrategy: the re-encoding loop and the length to the end of the value.
#include "ODBC/DataProcessing/OutputDataWStreamStrategy.h"

#include "DSI/DSIDriverSingleton.h"
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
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
      m_stream(Platform::GetInstance()->GetWStreamConverterFactory()->MakeNewWStreamConverter(
          m_sourceEncoding, m_targetEncoding, SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType))
{
}

OutputDataWStreamStrategy::~OutputDataWStreamStrategy() = default;

void OutputDataWStreamStrategy::ChildReInitialize()
{
    m_stream->ReInitialize();
}

ConverterOutput OutputDataWStreamStrategy::Convert(long* out_length, long* out_indicator)
{
    m_stream->SetTarget(TargetBuffer(), static_cast<long>(GetTarget()->GetMetadata()->GetOctetLength()));
    if (out_indicator)
        *out_indicator = 0;
    bool final = false;
    while (true)
    {
        if (!m_stream->HasTargetDataLeft() && !final)
        {
            if (0 == GetSource().GetRemainingLength())
            {
                final = true;
                continue;
            }
            SqlData* piece = GetSource().GetData(GetSourceOffset(), m_pieceSize);
            if (piece->IsNull())
            {
                if (0 != GetSourceOffset())
                    ThrowInvalidStreamSource();
                return DeliverNull(out_indicator);
            }
            if (0 == piece->GetLength() && SQL_NO_TOTAL == GetSource().GetRemainingLength())
                ThrowInvalidStreamSource(); // more is claimed but nothing comes: no loop may spin
            AdvanceSourceOffset(piece->GetLength());
            m_stream->SetSource(piece->GetBuffer(), static_cast<long>(piece->GetLength()));
            continue;
        }
        const std::uint32_t placed = m_stream->Convert(final);
        if (WSTREAM_NEED_SOURCE == placed)
            continue;
        if (0 != GetSource().GetRemainingLength() || m_stream->HasTargetDataLeft())
        {
            if (out_length)
                *out_length = CalculateLengthToEnd(placed);
            return CONVERTER_OUTPUT_MORE_DATA;
        }
        if (!final && m_stream->HasUnflushedData())
        {
            final = true;
            continue;
        }
        SetHasMore(false);
        if (out_length)
            *out_length = placed;
        return CONVERTER_OUTPUT_DONE;
    }
}

std::int64_t OutputDataWStreamStrategy::CalculateLengthToEnd(std::int64_t in_bytesPlaced)
{
    if (!GetComputeLength())
        return SQL_NO_TOTAL;
    const long budget = DSI::DSIDriverSingleton::GetMaxExtraRetrieveDataChunkSize();
    if (budget <= 0)
        return in_bytesPlaced;
    std::vector<unsigned char> scratch(SCRATCH_SIZE);
    std::int64_t total = in_bytesPlaced;
    long read = 0;
    while (true)
    {
        if (0 == GetSource().GetRemainingLength() && !m_stream->HasTargetDataLeft())
            return total;
        if (m_stream->HasTargetDataLeft())
        {
            m_stream->SetTarget(scratch.data(), SCRATCH_SIZE);
            const std::uint32_t count = m_stream->Convert(false);
            if (WSTREAM_NEED_SOURCE == count)
            {
                const std::uint32_t flushed = m_stream->Convert(true);
                return WSTREAM_NEED_SOURCE == flushed ? SQL_NO_TOTAL : Internal::AddLengths(total, flushed);
            }
            total = Internal::AddLengths(total, count);
            if (SQL_NO_TOTAL == total)
                return SQL_NO_TOTAL;
            continue;
        }
        SqlData* piece = GetSource().GetData(GetSourceOffset() + read, std::min<long>(m_pieceSize, budget - read));
        if (piece->IsNull())
            ThrowInvalidStreamSource();
        if (0 == piece->GetLength() && SQL_NO_TOTAL == GetSource().GetRemainingLength())
            ThrowInvalidStreamSource();
        m_stream->SetSource(piece->GetBuffer(), static_cast<long>(piece->GetLength()));
        read += static_cast<long>(piece->GetLength());
        if (read >= budget)
            return total;
    }
}
} // namespace ODBC
} // namespace Ovrin
