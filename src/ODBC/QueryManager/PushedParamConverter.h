// PushedParamConverter: checks and converts the SQLPutData pieces of one data-at-execution value at a time and hands
// the converted data, in chunks of at most the driver's push chunk size, to a conversion target.
#pragma once

#include "ODBC/QueryManager/ParamValueConverter.h"
#include "ODBC/QueryManager/PushedParamCoord.h"
#include "ODBC/QueryManager/WideTextCheck.h"
#include "Support/DiagState.h"
#include "Support/EncodingType.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class IWStreamConverter;
class IWarningListener;
class SqlCData;
class SqlCTypeMetadataFactory;
class SqlData;
class SqlTypeMetadata;
class TypeConversionInfo;
} // namespace Support

namespace ODBC
{
class AppDescriptor;
class ImplParamDescriptor;
class ParameterSets;
class PushParamSource;
class IQueryStatement;

/// One per execution, used under the statement's lock and the APD's and IPD's descriptor locks. After a failing
/// piece the converter keeps its state; the execution drops itself on such errors.
class PushedParamConverter
{
public:
    /// Where converted data goes: the DSI executor (pushed values) or the cache of pre-converted values.
    class ConversionTarget
    {
    public:
        virtual ~ConversionTarget();

        /// One converted chunk or whole value; null stands for the default value (SQL_DEFAULT_PARAM).
        virtual void Process(Support::SqlData* in_data) = 0;
    };

    /// The five converter kinds.
    enum Kind : std::uint8_t
    {
        STREAMING_COPIER,             // bytes copied unchanged
        STRING_TO_BINARY_CONVERTER,   // character C data to a binary SQL type (hexadecimal text)
        STREAMING_STRING_CONVERTER,   // character C data to a character SQL type of another encoding
        WHOLE_VALUE_CONVERTER,        // any C data to a SQL type that is neither character nor binary
        BOUNDED_WHOLE_VALUE_CONVERTER // non-character C data (not SQL_C_BINARY) to a character or binary SQL type
    };

    /// The state of the open value; each kind has its own numbers.
    enum State : std::uint8_t
    {
        COPIER_AWAITING = 0,
        COPIER_RECEIVING = 1,
        COPIER_CLOSED = 2, // by NULL or the default value
        STRING_TO_BINARY_AWAITING = 3,
        STRING_TO_BINARY_RECEIVING = 4,
        STRING_TO_BINARY_CLOSED = 5,
        STRING_AWAITING = 6,
        STRING_RECEIVING = 7,
        STRING_CLOSED = 8,
        WHOLE_AWAITING = 9,
        WHOLE_RECEIVED = 10, // a value of any kind received
        BOUNDED_WHOLE_AWAITING = 11,
        BOUNDED_WHOLE_RECEIVED = 12,
        WHOLE_JOINING = 13 // character data converted whole: its pieces are joined until it ends
    };

    /// Over the statement's diagnostics, APD and IPD and the type services of its DSI connection; chunks of at most
    /// the driver's push chunk size (driver property 8; 0 means no limit).
    explicit PushedParamConverter(IQueryStatement& in_statement);

    /// The same with a chunk size of its own (0: no limit).
    PushedParamConverter(IQueryStatement& in_statement, std::uint32_t in_maxChunkSize);
    ~PushedParamConverter();

    PushedParamConverter(const PushedParamConverter&) = delete;
    PushedParamConverter& operator=(const PushedParamConverter&) = delete;

    /// Drops the per-parameter entries (C data slots and parameter sources) beyond n, which otherwise grow at their
    /// first use, and resets the value converter; the open value is closed.
    void Reset(unsigned short in_numParams);

    /// Opens the value at the coordinate, whose APD record is positioned on the application row the parameter sets
    /// give for its DSI set; a discarded value is converted and checked but never handed to a target. The value open
    /// before is finished first (FinishPushedParam without a target: only a value that ends cut can still fail here).
    /// 07006 when the APD record's C type cannot become the IPD record's SQL type.
    void OnNewPushedParam(const PushedParamCoord& in_coord, const ParameterSets& in_parameterSets, bool in_discard);

