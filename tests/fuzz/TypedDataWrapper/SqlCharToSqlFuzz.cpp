// Fuzz target: any text as a SQL VARCHAR and as a SQL WVARCHAR (each byte one code unit of a wide encoding) through
// the SQL-to-SQL table into every target that text reaches but the date-time and interval types, with the first bytes
// choosing the target and its precision, scale and encoding. Each conversion gives one of the results its reader
// lists, throws only ICU's errors when re-encoding, leaves a target that is not NULL with the length of its value,
// narrow and wide sources agree on every target that is not text, and integers, exact numbers, GUIDs and binary
// values read back unchanged from the text the table writes for them (an exact value of more digits than the text
// reader takes may be refused with 22003).
#include "Support/ErrorException.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "../ExpectedFailures.h"
#include "ConversionFuzzSupport.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;

/// The targets of the character sources whose converters exist.
const TDWType TARGETS[] = {TDW_SQL_CHAR,      TDW_SQL_VARCHAR,       TDW_SQL_LONGVARCHAR, TDW_SQL_WCHAR,
                           TDW_SQL_WVARCHAR,  TDW_SQL_WLONGVARCHAR,  TDW_SQL_BIT,         TDW_SQL_BINARY,
                           TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY, TDW_SQL_NUMERIC,     TDW_SQL_DECIMAL,
                           TDW_SQL_STINYINT,  TDW_SQL_UTINYINT,      TDW_SQL_SSMALLINT,   TDW_SQL_USMALLINT,
                           TDW_SQL_SINTEGER,  TDW_SQL_UINTEGER,      TDW_SQL_SBIGINT,     TDW_SQL_UBIGINT,
                           TDW_SQL_REAL,      TDW_SQL_FLOAT,         TDW_SQL_DOUBLE,      TDW_SQL_GUID};
const EncodingType ENCODINGS[] = {ENC_UTF_8, ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE};
/// The most significant digits the exact text reader takes (the exact type holds some values of 135).
constexpr int MAX_READABLE_DIGITS = 134;

/// What one conversion gave.
struct Outcome
{
    bool threw = false;
    ConversionState state = CONV_LOGIC_ERROR; // CONV_LOGIC_ERROR: no result
    std::string value;
};

/// The results a reader may give for the target (beyond none).
bool Listed(TDWType in_target, ConversionState in_state)
{
    if (CONV_LOGIC_ERROR == in_state)
        return true;
    if (IsCharacterSqlType(in_target))
        return false; // an owned target always takes the whole text
    if (IsBinarySqlType(in_target))
        return CONV_INVALID_CHAR_VAL_FOR_CAST == in_state;
    if (TDW_SQL_GUID == in_target)
        return CONV_NUMERIC_OUT_OF_RANGE == in_state;
    if (TDW_SQL_REAL == in_target || TDW_SQL_FLOAT == in_target || TDW_SQL_DOUBLE == in_target)
        return CONV_INVALID_CHAR_VAL_FOR_CAST == in_state || CONV_NUMERIC_OUT_OF_RANGE == in_state;
    return CONV_INVALID_CHAR_VAL_FOR_CAST == in_state || CONV_NUMERIC_OUT_OF_RANGE == in_state ||
           CONV_FRACTIONAL_TRUNCATION == in_state;
}

class Harness
{
public:
    Harness() : m_types(ENC_UTF_8, ENC_UTF_16LE) {}

    AutoPtr<SqlTypeMetadata> Type(TDWType in_type, EncodingType in_encoding, short in_precision, short in_scale)
    {
        AutoPtr<SqlTypeMetadata> type = m_types.CreateNewSqlTypeMetadata(
            TypeConversionInfo::GetSqlTypeForTDWType(in_type), IsUnsignedIntegerSqlType(in_type));
        if (type->IsAnyCharacterType())
            type->SetEncoding(in_encoding);
        if (type->IsExactNumericType())
        {
            type->SetPrecision(in_precision);
            type->SetScale(in_scale);
        }
        return type;
    }

    /// Converts the bytes held by a value of the source type into a fresh value of the target type.
    Outcome Convert(const SqlTypeMetadata& in_source, const std::string& in_bytes, const SqlTypeMetadata& in_target)
    {
        AutoPtr<SqlData> source = m_data.CreateNewSqlData(in_source);
        if (in_source.IsAnyCharacterType() || in_source.IsBinaryType())
            source->SetLength(static_cast<unsigned int>(in_bytes.size()));
        OvrinFuzz::Require(source->GetLength() == in_bytes.size(), "the source holds the bytes");
        if (!in_bytes.empty())
            std::memcpy(source->GetBuffer(), in_bytes.data(), in_bytes.size());
        AutoPtr<SqlData> target = m_data.CreateNewSqlData(in_target);
        // The factory's cell, as CreateNewSqlToSqlConverter takes it (no driver's custom converter here).
        const SqlToSqlBuilderFunc builder =
            m_factory.GetSqlToSqlBuilder(in_source.GetTDWType(), in_target.GetTDWType());
        OvrinFuzz::Require(nullptr != builder, "the pair has a converter");
        AutoPtr<ISqlToSqlConverter> converter = builder(in_source, in_target, nullptr);
        Outcome outcome;
        try
        {
            AutoPtr<ConversionResult> result(converter->Convert(*source, *target));
            if (!result.IsNull())
                outcome.state = result->GetConversionState();
        }
        catch (const ErrorException& error)
        {
            // Re-encoding reports text that ICU cannot convert through an exception.
            OvrinFuzz::Require(in_target.IsAnyCharacterType() &&
                                   (OvrinFuzz::IsError<ErrorException>(error, "ICUConvError") ||
                                    OvrinFuzz::IsError<ErrorException>(error, "ICUEncodingError")),
                               "only ICU's errors of re-encoding are thrown");
            outcome.threw = true;
            return outcome;
        }
        OvrinFuzz::Require(!target->IsNull(), "a value is not NULL");
        const std::uint32_t image = GetTDWImageSize(in_target.GetTDWType());
        if (0 != image)
            OvrinFuzz::Require(static_cast<std::int64_t>(image) == target->GetConvertedLength(),
                               "a fixed-size target's converted length is its size");
        else
            OvrinFuzz::Require(target->GetConvertedLength() >= 0, "a converted length is a size");
        if (target->GetBuffer())
            outcome.value.assign(reinterpret_cast<const char*>(target->GetBuffer()), target->GetLength());
        return outcome;
    }

