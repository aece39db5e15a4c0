// A fixture for the SQL-to-C conversions: a SQL value of any type converted through the converter factory into an
// application buffer fenced by guard bytes (poisoned under AddressSanitizer), and the outcome in a form that tables
// compare in one line.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/DiagState.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "BulkCellMakers.h"
#include "BulkSegmentRunner.h"
#include "ConversionResultText.h"
#include "SanitizerBuild.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if OVRIN_TEST_ASAN
#include <sanitizer/asan_interface.h>
#define OVRIN_TEST_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define OVRIN_TEST_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define OVRIN_TEST_POISON(address, size) ((void)(address), (void)(size))
#define OVRIN_TEST_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace OvrinTest
{
/// Keeps the last result posted (the single-value converter's rule), for functors called directly.
class LastResultListener : public Ovrin::Support::IConversionListener
{
public:
    void Post(const Ovrin::Support::ConversionResult& in_result) override
    {
        last = DescribeResult(&in_result);
        ++count;
    }
    std::string last;
    int count = 0;
};

/// Records every result posted, in order (a bulk listener's view).
class RecordingConversionListener : public Ovrin::Support::IConversionListener
{
public:
    void Post(const Ovrin::Support::ConversionResult& in_result) override
    {
        posts.push_back(DescribeResult(&in_result));
    }

    /// The results joined by ", ".
    std::string Joined() const
    {
        std::string text;
        for (const std::string& post : posts)
            text += (text.empty() ? "" : ", ") + post;
        return text;
    }

    std::vector<std::string> posts;
};

/// A conversion-flags source that gives one answer to every flag.
struct FixedConversionFlags : Ovrin::Support::IConversionFlagsSource
{
    explicit FixedConversionFlags(bool in_answer) : answer(in_answer) {}
    bool ShouldNumericToStringKeepLeadingZero() const override { return answer; }
    bool ShouldNumericToStringTruncateZero() const override { return answer; }
    bool IsPaddingIntervalLeadingField() const override { return answer; }
    bool IsKeepTimestampZeroFraction() const override { return answer; }
    bool IsKeepTimeZeroFraction() const override { return answer; }
    bool answer;
};

/// Answers the two numeric text options separately, every other flag false.
struct NumericTextOptions : FixedConversionFlags
{
    NumericTextOptions(bool in_keepLeadingZero, bool in_truncateZero)
        : FixedConversionFlags(false), keepLeadingZero(in_keepLeadingZero), truncateZero(in_truncateZero)
    {
    }
    bool ShouldNumericToStringKeepLeadingZero() const override { return keepLeadingZero; }
    bool ShouldNumericToStringTruncateZero() const override { return truncateZero; }
    bool keepLeadingZero;
    bool truncateZero;
};

/// The bytes of a value (a SQL value image for ConvertCell).
template <typename T> std::string ValueBytes(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof in_value);
}

/// An application buffer of the given capacity with guard bytes after it (and poisoned guard bytes under ASan).
class GuardedBuffer
{
public:
    static constexpr std::size_t GUARD = 16;
    static constexpr unsigned char FILL = 0xAB;

