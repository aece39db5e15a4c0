// Numbers bound as NUMERIC or DECIMAL parameters into the driver's numeric holder: whole at every declared precision
// and scale, the text the server then reads, bound and copied as a value put at execution is.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDWholeNumericParameter.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace text_backed_test
{
namespace
{
/// The declared (column size, decimal digits) every value is bound with: none of them changes what is sent.
const std::pair<std::uint64_t, short> DECLARED[] = {{1, 0}, {10, 2}, {28, 6}, {38, 0}, {38, 10}, {1000, 500}, {0, 0}};

/// The application's bytes of a value of the C type.
template <typename T> std::vector<unsigned char> Bytes(T in_value)
{
    std::vector<unsigned char> bytes(sizeof in_value);
    std::memcpy(bytes.data(), &in_value, sizeof in_value);
    return bytes;
}

/// A numeric structure of the magnitude (at most 64 bits here, or all 128 bits set) and sign byte.
std::vector<unsigned char> Numeric(std::uint64_t in_magnitude, unsigned char in_sign, bool in_allBits = false)
{
    SQL_NUMERIC_STRUCT numeric{};
    numeric.precision = 1; // neither byte is read: the C description's scale is
    numeric.scale = 99;
    numeric.sign = in_sign;
    for (int i = 0; i < SQL_MAX_NUMERIC_LEN; ++i)
        numeric.val[i] = in_allBits ? 0xFF : i < 8 ? static_cast<SQLCHAR>(in_magnitude >> (8 * i)) : 0;
    return Bytes(numeric);
}

class WholeNumericParameter : public TextBackedFixture
{
protected:
    /// The holder's text after the value is converted at the declared size and digits by the converter the
    /// driver's factory gives the pair (its own, else the conversion library's), and the text of a second holder
    /// that receives the first one's typed value as a value put at execution does; "NULL" for a NULL value. A result
    /// of the conversion fails the test.
    std::pair<std::string, std::string> Convert(short in_sqlType, std::uint64_t in_size, short in_digits,
                                                short in_cType, short in_cScale,
                                                const std::vector<unsigned char>* in_bytes)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(in_sqlType);
        metadata->SetColumnSize(in_size);
        metadata->SetPrecision(static_cast<std::int16_t>(std::min<std::uint64_t>(in_size, 32767)));
        metadata->SetScale(in_digits);
        VUDCharExactNumericType holder(*metadata);
        SqlCData source(m_cFactory, in_cType);
        source.GetMetadata()->SetScale(in_cScale);
        std::vector<unsigned char> bytes = in_bytes ? *in_bytes : std::vector<unsigned char>(8);
        source.SetBuffer(bytes.data());
        source.SetDataLength(static_cast<std::int64_t>(bytes.size()));
        source.SetNull(nullptr == in_bytes);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, holder, &m_listener);
        EXPECT_NE(nullptr, dynamic_cast<VUDWholeNumericConverter*>(converter.Get())) << "the driver's own";
        std::unique_ptr<ConversionResult> result(converter->Convert(source, holder));
        EXPECT_EQ(nullptr, result) << "nothing is posted, the server decides; posted "
                                   << (result ? OvrinTest::Text(result->GetMessageKey()) : "");
        if (holder.IsNull())
            return {"NULL", "NULL"};
        holder.RefreshCharBuffer();
        std::string text(holder.GetCharBuffer(), holder.GetCharBufferLength());
        VUDCharExactNumericType copy(*metadata);
        std::memcpy(copy.GetBuffer(), holder.GetBuffer(), holder.GetLength());
        copy.RefreshCharBuffer();
        return {text, std::string(copy.GetCharBuffer(), copy.GetCharBufferLength())};
    }

    VUDSqlConverterFactory m_factory;
    OvrinTest::RecordingWarningListener m_listener;
};
} // namespace

