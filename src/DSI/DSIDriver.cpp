// DSIDriver: the defaults of the driver properties (some read from the settings or the driver manager), the lazy
// driver log and the log-file prefix.
#include "DSI/DSIDriver.h"

#include "DSI/DSIFileLogger.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIMessageSource.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/Internal/AttributeMakers.h"
#include "Support/AttributeData.h"
#include "Support/Exceptions/StartupInitException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/Security/ICredentialFactory.h"
#include "Support/Security/OvrinSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/UtilityFactory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{

constexpr unsigned short DEFAULT_MEMORY_STRATEGY = 2;
constexpr unsigned long DEFAULT_MEMORY_LIMIT = 2048;
constexpr unsigned short DEFAULT_THRESHOLD_PERCENT = 80;

/// A memory-manager setting parsed when it is not empty; a parse failure counts as absent.
template <typename T>
bool ParseSetting(const std::string& in_text, const std::function<T(const std::string&)>& in_parse, T& out_value)
{
    if (in_text.empty())
        return false;
    try
    {
        out_value = in_parse(in_text);
        return true;
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

/// The application's 8-bit encoding as the settings give it, else the process default.
short ApplicationCharEncoding()
{
    EncodingType encoding = ENC_INVALID;
    try
    {
        encoding = OvrinSettingReader::GetAppCharEncoding();
    }
    catch (const StartupInitException&)
    {
        encoding = ENC_INVALID;
    }
    if (ENC_INVALID == encoding)
    {
        ovrin_wstring::InitializeAppCharEncoding();
        encoding = ovrin_wstring::s_appCharEncoding;
    }
    return static_cast<short>(encoding);
}

/// The effective user's login name, empty when it cannot be found.
std::string EffectiveUserName()
{
    char buffer[1024];
    struct passwd entry;
    struct passwd* found = nullptr;
    if (0 != getpwuid_r(geteuid(), &entry, buffer, sizeof(buffer), &found) || !found || !found->pw_name)
        return std::string();
    return found->pw_name;
}

/// The log-file prefix and its lock; never destroyed, since pool threads may still log at exit.
CriticalSection& LogPrefixLock()
{
    static CriticalSection* s_logCriticalSection = new CriticalSection();
    return *s_logCriticalSection;
}

ovrin_wstring& LogPrefix()
{
    static ovrin_wstring* s_driverLogPrefix = new ovrin_wstring(ovrin_wstring::Empty());
    return *s_driverLogPrefix;
}
} // namespace

DSIDriver::DSIDriver()
    : m_messageSource(new DSIMessageSource(true)), m_instanceId(0), m_isUnloading(false),
      m_driverLocation(ovrin_wstring::Empty())
{
#define DSI_DRIVER_PROPERTY(NAME, KEY, TYPE, DEFAULT)                                                                  \
    SetProperty(NAME, AutoPtr<AttributeData>(Internal::Make##TYPE(DEFAULT)));
#include "DSI/DSIDriverProperties.def"

    // Key 4: the outside driver manager that asks for the older version, when it has been detected already.
    if (DMCharacteristicsSingleton::IsSet() &&
        DDDM_NAME == DMCharacteristicsSingleton::GetInstance()->GetDriverManagerName())
    {
        SetProperty(DSI_DRIVER_DRIVER_ODBC_VER, AutoPtr<AttributeData>(Internal::MakeWString(L"03.52")));
    }
    SetDefaultDriverVersion(10, 3, 0, 1007);
    SetProperty(DSI_DRIVER_STRING_DATA_ENCODING,
                AutoPtr<AttributeData>(Internal::MakeInt16(ApplicationCharEncoding())));
    if ("1" == OvrinSettingReader::GetEncryptSwapFile())
        SetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE, AutoPtr<AttributeData>(Internal::MakeUInt32(1)));

    short strategy = 0;
    if (!ParseSetting<short>(
            OvrinSettingReader::GetMemoryStrategy(),
            [](const std::string& in_text)
            { return NumberConverter::ConvertStringToInt16(in_text.c_str(), in_text.size(), true); },
            strategy) ||
        strategy < 1 || strategy > 3)
    {
        strategy = DEFAULT_MEMORY_STRATEGY;
    }
    SetProperty(DSI_DRIVER_MEMORY_MANAGER_STRATEGY,
                AutoPtr<AttributeData>(Internal::MakeUInt16(static_cast<unsigned short>(strategy))));

    unsigned long limit = 0;
    if (!ParseSetting<unsigned long>(
            OvrinSettingReader::GetMemoryLimit(),
            [](const std::string& in_text) { return NumberConverter::ConvertStringToUIntNative(in_text, true); },
            limit) ||
        0 == limit)
    {
        limit = DEFAULT_MEMORY_LIMIT;
    }
    SetProperty(DSI_DRIVER_MEMORY_LIMIT, AutoPtr<AttributeData>(Internal::MakeUIntNative(limit)));

    unsigned short threshold = 0;
    if (!ParseSetting<unsigned short>(
            OvrinSettingReader::GetMemoryThresholdPercent(),
            [](const std::string& in_text) { return NumberConverter::ConvertStringToUInt16(in_text, true); },
            threshold) ||
        threshold > 100)
    {
        threshold = DEFAULT_THRESHOLD_PERCENT;
    }
    SetProperty(DSI_DRIVER_MEMORY_THRESHOLD_PERCENT, AutoPtr<AttributeData>(Internal::MakeUInt16(threshold)));

    unsigned long swapLimit = 0;
    if (!ParseSetting<unsigned long>(
            OvrinSettingReader::GetSwapDiskLimit(),
            [](const std::string& in_text) { return NumberConverter::ConvertStringToUIntNative(in_text, true); },
            swapLimit))
    {
        swapLimit = 0;
    }
    SetProperty(DSI_DRIVER_SWAP_DISK_LIMIT, AutoPtr<AttributeData>(Internal::MakeUIntNative(swapLimit)));
}

DSIDriver::~DSIDriver()
{
    m_properties.clear();
    m_messageSource.Reset();
    m_driverLog.Reset();
}

void DSIDriver::SetDefaultDriverVersion(int in_major, int in_minor, int, int in_build)
{
    char text[64];
    const int length = std::snprintf(text, sizeof(text), "%02d.%02d.%04d", in_major, in_minor, in_build);
    OVRIN_ASSERT(10 == length);
    SetProperty(DSI_DRIVER_DRIVER_VER,
                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(text))));
}

