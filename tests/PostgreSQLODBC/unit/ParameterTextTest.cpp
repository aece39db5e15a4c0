// An application's character parameter text for the driver's typed values, as a value given at execution reaches
// the server: the text through the driver's C-to-SQL converter (narrow, UTF-16, UTF-32), its typed value handed out
// (the ODBC layer keeps that value) and copied into a second holder, whose rebuilt text is what is sent. Each text
// is the exact value or refused with ODBC's SQLSTATE, never another value; a bound value is sent as written.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "Support/SQLState.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace parameter_text_test
{
using text_backed_test::TextBackedFixture;

/// The SQL types of the table's columns, in order.
const short SQL_TYPES[] = {SQL_SMALLINT, SQL_INTEGER,   SQL_BIGINT,    SQL_NUMERIC,       SQL_REAL,
                           SQL_DOUBLE,   SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP};
constexpr std::size_t TYPE_COUNT = sizeof(SQL_TYPES) / sizeof(SQL_TYPES[0]);

/// How the application hands the text over.
enum class Form
{
    NARROW,
    UTF16,
    UTF32,
};

class ParameterText : public TextBackedFixture
{
protected:
    /// The text of the value sent, or the SQLSTATE of its refusal (the converter's result or the typed access).
    std::string Sent(short in_sqlType, const std::string& in_text, Form in_form)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(in_sqlType);
        VUDSqlDataFactory factory;
        AutoPtr<SqlData> pushed = factory.CreateNewCustomSqlData(*metadata);
        AutoPtr<SqlData> sent = factory.CreateNewCustomSqlData(*metadata);
        std::unique_ptr<ConversionResult> result;
        if (Form::NARROW == in_form)
        {
            std::unique_ptr<char[]> bytes = ExactCopy(in_text);
            SqlCData source(m_cFactory, SQL_C_CHAR);
            source.SetBuffer(bytes.get());
            source.SetDataLength(static_cast<std::int64_t>(in_text.size()));
            DSCharConverter converter(0);
            result.reset(converter.Convert(source, *pushed));
            if (!result)
                return Typed(*pushed, *sent);
        }
        else
        {
            const std::vector<unsigned char> units = Wide(in_text, Form::UTF32 == in_form);
            SqlCData source(m_cFactory, SQL_C_WCHAR);
            source.SetBuffer(const_cast<unsigned char*>(units.data()));
            source.SetDataLength(static_cast<std::int64_t>(units.size()));
            DSWCharConverter converter(0, Form::UTF32 == in_form ? ENC_UTF_32LE : ENC_UTF_16LE);
            result.reset(converter.Convert(source, *pushed));
            if (!result)
                return Typed(*pushed, *sent);
        }
        return "converter " + std::to_string(result->GetConversionState());
    }

    /// The typed value of the pushed holder copied into the sent one, and the text the sent one rebuilds.
    static std::string Typed(SqlData& io_pushed, SqlData& io_sent)
    {
        try
        {
            const unsigned char* value = io_pushed.GetBuffer();
            std::memcpy(io_sent.GetBuffer(), value, io_pushed.GetLength());
        }
        catch (const ErrorException& e)
        {
            return e.HasCustomState() ? e.GetCustomState().c_str() : SQLState(e.GetStateKey()).c_str();
        }
        DSCharBaseDataType& holder = dynamic_cast<DSCharBaseDataType&>(io_sent);
        holder.RefreshCharBuffer();
        return std::string(holder.GetCharBuffer(), holder.GetCharBufferLength());
    }

    /// UTF-8 text as UTF-16LE or UTF-32LE code units (the test's texts are within the BMP).
    static std::vector<unsigned char> Wide(const std::string& in_text, bool in_utf32)
    {
        std::vector<unsigned char> units;
        for (std::size_t i = 0; i < in_text.size();)
        {
            const unsigned char lead = static_cast<unsigned char>(in_text[i]);
            char32_t code = lead;
            std::size_t extra = lead >= 0xE0 ? 2 : (lead >= 0xC0 ? 1 : 0);
            if (extra)
                code = lead & (0xE0 == (lead & 0xF0) ? 0x0F : 0x1F);
            for (std::size_t k = 1; k <= extra; ++k)
                code = (code << 6) | (static_cast<unsigned char>(in_text[i + k]) & 0x3F);
            i += extra + 1;
            for (int b = 0; b < (in_utf32 ? 4 : 2); ++b)
                units.push_back(static_cast<unsigned char>(code >> (8 * b)));
        }
        return units;
    }
};