    explicit GuardedBuffer(std::size_t in_capacity) : m_capacity(in_capacity), m_bytes(in_capacity + GUARD, FILL)
    {
        OVRIN_TEST_POISON(m_bytes.data() + m_capacity, GUARD);
    }
    ~GuardedBuffer() { OVRIN_TEST_UNPOISON(m_bytes.data() + m_capacity, GUARD); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    unsigned char* Data() { return m_bytes.data(); }

    /// The capacity bytes; fails the test when a guard byte changed.
    std::vector<unsigned char> Contents()
    {
        OVRIN_TEST_UNPOISON(m_bytes.data() + m_capacity, GUARD);
        for (std::size_t i = m_capacity; i < m_bytes.size(); ++i)
            EXPECT_EQ(FILL, m_bytes[i]) << "guard byte " << i - m_capacity << " overwritten";
        OVRIN_TEST_POISON(m_bytes.data() + m_capacity, GUARD);
        return std::vector<unsigned char>(m_bytes.begin(), m_bytes.begin() + static_cast<long>(m_capacity));
    }

private:
    std::size_t m_capacity;
    std::vector<unsigned char> m_bytes;
};

/// What the C side of a conversion looks like; unset fields keep the C type's defaults.
struct CTarget
{
    long capacity = -1;                                                  // octet length of variable-length types
    Ovrin::Support::EncodingType encoding = Ovrin::Support::ENC_INVALID; // C CHAR or C WCHAR encoding
    std::optional<short> precision = std::nullopt;
    std::optional<short> scale = std::nullopt;
    std::optional<int> leadingPrecision = std::nullopt;
    bool buffer = true; // false: the buffer-valid flag is clear
    std::optional<Ovrin::Support::TDWType> type =
        std::nullopt; // a C type without an ODBC code of its own (C TINYINT, SHORT, LONG)
};

/// What a conversion gave.
struct ConversionOutcome
{
    std::string result;                // DescribeResult of the returned result
    long length = 0;                   // the target length stored by the converter
    std::vector<unsigned char> buffer; // the target buffer afterwards (its capacity)
    std::optional<BulkRowOutcome> bulkWithoutBuffer; // the case's bulk converter without a buffer, when it has one

