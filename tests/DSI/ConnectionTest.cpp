// The base connection: property lookups and their failures, the accepted values, the credential keys, the data
// source name, the locale's timing, the current-catalog check and Reset, the custom properties, the settings-verify
// routine, the prompt adapter, the application encoding, the conversion flags and the lazily made factories.
#include "DSI/Client/IMetadataFilterFactory.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/Exceptions/InvalidCatalogException.h"
#include "Support/AttributeData.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Makes a new value on each call, because the connection takes the pointer over when a property is
// set.
AutoPtr<AttributeData> UInt32(unsigned int in_value)
{
    return AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(in_value));
}

AutoPtr<AttributeData> WString(const wchar_t* in_value)
{
    return AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(in_value)));
}

// Works for a property stored as a wide string; the throw for a missing property passes through to
// the caller.
std::string CurrentCatalog(IConnection& in_connection)
{
    return in_connection.GetProperty(DSI_CONN_CURRENT_CATALOG)->GetWStringValue()->GetAsUTF8();
}

/// A request over a settings map, recording what the connection writes back.
class TestSettingsRequest : public ConnectionSettingsRequest
{
public:
    // Copies the settings, so a test may pass a temporary map.
    explicit TestSettingsRequest(const VariantMap& in_settings) : settings(in_settings) {}
    void AddOrUpdateConnectionSetting(const ovrin_wstring& in_key, const Variant& in_value) override
    {
        // Writes are recorded in call order and do not change the settings map, so a test can tell
        // what was written from what was there at the start.
        written.push_back(in_key.GetAsUTF8() + "=" + in_value.GetStringValue());
    }
    const VariantMap& GetSettings() const override { return settings; }
    const VariantMap& GetOdbcSectionSettings() const override { return settings; }
    bool HasOdbcSettings() const override { return false; }
    bool IsUserInputSetting(const ovrin_wstring&) const override { return true; }
    void RemoveConnectionSetting(const ovrin_wstring&) override {}
    bool AreSettingsModifiable() const override { return true; }

    VariantMap settings;
    std::vector<std::string> written;
};

/// A connection whose dialogue adds a setting and answers as told.
class PromptingConnection : public TestConnection
{
public:
    using DSIConnection::PromptDialog;
    using TestConnection::TestConnection;
    bool PromptDialog(DSIConnSettingResponseMap&, DSIConnSettingRequestMap& io_settings, void*, PromptType) override
    {
        // Added even when the dialogue is refused, so the refusal test shows that the adapter
        // drops the change and not that there was none.
        io_settings[ovrin_wstring(L"PWD")] = Variant(L"secret");
        return accept;
    }
    bool accept = true;
};

class ConnectionTest : public DataStoreTest
{
};

TEST_F(ConnectionTest, EveryRealKeyHasAValueAndAllHasNone)
{
    // The range includes both ends. The loop runs over int and casts back because an enumeration
    // has no increment of its own.
    for (int key = DSI_CONN_PROPERTY_FIRST; key <= DSI_CONN_PROPERTY_LAST; ++key)
        EXPECT_TRUE(m_connection->FindProperty(static_cast<DSIConnPropertyKey>(key))) << key;
    EXPECT_EQ("DSIConnPropNotFound|DSI_CONN_ALL", KeyAndParams([&] { m_connection->GetProperty(DSI_CONN_ALL); }));
    // The false argument leaves the connection without its default properties, so even a real key
    // is not found.
    TestConnection bare(m_environment.Get(), false);
    EXPECT_EQ("DSIConnPropNotFound|DSI_CONN_AUTOCOMMIT", KeyAndParams([&] { bare.GetProperty(DSI_CONN_AUTOCOMMIT); }));
}

TEST_F(ConnectionTest, AccessModeAndAutocommitTakeOnlyZeroAndOne)
{
    struct Case
    {
        DSIConnPropertyKey key;
        unsigned int value;
        bool supported;
    } const cases[] = {
        {DSI_CONN_AUTOCOMMIT, 2, false},  {DSI_CONN_AUTOCOMMIT, 1, true},  {DSI_CONN_ACCESS_MODE, 0, true},
        {DSI_CONN_ACCESS_MODE, 7, false}, {DSI_CONN_PACKET_SIZE, 2, true}, // any value for other keys
    };
    // Two keys are limited to 0 and 1; the packet size shows that other keys are not held to that
    // range.
    for (const Case& c : cases)
        EXPECT_EQ(c.supported, m_connection->IsValueSupported(c.key, *UInt32(c.value))) << c.key << " " << c.value;
    // Read as an unsigned integer: a string is the getter's invalid operation.
    EXPECT_THROW(m_connection->IsValueSupported(DSI_CONN_AUTOCOMMIT, *WString(L"1")), InvalidOperationException);
    AutoPtr<AttributeData> value = UInt32(2);
    // False means that no nearby value is offered in place of the refused 2.
    EXPECT_FALSE(m_connection->GetNewSimilarValue(DSI_CONN_AUTOCOMMIT, value));
}

