// Fuzz target tdw_bulk_cells: the bulk loop over the built cells (the character rows' identity copies, optimised pairs
// and general path, chosen from two fuzzed encodings; the cells of the character rows into typed C buffers, of the
// BIT row and of the binary rows, with a fuzzed source encoding and leading precision; every cell of the interval
// rows over native value images, with fuzzed precisions of column and binding, the binding's scale, the padding flag
// and the driver manager's encoding; and the driver's integer, exact-numeric (of numeric and money columns), floating,
// date-time and GUID cells, which parse the server's text, today's date read from a fixed clock) with fuzzed segment
// kinds, NULL marks, bytes, capacities and strides. Each row must be what the single-value converter of the same
// descriptions gives (bytes, length, result, or the same exception at the same row; an interval cell without a buffer
// too; for a text a driver cell refuses, that exception posted for the row with nothing written); nothing may be
// written past a row's capacity or without a buffer.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextParse.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/NumberConversionInvalidDataException.h"
#include "Support/ForwardingWarningListener.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/IBulkConversionListener.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/TextParseFailure.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "../ExpectedFailures.h"
#include "BulkIntervalCells.h"
#include "BulkTypedCells.h"
#include "ConversionFuzzSupport.h"

#include <sqlext.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using namespace OvrinFuzz::BulkCells;

/// The encodings of the character paths, and any code of the table (or past it) from the input.
EncodingType PickEncoding(std::uint8_t in_byte)
{
    static const EncodingType PATHS[] = {ENC_UTF_8,    ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE,
                                         ENC_UTF_32BE, ENC_LATIN1,   ENC_CP1252,   ENC_US_ASCII,
                                         ENC_IBM_5348, ENC_CP1253,   ENC_IBM_1253, ENC_CESU_8};
    constexpr std::uint8_t COUNT = sizeof(PATHS) / sizeof(PATHS[0]);
    return in_byte < 8 * COUNT ? PATHS[in_byte % COUNT] : static_cast<EncodingType>(in_byte % 142);
}

/// A failure the character paths may raise for the bytes: the fast routines' bad input or their odd UTF-16 length,
/// an encoding without a converter, a code past the encoding table (which no description holds); and the interval
/// literal reader's, for a text with an apostrophe whose number is read as a precision beyond 32 bits.
bool Expected(const std::exception& in_error)
{
    return OvrinFuzz::IsError<ErrorException>(in_error, "ICUBadInputErr") ||
           OvrinFuzz::IsError<NumberConversionOutOfRangeException>(in_error, "StrToNumConvFailedOverflow") ||
           OvrinFuzz::IsAssertion(in_error, "GetEncoding", "ICUUtils.cpp", "ENC_MAX >= in_encType") ||
           OvrinFuzz::IsError<ErrorException>(in_error, "ICUCreateUConverterErr") ||
           (typeid(in_error) == typeid(Ovrin::ToolsCheck::AssertionFailure) &&
            0 == std::string(in_error.what()).rfind("Assertion Failed at DoSiconvConvert:", 0) &&
            std::string(in_error.what()).find("returned unexpected result") != std::string::npos);
}

/// The text of an exception, to compare two.
std::string Describe(const std::exception& in_error)
{
    if (const auto* error = dynamic_cast<const ErrorException*>(&in_error))
        return error->GetMessageKeyOrText().GetAsUTF8();
    return in_error.what();
}

/// An error as a refused text's result carries it: SQLSTATE, key and parameters.
std::string DescribeError(const ErrorException& in_error)
{
    std::string text = in_error.HasCustomState() ? std::string(in_error.GetCustomState().c_str())
                                                 : std::string(GetSQLStateText(in_error.GetStateKey()));
    text += " " + in_error.GetMessageKeyOrText().GetAsUTF8();
    for (const ovrin_wstring& parameter : in_error.GetMessageParams())
        text += "|" + parameter.GetAsUTF8();
    return text;
}

