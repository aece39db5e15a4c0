// The HTTP-request signable, signing results and their application to a request, and the signing library's tables.
#include "kiv-c-auth/RuntimeSigningFixture.h"

#include "cloud/RuntimeTableGolden.h"

namespace signable_and_result_test
{
using namespace RuntimeSigningTest;

// This is a separate string object with the text of the library's own headers list name. Lists
// appended under it below are looked up through g_kiv_http_headers_property_list_name, so the test
// passes only if list names are compared by content and not by address.
KIV_STATIC_STRING_FROM_LITERAL(s_list_name, "headers");

std::string PathOf(const kiv_http_message* message)
{
    // The cursor starts zeroed because the getter's return code is not looked at.
    kiv_byte_cursor path{};
    kiv_http_message_get_request_path(message, &path);
    return Text(path);
}

TEST(KivSigningTables, ErrorsAndSubjectsMatchTheirGoldenFiles)
{
    CloudTest::ExpectErrorTableMatchesGolden(kiv_auth_error_info_list(), "kiv-c-auth",
                                             "kiv-c-auth/golden/auth_errors.txt");
    CloudTest::ExpectSubjectListMatchesGolden(kiv_auth_log_subject_info_list(),
                                              "kiv-c-auth/golden/auth_log_subjects.txt");
}

TEST(KivSignable, ARequestSignableAnswersUriMethodAndHeadersOnly)
{
    SignableRequest request("GET", "/p?q=1", {});
    kiv_byte_cursor value{};
    ASSERT_EQ(kiv_signable_get_property(request.Signable(), g_kiv_http_request_uri_property_name, &value),
              KIV_OP_SUCCESS);
    EXPECT_EQ(Text(value), "/p?q=1");
    ASSERT_EQ(kiv_signable_get_property(request.Signable(), g_kiv_http_request_method_property_name, &value),
              KIV_OP_SUCCESS);
    EXPECT_EQ(Text(value), "GET");
    kiv_array_list* list = nullptr;
    ASSERT_EQ(kiv_signable_get_property_list(request.Signable(), g_kiv_http_headers_property_list_name, &list),
              KIV_OP_SUCCESS);
    // The list exists even when it has no entries, so a caller gets success and a length of 0 and
    // need not treat a request without headers as an error.
    EXPECT_EQ(kiv_array_list_length(list), 0u); // a request without headers

    // The two refusals carry different codes: an unknown single property is an invalid argument,
    // while an unknown list is an unsupported operation. Code that tells them apart by the last
    // error depends on this.
    EXPECT_EQ(kiv_signable_get_property(request.Signable(), g_kiv_signature_property_name, &value), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(kiv_signable_get_property_list(request.Signable(), g_kiv_http_query_params_property_list_name, &list),
              KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_UNSUPPORTED_OPERATION);
    // Destroying null must be accepted without a crash; there is no result to check.
    kiv_signable_destroy(nullptr);
}

TEST(KivSigningResult, PropertiesAreReplacedAndListsAppended)
{
    kiv_signing_result result;
    ASSERT_EQ(kiv_signing_result_init(&result, kiv_default_allocator()), KIV_OP_SUCCESS);
    kiv_byte_cursor first = Cursor("first");
    kiv_byte_cursor second = Cursor("second");
    kiv_signing_result_set_property(&result, g_kiv_signature_property_name, &first);
    // Setting a name twice keeps one value, so "first" is replaced by "second". The list calls
    // further down behave the other way round and keep both entries.
    kiv_signing_result_set_property(&result, g_kiv_signature_property_name, &second);
    kiv_string* stored = nullptr;
    kiv_signing_result_get_property(&result, g_kiv_signature_property_name, &stored);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(kiv_string_c_str(stored), "second");

    kiv_byte_cursor name = Cursor("n");
    kiv_signing_result_append_property_list(&result, s_list_name, &name, &first);
    kiv_signing_result_append_property_list(&result, s_list_name, &name, &second);
    kiv_array_list* list = nullptr;
    kiv_signing_result_get_property_list(&result, g_kiv_http_headers_property_list_name, &list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(kiv_array_list_length(list), 2u);
    // The variable still holds the headers list from the lookup above, so the null check proves
    // that a miss writes null to the output and does not leave the old pointer there.
    kiv_signing_result_get_property_list(&result, g_kiv_http_query_params_property_list_name, &list);
    EXPECT_EQ(list, nullptr);
    kiv_signing_result_clean_up(&result);
}

TEST(KivSigningResult, ApplyingAddsParametersAfterTheExistingOnesAndEveryHeader)
{
    // Each row gives a request path, the entries to apply and the state expected afterwards. With
    // "?a=1" already present the new pairs are joined by "&", giving "?a=1&b=2&c=3"; on the bare
    // "/p" the first pair opens the query with "?".
    const struct
    {
        const char* path;
        Pairs params;
        Pairs headers;
        int result;
        const char* expectedPath;
        size_t expectedHeaders;
        const char* pins;
    } cases[] = {
        {"https://h.test:8443/p?a=1",
         {{"b", "2"}, {"c", "3"}},
         {},
         KIV_OP_SUCCESS,
         "https://h.test:8443/p?a=1&b=2&c=3",
         0,
         "two parameters after the one present"},
        {"/p", {{"X-Nrv-Signature", "s"}}, {}, KIV_OP_SUCCESS, "/p?X-Nrv-Signature=s", 0, "a bare path"},
        {"", {{"b", "2"}}, {}, KIV_OP_ERR, "", 0, "an empty path does not parse and stays"},
        {"/p", {}, {{"x", "1"}, {"x", "2"}}, KIV_OP_SUCCESS, "/p", 2, "a repeated header name is added twice"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        SignableRequest request("GET", c.path, {});
        kiv_signing_result result;
        kiv_signing_result_init(&result, kiv_default_allocator());
        for (const auto& [name, value] : c.params)
        {
            kiv_byte_cursor n = Cursor(name), v = Cursor(value);
            kiv_signing_result_append_property_list(&result, g_kiv_http_query_params_property_list_name, &n, &v);
        }
        for (const auto& [name, value] : c.headers)
        {
            kiv_byte_cursor n = Cursor(name), v = Cursor(value);
            kiv_signing_result_append_property_list(&result, g_kiv_http_headers_property_list_name, &n, &v);
        }
        // The last error is cleared first, so the malformed-input check below cannot pass on a
        // code left by an earlier call.
        kiv_reset_error();
        EXPECT_EQ(kiv_apply_signing_result_to_http_request(request.Message(), kiv_default_allocator(), &result),
                  c.result);
        if (c.result != KIV_OP_SUCCESS)
        {
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_MALFORMED_INPUT_STRING);
        }
        // The path is compared on failure too: a refused result must leave the request as it was.
        EXPECT_EQ(PathOf(request.Message()), c.expectedPath);
        // The request is built without headers, so the count is exactly what was applied; the two
        // "x" entries give 2 because they are neither merged nor replaced.
        EXPECT_EQ(kiv_http_message_get_header_count(request.Message()), c.expectedHeaders);
        kiv_signing_result_clean_up(&result);
    }
}
} // namespace signable_and_result_test
