// PushedParamConverter: the converter kinds and their states, the piece rules, chunking, and the end of a value.
#include "ODBC/QueryManager/PushedParamConverter.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/PushParamSource.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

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
/// The end of a value that the execution did not finish itself: only the failure of a value that ends cut can
/// happen here, never data to hand on.
class RefusingTarget : public PushedParamConverter::ConversionTarget
{
public:
    void Process(SqlData*) override { OVRIN_THROW(ODBCInternalException(Msg::ODBC::FlushFailed)); }
};

/// Room for the output of a code point held back at the end of a piece and a replacement.
constexpr std::uint64_t FLUSH_SOURCE_BYTES = 16;

/// The byte limit of a streamed value: none (the converted-byte count saturates below it).
constexpr std::uint64_t NO_BYTE_LIMIT = ~0ull;

/// The value of a code unit of in_size bytes of the encoding (the big-endian encodings' units most significant byte
/// first).
std::uint32_t CodeUnitValue(const unsigned char* in_unit, std::size_t in_size, EncodingType in_encoding)
{
    // Byte i of the value, counted from the least significant, is read from the far end of a
    // big-endian unit. The UTF-16BE bytes 00 30 and the UTF-16LE bytes 30 00 both give 0x30, the
    // digit '0'.
    const bool bigEndian = ENC_UTF_16BE == in_encoding || ENC_UTF_32BE == in_encoding;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < in_size; ++i)
        value |= static_cast<std::uint32_t>(in_unit[bigEndian ? in_size - 1 - i : i]) << (8 * i);
    return value;
}

bool IsHexDigit(std::uint32_t in_value)
{
    // Compares whole code unit values, so only the ASCII digits and letters count.
    return (in_value >= '0' && in_value <= '9') || (in_value >= 'a' && in_value <= 'f') ||
           (in_value >= 'A' && in_value <= 'F');
}
} // namespace

PushedParamConverter::ConversionTarget::~ConversionTarget() = default;

// Takes the chunk size from the driver; 0 means that chunks have no limit of the driver's.
PushedParamConverter::PushedParamConverter(IQueryStatement& in_statement)
    : PushedParamConverter(in_statement,
                           static_cast<std::uint32_t>(DSI::DSIDriverSingleton::GetMaxPushParamDataChunkSize()))
{
}

// The kind and state set here have no meaning until OnNewPushedParam chooses them; until then
// m_context is empty, and the methods that depend on a current value test it first.
PushedParamConverter::PushedParamConverter(IQueryStatement& in_statement, std::uint32_t in_maxChunkSize)
    : m_diagnostics(in_statement.GetDiagManager()), m_apd(*in_statement.GetAPD()), m_ipd(*in_statement.GetIPD()),
      m_cMetadataFactory(
          *Internal::GetDSIConnectionOf(*in_statement.GetParentConnection())->GetSqlCTypeMetadataFactory()),
      m_conversionInfo(*Internal::GetDSIConnectionOf(*in_statement.GetParentConnection())->GetTypeConversionInfo()),
      m_maxChunkSize(in_maxChunkSize), m_valueConverter(in_statement), m_kind(STREAMING_COPIER),
      m_state(COPIER_AWAITING), m_byteLimit(0), m_convertedBytes(0), m_encoding(ENC_UTF_8), m_stream(nullptr),
      m_textBytesPerOutputByte(2), m_hexPrefixDecided(false), m_hexBlankSeen(false), m_joinsPieces(false)
{
}

PushedParamConverter::~PushedParamConverter() = default;

void PushedParamConverter::Reset(unsigned short in_numParams)
{
    // Must come before the slots shrink: the context points into a source that the resize may
    // destroy.
    Close();
    // The slots grow at their first need (a data-at-execution value): an execution without one allocates none.
    if (m_cData.size() > in_numParams)
        m_cData.resize(in_numParams);
    if (m_sources.size() > in_numParams)
        m_sources.resize(in_numParams);
    m_valueConverter.Reset();
}

const PushedParamCoord& PushedParamConverter::GetCoord() const
{
    OVRIN_ASSERT(m_context);
    return m_context->coord;
}

bool PushedParamConverter::HasReceivedData() const
{
    if (!m_context)
        return false;
    // m_state keeps its last value after Close, so it is looked at only when there is a context. A
    // closed state counts as data too: a NULL or default value has arrived.
    switch (m_state)
    {
    case COPIER_RECEIVING:
    case COPIER_CLOSED:
    case STRING_TO_BINARY_RECEIVING:
    case STRING_TO_BINARY_CLOSED:
    case STRING_RECEIVING:
    case STRING_CLOSED:
    case WHOLE_RECEIVED:
    case BOUNDED_WHOLE_RECEIVED:
    case WHOLE_JOINING:
        return true;
    default:
        return false;
    }
}