    std::string Text() const { return std::string(buffer.begin(), buffer.end()); }
};

/// The ODBC code of a SQL type (an interval's from its kind).
inline short SqlTypeCode(Ovrin::Support::TDWType in_type)
{
    const Ovrin::Support::IntervalKindTraits* kind = Ovrin::Support::GetIntervalKindForTDWType(in_type);
    return kind ? kind->odbcCode : Ovrin::Support::TypeConversionInfo::GetSqlTypeForTDWType(in_type);
}

/// What the SQL side of a cell looks like; unset fields keep the SQL type's defaults.
struct SqlSource
{
    std::optional<short> precision = std::nullopt;      // fractional-seconds precision of TIME, TIMESTAMP, intervals
    std::optional<int> leadingPrecision = std::nullopt; // interval leading precision
};

/// What one cell did with a value: through its converter, and its functor called directly.
struct CellOutcome
{
    ConversionOutcome converted; // the single-value converter (guarded buffer, the returned result)
    std::string posts;           // every result the functor posted into a buffer of the same capacity, in order
    std::string nullPosts;       // every result the functor posted with a null target
    long nullLength = 0;         // the length it reported with a null target
};

/// Bytes as upper-case hexadecimal pairs.
inline std::string Hex(const void* in_bytes, std::size_t in_count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < in_count; ++i)
    {
        const unsigned char byte = static_cast<const unsigned char*>(in_bytes)[i];
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

inline std::string Hex(const std::vector<unsigned char>& in_bytes)
{
    return Hex(in_bytes.data(), in_bytes.size());
}
/// The path of a character-to-character converter: "identity1", "identity2", "identity4", "general" or
/// "optimised"; Converter<F> is the converter class over the functor F (single-value or bulk).
template <template <typename> class Converter, typename Base> std::string CharacterPathOf(Base& in_converter)
{
    using namespace Ovrin::Support;
    Base* raw = &in_converter;
    if (dynamic_cast<Converter<CharToCharIdentEncCvtFunctor<1>>*>(raw))
        return "identity1";
    if (dynamic_cast<Converter<CharToCharIdentEncCvtFunctor<2>>*>(raw))
        return "identity2";
    if (dynamic_cast<Converter<CharToCharIdentEncCvtFunctor<4>>*>(raw))
        return "identity4";
    if (dynamic_cast<Converter<CharToFromWCharCvtFunctor>*>(raw))
        return "general";
    return "optimised";
}

/// The last of the results joined by ", " ("" for none): what the single-value converter returns.
inline std::string LastPost(const std::string& in_posts)
{
    const std::size_t comma = in_posts.rfind(", ");
    return std::string::npos == comma ? in_posts : in_posts.substr(comma + 2);
}

/// Makes the bulk converter of a case from the two descriptions (the builder's part of a bulk table's cell).
typedef std::function<Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCBulkConverter>(
    const Ovrin::Support::SqlTypeMetadata&, const Ovrin::Support::SqlCTypeMetadata&)>
    BulkMaker;

/// Every case also runs through the bulk converter of its cell, where the case has one, as the middle row of a
/// segment of each layout, and must give what the single-value converter gave: bytes, length and last result.
class SqlToCConversionTest : public TypeUtilitiesTest
{
protected:
    static void SetUpTestSuite()
    {
        Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
    }
    static void TearDownTestSuite() { Ovrin::Support::Platform::UninitializePlatform(); }

    void TearDown() override
    {
        Ovrin::Support::ovrin_wstring::s_driverManagerEncoding = m_driverManagerEncoding;
        TypeUtilitiesTest::TearDown();
    }

    /// The driver manager's wide encoding (the default of C WCHAR descriptions made afterwards) until the test ends.
    void SetDriverManagerEncoding(Ovrin::Support::EncodingType in_encoding)
    {
        Ovrin::Support::ovrin_wstring::s_driverManagerEncoding = in_encoding;
    }

    /// The bulk converter of a cell of the character, BIT and binary rows, as every bulk table makes it, for the two
    /// descriptions' types; null for another source and for a pair without a cell.
    static BulkMaker CharacterBitBinaryBulkMaker(Ovrin::Support::TDWType in_sqlType)
    {
        using namespace Ovrin::Support;
        if (in_sqlType < FIRST_BULK_CELL_ROW || in_sqlType > LAST_BULK_CELL_ROW)
            return nullptr;
        return [](const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
        {
            const BulkCellMakeFunc make = CharacterBitBinaryBulkCell(in_source.GetTDWType(), in_target.GetTDWType());
            return make ? make(in_source, in_target, nullptr) : AutoPtr<ISqlToCBulkConverter>();
        };
    }

    /// The SQL types whose bulk cells must convert alike: the rows of the same family and source width.
    static std::vector<Ovrin::Support::TDWType> SiblingRows(Ovrin::Support::TDWType in_sqlType)
    {
        using namespace Ovrin::Support;
        if (IsNarrowCharacterSqlType(in_sqlType))
            return {TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR};
        if (IsCharacterSqlType(in_sqlType))
            return {TDW_SQL_WCHAR, TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR};
        if (IsBinarySqlType(in_sqlType))
            return {TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY};
        return {in_sqlType};
    }

    /// The bulk converter of the cell (S, C) over its functor, built as the bulk tables build it with in_flags as
    /// the connection's conversion options.
    template <Ovrin::Support::TDWType S, Ovrin::Support::TDWType C>
    static BulkMaker FunctorBulkMaker(Ovrin::Support::IConversionFlagsSource* in_flags)
    {
        using namespace Ovrin::Support;
        return [in_flags](const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
        {
            typedef SqlToCFunctor<S, C> F;
            return AutoPtr<ISqlToCBulkConverter>(
                new SqlToCBulkConverter<F>(MakeSqlToCFunctor<F>(SqlToCBuildContext(in_source, in_target, in_flags))));
        };
    }

    /// Converts the value bytes of a SQL type (source encoding ENC_INVALID: the factory's) to the C type.
    ConversionOutcome Convert(short in_sqlType, std::string_view in_value, short in_cType,
                              const CTarget& in_target = {},
                              Ovrin::Support::EncodingType in_sourceEncoding = Ovrin::Support::ENC_INVALID)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType);
        if (ENC_INVALID != in_sourceEncoding)
            sourceType->SetEncoding(in_sourceEncoding);
        ConversionOutcome outcome = ConvertWith(
            *sourceType, in_value, in_cType, in_target,
            [&](SqlData& in_source, SqlCData& in_cData)
            { return m_factory.CreateNewSqlToCConverter(in_source, in_cData, &m_listener); },
            nullptr, CharacterBitBinaryBulkMaker(sourceType->GetTDWType()));
        if (outcome.bulkWithoutBuffer && IsCharacterSqlType(sourceType->GetTDWType()) &&
            (SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType))
        {
            // Without a buffer a character converter reports the whole length and posts nothing.
            EXPECT_EQ(outcome.length, outcome.bulkWithoutBuffer->length) << "bulk without a buffer";
            EXPECT_EQ("", outcome.bulkWithoutBuffer->posts) << "bulk without a buffer";
        }
        return outcome;
    }

    /// The SQL description of a cell's source: the type's defaults (unsigned for the unsigned integers), then what
    /// in_source sets.
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> SourceDescription(Ovrin::Support::TDWType in_sqlType,
                                                                               const SqlSource& in_source)
    {
        Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> type = m_sqlFactory.CreateNewSqlTypeMetadata(
            SqlTypeCode(in_sqlType), Ovrin::Support::IsUnsignedIntegerSqlType(in_sqlType));
        EXPECT_EQ(in_sqlType, type->GetTDWType()) << "the factory looks the cell up by the description's type";
        if (in_source.precision)
            type->SetPrecision(*in_source.precision);
        if (in_source.leadingPrecision)
            type->SetIntervalPrecision(*in_source.leadingPrecision);
        return type;
    }

    /// The direct-call mode for the cell (S, C): a converter that the converter factory makes for the two
    /// descriptions converts the value (the bytes of an S value) into a guarded buffer, and the cell's functor, built
    /// from the same descriptions, is called with a buffer of the same capacity and with a null target, each with a
    /// listener that records every post. in_flags is the factory's flags source (the builder's flags argument); the
    /// SQL description's flags source is m_sqlFactory's.
    template <Ovrin::Support::TDWType S, Ovrin::Support::TDWType C>
    CellOutcome ConvertCell(std::string_view in_value, const CTarget& in_target = {}, const SqlSource& in_source = {},
                            Ovrin::Support::IConversionFlagsSource* in_flags = nullptr)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> sourceType = SourceDescription(S, in_source);
        CTarget target = in_target;
        target.type = C;
        CellOutcome outcome;
        outcome.converted = ConvertWith(
            *sourceType, in_value, TypeConversionInfo::GetSqlTypeForTDWType(C), target,
            [&](SqlData& in_sqlData, SqlCData& in_cData)
            {
                SqlConverterFactory factory;
                if (in_flags)
                    factory.AssociateConversionFlagsSource(*in_flags);
                return factory.CreateNewSqlToCConverter(in_sqlData, in_cData, &m_listener);
            },
            [&](SqlData& in_sqlData, SqlCData& in_cData)
            {
                SqlToCFunctor<S, C> functor = MakeSqlToCFunctor<SqlToCFunctor<S, C>>(
                    SqlToCBuildContext(*sourceType, *in_cData.GetMetadata(), in_flags));
                const long capacity = static_cast<long>(in_cData.GetMetadata()->GetBufferLength());
                std::vector<unsigned char> scratch(static_cast<std::size_t>(std::max<long>(capacity, 0)) + 1);
                RecordingConversionListener posts;
                long length = capacity;
                InvokeSqlToCFunctor(functor, in_sqlData.GetBuffer(), static_cast<long>(in_sqlData.GetLength()),
                                    scratch.data(), length, posts);
                outcome.posts = posts.Joined();
                RecordingConversionListener nullPosts;
                outcome.nullLength = capacity;
                InvokeSqlToCFunctor(functor, in_sqlData.GetBuffer(), static_cast<long>(in_sqlData.GetLength()), nullptr,
                                    outcome.nullLength, nullPosts);
                outcome.nullPosts = nullPosts.Joined();
            },
            FunctorBulkMaker<S, C>(in_flags));
        EXPECT_EQ(LastPost(outcome.posts), outcome.converted.result) << "the converter returns the functor's last post";
        EXPECT_EQ(outcome.nullLength < 0 ? -4 : outcome.nullLength, outcome.converted.bulkWithoutBuffer->length)
            << "bulk without a buffer";
        EXPECT_EQ(outcome.nullPosts, outcome.converted.bulkWithoutBuffer->posts) << "bulk without a buffer";
        return outcome;
    }

    /// The converter mode for the cell (in_sqlType, in_cType) chosen at run time, for cells whose functors post at
    /// most one result per value: the converter that the converter factory makes for the two descriptions (the
    /// library's own compiled conversion) converts the value (the bytes of an in_sqlType value) into a guarded buffer,
    /// and again into a buffer of the same capacity and with a null target (the buffer-valid flag clear), where
    /// ConvertCell calls the cell's functor itself and records every post. in_flags is the factory's flags source (the
    /// builder's flags argument); the SQL description's flags source is m_sqlFactory's.
    CellOutcome ConvertCellAt(Ovrin::Support::TDWType in_sqlType, Ovrin::Support::TDWType in_cType,
                              std::string_view in_value, const CTarget& in_target = {}, const SqlSource& in_source = {},
                              Ovrin::Support::IConversionFlagsSource* in_flags = nullptr)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> sourceType = SourceDescription(in_sqlType, in_source);
        CTarget target = in_target;
        target.type = in_cType;
        SqlConverterFactory factory;
        if (in_flags)
            factory.AssociateConversionFlagsSource(*in_flags);
        CellOutcome outcome;
        outcome.converted = ConvertWith(
            *sourceType, in_value, TypeConversionInfo::GetSqlTypeForTDWType(in_cType), target,
            [&](SqlData& in_sqlData, SqlCData& in_cData)
            { return factory.CreateNewSqlToCConverter(in_sqlData, in_cData, &m_listener); },
            [&](SqlData& in_sqlData, SqlCData& in_cData)
            {
                AutoPtr<ISqlToCConverter> converter =
                    factory.CreateNewSqlToCConverter(in_sqlData, in_cData, &m_listener);
                const long capacity = static_cast<long>(in_cData.GetMetadata()->GetBufferLength());
                std::vector<unsigned char> scratch(static_cast<std::size_t>(std::max<long>(capacity, 0)) + 1);
                void* const buffer = in_cData.GetBuffer();
                const bool valid = in_cData.IsBufferValid();
                in_cData.SetBuffer(scratch.data());
                in_cData.SetBufferValid(true);
                const AutoPtr<ConversionResult> posted(converter->Convert(in_sqlData, in_cData));
                outcome.posts = DescribeResult(posted.Get());
                in_cData.SetBufferValid(false);
                in_cData.SetLength(capacity);
                const AutoPtr<ConversionResult> postedWithoutBuffer(converter->Convert(in_sqlData, in_cData));
                outcome.nullPosts = DescribeResult(postedWithoutBuffer.Get());
                outcome.nullLength = static_cast<long>(in_cData.GetLength());
                in_cData.SetBuffer(buffer);
                in_cData.SetBufferValid(valid);
                in_cData.SetLength(-999);
            });
        EXPECT_EQ(outcome.posts, outcome.converted.result) << "the same result in a guarded buffer";
        return outcome;
    }

