// Binary, BIT and GUID columns delivered to the C types, and text columns to C BINARY: the expected cases through
// the converter factory, and every functor swept over buffer lengths from negative to past the value, with guard
// bytes after the buffer.
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/TDWGuid.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Bytes;
using OvrinTest::CTarget;
using OvrinTest::Hex;

// Thirty-six characters, so the text needs 37 bytes as C CHAR with its terminator and 74 as C
// WCHAR. Those are the limits the GUID cases and the sweep probe from both sides. No two
// neighbouring bytes are equal, so a swapped byte order shows up in the expected images.
const char GUID_TEXT[] = "01234567-89AB-CDEF-0123-456789ABCDEF";

// Builds the value of a SQL GUID cell as the raw object bytes of a TDWGuid. The cases expect 20 of
// them: 67452301 AB89 EFCD for the first three groups, low byte first, then 0123456789ABCDEF in
// text order, then 01000000.
std::string GuidImage()
{
    const TDWGuid guid(GUID_TEXT, false);
    // The explicit size keeps the zero bytes at the end of the image; building the string from a
    // bare char pointer would stop at the first zero.
    return std::string(reinterpret_cast<const char*>(&guid), sizeof guid);
}

// Fixes the driver manager's encoding for the length of each test. It is a static shared by the
// whole process, and the expected C WCHAR bytes depend on it, so it has to be put back afterwards
// or later tests would run with this fixture's choice.
class BinaryBitGuidToCTest : public OvrinTest::SqlToCConversionTest
{
protected:
    void SetUp() override
    {
        SqlToCConversionTest::SetUp();
        // Must come before the assignment below, or TearDown would restore the test's own value.
        m_savedEncoding = ovrin_wstring::s_driverManagerEncoding;
        // The expected wide texts use two-byte units with the low byte first: the digit "0" is
        // 3000, and six digits with a terminator take 14 bytes.
        ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16LE;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base class takes down its own state.
        ovrin_wstring::s_driverManagerEncoding = m_savedEncoding;
        SqlToCConversionTest::TearDown();
    }

    EncodingType m_savedEncoding = ENC_UTF_16LE;
};