    /// One SQLPutData piece of the open value: the piece rules (HY020 after NULL or the default value, HY019 for a
    /// second piece of a value converted whole, HY009, HY090, 22001 over the byte limit across pieces) and the
    /// conversion into chunks handed to the target. Character data for a SQL type that is neither character nor
    /// binary is converted whole too, but from all of its pieces joined: it goes to the target when the value ends.
    void PutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target);

    /// Ends the open value (the application moved on with SQLParamData): text re-encoded across pieces is flushed to
    /// the target, hexadecimal text that ends with an odd digit (or a cut code unit) fails with 22018, and joined
    /// pieces are converted (their conversion's failures). Does nothing for a value that is not receiving pieces.
    void FinishPushedParam(ConversionTarget& io_target);

    bool HasOpenValue() const { return m_context.has_value(); }
    const PushedParamCoord& GetCoord() const;
    Kind GetKind() const { return m_kind; }
    State GetState() const { return m_state; }

    /// Whether the open value has received data (states 1, 2, 4, 5, 7, 8, 10, 12 and 13).
    bool HasReceivedData() const;

    /// The parameter's source (made from its IPD record on first need), whose SqlData holds the chunks.
    PushParamSource& GetParamSource(unsigned short in_param);

    /// The converter of whole values and hexadecimal rounds.
    ParamValueConverter& GetValueConverter() { return m_valueConverter; }

    /// The warning of the whole value being handed to the target (inside ConversionTarget::Process), for a target
    /// that keeps the value for the execution: the execution posts it as it posts a bound value's. A warning no
    /// target takes is posted by the SQLPutData that converted the value. Null when there is none.
    std::unique_ptr<Support::ConversionResult> TakePendingWarning();

    /// The byte limit of a value of the parameter's SQL type: column size times the code-unit size of a character
    /// type's encoding; without a column size (or on overflow) the largest multiple of that unit below 2^64.
    static std::uint64_t GetByteLimit(const Support::SqlTypeMetadata& in_metadata);

private:
    struct Context
    {
        PushParamSource* source;             // the parameter's source
        PushedParamCoord coord;              // the open coordinate
        Support::IWarningListener* listener; // the statement's diagnostics
        bool discard;                        // convert and check, never hand to the target
    };

    /// Closes the open value and forgets the kind's per-value data.
    void Close();

    /// The kind's state numbers.
    static State AwaitingState(Kind in_kind);
    bool IsReceivingState() const;

    /// The length rules of the streamed kinds: true when the piece was NULL (handed on unless discarding).
    bool CheckAndCanonicalizeLengthIndicator(const void* in_data, std::int64_t& io_length,
                                             Support::EncodingType in_encoding, ConversionTarget& io_target);

    /// Counts converted bytes of the value; 22001 beyond the byte limit.
    void AddConvertedBytes(std::uint64_t in_count);

    /// Hands the target SqlData to the target unless discarding, then counts its bytes.
    void HandOn(ConversionTarget& io_target);

    /// The wide-text check of a streamed piece, and of the value's end: 22018 for text that is no UTF-16 (UTF-32).
    void CheckWidePiece(const void* in_data, std::int64_t in_length);
    void CheckWideEnd();

