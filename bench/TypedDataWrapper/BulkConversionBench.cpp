// The bulk conversion loop and the bulk character cells: the loop over a trivial functor (1k and 64k rows, both
// segment layouts, column- and row-wise targets, 0, 10 and 90 % NULLs), and text columns into C CHAR and C WCHAR
// (identity copy, the UTF-8 to UTF-16LE and UTF-32LE pairs, one general pair, int4 texts by the general converter),
// each also through the single-value converter cell by cell and all again cut to a small buffer. Counters: ns/row and
// allocations/row (operator new is counted).
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/IBulkConversionListener.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "../../tests/TypedDataWrapper/AllocationCounter.h"
#include "BenchEnvironment.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinBench::GetEnvironment;

/// Counts nothing and keeps the row counter.
class NullListener : public IBulkConversionListener
{
public:
    void Post(const ConversionResult&) override {}
    // Hands out a writable reference from a const method, which is why row is mutable: a converter
    // can advance the row number in place through it.
    unsigned long& GetRowNumberSource() const override { return row; }
    // A source offered from outside is ignored, so GetRowNumberSource keeps returning this
    // object's own row.
    void RegisterRowNumberSource(unsigned long&) override {}
    void Reset() override {}
    mutable unsigned long row = 1;
};

/// A functor that does almost nothing: the loop's own cost.
struct TrivialFunctor
{
    // One byte is copied whatever the length, while io_length reports the full source length: an
    // 8-byte value gives length 8 and one byte written. A null target skips the copy but still
    // gets its length.
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener&) const
    {
        io_length = in_sourceLength;
        if (io_target)
            *static_cast<char*>(io_target) = *static_cast<const char*>(in_source);
    }
};