    /// Runs a converter made by in_make on the value into a guarded buffer; in_alsoDirect (when given) runs on the
    /// same source and target descriptions before; the bulk converter of in_bulk (when given) after, with and without
    /// a buffer, and must agree with the converter where it had one.
    template <typename Make>
    ConversionOutcome
    ConvertWith(Ovrin::Support::SqlTypeMetadata& in_sourceType, std::string_view in_value, short in_cType,
                const CTarget& in_target, Make&& in_make,
                const std::function<void(Ovrin::Support::SqlData&, Ovrin::Support::SqlCData&)>& in_alsoDirect = nullptr,
                const BulkMaker& in_bulk = nullptr)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(in_sourceType);
        source->SetLength(static_cast<unsigned int>(in_value.size()));
        EXPECT_GE(source->GetLength(), in_value.size()) << "a fixed-size holder takes the whole value";
        std::memcpy(source->GetBuffer(), in_value.data(), std::min<std::size_t>(in_value.size(), source->GetLength()));

        Ovrin::Support::SqlCData target(m_cFactory, in_cType);
        SqlCTypeMetadata& metadata = *target.GetMetadata();
        if (in_target.capacity >= 0)
            metadata.SetOctetLength(in_target.capacity);
        if (ENC_INVALID != in_target.encoding)
            metadata.SetEncoding(in_target.encoding);
        if (in_target.precision)
            metadata.SetPrecision(*in_target.precision);
        if (in_target.scale)
            metadata.SetScale(*in_target.scale);
        if (in_target.leadingPrecision)
            metadata.SetIntervalPrecision(*in_target.leadingPrecision);
        if (in_target.type)
            metadata.SetTDWType(*in_target.type);
        const std::int64_t capacity = metadata.GetBufferLength();
        GuardedBuffer buffer(static_cast<std::size_t>(std::max<std::int64_t>(capacity, 0)));
        target.SetBuffer(buffer.Data());
        target.SetBufferValid(in_target.buffer);
        target.SetLength(-999);

