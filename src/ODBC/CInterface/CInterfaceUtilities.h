// CInterfaceUtilities: what the exported functions share: SQLGetInfo value types and the conversions and copies of
// application and driver-manager string buffers.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"
#include "Support/AttributeData.h"
#include "Support/AutoArrayPtr.h"
#include "Support/EncodingType.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class Variant;
class ovrin_wstring;
} // namespace Support
namespace ODBC
{
class Statement;

/// Stateless; no lock of its own (the string converter serialises its own work).
class CInterfaceUtilities
{
public:
    /// The type in which SQLGetInfo answers the information type (InfoTypes::GetInfoSqlType); a type without one
    /// raises ErrorException DIAG_GENERAL_ERROR "InvalidGetInfoField".
    static Support::AttributeType GetInfoSqlType(unsigned short in_infoType);
    /// Whether SQLGetInfo answers the information type as text; false for a type without an answer type.
    static bool IsStringInfoType(unsigned short in_infoType);

    /// Converts 8-bit application text (a byte count or SQL_NTS) into the wide output in the driver manager's
    /// encoding, cutting at whole characters before a terminator. Returns the length written without the
    /// terminator, in bytes or characters as the flag says. A null input returns 0 and leaves the flag alone.
    /// With out_illFormedAt the text must be well formed in the application's encoding: -1 there once it is, else the
    /// byte offset of its first sequence that is no character (and an empty text is written); without it such bytes
    /// become substitution characters.
    static int ConvertSQLCHARBufferToSQLWCHARBuffer(const unsigned char* in_buffer, int in_length, wchar_t* out_buffer,
                                                    int in_outLength, bool in_lengthInBytes, bool& out_isTruncated,
                                                    std::int64_t* out_illFormedAt = nullptr);

    /// Converts wide text (bytes or characters by the flag, SQL_NTS, an explicit length ending at a NUL) into the
    /// 8-bit output in the application's encoding. The full byte length goes to out_length, held at the largest
    /// value its field takes; at most in_outLength - 1 bytes and a zero byte are written (a multibyte character
    /// may be cut). A null output does nothing; an output length of 0 or less writes nothing and truncates.
    static void ConvertSQLWCHARBufferToSQLCHARBuffer(const wchar_t* in_buffer, short in_length,
                                                     unsigned char* out_buffer, short in_outLength, short* out_length,
                                                     bool in_lengthInBytes, Support::EncodingType in_encoding,
                                                     bool& out_isTruncated);

    /// Copies a wide argument of in_length characters (or SQL_NTS) into the owned buffer, without a terminator;
    /// returns the length in characters. A negative length other than SQL_NTS is an assertion.
    static int CopySQLWCHARBufferFromDriverManager(const wchar_t* in_buffer, int in_length,
                                                   Support::AutoArrayPtr<unsigned char>& io_buffer);

    /// Copies in_contentLength (bytes or characters by the flag) of a wide result into the driver manager's
    /// output, with a terminator of one unit when asked. What does not fit is cut (in bytes, when the lengths
    /// are bytes) and the flag set; a null output only sets the flag.
    static void CopySQLWCHARBufferToDriverManager(const Support::AutoArrayPtr<unsigned char>& in_buffer,
                                                  int in_contentLength, wchar_t* out_buffer, int in_outLength,
                                                  bool in_lengthInBytes, bool& out_isTruncated, bool in_terminate);

    /// Appends the catalog argument of a catalog function: a catalog that is not null unchanged (an empty one
    /// too). A null one becomes the filter the driver's semantics give for a null catalog of the table (its pattern
    /// characters escaped when in_escape is set) when the statement's connection supports catalogs and the
    /// statement's SQL_ATTR_METADATA_ID is not SQL_TRUE; otherwise it stays null.
    static void AddCatalogParameter(DSI::DSIMetadataTableID in_tableId, Statement& in_statement,
                                    const Support::ovrin_wstring& in_catalog, bool in_escape,
                                    std::vector<Support::Variant>& io_arguments);

    /// The bytes of one code unit of the encoding: 2 for UTF-16, 4 for UTF-32, else 1.
    static unsigned CodeUnitSize(Support::EncodingType in_encoding);
};
} // namespace ODBC
} // namespace Ovrin