TEST_F(BinaryBitGuidToCTest, ExpectedCases)
{
    // Holds a leading zero digit, a byte above 7F and a final zero byte, so a dropped zero digit,
    // a sign-extended byte or a value cut at its zero byte would each change the text "0AFF00".
    const std::string bytes = Bytes("0AFF00");
    // clang-format off
    const struct
    {
        short sqlType;
        std::string value;
        short cType;
        // For C WCHAR the capacity is in bytes and only whole two-byte units are used: 13 bytes
        // give six units, five digits and the terminator, and the 13th byte keeps its AB fill. A
        // capacity of 1 is the exception, where the single byte is zeroed.
        CTarget target;
        // Only a prefix of the buffer: ABABAB checks the first three bytes, and an empty string
        // checks none. AB is also the fill, so a run of it means the conversion left those bytes
        // alone.
        const char* written; // the buffer afterwards, hex
        // Empty when nothing is posted. Hex text and binary data that do not fit are cut with
        // 01004, while GUID and BIT values fail with 22003.
        const char* result;
        // A cut value reports its full length, 6 for "0AFF00" whatever the capacity. A GUID that
        // does not fit reports the capacity instead, as the C WCHAR case with 73 shows, and a BIT
        // that does not fit reports the length it would need without a terminator.
        long length;
        // Last, so that the cases can leave it out; only the SQL_WVARCHAR case sets it.
        EncodingType sourceEncoding = ENC_INVALID;
    } cases[] = {
        {SQL_BINARY, bytes, SQL_C_CHAR, {.capacity = 7}, "30414646303000", "", 6},      // "0AFF00"
        {SQL_BINARY, bytes, SQL_C_CHAR, {.capacity = 6}, "304146463000", "01004", 6},   // capacity - 1 digits: "0AFF0"
        {SQL_BINARY, bytes, SQL_C_CHAR, {.capacity = 2}, "3000", "01004", 6},           // a byte's first digit alone
        {SQL_BINARY, bytes, SQL_C_CHAR, {.capacity = 5}, "3041464600", "01004", 6},
        {SQL_BINARY, bytes, SQL_C_CHAR, {.capacity = 1}, "00", "01004", 6},             // an empty text
        {SQL_VARBINARY, "", SQL_C_CHAR, {.capacity = 1}, "00", "", 0},
        {SQL_BINARY, bytes, SQL_C_WCHAR, {.capacity = 14}, "3000410046004600300030000000", "", 12},
        {SQL_BINARY, bytes, SQL_C_WCHAR, {.capacity = 13}, "300041004600460030000000AB", "01004", 12}, // "0AFF0"
        {SQL_BINARY, bytes, SQL_C_WCHAR, {.capacity = 5}, "30000000AB", "01004", 12},   // the first digit alone
        {SQL_BINARY, bytes, SQL_C_WCHAR, {.capacity = 1}, "00", "01004", 12},           // the byte is zeroed
        {SQL_VARBINARY, "0123456789", SQL_C_BINARY, {.capacity = 4}, "30313233", "01004", 10},
        {SQL_LONGVARBINARY, "abc", SQL_C_BINARY, {.capacity = 4}, "616263AB", "", 3},   // no terminator
        {SQL_VARCHAR, "abc", SQL_C_BINARY, {.capacity = 10}, "616263ABABABABABABAB", "", 3},         // the text's bytes
        {SQL_WVARCHAR, Bytes("610062006300"), SQL_C_BINARY, {.capacity = 6}, "610062006300", "", 6, ENC_UTF_16LE},
        {SQL_GUID, GuidImage(), SQL_C_BINARY, {.capacity = 20}, "67452301AB89EFCD0123456789ABCDEF01000000", "", 20},
        {SQL_GUID, GuidImage(), SQL_C_BINARY, {.capacity = 19}, "ABABABAB", "22003 invalid", 19},           // never cut
        {SQL_GUID, GuidImage(), SQL_C_CHAR, {.capacity = 37}, "", "", 36},
        {SQL_GUID, GuidImage(), SQL_C_CHAR, {.capacity = 36}, "ABABAB", "22003 invalid", 36},
        {SQL_GUID, GuidImage(), SQL_C_WCHAR, {.capacity = 74}, "300031003200", "", 72},
        {SQL_GUID, GuidImage(), SQL_C_WCHAR, {.capacity = 73}, "ABABAB", "22003 invalid", 73},
        {SQL_GUID, GuidImage(), SQL_C_GUID, {}, "67452301AB89EFCD0123456789ABCDEF", "", 16},
        {SQL_BIT, "\1", SQL_C_CHAR, {.capacity = 2}, "3100", "", 1},
        {SQL_BIT, "\1", SQL_C_CHAR, {.capacity = 1}, "AB", "22003 invalid", 1},         // never cut
        {SQL_BIT, "\2", SQL_C_CHAR, {.capacity = 2}, "3100", "", 1},                    // any non-zero is 1
        {SQL_BIT, std::string(1, '\0'), SQL_C_WCHAR, {.capacity = 4}, "30000000", "", 2},
        {SQL_BIT, std::string(1, '\0'), SQL_C_WCHAR, {.capacity = 3}, "000000", "22003 invalid", 2},      // zero-filled
        {SQL_BIT,
         std::string(1, '\0'),
         SQL_C_WCHAR,
         {.capacity = 8, .encoding = ENC_UTF_32LE},
         "30000000",
         "",
         2}, // the DM's
        {SQL_BIT, "\1", SQL_C_NUMERIC, {}, "01000101000000000000000000000000000000", "", 19},
        {SQL_BIT, "\1", SQL_C_DOUBLE, {}, "000000000000F03F", "", 8},
        {SQL_BIT, "\1", SQL_C_SHORT, {.type = TDW_C_SHORT}, "0100", "", 2},
        {SQL_BIT, "\1", SQL_C_UBIGINT, {}, "0100000000000000", "", 8},
        {SQL_BIT, "\1", SQL_C_FLOAT, {}, "0000803F", "", 4},
        {SQL_BIT, "\1", SQL_C_BIT, {}, "01", "", 1},
        {SQL_BIT, "\1", SQL_C_BINARY, {.capacity = 1}, "01", "", 1},
        {SQL_BIT, "\1", SQL_C_BINARY, {.capacity = 0}, "", "22003 invalid", 1},
        {SQL_BIT, "\1", SQL_C_INTERVAL_HOUR, {}, "04000000000000000000000001000000", "", 28},
        {SQL_BIT,
         "\1",
         SQL_C_INTERVAL_HOUR,
         {.leadingPrecision = 0},
         "04000000000000000000000000000000",
         "22015 large",
         28}, // the zeroed structure with its type
        {SQL_BIT, "\1", SQL_C_INTERVAL_MONTH, {}, "02000000000000000000000001000000", "", 28},
        {SQL_BIT, std::string(1, '\0'), SQL_C_INTERVAL_DAY_TO_SECOND, {}, "ABABABAB", "22015 invalid", 28}, // untouched
        {SQL_BIT, "\1", SQL_C_INTERVAL_YEAR_TO_MONTH, {}, "ABABABAB", "22015 invalid", 28},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome = Convert(c.sqlType, c.value, c.cType, c.target, c.sourceEncoding);
        const std::string written = c.written;
        const std::string where =
            std::to_string(c.sqlType) + " to " + std::to_string(c.cType) + " in " + std::to_string(c.target.capacity);
        // Two hex digits stand for one byte, so cutting the dump to the expected text's size
        // compares whole bytes from the start of the buffer.
        EXPECT_EQ(written, Hex(outcome.buffer).substr(0, written.size())) << where;
        EXPECT_EQ(c.result, outcome.result) << where;
        EXPECT_EQ(c.length, outcome.length) << where;
    }
    // The table leaves this text unchecked with an empty prefix. The appended zero makes the
    // expected string 37 characters long, so the terminator is compared too.
    EXPECT_EQ(std::string(GUID_TEXT) + '\0', Convert(SQL_GUID, GuidImage(), SQL_C_CHAR, {.capacity = 37}).Text());
}