/// Reports ns/row and allocations/row of the rows converted.
void Report(benchmark::State& io_state, std::size_t in_rows, std::size_t in_allocations)
{
    // iterations() is the number of passes over the column, so the product is the number of
    // conversions in the whole run, NULL rows included.
    const double rows = static_cast<double>(in_rows) * static_cast<double>(io_state.iterations());
    // A rate counter is divided by the elapsed seconds and kInvert then takes the reciprocal, so
    // scaling the rows by 1e-9 yields nanoseconds per row. Example: 1,000 passes of 1,024 rows in
    // 2.048 ms give 0.001024 / 0.002048 = 0.5, inverted 2 ns/row.
    io_state.counters["ns/row"] =
        benchmark::Counter(rows * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // One allocation per pass over 1,024 rows shows as about 0.001, so a small non-zero figure
    // points to a cost per call and a figure near 1 to a cost per row.
    io_state.counters["allocs/row"] = static_cast<double>(in_allocations) / rows;
}

/// The loop: in_rows rows of 8-byte values, in_nullPercent of them NULL, in segments of either kind, into a target
/// of column-wise (8 bytes) or row-wise (64 bytes) rows.
void BM_Loop(benchmark::State& io_state)
{
    // The four ranges are read by position and must stay in the order of ArgNames and ArgsProduct
    // at the registration below.
    const std::size_t rows = static_cast<std::size_t>(io_state.range(0));
    const bool fixed = 1 == io_state.range(1);
    const long stride = 1 == io_state.range(2) ? 64 : 8;
    const int nullPercent = static_cast<int>(io_state.range(3));
    std::vector<char> values(rows * 8, 'x');
    std::vector<std::int64_t> lengths(rows);
    std::vector<DataLengthColumn> columns(rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        // 7919 leaves 19 modulo 100, which shares no factor with 100, so any 100 consecutive rows
        // hit each remainder once and exactly in_nullPercent of them are NULL. The remainders run
        // 0, 19, 38, 57, ..., which scatters the NULLs instead of grouping them at the front.
        lengths[i] = static_cast<int>(i * 7919 % 100) < nullPercent ? COLUMN_SEGMENT_NULL_LENGTH : 8;
        // Both layouts describe the same bytes and lengths. A NULL row keeps a valid data pointer
        // here; only its length marks it as NULL.
        columns[i] = {values.data() + 8 * i, lengths[i]};
    }
    FixedRowSizeColumnSegment fixedSegment{};
    fixedSegment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    fixedSegment.rowCount = rows;
    fixedSegment.data = values.data();
    fixedSegment.dataStride = 8;
    fixedSegment.lengths = lengths.data();
    fixedSegment.lengthStride = sizeof(std::int64_t);
    DataLengthColumnSegment dataSegment{};
    dataSegment.kind = COLUMN_SEGMENT_DATA_LENGTH;
    dataSegment.rowCount = rows;
    dataSegment.columns = columns.data();
    // The cast gives both arms a common base type, so the reference binds to one of the two local
    // segments and no sliced copy is made. Both segments must therefore stay in scope until the
    // loop ends.
    const AbstractColumnSegment& segment =
        fixed ? static_cast<const AbstractColumnSegment&>(fixedSegment) : dataSegment;
    std::vector<char> target(rows * static_cast<std::size_t>(stride));
    // The length words are spaced by the same stride as the values, as in a row-wise bound array
    // of structures. With 8-byte longs a 64-byte stride takes 64 / 8 = 8 words per row, of which
    // the first is the row's own.
    std::vector<long> words(rows * static_cast<std::size_t>(stride / 8));
    SqlToCBulkConverter<TrivialFunctor> converter{TrivialFunctor{}};
    NullListener listener;
    // Constructed after the vectors and the converter, so that their setup allocations stay out of
    // the per-row figure.
    const OvrinTest::AllocationCount allocations;
    for (auto _ : io_state)
    {
        // The converter can move the row number through the listener, so each pass starts again at
        // row 1.
        listener.row = 1;
        // Arguments after the segment: target, capacity of one value (8), distance between values,
        // length words, distance between words. DoNotOptimize keeps the result alive, and
        // ClobberMemory makes the compiler treat the written buffers as observed, so the stores
        // cannot be dropped.
        benchmark::DoNotOptimize(converter.Convert(segment, target.data(), 8, stride, words.data(), stride, listener));
        benchmark::ClobberMemory();
    }
    Report(io_state, rows, allocations.Allocations());
}
// The product of the lists gives 2 * 2 * 2 * 3 = 24 cases.
BENCHMARK(BM_Loop)
    ->ArgNames({"rows", "fixed", "rowwise", "null%"})
    ->ArgsProduct({{1024, 65536}, {0, 1}, {0, 1}, {0, 10, 90}});

/// A text column of 1,024 values and the descriptions of one binding.
struct TextCase
{
    // Becomes the middle part of the registered name, as in
    // BM_Text/CharIdentityAscii20/whole/bulk, so it has to be unique in the table.
    const char* name;
    short sqlType;
    // The encoding that TextValues produces and that the source description is given; the two have
    // to agree or the converter would misread the bytes.
    EncodingType source;
    short cType;
    EncodingType target;
    int kind; // 0 ASCII text, 1 multibyte text, 2 int4 texts
    // The length the text is cut to before any widening: 20 ASCII bytes become 40 bytes in a
    // UTF-16LE source. The int4 texts ignore it, since their length follows from the number.
    int bytes;
    bool transcode; // the general converter whatever the encodings (the text-delivered C WCHAR cell)
};

const TextCase TEXT_CASES[] = {
    {"CharIdentityAscii20", SQL_VARCHAR, ENC_UTF_8, SQL_C_CHAR, ENC_UTF_8, 0, 20, false},
    {"CharIdentityAscii200", SQL_VARCHAR, ENC_UTF_8, SQL_C_CHAR, ENC_UTF_8, 0, 200, false},
    {"CharIdentityMultibyte20", SQL_VARCHAR, ENC_UTF_8, SQL_C_CHAR, ENC_UTF_8, 1, 20, false},
    {"CharIdentityMultibyte200", SQL_VARCHAR, ENC_UTF_8, SQL_C_CHAR, ENC_UTF_8, 1, 200, false},
    {"WcharUtf16Ascii20", SQL_VARCHAR, ENC_UTF_8, SQL_C_WCHAR, ENC_UTF_16LE, 0, 20, false},
    {"WcharUtf16Ascii200", SQL_VARCHAR, ENC_UTF_8, SQL_C_WCHAR, ENC_UTF_16LE, 0, 200, false},
    {"WcharUtf16Multibyte200", SQL_VARCHAR, ENC_UTF_8, SQL_C_WCHAR, ENC_UTF_16LE, 1, 200, false},
    {"WcharUtf32Ascii20", SQL_VARCHAR, ENC_UTF_8, SQL_C_WCHAR, ENC_UTF_32LE, 0, 20, false},
    {"WcharUtf32Multibyte200", SQL_VARCHAR, ENC_UTF_8, SQL_C_WCHAR, ENC_UTF_32LE, 1, 200, false},
    {"WcharGeneralUtf16ToUtf32Ascii20", SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_WCHAR, ENC_UTF_32LE, 0, 20, false},
    {"WcharGeneralUtf16ToUtf32Ascii200", SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_WCHAR, ENC_UTF_32LE, 0, 200, false},
    {"Int4TextToWcharUtf16", SQL_INTEGER, ENC_UTF_8, SQL_C_WCHAR, ENC_UTF_16LE, 2, 11, true},
};

// Rows per pass of BM_Text, and also the number of values the generators below return for the
// cases of 1M rows.
constexpr std::size_t TEXT_ROWS = 1024;

/// The values of a case in the source encoding.
std::vector<std::string> TextValues(const TextCase& in_case)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < TEXT_ROWS; ++i)
    {
        std::string text;
        // The multiplier shares no factor with 4294967295, so the rows get distinct numbers spread
        // over -2147483647 to 2147483647. The product is formed in 64 bits: row 0 gives
        // -2147483647, row 1 gives 2654435761 - 2147483647 = 506952114, row 2 wraps to 1013904227
        // and gives -1133579420.
        if (2 == in_case.kind)
            text = std::to_string(static_cast<long>(i * 2654435761u % 4294967295u) - 2147483647L);
        else
        {
            // Either piece takes 5 bytes: five ASCII letters, or one two-byte and one three-byte
            // UTF-8 character.
            const std::string piece = 1 == in_case.kind ? "\xC3\xA9\xE2\x82\xAC" : "abcde";
            while (text.size() < static_cast<std::size_t>(in_case.bytes))
                text += piece;
            text.resize(static_cast<std::size_t>(in_case.bytes));
            if (1 == in_case.kind) // end on a whole character
                while (!text.empty() && 0x80 == (static_cast<unsigned char>(text.back()) & 0xC0))
                    text.pop_back();
        }
        // Widening by a zero high byte is correct for ASCII only, 'a' becoming 61 00. The UTF-16LE
        // cases of the table are of kind 0; a multibyte case would need a real transcoding here.
        if (ENC_UTF_16LE == in_case.source)
        {
            // The braces below build a two-character string from c and NUL. With parentheses the
            // same arguments would mean c copies of NUL.
            std::string wide;
            for (char c : text)
                wide += std::string{c, '\0'};
            text = wide;
        }
        values.push_back(text);
    }
    return values;
}