TEST_F(ConnectionTest, CredentialKeysAndDataSourceName)
{
    // The lookups ignore case but match whole key names: "pwd" and "Uid" are known, while the
    // longer PASSWORD is neither sensitive nor a credential.
    EXPECT_TRUE(m_connection->IsSensitiveAttribute(ovrin_wstring(L"pwd")));
    EXPECT_TRUE(m_connection->IsCredentialAttribute(ovrin_wstring(L"Uid")));
    EXPECT_FALSE(m_connection->IsSensitiveAttribute(ovrin_wstring(L"PASSWORD")));
    EXPECT_FALSE(m_connection->IsCredentialAttribute(ovrin_wstring(L"PASSWORD")));

    EXPECT_EQ("", m_connection->GetDataSourceName().GetAsUTF8());
    // The key is stored in lower case on purpose; the data source name must be found whatever its
    // case.
    m_connection->StoreSettings({{ovrin_wstring(L"dsn"), Variant(L"Warehouse")}});
    EXPECT_EQ("Warehouse", m_connection->GetDataSourceName().GetAsUTF8());
}

// The locale is looked for once: a driver that stores its settings after something asked keeps the driver locale
// until Reset.
TEST_F(ConnectionTest, LocaleIsFixedByTheFirstRequestUntilReset)
{
    const DSIConnSettingRequestMap settings{{ovrin_wstring(L"Locale"), Variant(L"de-DE")}};
    // Uses a connection of its own, because the fixture's connection must still be unasked for the
    // last check.
    TestConnection early(m_environment.Get());
    // This request already fixes the locale: no setting is found, so the driver's en-US is kept.
    EXPECT_EQ("en-US", early.GetLocale());
    early.StoreSettings(settings);
    EXPECT_EQ("en-US", early.GetLocale());
    // Reset forgets the locale that was found but not the stored settings, so the next request
    // finds de-DE.
    early.Reset();
    EXPECT_EQ("de-DE", early.GetLocale());

    // Stored before the first request, the setting takes effect without a Reset.
    m_connection->StoreSettings(settings);
    EXPECT_EQ("de-DE", m_connection->GetLocale());
}

TEST_F(ConnectionTest, RefusedCurrentCatalogKeepsTheOldValueExceptDuringReset)
{
    m_connection->rejectedCatalog = ovrin_wstring(L"nowhere");
    m_connection->SetProperty(DSI_CONN_CURRENT_CATALOG, WString(L"sales"));
    try
    {
        m_connection->SetProperty(DSI_CONN_CURRENT_CATALOG, WString(L"nowhere"));
        FAIL() << "refused catalog stored";
    }
    catch (const InvalidCatalogException& e)
    {
        EXPECT_EQ(DIAG_INVALID_CATALOG_NAME, e.GetStateKey());
        // Throws a copy of the caught exception again so that the helper can read its key and
        // parameter.
        EXPECT_EQ("InvalidCurrentCatalog|nowhere", KeyAndParams([&] { throw e; }));
    }
    // The check has to come before the store; otherwise the refused name would be left behind as
    // the current catalog.
    EXPECT_EQ("sales", CurrentCatalog(*m_connection));

    // Reset stores the defaults without the check, and the driver's DoReset may store any catalog.
    m_connection->rejectedCatalog = ovrin_wstring(L"");
    // The hook runs inside Reset, after the defaults are back in place, as its first check shows.
    // It then rejects "nowhere" and stores it all the same, which works because the check is off
    // until Reset ends.
    m_connection->onReset = [](TestConnection& io_connection)
    {
        EXPECT_EQ("", CurrentCatalog(io_connection));
        io_connection.rejectedCatalog = ovrin_wstring(L"nowhere");
        io_connection.SetProperty(DSI_CONN_CURRENT_CATALOG, WString(L"nowhere"));
    };
    m_connection->Reset();
    EXPECT_EQ("nowhere", CurrentCatalog(*m_connection));
}