// Without a target buffer, cuttable data reports its full length and no truncation: ten bytes with
// a capacity of 4 give 10 and no 01004. Hex text counts two digits a byte, so "ab" is 4 as C CHAR
// and 8 as C WCHAR. GUID values still fail on a small capacity and report that capacity, here 10.
TEST_F(BinaryBitGuidToCTest, NoBufferReportsTheLength)
{
    // clang-format off
    const struct
    {
        short sqlType;
        std::string value;
        short cType;
        long capacity;
        const char* result;
        long length;
    } cases[] = {
        {SQL_VARBINARY, "0123456789", SQL_C_BINARY, 4, "", 10}, // no cut without a buffer
        {SQL_BINARY, "ab", SQL_C_CHAR, 1, "", 4},
        {SQL_BINARY, "ab", SQL_C_WCHAR, 1, "", 8},
        {SQL_BIT, "\1", SQL_C_WCHAR, 0, "", 2},
        {SQL_BIT, "\1", SQL_C_CHAR, 1, "22003 invalid", 1},     // the capacity is still tested
        {SQL_GUID, GuidImage(), SQL_C_CHAR, 10, "22003 invalid", 10},
        {SQL_GUID, GuidImage(), SQL_C_BINARY, 10, "22003 invalid", 10},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome =
            Convert(c.sqlType, c.value, c.cType, {.capacity = c.capacity, .buffer = false});
        EXPECT_EQ(c.result, outcome.result) << c.sqlType << " to " << c.cType;
        EXPECT_EQ(c.length, outcome.length) << c.sqlType << " to " << c.cType;
    }
}

/// Calls a functor built for the cell with the capacity it captured replaced, as a bulk loop does.
template <typename Functor>
std::function<void(void*, long&, OvrinTest::LastResultListener&)>
MakeCall(const SqlToCBuildContext& in_context, const std::string& in_value, std::int64_t in_capacity)
{
    // Captures by copy because the returned call outlives the arguments: the 68-byte image is
    // passed as a temporary string that is gone by the time the call runs.
    return [=](void* in_target, long& io_length, OvrinTest::LastResultListener& in_listener)
    {
        // A fresh functor for each call, so nothing carries over from one capacity to the next.
        Functor functor(in_context);
        functor.capacity = in_capacity;
        InvokeSqlToCFunctor(functor, in_value.data(), static_cast<long>(in_value.size()), in_target, io_length,
                            in_listener);
    };
}

