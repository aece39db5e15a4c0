// The base driver and environment: the 40 driver-property defaults, the settings behind some of them, the checks of
// the setters, the log-file prefix, the registry of the driver, the property maps and the semantics defaults.
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/ODBCSemantics.h"
#include "DSI/ServerSemantics.h"
#include "DSITestSupport.h"
#include "RecordingDriver.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <unistd.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Renders a property value as one comparable string. Text values are put in single quotes, so an
// empty string gives '' and stays distinct from a null one, which gives <null>. All other types go
// through NumericAttributeText, whose result carries the type name too, so "UInt16 80" does not
// match a UInt32 of the same value.
std::string ValueText(const AttributeData& in_value)
{
    if (ATTR_WSTRING != in_value.GetType())
        return NumericAttributeText(in_value);
    return in_value.GetWStringValue()->IsNull() ? "<null>" : "'" + in_value.GetWStringValue()->GetAsUTF8() + "'";
}

// Runs the body and returns the first message parameter of the DSIException it throws, provided
// the message key equals in_key. A wrong key and a missing exception each return their own text,
// so a failed comparison shows which of the two happened. Exceptions of other types are not caught
// here.
std::string KeyParameterOf(const std::function<void()>& in_body, const char* in_key)
{
    try
    {
        in_body();
    }
    catch (const DSIException& e)
    {
        if (e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8() != in_key)
            return "other key " + e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        return e.GetMessageParams().empty() ? "" : e.GetMessageParams()[0].GetAsUTF8();
    }
    return "<nothing thrown>";
}

class DriverTest : public WithSettings
{
protected:
    // Applies the settings before constructing the driver, so that they are already in place when
    // its constructor runs. Called without arguments, it passes an empty map, which the tests of
    // the defaults rely on.
    std::unique_ptr<RecordingDriver> MakeDriver(const std::map<std::string, std::string>& in_settings = {})
    {
        UseSettings(in_settings);
        return std::make_unique<RecordingDriver>();
    }
};

TEST_F(DriverTest, StoresTheDefaultsOfAllFortyDriverProperties)
{
    std::unique_ptr<RecordingDriver> driver = MakeDriver();
    // The expected value of key 14 is built at run time because it follows the character encoding
    // held in a static of ovrin_wstring, not a fixed number.
    const std::string application = "Int16 " + std::to_string(ovrin_wstring::s_appCharEncoding);
    // One row per key, written independently of DSIDriverProperties.def.
    const std::vector<std::string> expected = {
        "UInt16 0",    "UInt32 2",    "''",           "'03.80'",  "'10.03.1007'",    "UInt16 0", "Int32 65532",
        "Int32 65532", "Int32 65532", "Int32 0",      "UInt32 1", "Int16 1",         "UInt32 2", application,
        "Int16 1",     "'1995'",      "UInt32 0",     "UInt16 2", "UIntNative 2048", "UInt32 0", "UInt32 0",
        "UInt32 1",    "UInt16 80",   "<null>",       "UInt32 0", "UInt32 0",        "UInt32 1", "UInt32 1",
        "UInt32 1",    "UInt32 1",    "UIntNative 0", "UInt32 0", "UInt32 0",        "UInt32 1", "UInt32 0",
        "UInt32 0",    "UInt32 0",    "UInt32 1",     "UInt32 1", "Int32 4",
    };
    // This has to be an ASSERT: the loop below indexes the list up to element 39, and a shorter
    // list would be read past its end.
    ASSERT_EQ(40u, expected.size());
    // Keys start at 1 and the list at 0, so key 23 is compared with expected[22], "UInt16 80". A
    // row inserted in the middle shifts all the keys after it.
    for (int key = 1; key <= 40; ++key)
        EXPECT_EQ(expected[key - 1], ValueText(*driver->GetProperty(static_cast<DSIDriverPropertyKey>(key))))
            << "key " << key;
    // 41 is the first number past the last key. The exception names the requested key as its first
    // parameter, hence the text "41".
    EXPECT_EQ("41", KeyParameterOf([&] { driver->GetProperty(static_cast<DSIDriverPropertyKey>(41)); },
                                   "DSIDriverPropNotFound"));
    EXPECT_FALSE(driver->ShouldNumericToStringKeepLeadingZero());
    EXPECT_TRUE(driver->ShouldNumericToStringTruncateZero());
}

