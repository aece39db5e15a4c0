// VUDProductUtils: the driver's names derived from vendor and driver type, the ini-file location and the message
// files.
#include "PostgreSQLODBC/Core/VUDProductUtils.h"

#include "DSI/DSIMessageSource.h"
#include "DriverSupport/DSMessageKeys.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"

#include <cstdlib>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;
using DriverSupport::DSProductHelper;

namespace
{
// Builds the driver's names from two constants and the product values that DSProductHelper
// returns, and uses them to locate the ini file. GetDriverType keeps its answer in two statics,
// and the ini file name and both environment variable names are built on it.
// OverrideIniFileLocation brings these together: it tries the current variable, then the legacy
// one, then a file beside the library, and writes to the process environment at most once.
// RegisterErrorMessages stands apart and takes only the display name from here.
const wchar_t* const DATA_SOURCE_NAME = L"Norvia Zelvane";
const wchar_t* const DATA_SOURCE_SHORT_NAME = L"NorviaZelvaneODBC";

ovrin_wstring UpperCased(ovrin_wstring in_text)
{
    in_text.ToUpper(ovrin_wstring::US_LOCALE);
    return in_text;
}

/// The vendor name with every space removed.
ovrin_wstring CompactVendor()
{
    ovrin_wstring vendor = DSProductHelper::GetVendorName();
    // Both environment variable names begin with this text, and a shell cannot assign a variable
    // whose name contains a space.
    vendor.Replace(ovrin_wstring(L" "), ovrin_wstring::Empty());
    return vendor;
}

/// The variable's value when it is set and not empty (the two count alike), else null.
const char* NonEmptyVariable(const std::string& in_name)
{
    const char* value = std::getenv(in_name.c_str());
    return value && *value ? value : nullptr;
}
} // namespace

std::string VUDProductUtils::s_driverType;
bool VUDProductUtils::s_isDriverTypeSet = false;

ovrin_wstring VUDProductUtils::GetDriverDIdFileName()
{
    return ovrin_wstring(DATA_SOURCE_SHORT_NAME) + ovrin_wstring(L".did");
}

ovrin_wstring VUDProductUtils::GetDefaultDriverName()
{
    return ovrin_wstring(L"Ovrin ") + ovrin_wstring(DATA_SOURCE_NAME) + ovrin_wstring(L" ODBC Driver");
}

ovrin_wstring VUDProductUtils::GetDriverVersionInfo()
{
    return ovrin_wstring(DATA_SOURCE_NAME) + ovrin_wstring(L" ODBC Driver ") + DSProductHelper::GetVersionNumber();
}

ovrin_wstring VUDProductUtils::GetDataSourceName(bool in_shortForm)
{
    return ovrin_wstring(in_shortForm ? DATA_SOURCE_SHORT_NAME : DATA_SOURCE_NAME);
}

std::string VUDProductUtils::GetDriverType()
{
    // The check takes no lock, so the first call has to finish before other threads can call. The
    // flag is set last, when the string is complete.
    if (!s_isDriverTypeSet)
    {
        s_driverType = DSProductHelper::GetDriverIDValue(ovrin_wstring(L"driver-type")).GetAsUTF8();
        if (s_driverType.empty())
        {
            ovrin_wstring type(DATA_SOURCE_SHORT_NAME);
            type.ToLower(ovrin_wstring::US_LOCALE);
            s_driverType = type.GetAsUTF8();
        }
        s_isDriverTypeSet = true;
    }
    return s_driverType;
}

ovrin_wstring VUDProductUtils::GetConfigBranding()
{
    // The vendor keeps its spaces here, unlike in the variable names: vendor "A B" with type "x"
    // gives "a b.x.ini".
    ovrin_wstring branding = DSProductHelper::GetVendorName() + ovrin_wstring(L".") +
                             ovrin_wstring::CreateFromUTF8(GetDriverType()) + ovrin_wstring(L".ini");
    branding.ToLower(ovrin_wstring::US_LOCALE);
    return branding;
}

ovrin_wstring VUDProductUtils::GetUnixEnvBranding()
{
    // Upper-casing comes first so that "ODBC" is found in a lower-case type: "norviazelvaneodbc"
    // becomes "NORVIAZELVANEODBC" and then "NORVIAZELVANE". Otherwise the finished name would
    // carry "ODBC" twice.
    ovrin_wstring type = UpperCased(ovrin_wstring::CreateFromUTF8(GetDriverType()));
    type.Replace(ovrin_wstring(L"ODBC"), ovrin_wstring::Empty());
    return UpperCased(CompactVendor() + ovrin_wstring(L"_") + type + ovrin_wstring(L"_ODBC_INI"));
}

ovrin_wstring VUDProductUtils::GetUnixEnvBrandingLegacy()
{
    return UpperCased(CompactVendor() + ovrin_wstring::CreateFromUTF8(GetDriverType()) + ovrin_wstring(L"INI"));
}

void VUDProductUtils::OverrideIniFileLocation()
{
    const std::string current = GetUnixEnvBranding().GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
    // A value already in the environment wins; nothing is written in that case.
    if (NonEmptyVariable(current))
        return;
    // The overwrite argument of 1 matters in both setenv calls: the current variable may exist
    // with an empty value, which an argument of 0 would leave in place. The legacy value is taken
    // over as it stands, without a check that its file can be read.
    if (const char* legacy =
            NonEmptyVariable(GetUnixEnvBrandingLegacy().GetAsAnsiString(ovrin_wstring::s_appCharEncoding)))
    {
        ::setenv(current.c_str(), legacy, 1);
        return;
    }
    // The folder and the file name are joined without a separator, here and in GetDefaultCaFile,
    // so the directory path has to end with one.
    const ovrin_wstring besideLibrary = DSProductHelper::GetDirectoryPath() + GetConfigBranding();
    // When no file can be read there, the variable stays unset or empty.
    if (DSProductHelper::IsReadableFile(besideLibrary))
        ::setenv(current.c_str(), besideLibrary.GetAsAnsiString(ovrin_wstring::s_appCharEncoding).c_str(), 1);
}

ovrin_wstring VUDProductUtils::GetDefaultCaFile()
{
    return DSProductHelper::GetDirectoryPath() + ovrin_wstring(L"root.crt");
}

void VUDProductUtils::RegisterErrorMessages(DSI::DSIMessageSource& io_messageSource)
{
    io_messageSource.RegisterMessages("VUDMessages", VUD_ERROR);
    io_messageSource.RegisterMessages("DSMessages", DriverSupport::DS_ERROR);
    const ovrin_wstring& productName = DSProductHelper::GetDriverIDValue(ovrin_wstring(L"datasource-name"));
    // An empty product value falls back to the long data source name, so the components named
    // below never get an empty name.
    const ovrin_wstring displayName = productName.GetLength() > 0 ? productName : GetDataSourceName(false);
    io_messageSource.SetComponentName(VUD_ERROR, displayName);
    io_messageSource.RegisterMessages("DSKelmMessages", DriverSupport::DS_KELM_ERROR);
    io_messageSource.SetComponentName(DriverSupport::DS_KELM_ERROR, displayName);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