void DSIDriver::SetProperty(DSIDriverPropertyKey in_key, AutoPtr<AttributeData> in_value)
{
    if (DSI_DRIVER_LOG_QUERY_AT_PREPARE == in_key)
    {
        const int level = in_value->GetInt32Value();
        OVRIN_ASSERT_MSG(level < 7, "Invalid value for DSI_DRIVER_LOG_QUERY_AT_PREPARE: %d", level);
    }
    m_properties[in_key].reset(in_value.Detach());
}

AttributeData* DSIDriver::GetProperty(DSIDriverPropertyKey in_key) const
{
    const auto found = m_properties.find(in_key);
    if (m_properties.end() == found)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DSIDriverPropNotFound,
                                                                    std::to_string(static_cast<int>(in_key)))));
    }
    return found->second.get();
}

ILogger* DSIDriver::GetDriverLog()
{
    CriticalSectionLock lock(m_criticalSection);
    if (!m_driverLog)
        m_driverLog.Reset(new DSIFileLogger(GetDriverLogPrefix() + ovrin_wstring(L"driver.log")));
    return m_driverLog.Get();
}

ovrin_wstring DSIDriver::GetDriverLogPrefix()
{
    CriticalSectionLock lock(LogPrefixLock());
    if (!OvrinSettingReader::GetUseLogPrefix())
        return ovrin_wstring::Empty();
    ovrin_wstring& prefix = LogPrefix();
    if (prefix.IsEmpty())
        prefix = ovrin_wstring(EffectiveUserName() + "_" + std::to_string(getpid()) + "_");
    return prefix;
}

SharedPtr<IMessageSource> DSIDriver::GetMessageSource()
{
    return SharedPtr<IMessageSource>(m_messageSource.Get());
}

void DSIDriver::SetInstanceID(unsigned long in_instanceID)
{
    m_instanceId = in_instanceID;
    m_driverLocation = DirectoryUtil::GetDirectoryPath();
}

AutoPtr<UtilityFactory> DSIDriver::CreateUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new UtilityFactory());
}

AutoPtr<ICredentialFactory> DSIDriver::CreateCredentialFactory()
{
    return SingletonWrapperT<OvrinSecurity>::GetInstance()->CreateCredentialFactory(GetDriverLog());
}
} // namespace DSI
} // namespace Ovrin