        if (in_alsoDirect)
            in_alsoDirect(*source, target);
        AutoPtr<ISqlToCConverter> converter = in_make(*source, target);
        AutoPtr<ConversionResult> result(converter->Convert(*source, target));
        ConversionOutcome outcome;
        outcome.result = DescribeResult(result.Get());
        outcome.length = static_cast<long>(target.GetLength());
        outcome.buffer = buffer.Contents();
        EXPECT_FALSE(target.IsNull());
        AutoPtr<ISqlToCBulkConverter> bulk =
            in_bulk ? in_bulk(in_sourceType, metadata) : AutoPtr<ISqlToCBulkConverter>();
        if (!bulk.IsNull())
        {
            const BulkRowOutcome row = RunBulkValue(*bulk, in_value, static_cast<long>(capacity), in_target.buffer);
            if (in_target.buffer)
            {
                EXPECT_EQ(Hex(outcome.buffer), Hex(row.bytes)) << "bulk";
            }
            EXPECT_EQ(outcome.length < 0 ? -4 : outcome.length, row.length) << "bulk";
            EXPECT_EQ(outcome.result, LastPost(row.posts)) << "bulk";
            outcome.bulkWithoutBuffer = RunBulkValue(*bulk, in_value, static_cast<long>(capacity), false);
            ExpectSiblingRowsAlike(in_sourceType, metadata, in_bulk, in_value, capacity, in_target.buffer, row);
        }
        return outcome;
    }

    /// The bulk cells of the other rows of the source's family, built from a description of their type in the
    /// source's encoding and the same binding, give the row what in_row gave (a row without the cell is skipped).
    void ExpectSiblingRowsAlike(const Ovrin::Support::SqlTypeMetadata& in_sourceType,
                                const Ovrin::Support::SqlCTypeMetadata& in_target, const BulkMaker& in_bulk,
                                std::string_view in_value, std::int64_t in_capacity, bool in_withBuffer,
                                const BulkRowOutcome& in_row)
    {
        using namespace Ovrin::Support;
        for (TDWType sibling : SiblingRows(in_sourceType.GetTDWType()))
        {
            if (sibling == in_sourceType.GetTDWType())
                continue;
            AutoPtr<SqlTypeMetadata> type = m_sqlFactory.CreateNewSqlTypeMetadata(SqlTypeCode(sibling));
            type->SetEncoding(in_sourceType.GetEncoding());
            AutoPtr<ISqlToCBulkConverter> converter = in_bulk(*type, in_target);
            if (converter.IsNull())
                continue;
            const BulkRowOutcome row =
                RunBulkValue(*converter, in_value, static_cast<long>(in_capacity), in_withBuffer);
            EXPECT_EQ(Hex(in_row.bytes), Hex(row.bytes)) << "bulk in SQL type " << sibling;
            EXPECT_EQ(in_row.length, row.length) << "bulk in SQL type " << sibling;
            EXPECT_EQ(in_row.posts, row.posts) << "bulk in SQL type " << sibling;
        }
    }

    /// Converts an ASCII text from SQL CHAR, then from SQL WVARCHAR in UTF-16LE (unless in_wide is false) and from
    /// SQL LONGVARCHAR without a target buffer: the results and the buffers written must agree, and nothing may be
    /// written without a buffer. Returns the narrow outcome.
    ConversionOutcome ConvertEverySource(const std::string& in_text, short in_cType, const CTarget& in_target = {},
                                         bool in_wide = true)
    {
        const ConversionOutcome narrow = Convert(SQL_CHAR, in_text, in_cType, in_target);
        if (in_wide)
        {
            std::string wideText;
            for (char c : in_text)
                wideText += std::string{c, '\0'};
            const ConversionOutcome wide =
                Convert(SQL_WVARCHAR, wideText, in_cType, in_target, Ovrin::Support::ENC_UTF_16LE);
            EXPECT_EQ(narrow.result, wide.result) << "wide '" << in_text << "' to " << in_cType;
            EXPECT_EQ(narrow.buffer, wide.buffer) << "wide '" << in_text << "' to " << in_cType;
            EXPECT_EQ(narrow.length, wide.length) << "wide '" << in_text << "' to " << in_cType;
        }
        CTarget noBuffer = in_target;
        noBuffer.buffer = false;
        const ConversionOutcome none = Convert(SQL_LONGVARCHAR, in_text, in_cType, noBuffer);
        EXPECT_EQ(narrow.result, none.result) << "no buffer '" << in_text << "' to " << in_cType;
        EXPECT_EQ(std::string(none.buffer.size(), '\xAB'), none.Text()) << "no buffer '" << in_text << "'";
        return narrow;
    }

    Ovrin::Support::SqlTypeMetadataFactory m_sqlFactory{Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE};
    Ovrin::Support::SqlCTypeMetadataFactory m_cFactory;
    Ovrin::Support::SqlDataFactory m_dataFactory;
    Ovrin::Support::SqlConverterFactory m_factory;
    RecordingWarningListener m_listener;
    const Ovrin::Support::EncodingType m_driverManagerEncoding = Ovrin::Support::ovrin_wstring::s_driverManagerEncoding;
};

