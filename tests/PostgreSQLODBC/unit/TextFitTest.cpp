// A text-backed number or date-time value into a character buffer too short for its text: only digits after an exact
// number's point, or after the whole seconds of a time or timestamp, may be cut (01004); anything else is 22003 with
// nothing written, narrow and wide. Text of other types is cut anywhere.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"

#include <sqlext.h>

#include <memory>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace text_fit_test
{
class TextFit : public text_backed_test::TextBackedFixture
{
protected:
    /// "<state> <text written>" of the value's text into a buffer of the given characters (terminator included):
    /// "ok", "01004" or "22003" and what the buffer holds, in SQL_C_CHAR or in SQL_C_WCHAR of UTF-16LE (up to 64).
    std::string Read(short in_sqlType, const std::string& in_text, int in_characters, bool in_wide)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(in_sqlType);
        VUDSqlDataFactory dataFactory;
        AutoPtr<SqlData> value = dataFactory.CreateNewCustomSqlData(*metadata);
        std::unique_ptr<char[]> text = ExactCopy(in_text);
        dynamic_cast<DSCharBaseDataType&>(*value).AttachCharBuffer(text.get(),
                                                                   static_cast<std::uint32_t>(in_text.size()));
        const int unit = in_wide ? 2 : 1;
        std::string buffer(160, '#'); // room for 64 wide characters and guard bytes
        SqlCData c(m_cFactory, in_wide ? SQL_C_WCHAR : SQL_C_CHAR);
        if (in_wide)
            c.GetMetadata()->SetEncoding(ENC_UTF_16LE);
        c.GetMetadata()->SetOctetLength(in_characters * unit);
        c.SetBuffer(buffer.data());
        VUDSqlConverterFactory factory;
        AutoPtr<ISqlToCConverter> converter = factory.CreateNewCustomSqlToCConverter(*value, c, nullptr);
        if (nullptr == converter.Get())
            return "no pass-through converter";
        std::unique_ptr<ConversionResult> result(converter->Convert(*value, c));
        std::string state = "ok";
        if (result && CONV_STRING_TRUNCATION == result->GetConversionState())
            state = "01004";
        else if (result && CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState())
            state = "22003";
        else if (result)
            state = "other";
        std::string written;
        for (std::size_t i = 0; i < buffer.size() && '#' != buffer[i]; i += unit)
            written += '\0' == buffer[i] ? '|' : buffer[i];
        return state + " " + written;
    }
};

struct FitCase
{
    short sqlType;
    const char* text;
    int characters; // the buffer, terminator included
    const char* expected;
    const char* what;
};

TEST_F(TextFit, NumbersAndDateTimesAreCutOnlyWhereTheirValueSurvives)
{
    // clang-format off
    const FitCase cases[] = {
        {SQL_INTEGER, "-2", 3, "ok -2|", "an integer that fits"},
        {SQL_SMALLINT, "-2", 2, "22003 ", "an integer loses no digit: nothing is written"},
        {SQL_BIGINT, "-9223372036854775808", 20, "22003 ", "one digit short"},
        {SQL_INTEGER, "42", 1, "22003 ", "room for the terminator only"},
        {SQL_NUMERIC, "-123.456", 6, "01004 -123.|", "an exact number loses fraction digits"},
        {SQL_NUMERIC, "-123.456", 5, "01004 -123|", "down to its point"},
        {SQL_NUMERIC, "-123.456", 4, "22003 ", "but no whole digit"},
        {SQL_DECIMAL, "-$1,234.56", 8, "01004 -$1,234|", "money as the service writes it"},
        {SQL_NUMERIC, "12345", 5, "22003 ", "no point: every digit is whole"},
        {SQL_DOUBLE, "3.75", 3, "01004 3.|", "a plain approximate number like an exact one"},
        {SQL_REAL, "3.75", 2, "01004 3|", "down to its point"},
        {SQL_DOUBLE, "1.5e+300", 5, "22003 ", "an exponent form is never cut"},
        {SQL_FLOAT, "-Infinity", 5, "22003 ", "nor an infinity"},
        {SQL_TYPE_DATE, "2024-02-29", 11, "ok 2024-02-29|", "a date that fits"},
        {SQL_TYPE_DATE, "2024-02-29", 10, "22003 ", "a date is never cut"},
        {SQL_TYPE_TIME, "12:34:56.789", 10, "01004 12:34:56.|", "a time loses fraction digits"},
        {SQL_TYPE_TIME, "12:34:56.789", 9, "01004 12:34:56|", "down to its whole seconds"},
        {SQL_TYPE_TIME, "12:34:56", 8, "22003 ", "but no more"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29 23:59:59.123456", 21, "01004 2024-02-29 23:59:59.|", "a timestamp's fraction"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29 17:30:00+05:30", 20, "01004 2024-02-29 17:30:00|", "or its zone"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29 23:59:59.123456", 19, "22003 ", "never its seconds"},
        {SQL_TYPE_TIMESTAMP, "0044-03-15 10:00:00 BC", 20, "22003 ", "nor the era"},
        {SQL_TYPE_TIMESTAMP, "0044-03-15 10:00:00 BC", 23, "ok 0044-03-15 10:00:00 BC|", "which fits whole"},
    };
    // clang-format on
    for (const FitCase& c : cases)
    {
        EXPECT_EQ(c.expected, Read(c.sqlType, c.text, c.characters, false)) << c.what << ": " << c.text;
        EXPECT_EQ(c.expected, Read(c.sqlType, c.text, c.characters, true)) << c.what << " (wide): " << c.text;
    }
}

// A GUID's text as SQLGetData gives it: its hexadecimal digits in upper case, the server's lower case raised, never
// cut (room for all of it and its terminator, or 22003 with nothing written), narrow and wide.
TEST_F(TextFit, GuidTextIsUpperCaseAndNeverCut)
{
    // clang-format off
    const FitCase cases[] = {
        {SQL_GUID, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 37, "ok A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11|", "the server's text"},
        {SQL_GUID, "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", 37, "ok A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11|", "upper stays upper"},
        {SQL_GUID, "00000000-0000-0000-0000-000000000000", 64, "ok 00000000-0000-0000-0000-000000000000|", "digits alone"},
        {SQL_GUID, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 36, "22003 ", "no room for the terminator"},
        {SQL_GUID, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", 10, "22003 ", "a GUID is never cut"},
    };
    // clang-format on
    for (const FitCase& c : cases)
    {
        EXPECT_EQ(c.expected, Read(c.sqlType, c.text, c.characters, false)) << c.what << ": " << c.text;
        EXPECT_EQ(c.expected, Read(c.sqlType, c.text, c.characters, true)) << c.what << " (wide): " << c.text;
    }
}

// The rule itself for a type without a pass-through converter: any text may be cut.
TEST_F(TextFit, OtherTextIsCutAnywhere)
{
    AutoPtr<SqlTypeMetadata> varchar = Metadata(SQL_VARCHAR);
    EXPECT_EQ(DSTextFit::CUT, FitText(*varchar, "abcdef", 6, 2));
    EXPECT_EQ(DSTextFit::WHOLE, FitText(*varchar, "abcdef", 6, 6));
    AutoPtr<SqlTypeMetadata> integer = Metadata(SQL_INTEGER);
    EXPECT_EQ(DSTextFit::WHOLE, FitText(*integer, "", 0, 0)) << "an empty text always fits";
}
} // namespace text_fit_test