TEST_F(ConnectionTest, ResetRefusesReentryAndRecoversFromAFailingDoReset)
{
    // The hook calls Reset from within Reset, which must be refused at once instead of recursing
    // without end.
    m_connection->onReset = [](TestConnection& io_connection) { io_connection.Reset(); };
    try
    {
        m_connection->Reset();
        FAIL() << "Reset re-entered";
    }
    catch (const std::runtime_error& e)
    {
        // The message holds the text of the failed condition, which tells this refusal from
        // another runtime_error.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("!m_isBeingReset")) << e.what();
    }
    // A logic_error is not a runtime_error, so the check that follows cannot be met by the
    // re-entry refusal.
    m_connection->onReset = [](TestConnection&) { throw std::logic_error("driver failed"); };
    EXPECT_THROW(m_connection->Reset(), std::logic_error);
    m_connection->onReset = nullptr;
    // Moves the packet size off its default so that the later 4096 proves that the defaults were
    // stored again.
    m_connection->SetProperty(DSI_CONN_PACKET_SIZE, UInt32(512));
    // Passes only if the failed attempt also cleared the mark that a reset is running; if it
    // stayed set, this call would be refused as a re-entry.
    EXPECT_NO_THROW(m_connection->Reset());
    EXPECT_EQ(4096u, m_connection->GetProperty(DSI_CONN_PACKET_SIZE)->GetUInt32Value());
}

TEST_F(ConnectionTest, CustomPropertiesAndUnimplementedOperations)
{
    // Setting an unknown custom property or asking for its type throws with the key as parameter,
    // while asking whether it exists just answers false.
    EXPECT_EQ("CustomPropNotFound|7", KeyAndParams([&] { m_connection->SetCustomProperty(7, UInt32(1)); }));
    EXPECT_EQ("CustomPropNotFound|-3", KeyAndParams([&] { m_connection->GetCustomPropertyType(-3); }));
    EXPECT_FALSE(m_connection->IsCustomProperty(7));
    EXPECT_EQ("FuncNotSupported", KeyAndParams([&] { m_connection->BeginTransaction(); }));
    EXPECT_EQ("FuncNotSupported", KeyAndParams([&] { m_connection->Rollback(); }));
    TestSettingsRequest request({});
    EXPECT_EQ("Connect(const ConnectionSettingsRequest& in_connSettingsRequest) must be implemented",
              KeyAndParams([&] { m_connection->Connect(request); }));
    DSIConnSettingResponseMap response;
    EXPECT_NE(
        std::string::npos,
        KeyAndParams([&] { m_connection->UpdateConnectionSettings(request, response); }).find("must be implemented"));
    // A null value is refused with an exception; it is not a way to remove a property.
    EXPECT_THROW(m_connection->SetProperty(DSI_CONN_AUTOCOMMIT, AutoPtr<AttributeData>()), std::runtime_error);
    ovrin_wstring native;
    // The base class hands the statement back unchanged, ODBC escape sequences included.
    m_connection->ToNativeSQL(ovrin_wstring(L"SELECT {fn NOW()}"), native);
    EXPECT_EQ("SELECT {fn NOW()}", native.GetAsUTF8());
}

TEST_F(ConnectionTest, VerifyRequiredSettingReportsWhatIsMissing)
{
    // The uid is present but empty, which makes its outcome depend on the last argument of the
    // calls below.
    const DSIConnSettingRequestMap settings{{ovrin_wstring(L"uid"), Variant(L"")},
                                            {ovrin_wstring(L"Host"), Variant(L"db")}};
    DSIConnSettingResponseMap response;
    // With true an empty value is good enough, and the key is found although its case differs.
    // Nothing may be added to the response for a setting that passes.
    EXPECT_TRUE(DSIConnection::VerifyRequiredSetting(ovrin_wstring(L"UID"), settings, response, true));
    EXPECT_TRUE(response.empty());
    EXPECT_TRUE(DSIConnection::VerifyRequiredSetting(ovrin_wstring(L"HOST"), settings, response));
    // With false the same empty value counts as missing, so the setting is reported back as
    // required.
    EXPECT_FALSE(DSIConnection::VerifyRequiredSetting(ovrin_wstring(L"UID"), settings, response, false));
    // A missing optional setting is reported as well, which brings the response to two entries:
    // UID and Port.
    EXPECT_FALSE(DSIConnection::VerifyOptionalSetting(ovrin_wstring(L"Port"), settings, response));
    ASSERT_EQ(2u, response.size());
    const ConnectionSetting* uid = response.Find(ovrin_wstring(L"UID"));
    ASSERT_TRUE(uid);
    ovrin_wstring label;
    uid->GetLabel(label);
    EXPECT_EQ("UID", label.GetAsUTF8());
    EXPECT_TRUE(uid->IsRequired());
    EXPECT_FALSE(uid->AllowsEmpty());
    ASSERT_EQ(1u, uid->GetValues().size());
    // A single question mark stands where a list of choices could be, so the value is left for the
    // user to supply.
    EXPECT_EQ("?", uid->GetValues()[0].GetStringValue());
    EXPECT_TRUE(response.Find(ovrin_wstring(L"PORT"))->IsOptional());

    const Variant* value = nullptr;
    EXPECT_TRUE(DSIConnection::GetOptionalSetting(ovrin_wstring(L"HOST"), settings, value));
    EXPECT_EQ("db", value->GetStringValue());
    EXPECT_FALSE(DSIConnection::GetOptionalSetting(ovrin_wstring(L"Port"), settings, value));
}