/// The padding flag of an interval cell's build; every other option false.
struct PaddingFlag : IConversionFlagsSource
{
    bool ShouldNumericToStringKeepLeadingZero() const override { return false; }
    bool ShouldNumericToStringTruncateZero() const override { return false; }
    bool IsPaddingIntervalLeadingField() const override { return pad; }
    bool IsKeepTimestampZeroFraction() const override { return false; }
    bool IsKeepTimeZeroFraction() const override { return false; }
    bool pad = false;
};

/// Takes every diagnostic and keeps none (the single-value converter's factory wants a listener).
class SilentWarnings : public ForwardingWarningListener
{
public:
    const std::string& GetLocale() const override { return m_locale; }
    void SetLocale(const std::string&) override {}

protected:
    void Post(const WarningListenerPost&) override {}
    void PostException(const ErrorException&, bool, const DiagState*, const SQLState*) override {}

private:
    std::string m_locale = "en-US";
};

/// The failures of the driver's text parse, each a refused row's error (SQLGetData's read raises them): an integer
/// beyond its type or a '-' before an unsigned one; a numeric or money text that is no number; a text that is no date,
/// time, timestamp or GUID, or a date or timestamp of a year beyond its structure's.
bool ExpectedOfText(const std::exception& in_error)
{
    using Ovrin::Support::NumberConversionOutOfRangeException;
    return OvrinFuzz::IsError<NumberConversionOutOfRangeException>(in_error, "StrToNumConvFailedOverflow") ||
           OvrinFuzz::IsError<NumberConversionOutOfRangeException>(in_error, "StrToNumConvFailedUnderflow") ||
           OvrinFuzz::IsError<NumberConversionOutOfRangeException>(in_error, "StrToNumConvFailedUnsigned") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "TDWNumericStringError") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "TDWNumericOutOfRangeError") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidDateFormat") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidDateValue") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidTimeFormat") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidTimeValue") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidTimestampFormat") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidTimestampValue") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "InvalidGuidValue") ||
           OvrinFuzz::IsError<Ovrin::Support::SupportException>(in_error, "DatetimeFieldOverflow");
}

class CountingListener : public IBulkConversionListener
{
public:
    void Post(const ConversionResult& in_result) override
    {
        last[row] = in_result.GetConversionState();
        if (const auto* failure = dynamic_cast<const TextParseFailure*>(&in_result))
            refused[row] = DescribeError(failure->GetError());
    }
    unsigned long& GetRowNumberSource() const override { return row; }
    void RegisterRowNumberSource(unsigned long& in_row) override { row = in_row; }
    void Reset() override { last.clear(); }

    mutable unsigned long row = 1;
    std::vector<int> last = std::vector<int>(64, -1);                // by row: the last state posted
    std::vector<std::string> refused = std::vector<std::string>(64); // by row: the refused text's error
};

/// What the single-value converter of the descriptions gives for one value.
struct SingleValue
{
    std::vector<unsigned char> bytes;
    long length = 0;
    int state = -1;
    std::string thrown;
    std::string error; // the thrown error as a refused text's result carries it
};

class Harness
{
public:
    Harness()
        : m_sqlFactory(ENC_UTF_8, ENC_UTF_16LE), m_source(m_sqlFactory.CreateNewSqlTypeMetadata(SQL_WVARCHAR)),
          m_char(m_cTypes.CreateNewSqlCTypeMetadata(SQL_C_CHAR)),
          m_wchar(m_cTypes.CreateNewSqlCTypeMetadata(SQL_C_WCHAR))
    {
    }

