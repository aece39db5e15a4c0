// The recording driver, its utility factory, and the test binary's driver factory function.
#include "RecordingDriver.h"

#include "DSI/DSIDriverFactory.h"
#include "Support/AttributeData.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/UtilityFactory.h"

#include <unistd.h>

#include <stdexcept>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace OvrinTest
{
namespace
{
// Supplies a driver that notes the calls made on it as strings in one script object shared by the
// whole process. The factory function at the end records itself and, unless the script asks for
// null, makes the driver, which reads its settings from the script in its constructor. Most
// overrides append their event first and then hand over to the base class, so behaviour stays that
// of the base. Tests must therefore set the script up before the factory runs, and can read the
// events after the driver is gone.
void Record(const std::string& in_event)
{
    Script().events.push_back(in_event);
}

// Each override records its name and calls the base version with a qualified name, which avoids
// recursion and returns the ordinary product.
class RecordingUtilityFactory : public UtilityFactory
{
public:
    AutoPtr<SqlConverterFactory> CreateSqlConverterFactory() override
    {
        Record("CreateSqlConverterFactory");
        return UtilityFactory::CreateSqlConverterFactory();
    }
    AutoPtr<SqlDataFactory> CreateSqlDataFactory() override
    {
        Record("CreateSqlDataFactory");
        return UtilityFactory::CreateSqlDataFactory();
    }
    AutoPtr<SqlDataTypeUtilities> CreateSqlDataTypeUtilities() override
    {
        Record("CreateSqlDataTypeUtilities");
        return UtilityFactory::CreateSqlDataTypeUtilities();
    }
    AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory() override
    {
        Record("CreateSqlTypeMetadataFactory");
        return UtilityFactory::CreateSqlTypeMetadataFactory();
    }
    AutoPtr<SqlCDataTypeUtilities> CreateSqlCDataTypeUtilities() override
    {
        Record("CreateSqlCDataTypeUtilities");
        return UtilityFactory::CreateSqlCDataTypeUtilities();
    }
    AutoPtr<SqlCTypeMetadataFactory> CreateSqlCTypeMetadataFactory() override
    {
        Record("CreateSqlCTypeMetadataFactory");
        return UtilityFactory::CreateSqlCTypeMetadataFactory();
    }
};

// Inherits the base constructors so that it can be built from a driver, and keeps the other
// CreateConnection overloads visible, which the override would otherwise hide.
class RecordingEnvironment : public DSIEnvironment
{
public:
    using DSIEnvironment::CreateConnection;
    using DSIEnvironment::DSIEnvironment;
    /// The start-up tests make no connections.
    AutoPtr<IConnection> CreateConnection() override { throw std::logic_error("no connections"); }
};
} // namespace

// Built on first use and then shared, so events pile up from test to test until Reset is called.
StartupScript& Script()
{
    static StartupScript s_script;
    return s_script;
}

// The log level is taken once, here; changing the script later does not alter a driver that
// already exists.
RecordingDriver::RecordingDriver() : m_log(Script().logLevel)
{
    if (Script().negativeChunkSize)
        SetProperty(DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE,
                    AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(-1)));
}

RecordingDriver::~RecordingDriver()
{
    // Copied in the destructor body because m_log is destroyed right after it; this replaces the
    // lines of any earlier driver.
    Script().logLines = m_log.lines;
    Record("~RecordingDriver");
}

AutoPtr<IEnvironment> RecordingDriver::CreateEnvironment()
{
    return AutoPtr<IEnvironment>(new RecordingEnvironment(this));
}

ILogger* RecordingDriver::GetDriverLog()
{
    Record("GetDriverLog");
    // The log remains a member of the driver, so the pointer must not be used after the driver's
    // end.
    return &m_log;
}

ThreadEventHandler RecordingDriver::GetEventHandler()
{
    Record("GetEventHandler");
    return nullptr;
}

AttributeData* RecordingDriver::GetProperty(DSIDriverPropertyKey in_key) const
{
    // Possible in a const method because the event goes to the shared script, not to a member.
    Record("GetProperty(" + std::to_string(static_cast<int>(in_key)) + ")");
    return DSIDriver::GetProperty(in_key);
}

bool RecordingDriver::IsDriverUnloading()
{
    Record("IsDriverUnloading");
    return DSIDriver::IsDriverUnloading();
}

void RecordingDriver::SetDriverUnloadingFlag()
{
    Record("SetDriverUnloadingFlag");
    DSIDriver::SetDriverUnloadingFlag();
}

void RecordingDriver::SetInstanceID(unsigned long in_instanceID)
{
    // The process id differs from run to run, so the event holds "pid" or "?" instead of the
    // number and can be compared with a fixed string.
    Record("SetInstanceID(" + std::string(in_instanceID == static_cast<unsigned long>(getpid()) ? "pid" : "?") + ")");
    DSIDriver::SetInstanceID(in_instanceID);
}

AutoPtr<UtilityFactory> RecordingDriver::CreateUtilityFactory()
{
    Record("CreateUtilityFactory");
    return AutoPtr<UtilityFactory>(new RecordingUtilityFactory());
}
} // namespace OvrinTest

namespace Ovrin
{
namespace DSI
{
AutoPtr<IDriver> DSIDriverFactory(unsigned long& out_instanceID)
{
    OvrinTest::Record("DSIDriverFactory");
    // Set before the null case returns, so the caller receives the id either way.
    out_instanceID = static_cast<unsigned long>(getpid());
    if (OvrinTest::Script().factoryReturnsNull)
        return AutoPtr<IDriver>();
    return AutoPtr<IDriver>(new OvrinTest::RecordingDriver());
}
} // namespace DSI
} // namespace Ovrin
