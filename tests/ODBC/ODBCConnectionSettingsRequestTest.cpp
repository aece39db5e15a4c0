// The connection-settings request: changes through it are changes of the settings, and the user-input keys.
#include "ODBC/ConnectionSettings/ODBCConnectionSettingsRequest.h"
#include "Support/Variant.h"

#include <gtest/gtest.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
// One request is built over a settings map and a set of user-input keys, then a table of edits
// runs through it. Each edit is checked twice: through the request for the user-input mark, and in
// the test's own map for the value.
TEST(ODBCConnectionSettingsRequest, ChangesReachTheSettingsAndMarkUserInput)
{
    VariantMap settings;
    settings.emplace(ovrin_wstring(L"Server"), Variant(ovrin_wstring(L"db.example")));
    settings.emplace(ovrin_wstring(L"Port"), Variant(ovrin_wstring(L"5439")));
    VariantMap odbcSection;
    UserInputKeys userInput;
    userInput.insert(ovrin_wstring(L"UID"));
    settings.emplace(ovrin_wstring(L"UID"), Variant(ovrin_wstring(L"alice")));
    ODBCConnectionSettingsRequest request(settings, odbcSection, userInput);

    EXPECT_TRUE(request.HasOdbcSettings()) << "also with an empty ODBC section";
    EXPECT_TRUE(request.AreSettingsModifiable());
    // Addresses are compared, not contents: the request must work on the caller's map itself,
    // since the steps below look for its changes in `settings`.
    EXPECT_EQ(&settings, &request.GetSettings());
    EXPECT_EQ(&odbcSection, &request.GetOdbcSectionSettings());

    struct Step
    {
        const wchar_t* key;
        const wchar_t* value;  // null: remove the key
        bool userInput;        // IsUserInputSetting(key) afterwards
        const wchar_t* stored; // the value under the key afterwards, null when absent
        const char* pins;
    };
    // The steps share one map, so their order counts: Port is restated as 5439 while it still
    // holds that value, and only then changed to 6000.
    const Step steps[] = {
        {L"Port", L"5439", false, L"5439", "the data source's value restated does not become user input"},
        {L"port", L"6000", true, L"6000", "a new value under a key in another case replaces it and is user input"},
        {L"Database", L"dev", true, L"dev", "a new key is added as user input"},
        {L"uid", nullptr, false, nullptr, "a removed user key leaves both the settings and the user input"},
        {L"Missing", nullptr, false, nullptr, "removing an absent key is no error"},
    };
    for (const Step& step : steps)
    {
        if (step.value)
            request.AddOrUpdateConnectionSetting(ovrin_wstring(step.key), Variant(ovrin_wstring(step.value)));
        else
            request.RemoveConnectionSetting(ovrin_wstring(step.key));
        EXPECT_EQ(step.userInput, request.IsUserInputSetting(ovrin_wstring(step.key))) << step.pins;
        const auto it = settings.find(ovrin_wstring(step.key));
        if (step.stored)
        {
            // Must stop the test here, because the next line dereferences the iterator.
            ASSERT_NE(settings.end(), it) << step.pins;
            EXPECT_EQ(ovrin_wstring(step.stored), it->second.GetWStringValue()) << step.pins;
        }
        else
        {
            EXPECT_EQ(settings.end(), it) << step.pins;
        }
    }
    EXPECT_EQ(ovrin_wstring(L"Port"), settings.find(ovrin_wstring(L"PORT"))->first) << "the stored key's spelling";
    // Three at the start, plus Database, less UID; "port" and "Missing" add no entry.
    EXPECT_EQ(3u, settings.size());
}
} // namespace