/// Every functor of these rows whose capacity matters, at every capacity from -3 to past what the value needs: no
/// byte past the capacity is written, a too-small capacity gives the expected result and a negative capacity
/// behaves as 0.
TEST_F(BinaryBitGuidToCTest, CapacitySweepsWithGuardBytes)
{
    // One pair of metadata serves every functor below. The template arguments pick the conversion,
    // and the capacity taken from the context is replaced in MakeCall.
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARBINARY);
    AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_BINARY);
    const SqlToCBuildContext context(*sourceType, *targetType, nullptr);
    // Four bytes make eight hex digits, hence the 9 bytes needed as C CHAR and 18 as C WCHAR.
    const std::string bytes = Bytes("0AFF00C3");
    const std::string bit(1, '\1');
    const std::string guid = GuidImage();
    // Takes a capacity and gives the call bound to it, which lets functors of unrelated types
    // share one table. The table's lambdas refer to the locals above, so those must stay in scope
    // while the loop runs.
    typedef std::function<std::function<void(void*, long&, OvrinTest::LastResultListener&)>(std::int64_t)> Maker;
    // clang-format off
    const struct
    {
        const char* name;
        Maker make;
        long needed;         // the capacity from which the value fits
        const char* failure; // the result below it
    } functors[] = {
        {"binary to CHAR",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BINARY, TDW_C_CHAR>>(context, bytes, c); }, 9,
         "01004"},
        {"binary to WCHAR",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BINARY, TDW_C_WCHAR>>(context, bytes, c); }, 18,
         "01004"},
        {"binary to BINARY",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_VARBINARY, TDW_C_BINARY>>(context, bytes, c); }, 4,
         "01004"},
        {"text to BINARY",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_WCHAR, TDW_C_BINARY>>(context, bytes, c); }, 4,
         "01004"},
        {"GUID image",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_GUID, TDW_C_BINARY>>(context, guid, c); }, 20,
         "22003 invalid"},
        {"68-byte image",
         [&](std::int64_t c) { return MakeCall<CopyImageToCBinaryFunctor<68>>(context, std::string(68, '\7'), c); }, 68,
         "22003 invalid"},
        {"GUID to CHAR",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_GUID, TDW_C_CHAR>>(context, guid, c); }, 37,
         "22003 invalid"},
        {"GUID to WCHAR",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_GUID, TDW_C_WCHAR>>(context, guid, c); }, 74,
         "22003 invalid"},
        {"BIT to CHAR",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BIT, TDW_C_CHAR>>(context, bit, c); }, 2,
         "22003 invalid"},
        {"BIT to WCHAR",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BIT, TDW_C_WCHAR>>(context, bit, c); }, 4,
         "22003 invalid"},
        {"BIT to BINARY",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BIT, TDW_C_BINARY>>(context, bit, c); }, 1,
         "22003 invalid"},
        {"BIT to NUMERIC",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BIT, TDW_C_NUMERIC>>(context, bit, c); }, 19,
         "22003 invalid"},
        {"BIT to SBIGINT",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BIT, TDW_C_SBIGINT>>(context, bit, c); }, 8,
         "22003 invalid"},
        {"BIT to FLOAT",
         [&](std::int64_t c) { return MakeCall<SqlToCFunctor<TDW_SQL_BIT, TDW_C_FLOAT>>(context, bit, c); }, 4,
         "22003 invalid"},
    };
    // clang-format on
    for (const auto& f : functors)
    {
        std::string atZero;
        // Covers both sides of the limit: "binary to CHAR" runs from -3 to 11, expecting 01004 up
        // to 8 and no result from 9 on.
        for (long capacity = -3; capacity <= f.needed + 2; ++capacity)
        {
            // Clamped before the cast, since a negative capacity turned into std::size_t would ask
            // for a huge buffer.
            OvrinTest::GuardedBuffer buffer(static_cast<std::size_t>(std::max(capacity, 0L)));
            OvrinTest::LastResultListener listener;
            // Starts at a different value for each capacity and goes into the string compared
            // below, so a functor that left it unset for a capacity of 0 or less would fail there.
            long length = capacity;
            f.make(capacity)(buffer.Data(), length, listener);
            const std::vector<unsigned char> contents = buffer.Contents();
            const std::string where = std::string(f.name) + " in " + std::to_string(capacity);
            // The next check sees only the last result, so an extra one posted before it has to be
            // caught by the count.
            EXPECT_LE(listener.count, 1) << where;
            EXPECT_EQ(capacity >= f.needed ? "" : f.failure, listener.last) << where;
            const std::string seen = listener.last + "/" + std::to_string(length) + "/" + Hex(contents);
            if (capacity <= 0)
            {
                // The first pass, at -3, sets the reference, and -2, -1 and 0 are compared with
                // it. The string contains slashes and is therefore never empty once set.
                if (atZero.empty())
                    atZero = seen;
                EXPECT_EQ(atZero, seen) << where << ": a negative capacity counts as 0";
            }
        }
    }
}
} // namespace