/// Times in_rows rows: the bulk converter over the segment when there is one, else the single-value converter cell by
/// cell (the holders taken in turn); ns/row and allocations/row.
void TimeRows(benchmark::State& io_state, std::size_t in_rows, ISqlToCBulkConverter* in_bulk,
              const AbstractColumnSegment& in_segment, ISqlToCConverter* in_single,
              const std::vector<AutoPtr<SqlData>>& in_cells, SqlCData& io_target, std::vector<char>& io_buffer,
              long in_capacity)
{
    // Receives the lengths of the bulk path, one long per row packed without gaps; the
    // single-value path leaves it untouched.
    std::vector<long> words(in_rows);
    NullListener listener;
    const OvrinTest::AllocationCount allocations;
    for (auto _ : io_state)
    {
        // A null in_bulk selects the single-value path, which then needs in_single and at least
        // one cell, since the cell index is taken modulo their number.
        if (in_bulk)
        {
            listener.row = 1;
            // The capacity is passed twice, as the size of one value and as the distance to the
            // next, so the rows lie back to back: with 1,024 bytes row 3 starts at offset 3,072.
            in_bulk->Convert(in_segment, io_buffer.data(), in_capacity, in_capacity, words.data(), sizeof(long),
                             listener);
        }
        else
        {
            for (std::size_t i = 0; i < in_rows; ++i)
            {
                // Moving the target for each row makes this path write to the same addresses as
                // the bulk path, so both touch the same amount of memory. The cost of the call is
                // part of the time measured.
                io_target.SetBuffer(io_buffer.data() + i * static_cast<std::size_t>(in_capacity));
                // Convert passes ownership of a result it returns, so it is deleted here; deleting
                // null does nothing, which covers a cell without a result.
                delete in_single->Convert(*in_cells[i % in_cells.size()], io_target);
            }
        }
        benchmark::ClobberMemory();
    }
    Report(io_state, in_rows, allocations.Allocations());
}

