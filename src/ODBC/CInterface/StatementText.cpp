// The NUL check of statement texts given by their length.
#include "ODBC/CInterface/StatementText.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
namespace
{
/// The first NUL unit that has a unit other than NUL after it among the in_count units of in_unitSize bytes, or
/// in_count when there is none.
std::size_t FirstInnerNul(const unsigned char* in_text, std::size_t in_count, std::size_t in_unitSize)
{
    static const unsigned char s_zeros[4] = {0, 0, 0, 0};
    std::size_t nul = in_count;
    for (std::size_t i = 0; i < in_count; ++i)
    {
        const bool zero = 0 == std::memcmp(in_text + i * in_unitSize, s_zeros, in_unitSize);
        if (zero && nul == in_count)
            nul = i;
        else if (!zero && nul != in_count)
            return nul;
    }
    return in_count;
}

void Check(const unsigned char* in_text, SQLINTEGER in_length, std::size_t in_unitSize)
{
    if (!in_text || in_length <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(in_length);
    const std::size_t nul = FirstInnerNul(in_text, count, in_unitSize);
    if (nul == count)
        return;
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, Support::ODBC_ERROR, Msg::ODBC::StatementTextHoldsNul,
                                  std::vector<Support::ovrin_wstring>{
                                      Support::ovrin_wstring(std::to_string(nul + 1)),
                                      Support::ovrin_wstring(std::to_string(count)),
                                  },
                                  -1, -1);
}
} // namespace

void CheckStatementText(const SQLCHAR* in_text, SQLINTEGER in_length)
{
    Check(in_text, in_length, 1);
}

void CheckStatementText(const SQLWCHAR* in_text, SQLINTEGER in_length)
{
    Check(reinterpret_cast<const unsigned char*>(in_text), in_length,
          CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding));
}
} // namespace ODBC
} // namespace Ovrin
