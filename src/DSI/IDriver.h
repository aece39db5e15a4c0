// IDriver: the process-wide driver object a driver plugs into the SDK with; the answers to the conversion options.
#pragma once

#include "DSI/DSIDriverPropertyKey.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/Threading/ThreadPool.h"
#include "Support/SharedPtr.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

namespace Ovrin
{
namespace Support
{
class AttributeData;
class ICredentialFactory;
class ILogger;
class IMessageSource;
class UtilityFactory;
} // namespace Support

namespace DSI
{
class IEnvironment;
class ODBCSemantics;
class ServerSemantics;

/// Objects the Create operations return belong to the caller; getters lend objects the driver keeps.
class IDriver : public Support::IConversionFlagsSource
{
public:
    ~IDriver() override;

    /// Whether driver property 17, 27, 21, 25 or 26 respectively equals 1.
    bool ShouldNumericToStringKeepLeadingZero() const override;
    bool ShouldNumericToStringTruncateZero() const override;
    bool IsPaddingIntervalLeadingField() const override;
    bool IsKeepTimestampZeroFraction() const override;
    bool IsKeepTimeZeroFraction() const override;

    virtual Support::AutoPtr<IEnvironment> CreateEnvironment() = 0;

    /// Never null once the driver is registered.
    virtual Support::ILogger* GetDriverLog() = 0;

    /// The thread pool's thread-event callback, or null.
    virtual Support::ThreadEventHandler GetEventHandler() = 0;
    virtual unsigned long GetInstanceID() = 0;

    /// A new reference to the driver's message source.
    virtual Support::SharedPtr<Support::IMessageSource> GetMessageSource() = 0;

    /// The stored value (still the driver's); an absent key throws DSIException "DSIDriverPropNotFound".
    virtual Support::AttributeData* GetProperty(DSIDriverPropertyKey in_key) const = 0;
    virtual bool IsDriverUnloading() = 0;
    virtual void SetDriverUnloadingFlag() = 0;

    /// Stores the id and fixes the driver's location (the directory of the driver library).
    virtual void SetInstanceID(unsigned long in_instanceID) = 0;
    virtual Support::AutoPtr<Support::UtilityFactory> CreateUtilityFactory() = 0;
    virtual Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() = 0;

    /// The directory of the driver library (ending in "/"), empty until SetInstanceID.
    virtual const Support::ovrin_wstring& GetDriverLocation() const = 0;

    /// A plain ODBCSemantics unless the driver replaces it; owned by the caller.
    virtual Support::AutoPtr<ODBCSemantics> CreateODBCSemantics();

    /// A ServerSemantics bound to this driver; owned by the caller.
    virtual Support::AutoPtr<ServerSemantics> CreateServerSemantics();

    virtual void SetQuellornFileFolder(const Support::ovrin_wstring& in_folder);
    const Support::ovrin_wstring& GetQuellornFileFolder() const { return m_quellornFileFolder; }

private:
    bool IsPropertyOne(DSIDriverPropertyKey in_key) const;

    Support::ovrin_wstring m_quellornFileFolder;
};
} // namespace DSI
} // namespace Ovrin