// Each value reaches the holder whole at every declared precision and scale, NUMERIC and DECIMAL: a floating value as
// its shortest round-trip decimal, the numeric structure at the C description's scale, an integer as its digits.
// Once a double was rounded at the declared scale (0.3333333333333333 at 6 places as 0.333333, 1e-10 as 0), refused
// beyond the declared precision (1e22 at 28 digits) or with a declared precision of 0 or 133 places or more, and the
// structure refused for a scale above the declared one (0.5 at scale 0).
TEST_F(WholeNumericParameter, EveryValueWholeAtEveryDeclaredSize)
{
    const std::string smallest = "0." + std::string(323, '0') + "5";
    struct Case
    {
        short cType;
        short cScale; // the C description's (SQL_DESC_SCALE of the APD)
        std::vector<unsigned char> bytes;
        std::string text; // the holder's text
    } const cases[] = {
        {SQL_C_DOUBLE, 0, Bytes(0.3333333333333333), "0.3333333333333333"}, // 16 places
        {SQL_C_DOUBLE, 0, Bytes(1e-10), "0.0000000001"},                    // below every scale but 10
        {SQL_C_DOUBLE, 0, Bytes(0.0049999996), "0.0049999996"},             // once rounded twice at scale 2
        {SQL_C_DOUBLE, 0, Bytes(19.99), "19.99"},
        {SQL_C_DOUBLE, 0, Bytes(-0.125), "-0.125"},
        {SQL_C_DOUBLE, 0, Bytes(1e22), "10000000000000000000000"}, // beyond 28 digits
        {SQL_C_DOUBLE, 0, Bytes(1.7976931348623157e308), "17976931348623157" + std::string(292, '0')},
        {SQL_C_DOUBLE, 0, Bytes(5e-324), smallest},                                // the smallest subnormal
        {SQL_C_DOUBLE, 0, Bytes(-0.0), "0"},                                       // a zero is positive
        {SQL_C_DOUBLE, 7, Bytes(0.5), "0.5"},                                      // no C scale applies
        {SQL_C_DOUBLE, 0, Bytes(std::numeric_limits<double>::quiet_NaN()), "NaN"}, // the server's words
        {SQL_C_DOUBLE, 0, Bytes(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {SQL_C_FLOAT, 0, Bytes(0.1f), "0.1"}, // the float's own shortest text
        {SQL_C_FLOAT, 0, Bytes(16777216.0f), "16777216"},
        {SQL_C_FLOAT, 0, Bytes(3.4028235e38f), "340282350000000000000000000000000000000"},
        {SQL_C_FLOAT, 0, Bytes(std::numeric_limits<float>::infinity()), "Infinity"},
        {SQL_C_NUMERIC, 1, Numeric(5, 1), "0.5"}, // the C scale, not the declared one
        {SQL_C_NUMERIC, 2, Numeric(12345, 1), "123.45"},
        {SQL_C_NUMERIC, 2, Numeric(125, 0), "-1.25"},                                       // sign byte 0: negative
        {SQL_C_NUMERIC, 10, Numeric(1, 2), "-0.0000000001"},                                // any byte but 1: negative
        {SQL_C_NUMERIC, 0, Numeric(0, 1, true), "340282366920938463463374607431768211455"}, // all 128 bits
        {SQL_C_NUMERIC, 2, Numeric(0, 0), "0.00"},                                          // a zero is positive
        {SQL_C_NUMERIC, -2, Numeric(5, 1), "500"},                                          // a negative C scale
        {SQL_C_SBIGINT, 0, Bytes(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {SQL_C_UBIGINT, 0, Bytes(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {SQL_C_SLONG, 3, Bytes(std::int32_t{-2147483647 - 1}), "-2147483648"}, // an integer at scale 0 always
        {SQL_C_ULONG, 0, Bytes(std::uint32_t{4294967295u}), "4294967295"},
        {SQL_C_SSHORT, 1, Bytes(std::int16_t{5}), "5"},
        {SQL_C_USHORT, 0, Bytes(std::uint16_t{65535}), "65535"},
        {SQL_C_STINYINT, 0, Bytes(std::int8_t{-128}), "-128"},
        {SQL_C_UTINYINT, 0, Bytes(std::uint8_t{255}), "255"},
        {SQL_C_TINYINT, 0, Bytes(std::int8_t{-1}), "-1"},
        {SQL_C_SHORT, 0, Bytes(std::int16_t{-32768}), "-32768"},
        {SQL_C_LONG, 0, Bytes(std::int32_t{7}), "7"},
    };
    for (const short sqlType : {SQL_NUMERIC, SQL_DECIMAL})
    {
        for (const auto& [size, digits] : DECLARED)
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE("C type " + std::to_string(c.cType) + " scale " + std::to_string(c.cScale) + " as " +
                             std::to_string(sqlType) + "(" + std::to_string(size) + "," + std::to_string(digits) +
                             "): " + c.text.substr(0, 40));
                const auto [text, copied] = Convert(sqlType, size, digits, c.cType, c.cScale, &c.bytes);
                EXPECT_EQ(c.text, text);
                EXPECT_EQ(c.text, copied) << "as a value put at execution";
            }
            // NULL stays NULL.
            EXPECT_EQ("NULL", Convert(sqlType, size, digits, SQL_C_DOUBLE, 0, nullptr).first);
        }
    }
}

// Every amount k / 10^s (k from -9,999 to 9,999, s from 0 to 4) as the application writes it, read as the nearest
// DOUBLE and FLOAT, bound as NUMERIC and DECIMAL at the amount's own scale, one more and one fewer: the holder's text
// is the amount as written (without trailing fraction zeros), whatever the declared scale; the server rounds it to its
// column. Before, the value was rounded at the declared scale with 01S07, and before that its binary expansion was cut
// there (8,502 of the 19,999 amounts of two places came out one unit low).
TEST_F(WholeNumericParameter, EveryAmountOfFourDigitsAndFourPlacesAsWritten)
{
    // The same without trailing fraction zeros (and without a point left alone); "-0" never occurs (k = 0 is "0").
    const auto shortest = [](std::string in_text)
    {
        if (std::string::npos == in_text.find('.'))
            return in_text;
        while ('0' == in_text.back())
            in_text.pop_back();
        if ('.' == in_text.back())
            in_text.pop_back();
        return in_text;
    };
    long checked = 0;
    long wrongCount = 0;
    // Per C type, SQL type, source scale and declared scale: the amounts that differ and the first of them.
    std::map<std::string, std::pair<long, std::string>> wrong;
    for (const short cType : {SQL_C_DOUBLE, SQL_C_FLOAT})
    {
        for (const short sqlType : {SQL_NUMERIC, SQL_DECIMAL})
        {
            for (int scale = 0; scale <= 5; ++scale)
            {
                AutoPtr<SqlTypeMetadata> metadata = Metadata(sqlType);
                metadata->SetPrecision(38);
                metadata->SetScale(static_cast<std::int16_t>(scale));
                VUDCharExactNumericType holder(*metadata);
                unsigned char bytes[8] = {};
                SqlCData source(m_cFactory, cType);
                source.SetBuffer(bytes);
                source.SetDataLength(SQL_C_DOUBLE == cType ? 8 : 4);
                AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, holder, &m_listener);
                EXPECT_NE(nullptr, dynamic_cast<VUDWholeNumericConverter*>(converter.Get()));
                for (int s = std::max(0, scale - 1); s <= std::min(4, scale + 1); ++s)
                {
                    for (long k = -9999; k <= 9999; ++k)
                    {
                        const std::string written = OvrinTest::AmountText(k, s);
                        const char* first = written.data();
                        const char* last = written.data() + written.size();
                        if (SQL_C_DOUBLE == cType)
                        {
                            double value = 0;
                            std::from_chars(first, last, value);
                            std::memcpy(bytes, &value, sizeof value);
                        }
                        else
                        {
                            float value = 0;
                            std::from_chars(first, last, value);
                            std::memcpy(bytes, &value, sizeof value);
                        }
                        const std::unique_ptr<ConversionResult> result(converter->Convert(source, holder));
                        holder.RefreshCharBuffer();
                        const std::string text(holder.GetCharBuffer(), holder.GetCharBufferLength());
                        const std::string wanted = shortest(written);
                        ++checked;
                        if (text == wanted && nullptr == result)
                            continue;
                        ++wrongCount;
                        const std::string group = std::string(SQL_C_DOUBLE == cType ? "DOUBLE" : "FLOAT") +
                                                  (SQL_NUMERIC == sqlType ? " NUMERIC " : " DECIMAL ") +
                                                  std::to_string(s) + "->" + std::to_string(scale);
                        std::pair<long, std::string>& entry = wrong[group];
                        if (0 == entry.first++)
                            entry.second = written + ": " + text +
                                           (result ? " with " + OvrinTest::Text(result->GetMessageKey()) : "") +
                                           ", wanted " + wanted;
                    }
                }
            }
        }
    }
    // Each of the five source scales at three declared scales but scale 0 at two: 14 per type pair.
    EXPECT_EQ(2L * 2 * 14 * 19999, checked);
    std::string listed;
    for (const auto& [group, entry] : wrong)
        listed += "\n  " + group + ": " + std::to_string(entry.first) + " of 19999, first " + entry.second;
    EXPECT_EQ(0, wrongCount) << "of " << checked << listed;
}
} // namespace text_backed_test