    /// The binding of the input: C CHAR or C WCHAR, its encoding and octet length.
    void Bind(bool in_wide, EncodingType in_encoding, long in_capacity)
    {
        m_source = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_WVARCHAR);
        m_cell = nullptr;
        m_interval = nullptr;
        m_textCell = nullptr;
        m_target = in_wide ? m_wchar.Get() : m_char.Get();
        m_target->SetEncoding(in_encoding);
        m_target->SetOctetLength(in_capacity);
    }

    /// The binding of a typed cell: its C type with the octet length and leading precision given.
    void BindTyped(const TypedCell& in_cell, long in_capacity, int in_leadingPrecision)
    {
        m_source = m_sqlFactory.CreateNewSqlTypeMetadata(in_cell.sqlCode);
        m_cell = &in_cell;
        m_interval = nullptr;
        m_textCell = nullptr;
        const short code = TypeConversionInfo::GetSqlTypeForTDWType(in_cell.cType);
        m_typed = m_cTypes.CreateNewSqlCTypeMetadata(0 == code ? SQL_C_CHAR : code);
        m_typed->SetTDWType(in_cell.cType);
        m_typed->SetOctetLength(in_capacity);
        m_typed->SetIntervalPrecision(in_leadingPrecision);
        m_target = m_typed.Get();
    }

    /// The binding of an interval cell from the header: the row (byte 0), its cell (byte 1), the column's leading and
    /// seconds precisions (byte 6), the binding's leading and seconds precisions (byte 7), its scale and the padding
    /// flag (byte 8) and the driver manager's encoding (byte 9); the binding's octet length as given.
    void BindInterval(const std::uint8_t* in_header, long in_capacity)
    {
        const TDWType sqlType = static_cast<TDWType>(TDW_SQL_INTERVAL_DAY + in_header[0] % 13);
        std::vector<TDWType> cTypes;
        for (int c = 0; c < Ovrin::DSI::SQL_TO_C_BULK_COLUMN_COUNT; ++c)
        {
            if (Ovrin::DSI::HasSqlToCBulkCell(sqlType, static_cast<TDWType>(c)))
                cTypes.push_back(static_cast<TDWType>(c));
        }
        const TDWType cType = cTypes[in_header[1] % cTypes.size()];
        m_source = m_sqlFactory.CreateNewSqlTypeMetadata(GetIntervalKindForTDWType(sqlType)->odbcCode);
        m_source->SetIntervalPrecision(in_header[6] % 10);
        m_source->SetPrecision(static_cast<std::int16_t>(in_header[6] / 10 % 10));
        const short code = TypeConversionInfo::GetSqlTypeForTDWType(cType);
        m_typed = m_cTypes.CreateNewSqlCTypeMetadata(0 == code ? SQL_C_CHAR : code);
        m_typed->SetTDWType(cType);
        m_typed->SetOctetLength(in_capacity);
        m_typed->SetIntervalPrecision(in_header[7] % 12);
        m_typed->SetPrecision(static_cast<std::int16_t>(in_header[7] / 12 % 13 - 1));
        m_typed->SetScale(static_cast<std::int16_t>(in_header[8] % 24 - 4));
        m_flags.pad = 0 != (in_header[8] & 0x80);
        static const EncodingType WIDE[] = {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE,
                                            ENC_UTF_32BE, ENC_UTF_8,    ENC_LATIN1};
        ovrin_wstring::s_driverManagerEncoding = WIDE[in_header[9] % std::size(WIDE)];
        m_cell = nullptr;
        m_interval = &OvrinFuzz::INTERVAL_BULK_CELLS[sqlType - TDW_SQL_INTERVAL_DAY][cType];
        m_textCell = nullptr;
        m_target = m_typed.Get();
    }

    /// The binding of a driver cell: its C type with the octet length, leading precision and precision given; the
    /// column a money column (server type 790) when asked.
    void BindText(const TextCell& in_cell, long in_capacity, int in_leadingPrecision, short in_precision, bool in_money)
    {
        m_source = m_sqlFactory.CreateNewSqlTypeMetadata(in_cell.sqlCode, in_cell.isUnsigned);
        if (in_money)
            m_source->SetDataSourceType(790);
        m_cell = nullptr;
        m_interval = nullptr;
        m_textCell = &in_cell;
        const short code = TypeConversionInfo::GetSqlTypeForTDWType(in_cell.cType);
        m_typed = m_cTypes.CreateNewSqlCTypeMetadata(code);
        m_typed->SetTDWType(in_cell.cType);
        m_typed->SetOctetLength(in_capacity);
        m_typed->SetIntervalPrecision(in_leadingPrecision);
        m_typed->SetPrecision(in_precision);
        m_target = m_typed.Get();
    }

    /// The column's fraction digits, for the time and timestamp cells.
    void SetColumnPrecision(short in_precision) { m_source->SetPrecision(in_precision); }

    /// The bulk converter of the binding.
    AutoPtr<ISqlToCBulkConverter> MakeBulk()
    {
        if (m_interval)
            return m_interval->make(*m_source, *m_target, &m_flags);
        if (m_textCell)
            return m_textCell->make(*m_source, *m_target);
        return m_cell ? m_cell->make(*m_source, *m_target)
                      : MakeCharacterToCharacterBulkConverter(*m_source, *m_target);
    }

    /// The driver's single-value converter on the text as SQLGetData reads a cell of the column (a money column's
    /// texts as money): every driver cell gives what it gives.
    SingleValue ConvertText(const std::string& in_value, long in_capacity)
    {
        return ConvertTextAsRead(in_value, in_capacity);
    }

    SingleValue ConvertTextAsRead(const std::string& in_value, long in_capacity)
    {
        const SqlCTypeMetadata& binding = *m_target;
        SingleValue outcome;
        const SqlTypeMetadata& source = *m_source;
        AutoPtr<SqlData> value = m_driverValues.CreateNewSqlData(source);
        std::string text = in_value; // outlives the holder's use of it
        auto* holder = dynamic_cast<Ovrin::PostgreSQLODBC::DSCharBaseDataType*>(value.Get());
        OvrinFuzz::Require(nullptr != holder, "a text-backed holder");
        Ovrin::PostgreSQLODBC::VUDServerTextCell::Attach(*holder, source.GetTDWType(), text.data(),
                                                         static_cast<std::uint32_t>(text.size()), false);
        SqlCData target(m_cTypes, binding.GetSqlCType());
        target.GetMetadata()->SetTDWType(binding.GetTDWType());
        target.GetMetadata()->SetOctetLength(in_capacity);
        target.GetMetadata()->SetIntervalPrecision(binding.GetIntervalPrecision());
        target.GetMetadata()->SetPrecision(binding.GetPrecision());
        outcome.bytes.assign(static_cast<std::size_t>(in_capacity > 0 ? in_capacity : 0) + 1, 0xAB);
        target.SetBuffer(outcome.bytes.data());
        target.SetBufferValid(true);
        try
        {
            AutoPtr<ISqlToCConverter> converter =
                m_driverConverters.CreateNewSqlToCConverter(*value, target, &m_warnings);
            AutoPtr<ConversionResult> result(converter->Convert(*value, target));
            outcome.state = result.IsNull() ? -1 : result->GetConversionState();
        }
        catch (const std::exception& e)
        {
            const bool expected =
                ExpectedOfText(e) ||
                (IsApproximateSqlType(source.GetTDWType()) &&
                 OvrinFuzz::IsError<Ovrin::Support::NumberConversionInvalidDataException>(e, "StrToNumConvFailed"));
            if (!expected)
                std::fprintf(stderr, "%s: %s\n", typeid(e).name(), Describe(e).c_str());
            OvrinFuzz::Require(expected, "an expected failure of the driver's single-value converter");
            outcome.thrown = Describe(e);
            if (const auto* error = dynamic_cast<const ErrorException*>(&e))
                outcome.error = DescribeError(*error);
        }
        outcome.length = static_cast<long>(target.GetLength());
        outcome.bytes.pop_back();
        return outcome;
    }

    /// What the single-value converter of the binding gives for one value into a buffer of in_capacity bytes (for an
    /// interval cell without a buffer too, when in_withBuffer is false).
    SingleValue Convert(const std::string& in_value, long in_capacity, bool in_withBuffer = true)
    {
        SingleValue outcome;
        AutoPtr<SqlData> value = m_values.CreateNewSqlData(*m_source);
        value->SetLength(static_cast<unsigned int>(in_value.size()));
        if (!in_value.empty())
            std::memcpy(value->GetBuffer(), in_value.data(), in_value.size());
        SqlCData target(m_cTypes, m_target->GetSqlCType());
        target.GetMetadata()->SetTDWType(m_target->GetTDWType());
        target.GetMetadata()->SetEncoding(m_target->GetEncoding());
        target.GetMetadata()->SetOctetLength(in_capacity);
        target.GetMetadata()->SetIntervalPrecision(m_target->GetIntervalPrecision());
        target.GetMetadata()->SetPrecision(m_target->GetPrecision());
        target.GetMetadata()->SetScale(m_target->GetScale());
        outcome.bytes.assign(static_cast<std::size_t>(in_capacity > 0 ? in_capacity : 0) + 1, 0xAB);
        target.SetBuffer(outcome.bytes.data());
        target.SetBufferValid(in_withBuffer || !m_interval);
        try
        {
            AutoPtr<ISqlToCConverter> converter =
                m_interval ? m_interval->single(*m_source, *target.GetMetadata(), &m_flags)
                : m_cell   ? m_cell->single(*m_source, *target.GetMetadata(), nullptr)
                           : SqlToCIdentCharCvtBuilder(*m_source, *target.GetMetadata(), nullptr);
            AutoPtr<ConversionResult> result(converter->Convert(*value, target));
            outcome.state = result.IsNull() ? -1 : result->GetConversionState();
        }
        catch (const std::exception& e)
        {
            if (!Expected(e))
                std::fprintf(stderr, "%s: %s\n", typeid(e).name(), Describe(e).c_str());
            OvrinFuzz::Require(Expected(e), "an expected failure of the single-value converter");
            outcome.thrown = Describe(e);
        }
        outcome.length = static_cast<long>(target.GetLength());
        outcome.bytes.pop_back();
        return outcome;
    }

    SqlTypeMetadataFactory m_sqlFactory;
    AutoPtr<SqlTypeMetadata> m_source;
    SqlCTypeMetadataFactory m_cTypes;
    AutoPtr<SqlCTypeMetadata> m_char;
    AutoPtr<SqlCTypeMetadata> m_wchar;
    SqlCTypeMetadata* m_target = nullptr;
    AutoPtr<SqlCTypeMetadata> m_typed;
    const TypedCell* m_cell = nullptr;
    const OvrinFuzz::IntervalBulkCell* m_interval = nullptr;
    PaddingFlag m_flags;
    SqlDataFactory m_values;
    const TextCell* m_textCell = nullptr;
    Ovrin::PostgreSQLODBC::VUDSqlDataFactory m_driverValues;
    Ovrin::PostgreSQLODBC::VUDSqlConverterFactory m_driverConverters;
    SilentWarnings m_warnings;
};

