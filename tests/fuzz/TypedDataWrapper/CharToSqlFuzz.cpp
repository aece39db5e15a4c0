// Fuzz target: any text as a C CHAR or C WCHAR parameter through the converter frame into every SQL type, with the
// first bytes choosing the target and its length, precisions and encodings. Each conversion returns one expected
// result or none, throws only what the frame lists (ICU failures of character re-encoding, a literal's precision
// beyond 32 bits), writes within the target, and narrow and wide sources agree on every non-character target.
#include "Support/ErrorException.h"
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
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

#include "ConversionFuzzSupport.h"

#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;

/// What one conversion gave.
struct Outcome
{
    bool threw = false;
    ConversionState state = CONV_LOGIC_ERROR; // CONV_LOGIC_ERROR: no result
    // Filled only after a conversion that did not throw and whose target has a buffer; otherwise
    // it stays empty, so two such outcomes compare equal here.
    std::string value;
};

// Keeps only the factories between calls. Each call to Convert makes its own descriptions, source,
// target and converter, so one instance can serve every input.
class Harness
{
public:
    Harness() : m_sqlFactory(ENC_UTF_8, ENC_UTF_16LE) {}

    // Describes the SQL side from the fuzzed parameters and the C side from in_bytes, then looks
    // up the builder for that pair of types and runs its converter once. in_length is the declared
    // length of the SQL type and is independent of the size of in_bytes.
    Outcome Convert(short in_sqlType, bool in_unsigned, std::uint64_t in_length, short in_precision, short in_scale,
                    int in_leadingPrecision, EncodingType in_sqlEncoding, short in_cType, EncodingType in_cEncoding,
                    const std::string& in_bytes)
    {
        AutoPtr<SqlTypeMetadata> type = m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType, in_unsigned);
        type->SetLength(in_length);
        type->SetEncoding(in_sqlEncoding);
        type->SetPrecision(in_precision);
        type->SetScale(in_scale);
        type->SetIntervalPrecision(in_leadingPrecision);
        AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
        // Character and binary targets are sized from the source, not from in_length: 10 source
        // bytes give a length of 11, and empty text still gives 1.
        if (type->IsAnyCharacterType() || type->IsBinaryType())
            target->SetLength(static_cast<unsigned int>(in_bytes.size() + 1));
        SqlCData source(m_cFactory, in_cType);
        source.GetMetadata()->SetEncoding(in_cEncoding);
        source.GetMetadata()->SetOctetLength(static_cast<std::int64_t>(in_bytes.size()));
        // SetBuffer gets a pointer into this copy, which must stay alive and unresized until
        // Convert has returned.
        std::string storage = in_bytes;
        source.SetBuffer(storage.data());
        source.SetDataLength(static_cast<std::int64_t>(storage.size()));
        // The factory's cell, as CreateNewCToSqlConverter takes it (no driver's custom converter here).
        const CToSqlBuilderFunc builder =
            m_factory.GetCToSqlBuilder(static_cast<TDWType>(source.GetMetadata()->GetTDWType()), type->GetTDWType());
        OvrinFuzz::Require(nullptr != builder, "every SQL type takes text");
        AutoPtr<ICToSqlConverter> converter = builder(*source.GetMetadata(), *type, nullptr);
        Outcome outcome;
        // A throw leaves state at CONV_LOGIC_ERROR, which Expected accepts, so only threw tells it
        // from a conversion without a result. An exception of a type not caught below ends the
        // run.
        try
        {
            AutoPtr<ConversionResult> result(converter->Convert(source, *target));
            if (!result.IsNull())
                outcome.state = result->GetConversionState();
        }
        catch (const NumberConversionOutOfRangeException&)
        {
            OvrinFuzz::Require(type->IsIntervalType(), "only an interval literal's precision throws");
            outcome.threw = true;
        }
        catch (const ErrorException&)
        {
            OvrinFuzz::Require(type->IsAnyCharacterType(), "only re-encoding reports through an exception");
            outcome.threw = true;
        }
        // These two checks also run after a caught exception, so a failed conversion must leave
        // the target not NULL and its converted length non-negative.
        OvrinFuzz::Require(!target->IsNull(), "a value is not NULL");
        OvrinFuzz::Require(target->GetConvertedLength() >= 0, "a converted length is a size");
        // The value is taken by length rather than up to a terminator, so embedded zero bytes are
        // compared too.
        if (!outcome.threw && target->GetBuffer())
            outcome.value.assign(reinterpret_cast<const char*>(target->GetBuffer()), target->GetLength());
        return outcome;
    }

