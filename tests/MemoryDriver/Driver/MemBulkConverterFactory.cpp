// MemBulkConverterFactory: bulk converters over the tree's functors, the segment-convention variant and the one-time
// failure.
#include "MemBulkConverterFactory.h"

#include "MemConnection.h"
#include "MemMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
// Plain function pointer type, so one constant table can hold the builder of each pair although
// each builder makes a converter over a different functor type.
typedef AutoPtr<ISqlToCBulkConverter> (*BulkBuilder)(const SqlToCBuildContext& in_context);

// Deduces the functor type from its argument and hides it behind the converter interface, so
// callers name the functor once and get the same return type whatever it is.
template <typename F> AutoPtr<ISqlToCBulkConverter> MakeBulkConverter(F in_functor)
{
    return AutoPtr<ISqlToCBulkConverter>(new SqlToCBulkConverter<F>(std::move(in_functor)));
}

// Both types are template arguments, so a pair is fixed at compile time and an instantiation's
// address fits BulkBuilder. What varies at run time, such as encodings and buffer length, comes in
// through the context.
template <TDWType S, TDWType C> AutoPtr<ISqlToCBulkConverter> BuildPair(const SqlToCBuildContext& in_context)
{
    return MakeBulkConverter(MakeSqlToCFunctor<SqlToCFunctor<S, C>>(in_context));
}

// One row of the lookup table: Create compares source and target with the metadata's types and
// calls the builder on a match.
struct BulkPair
{
    TDWType source;
    TDWType target;
    BulkBuilder builder;
};

// Each MEM_BULK_SOURCE(SQL, C) entry of the .def file expands to three rows: the type's own C
// target, then C CHAR, then C WCHAR. The macro has to be defined before the include, and an entry
// here needs a SqlToCFunctor for all three targets, since taking the builders' addresses
// instantiates them.
const BulkPair BULK_PAIRS[] = {
#define MEM_BULK_SOURCE(SQL, C)                                                                                        \
    {SQL, C, &BuildPair<SQL, C>}, {SQL, TDW_C_CHAR, &BuildPair<SQL, TDW_C_CHAR>},                                      \
        {SQL, TDW_C_WCHAR, &BuildPair<SQL, TDW_C_WCHAR>},
#include "MemBulkPairs.def"
};

/// Character data to C CHAR or C WCHAR: a copy when the encodings agree, else re-encoded.
AutoPtr<ISqlToCBulkConverter> BuildCharacter(const SqlToCBuildContext& in_context)
{
    const EncodingType source = in_context.GetSourceEncoding();
    const EncodingType target = in_context.GetTargetEncoding();
    // Encodings are compared rather than C types, so a WCHAR target whose encoding equals the
    // source's takes the copying path below.
    if (source != target)
        return MakeBulkConverter(CharToFromWCharCvtFunctor(source, target));
    const std::int64_t bufferLength = in_context.GetTargetBufferLength();
    // The copying functor takes the code unit width as a template argument, so the run-time width
    // is mapped to an instantiation here; a width other than 2 or 4 is handled as single bytes.
    switch (CharacterCodeUnitWidth(target))
    {
    case 2:
        return MakeBulkConverter(CharToCharIdentEncCvtFunctor<2>(bufferLength));
    case 4:
        return MakeBulkConverter(CharToCharIdentEncCvtFunctor<4>(bufferLength));
    default:
        return MakeBulkConverter(CharToCharIdentEncCvtFunctor<1>(bufferLength));
    }
}

/// A converter around another: everything goes to the inner converter unless a subclass changes it.
class WrappingBulkConverter : public ISqlToCBulkConverter
{
public:
    // Takes ownership of the inner converter, which must not be null: the forwarding methods call
    // through it unchecked.
    explicit WrappingBulkConverter(AutoPtr<ISqlToCBulkConverter> in_converter) : m_converter(std::move(in_converter)) {}