// Gives the first state of each kind. PutData reaches the later ones by adding 1 or 2, so the
// order of the State enumerators matters.
PushedParamConverter::State PushedParamConverter::AwaitingState(Kind in_kind)
{
    switch (in_kind)
    {
    case STREAMING_COPIER:
        return COPIER_AWAITING;
    case STRING_TO_BINARY_CONVERTER:
        return STRING_TO_BINARY_AWAITING;
    case STREAMING_STRING_CONVERTER:
        return STRING_AWAITING;
    case WHOLE_VALUE_CONVERTER:
        return WHOLE_AWAITING;
    case BOUNDED_WHOLE_VALUE_CONVERTER:
        return BOUNDED_WHOLE_AWAITING;
    }
    OVRIN_THROW_INVALID_ENUM(in_kind);
}

bool PushedParamConverter::IsReceivingState() const
{
    // Only the streaming kinds are asked about; a whole value that is joining its pieces is not
    // included.
    return COPIER_RECEIVING == m_state || STRING_TO_BINARY_RECEIVING == m_state || STRING_RECEIVING == m_state;
}

PushParamSource& PushedParamConverter::GetParamSource(unsigned short in_param)
{
    OVRIN_ASSERT(in_param >= 1);
    if (m_sources.size() < in_param)
        m_sources.resize(in_param);
    // Taken after the resize, which may move the slots. The sources themselves stay where they are
    // because the slots hold pointers, so m_context->source survives the growth of the vector.
    std::unique_ptr<PushParamSource>& slot = m_sources[in_param - 1];
    if (!slot)
        slot = std::make_unique<PushParamSource>(*m_ipd.GetRecord(in_param));
    return *slot;
}

// Makes the C-side value of a parameter at its first need and keeps it for later sets.
// OnNewPushedParam calls this after it has applied the encoding override, so a new slot is made
// from the adjusted metadata.
SqlCData& PushedParamConverter::CDataSlot(unsigned short in_param)
{
    if (m_cData.size() < in_param)
        m_cData.resize(in_param);
    std::unique_ptr<SqlCData>& slot = m_cData[in_param - 1];
    if (!slot)
        slot = std::make_unique<SqlCData>(m_cMetadataFactory, m_apd.GetRecord(in_param)->GetMetadata());
    return *slot;
}

SqlData& PushedParamConverter::TargetData()
{
    return m_context->source->GetSqlData();
}

// Turns the column size, counted in code units for character types, into bytes: 10 code units of
// UTF-16 allow 20 bytes. A size of 0 sets no bound and gives the largest limit.
std::uint64_t PushedParamConverter::GetByteLimit(const SqlTypeMetadata& in_metadata)
{
    const std::uint64_t unit =
        in_metadata.IsAnyCharacterType() ? EncodingInfo::GetNumBytesInCodeUnit(in_metadata.GetEncoding()) : 1;
    // The largest multiple of the unit that 64 bits hold, for example 2^64 - 2 for a two-byte
    // unit. Dividing it by the unit shows whether the product below would overflow.
    const std::uint64_t largest = 1 == unit ? ~0ull : 0ull - unit;
    const std::uint64_t size = in_metadata.GetColumnSize();
    if (0 == size || size > largest / unit)
        return largest;
    return size * unit;
}

std::uint64_t PushedParamConverter::ChunkFor(std::uint64_t in_needed) const
{
    // SqlData takes its length as 32 bits, so a chunk is capped there even when the driver sets no
    // limit. With a limit of 4096, a need of 10000 gives 4096 and a need of 100 gives 100.
    std::uint64_t chunk = std::min<std::uint64_t>(in_needed, 0xFFFFFFFFull);
    if (m_maxChunkSize)
        chunk = std::min<std::uint64_t>(chunk, m_maxChunkSize);
    return chunk;
}

// Names the set and the parameter in the error. It reads them from the context, so it must be
// called before Close.
void PushedParamConverter::ThrowWithCoord(DiagState in_diagState, int in_component, const ovrin_wstring& in_key) const
{
    OVRIN_THROW(ErrorException(in_diagState, in_component, in_key, static_cast<long>(m_context->coord.ParameterSet),
                               m_context->coord.ParameterNumber));
}

std::unique_ptr<ConversionResult> PushedParamConverter::TakePendingWarning()
{
    // The move leaves the member empty, which tells WholeValuePutData that the target has kept the
    // warning and that nothing is left to post.
    return std::move(m_pendingWarning);
}

// Forgets the current value but keeps what is costly to make: the sources, the C-side values and
// the stream converters stay cached, and only the pointer to the converter in use is dropped.
void PushedParamConverter::Close()
{
    m_context.reset();
    m_pendingWarning.reset();
    m_stream = nullptr;
    m_carry.clear();
    m_unitCarry.clear();
    m_hexHead.clear();
    m_hexPrefixDecided = false;
    m_hexBlankSeen = false;
    m_wideCheck.reset();
    m_convertedBytes = 0;
    m_joinsPieces = false;
    m_joined.clear();
}

