// The HTTP library's name tables (methods, well-known header names, versions and the HPACK static table against RFC
// 7541) and its error and log-subject tables.
#include "kiv-c-http/http.h"
#include "kiv-c-http/request_response.h"

#include "cloud/RuntimeTableGolden.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace http_tables_test
{
// Lookups are checked in both directions: golden rows or literal cases supply names, Cursor turns
// each C string into the byte cursor the library takes, and the result is compared with an id, an
// index or a null entry. The fixture builds the name tables before each test that uses it and
// frees them afterwards. The error and subject lists are compared in a plain test, which builds no
// name tables.
kiv_byte_cursor Cursor(const char* text)
{
    return kiv_byte_cursor_from_c_str(text);
}

class KivHttpNameTables : public ::testing::Test
{
protected:
    void SetUp() override { kiv_http_build_name_tables(kiv_default_allocator()); }
    // One free per test, even for the test that calls the build function a second time.
    void TearDown() override { kiv_http_free_name_tables(); }
};

TEST_F(KivHttpNameTables, HpackStaticTableMatchesRfc7541)
{
    std::vector<CloudTest::GoldenTableRow> rows =
        CloudTest::ReadGoldenTable("kiv-c-http/golden/hpack_static_table.txt");
    ASSERT_EQ(rows.size(), static_cast<size_t>(KIV_HPACK_STATIC_TABLE_SIZE));
    std::map<std::string, size_t> lowestIndexOfName;
    // emplace keeps the value already stored for a key, so the first row of a repeated name wins.
    // With rows in ascending order, :status stores 8, and rows 9 to 14 change nothing.
    for (const auto& row : rows)
        lowestIndexOfName.emplace(row.name, static_cast<size_t>(row.id));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        const kiv_http_header* entry = kiv_hpack_static_entry(static_cast<size_t>(row.id));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(kiv_byte_cursor_eq_c_str(&entry->name, row.name.c_str()));
        EXPECT_TRUE(kiv_byte_cursor_eq_c_str(&entry->value, row.text.c_str()));
        // Name and value together must lead back to this very row, the name alone to its lowest
        // row: ":method: POST" is entry 3, but ":method" alone answers 2.
        kiv_http_header probe{Cursor(row.name.c_str()), Cursor(row.text.c_str()), {}};
        EXPECT_EQ(kiv_hpack_find_static_header(&probe), static_cast<size_t>(row.id));
        EXPECT_EQ(kiv_hpack_find_static_name(Cursor(row.name.c_str())), lowestIndexOfName[row.name]);
    }
    // Indices run from 1 to 61, so 0 and 62 are the nearest ones outside the table.
    EXPECT_EQ(kiv_hpack_static_entry(0), nullptr);
    EXPECT_EQ(kiv_hpack_static_entry(62), nullptr);
    // The name is in the table but not with this value; the search must answer 0 and not settle
    // for the name.
    kiv_http_header unknown{Cursor(":method"), Cursor("PUT"), {}};
    EXPECT_EQ(kiv_hpack_find_static_header(&unknown), 0u);
    EXPECT_EQ(kiv_hpack_find_static_name(Cursor(":status")), 8u); // repeated names answer their lowest index
}

TEST_F(KivHttpNameTables, MethodsHeaderNamesAndVersions)
{
    // Zero means no match in each of the three columns.
    const struct
    {
        const char* text;
        int method;        // exact bytes
        int headerName;    // ignoring case
        int lowerCaseName; // exact bytes
    } cases[] = {
        {"GET", KIV_HTTP_METHOD_GET, 0, 0},
        {"get", 0, 0, 0},
        {"CONNECT", KIV_HTTP_METHOD_CONNECT, 0, 0},
        {":method", 0, KIV_HTTP_HEADER_METHOD, KIV_HTTP_HEADER_METHOD},
        {"Content-Length", 0, KIV_HTTP_HEADER_CONTENT_LENGTH, 0},
        {"content-length", 0, KIV_HTTP_HEADER_CONTENT_LENGTH, KIV_HTTP_HEADER_CONTENT_LENGTH},
        {"proxy-connection", 0, 35, 35},
        {"x-unknown", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kiv_http_str_to_method(Cursor(c.text)), c.method);
        EXPECT_EQ(kiv_http_str_to_header_name(Cursor(c.text)), c.headerName);
        EXPECT_EQ(kiv_http_lowercase_str_to_header_name(Cursor(c.text)), c.lowerCaseName);
    }
    kiv_byte_cursor version = kiv_http_version_to_str(KIV_HTTP_VERSION_2);
    EXPECT_TRUE(kiv_byte_cursor_eq_c_str(&version, "HTTP/2"));
    // 7 is cast in to reach the fallback text.
    version = kiv_http_version_to_str(static_cast<kiv_http_version>(7));
    EXPECT_TRUE(kiv_byte_cursor_eq_c_str(&version, "Unknown"));

    kiv_http_build_name_tables(kiv_default_allocator()); // built once: a second call changes nothing
    EXPECT_EQ(kiv_http_str_to_method(Cursor("HEAD")), KIV_HTTP_METHOD_HEAD);
}

TEST(KivHttpTables, ErrorsAndSubjectsMatchTheirGoldenFiles)
{
    CloudTest::ExpectErrorTableMatchesGolden(kiv_http_error_info_list(), "kiv-c-http",
                                             "kiv-c-http/golden/http_errors.txt");
    CloudTest::ExpectSubjectListMatchesGolden(kiv_http_log_subject_info_list(),
                                              "kiv-c-http/golden/http_log_subjects.txt");
}
} // namespace http_tables_test
