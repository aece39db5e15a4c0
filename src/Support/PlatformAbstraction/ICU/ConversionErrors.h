// The exceptions of the converters (support-component messages with DIAG_GENERAL_ERROR, row and column -1), and the
// opening of ICU converters that raises them.
#pragma once

#include "Support/EncodingType.h"
#include "Support/ovrin_wstring.h"

struct UConverter;

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// "ICUConvError" with ICU's status in decimal and its error name.
[[noreturn]] void ThrowICUConvError(int in_icuStatus);

/// "ICUCreateUConverterErr" with the encoding's table name.
[[noreturn]] void ThrowICUCreateUConverterErr(EncodingType in_encoding);

/// "ICUEncodingError" with ICU's status, its name, the two encodings' names and up to two source bytes in hex.
[[noreturn]] void ThrowICUEncodingError(int in_icuStatus, EncodingType in_source, EncodingType in_target,
                                        const unsigned char* in_bytes, long in_byteCount);

/// A support-component message without parameters ("InvalidBuffPos", "StrByteAlignErr", ...).
[[noreturn]] void ThrowSupportConversionError(const ovrin_wstring& in_messageKey);

/// ICU's converter of the encoding's table name (an encoding outside the table raises the assertion exception). A
/// converter ICU cannot open traces "ucnv_open() failed with %s" and throws "ICUCreateUConverterErr";
/// ICU running out of memory throws std::bad_alloc.
UConverter* OpenICUConverter(EncodingType in_encoding);

/// "InvalidStrOrBuffLen": DIAG_INVALID_STR_OR_BUFFER_LENGTH (HY090) of the ODBC component, no parameters.
[[noreturn]] void ThrowInvalidStrOrBuffLen();
} // namespace Internal
} // namespace Support
} // namespace Ovrin