/// The case in bulk (in_bulk) or cell by cell through the single-value converter; in_cut: a 5-byte buffer.
void BM_Text(benchmark::State& io_state, const TextCase& in_case, bool in_bulk, bool in_cut)
{
    OvrinBench::Environment& environment = GetEnvironment();
    // The columns below point into these strings, so the vector must neither change nor go out of
    // scope before TimeRows returns.
    const std::vector<std::string> values = TextValues(in_case);
    AutoPtr<SqlTypeMetadata> source = environment.sqlFactory.CreateNewSqlTypeMetadata(in_case.sqlType);
    source->SetEncoding(in_case.source);
    SqlCData target(environment.cFactory, in_case.cType);
    // 1,024 bytes hold the longest value even in UTF-32: 200 characters * 4 = 800 bytes. 5 bytes
    // cut the values, and 5 is no multiple of the 2- or 4-byte code units, so a wide target's
    // buffer ends inside a unit.
    const long capacity = in_cut ? 5 : 1024;
    target.GetMetadata()->SetEncoding(in_case.target);
    // Must equal the capacity given to TimeRows, which is also the row stride; a larger
    // description would let one row run into the next.
    target.GetMetadata()->SetOctetLength(capacity);
    std::vector<char> buffer(TEXT_ROWS * static_cast<std::size_t>(capacity));
    std::vector<DataLengthColumn> columns(TEXT_ROWS);
    for (std::size_t i = 0; i < TEXT_ROWS; ++i)
        columns[i] = {values[i].data(), static_cast<std::int64_t>(values[i].size())};
    DataLengthColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_DATA_LENGTH;
    segment.rowCount = TEXT_ROWS;
    segment.columns = columns.data();
    // Built after the encodings and the length are set, because the descriptions are what the
    // converter is chosen from. A transcode case names its converter directly, as its source type
    // is SQL_INTEGER although its values are texts.
    AutoPtr<ISqlToCBulkConverter> bulk =
        in_case.transcode ? AutoPtr<ISqlToCBulkConverter>(new SqlToCBulkConverter<CharToFromWCharCvtFunctor>(
                                CharToFromWCharCvtFunctor(in_case.source, in_case.target)))
                          : MakeCharacterToCharacterBulkConverter(*source, *target.GetMetadata());
    std::vector<AutoPtr<SqlData>> cells;
    OvrinBench::NoWarningListener warnings;
    AutoPtr<ISqlToCConverter> single;
    if (!in_bulk)
    {
        // The holders of a transcode case contain digits as text, so they are described as
        // SQL_VARCHAR; a SQL_INTEGER description would stand for a native integer.
        AutoPtr<SqlTypeMetadata> textSource = environment.sqlFactory.CreateNewSqlTypeMetadata(
            in_case.transcode ? static_cast<short>(SQL_VARCHAR) : in_case.sqlType);
        textSource->SetEncoding(in_case.source);
        for (const std::string& value : values)
        {
            cells.push_back(environment.dataFactory.CreateNewSqlData(*textSource));
            // The length is set before the buffer is requested, so that the copy goes into a
            // holder already told the size of its value.
            cells.back()->SetLength(static_cast<unsigned int>(value.size()));
            std::memcpy(cells.back()->GetBuffer(), value.data(), value.size());
        }
        target.SetBuffer(buffer.data());
        target.SetBufferValid(true);
        // One converter serves the whole column: it is built from the first cell, which works
        // because the cells share one description and differ only in length and content.
        single = environment.converterFactory.CreateNewSqlToCConverter(*cells[0], target, &warnings);
        // textSource would be destroyed at the end of this block; moving it out keeps the
        // description of the cells alive during the timing. This replaces the description the bulk
        // converter was built from, which this path does not use.
        source = std::move(textSource);
    }
    TimeRows(io_state, TEXT_ROWS, in_bulk ? bulk.Get() : nullptr, segment, single.Get(), cells, target, buffer,
             capacity);
}

/// A typed cell of 1M rows: texts (or BIT bytes) in the source encoding into a fixed-size C type.
struct TypedCase
{
    const char* name;
    short sqlType;
    EncodingType source;
    short cType;
    // Builds the bulk converter from the two descriptions. It is an instance of MakeTypedCell, so
    // the types fixed at compile time must match sqlType and cType of the same table row.
    AutoPtr<ISqlToCBulkConverter> (*make)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
    std::vector<std::string> (*values)();
};

