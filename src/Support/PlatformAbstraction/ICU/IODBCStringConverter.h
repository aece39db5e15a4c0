// IODBCStringConverter: text between ovrin_wstring and the application's SQLWCHAR and SQLCHAR buffers, with the
// ODBC rules for lengths, terminators and truncation.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// SQLWCHAR data is in the driver manager's encoding. Lengths count code units of that encoding (ODBC characters)
/// unless in_isLengthInBytes; OVRIN_NTS marks NUL-terminated input. Returned lengths never count a terminator.
class IODBCStringConverter
{
public:
    virtual ~IODBCStringConverter();

    /// Converts into the buffer with a terminator of one code unit and returns the length written (whole code
    /// points). A room of 0 writes nothing; a negative room (OVRIN_NTS included) throws "ICUBadInputLength".
    virtual std::int32_t ConvertWStringToSQLWCHARString(const ovrin_wstring& in_string, unsigned char* out_buffer,
                                                        int in_bufferLength, bool in_isLengthInBytes,
                                                        bool& out_isTruncated) = 0;

    /// The length the whole string needs; 0 for NULL.
    virtual std::int32_t GetLengthAsSQLWCHARString(const ovrin_wstring& in_string, bool in_isLengthInBytes) = 0;

    /// SQLWCHAR text into the string; it ends at the first NUL character unless in_keepNulCharacters. A null
    /// buffer gives NULL; a negative length other than OVRIN_NTS throws "InvalidStrOrBuffLen"; a byte count that
    /// is not a whole number of code units throws "StrByteAlignErr".
    virtual void ConvertSQLWCHARCharsToWString(const unsigned char* in_buffer, int in_length, bool in_isLengthInBytes,
                                               ovrin_wstring& out_string, bool in_keepNulCharacters) = 0;

    /// 8-bit text in the encoding into the string (embedded zero bytes included); lengths are bytes.
    virtual void ConvertSQLCHARCharsToWString(const unsigned char* in_buffer, EncodingType in_encoding, int in_length,
                                              bool in_isLengthInBytes, ovrin_wstring& out_string) = 0;

    /// The same for text that must be well formed in the encoding: -1 once it is converted, else the offset in bytes
    /// of its first byte sequence that is no character of the encoding, the string keeping what it held
    /// (IWStringConverter::ConvertWellFormedToWString). Null buffers and lengths as above.
    virtual std::int64_t ConvertWellFormedSQLCHARCharsToWString(const unsigned char* in_buffer,
                                                                EncodingType in_encoding, int in_length,
                                                                ovrin_wstring& out_string) = 0;

    /// The same in the application's 8-bit encoding.
    virtual void ConvertSQLCHARCharsToWString(const unsigned char* in_buffer, int in_length, bool in_isLengthInBytes,
                                              ovrin_wstring& out_string);

    /// An upper bound for 8-bit text converted to SQLWCHAR (each byte may become one code point). A null buffer
    /// throws "InvalidNullParam".
    virtual std::int64_t GetSQLCHARToSQLWCHARMaxBufferLength(const unsigned char* in_buffer, int in_length,
                                                             bool in_isLengthInBytes, bool in_includeNul) = 0;
};
} // namespace Support
} // namespace Ovrin
