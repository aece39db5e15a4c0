// The converting data sources and the factory's choice among them.
#include "TypedDataWrapper/Internal/ConvertingDataSources.h"

#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ConversionUtilities.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
namespace
{
constexpr std::int64_t HEX_VALIDATION_CHUNK = 33554432; // 32 MiB, a multiple of every hex width

/// Twice the code-unit width: the bytes of the hex text of one binary byte.
std::uint64_t HexBytesPerByte(EncodingType in_encoding)
{
    // This gives 2 for one-byte code units, 4 for two-byte units and 8 for four-byte units,
    // because each binary byte becomes two hex digits of one code unit each.
    return 2u * EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
}

// Text beyond 255 characters is cut. A format with a single placeholder ignores in_second, so such
// callers pass 0 for it.
std::string Format(const char* in_format, unsigned long long in_first, unsigned long long in_second)
{
    char text[256];
    std::snprintf(text, sizeof text, in_format, in_first, in_second);
    return text;
}

/// a + b, or SQL_NO_TOTAL when the sum passes INT64_MAX.
std::int64_t SumOrNoTotal(std::uint64_t in_a, std::uint64_t in_b)
{
    const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX);
    // The second test runs only when in_a is within the limit, so the subtraction cannot wrap.
    // With in_a equal to INT64_MAX and in_b equal to 1, the test is 1 > 0 and the sum is never
    // formed.
    if (in_a > limit || in_b > limit - in_a)
        return SQL_NO_TOTAL;
    return static_cast<std::int64_t>(in_a + in_b);
}
} // namespace

// ---- Passthrough ----

PassthroughDataSource::PassthroughDataSource(DataSource& io_source, AutoPtr<SqlData> in_wrapperValue,
                                             SqlDataFactory::WrappedSqlDataSetter& in_wrapper)
    : m_source(io_source), m_wrapperValue(std::move(in_wrapperValue)), m_wrapper(in_wrapper)
{
    // The inner request is bound to the wrapper value once. Later calls only change which target
    // the wrapper stands for, so the binding stays valid for as long as m_wrapperValue lives.
    m_innerRequest.SetSqlData(*m_wrapperValue);
}

PassthroughDataSource::~PassthroughDataSource() = default;

// Lets the source write straight into the caller's target through the wrapper value, with no
// conversion and no intermediate buffer. Offset, maximum size and result therefore pass through
// unchanged.
std::int64_t PassthroughDataSource::RetrieveData(DataRequest& io_request)
{
    OVRIN_ASSERT(io_request.GetSqlData());
    m_wrapper.SetWrappedSqlData(*io_request.GetSqlData());
    m_innerRequest.SetOffset(io_request.GetOffset());
    m_innerRequest.SetMaxSize(io_request.GetMaxSize());
    // The inner request and the wrapper value are reused between calls, so a default or NULL mark
    // from the previous call has to be cleared before the source sets its own.
    m_innerRequest.SetDefault(false);
    m_wrapperValue->SetNull(false);
    std::int64_t result = 0;
    try
    {
        result = m_source.RetrieveData(m_innerRequest);
    }
    catch (...)
    {
        // The wrapper was pointed at the caller's target above, so it is finalized on failure as
        // well before the exception goes on to the caller.
        m_wrapper.Finalize();
        throw;
    }
    if (m_innerRequest.IsDefault())
    {
        io_request.SetDefault(true);
        return 0;
    }
    m_wrapper.Finalize();
    return result;
}

// ---- Base ----

BaseConvertingDataSource::BaseConvertingDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                                   const SqlTypeMetadata& in_sourceType, SqlDataFactory& in_dataFactory)
    : m_source(io_source), m_sourceSqlData(in_dataFactory.CreateNewSqlData(in_sourceType)),
      m_valueCounter(in_valueCounter), m_lastCounterValue(in_valueCounter - 1)
{
    // The last counter value starts one below the counter (a counter of 0 wraps to the largest
    // value), so the two differ before the first fetch and the first request is treated as a new
    // value.
    OVRIN_ASSERT(m_sourceSqlData);
}

BaseConvertingDataSource::~BaseConvertingDataSource() = default;

// ---- Encoding ----

