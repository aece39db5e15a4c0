// The driver's entry: the factory function's driver with its properties, conversion answers, log and semantics; the
// environment and statement; the driver's ODBC semantics; and every message key of the driver through its message
// source.
#include "DSI/Client/DSIMetadataRestrictions.h"
#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "DSI/MessageRegistry.h"
#include "DSI/ODBCSemantics.h"
#include "DriverSupport/DSLogger.h"
#include "DriverSupport/DSMessageKeys.h"
#include "DriverTestSupport.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDDriver.h"
#include "PostgreSQLODBC/Core/VUDEnvironment.h"
#include "PostgreSQLODBC/Core/VUDStatement.h"
#include "PostgreSQLODBC/DataEngine/Metadata/PGODBCSemantics.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include <sqlext.h>
#include <unistd.h>

using namespace Ovrin;
using namespace Ovrin::Support;
using namespace Ovrin::PostgreSQLODBC;

namespace driver_test
{
class VUDDriverTest : public OvrinTest::DriverFixture
{
};

/// The stored property as "<type> <value>".
std::string PropertyText(const AttributeData& in_value)
{
    switch (in_value.GetType())
    {
    case ATTR_WSTRING:
        return "WString " + in_value.GetWStringValue()->GetAsUTF8();
    case ATTR_INT16:
        return "Int16 " + std::to_string(in_value.GetInt16Value());
    case ATTR_INT32:
        return "Int32 " + std::to_string(in_value.GetInt32Value());
    case ATTR_UINT32:
        return "UInt32 " + std::to_string(in_value.GetUInt32Value());
    default:
        return "type " + std::to_string(in_value.GetType());
    }
}

TEST_F(VUDDriverTest, FactoryGivesTheDriverWithItsProperties)
{
    EXPECT_EQ(static_cast<unsigned long>(::getpid()), m_instanceId);
    ASSERT_NE(nullptr, dynamic_cast<VUDDriver*>(m_driver.Get()));
    struct Case
    {
        DSI::DSIDriverPropertyKey key;
        const char* expected;
    };
    const Case cases[] = {
        {DSI::DSI_DRIVER_ASYNC_MODE, "UInt32 0"},                                  // 2: SQL_ASYNC_MODE none
        {DSI::DSI_DRIVER_DRIVER_NAME, "WString Ovrin Norvia Zelvane ODBC Driver"}, // 3: no product file here
        {DSI::DSI_DRIVER_DRIVER_VER, "WString 1.6.5.1013"},                        // 5
        {DSI::DSI_DRIVER_NATIVE_SQL_AT_PREPARE, "Int32 0"},                        // 10
        {DSI::DSI_DRIVER_FORWARD_ONLY_CURSOR_MODE, "Int16 1"},                     // 12
        {DSI::DSI_DRIVER_STRING_DATA_ENCODING, "Int16 0"},                         // 14: UTF-8
        {DSI::DSI_DRIVER_WIDE_STRING_DATA_ENCODING, "Int16 0"},                    // 15: UTF-8
        {DSI::DSI_DRIVER_ASYNC_DBC_FUNCTIONS, "UInt32 0"},                         // 28: not capable
        {DSI::DSI_DRIVER_RESERVED_FLAG_39, "UInt32 1"},                            // 39
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PropertyText(*m_driver->GetProperty(c.key))) << "property " << c.key;

    // The SDK's defaults answer the conversion options.
    EXPECT_FALSE(m_driver->ShouldNumericToStringKeepLeadingZero());
    EXPECT_TRUE(m_driver->ShouldNumericToStringTruncateZero());
    EXPECT_FALSE(m_driver->IsPaddingIntervalLeadingField());
    EXPECT_FALSE(m_driver->IsKeepTimestampZeroFraction());
    EXPECT_FALSE(m_driver->IsKeepTimeZeroFraction());

    EXPECT_NE(nullptr, dynamic_cast<DriverSupport::DSLogger*>(m_driver->GetDriverLog()));
    AutoPtr<DSI::ODBCSemantics> semantics = m_driver->CreateODBCSemantics();
    EXPECT_NE(nullptr, dynamic_cast<PGODBCSemantics*>(semantics.Get()));
}

TEST_F(VUDDriverTest, EnvironmentAndStatement)
{
    ASSERT_NE(nullptr, dynamic_cast<VUDEnvironment*>(m_environment.Get()));
    AutoPtr<DSI::IConnection> connection = m_environment->CreateConnection();
    ASSERT_NE(nullptr, dynamic_cast<VUDConnection*>(connection.Get()));
    AutoPtr<DSI::IStatement> statement = connection->CreateStatement();
    VUDStatement& vudStatement = dynamic_cast<VUDStatement&>(*statement);
    EXPECT_TRUE(vudStatement.GetCursorName().IsEmpty());
    // The handle's default name until one is set; the name set then, whatever handle came.
    int handle = 0;
    statement->NotifyHandle(&handle);
    EXPECT_EQ("SQL_CUR" + std::to_string(reinterpret_cast<std::uintptr_t>(&handle)),
              vudStatement.GetCursorName().GetAsUTF8());
    statement->NotifyCursorNameChange(ovrin_wstring(L"C1"));
    EXPECT_EQ("C1", vudStatement.GetCursorName().GetAsUTF8());
    statement->NotifyHandle(&handle);
    EXPECT_EQ("C1", vudStatement.GetCursorName().GetAsUTF8());

    // The statement's data engine takes its execution number from the connection's session: a connection that is
    // not connected refuses it (the ODBC layer sets the environment's interface and version before any engine).
    m_environment->SetProperty(DSI::DSI_ENV_DATA_ACCESS_API,
                               AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
    m_environment->SetProperty(DSI::DSI_ENV_ODBC_VERSION,
                               AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(3)));
    try
    {
        statement->CreateDataEngine();
        ADD_FAILURE() << "a data engine without a session";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_CONN_DOES_NOT_EXIST, e.GetStateKey());
        EXPECT_EQ("VUDConnectionDead", e.GetMessageKeyOrText().GetAsUTF8());
    }
}