TEST_F(ConnectionTest, PromptAdapterWritesBackOnlyAcceptedSettings)
{
    PromptingConnection connection(m_environment.Get());
    TestSettingsRequest request({{ovrin_wstring(L"UID"), Variant(L"ann")}});
    DSIConnSettingResponseMap response;
    // The request argument selects the adapter, which copies the settings into a map, calls the
    // override above and writes the map back if it returns true.
    EXPECT_TRUE(connection.PromptDialog(response, request, nullptr, PROMPT_COMPLETE));
    // The whole map is written back in key order, so the unchanged UID follows the new PWD.
    EXPECT_EQ((std::vector<std::string>{"PWD=secret", "UID=ann"}), request.written);

    connection.accept = false;
    // Cleared so that the empty list below speaks for the second call alone.
    request.written.clear();
    EXPECT_FALSE(connection.PromptDialog(response, request, nullptr, PROMPT_ALWAYS));
    EXPECT_TRUE(request.written.empty());
    EXPECT_NE(std::string::npos, KeyAndParams(
                                     [&]
                                     {
                                         DSIConnSettingRequestMap settings;
                                         // Passing a map calls the driver-level dialogue directly;
                                         // a connection that does not override it gets an error
                                         // instead of a silent false.
                                         m_connection->PromptDialog(response, settings, nullptr, PROMPT_COMPLETE);
                                     })
                                     .find("PromptDialog not implemented"));
}

TEST_F(ConnectionTest, ApplicationEncodingReachesTheCTypeFactoryOncePerReset)
{
    // Has to happen before the factory is first asked for, since the factory takes its encoding
    // when it is made.
    m_connection->SetProperty(DSI_CONN_APP_CHAR_ENCODING,
                              AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(ENC_LATIN1)));
    EXPECT_EQ(ENC_LATIN1, m_connection->GetSqlCTypeMetadataFactory()->GetCCharEncoding());
    m_connection->SetProperty(DSI_CONN_APP_CHAR_ENCODING,
                              AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(ENC_CP1252)));
    // The property has changed, but the factory made earlier is still in use with Latin-1.
    EXPECT_EQ(ENC_LATIN1, m_connection->GetSqlCTypeMetadataFactory()->GetCCharEncoding());
    m_connection->Reset();
    // Reset drops the factory and restores the default encoding, so the factory made by this call
    // uses the default and not CP1252.
    EXPECT_EQ(ovrin_wstring::s_appCharEncoding, m_connection->GetSqlCTypeMetadataFactory()->GetCCharEncoding());
}

TEST_F(ConnectionTest, ConversionFlagsFollowTheirPropertiesThroughEitherBase)
{
    // The flags are read through the second base while the properties are set through the
    // connection; both views must reach the same object.
    const IConversionFlagsSource& flags = *m_connection;
    EXPECT_FALSE(flags.ShouldNumericToStringKeepLeadingZero());
    EXPECT_TRUE(flags.ShouldNumericToStringTruncateZero()); // the driver's default 1
    m_connection->SetProperty(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO, UInt32(1));
    // A value of 2 switches the flag off, because the test is for exactly 1 and not for non-zero.
    m_connection->SetProperty(DSI_CONN_TRUNCATE_NUMSTRING_ZERO, UInt32(2));
    m_connection->SetProperty(DSI_CONN_KEEP_TIMESTRING_FRACTION_ZERO, UInt32(1));
    EXPECT_TRUE(flags.ShouldNumericToStringKeepLeadingZero());
    EXPECT_FALSE(flags.ShouldNumericToStringTruncateZero()); // only 1 counts
    EXPECT_TRUE(m_connection->IsKeepTimeZeroFraction());
    // Time and timestamp fractions have separate properties: the one set above must not leak into
    // this flag.
    EXPECT_FALSE(m_connection->IsKeepTimestampZeroFraction());
    EXPECT_FALSE(m_connection->IsPaddingIntervalLeadingField());
}