/// The bytes of a text in UTF-16LE (for ASCII and Latin-1 texts given as UTF-8 string literals of one byte per
/// character below U+0080, or explicit code units).
inline std::string Utf16Le(std::u16string_view in_text)
{
    std::string bytes;
    for (char16_t unit : in_text)
    {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

/// ASCII text as code units of the given width, the character in the first byte (little-endian) or the last, and a
/// terminating unit.
inline std::string Widened(const std::string& in_text, int in_unit, bool in_bigEndian = false)
{
    std::string bytes;
    for (char c : in_text + std::string(1, '\0'))
    {
        std::string unit(static_cast<std::size_t>(in_unit), '\0');
        unit[in_bigEndian ? in_unit - 1 : 0] = c;
        bytes += unit;
    }
    return bytes;
}

/// The text in a target buffer up to its first NUL, or "<untouched>" when it still begins with GuardedBuffer's fill
/// byte.
inline std::string TextOf(const std::vector<unsigned char>& in_buffer)
{
    if (!in_buffer.empty() && GuardedBuffer::FILL == in_buffer[0])
        return "<untouched>";
    const std::string text(in_buffer.begin(), in_buffer.end());
    return text.substr(0, text.find('\0'));
}

/// Bytes given as a string of hexadecimal pairs ("0AFF00").
inline std::string Bytes(std::string_view in_hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < in_hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(in_hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

} // namespace OvrinTest