void PushedParamConverter::OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets& in_parameterSets,
                                            bool in_discard)
{
    try
    {
        // The previous value has to end before anything of it is cleared, since its last pieces
        // may still be waiting in the carries, in the joined text or in the stream. A failure
        // there ends in the handler below.
        if (m_context)
        {
            RefusingTarget noTarget;
            FinishPushedParam(noTarget);
        }
        if (m_context && m_context->coord.ParameterNumber == in_coord.ParameterNumber)
        {
            // The next set of the same parameter: the same kind, back to awaiting.
            if (STREAMING_STRING_CONVERTER == m_kind)
            {
                // Looked at before ReInitialize, so that output still waiting in the converter is
                // reported instead of being lost.
                OnConversionComplete();
                m_stream->ReInitialize();
            }
            m_state = AwaitingState(m_kind);
            // What depends only on the parameter and its types stays as it was: the kind, the
            // encoding, the byte limit and whether pieces are joined. What belongs to one value is
            // cleared.
            m_convertedBytes = 0;
            m_carry.clear();
            m_unitCarry.clear();
            m_hexHead.clear();
            m_hexPrefixDecided = false;
            m_hexBlankSeen = false;
            // The answer is not needed: FinishPushedParam has already judged the end of a value
            // that received data.
            if (m_wideCheck)
                (void)m_wideCheck->End();
            m_joined.clear();
            m_context->coord.ParameterSet = in_coord.ParameterSet;
            m_context->discard = in_discard;
            m_context->source->SetInputDefaultValue(false);
            return;
        }
        Close();

        const unsigned short param = in_coord.ParameterNumber;
        PushParamSource& source = GetParamSource(param);
        source.SetInputDefaultValue(false);
        // Set before the checks that follow because ThrowWithCoord takes the set and parameter
        // numbers from it.
        m_context = Context{&source, in_coord, &m_diagnostics, in_discard};

        // The driver counts only the sets it receives, whereas the application's arrays also have
        // entries for ignored rows. If row 2 of 3 is ignored, the driver's set 2 is row 3.
        const std::uint64_t row =
            in_parameterSets.MapDSIIParameterSetToApplicationParameterSetStrict(in_coord.ParameterSet);
        OVRIN_ASSERT(row > 0);
        AppDescriptorRecord& record = *m_apd.GetRecord(param);
        record.SetOffset(row);

        const SqlTypeMetadata& sqlMetadata = *source.GetSqlData().GetMetadata();
        const std::int16_t cType = record.GetMetadata().GetSqlCType();
        if (!m_conversionInfo.CanConvertCToSql(cType, sqlMetadata.GetSqlType()))
            ThrowWithCoord(DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, ODBC_ERROR, Msg::ODBC::DataConvNotSupported);
        // Done before the encoding is read below, because that encoding decides between copying
        // and converting.
        if (SQL_C_DEFAULT == cType)
            record.OverrideEncodingIfNeeded(sqlMetadata);

        // From here the pair of types picks the kind. Text to text is copied or converted as a
        // stream, text to binary is read as hexadecimal digits, binary to either is copied, and
        // other pairs are converted as one whole value.
        const SqlCTypeMetadata& cMetadata = record.GetMetadata();
        const bool sqlCharacter = sqlMetadata.IsAnyCharacterType();
        const bool sqlBinary = sqlMetadata.IsBinaryType();
        const bool cCharacter = cMetadata.IsAnyCharacterType() || (SQL_C_DEFAULT == cType && sqlCharacter);
        const EncodingType cEncoding = cMetadata.GetEncoding();
        const EncodingType sqlEncoding = sqlMetadata.GetEncoding();
        if (cCharacter && sqlCharacter)
        {
            // Wide text streams on as it comes: each piece is checked, and the end of the value.
            if (WideTextCheck::AppliesTo(cEncoding))
                m_wideCheck.emplace(cEncoding);
            // Bytes that mean the same in both encodings need no conversion: either the encodings
            // are equal, or the source is ASCII and the target contains ASCII unchanged.
            if (cEncoding == sqlEncoding || (ENC_US_ASCII == cEncoding && Impl::s_isAsciiCompatible[sqlEncoding]))
            {
                m_kind = STREAMING_COPIER;
                m_encoding = sqlEncoding;
            }
            else
            {
                m_kind = STREAMING_STRING_CONVERTER;
                m_encoding = cEncoding;
                // One converter is kept for each pair of encodings and shared by all parameters
                // with that pair, so it is reinitialized below to drop what an earlier value left
                // in it.
                std::unique_ptr<IWStreamConverter>& stream = m_streamConverters[{cEncoding, sqlEncoding}];
                if (!stream)
                    stream.reset(Platform::GetInstance()->GetWStreamConverterFactory()->MakeNewWStreamConverter(
                        cEncoding, sqlEncoding, false));
                m_stream = stream.get();
                m_stream->ReInitialize();
            }
        }
        else if (cCharacter && sqlBinary)
        {
            m_kind = STRING_TO_BINARY_CONVERTER;
            m_encoding = cEncoding;
            // Two digits make one output byte, so this is 2 for one-byte code units and 4 for
            // UTF-16. The hexadecimal methods halve it to get the size of a code unit back.
            m_textBytesPerOutputByte = 2u * EncodingInfo::GetNumBytesInCodeUnit(cEncoding);
            CDataSlot(param);
        }
        else if (SQL_C_BINARY == cType && (sqlCharacter || sqlBinary))
        {
            m_kind = STREAMING_COPIER;
            // The bytes are copied as they are; the encoding serves only to find the end of a
            // piece given with SQL_NTS, here the first zero byte.
            m_encoding = ENC_US_ASCII;
        }
        else if (sqlCharacter || sqlBinary)
        {
            // Values such as a number sent to a character column: the length of the result is
            // known only after the conversion, so WholeValuePutData compares it with the limit
            // then.
            m_kind = BOUNDED_WHOLE_VALUE_CONVERTER;
            CDataSlot(param);
        }
        else
        {
            m_kind = WHOLE_VALUE_CONVERTER;
            CDataSlot(param);
            // Character data is one text however many pieces it came in: joined, then converted as a bound buffer
            // of that text is.
            m_joinsPieces = cCharacter;
            m_encoding = cEncoding;
        }
        // Character and binary data go whole whatever the column size bound (a size the driver described is no
        // limit of the column; the server refuses what its column cannot hold); the text of other C types keeps
        // the bound of its size.
        m_byteLimit = WHOLE_VALUE_CONVERTER == m_kind           ? 0
                      : BOUNDED_WHOLE_VALUE_CONVERTER == m_kind ? GetByteLimit(sqlMetadata)
                                                                : NO_BYTE_LIMIT;
        m_state = AwaitingState(m_kind);
    }
    catch (...)
    {
        // Leaves no half-prepared value behind: without a context a following PutData stops at its
        // assertion, and FinishPushedParam does nothing.
        Close();
        OVRIN_RETHROW();
    }
}