TEST_F(ConnectionTest, CollationSequenceNamesTheWideEncoding)
{
    // The encoding is a process-wide static, so it is put back at the end or later tests would run
    // with the changed one.
    const EncodingType saved = ovrin_wstring::s_databaseWCharEncoding;
    ovrin_wstring::SetDatabaseWCharEncoding(ENC_UTF_16LE);
    // Starts with other text to show that the name replaces it and is not appended.
    ovrin_wstring sequence(L"old");
    DSIConnection::FindDefaultCollationSeq(sequence);
    EXPECT_EQ("UTF-16LE_BINARY", sequence.GetAsUTF8());
    // Built after the encoding has been changed, because its default properties are filled in
    // during construction.
    TestConnection connection(m_environment.Get());
    EXPECT_EQ("UTF-16LE_BINARY", connection.GetProperty(DSI_CONN_COLLATION_SEQ)->GetWStringValue()->GetAsUTF8());
    ovrin_wstring::SetDatabaseWCharEncoding(saved);
}

TEST_F(ConnectionTest, ClonePropertyMapCopiesEveryValue)
{
    DSIConnPropertyMap copy;
    // Seeds the target with a key that the connection does not hold, so its absence afterwards
    // proves that the clone empties the map first.
    copy.Insert(DSI_CONN_ALL, UInt32(9)); // deleted by the clone
    m_connection->ClonePropertyMap(copy);
    EXPECT_EQ(186u, copy.size());
    EXPECT_FALSE(copy.Find(DSI_CONN_ALL));
    const DSIConnPropertyValue stored = m_connection->GetProperty(DSI_CONN_DBMS_NAME);
    // Different addresses with equal contents: the clone holds values of its own, so a later
    // change to one map does not show in the other.
    EXPECT_NE(stored.get(), copy.Find(DSI_CONN_DBMS_NAME));
    EXPECT_TRUE(*stored == *copy.Find(DSI_CONN_DBMS_NAME));
}

TEST_F(ConnectionTest, MetadataFilterFactoryIsMadeOnceAndANullOneFails)
{
    IMetadataFilterFactory* factory = m_connection->GetMetadataFilterFactory();
    // The second request must return the factory made by the first; the counter confirms that the
    // driver was asked once.
    EXPECT_EQ(factory, m_connection->GetMetadataFilterFactory());
    EXPECT_EQ(1, m_connection->filterFactoriesMade.load());

    TestConnection other(m_environment.Get());
    // Set before the first request, since a factory already made would be returned without asking
    // the driver again.
    other.makeNoFilterFactory = true;
    EXPECT_EQ("GenErr1|Ovrin::DSI::DSIConnection::GetMetadataFilterFactory returned NULL",
              KeyAndParams([&] { other.GetMetadataFilterFactory(); }));
    EXPECT_EQ(1, other.filterFactoriesMade.load());
}

TEST_F(ConnectionTest, ContextIsSetOnceAndANullEnvironmentIsRefused)
{
    struct Context : IConnection::OdbcContext
    {
        EncodingType GetSqlCCharEncoding() const override { return ENC_UTF_8; }
        EncodingType GetSqlCWCharEncoding() const override { return ENC_UTF_16LE; }
    } context;
    // The pointer is handed back as given. The context lives on this test's stack, so the
    // connection must not delete it.
    m_connection->SetDataAccessApiContext(&context);
    EXPECT_EQ(&context, m_connection->GetDataAccessApiContext());
    // A second call ends the process instead of throwing. gtest runs the statement in a child
    // process and looks for the condition in its error output, so this test carries on with the
    // first context still set.
    EXPECT_DEATH(m_connection->SetDataAccessApiContext(&context), "!m_dataAccessApiContext");
    // The refusal comes from the constructor, so no connection without an environment can exist.
    EXPECT_THROW(TestConnection(nullptr), std::runtime_error);
    EXPECT_EQ(m_environment.Get(), m_connection->GetParentEnvironment());
    EXPECT_EQ(&m_driver->log, m_connection->GetLog());
}
} // namespace