// Turns a pair of compile-time types into an ordinary function pointer, so that cases of different
// functor types can share one table. The descriptions supply what the types do not, such as
// encoding and length.
template <TDWType S, TDWType C>
AutoPtr<ISqlToCBulkConverter> MakeTypedCell(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    typedef SqlToCFunctor<S, C> F;
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<F>(MakeSqlToCFunctor<F>(SqlToCBuildContext(in_source, in_target, nullptr))));
}

/// 1,024 distinct values of each kind, repeated over the rows.
std::vector<std::string> Repeat(const std::vector<std::string>& in_pieces)
{
    // Cycles through the pieces, so the result has only as many different values as in_pieces has
    // entries: with 6 pieces, value 6 equals value 0. in_pieces must not be empty.
    std::vector<std::string> values;
    for (std::size_t i = 0; i < TEXT_ROWS; ++i)
        values.push_back(in_pieces[i % in_pieces.size()]);
    return values;
}

// The same number sequence as the int4 texts of TextValues, always as plain ASCII; BM_Typed widens
// it for the UTF-16LE cases.
std::vector<std::string> Integers()
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < TEXT_ROWS; ++i)
        values.push_back(std::to_string(static_cast<long>(i * 2654435761u % 4294967295u) - 2147483647L));
    return values;
}

std::vector<std::string> Doubles()
{
    return Repeat({"1.5", "-0.001", "12345.678", "1e10", "3.14159265358979", "-2.5e-7"});
}

std::vector<std::string> Numerics()
{
    return Repeat({"123.45", "-0.5", "99999.99", "0", "42", "-31415.92"});
}

// Covers six, no and one fraction digits as well as a leap day, so the parser does not see one
// fixed length.
std::vector<std::string> Timestamps()
{
    return Repeat({"2026-02-28 10:11:12.123456", "1999-12-31 23:59:59", "2024-02-29 00:00:00.5"});
}

