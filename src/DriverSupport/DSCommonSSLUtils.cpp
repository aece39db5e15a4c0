// DSCommonSSLUtils: the texts of the minimum TLS versions in the product file.
#include "DriverSupport/DSCommonSSLUtils.h"

#include "DriverSupport/Product/DSProductHelper.h"

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

namespace
{
/// The texts the product file may give, each with its version.
struct MinTlsText
{
    const wchar_t* text;
    DSMinTLSVersion version;
};
constexpr MinTlsText MIN_TLS_TEXTS[] = {
    {L"1.0", DS_TLS_1_0}, {L"0", DS_TLS_1_0},   {L"1.1", DS_TLS_1_1},
    {L"1", DS_TLS_1_1},   {L"1.2", DS_TLS_1_2}, {L"2", DS_TLS_1_2},
    {L"1.3", DS_TLS_1_3}, {L"3", DS_TLS_1_3},   {L"unrestricted", DS_TLS_UNRESTRICTED},
};
} // namespace

void DSCommonSSLUtils::ParseMinTlsVersion(const ovrin_wstring& in_text, DSMinTLSVersion& io_version)
{
    ovrin_wstring text(in_text);
    text.Trim();
    text.ToLower(ovrin_wstring::US_LOCALE);
    for (const MinTlsText& known : MIN_TLS_TEXTS)
    {
        if (text == ovrin_wstring(known.text))
        {
            io_version = known.version;
            return;
        }
    }
}

void DSCommonSSLUtils::GetDefaultMinTlsFromDID(DSMinTLSVersion& io_version)
{
    const ovrin_wstring& value = DSProductHelper::GetDriverIDValue(ovrin_wstring(L"min-tls"));
    if (value.GetLength() > 0)
        ParseMinTlsVersion(value, io_version);
}
} // namespace DriverSupport
} // namespace Ovrin