EncodingConvertingDataSource::EncodingConvertingDataSource(DataSource& io_source,
                                                           const unsigned long long& in_valueCounter,
                                                           const SqlTypeMetadata& in_sourceType,
                                                           const SqlTypeMetadata& in_targetType,
                                                           SqlDataFactory& in_dataFactory)
    : BaseConvertingDataSource(io_source, in_valueCounter, in_sourceType, in_dataFactory),
      m_bytesReturnedInCurrentConversion(0), m_sourceHasMoreData(false)
{
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    m_converter.Reset(platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
        in_sourceType.GetEncoding(), in_targetType.GetEncoding(), false));
    OVRIN_ASSERT(m_converter);
    // One request and one source value serve all fetches. The size stays at CHUNK_SIZE, while
    // FetchFromSource() moves the offset on after each piece.
    m_dataRequest.SetSqlData(*m_sourceSqlData);
    m_dataRequest.SetMaxSize(CHUNK_SIZE);
}

EncodingConvertingDataSource::~EncodingConvertingDataSource() = default;

// Offsets count bytes of the converted text, which cannot be mapped to a source offset by
// arithmetic. The position is therefore reached by converting from the start of the value, or from
// where the last call stopped, before the requested piece is produced.
std::int64_t EncodingConvertingDataSource::RetrieveData(DataRequest& io_request)
{
    OVRIN_ASSERT(io_request.GetSqlData());
    OVRIN_ASSERT(io_request.GetOffset() >= 0);
    SkipToRequestedOffset(io_request.GetOffset());
    return DoRetrieveData(io_request);
}

// Afterwards m_bytesReturnedInCurrentConversion equals in_offset, or an exception has been thrown.
// It must run before DoRetrieveData(), which simply continues from the current position.
void EncodingConvertingDataSource::SkipToRequestedOffset(std::int64_t in_offset)
{
    const std::uint64_t offset = static_cast<std::uint64_t>(in_offset);
    // Conversion only runs forward, so an earlier offset means starting over. With 300 bytes
    // already returned, a request at 300 continues directly, one at 500 converts and drops 200
    // bytes, and one at 200 restarts and drops the first 200.
    if (ValueChanged() || offset < m_bytesReturnedInCurrentConversion)
    {
        m_dataRequest.SetOffset(0);
        m_converter->ReInitialize();
        m_bytesReturnedInCurrentConversion = 0;
        // Assumed true until the first fetch says otherwise; without it the conversion loop would
        // take the value as ended and never read the source.
        m_sourceHasMoreData = true;
    }
    if (m_scratch.empty() && m_bytesReturnedInCurrentConversion < offset)
        m_scratch.resize(CHUNK_SIZE);
    while (m_bytesReturnedInCurrentConversion < offset)
    {
        const std::uint64_t toConvert =
            std::min<std::uint64_t>(offset - m_bytesReturnedInCurrentConversion, CHUNK_SIZE);
        // This request only carries the default mark out of ConversionLoop(); the skipped bytes go
        // to the scratch buffer, so the caller's target and request stay untouched.
        DataRequest scratchRequest;
        const std::int64_t converted =
            ConversionLoop(m_scratch.data(), static_cast<std::int64_t>(toConvert), scratchRequest);
        if (scratchRequest.IsDefault())
        {
            throw std::runtime_error(Format("EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to "
                                            "offset %llu as source value was default.",
                                            offset, 0));
        }
        if (NULL_VALUE == converted)
        {
            throw std::runtime_error(Format("EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to "
                                            "offset %llu as source value was NULL.",
                                            offset, 0));
        }
        if (0 == converted)
        {
            // Separates an offset beyond the end of the converted value from a conversion that
            // stalls although data remains. Both must throw, since another round would make no
            // progress and the loop would not end.
            if (!m_sourceHasMoreData && !m_converter->HasTargetDataLeft())
            {
                throw std::runtime_error(Format("EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip "
                                                "to offset %llu as the entire converted value was only %llu bytes long",
                                                offset, m_bytesReturnedInCurrentConversion));
            }
            throw std::runtime_error(Format("EncodingConvertingDataSource::SkipToRequestedOffset(): Unable to skip to "
                                            "offset %llu as attempted conversion of %zu bytes failed to produce any "
                                            "output.",
                                            offset, toConvert));
        }
        OVRIN_ASSERT(static_cast<std::uint64_t>(converted) <= toConvert);
    }
}