/// The rows of the input: a NULL mark or a slice of the bytes that follow the header.
std::vector<std::pair<bool, std::string>> Rows(const std::uint8_t* in_data, std::size_t in_size, std::size_t in_count)
{
    std::vector<std::pair<bool, std::string>> rows;
    std::size_t at = 0;
    for (std::size_t r = 0; r < in_count; ++r)
    {
        const std::uint8_t mark = at < in_size ? in_data[at++] : 0;
        const std::size_t length = std::min<std::size_t>(mark % 48, in_size - at);
        rows.emplace_back(mark >= 224, std::string(reinterpret_cast<const char*>(in_data + at), length));
        at += length;
    }
    return rows;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    OvrinFuzz::InitializeTypeUtilitiesOnce();
    static const bool s_fixedClock = (DateTimeTypesConversion::SetClock([] { return std::time_t{1709236800}; }), true);
    (void)s_fixedClock;
    if (in_size < 6)
        return 0;
    // An interval input sets the driver manager's encoding; every input starts from the process's own.
    static const EncodingType s_driverManagerEncoding = ovrin_wstring::s_driverManagerEncoding;
    ovrin_wstring::s_driverManagerEncoding = s_driverManagerEncoding;
    static Harness s_harness;
    static const long CAPACITIES[] = {-1, INT64_MIN, 0, 1, 2, 3, 4, 5, 7, 8};
    long capacity = in_data[2] < 40 ? CAPACITIES[in_data[2] % 10] : in_data[2] - 40;
    // The row count's byte of 0x40 to 0x7F picks a typed cell by the second byte, with a leading precision of 0 to 3
    // and a source encoding of the table (the character cells' inputs keep their meaning).
    const bool typed = 0x40 == (in_data[5] & 0xC0);
    // A row count's byte of 0x80 to 0x9F picks an interval cell; four more header bytes give its binding.
    const bool interval = 0x80 == (in_data[5] & 0xE0) && in_size >= 10;
    // The row count's byte of 0xA0 to 0xBF picks a driver cell of the text-parsed rows by the second byte, with a
    // leading precision of 0 to 3 and a seconds precision of 0 to 9; an odd first byte maps the texts' bytes into the
    // characters of numbers and money.
    const bool text = 0xA0 == (in_data[5] & 0xE0);
    if (typed)
    {
        s_harness.BindTyped(TYPED_CELLS[in_data[1] % std::size(TYPED_CELLS)], capacity, in_data[4] / 27 % 4);
        capacity = static_cast<long>(s_harness.m_target->GetBufferLength()); // a fixed type's own size
    }
    else if (interval)
    {
        s_harness.BindInterval(in_data, capacity);
        capacity = static_cast<long>(s_harness.m_target->GetBufferLength());
    }
    else if (text)
    {
        const TextCell& cell = TEXT_CELLS[in_data[1] % std::size(TEXT_CELLS)];
        const bool dateTime = SQL_TYPE_TIME == cell.sqlCode || SQL_TYPE_TIMESTAMP == cell.sqlCode;
        // A time or timestamp binding's precision runs from -2 to 11 (outside 0..9 it is clamped), the column's is
        // 0, 3 or 6.
        // Bit 6 of the first byte makes an exact-numeric column a money column.
        s_harness.BindText(cell, capacity, in_data[4] / 27 % 4,
                           static_cast<short>(dateTime ? in_data[0] / 2 % 14 - 2 : in_data[0] / 2 % 10),
                           (SQL_NUMERIC == cell.sqlCode || SQL_DECIMAL == cell.sqlCode) && 0 != (in_data[0] & 0x40));
        if (dateTime)
            s_harness.SetColumnPrecision(static_cast<short>(3 * (in_data[4] / 108 % 3)));
        capacity = static_cast<long>(s_harness.m_target->GetBufferLength());
    }
    else
        s_harness.Bind(0 != in_data[1] % 2, PickEncoding(in_data[1] / 2), capacity);
    if (!text)
    {
        s_harness.m_source->SetEncoding(typed ? static_cast<EncodingType>(PickEncoding(in_data[0]) % 141)
                                              : PickEncoding(in_data[0]));
    }
    const std::uint32_t kinds[] = {COLUMN_SEGMENT_DATA_LENGTH, COLUMN_SEGMENT_FIXED_ROW_SIZE, 0, 3, 0x7FFF, 0x8000};
    const std::uint32_t kind = kinds[in_data[3] % 6];
    const bool withBuffer = 0 != in_data[3] / 6 % 4;
    const long gap = in_data[4] % 9;           // row-wise bytes between one row's capacity and the next row
    const long lengthGap = in_data[4] / 9 % 3; // length words between two rows' words
    const std::size_t header = interval ? 10 : 6;
    std::vector<std::pair<bool, std::string>> rows = Rows(in_data + header, in_size - header, 1 + in_data[5] % 8);
    if (interval)
    {
        for (auto& row : rows)
            row.second.resize(IntervalImageSize(s_harness.m_source->GetTDWType()), '\0'); // a whole value image
    }
    if (typed && TDW_SQL_BIT == s_harness.m_source->GetTDWType())
    {
        for (auto& row : rows)
            row.second = row.second.empty() ? std::string(1, '\0') : row.second.substr(0, 1); // one byte a row
    }
    if (text && 1 == in_data[0] % 2)
    {
        // The characters of the family's texts: numbers, dates and times, GUIDs.
        static const char NUMBER_CHARACTERS[] = "0123456789012345.-+eE$,()";
        static const char FLOAT_CHARACTERS[] = "0123456789.-+eE infINFatyNn";
        static const char DATE_TIME_CHARACTERS[] = "0123456789012345-:. +BC";
        static const char GUID_CHARACTERS[] = "0123456789abcdefABCDEF-{} ";
        const short code = s_harness.m_source->GetSqlType();
        const char* map = SQL_GUID == code                                              ? GUID_CHARACTERS
                          : SQL_REAL == code || SQL_FLOAT == code || SQL_DOUBLE == code ? FLOAT_CHARACTERS
                          : SQL_TYPE_DATE == code || SQL_TYPE_TIME == code || SQL_TYPE_TIMESTAMP == code
                              ? DATE_TIME_CHARACTERS
                              : NUMBER_CHARACTERS;
        const std::size_t count = std::strlen(map);
        for (auto& row : rows)
        {
            for (char& c : row.second)
                c = map[static_cast<unsigned char>(c) % count];
        }
    }

    AutoPtr<ISqlToCBulkConverter> converter = s_harness.MakeBulk();
    OvrinFuzz::Require(!converter.IsNull() && converter->UsesODBCConventionsForOutputLengths(), "a converter");

    // The segment in each layout, and the buffers: each row's capacity, then gap bytes that must stay untouched.
    const std::size_t slot = static_cast<std::size_t>(capacity > 0 ? capacity : 0);
    const std::size_t stride = slot + static_cast<std::size_t>(gap);
    std::vector<unsigned char> data(rows.size() * stride + 1, 0xAB);
    std::vector<long> lengths(rows.size() * static_cast<std::size_t>(1 + lengthGap) + 1, -777);
    std::vector<DataLengthColumn> columns(rows.size());
    std::vector<std::int64_t> sourceLengths(rows.size());
    std::string values;
    std::size_t widest = 1;
    for (const auto& row : rows)
        widest = std::max(widest, row.second.size());
    values.assign(rows.size() * widest, '\0');
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        values.replace(i * widest, rows[i].second.size(), rows[i].second);
        sourceLengths[i] =
            rows[i].first ? COLUMN_SEGMENT_NULL_LENGTH : static_cast<std::int64_t>(rows[i].second.size());
        columns[i] = {rows[i].first ? nullptr : values.data() + i * widest, sourceLengths[i]};
    }
    FixedRowSizeColumnSegment fixed{};
    fixed.kind = kind;
    fixed.rowCount = rows.size();
    fixed.data = values.data();
    fixed.dataStride = static_cast<std::int64_t>(widest);
    fixed.lengths = sourceLengths.data();
    fixed.lengthStride = sizeof(std::int64_t);
    DataLengthColumnSegment dataLength{};
    dataLength.kind = kind;
    dataLength.rowCount = rows.size();
    dataLength.columns = columns.data();
    const AbstractColumnSegment& segment = COLUMN_SEGMENT_FIXED_ROW_SIZE == kind
                                               ? static_cast<const AbstractColumnSegment&>(fixed)
                                               : static_cast<const AbstractColumnSegment&>(dataLength);

    CountingListener listener;
    std::string thrown;
    long converted = -1;
    try
    {
        converted = converter->Convert(segment, withBuffer ? data.data() : nullptr, capacity, static_cast<long>(stride),
                                       lengths.data(), static_cast<long>((1 + lengthGap) * sizeof(long)), listener);
    }
    catch (const InvalidArgumentException&)
    {
        OvrinFuzz::Require(kind != COLUMN_SEGMENT_DATA_LENGTH && kind != COLUMN_SEGMENT_FIXED_ROW_SIZE && kind < 0x8000,
                           "only an invalid kind is an invalid argument");
        return 0;
    }
    catch (const InvalidOperationException&)
    {
        OvrinFuzz::Require(kind >= 0x8000, "only a custom kind is an invalid operation");
        return 0;
    }
    catch (const std::exception& e)
    {
        const bool expected = text ? ExpectedOfText(e) : Expected(e);
        if (!expected)
            std::fprintf(stderr, "%s: %s\n", typeid(e).name(), Describe(e).c_str());
        OvrinFuzz::Require(expected, "an expected failure of the bulk converter");
        thrown = Describe(e);
    }
    OvrinFuzz::Require(kind == COLUMN_SEGMENT_DATA_LENGTH || kind == COLUMN_SEGMENT_FIXED_ROW_SIZE, "a valid kind");
    OvrinFuzz::Require(thrown.empty() ? static_cast<long>(rows.size()) == converted : true, "every row converted");

    // Row by row against the single-value converter, up to the row that threw.
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const long word = lengths[i * static_cast<std::size_t>(1 + lengthGap)];
        const unsigned char* bytes = data.data() + i * stride;
        for (std::size_t g = slot; g < stride; ++g)
            OvrinFuzz::Require(0xAB == bytes[g], "nothing written past a row's capacity");
        for (long w = 1; w <= lengthGap; ++w)
            OvrinFuzz::Require(-777 == lengths[i * static_cast<std::size_t>(1 + lengthGap) + w], "other words kept");
        if (rows[i].first)
        {
            if (thrown.empty() || listener.row > i + 1)
                OvrinFuzz::Require(-1 == word, "NULL is -1");
            for (std::size_t b = 0; b < slot; ++b)
                OvrinFuzz::Require(0xAB == bytes[b], "a NULL row's bytes untouched");
            continue;
        }
        const SingleValue single = text ? s_harness.ConvertText(rows[i].second, capacity)
                                        : s_harness.Convert(rows[i].second, capacity, withBuffer);
        if (text && !single.thrown.empty() && !(!thrown.empty() && listener.row == i + 1))
        {
            // A text the driver's cell refuses for its row: SQLGetData's error posted, nothing written.
            OvrinFuzz::Require(single.error == listener.refused[i + 1], "the refused text's error for its row");
            for (std::size_t b = 0; withBuffer && b < slot; ++b)
                OvrinFuzz::Require(0xAB == bytes[b], "nothing written for a refused text");
            OvrinFuzz::Require((capacity < 0 ? -4 : capacity) == word, "the preset length for a refused text");
            continue;
        }
        if (!single.thrown.empty() || (!thrown.empty() && listener.row == i + 1))
        {
            OvrinFuzz::Require(single.thrown == thrown && listener.row == i + 1, "the same failure at the same row");
            break;
        }
        if (withBuffer)
        {
            OvrinFuzz::Require(0 == std::memcmp(single.bytes.data(), bytes, slot), "the single-value bytes");
            OvrinFuzz::Require(single.state == listener.last[i + 1], "the single-value result");
        }
        else if (interval)
            OvrinFuzz::Require(single.state == listener.last[i + 1], "the single-value result without a buffer");
        OvrinFuzz::Require((single.length < 0 ? -4 : single.length) == word, "the single-value length");
    }
    if (!withBuffer)
    {
        for (unsigned char byte : data)
            OvrinFuzz::Require(0xAB == byte, "nothing written without a buffer");
    }
    return 0;
}