// Takes one piece of the current value, and the state decides what is allowed. The state is
// changed after the piece has been handled, so a first piece that throws leaves the value still
// awaiting data.
void PushedParamConverter::PutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target)
{
    OVRIN_ASSERT(m_context);
    switch (m_state)
    {
    case COPIER_AWAITING:
    case STRING_TO_BINARY_AWAITING:
    case STRING_AWAITING:
    {
        // The three states of a streaming kind follow one another in the enumeration: awaiting,
        // receiving, closed.
        const State receiving = static_cast<State>(m_state + 1);
        const State closed = static_cast<State>(m_state + 2);
        if (SQL_DEFAULT_PARAM == in_length)
        {
            // A discarded value reaches no target, its default value neither.
            if (!m_context->discard)
                io_target.Process(nullptr);
            m_state = closed;
            return;
        }
        bool wasNull = false;
        if (COPIER_AWAITING == m_state)
            wasNull = CopierPutData(in_data, in_length, io_target);
        else if (STRING_TO_BINARY_AWAITING == m_state)
            wasNull = StringToBinaryPutData(in_data, in_length, io_target);
        else
            wasNull = StringPutData(in_data, in_length, io_target);
        // A NULL piece (SQL_NULL_DATA, or a null pointer with length 0) closes the value: nothing may follow it.
        m_state = wasNull ? closed : receiving;
        return;
    }
    case COPIER_RECEIVING:
    case STRING_TO_BINARY_RECEIVING:
    case STRING_RECEIVING:
        // Once data has come, a null pointer is refused even with length 0, although the same call
        // as the first piece would have meant NULL.
        if (!in_data || SQL_NULL_DATA == in_length || SQL_DEFAULT_PARAM == in_length)
            ThrowWithCoord(DIAG_NULL_CONCAT, ODBC_ERROR, Msg::ODBC::SendConcatDataForDefaultOrNullParam);
        if (COPIER_RECEIVING == m_state)
            CopierPutData(in_data, in_length, io_target);
        else if (STRING_TO_BINARY_RECEIVING == m_state)
            StringToBinaryPutData(in_data, in_length, io_target);
        else
            StringPutData(in_data, in_length, io_target);
        return;
    case COPIER_CLOSED:
    case STRING_TO_BINARY_CLOSED:
    case STRING_CLOSED:
        ThrowWithCoord(DIAG_NULL_CONCAT, ODBC_ERROR, Msg::ODBC::SendConcatDataForDefaultOrNullParam);
    case WHOLE_AWAITING:
    case BOUNDED_WHOLE_AWAITING:
    {
        // A whole value has no receiving state: the one after awaiting already means that the
        // value is complete.
        const State received = static_cast<State>(m_state + 1);
        if (SQL_DEFAULT_PARAM == in_length)
        {
            if (!m_context->discard)
                io_target.Process(nullptr);
        }
        else if (WHOLE_AWAITING == m_state && m_joinsPieces && JoinPiece(in_data, in_length))
        {
            m_state = WHOLE_JOINING;
            return;
        }
        else
        {
            // Also reached by a NULL for a parameter that joins pieces: JoinPiece stores nothing
            // and returns false for it, so the NULL is converted and handed on at once.
            WholeValuePutData(in_data, in_length, io_target);
        }
        m_state = received;
        return;
    }
    case WHOLE_JOINING:
        if (!in_data || SQL_NULL_DATA == in_length || SQL_DEFAULT_PARAM == in_length)
            ThrowWithCoord(DIAG_NULL_CONCAT, ODBC_ERROR, Msg::ODBC::SendConcatDataForDefaultOrNullParam);
        // The result needs no test, because the forms of NULL for which it is false were refused
        // just above.
        JoinPiece(in_data, in_length);
        return;
    case WHOLE_RECEIVED:
    case BOUNDED_WHOLE_RECEIVED:
        ThrowWithCoord(DIAG_NON_CHAR_NON_BINARY_SENT_IN_PIECES, ODBC_ERROR, Msg::ODBC::SendNonCharBinaryConcatData);
    }
    OVRIN_THROW_INVALID_ENUM(m_state);
}