std::int64_t EncodingConvertingDataSource::DoRetrieveData(DataRequest& io_request)
{
    SqlData& target = *io_request.GetSqlData();
    const std::int64_t maxSize = io_request.GetMaxSize();
    // A bounded request converts straight into the target's own buffer, because its size is known
    // in advance. The open-ended case below has to collect the output in a temporary buffer first.
    if (DataRequest::ALL_THE_REST != maxSize)
    {
        OVRIN_ASSERT(maxSize >= 0);
        const unsigned int size = OVRIN_NUMBER_CAST_THROW(unsigned int, maxSize);
        // The target gets its full requested length before the conversion so that the buffer can
        // take that many bytes; it is shortened afterwards if less was written.
        target.SetLength(size);
        const std::int64_t written = ConversionLoop(target.GetBuffer(), size, io_request);
        if (NULL_VALUE == written)
        {
            target.SetNull(true);
            return 0;
        }
        if (written < size)
            target.SetLength(static_cast<unsigned int>(written));
        // The converted size of the rest is unknown until it has been converted, so only the last
        // piece reports an exact count. Output still held by the converter counts as remaining
        // even when the source is used up.
        if (m_sourceHasMoreData || m_converter->HasTargetDataLeft())
            return SQL_NO_TOTAL;
        return written;
    }

    if (m_tempBuffer.empty())
        m_tempBuffer.resize(CHUNK_SIZE);
    std::size_t filled = 0;
    // If earlier calls have already delivered the whole value, the loop does not run and the
    // target gets length 0. A default value also ends it, as the fetch clears m_sourceHasMoreData
    // and nothing is written.
    while (m_sourceHasMoreData || m_converter->HasTargetDataLeft())
    {
        // Doubling keeps the number of reallocations small for long values, and it ensures that
        // ConversionLoop() does not get an empty span, which could only return 0.
        if (filled == m_tempBuffer.size())
            m_tempBuffer.resize(2 * m_tempBuffer.size());
        const std::int64_t written = ConversionLoop(
            m_tempBuffer.data() + filled, static_cast<std::int64_t>(m_tempBuffer.size() - filled), io_request);
        if (NULL_VALUE == written)
        {
            // NULL can only show up on the first fetch of a value, so no converted bytes can have
            // been collected before it.
            OVRIN_ASSERT(0 == filled);
            target.SetNull(true);
            return 0;
        }
        // A round that writes nothing while data remains would repeat forever, so it is caught
        // here.
        OVRIN_ASSERT_MSG(0 != written || !(m_sourceHasMoreData || m_converter->HasTargetDataLeft()),
                         "No progress while data remains (source has more data: %s, converter has data left: %s)",
                         m_sourceHasMoreData ? "True" : "False", m_converter->HasTargetDataLeft() ? "True" : "False");
        filled += static_cast<std::size_t>(written);
    }
    // The checked cast covers values whose converted length does not fit the unsigned int that
    // SetLength() takes.
    const unsigned int length = OVRIN_NUMBER_CAST_THROW(unsigned int, filled);
    target.SetLength(length);
    if (length)
        std::memcpy(target.GetBuffer(), m_tempBuffer.data(), length);
    return length;
}

// Fills out_span with converted bytes, fetching source chunks as needed, and returns the number
// written. NULL_VALUE reports a NULL source; a default source is marked on io_request with a
// result of 0. Since m_bytesReturnedInCurrentConversion grows here, skipped and delivered bytes
// are counted alike.
std::int64_t EncodingConvertingDataSource::ConversionLoop(unsigned char* out_span, std::int64_t in_spanLength,
                                                          DataRequest& io_request)
{
    // The target window stays open across source chunks: a conversion that used up its input keeps what it wrote
    // in the window and counts it in its next result.
    std::int64_t written = 0;
    bool windowOpen = false;
    std::int64_t windowLength = 0;
    // Output left in the converter from the previous call comes first. Fetching before it is
    // drained would replace the converter's source too early.
    bool needSource = !m_converter->HasTargetDataLeft();
    while (true)
    {
        if (needSource)
        {
            if (m_sourceHasMoreData)
            {
                FetchFromSource();
                if (m_dataRequest.IsDefault())
                {
                    // Default and NULL describe the whole value, so they are valid only before any
                    // output exists.
                    OVRIN_ASSERT(0 == m_bytesReturnedInCurrentConversion && !windowOpen);
                    io_request.SetDefault(true);
                    return 0;
                }
                if (m_sourceSqlData->IsNull())
                {
                    OVRIN_ASSERT(0 == m_bytesReturnedInCurrentConversion && !windowOpen);
                    return NULL_VALUE;
                }
                m_converter->SetSource(m_sourceSqlData->GetBuffer(), m_sourceSqlData->GetLength());
                needSource = false;
            }
            else if (!windowOpen)
            {
                // There is neither input nor pending output, and no open window whose bytes are
                // still to be counted, so the value has ended.
                break;
            }
        }
        if (!windowOpen)
        {
            if (written == in_spanLength)
                break;
            // The window covers just the unused tail of the span. With a span of 100 and 60 bytes
            // written, the next window starts at out_span + 60 and is 40 bytes long.
            windowLength = in_spanLength - written;
            m_converter->SetTarget(out_span + written, static_cast<long>(windowLength));
            windowOpen = true;
        }
        // The argument tells the converter whether this is the last input. It has to be computed
        // after the fetch, which updates m_sourceHasMoreData.
        const std::uint32_t converted = m_converter->Convert(!m_sourceHasMoreData);
        // The converter used up its chunk without finishing the window. The window is left open,
        // so the next round supplies a new source but no new target, and written stays as it is
        // until a real count arrives.
        if (WSTREAM_NEED_SOURCE == converted)
        {
            OVRIN_ASSERT(m_sourceHasMoreData);
            needSource = true;
            continue;
        }
        // A returned count closes the window. It includes what earlier source chunks put there, so
        // it is added exactly once.
        windowOpen = false;
        OVRIN_ASSERT(converted <= windowLength);
        written += converted;
        m_bytesReturnedInCurrentConversion += converted;
        // Stops on a full span or on a conversion without output; the callers decide from the
        // remaining data whether zero bytes is an error.
        if (0 == converted || written == in_spanLength)
            break;
        needSource = !m_converter->HasTargetDataLeft();
        if (needSource && !m_sourceHasMoreData)
            break;
    }
    return written;
}

