// VUDPropertyUtils: the clear value of a connection key given in enciphered form.
#pragma once

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// How a value is enciphered: 0 in clear, 1 user-scope protection, 2 system-scope protection.
enum EncryptionMethod
{
    ENCRYPTION_NONE = 0,
    ENCRYPTION_USER = 1,
    ENCRYPTION_SYSTEM = 2
};

/// All static. This platform has no protection store: every method but 0 fails.
class VUDPropertyUtils
{
public:
    /// Method 0: the value unchanged. Otherwise the value is Base64-decoded (whole groups of four characters; a
    /// character outside the alphabet counts as 0; "=" ends the data) and handed to DecryptBytes.
    static std::string DecryptProperty(const std::string& in_value, int in_method);

    /// Method 0: the bytes unchanged. Any other method throws ErrorException (HY000, component 101)
    /// "VUDUnsupportedEncryptionMethod" naming the method: "DPAPI_USER", "DPAPI_SYSTEM" or "UNKNOWN".
    static std::string DecryptBytes(const std::string& in_bytes, int in_method);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