// Ends the current value and hands on what was held back. In the awaiting, closed and received
// states nothing is waiting, so the call has no effect there and may be repeated.
void PushedParamConverter::FinishPushedParam(ConversionTarget& io_target)
{
    if (!m_context)
        return;
    if (STRING_TO_BINARY_RECEIVING == m_state)
    {
        // Hexadecimal text that ends inside a code unit is no text; a value of fewer than three code units has no
        // prefix and is read now; one that ends with an odd digit is no binary value.
        if (!m_unitCarry.empty())
        {
            // Emptied before the throw, so that a repeated call does not fail again for the same
            // cut unit.
            m_unitCarry.clear();
            ThrowWithCoord(DIAG_INVALID_CHAR_VAL_FOR_CAST, SUPPORT_ERROR, Msg::Support::InvalidCharValForCast);
        }
        // Comes before the test of m_carry, because reading the held units may put a digit there.
        // For the text "A" the single unit passes into m_carry here and is then refused as an odd
        // digit.
        if (!m_hexPrefixDecided)
            DecideHexPrefix(io_target);
        if (!m_carry.empty())
        {
            m_carry.clear();
            ThrowWithCoord(DIAG_INVALID_CHAR_VAL_FOR_CAST, SUPPORT_ERROR, Msg::Support::InvalidCharValForCast);
        }
    }
    if (WHOLE_JOINING == m_state)
    {
        // Never a null pointer: an empty text is a value, not NULL.
        static const unsigned char s_empty = 0;
        // The pieces are converted only now, as one text, so "12" followed by "34" is read as
        // 1234.
        WholeValuePutData(m_joined.empty() ? &s_empty : m_joined.data(), static_cast<std::int64_t>(m_joined.size()),
                          io_target);
        m_state = WHOLE_RECEIVED;
        return;
    }
    // A value that ends inside a character is refused before the flush below can hand anything on.
    if (STRING_RECEIVING == m_state || COPIER_RECEIVING == m_state)
        CheckWideEnd();
    if (STRING_RECEIVING == m_state)
    {
        // The last call for this value lets the converter release a character that it held back.
        // The state is no longer STRING_AWAITING, so an empty flush hands on no further chunk.
        DrainStream(true,
                    ChunkFor(EncodingInfo::DoGetMaxBytesAfterConversion(FLUSH_SOURCE_BYTES, m_encoding,
                                                                        TargetData().GetMetadata()->GetEncoding())),
                    io_target);
        OnConversionComplete();
    }
}

// Settles what a piece's length means. On true the piece was NULL and has already been handed on;
// on false io_length is a count of bytes that is not negative and in_data is not null.
bool PushedParamConverter::CheckAndCanonicalizeLengthIndicator(const void* in_data, std::int64_t& io_length,
                                                               EncodingType in_encoding, ConversionTarget& io_target)
{
    SqlData& data = TargetData();
    // A null pointer with length 0 counts as NULL; a null pointer with any other length is an
    // error, raised next.
    if (SQL_NULL_DATA == io_length || (!in_data && 0 == io_length))
    {
        data.SetNull(true);
        if (!m_context->discard)
            io_target.Process(&data);
        return true;
    }
    if (!in_data)
        ParamValueConverter::ThrowInvalidUseOfNullPointerException(static_cast<long>(m_context->coord.ParameterSet),
                                                                   m_context->coord.ParameterNumber);
    // SQL_NTS is itself negative, so it has to be recognized before the test for negative lengths.
    if (SQL_NTS == io_length)
        io_length = static_cast<std::int64_t>(EncodingInfo::GetNullTerminatedStringLength(in_data, in_encoding));
    else if (io_length < 0)
        ThrowWithCoord(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen);
    // The same SqlData serves one set after another, so the mark of an earlier NULL must be
    // removed.
    data.SetNull(false);
    return false;
}

void PushedParamConverter::AddConvertedBytes(std::uint64_t in_count)
{
    // Stops at the largest 64-bit value instead of wrapping round to a small one. That value
    // equals NO_BYTE_LIMIT and does not exceed it, so a streamed value is never refused for its
    // size here.
    m_convertedBytes = in_count > ~0ull - m_convertedBytes ? ~0ull : m_convertedBytes + in_count;
    if (m_convertedBytes > m_byteLimit)
        ThrowWithCoord(DIAG_STR_RIGHT_TRUNC_ERR, SUPPORT_ERROR, Msg::Support::StrRightTruncErr);
}

void PushedParamConverter::HandOn(ConversionTarget& io_target)
{
    SqlData& data = TargetData();
    // A discarded value goes through the same conversion, checks and counting as any other; only
    // the hand-over is left out.
    if (!m_context->discard)
        io_target.Process(&data);
    AddConvertedBytes(data.GetLength());
}