// Reads the next chunk at the request's current offset and moves the offset behind it. The result
// decides whether the value goes on, so this must not be called once m_sourceHasMoreData is false.
void EncodingConvertingDataSource::FetchFromSource()
{
    OVRIN_ASSERT(m_sourceHasMoreData);
    m_sourceSqlData->SetNull(false);
    m_dataRequest.SetDefault(false);
    const std::int64_t result = m_source.RetrieveData(m_dataRequest);
    // Recorded only after the source has returned. If the first fetch of a value throws, the value
    // still counts as changed and the next request starts it afresh.
    m_lastCounterValue = m_valueCounter;
    if (m_dataRequest.IsDefault() || m_sourceSqlData->IsNull())
    {
        OVRIN_ASSERT(0 == result);
        m_sourceHasMoreData = false;
        return;
    }
    OVRIN_ASSERT(SQL_NO_TOTAL == result || result >= 0);
    const std::int64_t fetched = m_sourceSqlData->GetLength();
    // The source reports the bytes available from the request's offset, including those just
    // delivered. A result of 100 with 40 bytes fetched means more is to come; a result of 40 ends
    // the value.
    m_sourceHasMoreData = SQL_NO_TOTAL == result || result > fetched;
    // The sum is formed unsigned, where overflow is defined, and the checked cast then rejects an
    // offset that no longer fits the signed type.
    const std::uint64_t next =
        static_cast<std::uint64_t>(m_dataRequest.GetOffset()) + static_cast<std::uint64_t>(fetched);
    m_dataRequest.SetOffset(OVRIN_NUMBER_CAST_THROW(std::int64_t, next));
}

// ---- SQL-to-SQL based ----

SqlToSqlConverterDataSource::SqlToSqlConverterDataSource(
    DataSource& io_source, const unsigned long long& in_valueCounter, const SqlTypeMetadata& in_sourceType,
    const SqlTypeMetadata& in_targetType, SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
    IWarningListener& in_listener)
    : BaseConvertingDataSource(io_source, in_valueCounter, in_sourceType, in_dataFactory), m_listener(in_listener)
{
    // The temporary value only shows the factory the target type while the converter is chosen.
    // The real target arrives with each ConvertInto() call.
    AutoPtr<SqlData> temporary = in_dataFactory.CreateNewSqlData(in_targetType);
    m_converter = in_converterFactory.CreateNewSqlToSqlConverter(*m_sourceSqlData, *temporary, &in_listener);
    OVRIN_ASSERT(m_converter);
}

SqlToSqlConverterDataSource::~SqlToSqlConverterDataSource() = default;

void SqlToSqlConverterDataSource::ConvertInto(SqlData& io_target)
{
    // The converter may return no result object, in which case there is nothing to report.
    // Otherwise the result is checked with the listener at hand, so that warnings can reach it.
    AutoPtr<ConversionResult> result(m_converter->Convert(*m_sourceSqlData, io_target));
    if (result)
        ConversionUtilities::CheckConversionResultUnsafe(&m_listener, result.Get(), 0, 0);
}

// ---- Piecewise ----

