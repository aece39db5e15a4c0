// DSEncryptionUtils: Base64 text to bytes, padding added where the text leaves it out, and bytes to Base64 text.
#pragma once

#include "Support/AutoArrayPtr.h"

#include <string>

namespace Ovrin
{
namespace DriverSupport
{
class DSEncryptionUtils
{
public:
    /// Pads the text to a multiple of 4 with "=" and decodes it into n + 1 bytes, the last one 0 (n: the length the
    /// padded text decodes to). The array is kept when it has that length already, else replaced; all its bytes are
    /// zeroed first, so text that is not Base64 leaves zeros. A text of 4k + 1 characters throws ErrorException
    /// DIAG_GENERAL_ERROR "DSInvalidBase64EncodedStringLenError" with the length.
    static void Base64PadAndDecode(const std::string& in_text, Support::AutoArrayPtr<unsigned char>& io_result);

    /// The bytes in the standard Base64 alphabet with "=" padding; empty for no bytes.
    static std::string BinaryToBase64String(const std::string& in_bytes);
};
} // namespace DriverSupport
} // namespace Ovrin
