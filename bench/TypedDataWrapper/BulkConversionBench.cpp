// The bulk conversion loop and the bulk character cells: the loop over a trivial functor (1k and 64k rows, both
// segment layouts, column- and row-wise targets, 0, 10 and 90 % NULLs), and text columns into C CHAR and C WCHAR
// (identity copy, the UTF-8 to UTF-16LE and UTF-32LE pairs, one general pair, int4 texts by the general converter),
// each also through the single-value converter cell by cell and all again cut to a small buffer. Counters: ns/row and
// allocations/row (operator new is counted).
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/IBulkConversionListener.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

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
    unsigned long& GetRowNumberSource() const override { return row; }
    void RegisterRowNumberSource(unsigned long&) override {}
    void Reset() override {}
    mutable unsigned long row = 1;
};

/// A functor that does almost nothing: the loop's own cost.
struct TrivialFunctor
{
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
    const double rows = static_cast<double>(in_rows) * static_cast<double>(io_state.iterations());
    io_state.counters["ns/row"] =
        benchmark::Counter(rows * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    io_state.counters["allocs/row"] = static_cast<double>(in_allocations) / rows;
}

/// The loop: in_rows rows of 8-byte values, in_nullPercent of them NULL, in segments of either kind, into a target
/// of column-wise (8 bytes) or row-wise (64 bytes) rows.
void BM_Loop(benchmark::State& io_state)
{
    const std::size_t rows = static_cast<std::size_t>(io_state.range(0));
    const bool fixed = 1 == io_state.range(1);
    const long stride = 1 == io_state.range(2) ? 64 : 8;
    const int nullPercent = static_cast<int>(io_state.range(3));
    std::vector<char> values(rows * 8, 'x');
    std::vector<std::int64_t> lengths(rows);
    std::vector<DataLengthColumn> columns(rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        lengths[i] = static_cast<int>(i * 7919 % 100) < nullPercent ? COLUMN_SEGMENT_NULL_LENGTH : 8;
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
    const AbstractColumnSegment& segment =
        fixed ? static_cast<const AbstractColumnSegment&>(fixedSegment) : dataSegment;
    std::vector<char> target(rows * static_cast<std::size_t>(stride));
    std::vector<long> words(rows * static_cast<std::size_t>(stride / 8));
    SqlToCBulkConverter<TrivialFunctor> converter{TrivialFunctor{}};
    NullListener listener;
    const OvrinTest::AllocationCount allocations;
    for (auto _ : io_state)
    {
        listener.row = 1;
        benchmark::DoNotOptimize(converter.Convert(segment, target.data(), 8, stride, words.data(), stride, listener));
        benchmark::ClobberMemory();
    }
    Report(io_state, rows, allocations.Allocations());
}
BENCHMARK(BM_Loop)
    ->ArgNames({"rows", "fixed", "rowwise", "null%"})
    ->ArgsProduct({{1024, 65536}, {0, 1}, {0, 1}, {0, 10, 90}});

/// A text column of 1,024 values and the descriptions of one binding.
struct TextCase
{
    const char* name;
    short sqlType;
    EncodingType source;
    short cType;
    EncodingType target;
    int kind; // 0 ASCII text, 1 multibyte text, 2 int4 texts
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

constexpr std::size_t TEXT_ROWS = 1024;

/// The values of a case in the source encoding.
std::vector<std::string> TextValues(const TextCase& in_case)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < TEXT_ROWS; ++i)
    {
        std::string text;
        if (2 == in_case.kind)
            text = std::to_string(static_cast<long>(i * 2654435761u % 4294967295u) - 2147483647L);
        else
        {
            const std::string piece = 1 == in_case.kind ? "\xC3\xA9\xE2\x82\xAC" : "abcde";
            while (text.size() < static_cast<std::size_t>(in_case.bytes))
                text += piece;
            text.resize(static_cast<std::size_t>(in_case.bytes));
            if (1 == in_case.kind) // end on a whole character
                while (!text.empty() && 0x80 == (static_cast<unsigned char>(text.back()) & 0xC0))
                    text.pop_back();
        }
        if (ENC_UTF_16LE == in_case.source)
        {
            std::string wide;
            for (char c : text)
                wide += std::string{c, '\0'};
            text = wide;
        }
        values.push_back(text);
    }
    return values;
}

/// The case in bulk (in_bulk) or cell by cell through the single-value converter; in_cut: a 5-byte buffer.
void BM_Text(benchmark::State& io_state, const TextCase& in_case, bool in_bulk, bool in_cut)
{
    OvrinBench::Environment& environment = GetEnvironment();
    const std::vector<std::string> values = TextValues(in_case);
    AutoPtr<SqlTypeMetadata> source = environment.sqlFactory.CreateNewSqlTypeMetadata(in_case.sqlType);
    source->SetEncoding(in_case.source);
    SqlCData target(environment.cFactory, in_case.cType);
    const long capacity = in_cut ? 5 : 1024;
    target.GetMetadata()->SetEncoding(in_case.target);
    target.GetMetadata()->SetOctetLength(capacity);
    std::vector<char> buffer(TEXT_ROWS * static_cast<std::size_t>(capacity));
    std::vector<long> words(TEXT_ROWS);
    std::vector<DataLengthColumn> columns(TEXT_ROWS);
    for (std::size_t i = 0; i < TEXT_ROWS; ++i)
        columns[i] = {values[i].data(), static_cast<std::int64_t>(values[i].size())};
    DataLengthColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_DATA_LENGTH;
    segment.rowCount = TEXT_ROWS;
    segment.columns = columns.data();
    AutoPtr<ISqlToCBulkConverter> bulk =
        in_case.transcode ? AutoPtr<ISqlToCBulkConverter>(new SqlToCBulkConverter<CharToFromWCharCvtFunctor>(
                                CharToFromWCharCvtFunctor(in_case.source, in_case.target)))
                          : MakeCharacterToCharacterBulkConverter(*source, *target.GetMetadata());
    std::vector<AutoPtr<SqlData>> cells;
    OvrinBench::NoWarningListener warnings;
    AutoPtr<ISqlToCConverter> single;
    if (!in_bulk)
    {
        AutoPtr<SqlTypeMetadata> textSource = environment.sqlFactory.CreateNewSqlTypeMetadata(
            in_case.transcode ? static_cast<short>(SQL_VARCHAR) : in_case.sqlType);
        textSource->SetEncoding(in_case.source);
        for (const std::string& value : values)
        {
            cells.push_back(environment.dataFactory.CreateNewSqlData(*textSource));
            cells.back()->SetLength(static_cast<unsigned int>(value.size()));
            std::memcpy(cells.back()->GetBuffer(), value.data(), value.size());
        }
        target.SetBuffer(buffer.data());
        target.SetBufferValid(true);
        single = environment.converterFactory.CreateNewSqlToCConverter(*cells[0], target, &warnings);
        source = std::move(textSource);
    }
    NullListener listener;
    const OvrinTest::AllocationCount allocations;
    for (auto _ : io_state)
    {
        if (in_bulk)
        {
            listener.row = 1;
            bulk->Convert(segment, buffer.data(), capacity, capacity, words.data(), sizeof(long), listener);
        }
        else
        {
            for (std::size_t i = 0; i < TEXT_ROWS; ++i)
            {
                target.SetBuffer(buffer.data() + i * static_cast<std::size_t>(capacity));
                delete single->Convert(*cells[i], target);
            }
        }
        benchmark::ClobberMemory();
    }
    Report(io_state, TEXT_ROWS, allocations.Allocations());
}

const bool REGISTERED = []
{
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
