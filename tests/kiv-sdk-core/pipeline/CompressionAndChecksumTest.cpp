// Request compression through its two work buffers, checked by the system's gzip, and the checksum interceptor.
#include "kiv-sdk-core/client/RequestCompression.h"
#include "kiv-sdk-core/tamsel/client/ChecksumInterceptor.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/http/ServiceSpecificParameters.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/tamsel/interceptor/InterceptorContext.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

using Kiv::Client::CompressionAlgorithm;
using Kiv::Client::RequestCompression;

namespace CompressionTestHelpers
{
/// Decompresses with the system's gzip; the text is empty and ok false when gzip refuses it.
inline std::string Gunzip(const std::string& compressed, bool& ok)
{
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // chose.
    char path[] = "/tmp/ovrin-gzip-XXXXXX";
    int fd = mkstemp(path);
    // Set before the first return, so a failure to create the file or start gzip also leaves it
    // false.
    ok = false;
    if (fd < 0)
        return std::string();
    // Only the unique name is needed from here on; the stream below opens the file again by that
    // name.
    close(fd);
    {
        // The inner block ends the stream's life, which flushes and closes the file before gzip
        // reads it.
        std::ofstream out(path, std::ios::binary);
        out << compressed;
    }
    // Reading from standard input spares gzip the check of the file's suffix, which this name does
    // not have.
    std::string command = std::string("gzip -d -c < ") + path;
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[65536];
        size_t n;
        // The count from fread is used, not a terminator, so zero bytes in the text are kept.
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            text.append(buffer, n);
        // pclose gives gzip's exit status. gzip checks the CRC and length in the trailer, so a
        // damaged or cut stream ends up as false here.
        ok = pclose(pipe) == 0;
    }
    // Reached whether or not gzip could be started, so no file stays behind.
    std::remove(path);
    return text;
}

// Random bytes hardly shrink, so the compressed output is about as long as the input and fills the
// output buffer as well. The fixed seed and the generator, whose sequence the C++ standard
// defines, give the same bytes in each run, and a shorter text is the beginning of a longer one.
inline std::string Incompressible(size_t size)
{
    std::mt19937 random(42);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>(random() & 0xFF);
    return text;
}

// Rewinds first, so the result does not depend on where the writer or an earlier reader left the
// position.
inline std::string ReadAll(std::iostream& stream)
{
    stream.seekg(0);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}
} // namespace CompressionTestHelpers

using namespace CompressionTestHelpers;

TEST(RequestCompressionTest, GzipRoundTripsAroundTheBufferSize)
{
    // The sizes follow kBufferSize and not fixed numbers, so they stay on the edges when the
    // constant changes. The extra 17 bytes make the last pass a partial one.
    const size_t sizes[] = {
        0,                                        // an empty input: header and trailer only
        1,                                        // one byte
        RequestCompression::kBufferSize - 1,      // one pass that reaches the end
        RequestCompression::kBufferSize,          // a full pass, then a one-byte read that reaches the end
        RequestCompression::kBufferSize + 1,      // two passes with data
        3 * RequestCompression::kBufferSize + 17, // several passes of output larger than the buffer
    };
    for (size_t size : sizes)
    {
        SCOPED_TRACE(size);
        const std::string input = Incompressible(size);
        auto stream = std::make_shared<std::stringstream>(input, std::ios::in | std::ios::out | std::ios::binary);
        auto outcome = RequestCompression().compress(stream, CompressionAlgorithm::GZIP);
        ASSERT_TRUE(outcome.IsSuccess());
        // A successful outcome must also hold a stream, since the pointer is dereferenced below.
        ASSERT_TRUE(outcome.GetResult());
        bool ok = false;
        const std::string output = Gunzip(ReadAll(*outcome.GetResult()), ok);
        EXPECT_TRUE(ok);
        // Compared apart from the content so that a failure shows both lengths.
        EXPECT_EQ(output.size(), input.size());
        // A plain comparison in EXPECT_TRUE, so a failure does not print the binary texts.
        EXPECT_TRUE(output == input);
    }
}

TEST(RequestCompressionTest, OnlyGzipIsSupported)
{
    // Has to exist before the call whose message it collects.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);
    auto stream = std::make_shared<std::stringstream>("abc");
    // NONE is refused as an error; it does not mean a plain copy of the input.
    auto outcome = RequestCompression().compress(stream, CompressionAlgorithm::NONE);
    EXPECT_FALSE(outcome.IsSuccess());
    EXPECT_FALSE(outcome.GetResult());
    EXPECT_EQ(log->LinesContaining("Compress request requested in runtime without support: ").size(), 1u);
}

