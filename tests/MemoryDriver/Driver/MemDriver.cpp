// MemDriver: the driver object's properties, messages and environments.
#include "MemDriver.h"

#include "DSI/DSIMessageSource.h"
#include "MemEnvironment.h"
#include "MemMessageKeys.h"
#include "MemODBCSemantics.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_throw.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
/// The ini setting "DriverProperty<key>" as a number of the property's range; false when it is not set.
bool ReadPropertySetting(int in_key, long in_min, long in_max, long& out_value)
{
    const std::string name = "DriverProperty" + std::to_string(in_key);
    const std::string text = OvrinSettingReader::ReadSetting(name);
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out_value = std::strtol(text.c_str(), &end, 10);
    if (*end || errno || out_value < in_min || out_value > in_max)
        OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::MemoryDriver::MemBadSetting, name, text)));
    return true;
}

AttributeData* MakeProperty(long in_value, short)
{
    return AttributeData::MakeNewInt16AttributeData(static_cast<short>(in_value));
}
AttributeData* MakeProperty(long in_value, int)
{
    return AttributeData::MakeNewInt32AttributeData(static_cast<int>(in_value));
}
AttributeData* MakeProperty(long in_value, unsigned int)
{
    return AttributeData::MakeNewUInt32AttributeData(static_cast<unsigned int>(in_value));
}

typedef short MemPropertyInt16;
typedef int MemPropertyInt32;
typedef unsigned int MemPropertyUInt32;
} // namespace

MemDriver::MemDriver()
{
    SetProperty(DSI::DSI_DRIVER_DRIVER_NAME,
                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"MemoryDriver"))));
    SetDefaultDriverVersion(1, 0, 0, 1);
    // Narrow character data is UTF-8; wide data stays UTF-16LE.
    SetProperty(DSI::DSI_DRIVER_STRING_DATA_ENCODING,
                AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(static_cast<short>(ENC_UTF_8))));
#define MEM_DRIVER_PROPERTY(KEY, TYPE)                                                                                 \
    {                                                                                                                  \
        long value = 0;                                                                                                \
        if (ReadPropertySetting(KEY, std::numeric_limits<MemProperty##TYPE>::min(),                                    \
                                static_cast<long>(std::numeric_limits<MemProperty##TYPE>::max()), value))              \
            SetProperty(static_cast<DSI::DSIDriverPropertyKey>(KEY),                                                   \
                        AutoPtr<AttributeData>(MakeProperty(value, MemProperty##TYPE())));                             \
    }
#include "MemSwitches.def"

    DSI::DSIMessageSource& messages = GetDSIMessageSource();
    messages.RegisterMessages(MEMORY_DRIVER_MESSAGES, MEMORY_DRIVER_COMPONENT);
    messages.SetComponentName(MEMORY_DRIVER_COMPONENT, ovrin_wstring(MEMORY_DRIVER_COMPONENT_NAME));
    messages.SetVendorName(ovrin_wstring(MEMORY_DRIVER_VENDOR));
}

MemDriver::~MemDriver() = default;

AutoPtr<DSI::IEnvironment> MemDriver::CreateEnvironment()
{
    return AutoPtr<DSI::IEnvironment>(new MemEnvironment(this));
}

AutoPtr<DSI::ODBCSemantics> MemDriver::CreateODBCSemantics()
{
    return AutoPtr<DSI::ODBCSemantics>(
        new MemODBCSemantics(Variant::StringToBool(OvrinSettingReader::ReadSetting("SemanticsHooks"))));
}
} // namespace MemoryDriver
} // namespace Ovrin