// 1e309 into NUMERIC: a one and 309 zeros.
const std::string E309 = "1" + std::string(309, '0');

TEST_F(ParameterText, EveryTextIsItsValueOrRefused)
{
    struct Case
    {
        const char* text;
        std::string sent[TYPE_COUNT]; // SMALLINT, INTEGER, BIGINT, NUMERIC, REAL, DOUBLE, DATE, TIME, TIMESTAMP
    };
    const Case cases[] = {
        // digits, with blanks around them and with a sign
        {"12", {"12", "12", "12", "12", "12", "12", "22018", "22018", "22018"}},
        {" 12 ", {"12", "12", "12", "12", "12", "12", "22018", "22018", "22018"}},
        {"  42  ", {"42", "42", "42", "42", "42", "42", "22018", "22018", "22018"}},
        {"+7", {"7", "7", "7", "7", "7", "7", "22018", "22018", "22018"}},
        {"-3", {"-3", "-3", "-3", "-3", "-3", "-3", "22018", "22018", "22018"}},
        {"007", {"7", "7", "7", "7", "7", "7", "22018", "22018", "22018"}},
        // no literal: never a value (each character was once taken as a digit: "y" was 73, "abc" 5451)
        {"", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"   ", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"y", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"t", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"true", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"abc", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"0x10", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"\\", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"1 2", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"+", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {".", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"1e", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"0.x", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"1\t", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}}, // blanks only
        {"\u0661\u0662", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        // fractions: lost by an integer (22001), kept by the others
        {"5.5", {"22001", "22001", "22001", "5.5", "5.5", "5.5", "22018", "22018", "22018"}},
        {"0.5", {"22001", "22001", "22001", "0.5", "0.5", "0.5", "22018", "22018", "22018"}},
        {"-0.5", {"22001", "22001", "22001", "-0.5", "-0.5", "-0.5", "22018", "22018", "22018"}},
        {"5.", {"5", "5", "5", "5", "5", "5", "22018", "22018", "22018"}},
        {".5", {"22001", "22001", "22001", "0.5", "0.5", "0.5", "22018", "22018", "22018"}},
        {"5.00", {"5", "5", "5", "5.00", "5", "5", "22018", "22018", "22018"}}, // no digit lost; NUMERIC keeps scale
        {"1.50", {"22001", "22001", "22001", "1.50", "1.5", "1.5", "22018", "22018", "22018"}},
        // exponents
        {"1e3", {"1000", "1000", "1000", "1000", "1000", "1000", "22018", "22018", "22018"}},
        {"1E+3", {"1000", "1000", "1000", "1000", "1000", "1000", "22018", "22018", "22018"}},
        {"25e-1", {"22001", "22001", "22001", "2.5", "2.5", "2.5", "22018", "22018", "22018"}},
        {"1e309", {"22003", "22003", "22003", E309, "22003", "22003", "22018", "22018", "22018"}},
        {"-1e309", {"22003", "22003", "22003", "-" + E309, "22003", "22003", "22018", "22018", "22018"}},
        {"1e39", {"22003", "22003", "22003", "1" + std::string(39, '0'), "22003", "1e+039", "22018", "22018", "22018"}},
        {"1e-400",
         {"22001", "22001", "22001", "0." + std::string(399, '0') + "1", "22003", "22003", "22018", "22018", "22018"}},
        // an exponent beyond the driver's numbers: refused even where the value would be zero
        {"1e99999", {"22003", "22003", "22003", "22003", "22003", "22003", "22018", "22018", "22018"}},
        {"0e99999", {"22003", "22003", "22003", "22003", "0", "0", "22018", "22018", "22018"}},
        // the words of the service's floating-point and numeric types; no literal for an integer
        {"NaN", {"22018", "22018", "22018", "NaN", "NaN", "NaN", "22018", "22018", "22018"}},
        {"nan", {"22018", "22018", "22018", "NaN", "NaN", "NaN", "22018", "22018", "22018"}},
        {"Infinity", {"22018", "22018", "22018", "Infinity", "INFINITY", "INFINITY", "22018", "22018", "22018"}},
        {" -inf ", {"22018", "22018", "22018", "-Infinity", "-INFINITY", "-INFINITY", "22018", "22018", "22018"}},
        {"+Infinity", {"22018", "22018", "22018", "Infinity", "INFINITY", "INFINITY", "22018", "22018", "22018"}},
        {"infin", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"-nan", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        // the bounds of 16, 32 and 64 bits
        {"32767", {"32767", "32767", "32767", "32767", "32767", "32767", "22018", "22018", "22018"}},
        {"32768", {"22003", "32768", "32768", "32768", "32768", "32768", "22018", "22018", "22018"}},
        {"-32769", {"22003", "-32769", "-32769", "-32769", "-32769", "-32769", "22018", "22018", "22018"}},
        {"2147483647",
         {"22003", "2147483647", "2147483647", "2147483647", "2147483648", "2147483647", "22018", "22018", "22018"}},
        {"2147483648",
         {"22003", "22003", "2147483648", "2147483648", "2147483648", "2147483648", "22018", "22018", "22018"}},
        {"-2147483648",
         {"22003", "-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648", "22018", "22018",
          "22018"}},
        {"-2147483649",
         {"22003", "22003", "-2147483649", "-2147483649", "-2147483648", "-2147483649", "22018", "22018", "22018"}},
        {"9223372036854775807",
         {"22003", "22003", "9223372036854775807", "9223372036854775807", "9.223372036854776e+018",
          "9.223372036854776e+018", "22018", "22018", "22018"}},
        {"9223372036854775808",
         {"22003", "22003", "22003", "9223372036854775808", "9.223372036854776e+018", "9.223372036854776e+018", "22018",
          "22018", "22018"}},
        {"-9223372036854775808",
         {"22003", "22003", "-9223372036854775808", "-9223372036854775808", "-9.223372036854776e+018",
          "-9.223372036854776e+018", "22018", "22018", "22018"}},
        {"-9223372036854775809",
         {"22003", "22003", "22003", "-9223372036854775809", "-9.223372036854776e+018", "-9.223372036854776e+018",
          "22018", "22018", "22018"}},
        // date-time literals: whole, or refused where a part would be lost (22008)
        {"2024-01-02",
         {"22018", "22018", "22018", "22018", "22018", "22018", "2024-01-02", "22018", "2024-01-02 00:00:00"}},
        {" 2024-01-02 ",
         {"22018", "22018", "22018", "22018", "22018", "22018", "2024-01-02", "22018", "2024-01-02 00:00:00"}},
        {"{d '2024-01-02'}", {"22018", "22018", "22018", "22018", "22018", "22018", "2024-01-02", "22018", "22018"}},
        {"2024-01-02 03:04:05",
         {"22018", "22018", "22018", "22018", "22018", "22018", "22008", "03:04:05", "2024-01-02 03:04:05"}},
        {"2024-01-02 00:00:00",
         {"22018", "22018", "22018", "22018", "22018", "22018", "2024-01-02", "00:00:00", "2024-01-02 00:00:00"}},
        {"{ts '2024-01-02 03:04:05.123456'}",
         {"22018", "22018", "22018", "22018", "22018", "22018", "22008", "22008", "2024-01-02 03:04:05.123456"}},
        {"2024-01-02 03:04:05.1234567",
         {"22018", "22018", "22018", "22018", "22018", "22018", "22008", "22008", "22008"}},
        {"2024-01-02 03:04:05.1234560",
         {"22018", "22018", "22018", "22018", "22018", "22018", "22008", "22008", "2024-01-02 03:04:05.123456"}},
        {"03:04:05", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "03:04:05", ""}},
        {"{t '03:04:05'}", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "03:04:05", ""}},
        {"2023-02-29", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"2024-13-01", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
        {"infinity", {"22018", "22018", "22018", "Infinity", "INFINITY", "INFINITY", "22018", "22018", "22018"}},
        {"2024-01-02x", {"22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018", "22018"}},
    };
    for (const Case& c : cases)
    {
        for (std::size_t t = 0; t < TYPE_COUNT; ++t)
        {
            if (c.sent[t].empty())
                continue; // a time alone into a timestamp takes today's date
            for (Form form : {Form::NARROW, Form::UTF16, Form::UTF32})
            {
                SCOPED_TRACE("\"" + std::string(c.text) + "\" into SQL type " + std::to_string(SQL_TYPES[t]) +
                             (Form::NARROW == form ? " narrow" : (Form::UTF16 == form ? " UTF-16" : " UTF-32")));
                // A character that does not fit one byte is refused by the wide converter itself.
                const std::string expected = std::string(c.text) == "\u0661\u0662" && Form::NARROW != form
                                                 ? "converter " + std::to_string(CONV_INVALID_CHAR_VAL_FOR_CAST)
                                                 : c.sent[t];
                EXPECT_EQ(expected, Sent(SQL_TYPES[t], c.text, form));
            }
        }
    }
}

// A bound value is not read by the driver: its text is sent as the application wrote it, and the server judges it.
TEST_F(ParameterText, BoundTextIsSentAsWritten)
{
    for (const char* text : {"y", " 12 ", "1e309", "2024-01-02 03:04:05"})
    {
        for (short sqlType : SQL_TYPES)
        {
            SCOPED_TRACE(std::string(text) + " into SQL type " + std::to_string(sqlType));
            AutoPtr<SqlTypeMetadata> metadata = Metadata(sqlType);
            AutoPtr<SqlData> holder = VUDSqlDataFactory().CreateNewCustomSqlData(*metadata);
            SqlCData source(m_cFactory, SQL_C_CHAR);
            source.SetBuffer(const_cast<char*>(text));
            source.SetDataLength(static_cast<std::int64_t>(std::strlen(text)));
            DSCharConverter converter(0);
            ASSERT_EQ(nullptr, converter.Convert(source, *holder));
            DSCharBaseDataType& base = dynamic_cast<DSCharBaseDataType&>(*holder);
            EXPECT_TRUE(base.IsParameterText());
            base.RefreshCharBuffer();
            EXPECT_EQ(text, std::string(base.GetCharBuffer(), base.GetCharBufferLength()));
        }
    }
}

// The server's own text keeps its readers: the parameter rules apply only to an application's text, and a server
// text attached after one is read as the server's again.
TEST_F(ParameterText, ServerTextKeepsItsReaders)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_INTEGER);
    AutoPtr<SqlData> holder = VUDSqlDataFactory().CreateNewCustomSqlData(*metadata);
    DSCharBaseDataType& base = dynamic_cast<DSCharBaseDataType&>(*holder);
    base.AttachParameterText(" 5 ", 3);
    EXPECT_EQ(5, *reinterpret_cast<int*>(holder->GetBuffer()));
    base.AttachCharBuffer("-42", 3);
    EXPECT_FALSE(base.IsParameterText());
    EXPECT_EQ(-42, *reinterpret_cast<int*>(holder->GetBuffer()));
    base.AttachParameterText("4.5", 3);
    EXPECT_EQ("StrRightTruncErr", ErrorOf([&] { (void)holder->GetBuffer(); }));
    EXPECT_TRUE(base.IsCharBufferChanged()) << "a refused text changes nothing";
    EXPECT_FALSE(base.IsValueAccessed());
}
} // namespace parameter_text_test