// Calls the interceptor's hooks directly, without a client. The two request members serve the
// tests with a single case; the tests with a table build their own for each case, because headers
// and hashes from one would carry over into the next.
class ChecksumInterceptorTest : public CloudTest::PipelineStartup
{
protected:
    std::shared_ptr<Kiv::Http::HttpRequest> httpRequest = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(
        Kiv::Http::URI("https://svc.kiv.test/"), Kiv::Http::HttpMethod::HTTP_POST);
    CloudTest::TestServiceRequest request;
    // Shared by the cases of a table, so they also rely on it keeping nothing from one request to
    // the next that changes a result.
    tamsel::client::ChecksumInterceptor interceptor;
};

TEST_F(ChecksumInterceptorTest, RequestChecksums)
{
    struct Case
    {
        const char* name;
        const char* overrideName; // "overrideChecksum", or nullptr
        bool disable;             // "overrideChecksumDisable" present
        const char* payload;
        const char* header; // the header expected on the HTTP request, or nullptr
        const char* value;
        const char* warning; // a Warn text expected, or nullptr
    };
    // The header holds the Base64 of the checksum's bytes, highest first: 0x352441c2 is the bytes
    // 35 24 41 c2, which give "NSRBwg==".
    const Case cases[] = {
        // upper-case names are lower-cased; CRC-32 of "abc" is 0x352441c2
        {"CRC32", nullptr, false, "abc", "x-nrv-checksum-crc32", "NSRBwg==", nullptr},
        // SHA-256 of "abc"
        {"sha256", nullptr, false, "abc", "x-nrv-checksum-sha256",
         "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=", nullptr},
        // no body: the checksum of an empty body (CRC-32 of nothing is 0)
        {"crc32", nullptr, false, "", "x-nrv-checksum-crc32", "AAAAAA==", nullptr},
        // MD5 goes into content-md5
        {"md5", nullptr, false, "abc", "content-md5", "kAFQmDzST7DWlj99KOF/cg==", nullptr},
        // an override is used unchanged, so upper case is not recognised
        {"crc32", "CRC32", false, "abc", nullptr, nullptr, "Checksum algorithm: CRC32 is not supported by SDK."},
        // switched off for this request
        {"crc32", nullptr, true, "abc", nullptr, nullptr, nullptr},
        // an unknown name only warns
        {"crc64", nullptr, false, "abc", nullptr, nullptr, "Checksum algorithm: crc64 is not supported by SDK."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created anew in each case, so the single warning counted below belongs to this case.
        CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Warn);
        CloudTest::TestServiceRequest caseRequest;
        caseRequest.checksumName = c.name;
        caseRequest.payload = c.payload;
        // Cases without an override leave the parameters unset, which covers that path too.
        if (c.overrideName || c.disable)
        {
            auto parameters = std::make_shared<Kiv::Http::ServiceSpecificParameters>();
            if (c.overrideName)
                parameters->parameterMap["overrideChecksum"] = c.overrideName;
            if (c.disable)
                parameters->parameterMap["overrideChecksumDisable"] = "";
            caseRequest.SetServiceSpecificParameters(parameters);
        }
        auto caseHttpRequest = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(
            Kiv::Http::URI("https://svc.kiv.test/"), Kiv::Http::HttpMethod::HTTP_POST);
        // Takes the address of caseRequest, which is declared earlier and so outlives the context.
        tamsel::interceptor::InterceptorContext context(&caseRequest);
        context.SetTransmitRequest(caseHttpRequest);
        // Success is expected in all cases: an unsupported algorithm gives a warning and leaves
        // out the header, but does not stop the request.
        ASSERT_TRUE(interceptor.ModifyBeforeSigning(context).IsSuccess());
        if (c.header)
        {
            EXPECT_EQ(caseHttpRequest->GetHeaderValue(c.header), c.value);
        }
        else
        {
            // rfind with position 0 tests whether the name begins with the prefix, so a checksum
            // header of another algorithm would be found too.
            for (const auto& [name, value] : caseHttpRequest->GetHeaders())
                EXPECT_TRUE(name.rfind("x-nrv-checksum-", 0) != 0 && name != "content-md5") << name;
        }
        if (c.warning)
        {
            EXPECT_EQ(log->LinesContaining(c.warning).size(), 1u);
        }
    }
}