void PushedParamConverter::CheckWidePiece(const void* in_data, std::int64_t in_length)
{
    // Called before the piece is copied or converted, so nothing of a malformed piece reaches the
    // target. The length must already be in bytes, not SQL_NTS.
    if (m_wideCheck && !m_wideCheck->Add(in_data, static_cast<std::size_t>(in_length)))
        ThrowWithCoord(DIAG_INVALID_CHAR_VAL_FOR_CAST, SUPPORT_ERROR, Msg::Support::InvalidCharValForCast);
}

void PushedParamConverter::CheckWideEnd()
{
    if (m_wideCheck && !m_wideCheck->End())
        ThrowWithCoord(DIAG_INVALID_CHAR_VAL_FOR_CAST, SUPPORT_ERROR, Msg::Support::InvalidCharValForCast);
}

// Hands the piece on in chunks: 10 bytes with a chunk size of 4 go as 4, 4 and 2.
bool PushedParamConverter::CopierPutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target)
{
    if (CheckAndCanonicalizeLengthIndicator(in_data, in_length, m_encoding, io_target))
        return true;
    CheckWidePiece(in_data, in_length);
    SqlData& data = TargetData();
    const unsigned char* next = static_cast<const unsigned char*>(in_data);
    std::uint64_t remaining = static_cast<std::uint64_t>(in_length);
    const std::uint64_t chunk = ChunkFor(remaining);
    data.SetLength(static_cast<unsigned int>(chunk));
    // The body runs once even for an empty piece, so an empty value still reaches the target. The
    // chunk size is 0 only in that case, and then nothing remains, so the loop ends.
    do
    {
        const std::uint64_t piece = std::min(remaining, chunk);
        if (piece != data.GetLength())
            data.SetLength(static_cast<unsigned int>(piece));
        if (piece)
            std::memcpy(data.GetBuffer(), next, piece);
        HandOn(io_target);
        next += piece;
        remaining -= piece;
    } while (remaining > 0);
    return false;
}

// Pieces may be cut anywhere, so three buffers hold what is incomplete: m_unitCarry the bytes of a
// cut code unit, m_hexHead the first units until the prefix is decided, and m_carry a digit that
// waits for its partner. Only whole code units pass from here to TakeHexUnits.
bool PushedParamConverter::StringToBinaryPutData(const void* in_data, std::int64_t in_length,
                                                 ConversionTarget& io_target)
{
    if (CheckAndCanonicalizeLengthIndicator(in_data, in_length, m_encoding, io_target))
        return true;
    const std::size_t codeUnit = m_textBytesPerOutputByte / 2;
    const unsigned char* next = static_cast<const unsigned char*>(in_data);
    std::size_t remaining = static_cast<std::size_t>(in_length);
    if (!m_unitCarry.empty())
    {
        // Complete the code unit cut at the end of the last piece.
        const std::size_t take = std::min(codeUnit - m_unitCarry.size(), remaining);
        m_unitCarry.insert(m_unitCarry.end(), next, next + take);
        next += take;
        remaining -= take;
        // The piece was too short even to complete the unit; what it had is now in the carry.
        if (m_unitCarry.size() < codeUnit)
            return false;
        // Moved to a local buffer so that the carry is already empty if the conversion throws.
        const std::vector<unsigned char> unit = std::move(m_unitCarry);
        m_unitCarry.clear();
        TakeHexUnits(unit.data(), codeUnit, io_target);
    }
    // With two-byte units, 7 bytes give 6 to convert now and 1 to keep for the next piece.
    const std::size_t whole = remaining - remaining % codeUnit;
    TakeHexUnits(next, whole, io_target);
    m_unitCarry.assign(next + whole, next + remaining);
    return false;
}

void PushedParamConverter::TakeHexUnits(const unsigned char* in_text, std::size_t in_length,
                                        ConversionTarget& io_target)
{
    if (!m_hexPrefixDecided)
    {
        const std::size_t codeUnit = m_textBytesPerOutputByte / 2;
        // Three units, because a prefix counts only when something follows it.
        const std::size_t headBytes = 3 * codeUnit;
        if (m_hexHead.empty() && in_length >= headBytes)
        {
            // The first piece holds the three units: decided in place.
            m_hexPrefixDecided = true;
            if (StartsWithHexPrefix(in_text))
            {
                in_text += 2 * codeUnit;
                in_length -= 2 * codeUnit;
            }
        }
        else
        {
            // Collects the units across pieces. For "0" and then "xAB" the head becomes "0xA";
            // DecideHexPrefix drops the prefix and feeds "A", and the remaining "B" completes the
            // byte 0xAB.
            const std::size_t take = std::min(headBytes - m_hexHead.size(), in_length);
            m_hexHead.insert(m_hexHead.end(), in_text, in_text + take);
            in_text += take;
            in_length -= take;
            if (m_hexHead.size() < headBytes)
                return;
            DecideHexPrefix(io_target);
        }
    }
    TakeHexDigitsAndBlanks(in_text, in_length, io_target);
}

