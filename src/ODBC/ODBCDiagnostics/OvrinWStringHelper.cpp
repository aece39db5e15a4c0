// OvrinWStringHelper: the checks and steps of copying a wide-string result.
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"

#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/LocalizableString.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <limits>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Both public overloads go through DoExtract, which rejects a negative buffer length, lets the
// platform's converter fill the buffer, posts the truncation warning and returns the length of the
// whole value, cut or not. An application can therefore call with a null buffer to learn the size
// and call again to fetch the text. The overloads differ only in the width of their lengths: the
// 16-bit one widens the buffer length on the way in and clamps the result on the way out.
SQLINTEGER OvrinWStringHelper::DoExtract(const ovrin_wstring& in_value, bool in_lengthInChars, wchar_t* out_buffer,
                                         SQLINTEGER in_bufferLength, IWarningListener* in_warningListener,
                                         bool* out_isTruncated)
{
    IODBCStringConverter* converter = Platform::GetInstance()->GetODBCStringConverter();
    bool truncated = false;
    if (out_buffer)
    {
        // SQL_NTS included: no negative length says how large an output buffer is.
        if (in_bufferLength < 0)
        {
            OVRIN_THROW(
                ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen.Key()));
        }
        // The converter's flag asks for bytes where the caller's asks for characters, hence the
        // negation; the length query at the end must negate it too, or the two lengths would be in
        // different units.
        converter->ConvertWStringToSQLWCHARString(in_value, reinterpret_cast<unsigned char*>(out_buffer),
                                                  in_bufferLength, !in_lengthInChars, truncated);
        if (truncated && in_warningListener)
        {
            in_warningListener->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, Msg::ODBC::StrRightTruncWarn, -1,
                                            -1);
        }
    }
    // Also written, as false, when there is no buffer; after a throw it keeps the caller's old
    // value.
    if (out_isTruncated)
        *out_isTruncated = truncated;
    return converter->GetLengthAsSQLWCHARString(in_value, !in_lengthInChars);
}

void OvrinWStringHelper::ExtractWStringForODBCReturnValue(const ovrin_wstring& in_value, bool in_lengthInChars,
                                                          wchar_t* out_buffer, SQLSMALLINT in_bufferLength,
                                                          SQLSMALLINT* out_length, IWarningListener* in_warningListener,
                                                          bool* out_isTruncated)
{
    // Widening keeps the sign, so a negative 16-bit length still fails the check in DoExtract.
    const SQLINTEGER length =
        DoExtract(in_value, in_lengthInChars, out_buffer, in_bufferLength, in_warningListener, out_isTruncated);
    if (out_length)
        *out_length = ToReportedSmallLength(length);
}

void OvrinWStringHelper::ExtractWStringForODBCReturnValue(const ovrin_wstring& in_value, bool in_lengthInChars,
                                                          wchar_t* out_buffer, SQLINTEGER in_bufferLength,
                                                          SQLINTEGER* out_length, IWarningListener* in_warningListener,
                                                          bool* out_isTruncated)
{
    const SQLINTEGER length =
        DoExtract(in_value, in_lengthInChars, out_buffer, in_bufferLength, in_warningListener, out_isTruncated);
    if (out_length)
        *out_length = length;
}

SQLSMALLINT OvrinWStringHelper::ToReportedSmallLength(SQLINTEGER in_length)
{
    // A length of 40,000 is reported as 32,767; a bare cast would give -25,536, which an
    // application could take for a special length value.
    return static_cast<SQLSMALLINT>(std::min<SQLINTEGER>(in_length, std::numeric_limits<SQLSMALLINT>::max()));
}
} // namespace ODBC
} // namespace Ovrin