TEST_F(ChecksumInterceptorTest, AChecksumTheRequestCarriesIsKept)
{
    request.checksumName = "sha256";
    // Placed on the service request, while the check below reads the HTTP request: the interceptor
    // has to carry the value over. "given" is no SHA-256 value, so a computed one would differ.
    request.headers["x-nrv-checksum-sha256"] = "given";
    tamsel::interceptor::InterceptorContext context(&request);
    context.SetTransmitRequest(httpRequest);
    ASSERT_TRUE(interceptor.ModifyBeforeSigning(context).IsSuccess());
    EXPECT_EQ(httpRequest->GetHeaderValue("x-nrv-checksum-sha256"), "given");
}

TEST_F(ChecksumInterceptorTest, MissingObjectsAreValidationErrors)
{
    // No HTTP request is set yet, which is what the first hook must report.
    tamsel::interceptor::InterceptorContext context(&request);
    auto before = interceptor.ModifyBeforeSigning(context);
    ASSERT_FALSE(before.IsSuccess());
    EXPECT_EQ(before.GetError().GetErrorType(), Kiv::Client::CoreErrors::VALIDATION);
    EXPECT_EQ(before.GetError().GetMessage(), "Checksum request validation missing request");
    // With the request in place only the response is missing, so the second hook is tested for
    // that alone.
    context.SetTransmitRequest(httpRequest);
    auto after = interceptor.ModifyBeforeDeserialization(context);
    ASSERT_FALSE(after.IsSuccess());
    EXPECT_EQ(after.GetError().GetMessage(), "Checksum response validation missing request or response");
}

TEST_F(ChecksumInterceptorTest, ResponseValidation)
{
    struct Case
    {
        // A list of pairs, so a case can hold no header, one or two.
        std::vector<std::pair<std::string, std::string>> responseHeaders;
        bool success;
    };
    // The body fed to the hashes is "abc": CRC-32C 0x364b3fb7, CRC-32 0x352441c2.
    const Case cases[] = {
        {{}, true},                                                                       // no checksum header: passes
        {{{"x-nrv-checksum-crc32c", "Nks/tw=="}}, true},                                  // the first listed matches
        {{{"x-nrv-checksum-crc32c", "AAAAAA=="}}, false},                                 // it does not match
        {{{"x-nrv-checksum-crc32", "NSRBwg=="}}, true},                                   // only the second is present
        {{{"x-nrv-checksum-crc32c", "Nks/tw=="}, {"x-nrv-checksum-crc32", "bad"}}, true}, // only the first compared
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.responseHeaders.size());
        CloudTest::TestServiceRequest caseRequest;
        caseRequest.validateResponse = true;
        // The order matters, as the first algorithm whose header is present decides. "CRC32C" in
        // capitals still has to match the lower-case header, whose value "Nks/tw==" is the bytes
        // 36 4b 3f b7.
        caseRequest.responseChecksums = {"CRC32C", "crc32", "md5"};
        auto caseHttpRequest = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(
            Kiv::Http::URI("https://svc.kiv.test/"), Kiv::Http::HttpMethod::HTTP_POST);
        // Set before the response is constructed from this request further down.
        caseHttpRequest->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
        tamsel::interceptor::InterceptorContext context(&caseRequest);
        context.SetTransmitRequest(caseHttpRequest);
        // This hook puts the hashes on the HTTP request, so it must run before the body is fed to
        // them.
        ASSERT_TRUE(interceptor.ModifyBeforeSigning(context).IsSuccess());
        ASSERT_EQ(caseHttpRequest->GetResponseValidationHashes().size(), 2u); // md5 is not a response algorithm
        unsigned char body[] = {'a', 'b', 'c'};
        // Nothing is sent in this test, so the loop does what receiving the body would do. The
        // array has no terminator, so sizeof gives the 3 bytes of "abc".
        for (const auto& [name, hash] : caseHttpRequest->GetResponseValidationHashes())
            hash->Update(body, sizeof(body));
        auto response = std::make_shared<Kiv::Http::Standard::StandardHttpResponse>(caseHttpRequest);
        response->SetResponseCode(Kiv::Http::HttpResponseCode::OK);
        for (const auto& [name, value] : c.responseHeaders)
            response->AddHeader(name, value);
        // The response must be in the context before the second hook, which otherwise fails with
        // the validation error for missing objects.
        context.SetTransmitResponse(response);
        auto outcome = interceptor.ModifyBeforeDeserialization(context);
        EXPECT_EQ(outcome.IsSuccess(), c.success);
        if (!c.success)
        {
            EXPECT_EQ(outcome.GetError().GetMessage(), "Response checksums mismatch");
            // A mismatch is final: the error does not ask for another attempt.
            EXPECT_FALSE(outcome.GetError().ShouldRetry());
        }
    }
}
