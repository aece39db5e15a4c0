// OvrinWStringHelper: copies a string into an application's wide-character buffer in the driver manager's encoding,
// reports the full length and turns truncation into a "01004" warning.
#pragma once

#include <sql.h>

namespace Ovrin
{
namespace Support
{
class IWarningListener;
class ovrin_wstring;
} // namespace Support

namespace ODBC
{
/// Buffers hold code units of the driver manager's encoding (wchar_t* is opaque here: 2-byte units under
/// unixODBC, 4-byte units under iODBC). Lengths count characters (code units) or bytes as the flag says.
class OvrinWStringHelper
{
public:
    /// For 16-bit buffer lengths. A null buffer writes nothing and reports no truncation; with a buffer, a negative
    /// length (SQL_NTS too) throws ErrorException HY090 "InvalidStrOrBuffLen" before anything is written. A cut value
    /// posts DIAG_STR_RIGHT_TRUNC_WARNING "StrRightTruncWarn" (component ODBC_ERROR) to the listener when one is given.
    /// out_length (when given) receives the length of the whole value, or 32,767 for a value longer than a 16-bit
    /// length counts.
    static void ExtractWStringForODBCReturnValue(const Support::ovrin_wstring& in_value, bool in_lengthInChars,
                                                 wchar_t* out_buffer, SQLSMALLINT in_bufferLength,
                                                 SQLSMALLINT* out_length, Support::IWarningListener* in_warningListener,
                                                 bool* out_isTruncated);

    /// The same for 32-bit buffer lengths.
    static void ExtractWStringForODBCReturnValue(const Support::ovrin_wstring& in_value, bool in_lengthInChars,
                                                 wchar_t* out_buffer, SQLINTEGER in_bufferLength,
                                                 SQLINTEGER* out_length, Support::IWarningListener* in_warningListener,
                                                 bool* out_isTruncated);

    /// The length a 16-bit length output reports: in_length itself, or the largest 16-bit length for a longer one
    /// (never a wrapped number).
    static SQLSMALLINT ToReportedSmallLength(SQLINTEGER in_length);

private:
    static SQLINTEGER DoExtract(const Support::ovrin_wstring& in_value, bool in_lengthInChars, wchar_t* out_buffer,
                                SQLINTEGER in_bufferLength, Support::IWarningListener* in_warningListener,
                                bool* out_isTruncated);
};
} // namespace ODBC
} // namespace Ovrin