TEST_F(DriverTest, ReadsTheMemoryManagerAndSwapSettings)
{
    struct Case
    {
        const char* setting;
        const char* value;
        DSIDriverPropertyKey key;
        const char* expected;
    };
    // The rows sit on both sides of each limit. A threshold of 100 is taken, while 101 and "abc"
    // give the default 80; strategy 3 is taken, while 0 and 4 give 2. A memory limit of 0 or -1
    // gives 2048. "7x" yields 0 and not 7, so a number with trailing characters is rejected as a
    // whole.
    const Case cases[] = {
        {"MemoryManagerThresholdPercent", "100", DSI_DRIVER_MEMORY_THRESHOLD_PERCENT, "UInt16 100"},
        {"MemoryManagerThresholdPercent", "101", DSI_DRIVER_MEMORY_THRESHOLD_PERCENT, "UInt16 80"},
        {"MemoryManagerThresholdPercent", "abc", DSI_DRIVER_MEMORY_THRESHOLD_PERCENT, "UInt16 80"},
        {"MemoryManagerStrategy", "3", DSI_DRIVER_MEMORY_MANAGER_STRATEGY, "UInt16 3"},
        {"MemoryManagerStrategy", "4", DSI_DRIVER_MEMORY_MANAGER_STRATEGY, "UInt16 2"},
        {"MemoryManagerStrategy", "0", DSI_DRIVER_MEMORY_MANAGER_STRATEGY, "UInt16 2"},
        {"MemoryManagerMemoryLimit", "0", DSI_DRIVER_MEMORY_LIMIT, "UIntNative 2048"},
        {"MemoryManagerMemoryLimit", "4096", DSI_DRIVER_MEMORY_LIMIT, "UIntNative 4096"},
        {"MemoryManagerMemoryLimit", "-1", DSI_DRIVER_MEMORY_LIMIT, "UIntNative 2048"},
        {"MemoryManagerSwapDiskLimit", "77", DSI_DRIVER_SWAP_DISK_LIMIT, "UIntNative 77"},
        {"MemoryManagerSwapDiskLimit", "7x", DSI_DRIVER_SWAP_DISK_LIMIT, "UIntNative 0"},
        {"EncryptSwapFile", "1", DSI_DRIVER_ENCRYPT_SWAP_FILE, "UInt32 1"},
        {"EncryptSwapFile", "yes", DSI_DRIVER_ENCRYPT_SWAP_FILE, "UInt32 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
        // The setting must be written before the driver of this row is constructed, and each row
        // needs a new driver to pick it up.
        OvrinSettingReader::SetSetting(c.setting, c.value);
        RecordingDriver driver;
        EXPECT_EQ(c.expected, ValueText(*driver.GetProperty(c.key)));
        // Blanks the setting so that it does not carry over into rows that test another one. The
        // check above is an EXPECT, so this line is reached after a mismatch as well.
        OvrinSettingReader::SetSetting(c.setting, "");
    }
}

TEST_F(DriverTest, TheOutsideDriverManagerGetsTheOlderOdbcVersion)
{
    // This driver has to be created before the first GetInstance call below. The override alone
    // does not change the reported version; the characteristics object must exist too.
    std::unique_ptr<RecordingDriver> undetected = MakeDriver({{"OverrideDM", "DDDM"}});
    EXPECT_EQ("'03.80'", ValueText(*undetected->GetProperty(DSI_DRIVER_DRIVER_ODBC_VER))) << "nothing detected yet";
    // Creates the characteristics under the override set above. Only a driver constructed after
    // this point is expected to report 03.52.
    ASSERT_NE(nullptr, DMCharacteristicsSingleton::GetInstance());
    RecordingDriver detected;
    EXPECT_EQ("'03.52'", ValueText(*detected.GetProperty(DSI_DRIVER_DRIVER_ODBC_VER)));
    // The singleton would otherwise outlive this test and be visible to later ones that construct
    // drivers.
    DMCharacteristicsSingleton::DestroyInstance();
}

TEST_F(DriverTest, RefusesAQueryLogLevelOfSevenAndAVersionOfTheWrongLength)
{
    std::unique_ptr<RecordingDriver> driver = MakeDriver();
    EXPECT_THROW(driver->SetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE,
                                     AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(7))),
                 std::runtime_error);
    // A refused value leaves the old one in place, here the default 4. The accepted 6 that follows
    // shows that the limit lies between 6 and 7.
    EXPECT_EQ("Int32 4", ValueText(*driver->GetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE)));
    driver->SetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE,
                        AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(6)));
    EXPECT_EQ("Int32 6", ValueText(*driver->GetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE)));

    driver->SetDefaultDriverVersion(1, 2, 3, 4);
    // The text is made of the first, second and fourth numbers, padded to two, two and four
    // digits; the third does not appear. 1, 2, 3, 4 therefore gives 01.02.0004, ten characters
    // long.
    EXPECT_EQ("'01.02.0004'", ValueText(*driver->GetProperty(DSI_DRIVER_DRIVER_VER)));
    // Five digits in the last number would make the text eleven characters long, which is refused
    // with an exception.
    EXPECT_THROW(driver->SetDefaultDriverVersion(1, 2, 3, 12345), std::runtime_error);
}