// A NULL catalog argument stays absent instead of becoming the connection's current catalog; only long binary
// columns have no known length.
TEST_F(VUDDriverTest, DriverSemantics)
{
    AutoPtr<DSI::IConnection> connection = m_environment->CreateConnection();
    connection->SetProperty(DSI::DSI_CONN_CURRENT_CATALOG,
                            AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"dev"))));
    AutoPtr<DSI::IStatement> statement = connection->CreateStatement();
    PGODBCSemantics semantics;
    EXPECT_EQ("dev", DSI::ODBCSemantics().GetFilterForNullCatalog(DSI::DSI_METADATA_TABLES, *statement).GetAsUTF8());
    EXPECT_TRUE(semantics.GetFilterForNullCatalog(DSI::DSI_METADATA_TABLES, *statement).IsNull());
    EXPECT_TRUE(semantics.GetFilterForNullCatalog(DSI::DSI_METADATA_COLUMNS, *statement).IsNull());

    SqlTypeMetadataFactory& factory = *connection->GetSqlTypeMetadataFactory();
    struct Case
    {
        short sqlType;
        bool known;
    };
    for (const Case& c : {Case{SQL_LONGVARBINARY, false}, Case{SQL_VARBINARY, true}, Case{SQL_LONGVARCHAR, true},
                          Case{SQL_WLONGVARCHAR, true}, Case{SQL_INTEGER, true}})
    {
        EXPECT_EQ(c.known, semantics.IsLengthKnown(*factory.CreateNewSqlTypeMetadata(c.sqlType))) << c.sqlType;
    }
}

/// A key constant of the driver with the component and parameter count its type carries.
struct KeyConstant
{
    const wchar_t* name;
    int componentId;
    unsigned paramCount;
};

#define OVRIN_MESSAGE_OWNER_PostgreSQLODBC OVRIN_MESSAGE_PROBE
#define OVRIN_MESSAGE_OWNER_DriverSupport OVRIN_MESSAGE_PROBE
#define OVRIN_MESSAGE(OWNER_, COMPONENT_, KEY_, NATIVE_CODE_, PARAM_COUNT_, TEXT_)                                     \
    OVRIN_MESSAGE_IF_OWNER(OWNER_)                                                                                     \
    ({Msg::OWNER_::KEY_.name, decltype(Msg::OWNER_::KEY_)::COMPONENT_ID, decltype(Msg::OWNER_::KEY_)::PARAM_COUNT}, )
const KeyConstant DRIVER_KEY_CONSTANTS[] = {
#include "Support/MessageRegistry.def"
};
#undef OVRIN_MESSAGE_OWNER_PostgreSQLODBC
#undef OVRIN_MESSAGE_OWNER_DriverSupport

/// The registry's text of the row with the placeholders %k% replaced by "Pk".
std::string Substituted(const DSI::MessageRegistry::Row& in_row)
{
    std::string text = in_row.text;
    for (unsigned k = 1; k <= in_row.paramCount; ++k)
    {
        const std::string placeholder = "%" + std::to_string(k) + "%";
        for (std::size_t at = text.find(placeholder); std::string::npos != at; at = text.find(placeholder, at))
            text.replace(at, placeholder.size(), "P" + std::to_string(k));
    }
    return text;
}

// Every key constant of the driver and of the driver-support library, and every row of the identity layer's
// component, loads in en-US from the driver's message files, with the vendor and the component name the driver
// registered.
TEST_F(VUDDriverTest, EveryDriverMessageLoads)
{
    std::map<std::pair<int, std::string>, const DSI::MessageRegistry::Row*> rows;
    for (const DSI::MessageRegistry::Row& row : DSI::MessageRegistry::ROWS)
        rows[{row.componentId, row.key}] = &row;

    std::vector<std::pair<int, std::string>> keys;
    for (const KeyConstant& constant : DRIVER_KEY_CONSTANTS)
    {
        const std::string key = ovrin_wstring(constant.name).GetAsUTF8();
        ASSERT_TRUE(rows.count({constant.componentId, key})) << key;
        EXPECT_EQ(rows.at(std::make_pair(constant.componentId, key))->paramCount, constant.paramCount) << key;
        keys.emplace_back(constant.componentId, key);
    }
    EXPECT_EQ(43u, keys.size()); // thirty-eight of the driver, five of the driver-support library
    for (const DSI::MessageRegistry::Row& row : DSI::MessageRegistry::ROWS)
    {
        if (DriverSupport::DS_KELM_ERROR == row.componentId)
            keys.emplace_back(row.componentId, row.key);
    }

    SharedPtr<IMessageSource> source = m_driver->GetMessageSource();
    for (const auto& key : keys)
    {
        const DSI::MessageRegistry::Row& row = *rows[key];
        std::vector<ovrin_wstring> params;
        for (unsigned k = 1; k <= row.paramCount; ++k)
            params.push_back(ovrin_wstring::CreateFromUTF8("P" + std::to_string(k)));
        ovrin_wstring text;
        int nativeCode = 0;
        source->LoadMessage("en-US", ovrin_wstring::CreateFromUTF8(key.second), key.first, params, text, nativeCode);
        EXPECT_EQ(row.nativeCode, nativeCode) << key.second;
        EXPECT_EQ("[Ovrin][Norvia Zelvane] (" + std::to_string(row.nativeCode) + ") " + Substituted(row),
                  text.GetAsUTF8());
    }
}
} // namespace driver_test
