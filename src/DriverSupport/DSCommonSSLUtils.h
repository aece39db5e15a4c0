// DSCommonSSLUtils: the product's default minimum TLS version.
#pragma once

#include "DriverSupport/DSMinTLSVersion.h"

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DriverSupport
{
class DSCommonSSLUtils
{
public:
    /// Trimmed and lower-cased, exactly "1.0"/"0", "1.1"/"1", "1.2"/"2", "1.3"/"3" or "unrestricted" writes the
    /// version; any other text leaves io_version alone.
    static void ParseMinTlsVersion(const Support::ovrin_wstring& in_text, DSMinTLSVersion& io_version);

    /// The product file's "min-tls" when it is set and recognised; otherwise io_version is left alone.
    static void GetDefaultMinTlsFromDID(DSMinTLSVersion& io_version);
};
} // namespace DriverSupport
} // namespace Ovrin