TEST_F(DriverTest, EnvironmentKeepsOutputNtsOnAndReportsMissingKeys)
{
    std::unique_ptr<RecordingDriver> driver = MakeDriver();
    AutoPtr<IEnvironment> environment = driver->CreateEnvironment();
    EXPECT_EQ("UInt32 1", ValueText(*environment->GetProperty(DSI_ENV_OUTPUT_NTS)));
    EXPECT_EQ("UInt16 0", ValueText(*environment->GetProperty(DSI_ENV_MAX_DRIVER_CONNECTIONS)));
    EXPECT_EQ("Int32 3", ValueText(*environment->GetProperty(DSI_ENV_ODBC_VERSION)));
    EXPECT_EQ("''", ValueText(*environment->GetProperty(DSI_ENV_ATTR_204)));
    // Unlike key 41 in the driver test, this key has a name of its own, but a new environment
    // holds no value for it. Reading it throws, with the key number 4 as parameter.
    EXPECT_EQ("4", KeyParameterOf([&] { environment->GetProperty(DSI_ENV_DATA_ACCESS_API); }, "DSIEnvPropNotFound"));

    // The catch is written out instead of using KeyParameterOf because the state key, which the
    // application sees as the SQLSTATE, is checked along with the message key.
    try
    {
        environment->SetProperty(DSI_ENV_OUTPUT_NTS,
                                 AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
        ADD_FAILURE() << "switching output NTS off was accepted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_OPTL_FEAT_NOT_IMPLD, e.GetStateKey());
        EXPECT_EQ("EnvAttrOutputNtsNotSupported", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    }
    // Setting the value that is already in force is accepted; only switching it off is refused.
    environment->SetProperty(DSI_ENV_OUTPUT_NTS, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
    EXPECT_EQ("UInt32 1", ValueText(*environment->GetProperty(DSI_ENV_OUTPUT_NTS)));
    // The environment refers back to the very driver that created it. It is declared after the
    // driver, so it is destroyed first.
    EXPECT_EQ(driver.get(), environment->GetParentDriver());
}

TEST_F(DriverTest, TheLogFileNameCarriesUserAndProcessOnlyWithThePrefixSetting)
{
    UseSettings({{"UseLogPrefix", "0"}});
    EXPECT_EQ("", DSIDriver::GetDriverLogPrefix().GetAsUTF8());
    OvrinSettingReader::SetSetting("UseLogPrefix", "1");
    const std::string prefix = DSIDriver::GetDriverLogPrefix().GetAsUTF8();
    // Compares from the first underscore on, so the user name does not have to be known: for
    // process 123 the tail must be _123_. Without any underscore, substr throws and the test
    // fails.
    EXPECT_EQ("_" + std::to_string(getpid()) + "_", prefix.substr(prefix.find('_')));
    EXPECT_GT(prefix.find('_'), 0u) << "the user name comes first";
}

TEST_F(DriverTest, RegistrationCopiesTheChunkSizesAndMovesTheGlobalSink)
{
    std::unique_ptr<RecordingDriver> first = MakeDriver({{"SWAPFILEPATH", "/var/swap"}});
    // These drivers are not registered yet. Both get their special chunk size through SetProperty
    // first, because registration is what reads it.
    RecordingDriver second;
    RecordingDriver negative;
    // The property itself takes -1 without complaint; the value is checked only when the driver is
    // registered.
    negative.SetProperty(DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE,
                         AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(-1)));
    second.SetProperty(DSI_DRIVER_MAXIMUM_PUSH_PARAM_DATA_CHUNK_SIZE,
                       AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(100)));

    DSIDriverSingleton::SetInstance(first.get(), 5);
    EXPECT_EQ(first.get(), DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(5u, first->GetInstanceID());
    EXPECT_EQ(65532, DSIDriverSingleton::GetMaxRetrieveDataChunkSize());
    // The path comes from the SWAPFILEPATH setting, with the missing trailing slash added.
    EXPECT_EQ("/var/swap/", DSIDriverSingleton::GetQuellornPath().GetAsUTF8());
    ILogger::GetGlobalLogger()->LogError("N", "C", "F", "to %s", "first");

    // The lambda returns the exception text, or an empty string if nothing was thrown. In an empty
    // string find gives npos, so a registration that wrongly succeeds fails this check too.
    EXPECT_NE(std::string::npos,
              [&]
              {
                  try
                  {
                      DSIDriverSingleton::SetInstance(&negative, 6);
                  }
                  catch (const std::exception& e)
                  {
                      return std::string(e.what());
                  }
                  return std::string();
              }()
                  .find("DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE was -1, must be non-negative."));
    EXPECT_EQ(first.get(), DSIDriverSingleton::GetDSIDriver()) << "the failed driver is not registered";

    // Replaces the first driver without unregistering it beforehand. The chunk size of 100 and the
    // global log output now come from the second one.
    DSIDriverSingleton::SetInstance(&second, 7);
    EXPECT_EQ(100, DSIDriverSingleton::GetMaxPushParamDataChunkSize());
    ILogger::GetGlobalLogger()->LogError("N", "C", "F", "to %s", "second");
    // Unregisters the driver. This must happen before the test ends, since the registry hands out
    // the plain pointer it was given and the drivers are locals of this test.
    DSIDriverSingleton::SetInstance(nullptr, 0);
    ILogger::GetGlobalLogger()->LogError("N", "C", "F", "to %s", "nobody");
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());

    // Copies the recorded lines into a vector for comparison. The static_cast relies on the log of
    // a RecordingDriver being a RecordingLogger; nothing checks that at run time.
    const auto errorsOf = [](RecordingDriver& in_driver)
    {
        std::vector<std::string> errors;
        for (const std::string& line : static_cast<RecordingLogger*>(in_driver.GetDriverLog())->lines)
            errors.push_back(line);
        return errors;
    };
    // Comparing whole lists also proves what is absent: neither log holds the message sent after
    // unregistering, and each message reached only the driver registered at that moment.
    EXPECT_EQ(std::vector<std::string>{"ERROR:to first"}, errorsOf(*first));
    EXPECT_EQ(std::vector<std::string>{"ERROR:to second"}, errorsOf(second));
}

TEST(DSIPropertyMaps, MapInformationTypesAndAttributesToKeys)
{
    struct Case
    {
        // The same struct serves both tables below; in the second one, driverKey holds an
        // environment key.
        int code;
        int driverKey; // 0: none
    };
    const Case driverCases[] = {{116, 1},  {10021, 2},  {77, 4},     {84, 6}, {152, 11},
                                {166, 13}, {10000, 16}, {10023, 28}, {0, 0},  {10001, 0}};
    for (const Case& c : driverCases)
    {
        DSIDriverPropertyKey key = DSI_DRIVER_PROPERTY_FIRST;
        EXPECT_EQ(0 != c.driverKey, DSIDriverProperties::GetInstance().MapDriverInfoKeyToDSIDriverPropKey(c.code, key))
            << c.code;
        // The key is compared only where a mapping is expected; for the other rows just the false
        // result counts.
        if (c.driverKey)
        {
            EXPECT_EQ(c.driverKey, key) << c.code;
        }
    }
    // Environment attributes are numbered separately from information types: 10001 has no driver
    // key in the table above but maps to environment key 1 here.
    const Case attributeCases[] = {{10001, 1}, {200, 3}, {203, 5}, {204, 6}, {201, 0}, {0, 0}};
    for (const Case& c : attributeCases)
    {
        DSIEnvPropertyKey key = DSI_ENV_OUTPUT_NTS;
        EXPECT_EQ(0 != c.driverKey, DSIEnvProperties::GetInstance().MapEnvAttrKeyToDSIEnvPropKey(c.code, key))
            << c.code;
        if (c.driverKey)
        {
            EXPECT_EQ(c.driverKey, key) << c.code;
        }
    }
    DSIEnvPropertyKey key = DSI_ENV_OUTPUT_NTS;
    // Information type 0 does have an environment key, although the driver map above finds none
    // for it. The variable starts with another key, so the next check shows that the call wrote to
    // it.
    EXPECT_TRUE(DSIEnvProperties::GetInstance().MapEnvInfoKeyToDSIEnvPropKey(0, key));
    EXPECT_EQ(DSI_ENV_MAX_DRIVER_CONNECTIONS, key);
    EXPECT_FALSE(DSIEnvProperties::GetInstance().MapEnvInfoKeyToDSIEnvPropKey(1, key));
}

TEST_F(DriverTest, SemanticsDefaults)
{
    std::unique_ptr<RecordingDriver> driver = MakeDriver();
    AutoPtr<ServerSemantics> server = driver->CreateServerSemantics();
    EXPECT_EQ("10.03.1007", server->GetDSIIVersion().GetAsUTF8());
    EXPECT_TRUE(server->GetDSIIConfig().IsEmpty());
    const std::vector<ovrin_wstring> offered{ovrin_wstring(L"1"), ovrin_wstring(L"2")};
    // Returning the end iterator means that no offered version was picked. The output argument
    // starts with a recognisable text to show that it is left untouched in that case.
    ovrin_wstring chosen(L"kept");
    EXPECT_TRUE(offered.end() == server->NegotiateDSIIVersionOnConnection(*reinterpret_cast<IConnection*>(driver.get()),
                                                                          offered, true, chosen));
    EXPECT_EQ("kept", chosen.GetAsUTF8());
    EXPECT_TRUE(server
                    ->ShouldAcceptConnection(ConnRejectionContext(0), *reinterpret_cast<IConnection*>(driver.get()),
                                             SupportedFeatures(0))
                    .IsEmpty())
        << "no rejection";

    AutoPtr<ODBCSemantics> odbc = driver->CreateODBCSemantics();
    // Both flags start as true, so finding them false proves that the call wrote both.
    bool user = true;
    bool password = true;
    odbc->SQLConnectEmptyStringAsNull(user, password);
    EXPECT_FALSE(user || password);
    IStatement& statement = *reinterpret_cast<IStatement*>(driver.get());
    // The default limit is 0. The default handler for a reached limit throws, so a class that
    // overrides GetRowLimit has to override OnRowLimitReached as well.
    EXPECT_EQ(0u, odbc->GetRowLimit(statement));
    try
    {
        odbc->OnRowLimitReached(statement);
        ADD_FAILURE() << "no assertion";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("Should never be called, unless GetRowLimit is overriden."));
    }
}
// The length of a value that does not fit is computed for a result set's cell and an output parameter only.
class ComputedLengthDefault : public WithTypeUtilities
{
};

TEST_F(ComputedLengthDefault, OnlyForResultSetsAndOutputParameters)
{
    SqlTypeMetadataFactory types(ENC_UTF_8, ENC_UTF_16LE);
    AutoPtr<SqlTypeMetadata> varchar = types.CreateNewSqlTypeMetadata(SQL_VARCHAR);
    const std::pair<int, bool> cases[] = {
        {FETCH_AND_CONVERT_RESULT_SET, true},
        {FETCH_AND_CONVERT_OUTPUT_PARAMETER, true},
        {2, false},  // a context of another kind
        {-1, false}, // likewise
    };
    // The base class is used directly, without a driver, so this is the default that a derived
    // class inherits. The type is the same varchar for each row, which leaves the context as the
    // only thing that varies.
    ODBCSemantics semantics;
    for (const std::pair<int, bool>& c : cases)
    {
        EXPECT_EQ(c.second, semantics.FetchAndConvertExtraDataToComputeConvertedLength(
                                static_cast<FetchAndConvertContext>(c.first), *varchar))
            << c.first;
    }
}
} // namespace