    /// A value of the type written as text by the table and read back: the same bytes, no result.
    void RequireRoundTrip(const SqlTypeMetadata& in_type, const std::string& in_value)
    {
        AutoPtr<SqlTypeMetadata> text = Type(TDW_SQL_VARCHAR, ENC_UTF_8, 0, 0);
        const Outcome written = Convert(in_type, in_value, *text);
        OvrinFuzz::Require(CONV_LOGIC_ERROR == written.state && !written.threw, "a value is written as text");
        const Outcome read = Convert(*text, written.value, in_type);
        const TDWExactNumericType* before = reinterpret_cast<const TDWExactNumericType*>(in_value.data());
        // Fitting to a scale can make a magnitude of more digits than the exact text reader takes: 22003.
        if (in_type.IsExactNumericType() && before->GetPrecision() > MAX_READABLE_DIGITS &&
            CONV_NUMERIC_OUT_OF_RANGE == read.state)
            return;
        OvrinFuzz::Require(CONV_LOGIC_ERROR == read.state, "the text reads back without a result");
        if (in_type.IsExactNumericType())
        {
            // The same number of the same scale (a zero's sign may differ).
            const TDWExactNumericType* after = reinterpret_cast<const TDWExactNumericType*>(read.value.data());
            OvrinFuzz::Require(0 == before->Compare(*after) && before->GetScale() == after->GetScale(),
                               "the text reads back as the same number");
            return;
        }
        OvrinFuzz::Require(read.value == in_value, "the text reads back as the same value");
    }

private:
    SqlTypeMetadataFactory m_types;
    SqlDataFactory m_data;
    SqlConverterFactory m_factory;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    OvrinFuzz::InitializeTypeUtilitiesOnce();
    if (in_size < 4)
        return 0;
    static Harness s_harness;
    const TDWType target = TARGETS[in_data[0] % (sizeof TARGETS / sizeof TARGETS[0])];
    const short precision = static_cast<short>(1 + in_data[1] % 38);
    const short scale = static_cast<short>(in_data[2] % (precision + 1));
    const EncodingType targetEncoding =
        IsWideCharacterSqlType(target) ? ENCODINGS[1 + in_data[3] % 4] : ENCODINGS[in_data[3] % 5];
    const EncodingType wideEncoding = ENCODINGS[1 + (in_data[3] / 5) % 4];
    const std::string text(reinterpret_cast<const char*>(in_data + 4), in_size - 4);

    AutoPtr<SqlTypeMetadata> targetType = s_harness.Type(target, targetEncoding, precision, scale);
    AutoPtr<SqlTypeMetadata> narrowType = s_harness.Type(TDW_SQL_VARCHAR, ENC_UTF_8, 0, 0);
    const Outcome narrow = s_harness.Convert(*narrowType, text, *targetType);
    OvrinFuzz::Require(Listed(target, narrow.state), "a listed result");

    // The same characters as wide text, each byte one code unit.
    std::string wide;
    const int unit = CharacterCodeUnitWidth(wideEncoding);
    const bool bigEndian = ENC_UTF_16BE == wideEncoding || ENC_UTF_32BE == wideEncoding;
    for (unsigned char c : text)
    {
        std::string codeUnit(static_cast<std::size_t>(unit), '\0');
        codeUnit[bigEndian ? unit - 1 : 0] = static_cast<char>(c);
        wide += codeUnit;
    }
    AutoPtr<SqlTypeMetadata> wideType = s_harness.Type(TDW_SQL_WVARCHAR, wideEncoding, 0, 0);
    const Outcome widened = s_harness.Convert(*wideType, wide, *targetType);
    OvrinFuzz::Require(Listed(target, widened.state), "a listed result");
    if (IsCharacterSqlType(target))
        return 0;
    OvrinFuzz::Require(narrow.state == widened.state, "narrow and wide sources give the same result");
    OvrinFuzz::Require(narrow.value == widened.value, "narrow and wide sources store the same value");

    // What was stored without an error reads back from its text.
    const bool stored = CONV_LOGIC_ERROR == narrow.state || CONV_FRACTIONAL_TRUNCATION == narrow.state;
    const bool exactOrInteger = targetType->IsIntegerType() || targetType->IsExactNumericType();
    if (stored && (exactOrInteger || targetType->IsBinaryType() || TDW_SQL_GUID == target))
        s_harness.RequireRoundTrip(*targetType, narrow.value);
    return 0;
}
