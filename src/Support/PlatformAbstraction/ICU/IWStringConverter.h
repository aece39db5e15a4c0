// IWStringConverter: whole-buffer conversions between any EncodingType and the UTF-16 of ovrin_wstring.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// Every length returned is a byte count. Thread-safe in the implementation the platform owns.
class IWStringConverter
{
public:
    virtual ~IWStringConverter();

    /// Bytes in the encoding into the string. A null buffer gives NULL, a length of 0 the empty string, OVRIN_NTS
    /// measures; invalid input becomes substitution characters. Throws "ICUConvError", "ICUCreateUConverterErr".
    virtual void ConvertToWString(const unsigned char* in_buffer, int in_lengthInBytes, EncodingType in_encoding,
                                  ovrin_wstring& out_string) = 0;

    /// The same for text that must be well formed in the encoding: -1 once it is converted. Text holding a byte
    /// sequence that is no character of the encoding (a character cut by the end of the text included) is not
    /// converted: the result is the offset in bytes of the first such sequence, and out_string keeps what it held.
    virtual std::int64_t ConvertWellFormedToWString(const unsigned char* in_buffer, int in_lengthInBytes,
                                                    EncodingType in_encoding, ovrin_wstring& out_string) = 0;

    /// A cheap bound of the converted byte length, never below the exact one; 0 for NULL.
    virtual std::int32_t GetUpperBoundLengthAsEncoding(const ovrin_wstring& in_string, EncodingType in_encoding) = 0;
    virtual std::int32_t GetUpperBoundLengthAsEncoding(const void* in_utf16, unsigned int in_numCodeUnits,
                                                       EncodingType in_encoding) = 0;

    /// The exact converted byte length; 0 for NULL.
    virtual std::int32_t GetLengthAsEncoding(const ovrin_wstring& in_string, EncodingType in_encoding) = 0;
    virtual std::int32_t GetLengthAsEncoding(const void* in_utf16, unsigned int in_numCodeUnits,
                                             EncodingType in_encoding) = 0;

    /// Converts into the buffer without a terminator. When it does not fit, out_isTruncated is set and the result
    /// is the full length needed (the buffer holds the leading part); otherwise the bytes written.
    virtual std::int32_t ConvertFromWString(const ovrin_wstring& in_string, unsigned char* out_buffer,
                                            int in_bufferLength, EncodingType in_encoding, bool& out_isTruncated) = 0;
    virtual std::int32_t ConvertFromWString(const void* in_utf16, unsigned int in_numCodeUnits,
                                            unsigned char* out_buffer, int in_bufferLength, EncodingType in_encoding,
                                            bool& out_isTruncated) = 0;

    /// Bytes of NUL-terminated text in the encoding, the terminator not counted.
    virtual std::uint64_t GetNulTerminatedStringLength(const void* in_buffer, EncodingType in_encoding) = 0;

    /// ASCII bytes as code units of the encoding (no table), with a zero unit when asked. When the result does not
    /// fit, the whole buffer is zeroed and false returned.
    virtual bool ConvertFromASCIIString(const char* in_ascii, int in_length, void* out_buffer, int in_bufferLength,
                                        EncodingType in_encoding, bool in_nulTerminate) = 0;

    /// The low byte of each code unit plus a NUL; false when a unit held more than one byte or there is no room
    /// for the terminator (then nothing is written).
    virtual bool ConvertToASCIIString(const void* in_buffer, int in_lengthInBytes, EncodingType in_encoding,
                                      char* out_ascii, int in_bufferLength) = 0;
};
} // namespace Support
} // namespace Ovrin