MultiPartConvertingDataSource::~MultiPartConvertingDataSource() = default;

// Fetches the piece described by m_dataRequest and leaves in m_remainingSourceData the source
// bytes that follow it, or SQL_NO_TOTAL if the source does not know. The request's offset and size
// must be set beforehand.
void MultiPartConvertingDataSource::RetrieveFromSource()
{
    m_dataRequest.SetDefault(false);
    m_sourceSqlData->SetNull(false);
    // The source's result includes the delivered piece, which is subtracted below: a result of 100
    // with 40 bytes delivered leaves 60.
    m_remainingSourceData = m_source.RetrieveData(m_dataRequest);
    m_lastCounterValue = m_valueCounter;
    if (SQL_NO_TOTAL == m_remainingSourceData)
        return;
    OVRIN_ASSERT(m_remainingSourceData >= 0);
    if (!m_dataRequest.IsDefault() && !m_sourceSqlData->IsNull())
    {
        OVRIN_ASSERT(m_remainingSourceData >= m_sourceSqlData->GetLength());
        m_remainingSourceData -= m_sourceSqlData->GetLength();
    }
}

// Translates the target range into a source range, fetches that piece, converts it and translates
// the remaining source size back into target bytes. The subclasses supply the two translations and
// the test for reuse; the fetching, caching and handling of default and NULL are common to them.
std::int64_t MultiPartConvertingDataSource::RetrieveData(DataRequest& io_request)
{
    OVRIN_ASSERT(io_request.GetSqlData());
    OVRIN_ASSERT(io_request.GetOffset() >= 0);
    // The last fetched piece is kept, so repeating a request at the same offset needs no new
    // fetch. A default or NULL result is not reused. The null test comes before
    // HasRequestedData(), which reads the length of the stored piece.
    if (ValueChanged() || m_dataRequest.IsDefault() || m_sourceSqlData->IsNull() || !HasRequestedData(io_request))
    {
        m_dataRequest.SetSqlData(*m_sourceSqlData);
        // This has to come before RetrieveFromSource(), which records the counter: the hex version
        // still asks ValueChanged() to reset its validation progress.
        SetSourceDataRequestFromTargetDataRequest(m_dataRequest, io_request);
        RetrieveFromSource();
    }
    if (m_dataRequest.IsDefault())
    {
        io_request.SetDefault(true);
        return 0;
    }
    if (m_sourceSqlData->IsNull())
    {
        io_request.GetSqlData()->SetNull(true);
        return 0;
    }
    ConvertInto(*io_request.GetSqlData());
    OVRIN_ASSERT(!io_request.GetSqlData()->IsNull());
    // SQL_NO_TOTAL is a negative marker and must not reach the cast below, where it would become a
    // huge unsigned size.
    if (SQL_NO_TOTAL == m_remainingSourceData)
        return SQL_NO_TOTAL;
    return GetRemainingTargetData(io_request.GetSqlData()->GetLength(),
                                  static_cast<unsigned long long>(m_remainingSourceData));
}

HexToBinaryDataSource::HexToBinaryDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                             const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                                             SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                                             IWarningListener& in_listener)
    : MultiPartConvertingDataSource(io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory,
                                    in_converterFactory, in_listener),
      m_hexBytesPerTargetByte(HexBytesPerByte(in_sourceType.GetEncoding()))
{
}

