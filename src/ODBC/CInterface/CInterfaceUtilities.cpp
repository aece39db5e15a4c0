// CInterfaceUtilities: the buffer conversions and the lookups the exports share.
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "DSI/DSIPropertyUtilities.h"
#include "ODBC/Catalog/CatalogFunctionUtilities.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/InfoTypes.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"

#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Fetches the converter anew for each use, so the helpers in this unit keep no pointer between
// calls.
IODBCStringConverter* Converter()
{
    return Platform::GetInstance()->GetODBCStringConverter();
}
} // namespace

AttributeType CInterfaceUtilities::GetInfoSqlType(unsigned short in_infoType)
{
    return InfoTypes::GetInfoSqlType(in_infoType);
}

bool CInterfaceUtilities::IsStringInfoType(unsigned short in_infoType)
{
    return InfoTypes::IsStringInfoType(in_infoType);
}

// The buffer copies below multiply and divide by this result, so it must never be 0; the default
// label holds every encoding outside UTF-16 and UTF-32 at 1. Byte order does not change the size,
// hence the paired labels.
unsigned CInterfaceUtilities::CodeUnitSize(EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case ENC_UTF_16LE:
    case ENC_UTF_16BE:
        return 2;
    case ENC_UTF_32LE:
    case ENC_UTF_32BE:
        return 4;
    default:
        return 1;
    }
}

int CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(const unsigned char* in_buffer, int in_length,
                                                              wchar_t* out_buffer, int in_outLength,
                                                              bool in_lengthInBytes, bool& out_isTruncated,
                                                              std::int64_t* out_illFormedAt)
{
    if (!in_buffer)
        return 0;
    // The wide string is the middle form: application encoding to text, then text to the driver
    // manager's encoding, so no direct conversion between the two is needed.
    ovrin_wstring text;
    // Both branches go on to the write below, even after ill-formed input. The return value alone
    // does not tell a refusal from an empty text, so a caller that passes out_illFormedAt has to
    // look at it.
    if (out_illFormedAt)
        *out_illFormedAt = Converter()->ConvertWellFormedSQLCHARCharsToWString(
            in_buffer, ovrin_wstring::s_appCharEncoding, in_length, text);
    else
        Converter()->ConvertSQLCHARCharsToWString(in_buffer, ovrin_wstring::s_appCharEncoding, in_length, true, text);
    return Converter()->ConvertWStringToSQLWCHARString(text, reinterpret_cast<unsigned char*>(out_buffer), in_outLength,
                                                       in_lengthInBytes, out_isTruncated);
}

void CInterfaceUtilities::ConvertSQLWCHARBufferToSQLCHARBuffer(const wchar_t* in_buffer, short in_length,
                                                               unsigned char* out_buffer, short in_outLength,
                                                               short* out_length, bool in_lengthInBytes, EncodingType,
                                                               bool& out_isTruncated)
{
    // Returns before out_length and the flag are set, so a caller that reads either must
    // initialise it first. To learn the length alone, pass a real pointer with an output length of
    // 0.
    if (!out_buffer)
        return;
    ovrin_wstring text;
    Converter()->ConvertSQLWCHARCharsToWString(reinterpret_cast<const unsigned char*>(in_buffer), in_length,
                                               in_lengthInBytes, text, false);
    const std::string bytes = text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
    // Sizes in size_t: a text of 32767 bytes or more does not fit the 16-bit fields.
    const std::size_t length = bytes.size();
    // Clamped, not just cast: 40000 bytes are reported as 32767, where a plain cast to short would
    // give -25536.
    if (out_length)
        *out_length = static_cast<short>(std::min<std::size_t>(length, std::numeric_limits<short>::max()));
    const std::size_t room = in_outLength > 0 ? static_cast<std::size_t>(in_outLength) : 0;
    // The extra 1 is the terminator. With 5 bytes of text and room for 5, 6 > 5 counts as
    // truncated: 4 bytes and a zero are written while out_length says 5.
    out_isTruncated = length + 1 > room;
    // Has to come before room - 1, which would wrap around in size_t for a room of 0 and let the
    // whole text be copied.
    if (!room)
        return;
    const std::size_t copied = std::min(length, room - 1);
    std::memcpy(out_buffer, bytes.data(), copied);
    out_buffer[copied] = 0;
}

int CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(const wchar_t* in_buffer, int in_length,
                                                             AutoArrayPtr<unsigned char>& io_buffer)
{
    const EncodingType encoding = ovrin_wstring::s_driverManagerEncoding;
    // Held in 64 bits so that in_length * unit cannot overflow: the largest int times 4 still
    // fits.
    const std::uint64_t unit = CodeUnitSize(encoding);
    std::uint64_t numberBytes = 0;
    // SQL_NTS is itself negative, so it is told apart before the assertion that rejects negative
    // lengths.
    if (SQL_NTS == in_length)
    {
        // This count is in bytes, while in_length is in characters. The assertions keep it within
        // the int return type and make sure that it holds whole code units.
        numberBytes = Platform::GetInstance()->GetWStringConverter()->GetNulTerminatedStringLength(in_buffer, encoding);
        OVRIN_ASSERT(numberBytes <= static_cast<std::uint64_t>(INT_MAX));
        OVRIN_ASSERT(0 == (numberBytes % unit));
    }
    else
    {
        OVRIN_ASSERT(0 <= in_length);
        numberBytes = static_cast<std::uint64_t>(in_length) * unit;
    }
    // An existing buffer is reused only when its size matches exactly. A larger one will not do:
    // without a terminator, the buffer's length is what marks the end of the text.
    if (io_buffer.IsNull() || io_buffer.GetLength() != numberBytes)
        io_buffer = AutoArrayPtr<unsigned char>(numberBytes);
    // An empty argument may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (numberBytes)
        std::memcpy(io_buffer.Get(), in_buffer, numberBytes);
    return static_cast<int>(numberBytes / unit);
}

void CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(const AutoArrayPtr<unsigned char>& in_buffer,
                                                            int in_contentLength, wchar_t* out_buffer, int in_outLength,
                                                            bool in_lengthInBytes, bool& out_isTruncated,
                                                            bool in_terminate)
{
    const std::int64_t unit = CodeUnitSize(ovrin_wstring::s_driverManagerEncoding);
    // A null output or a negative length becomes a capacity of 0, so the comparison below covers
    // both without a case of its own.
    const std::int64_t outLength = out_buffer ? std::max(in_outLength, 0) : 0;
    // Both sizes are brought to bytes before they are compared. For 5 UTF-16 characters with a
    // terminator, needed is (5 + 1) * 2 = 12; an output of 4 characters has a capacity of 8, so
    // the text is cut.
    const std::int64_t needed = in_lengthInBytes ? in_contentLength + (in_terminate ? unit : 0)
                                                 : (in_contentLength + (in_terminate ? 1 : 0)) * unit;
    const std::int64_t capacity = in_lengthInBytes ? outLength : outLength * unit;
    unsigned char* const output = reinterpret_cast<unsigned char*>(out_buffer);
    const std::int64_t contentBytes = needed - (in_terminate ? unit : 0);
    // Also true for empty content without a terminator and a null output (0 <= 0): nothing is
    // written and the flag is cleared.
    if (needed <= capacity)
    {
        out_isTruncated = false;
        if (contentBytes > 0)
            std::memcpy(output, in_buffer.Get(), static_cast<std::size_t>(contentBytes));
        if (in_terminate)
            std::memset(output + contentBytes, 0, static_cast<std::size_t>(unit));
        return;
    }
    out_isTruncated = true;
    if (!out_buffer)
        return;
    // Without room for one terminator, the subtraction below would go negative and turn into a
    // huge size_t in memcpy.
    if (in_terminate && capacity < unit)
        return;
    // The terminator's unit is taken off first: with a capacity of 8 and UTF-16, 6 bytes are
    // copied, then 2 zero bytes.
    const std::int64_t copied = capacity - (in_terminate ? unit : 0);
    std::memcpy(output, in_buffer.Get(), static_cast<std::size_t>(copied));
    if (in_terminate)
        std::memset(output + copied, 0, static_cast<std::size_t>(unit));
}

void CInterfaceUtilities::AddCatalogParameter(DSI::DSIMetadataTableID in_tableId, Statement& in_statement,
                                              const ovrin_wstring& in_catalog, bool in_escape,
                                              std::vector<Variant>& io_arguments)
{
    // Each path through this method appends exactly one element, because the caller's list is
    // positional: skipping a null catalog would shift the arguments after it. The test is for
    // null, not for empty.
    if (!in_catalog.IsNull())
    {
        io_arguments.emplace_back(in_catalog);
        return;
    }
    Connection& connection = *in_statement.GetParentConnection();
    AttributeData* metadataId = in_statement.GetAttributes()->GetAttribute(SQL_ATTR_METADATA_ID);
    // A missing attribute counts as not set. With SQL_TRUE the arguments are identifiers, not
    // patterns, so no filter takes the place of a null catalog.
    const bool identifiers = metadataId && SQL_TRUE == metadataId->GetUIntNativeValue();
    if (DSI::DSIPropertyUtilities::HasCatalogSupport(connection.GetDSIConnection()) && !identifiers)
    {
        io_arguments.emplace_back(CatalogFunctionUtilities::GetFilterForNullCatalog(
            in_tableId, connection, *in_statement.GetDSIStatement(), in_escape));
        return;
    }
    io_arguments.emplace_back(ovrin_wstring());
}
} // namespace ODBC
} // namespace Ovrin