void PushedParamConverter::DecideHexPrefix(ConversionTarget& io_target)
{
    const std::size_t codeUnit = m_textBytesPerOutputByte / 2;
    m_hexPrefixDecided = true;
    const std::vector<unsigned char> head = std::move(m_hexHead);
    m_hexHead.clear();
    // With fewer than three units nothing is skipped, so a lone "0x" is read as digits and refused
    // at the "x".
    const std::size_t skipped = head.size() >= 3 * codeUnit && StartsWithHexPrefix(head.data()) ? 2 * codeUnit : 0;
    TakeHexDigitsAndBlanks(head.data() + skipped, head.size() - skipped, io_target);
}

// Reads two code units, so the caller must have made sure that they are there.
bool PushedParamConverter::StartsWithHexPrefix(const unsigned char* in_text) const
{
    const std::size_t codeUnit = m_textBytesPerOutputByte / 2;
    return IsHexTextUnit(in_text, '0') &&
           (IsHexTextUnit(in_text + codeUnit, 'x') || IsHexTextUnit(in_text + codeUnit, 'X'));
}

void PushedParamConverter::TakeHexDigitsAndBlanks(const unsigned char* in_text, std::size_t in_length,
                                                  ConversionTarget& io_target)
{
    const std::size_t codeUnit = m_textBytesPerOutputByte / 2;
    std::size_t digits = 0;
    if (!m_hexBlankSeen)
    {
        while (digits < in_length && IsHexDigit(CodeUnitValue(in_text + digits, codeUnit, m_encoding)))
            digits += codeUnit;
        // Fed before the character that stopped the scan is judged, because m_carry then shows
        // whether the digits pair up. "AB " is accepted, while "ABC " leaves "C" waiting and is
        // refused.
        FeedHexDigits(in_text, digits, io_target);
        if (digits == in_length)
            return;
        // A blank ends the digits, which must pair up; anything else is no hexadecimal text.
        if (!IsHexTextUnit(in_text + digits, ' ') || !m_carry.empty())
            ThrowWithCoord(DIAG_INVALID_CHAR_VAL_FOR_CAST, SUPPORT_ERROR, Msg::Support::InvalidCharValForCast);
        // Remembered across pieces: a later piece skips the digit scan, and the loop below checks
        // it from its first unit.
        m_hexBlankSeen = true;
    }
    for (std::size_t at = digits; at < in_length; at += codeUnit)
    {
        // After the blank that ended the digits only blanks may come: what follows would be dropped.
        if (!IsHexTextUnit(in_text + at, ' '))
            ThrowWithCoord(DIAG_INVALID_CHAR_VAL_FOR_CAST, SUPPORT_ERROR, Msg::Support::InvalidCharValForCast);
    }
}

void PushedParamConverter::FeedHexDigits(const unsigned char* in_text, std::size_t in_length,
                                         ConversionTarget& io_target)
{
    const std::size_t unit = m_textBytesPerOutputByte;
    // Digits arrive here as whole code units, so the carry holds either nothing or exactly one
    // digit.
    if (!m_carry.empty())
    {
        // Complete the output byte whose first digit ended the last run.
        const std::size_t take = std::min(unit - m_carry.size(), in_length);
        m_carry.insert(m_carry.end(), in_text, in_text + take);
        in_text += take;
        in_length -= take;
        if (m_carry.size() < unit)
            return;
        ConvertHexRound(m_carry.data(), unit, io_target);
        // Cleared only after the conversion, which reads its text from this buffer.
        m_carry.clear();
    }
    // Rounds of whole units: every round is a whole number of output bytes, at most a chunk of them.
    const std::size_t whole = in_length - in_length % unit;
    // A limit of 4096 output bytes with UTF-16 text gives rounds of 16384 text bytes. Without a
    // limit one round takes everything; when there is nothing to take, the round is 0 but the loop
    // does not start.
    const std::size_t round = m_maxChunkSize ? std::size_t{m_maxChunkSize} * unit : whole;
    for (std::size_t done = 0; done < whole; done += round)
        ConvertHexRound(in_text + done, std::min(round, whole - done), io_target);
    m_carry.assign(in_text + whole, in_text + in_length);
}

bool PushedParamConverter::IsHexTextUnit(const unsigned char* in_unit, char in_character) const
{
    const std::size_t codeUnit = m_textBytesPerOutputByte / 2;
    return static_cast<unsigned char>(in_character) == CodeUnitValue(in_unit, codeUnit, m_encoding);
}

void PushedParamConverter::ConvertHexRound(const unsigned char* in_text, std::size_t in_length,
                                           ConversionTarget& io_target)
{
    SqlCData& cData = CDataSlot(m_context->coord.ParameterNumber);
    cData.SetBuffer(const_cast<unsigned char*>(in_text));
    // The buffer is this round's text and not an array of application rows, so the value starts at
    // its first byte.
    cData.SetOffset(0);
    const std::int64_t length = static_cast<std::int64_t>(in_length);
    // The result is not tested: false stands for a data-at-execution length, as WholeValuePutData
    // treats it, and the length here is a positive count of bytes.
    m_valueConverter.ConvertInputParamValue(&length, &length, cData, static_cast<long>(m_context->coord.ParameterSet),
                                            m_context->coord.ParameterNumber, *m_context->source);
    HandOn(io_target);
}

