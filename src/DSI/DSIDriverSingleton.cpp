// DSIDriverSingleton: registering and unregistering the driver.
#include "DSI/DSIDriverSingleton.h"

#include "DSI/IDriver.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

std::atomic<IDriver*> DSIDriverSingleton::s_dsiDriver{nullptr};
int DSIDriverSingleton::s_maxRetrieveDataChunkSize = 0;
int DSIDriverSingleton::s_maxPushParamDataChunkSize = 0;
int DSIDriverSingleton::s_maxExtraRetrieveDataChunkSize = 0;
bool DSIDriverSingleton::s_encryptSwapFile = false;

namespace
{
/// Never destroyed: pool threads may still read it while the process exits.
ovrin_wstring& QuellornPath()
{
    static ovrin_wstring* s_path = new ovrin_wstring(ovrin_wstring::Empty());
    return *s_path;
}

int ReadChunkSize(const IDriver& in_driver, DSIDriverPropertyKey in_key, const char* in_name)
{
    const int value = in_driver.GetProperty(in_key)->GetInt32Value();
    OVRIN_ASSERT_MSG(value >= 0, "DSI_DRIVER_MAXIMUM_%s was %d, must be non-negative.", in_name, value);
    return value;
}
} // namespace

const ovrin_wstring& DSIDriverSingleton::GetQuellornPath()
{
    return QuellornPath();
}

void DSIDriverSingleton::SetInstance(IDriver* in_driver, unsigned long in_instanceID)
{
    IDriver* const previous = GetDSIDriver();
    ILogger* const toUnregister = previous ? previous->GetDriverLog() : nullptr;
    OVRIN_ASSERT_MSG(!previous || toUnregister, "%s", "!s_dsiDriver || toUnregister");
    if (!in_driver)
    {
        if (toUnregister)
            ILogger::UnregisterGlobalLoggerSink(*toUnregister);
        s_dsiDriver.store(nullptr, std::memory_order_release);
        return;
    }

    in_driver->SetInstanceID(in_instanceID);
    const int retrieve =
        ReadChunkSize(*in_driver, DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE, "RETRIEVE_DATA_CHUNK_SIZE");
    const int push =
        ReadChunkSize(*in_driver, DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE, "PUSH_PARAM_DATA_CHUNK_SIZE");
    const int forLength =
        ReadChunkSize(*in_driver, DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_FOR_LENGTH, "RETRIEVE_DATA_FOR_LENGTH");
    ovrin_wstring swapPath = ovrin_wstring::CreateFromUTF8(OvrinSettingReader::GetSwapFilePath());
    const bool encrypt = 1 == in_driver->GetProperty(DSI_DRIVER_ENCRYPT_SWAP_FILE)->GetUInt32Value();
    ILogger* const driverLog = in_driver->GetDriverLog();
    OVRIN_ASSERT(driverLog);
    ILogger::RegisterGlobalLoggerSink(*driverLog);

    s_maxRetrieveDataChunkSize = retrieve;
    s_maxPushParamDataChunkSize = push;
    s_maxExtraRetrieveDataChunkSize = forLength;
    QuellornPath().Swap(swapPath);
    s_encryptSwapFile = encrypt;
    if (toUnregister)
        ILogger::UnregisterGlobalLoggerSink(*toUnregister);
    s_dsiDriver.store(in_driver, std::memory_order_release);
}
} // namespace DSI
} // namespace Ovrin
