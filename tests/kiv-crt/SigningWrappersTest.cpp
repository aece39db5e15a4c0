// The credentials, signing configuration and request signer wrappers.
#include "kiv-crt/auth/Credentials.h"
#include "kiv-crt/auth/Sigv4Signing.h"
#include "kiv-crt/http/HttpRequestResponse.h"

#include "kiv-c-auth/signable.h"
#include "kiv-c-auth/signing.h"
#include "kiv-c-cal/cal.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/runtime_string.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace signing_wrappers_test
{
using namespace Kiv::Crt;

// Takes exactly the cursor's length, so the bytes need no terminating zero, and returns a copy
// that outlives the message the cursor points into.
std::string Text(ByteCursor cursor)
{
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

class CrtSigning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kiv_cal_library_init(kiv_default_allocator());
        // A fatal failure in SetUp makes the test framework skip the test body, so no test signs
        // without the tables.
        ASSERT_EQ(kiv_signing_init_signing_tables(kiv_default_allocator()), KIV_OP_SUCCESS);
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp.
        kiv_signing_clean_up_signing_tables();
        kiv_cal_library_clean_up();
    }

    // Gives a new, unsigned request on each call, because signing changes the request it is given.
    // The path is chosen so that its treatment shows in the signature: /a/../b c normalises to /b
    // c, which becomes /b%20c when encoded once and /b%2520c when encoded twice.
    static std::shared_ptr<Http::HttpRequest> Request()
    {
        auto request = std::make_shared<Http::HttpRequest>();
        request->SetMethod(ByteCursorFromCString("GET"));
        request->SetPath(ByteCursorFromCString("https://h.test/a/../b c"));
        request->AddHeader(Http::HttpHeader{ByteCursorFromCString("host"), ByteCursorFromCString("h.test"), {}});
        return request;
    }
    // The key id is repeated in the expected start of the Authorization header below, so the two
    // have to change together.
    static std::shared_ptr<Auth::Credentials> Keys()
    {
        return std::make_shared<Auth::Credentials>(ByteCursorFromCString("OVRINTESTKEYID0001"),
                                                   ByteCursorFromCString("secret"), ByteCursorFromCString(""), 0);
    }
};

TEST_F(CrtSigning, CredentialsNeedAnIdAndASecret)
{
    EXPECT_TRUE(*Keys());
    Auth::Credentials empty(ByteCursorFromCString(""), ByteCursorFromCString("secret"), ByteCursorFromCString(""), 0);
    EXPECT_FALSE(empty);
}

TEST_F(CrtSigning, AConfigurationWithoutCredentialsIsRefused)
{
    Auth::KivSigningConfig config;
    config.SetRegion(String("xx-test-1"));
    config.SetService(String("vrel"));
    Auth::SigKiv4HttpRequestSigner signer;
    int completions = 0;
    // Clears any earlier error, so that the code read after the call can only have been set by the
    // call.
    kiv_reset_error();
    EXPECT_FALSE(signer.SignRequest(Request(), config, [&](const auto&, int) { ++completions; }));
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    // A refusal is reported by the return value alone and the callback is not run. Code that waits
    // for the callback must check the return value first.
    EXPECT_EQ(completions, 0);
    // The refusal concerns the configuration; the signer stays usable.
    EXPECT_TRUE(signer.IsValid());
}