bool PushedParamConverter::StringPutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target)
{
    if (CheckAndCanonicalizeLengthIndicator(in_data, in_length, m_encoding, io_target))
        return true;
    CheckWidePiece(in_data, in_length);
    m_stream->SetSource(static_cast<const unsigned char*>(in_data), static_cast<long>(in_length));
    const EncodingType target = TargetData().GetMetadata()->GetEncoding();
    // Sized for the largest output the piece can give, then capped by ChunkFor. The extra source
    // byte keeps the estimate from being made for zero bytes when the piece is empty.
    const std::uint64_t chunk = ChunkFor(
        EncodingInfo::DoGetMaxBytesAfterConversion(static_cast<std::uint64_t>(in_length) + 1, m_encoding, target));
    // The value goes on: a character cut at the end of the piece waits for the next piece.
    DrainStream(false, chunk, io_target);
    return false;
}

void PushedParamConverter::DrainStream(bool in_final, std::uint64_t in_chunk, ConversionTarget& io_target)
{
    SqlData& data = TargetData();
    // PutData changes the state only after this call, so STRING_AWAITING still marks the first
    // piece of a value.
    const bool firstPiece = STRING_AWAITING == m_state;
    bool handedOn = false;
    for (;;)
    {
        // The length is set back to a full chunk in each round, since the previous round cut it to
        // the bytes written; the buffer is asked for again after that.
        data.SetLength(static_cast<unsigned int>(in_chunk));
        m_stream->SetTarget(data.GetBuffer(), static_cast<long>(in_chunk));
        std::uint32_t written = m_stream->Convert(in_final);
        const bool needSource = WSTREAM_NEED_SOURCE == written;
        // When the source runs out, Convert returns a marker in place of a count, so the bytes
        // written before that point are asked for separately.
        if (needSource)
            written = m_stream->GetBytesWritten();
        // Every value hands on at least one chunk, an empty one for an empty value.
        if (written || (firstPiece && !handedOn))
        {
            data.SetLength(written);
            HandOn(io_target);
            handedOn = true;
        }
        // Otherwise the chunk was full while output remained, and another round takes the rest.
        if (needSource || !m_stream->HasTargetDataLeft())
            return;
    }
}

// Throws when converted output was never collected. The kinds without a stream have a null
// m_stream and pass.
void PushedParamConverter::OnConversionComplete()
{
    if (m_stream && m_stream->HasTargetDataLeft())
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::FlushFailed));
}

bool PushedParamConverter::JoinPiece(const void* in_data, std::int64_t in_length)
{
    // A NULL is left to the caller. An empty text with a valid pointer is no NULL: it adds no
    // bytes but returns true, so the value ends as an empty text.
    if (SQL_NULL_DATA == in_length || (!in_data && 0 == in_length))
        return false;
    if (!in_data)
        ParamValueConverter::ThrowInvalidUseOfNullPointerException(static_cast<long>(m_context->coord.ParameterSet),
                                                                   m_context->coord.ParameterNumber);
    if (SQL_NTS == in_length)
        in_length = static_cast<std::int64_t>(EncodingInfo::GetNullTerminatedStringLength(in_data, m_encoding));
    else if (in_length < 0)
        ThrowWithCoord(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen);
    const unsigned char* bytes = static_cast<const unsigned char*>(in_data);
    m_joined.insert(m_joined.end(), bytes, bytes + in_length);
    return true;
}

void PushedParamConverter::WholeValuePutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target)
{
    const unsigned short param = m_context->coord.ParameterNumber;
    SqlCData& cData = CDataSlot(param);
    cData.SetBuffer(const_cast<void*>(in_data));
    cData.SetOffset(0);
    const std::int64_t length = in_length;
    const long row = static_cast<long>(m_context->coord.ParameterSet);
    // Drops a warning left from an earlier value, so that the one posted below can only come from
    // this conversion.
    m_pendingWarning.reset();
    if (!m_valueConverter.ConvertInputParamValue(&length, &length, cData, row, param, *m_context->source,
                                                 &m_pendingWarning))
    {
        // A data-at-execution length is no length of a piece.
        ThrowWithCoord(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen);
    }
    SqlData& data = TargetData();
    // The target runs before the warning is looked at, which gives it the chance to take the
    // warning for a later execution.
    if (!m_context->discard)
        io_target.Process(&data);
    // A warning the target did not keep for the execution (TakePendingWarning) is this call's own.
    if (m_pendingWarning)
    {
        // Moved out before posting, so the member is empty even if posting throws.
        const std::unique_ptr<ConversionResult> warning = std::move(m_pendingWarning);
        m_valueConverter.PostConversionResult(*warning, row, param);
    }
    // Checked after the hand-over, so a value that is too long has already reached the target when
    // the error is raised. With a one-byte encoding and a column size of 5, the text "123456" has
    // 6 bytes and is refused.
    if (BOUNDED_WHOLE_VALUE_CONVERTER == m_kind && !data.IsNull() && data.GetLength() > m_byteLimit)
        ThrowWithCoord(DIAG_STR_RIGHT_TRUNC_ERR, SUPPORT_ERROR, Msg::Support::StrRightTruncErr);
}
} // namespace ODBC
} // namespace Ovrin