// Besides scaling offset and size, this may fetch and convert all hex text in front of the offset,
// so it can call the source several times and raise conversion errors before the requested piece
// is read.
void HexToBinaryDataSource::SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                                      DataRequest& in_targetRequest)
{
    // Hex text in front of the offset is converted once all the same, so that an invalid digit there is reported.
    if (ValueChanged())
        m_sourceBytesValidated = 0;
    const std::uint64_t offset = static_cast<std::uint64_t>(in_targetRequest.GetOffset());
    // Guards the multiplication below against wrapping around.
    OVRIN_ASSERT(offset <= UINT64_MAX / m_hexBytesPerTargetByte);
    const std::uint64_t needed = offset * m_hexBytesPerTargetByte;
    // The progress is kept between calls for the same value, so each stretch is checked here once.
    // If 40 bytes are validated and 100 are needed, only the 60 bytes from 40 on are fetched.
    while (m_sourceBytesValidated < needed)
    {
        // As the chunk is a multiple of the hex width, and so is needed, a full chunk never splits
        // the digits of one byte between two conversions.
        const std::uint64_t toFetch = std::min<std::uint64_t>(needed - m_sourceBytesValidated, HEX_VALIDATION_CHUNK);
        io_sourceRequest.SetOffset(OVRIN_NUMBER_CAST_THROW(std::int64_t, m_sourceBytesValidated));
        io_sourceRequest.SetMaxSize(static_cast<std::int64_t>(toFetch));
        RetrieveFromSource();
        if (io_sourceRequest.IsDefault() || m_sourceSqlData->IsNull())
        {
            // Default and NULL concern the whole value and can only appear on the first piece. The
            // final fetch in RetrieveData() meets the same state again and reports it to the
            // caller.
            OVRIN_ASSERT(0 == m_sourceBytesValidated);
            break;
        }
        const std::uint64_t piece = m_sourceSqlData->GetLength();
        // The value ends before the offset. Leaving the loop is necessary, as
        // m_sourceBytesValidated would no longer advance.
        if (0 == piece)
        {
            OVRIN_ASSERT(0 == m_remainingSourceData);
            break;
        }
        OVRIN_ASSERT(piece <= toFetch);
        // The caller's target serves as scratch space here; the conversion of the requested piece
        // later replaces its content.
        ConvertInto(*in_targetRequest.GetSqlData());
        m_sourceBytesValidated += piece;
    }
    // The validation loop has changed both offset and size of the shared request, so both are set
    // again for the real fetch.
    io_sourceRequest.SetOffset(static_cast<std::int64_t>(needed));
    const std::int64_t maxSize = in_targetRequest.GetMaxSize();
    // A size whose product would pass INT64_MAX is turned into a request for everything that is
    // left. Otherwise 10 target bytes with a width of 4 ask for 40 source bytes.
    if (DataRequest::ALL_THE_REST == maxSize ||
        static_cast<std::uint64_t>(maxSize) > static_cast<std::uint64_t>(INT64_MAX) / m_hexBytesPerTargetByte)
        io_sourceRequest.SetMaxSize(DataRequest::ALL_THE_REST);
    else
        io_sourceRequest.SetMaxSize(maxSize * static_cast<std::int64_t>(m_hexBytesPerTargetByte));
}

std::int64_t HexToBinaryDataSource::GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                                           unsigned long long in_remainingSourceData)
{
    if (in_remainingSourceData > static_cast<unsigned long long>(INT64_MAX) / m_hexBytesPerTargetByte)
        return SQL_NO_TOTAL;
    // With a width of 4, 40 remaining source bytes and 10 bytes returned, the result is 10 + 10 =
    // 20, counted from the request's offset. The division drops an incomplete group of digits at
    // the end.
    return SumOrNoTotal(in_remainingSourceData / m_hexBytesPerTargetByte, in_bytesReturnedInCurrentCall);
}

// Compares in target units: the stored piece must start at the same binary offset and yield at
// least the requested number of bytes. For an open-ended request it must reach the end of the
// value; an unknown remainder does not count as that.
bool HexToBinaryDataSource::HasRequestedData(const DataRequest& in_targetRequest)
{
    if (static_cast<std::uint64_t>(in_targetRequest.GetOffset()) !=
        static_cast<std::uint64_t>(m_dataRequest.GetOffset()) / m_hexBytesPerTargetByte)
        return false;
    if (DataRequest::ALL_THE_REST == in_targetRequest.GetMaxSize())
        return 0 == m_remainingSourceData;
    return static_cast<std::uint64_t>(in_targetRequest.GetMaxSize()) <=
           m_sourceSqlData->GetLength() / m_hexBytesPerTargetByte;
}

BinaryToHexDataSource::BinaryToHexDataSource(DataSource& io_source, const unsigned long long& in_valueCounter,
                                             const SqlTypeMetadata& in_sourceType, const SqlTypeMetadata& in_targetType,
                                             SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
                                             IWarningListener& in_listener)
    : MultiPartConvertingDataSource(io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory,
                                    in_converterFactory, in_listener),
      m_hexBytesPerSourceByte(HexBytesPerByte(in_targetType.GetEncoding()))
{
}