    long Convert(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength, long in_dataStride,
                 long* out_lengths, long in_lengthStride, IBulkConversionListener& in_listener) override
    {
        return m_converter->Convert(in_segment, out_data, in_bufferLength, in_dataStride, out_lengths, in_lengthStride,
                                    in_listener);
    }

    // Passes on the inner converter's answer, so that a wrapper which leaves the length words
    // alone still describes them correctly, even around a SegmentLengthsConverter.
    bool UsesODBCConventionsForOutputLengths() const override
    {
        return m_converter->UsesODBCConventionsForOutputLengths();
    }

    long ConvertCustom(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength,
                       long in_dataStride, long* out_lengths, long in_lengthStride,
                       IBulkConversionListener& in_listener) override
    {
        return m_converter->ConvertCustom(in_segment, out_data, in_bufferLength, in_dataStride, out_lengths,
                                          in_lengthStride, in_listener);
    }

private:
    AutoPtr<ISqlToCBulkConverter> m_converter;
};

/// Length words in the column segments' conventions instead of ODBC's: NULL as COLUMN_SEGMENT_NULL_LENGTH, an
/// unknown total as COLUMN_SEGMENT_LAST_MARKER, a value cut to the buffer as its total length negated.
class SegmentLengthsConverter : public WrappingBulkConverter
{
public:
    SegmentLengthsConverter(AutoPtr<ISqlToCBulkConverter> in_converter, long in_room)
        : WrappingBulkConverter(std::move(in_converter)), m_room(in_room)
    {
    }

    long Convert(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength, long in_dataStride,
                 long* out_lengths, long in_lengthStride, IBulkConversionListener& in_listener) override
    {
        // The inner converter writes ODBC length words first; they are then rewritten in place,
        // for as many rows as it reports.
        const long rows = WrappingBulkConverter::Convert(in_segment, out_data, in_bufferLength, in_dataStride,
                                                         out_lengths, in_lengthStride, in_listener);
        unsigned char* word = reinterpret_cast<unsigned char*>(out_lengths);
        // The length stride counts bytes, not words, hence the walk over an unsigned char pointer:
        // with a stride of 16 the word of row index 2 is at byte 32.
        for (long row = 0; row < rows; ++row, word += in_lengthStride)
        {
            long& length = *reinterpret_cast<long*>(word);
            // -1 and -4 are ODBC's SQL_NULL_DATA and SQL_NO_TOTAL. Other values are byte lengths:
            // with room for 9 bytes, 15 becomes -15, while 9 fits exactly and stays 9.
            if (-1 == length)
                length = COLUMN_SEGMENT_NULL_LENGTH;
            else if (-4 == length)
                length = COLUMN_SEGMENT_LAST_MARKER;
            else if (m_room >= 0 && length > m_room)
                length = -length;
        }
        return rows;
    }

    // Must differ from the inner converter's answer because Convert has replaced the ODBC values.
    bool UsesODBCConventionsForOutputLengths() const override { return false; }

private:
    long m_room; // the bytes of a value that fit (buffer minus terminator); -1 for fixed-size targets
};

/// Fails once, at the segment that holds its row (counted over every segment it was given).
class FailingBulkConverter : public WrappingBulkConverter
{
public:
    FailingBulkConverter(AutoPtr<ISqlToCBulkConverter> in_converter, const MemBulkFailure& in_failure,
                         MemConnection& in_connection)
        : WrappingBulkConverter(std::move(in_converter)), m_failure(in_failure), m_connection(in_connection),
          m_rowsSeen(0)
    {
    }

