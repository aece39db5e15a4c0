// Copying wide-string results into application buffers of either driver-manager encoding: lengths in characters
// or bytes, truncation and its warning, and the argument checks.
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "DiagTestSupport.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Runs the wide-string copy helper against buffers in the parameterized encoding. One test walks a
// table of buffer sizes and checks text, reported length, truncation flag and posted warning
// together, then repeats a cut through the 32-bit overload. The other passes negative sizes and
// checks that the call throws before touching its outputs.
TEST_P(DiagTest, CopiesStringResultsWithTheirFullLength)
{
    const ovrin_wstring value(L"abcd");
    // Bytes per character in the encoding under test, so the byte rows scale with it: five
    // characters take 10 bytes at 2 bytes each, 20 at 4.
    const SQLSMALLINT unit = static_cast<SQLSMALLINT>(WideBuffer::Unit(Encoding()));
    struct Case
    {
        const char* pins;
        bool withBuffer;
        bool inChars;
        SQLSMALLINT bufferLength;
        bool truncated;
        const char* text;
        // Full length of the value without its terminator, even when less was copied: 4 for "abcd"
        // cut to "abc".
        SQLSMALLINT length;
    };
    const Case cases[] = {
        {"no buffer: only the length", false, true, 0, false, "", 4},
        {"exact fit with the terminator", true, true, 5, false, "abcd", 4},
        {"one unit less", true, true, 4, true, "abc", 4},
        {"a length of 0 is truncation", true, true, 0, true, "", 4},
        {"bytes", true, false, static_cast<SQLSMALLINT>(5 * unit), false, "abcd", static_cast<SQLSMALLINT>(4 * unit)},
        {"bytes, one unit less", true, false, static_cast<SQLSMALLINT>(4 * unit), true, "abc",
         static_cast<SQLSMALLINT>(4 * unit)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // The manager is shared by all rows; a warning left from an earlier one would satisfy or
        // break the checks below.
        m_manager->Clear();
        WideBuffer buffer(10, Encoding());
        SQLSMALLINT length = -1;
        // Starts as the opposite of the expected flag, so the check passes only if the call writes
        // it.
        bool truncated = !c.truncated;
        OvrinWStringHelper::ExtractWStringForODBCReturnValue(value, c.inChars, c.withBuffer ? buffer.Get() : nullptr,
                                                             c.bufferLength, &length, m_manager.get(), &truncated);
        EXPECT_EQ(c.truncated, truncated);
        EXPECT_EQ(c.length, length);
        // With a length of 0 not even a terminator fits, so there is no text to read back.
        if (c.withBuffer && c.bufferLength > 0)
        {
            EXPECT_EQ(c.text, buffer.Text());
        }
        EXPECT_EQ(c.truncated, m_manager->HasWarning()) << "a cut posts 01004 to the listener";
        if (c.truncated)
        {
            EXPECT_EQ(0u, Record(1).find("01004|1001|"));
        }
    }

    // The 32-bit form, without a listener: the flag alone tells of the cut.
    WideBuffer buffer(10, Encoding());
    SQLINTEGER length = 0;
    bool truncated = false;
    // Two characters' worth of bytes hold "a" and the terminator, while the length still reports
    // all four characters in bytes.
    OvrinWStringHelper::ExtractWStringForODBCReturnValue(value, false, buffer.Get(), SQLINTEGER(2 * unit), &length,
                                                         nullptr, &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(4 * unit, length);
    EXPECT_EQ("a", buffer.Text());
}

// A negative buffer length, SQL_NTS too, is ODBC's invalid length HY090 (it was HY000 "Invalid argument.", and
// SQL_NTS a conversion error).
TEST_P(DiagTest, RefusesANegativeBufferLengthBeforeWritingAnything)
{
    for (const SQLSMALLINT bufferLength : {SQLSMALLINT(-2), SQLSMALLINT(SQL_NTS)})
    {
        SCOPED_TRACE(bufferLength);
        WideBuffer buffer(10, Encoding());
        // An arbitrary marker that differs from the real length 3, so any write shows.
        SQLSMALLINT length = 77;
        try
        {
            OvrinWStringHelper::ExtractWStringForODBCReturnValue(ovrin_wstring(L"abc"), true, buffer.Get(),
                                                                 bufferLength, &length, m_manager.get(), nullptr);
            ADD_FAILURE() << "accepted";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LENGTH, e.GetStateKey());
        }
        EXPECT_EQ(77, length) << "the length is left untouched";
        EXPECT_EQ(0x5A, *reinterpret_cast<const unsigned char*>(buffer.Get())) << "nothing written (the fill stays)";
        EXPECT_FALSE(m_manager->HasWarning());
    }
}
} // namespace