// A fresh configuration signs with SigKiv4 through headers, normalises and double-encodes the path, and signs at the
// time it was made: the same signature as a runtime configuration that says all of this explicitly.
TEST_F(CrtSigning, AFreshConfigurationSignsWithItsDefaults)
{
    // The two clock readings enclose the construction, so the configuration's date must lie
    // between them, ends included, without the test knowing the exact time.
    auto before = std::chrono::system_clock::now();
    Auth::KivSigningConfig config;
    auto after = std::chrono::system_clock::now();
    config.SetRegion(String("xx-test-1"));
    config.SetService(String("vrel"));
    config.SetCredentials(Keys());
    uint64_t signedAt = kiv_date_time_as_millis(&config.GetUnderlyingHandle()->date);
    // The clock readings go through DateTime so that they are compared in milliseconds, the unit
    // in which the configuration's date is read.
    EXPECT_GE(signedAt, static_cast<uint64_t>(DateTime(before).Millis()));
    EXPECT_LE(signedAt, static_cast<uint64_t>(DateTime(after).Millis()));

    std::shared_ptr<Http::HttpRequest> request = Request();
    std::string authorization;
    // Starts at a value that is not success, so a callback that never ran cannot pass for one that
    // reported 0. The check directly after SignRequest also requires the callback to have run
    // before that call returned.
    int error = -1;
    Auth::SigKiv4HttpRequestSigner signer;
    ASSERT_TRUE(signer.SignRequest(request, config,
                                   [&](const std::shared_ptr<Http::HttpRequest>& signedRequest, int errorCode)
                                   {
                                       error = errorCode;
                                       for (size_t i = 0; i < signedRequest->GetHeaderCount(); ++i)
                                           if (Text(signedRequest->GetHeader(i)->name) == "Authorization")
                                               authorization = Text(signedRequest->GetHeader(i)->value);
                                   }));
    ASSERT_EQ(error, 0);

    // The copy takes over the date, region, service and credentials, so only the defaults under
    // test are spelled out. The date must be the same one, since it is part of what is signed.
    // Being a plain structure copy, it leaves whatever it points to with the wrapper, which has to
    // stay alive until the signing is done.
    kiv_signing_config_kiv explicitConfig = *config.GetUnderlyingHandle();
    explicitConfig.algorithm = KIV_SIGNING_ALGORITHM_V4;
    explicitConfig.signature_type = KIV_ST_HTTP_REQUEST_VIA_HEADERS;
    explicitConfig.flags.use_double_uri_encode = 1;
    explicitConfig.flags.should_normalize_uri_path = 1;
    // The first request already carries the results of its signing, so signing it again would
    // cover a different message.
    std::shared_ptr<Http::HttpRequest> unsignedRequest = Request();
    kiv_signable* signable =
        kiv_signable_new_http_request(kiv_default_allocator(), unsignedRequest->GetUnderlyingMessage());
    std::string expected;
    // Captures nothing, because only such a lambda converts to the plain function pointer the
    // runtime takes. The result string is passed through the user data instead.
    auto onComplete = [](kiv_signing_result* result, int, void* userData)
    {
        kiv_array_list* headers = nullptr;
        kiv_signing_result_get_property_list(result, g_kiv_http_headers_property_list_name, &headers);
        kiv_signing_result_property* last = nullptr;
        // Takes the last header of the result, which relies on the authorization value being the
        // final entry and on the list not being empty.
        kiv_array_list_get_at_ptr(headers, reinterpret_cast<void**>(&last), kiv_array_list_length(headers) - 1);
        *static_cast<std::string*>(userData) = kiv_string_c_str(last->value);
    };
    ASSERT_EQ(kiv_sign_request_kiv(kiv_default_allocator(), signable,
                                   reinterpret_cast<const kiv_signing_config_base*>(&explicitConfig), onComplete,
                                   &expected),
              KIV_OP_SUCCESS);
    kiv_signable_destroy(signable);
    // The whole header value is compared, so a difference in the path treatment, the date or the
    // signed headers would show up through the signature.
    EXPECT_EQ(authorization, expected);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(authorization.rfind("KIV4-HMAC-SHA256 Credential=OVRINTESTKEYID0001/", 0), 0u) << authorization;
}

TEST_F(CrtSigning, PresigningAddsTheParametersToThePath)
{
    Auth::KivSigningConfig config;
    config.SetRegion(String("xx-test-1"));
    config.SetService(String("vrel"));
    config.SetCredentials(Keys());
    config.SetSignatureType(Auth::SignatureType::HttpRequestViaQueryParams);
    config.SetExpirationInSeconds(60);
    std::shared_ptr<Http::HttpRequest> request = Request();
    Auth::SigKiv4HttpRequestSigner signer;
    int error = -1;
    ASSERT_TRUE(signer.SignRequest(request, config, [&](const auto&, int errorCode) { error = errorCode; }));
    ASSERT_EQ(error, 0);
    // Read from the request the test passed in, because the signer writes the new path back into
    // that object.
    std::string path = Text(*request->GetPath());
    // The dots and the space are still there: normalising and encoding affect what is signed, not
    // the path that is sent. The path had no query, so the first parameter follows a question
    // mark.
    EXPECT_EQ(path.rfind("https://h.test/a/../b c?X-Nrv-Algorithm=KIV4-HMAC-SHA256&X-Nrv-Credential=", 0), 0u) << path;
    // The ampersands on both sides pin the whole parameter; a value such as 600 would not match.
    EXPECT_NE(path.find("&X-Nrv-Expires=60&"), std::string::npos) << path;
    EXPECT_NE(path.find("&X-Nrv-Signature="), std::string::npos) << path;
}
} // namespace signing_wrappers_test