void BinaryToHexDataSource::SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                                      DataRequest& in_targetRequest)
{
    const std::int64_t offset = in_targetRequest.GetOffset();
    // Only whole binary bytes can be fetched, so an offset between the two digits of a byte has no
    // matching source offset.
    OVRIN_ASSERT_MSG(0 == static_cast<std::uint64_t>(offset) % m_hexBytesPerSourceByte,
                     "Fetch offset (= %zd) not a multiple of the size of two hexits in the target encoding (= %zu "
                     "bytes)!",
                     static_cast<std::ptrdiff_t>(offset), static_cast<std::size_t>(m_hexBytesPerSourceByte));
    io_sourceRequest.SetOffset(offset / static_cast<std::int64_t>(m_hexBytesPerSourceByte));
    const std::int64_t maxSize = in_targetRequest.GetMaxSize();
    // The division rounds down so that the hex text stays within the limit: with a width of 2, a
    // maximum of 7 bytes fetches 3 source bytes and yields 6.
    io_sourceRequest.SetMaxSize(DataRequest::ALL_THE_REST == maxSize
                                    ? DataRequest::ALL_THE_REST
                                    : maxSize / static_cast<std::int64_t>(m_hexBytesPerSourceByte));
}

std::int64_t BinaryToHexDataSource::GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                                           unsigned long long in_remainingSourceData)
{
    OVRIN_ASSERT(0 == in_bytesReturnedInCurrentCall % m_hexBytesPerSourceByte);
    // Checked before multiplying, as the product could otherwise wrap. With a width of 2, 100
    // source bytes left and 6 bytes returned, the result is 206.
    if (in_remainingSourceData > static_cast<unsigned long long>(INT64_MAX) / m_hexBytesPerSourceByte)
        return SQL_NO_TOTAL;
    return SumOrNoTotal(in_remainingSourceData * m_hexBytesPerSourceByte, in_bytesReturnedInCurrentCall);
}

bool BinaryToHexDataSource::HasRequestedData(const DataRequest& in_targetRequest)
{
    if (static_cast<std::uint64_t>(in_targetRequest.GetOffset()) !=
        static_cast<std::uint64_t>(m_dataRequest.GetOffset()) * m_hexBytesPerSourceByte)
        return false;
    if (DataRequest::ALL_THE_REST == in_targetRequest.GetMaxSize())
        return 0 == m_remainingSourceData;
    // The limit is compared with the full hex length of the stored piece. A maximum of 7 is not
    // met by 3 stored bytes with a width of 2, so that request fetches again.
    return static_cast<std::uint64_t>(in_targetRequest.GetMaxSize()) <=
           m_hexBytesPerSourceByte * m_sourceSqlData->GetLength();
}

void BinaryToBinaryDataSource::SetSourceDataRequestFromTargetDataRequest(DataRequest& io_sourceRequest,
                                                                         DataRequest& in_targetRequest)
{
    // Source and target bytes correspond one to one, so the range needs no scaling.
    io_sourceRequest.SetOffset(in_targetRequest.GetOffset());
    io_sourceRequest.SetMaxSize(in_targetRequest.GetMaxSize());
}

std::int64_t BinaryToBinaryDataSource::GetRemainingTargetData(unsigned long in_bytesReturnedInCurrentCall,
                                                              unsigned long long in_remainingSourceData)
{
    if (static_cast<std::int64_t>(in_remainingSourceData) < 0)
        return SQL_NO_TOTAL;
    return SumOrNoTotal(in_bytesReturnedInCurrentCall, in_remainingSourceData);
}

bool BinaryToBinaryDataSource::HasRequestedData(const DataRequest& in_targetRequest)
{
    if (in_targetRequest.GetOffset() != m_dataRequest.GetOffset())
        return false;
    if (DataRequest::ALL_THE_REST == in_targetRequest.GetMaxSize())
        return 0 == m_remainingSourceData;
    return static_cast<std::uint64_t>(in_targetRequest.GetMaxSize()) <= m_sourceSqlData->GetLength();
}

// ---- Single shot ----

SingleShotConvertingDataSource::SingleShotConvertingDataSource(
    DataSource& io_source, const unsigned long long& in_valueCounter, const SqlTypeMetadata& in_sourceType,
    const SqlTypeMetadata& in_targetType, SqlDataFactory& in_dataFactory, SqlConverterFactory& in_converterFactory,
    IWarningListener& in_listener)
    : SqlToSqlConverterDataSource(io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory,
                                  in_converterFactory, in_listener),
      m_limit(in_targetType.IsAnyCharacterType() || in_targetType.IsBinaryType())
{
}