std::vector<std::string> Guids()
{
    return Repeat({"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "00000000-0000-0000-0000-000000000001"});
}

std::vector<std::string> Intervals()
{
    return Repeat({"3 04:05:06.5", "-1 00:00:01", "12 23:59:59.999999"});
}

// Raw one-byte values, not the digits 0 and 1. The constructor with a count is needed because a
// literal holding only NUL would be read as an empty string.
std::vector<std::string> Bits()
{
    return Repeat({std::string(1, '\1'), std::string(1, '\0'), std::string(1, '\1')});
}

// Keeps the run-time codes and the template arguments of a case side by side: SQL and S, and CODE
// and C, have to name the same type. It is undefined after the table.
#define OVRIN_TEXT_CASE(NAME, SQL, S, ENC, CODE, C, VALUES)                                                            \
    {                                                                                                                  \
        NAME, SQL, ENC, CODE, &MakeTypedCell<S, C>, &VALUES                                                            \
    }
// clang-format off
const TypedCase TYPED_CASES[] = {
    OVRIN_TEXT_CASE("Utf8ToSlong", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_8, SQL_C_SLONG, TDW_C_SLONG, Integers),
    OVRIN_TEXT_CASE("Utf8ToDouble", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_8, SQL_C_DOUBLE, TDW_C_DOUBLE, Doubles),
    OVRIN_TEXT_CASE("Utf8ToNumeric", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_8, SQL_C_NUMERIC, TDW_C_NUMERIC, Numerics),
    OVRIN_TEXT_CASE("Utf8ToTimestamp", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_8, SQL_C_TYPE_TIMESTAMP,
                    TDW_C_TYPE_TIMESTAMP, Timestamps),
    OVRIN_TEXT_CASE("Utf8ToGuid", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_8, SQL_C_GUID, TDW_C_GUID, Guids),
    OVRIN_TEXT_CASE("Utf8ToIntervalDaySecond", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_8, SQL_C_INTERVAL_DAY_TO_SECOND,
                    TDW_C_INTERVAL_DAY_TO_SECOND, Intervals),
    OVRIN_TEXT_CASE("Utf16ToSlong", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_SLONG, TDW_C_SLONG, Integers),
    OVRIN_TEXT_CASE("Utf16ToDouble", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_DOUBLE, TDW_C_DOUBLE, Doubles),
    OVRIN_TEXT_CASE("Utf16ToNumeric", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_NUMERIC, TDW_C_NUMERIC,
                    Numerics),
    OVRIN_TEXT_CASE("Utf16ToTimestamp", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_TYPE_TIMESTAMP,
                    TDW_C_TYPE_TIMESTAMP, Timestamps),
    OVRIN_TEXT_CASE("Utf16ToGuid", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_16LE, SQL_C_GUID, TDW_C_GUID, Guids),
    OVRIN_TEXT_CASE("Utf16ToIntervalDaySecond", SQL_WVARCHAR, TDW_SQL_WVARCHAR, ENC_UTF_16LE,
                    SQL_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND, Intervals),
    OVRIN_TEXT_CASE("BitToBit", SQL_BIT, TDW_SQL_BIT, ENC_UTF_8, SQL_C_BIT, TDW_C_BIT, Bits),
    OVRIN_TEXT_CASE("BitToChar", SQL_BIT, TDW_SQL_BIT, ENC_UTF_8, SQL_C_CHAR, TDW_C_CHAR, Bits),
};
// clang-format on
#undef OVRIN_TEXT_CASE

// 1,048,576 rows, that is 1,024 * 1,024, so a pass goes through 1,024 holders exactly 1,024 times.
constexpr std::size_t TYPED_ROWS = 1 << 20;

/// The case over 1M rows: in bulk as one segment (a BIT case as the driver's BIT segment, one byte a row), or row by
/// row through the single-value converter of the same descriptions (1,024 holders taken in turn).
void BM_Typed(benchmark::State& io_state, const TypedCase& in_case, bool in_bulk)
{
    OvrinBench::Environment& environment = GetEnvironment();
    std::vector<std::string> values = in_case.values();
    if (ENC_UTF_16LE == in_case.source)
    {
        for (std::string& value : values)
        {
            std::string wide;
            for (char c : value)
                wide += std::string{c, '\0'};
            value = wide;
        }
    }
    AutoPtr<SqlTypeMetadata> source = environment.sqlFactory.CreateNewSqlTypeMetadata(in_case.sqlType);
    source->SetEncoding(in_case.source);
    SqlCData target(environment.cFactory, in_case.cType);
    // Room for one digit and a terminator, for the BIT to C CHAR case. The other C types of the
    // table have a fixed length of their own.
    target.GetMetadata()->SetOctetLength(2);
    // Read after the octet length is set, since a character target's size follows from it. The
    // result is both value capacity and row stride: a 4-byte SQL_C_SLONG needs a buffer of 4 MiB.
    const long capacity = static_cast<long>(target.GetMetadata()->GetBufferLength());
    std::vector<char> buffer(TYPED_ROWS * static_cast<std::size_t>(capacity));
    const bool bit = SQL_BIT == in_case.sqlType;
    // Only the arrays of the layout in use are filled, the others stay empty; 1M unused entries
    // would cost memory and setup time.
    std::vector<DataLengthColumn> columns(bit ? 0 : TYPED_ROWS);
    std::vector<char> bytes(bit ? TYPED_ROWS : 0);
    std::vector<std::int64_t> lengths(bit ? TYPED_ROWS : 0, 1);
    for (std::size_t i = 0; i < TYPED_ROWS; ++i)
    {
        const std::string& value = values[i % values.size()];
        if (bit)
            bytes[i] = value[0];
        else
            columns[i] = {value.data(), static_cast<std::int64_t>(value.size())};
    }
    // Both segments are set up, but the one that does not fit the case points at empty vectors and
    // must not be passed on.
    DataLengthColumnSegment texts{};
    texts.kind = COLUMN_SEGMENT_DATA_LENGTH;
    texts.rowCount = TYPED_ROWS;
    texts.columns = columns.data();
    FixedRowSizeColumnSegment fixed{};
    fixed.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    fixed.rowCount = TYPED_ROWS;
    fixed.data = bytes.data();
    fixed.dataStride = 1;
    fixed.lengths = lengths.data();
    fixed.lengthStride = sizeof(std::int64_t);
    const AbstractColumnSegment& segment =
        bit ? static_cast<const AbstractColumnSegment&>(fixed) : static_cast<const AbstractColumnSegment&>(texts);
    AutoPtr<ISqlToCBulkConverter> bulk = in_case.make(*source, *target.GetMetadata());
    std::vector<AutoPtr<SqlData>> cells;
    OvrinBench::NoWarningListener warnings;
    AutoPtr<ISqlToCConverter> single;
    if (!in_bulk)
    {
        // The single-value path reuses 1,024 holders instead of creating one per row, which keeps
        // the setup small but also leaves its source data in cache more easily than the million
        // entries of the bulk path.
        for (std::size_t i = 0; i < TEXT_ROWS; ++i)
        {
            const std::string& value = values[i % values.size()];
            cells.push_back(environment.dataFactory.CreateNewSqlData(*source));
            cells.back()->SetLength(static_cast<unsigned int>(value.size()));
            std::memcpy(cells.back()->GetBuffer(), value.data(), value.size());
        }
        target.SetBuffer(buffer.data());
        target.SetBufferValid(true);
        single = environment.converterFactory.CreateNewSqlToCConverter(*cells[0], target, &warnings);
    }
    TimeRows(io_state, TYPED_ROWS, in_bulk ? bulk.Get() : nullptr, segment, single.Get(), cells, target, buffer,
             capacity);
}

// The initializer runs before main, so the cases are registered by the time the benchmarks are
// started. Both tables are defined above it in the same file and are thus initialized first. It
// registers 14 * 2 = 28 typed cases and 12 * 2 * 2 = 48 text cases.
const bool REGISTERED = []
{
    for (const TypedCase& typedCase : TYPED_CASES)
    {
        for (bool bulk : {true, false})
        {
            const std::string name = std::string("BM_Typed/") + typedCase.name + (bulk ? "/bulk" : "/single");
            benchmark::RegisterBenchmark(name.c_str(), BM_Typed, typedCase, bulk)->Unit(benchmark::kMillisecond);
        }
    }
    for (const TextCase& textCase : TEXT_CASES)
    {
        for (bool cut : {false, true})
        {
            for (bool bulk : {true, false})
            {
                const std::string name =
                    std::string("BM_Text/") + textCase.name + (cut ? "/cut" : "/whole") + (bulk ? "/bulk" : "/single");
                benchmark::RegisterBenchmark(name.c_str(), BM_Text, textCase, bulk, cut);
            }
        }
    }
    return true;
}();
} // namespace

namespace
{
/// An interval case of 1M rows: the native values of the SQL type in one fixed-row-size segment into a C type, in
/// the driver manager's encoding for C WCHAR.
struct IntervalCase
{
    const char* name;
    short sqlType;
    short cType;
    long octetLength; // the bound buffer (a fixed-length type has its own size)
    // Put into the global driver manager encoding while the converters of the case are built; it
    // matters for C WCHAR targets.
    EncodingType driverManager;
    AutoPtr<ISqlToCBulkConverter> (*make)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
    std::vector<std::string> (*values)();
};

// Copies the object's bytes, padding included, so T must be trivially copyable. The images of one
// type all have the same size, which BM_Interval relies on.
template <typename T> std::string Image(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof in_value);
}

/// DAY TO SECOND(6) values of two-digit days, both signs, fractions of every width.
std::vector<std::string> DaySeconds()
{
    std::vector<std::string> values;
    // Row 25 gives 25 days 01:25:55.024425, positive; rows divisible by 3 are negative. The
    // fraction counts microseconds, and 1023 * 977 = 999471 stays below the modulus, so no two
    // rows share a fraction.
    for (std::uint32_t i = 0; i < TEXT_ROWS; ++i)
        values.push_back(
            Image(TDWDaySecondInterval{i % 100, i % 24, i % 60, (i * 7) % 60, i * 977 % 1000000, 0 == i % 3}));
    return values;
}

/// YEAR TO MONTH values of two-digit years, both signs.
std::vector<std::string> YearMonths()
{
    std::vector<std::string> values;
    // Row 27 gives 27 years and 3 months, negative because 27 is divisible by 3.
    for (std::uint32_t i = 0; i < TEXT_ROWS; ++i)
        values.push_back(Image(TDWYearMonthInterval{i % 100, i % 12, 0 == i % 3}));
    return values;
}

#define OVRIN_INTERVAL_CASE(NAME, SQL, S, CODE, C, LENGTH, ENCODING, VALUES)                                           \
    {                                                                                                                  \
        NAME, SQL, CODE, LENGTH, ENCODING, &MakeTypedCell<S, C>, &VALUES                                               \
    }
// clang-format off
const IntervalCase INTERVAL_CASES[] = {
    OVRIN_INTERVAL_CASE("DaySecondToChar", SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, SQL_C_CHAR,
                        TDW_C_CHAR, 32, ENC_UTF_16LE, DaySeconds),
    OVRIN_INTERVAL_CASE("DaySecondToWcharUtf16", SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND,
                        SQL_C_WCHAR, TDW_C_WCHAR, 64, ENC_UTF_16LE, DaySeconds),
    OVRIN_INTERVAL_CASE("DaySecondToHourToSecond", SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND,
                        SQL_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_HOUR_TO_SECOND, 28, ENC_UTF_16LE, DaySeconds),
    OVRIN_INTERVAL_CASE("YearMonthToChar", SQL_INTERVAL_YEAR_TO_MONTH, TDW_SQL_INTERVAL_YEAR_TO_MONTH, SQL_C_CHAR,
                        TDW_C_CHAR, 32, ENC_UTF_16LE, YearMonths),
};
// clang-format on
#undef OVRIN_INTERVAL_CASE

/// The case over 1M rows: in bulk as one fixed-row-size segment, or row by row through the single-value converter
/// of the same descriptions (1,024 holders taken in turn).
void BM_Interval(benchmark::State& io_state, const IntervalCase& in_case, bool in_bulk)
{
    OvrinBench::Environment& environment = GetEnvironment();
    // The encoding is shared by the whole process, so the value found here is kept and put back
    // once the converters exist.
    const EncodingType driverManager = ovrin_wstring::s_driverManagerEncoding;
    ovrin_wstring::s_driverManagerEncoding = in_case.driverManager; // read when the converters are built
    const std::vector<std::string> values = in_case.values();
    // One size stands for the whole column, because the values are images of a single structure
    // type.
    const std::size_t size = values[0].size();
    AutoPtr<SqlTypeMetadata> source = environment.sqlFactory.CreateNewSqlTypeMetadata(in_case.sqlType);
    // Six fraction digits, matching the microseconds that DaySeconds generates.
    source->SetPrecision(6);
    SqlCData target(environment.cFactory, in_case.cType);
    target.GetMetadata()->SetOctetLength(in_case.octetLength);
    // Row 599 shows the need: 99 days and 23 hours are 99 * 24 + 23 = 2,399 hours.
    target.GetMetadata()->SetIntervalPrecision(4); // a C interval's: the hours of a hundred days take 4 digits
    const long capacity = static_cast<long>(target.GetMetadata()->GetBufferLength());
    std::vector<char> buffer(TYPED_ROWS * static_cast<std::size_t>(capacity));
    std::vector<char> images(TYPED_ROWS * size);
    std::vector<std::int64_t> lengths(TYPED_ROWS, static_cast<std::int64_t>(size));
    // Lays the images out back to back, so that the data stride equals the image size; row 1,024
    // repeats value 0.
    for (std::size_t i = 0; i < TYPED_ROWS; ++i)
        std::memcpy(images.data() + i * size, values[i % values.size()].data(), size);
    FixedRowSizeColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    segment.rowCount = TYPED_ROWS;
    segment.data = images.data();
    segment.dataStride = static_cast<std::int64_t>(size);
    segment.lengths = lengths.data();
    segment.lengthStride = sizeof(std::int64_t);
    // Has to come after the switch of the driver manager encoding and before its restoration
    // below, like the single-value converter.
    AutoPtr<ISqlToCBulkConverter> bulk = in_case.make(*source, *target.GetMetadata());
    std::vector<AutoPtr<SqlData>> cells;
    OvrinBench::NoWarningListener warnings;
    AutoPtr<ISqlToCConverter> single;
    if (!in_bulk)
    {
        // No length is set here, unlike for the texts: the holder of an interval type takes one
        // image of fixed size.
        for (const std::string& value : values)
        {
            cells.push_back(environment.dataFactory.CreateNewSqlData(*source));
            std::memcpy(cells.back()->GetBuffer(), value.data(), size);
        }
        target.SetBuffer(buffer.data());
        target.SetBufferValid(true);
        single = environment.converterFactory.CreateNewSqlToCConverter(*cells[0], target, &warnings);
    }
    // Restored before the timing, so the conversions themselves already run under the previous
    // setting and only the construction saw the case's encoding.
    ovrin_wstring::s_driverManagerEncoding = driverManager;
    TimeRows(io_state, TYPED_ROWS, in_bulk ? bulk.Get() : nullptr, segment, single.Get(), cells, target, buffer,
             capacity);
}

// Registers 4 * 2 = 8 cases before main, in the same way as REGISTERED.
const bool INTERVAL_REGISTERED = []
{
    for (const IntervalCase& intervalCase : INTERVAL_CASES)
    {
        for (bool bulk : {true, false})
        {
            const std::string name = std::string("BM_Interval/") + intervalCase.name + (bulk ? "/bulk" : "/single");
            benchmark::RegisterBenchmark(name.c_str(), BM_Interval, intervalCase, bulk)->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();
} // namespace
