// DSIEnvironment: the environment properties and their defaults; interface key functions of the layer.
#include "DSI/DSIEnvironment.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IDriver.h"
#include "DSI/Internal/AttributeMakers.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{

/// Whether an integer value is 0, whatever its width.
bool IsZero(const AttributeData& in_value)
{
    // The 16-bit types share the signed 32-bit getter, since both ranges fit in it. A type not
    // listed is read as a native unsigned integer, so callers should pass integer attributes only.
    switch (in_value.GetType())
    {
    case ATTR_INT32:
    case ATTR_INT16:
    case ATTR_UINT16:
        return 0 == in_value.GetInt32Value();
    case ATTR_UINT32:
        return 0 == in_value.GetUInt32Value();
    case ATTR_INT_NATIVE:
        return 0 == in_value.GetIntNativeValue();
    default:
        return 0 == in_value.GetUIntNativeValue();
    }
}
} // namespace

IWarningSource::~IWarningSource() = default;

IEnvironment::~IEnvironment() = default;

// The driver pointer is not owned. GetLog and GetMessageSource use it without a null check, so it
// must be non-null and outlive the environment.
DSIEnvironment::DSIEnvironment(IDriver* in_parentDriver) : m_warningListener(nullptr), m_parentDriver(in_parentDriver)
{
// Key 4 (NONE) has no default: the ODBC layer stores it when it makes the environment.
#define NONE 0
// Runs once per entry of the .def file; TYPE is pasted onto Make to pick the maker function. The
// name test happens at run time, so the skipped entry's maker call must still compile, which is
// why NONE has a value. SetProperty is virtual, but during construction this class's version runs,
// not a driver's override.
#define DSI_ENV_PROPERTY(NAME, KEY, TYPE, DEFAULT)                                                                     \
    if (DSI_ENV_DATA_ACCESS_API != NAME)                                                                               \
        SetProperty(NAME, AutoPtr<AttributeData>(Internal::Make##TYPE(DEFAULT)));
#include "DSI/DSIEnvProperties.def"
#undef NONE
}

// Defined here, where AttributeData.h is included: destroying the map deletes the values, which
// needs the complete type.
DSIEnvironment::~DSIEnvironment() = default;

AutoPtr<IConnection> DSIEnvironment::CreateConnection(ICredentials*)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::FuncNotSupported)));
}

ILogger* DSIEnvironment::GetLog()
{
    return m_parentDriver->GetDriverLog();
}

SharedPtr<IMessageSource> DSIEnvironment::GetMessageSource()
{
    return m_parentDriver->GetMessageSource();
}

AttributeData* DSIEnvironment::GetProperty(DSIEnvPropertyKey in_key)
{
    CriticalSectionLock lock(m_criticalSection);
    // A find, not operator[], so that asking for an absent key does not insert an empty entry.
    const auto found = m_properties.find(in_key);
    if (m_properties.end() == found)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DSIEnvPropNotFound,
                                                                    std::to_string(static_cast<int>(in_key)))));
    }
    // The map keeps ownership: the pointer is valid until SetProperty replaces this key or the
    // environment is destroyed.
    return found->second.get();
}

void DSIEnvironment::SetProperty(DSIEnvPropertyKey in_key, AutoPtr<AttributeData> in_value)
{
    CriticalSectionLock lock(m_criticalSection);
    // For a new key this creates an empty slot, so a null pointer here means "never set".
    std::unique_ptr<AttributeData>& stored = m_properties[in_key];
    // The slot is still empty when the constructor stores the default, so that first value passes
    // whatever it is.
    if (DSI_ENV_OUTPUT_NTS == in_key && stored)
    {
        if (in_value && IsZero(*in_value))
        {
            OVRIN_THROW(ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, DSI_ERROR, Msg::DSI::EnvAttrOutputNtsNotSupported));
        }
        return;
    }
    // Detach hands ownership to the map, and reset deletes the value stored before.
    stored.reset(in_value.Detach());
}

void DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(const ovrin_wstring& in_settingName)
{
    OVRIN_THROW(DSIException(DIAG_INVALID_AUTH_SPEC, MakeDiagnostic(Msg::DSI::DSIReqSettingNotFound, in_settingName)));
}
} // namespace DSI
} // namespace Ovrin