    long Convert(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength, long in_dataStride,
                 long* out_lengths, long in_lengthStride, IBulkConversionListener& in_listener) override
    {
        // Rows are numbered from 1 across segments. With segments of 100 rows and a failure at row
        // 150, the first call covers 1 to 100 and converts; the second covers 101 to 200 and
        // throws.
        const std::uint64_t first = m_rowsSeen + 1;
        m_rowsSeen += in_segment.rowCount;
        if (m_failure.row >= first && m_failure.row <= m_rowsSeen)
        {
            // Disarmed before the throw, which leaves the method. The exception is built from this
            // converter's own copy of the failure, so it doesn't depend on what the connection
            // keeps.
            m_connection.DisarmBulkFailure();
            OVRIN_THROW(ErrorException(m_failure.state, MEMORY_DRIVER_COMPONENT,
                                       Msg::MemoryDriver::MemBulkConversionFailure,
                                       MakeMessageParams(Msg::MemoryDriver::MemBulkConversionFailure, m_failure.text),
                                       static_cast<long>(m_failure.row), m_failure.column + 1));
        }
        return WrappingBulkConverter::Convert(in_segment, out_data, in_bufferLength, in_dataStride, out_lengths,
                                              in_lengthStride, in_listener);
    }

private:
    MemBulkFailure m_failure;
    // Held by reference, so the connection has to outlive the converter.
    MemConnection& m_connection;
    std::uint64_t m_rowsSeen;
};

bool IsCharacterTarget(TDWType in_type)
{
    return TDW_C_CHAR == in_type || TDW_C_WCHAR == in_type;
}
} // namespace

MemBulkConverterFactory::MemBulkConverterFactory(MemConnection& in_connection)
    : m_connection(in_connection), m_createCount(0)
{
}

MemBulkConverterFactory::~MemBulkConverterFactory() = default;

AutoPtr<ISqlToCBulkConverter> MemBulkConverterFactory::Create(const SqlTypeMetadata& in_source,
                                                              const SqlCTypeMetadata& in_target, IWarningListener&)
{
    // Counts every call, including those that end up returning null.
    ++m_createCount;
    const SqlToCBuildContext context(in_source, in_target, &m_connection);
    const TDWType source = in_source.GetTDWType();
    const TDWType target = in_target.GetTDWType();
    AutoPtr<ISqlToCBulkConverter> converter;
    if (IsCharacterSqlType(source) && IsCharacterTarget(target))
    {
        converter = BuildCharacter(context);
    }
    else if (IsCharacterSqlType(source) && TDW_C_BINARY == target)
    {
        // One functor, that of VARCHAR, serves every character source type for a binary target.
        converter = MakeBulkConverter(MakeSqlToCFunctor<SqlToCFunctor<TDW_SQL_VARCHAR, TDW_C_BINARY>>(context));
    }
    else
    {
        // Other pairs, including character sources with neither a character nor a binary target,
        // are looked up here; without a match the converter stays null.
        for (const BulkPair& pair : BULK_PAIRS)
        {
            if (pair.source == source && pair.target == target)
                converter = pair.builder(context);
        }
    }
    // Returned before any wrapping, since a wrapper around null would look like a usable
    // converter.
    if (!converter)
        return converter;
    if (!m_connection.GetSettings().bulkOdbcLengths)
    {
        // Bytes the terminator takes from the buffer. For a 10-byte buffer the room is 9 for CHAR,
        // 8 for WCHAR with 2-byte units and 10 for BINARY, which has no terminator.
        const long terminator = TDW_C_CHAR == target    ? 1
                                : TDW_C_WCHAR == target ? CharacterCodeUnitWidth(context.GetTargetEncoding())
                                                        : 0;
        const bool variable = IsCharacterTarget(target) || TDW_C_BINARY == target;
        const long room = variable ? static_cast<long>(context.GetTargetBufferLength()) - terminator : -1;
        converter = AutoPtr<ISqlToCBulkConverter>(new SegmentLengthsConverter(std::move(converter), room));
    }
    // The failing wrapper goes on last and so is outermost: it throws before the inner converters
    // write data or lengths for that segment.
    MemBulkFailure failure;
    if (m_connection.FindBulkFailure(in_source, failure))
        converter =
            AutoPtr<ISqlToCBulkConverter>(new FailingBulkConverter(std::move(converter), failure, m_connection));
    return converter;
}
} // namespace MemoryDriver
} // namespace Ovrin