    /// The kinds' piece conversions; true when the piece was NULL.
    bool CopierPutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target);
    bool StringToBinaryPutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target);
    bool StringPutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target);
    void WholeValuePutData(const void* in_data, std::int64_t in_length, ConversionTarget& io_target);

    /// Appends a piece of a joined value (the length rules of the streamed kinds, in the C encoding); false for a
    /// NULL piece, which is left to the whole-value conversion.
    bool JoinPiece(const void* in_data, std::int64_t in_length);

    /// Whole code units of hexadecimal text, as the bound reader reads a text: the value's first three decide
    /// whether a "0x" prefix is there (held until then), then digits, then only blanks (22018 for anything else).
    void TakeHexUnits(const unsigned char* in_text, std::size_t in_length, ConversionTarget& io_target);

    /// The held first code units: a "0x" of a value of three units or more is dropped, the rest read as text.
    void DecideHexPrefix(ConversionTarget& io_target);

    /// Whole code units after the prefix: digits go on in rounds; a blank ends them, after which only blanks may
    /// come; anything else, or an odd digit before the blanks, is 22018.
    void TakeHexDigitsAndBlanks(const unsigned char* in_text, std::size_t in_length, ConversionTarget& io_target);

    /// Whole code units that are all digits, in rounds of whole output bytes (an odd digit waits for its pair).
    void FeedHexDigits(const unsigned char* in_text, std::size_t in_length, ConversionTarget& io_target);

    /// Whether the text's first two code units are "0x" or "0X".
    bool StartsWithHexPrefix(const unsigned char* in_text) const;

    /// Whether the code unit at in_unit of the C encoding is the ASCII character.
    bool IsHexTextUnit(const unsigned char* in_unit, char in_character) const;

    /// One round of whole hexadecimal units through the value converter.
    void ConvertHexRound(const unsigned char* in_text, std::size_t in_length, ConversionTarget& io_target);

    /// Converts the stream converter's pending output into chunks; with in_final the source is complete.
    void DrainStream(bool in_final, std::uint64_t in_chunk, ConversionTarget& io_target);

    /// The stream converter's pending output is gone, else ODBCInternalException "FlushFailed".
    void OnConversionComplete();

    /// The chunk size for a piece of n bytes that needs at most in_needed bytes of output.
    std::uint64_t ChunkFor(std::uint64_t in_needed) const;

    Support::SqlData& TargetData();
    Support::SqlCData& CDataSlot(unsigned short in_param);
    /// Throws an ErrorException with the open coordinate as row and column.
    [[noreturn]] void ThrowWithCoord(Support::DiagState in_diagState, int in_component,
                                     const Support::ovrin_wstring& in_key) const;

    Support::IWarningListener& m_diagnostics;
    AppDescriptor& m_apd;
    ImplParamDescriptor& m_ipd;
    Support::SqlCTypeMetadataFactory& m_cMetadataFactory;
    Support::TypeConversionInfo& m_conversionInfo;
    const std::uint32_t m_maxChunkSize; // 0: no limit
    std::map<std::pair<Support::EncodingType, Support::EncodingType>, std::unique_ptr<Support::IWStreamConverter>>
        m_streamConverters;                                  // per encoding pair, re-initialised between values
    std::vector<std::unique_ptr<Support::SqlCData>> m_cData; // slot p-1, made on first need
    ParamValueConverter m_valueConverter;
    std::vector<std::unique_ptr<PushParamSource>> m_sources; // slot p-1, made on first need
    std::optional<Context> m_context;
    Kind m_kind;
    State m_state;

    // The open value's kind data.
    std::uint64_t m_byteLimit;              // of the streamed and bounded kinds
    std::uint64_t m_convertedBytes;         // across the pieces of the value
    Support::EncodingType m_encoding;       // NTS measuring (copier), the text (string kinds)
    Support::IWStreamConverter* m_stream;   // the string kind's, from the cache
    std::vector<unsigned char> m_carry;     // hexadecimal text of a cut output byte (an odd digit), for the next
    std::uint32_t m_textBytesPerOutputByte; // two code units of the C encoding
    std::vector<unsigned char> m_unitCarry; // bytes of a code unit cut at the end of the last piece
    std::vector<unsigned char> m_hexHead;   // the value's first code units, until its "0x" prefix is decided
    bool m_hexPrefixDecided;                // the prefix is gone or was none
    bool m_hexBlankSeen;                    // a blank ended the digits: only blanks may follow
    std::optional<WideTextCheck> m_wideCheck; // wide text streamed into a character type: its pieces are checked
    bool m_joinsPieces;                       // the whole value is character data (WHOLE_VALUE_CONVERTER)
    std::vector<unsigned char> m_joined;    // its pieces so far
    std::unique_ptr<Support::ConversionResult> m_pendingWarning; // of the whole value being handed to the target
};
} // namespace ODBC
} // namespace Ovrin