// Fetches the source value whole, once per counter value, and converts it anew on each call. For
// character and binary targets the requested range is then cut out of the converted result; other
// targets are delivered whole, and offset and maximum size are ignored.
std::int64_t SingleShotConvertingDataSource::RetrieveData(DataRequest& io_request)
{
    OVRIN_ASSERT(io_request.GetSqlData());
    if (ValueChanged())
    {
        DataRequest whole;
        whole.SetSqlData(*m_sourceSqlData);
        whole.SetMaxSize(DataRequest::ALL_THE_REST);
        m_sourceSqlData->SetNull(false);
        m_source.RetrieveData(whole);
        m_isDefault = whole.IsDefault();
        // Set after the fetch, so that an exception from the source leaves the value marked as
        // changed and the next call reads it again.
        m_lastCounterValue = m_valueCounter;
    }
    if (m_isDefault)
    {
        io_request.SetDefault(true);
        return 0;
    }
    SqlData& target = *io_request.GetSqlData();
    ConvertInto(target);
    if (target.IsNull())
        return 0;
    const std::int64_t length = target.GetLength();
    if (!m_limit)
        return length;

    const std::int64_t offset = io_request.GetOffset();
    OVRIN_ASSERT(offset >= 0);
    if (offset >= length)
        return 0;
    std::int64_t piece = length - offset;
    if (DataRequest::ALL_THE_REST != io_request.GetMaxSize())
    {
        OVRIN_ASSERT(io_request.GetMaxSize() >= 0);
        piece = std::min(piece, io_request.GetMaxSize());
    }
    // The conversion put the whole value at the start of the buffer, so the piece is moved to the
    // front. The ranges may overlap, hence memmove; it must happen before the length is reduced.
    if (offset > 0)
        std::memmove(target.GetBuffer(), target.GetBuffer() + offset, static_cast<std::size_t>(piece));
    if (piece != length)
        target.SetLength(static_cast<unsigned int>(piece));
    // Reports everything from the offset on, not just the piece. With a length of 10, an offset of
    // 4 and a maximum of 3, bytes 4 to 6 are delivered and the result is 6.
    return length - offset;
}
} // namespace Internal

// Prefers the passthrough when the data factory offers a wrapper for the two types, since that
// avoids fetching into a separate source value and converting it. A null wrapper means the types
// need a real conversion.
AutoPtr<DataSource> SqlConverterFactory::CreateConvertingDataSource(
    DataSource& io_source, const unsigned long long& in_valueCounter, const SqlTypeMetadata& in_sourceType,
    const SqlTypeMetadata& in_targetType, SqlDataFactory& in_dataFactory, IWarningListener& in_listener)
{
    AutoPtr<SqlData> wrapperValue;
    SqlDataFactory::WrappedSqlDataSetter* wrapper =
        in_dataFactory.CreateWrapperForStandardEquivalentTypes(in_sourceType, in_targetType, wrapperValue);
    if (wrapper)
        return AutoPtr<DataSource>(new Internal::PassthroughDataSource(io_source, std::move(wrapperValue), *wrapper));
    return CreateGenericConvertingDataSource(io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory,
                                             in_listener);
}

// Chooses by the character or binary nature of both types. The first four combinations can be read
// in pieces, because their offsets can be mapped or reached by converting forward; any other pair
// is converted whole.
AutoPtr<DataSource> SqlConverterFactory::CreateGenericConvertingDataSource(
    DataSource& io_source, const unsigned long long& in_valueCounter, const SqlTypeMetadata& in_sourceType,
    const SqlTypeMetadata& in_targetType, SqlDataFactory& in_dataFactory, IWarningListener& in_listener)
{
    const bool sourceText = in_sourceType.IsAnyCharacterType();
    const bool targetText = in_targetType.IsAnyCharacterType();
    const bool sourceBinary = in_sourceType.IsBinaryType();
    const bool targetBinary = in_targetType.IsBinaryType();
    if (sourceText && targetText)
    {
        return AutoPtr<DataSource>(new Internal::EncodingConvertingDataSource(io_source, in_valueCounter, in_sourceType,
                                                                              in_targetType, in_dataFactory));
    }
    if (sourceText && targetBinary)
    {
        OVRIN_ASSERT(TDW_BUFFER_OWNED == in_targetType.GetBufferOwnership());
        return AutoPtr<DataSource>(new Internal::HexToBinaryDataSource(
            io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory, *this, in_listener));
    }
    if (sourceBinary && targetText)
    {
        return AutoPtr<DataSource>(new Internal::BinaryToHexDataSource(
            io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory, *this, in_listener));
    }
    if (sourceBinary && targetBinary)
    {
        return AutoPtr<DataSource>(new Internal::BinaryToBinaryDataSource(
            io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory, *this, in_listener));
    }
    return AutoPtr<DataSource>(new Internal::SingleShotConvertingDataSource(
        io_source, in_valueCounter, in_sourceType, in_targetType, in_dataFactory, *this, in_listener));
}
} // namespace Support
} // namespace Ovrin