private:
    SqlTypeMetadataFactory m_sqlFactory;
    SqlCTypeMetadataFactory m_cFactory;
    SqlDataFactory m_dataFactory;
    SqlConverterFactory m_factory;
};

// One list serves all targets, so it does not check that a state suits the type converted to. A
// state missing from the list stops the run.
bool Expected(ConversionState in_state)
{
    switch (in_state)
    {
    case CONV_LOGIC_ERROR: // no result
    case CONV_STRING_TRUNCATION:
    case CONV_STRING_TRUNCATION_ERR:
    case CONV_NUMERIC_OUT_OF_RANGE:
    case CONV_INVALID_CHAR_VAL_FOR_CAST:
    case CONV_DATETIME_FIELD_OVERFLOW:
    case CONV_INTERVAL_FIELD_OVERFLOW:
    case CONV_FRACTIONAL_TRUNCATION:
        return true;
    default:
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    OvrinFuzz::InitializeTypeUtilitiesOnce();
    // Five bytes hold the choices and the text follows, so an input of exactly five bytes tests
    // empty text.
    if (in_size < 5)
        return 0;
    static Harness s_harness;
    static const EncodingType ENCODINGS[] = {ENC_UTF_8, ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE};
    // The + 1 makes the range inclusive, so TDW_SQL_GUID can be reached as well.
    const TDWType target = static_cast<TDWType>(TDW_SQL_CHAR + in_data[0] % (TDW_SQL_GUID - TDW_SQL_CHAR + 1));
    const bool unsigned_ = IsUnsignedIntegerSqlType(target);
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(target);
    const short sqlType = kind ? kind->odbcCode : TypeConversionInfo::GetSqlTypeForTDWType(target);
    const std::uint64_t length = in_data[1] % 48;
    const bool timeOrInterval = TDW_SQL_TYPE_TIME == target || TDW_SQL_TYPE_TIMESTAMP == target ||
                                (target >= TDW_SQL_INTERVAL_DAY && target <= TDW_SQL_INTERVAL_YEAR_TO_MONTH);
    // Times, timestamps and intervals get 0 to 9; the rest get 1 to 38 and never 0: byte 37 gives
    // 38, byte 38 gives 1.
    const short precision = static_cast<short>(timeOrInterval ? in_data[2] % 10 : 1 + in_data[2] % 38);
    // Never above the precision: with precision 5, byte 17 gives 17 % 6 = 5.
    const short scale = static_cast<short>(timeOrInterval ? 0 : in_data[3] % (precision + 1));
    const int leadingPrecision = in_data[3] % 10;
    const EncodingType sqlEncoding = IsWideCharacterSqlType(target) ? ENCODINGS[1 + in_data[4] % 3] : ENC_UTF_8;
    const std::string text(reinterpret_cast<const char*>(in_data + 5), in_size - 5);

    const Outcome narrow = s_harness.Convert(sqlType, unsigned_, length, precision, scale, leadingPrecision,
                                             sqlEncoding, SQL_C_CHAR, ENC_UTF_8, text);
    OvrinFuzz::Require(Expected(narrow.state), "an expected result");
    // The same characters as wide text, each byte one code unit of the encoding.
    const EncodingType wideEncoding = ENCODINGS[1 + (in_data[4] / 3) % 3];
    std::string wide;
    for (unsigned char c : text)
    {
        // Braces build the string from the listed characters, zeros included; parentheses would
        // select the count-and-character constructor. Byte 0x41 becomes 41 00, 00 41 or 41 00 00
        // 00.
        const std::string unit = ENC_UTF_16LE == wideEncoding   ? std::string{static_cast<char>(c), '\0'}
                                 : ENC_UTF_16BE == wideEncoding ? std::string{'\0', static_cast<char>(c)}
                                                                : std::string{static_cast<char>(c), '\0', '\0', '\0'};
        wide += unit;
    }
    const Outcome widened = s_harness.Convert(sqlType, unsigned_, length, precision, scale, leadingPrecision,
                                              sqlEncoding, SQL_C_WCHAR, wideEncoding, wide);
    OvrinFuzz::Require(Expected(widened.state), "an expected result");
    // Character targets are left out because a byte from 0x80 up belongs to a UTF-8 sequence in
    // the narrow source but is a code unit of its own in the wide one.
    if (!IsCharacterSqlType(target))
    {
        OvrinFuzz::Require(narrow.threw == widened.threw && narrow.state == widened.state,
                           "narrow and wide sources give the same result");
        // A time alone takes today's date, which may change between the two conversions.
        OvrinFuzz::Require(TDW_SQL_TYPE_TIMESTAMP == target || narrow.value == widened.value,
                           "narrow and wide sources store the same value");
    }
    return 0;
}
