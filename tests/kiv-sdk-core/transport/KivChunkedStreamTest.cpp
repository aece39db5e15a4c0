// The kiv-chunked body stream: its exact bytes and read sizes, its checksum trailers against Python's own checksums
// of what the fake received through libcurl, and bodies that are empty or fail while they are sent.
#include "kiv-sdk-core/utils/stream/KivChunkedStream.h"

#include "kiv-sdk-core/CryptoFixture.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"
#include "kiv-sdk-core/utils/crypto/ConvenienceHashes.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiv_chunked_stream_test
{
using Kiv::Utils::Stream::KivChunkedStream;

// Bytes of a recognisable pattern.
std::string Pattern(size_t length)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// Reads the whole encoding with a destination of the given size; the sizes of the reads, the last one 0.
std::string ReadAll(KivChunkedStream<>& stream, size_t destinationSize, std::vector<size_t>& readSizes)
{
    std::string encoded;
    std::vector<char> destination(destinationSize);
    for (size_t n = 1; n != 0;)
    {
        n = stream.BufferedRead(destination.data(), destination.size());
        readSizes.push_back(n);
        encoded.append(destination.data(), n);
    }
    return encoded;
}

// A body whose source fails (the stream turns bad) after the first bytes.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(std::string head) : m_head(std::move(head))
    {
        setg(m_head.data(), m_head.data(), m_head.data() + m_head.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("the body's source is gone"); }

private:
    std::string m_head;
};

class FailingBody : public std::iostream
{
public:
    explicit FailingBody(const std::string& head) : std::iostream(nullptr), m_buffer(head) { rdbuf(&m_buffer); }

private:
    FailingBuffer m_buffer;
};

class KivChunkedStreamTest : public CloudTest::CryptoFixture
{
protected:
    void SetUp() override
    {
        CryptoFixture::SetUp();
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
    }
    void TearDown() override
    {
        Kiv::Http::CleanupHttp();
        CryptoFixture::TearDown();
    }
};

TEST_F(KivChunkedStreamTest, ExactBytesAndReadSizes)
{
    const struct
    {
        size_t bodyLength;
        std::string framing;           // the body's frames without the trailer, "%" standing for the body bytes
        std::vector<size_t> readSizes; // with a 65536-byte destination
    } cases[] = {
        {10, "A\r\n%\r\n", {15, 5, 0}},                         // upper-case hex length
        {65536, "10000\r\n%\r\n", {65536, 9, 5, 0}},            // one full chunk, handed out in two reads
        {65537, "10000\r\n%\r\n1\r\n%\r\n", {65536, 15, 5, 0}}, // a full chunk and a one-byte chunk
        {0, "", {5, 0}},                                        // the final chunk and trailer even so
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bodyLength);
        const std::string body = Pattern(c.bodyLength);
        auto request = CloudTest::NewRequest("http://127.0.0.1/upload", Kiv::Http::HttpMethod::HTTP_PUT);
        KivChunkedStream<> stream(request.get(), std::make_shared<std::stringstream>(body));
        std::vector<size_t> readSizes;
        const std::string encoded = ReadAll(stream, 65536, readSizes);

        std::string expected;
        size_t used = 0;
        for (char f : c.framing)
        {
            if (f != '%')
            {
                expected.push_back(f);
                continue;
            }
            const size_t n = std::min<size_t>(65536, body.size() - used);
            expected += body.substr(used, n);
            used += n;
        }
        expected += "0\r\n\r\n"; // no request hash: no checksum line
        EXPECT_EQ(encoded, expected);
        EXPECT_EQ(readSizes, c.readSizes);
    }
    char byte = 0;
    KivChunkedStream<> withoutDestination(nullptr, std::make_shared<std::stringstream>("x"));
    EXPECT_EQ(withoutDestination.BufferedRead(nullptr, 1), 0u);
    EXPECT_EQ(withoutDestination.BufferedRead(&byte, 1), 1u); // a null request only drops the checksum
}

TEST_F(KivChunkedStreamTest, TrailersCarryTheChecksumsPythonComputes)
{
    CloudTest::LoopbackFake fake("transport");
    Kiv::Http::CurlHttpClient client(CloudTest::LoopbackConfiguration());
    for (const char* algorithm : {"crc32", "sha256"})
    {
        for (size_t length : {size_t(10), size_t(65537), size_t(0)})
        {
            SCOPED_TRACE(std::string(algorithm) + " " + std::to_string(length));
            auto request = CloudTest::NewRequest(fake.Url("/upload"), Kiv::Http::HttpMethod::HTTP_PUT);
            CloudTest::SetBody(*request, Pattern(length), false);
            request->SetHeaderValue("content-encoding", "kiv-chunked");
            request->SetHeaderValue("transfer-encoding", "chunked");
            if (std::string(algorithm) == "crc32")
                request->SetRequestHash(algorithm, std::make_shared<Kiv::Utils::Crypto::CRC32>());
            else
                request->SetRequestHash(algorithm, std::make_shared<Kiv::Utils::Crypto::Sha256>());
            auto response = client.MakeRequest(request, nullptr, nullptr);
            ASSERT_EQ(response->GetResponseCode(), Kiv::Http::HttpResponseCode::OK)
                << response->GetClientErrorMessage();

            Kiv::Utils::Json::JsonValue report(CloudTest::BodyOf(*response));
            Kiv::Utils::Json::JsonView view = report.View();
            EXPECT_TRUE(view.GetBool("complete"));
            EXPECT_EQ(view.GetInt64("bodyLength"), static_cast<int64_t>(length));
            const std::string trailer =
                view.GetObject("trailers").GetString(std::string("x-nrv-checksum-") + algorithm);
            EXPECT_FALSE(trailer.empty());
            EXPECT_EQ(trailer, view.GetString(algorithm));
        }
    }
}

// A body whose source fails part-way must not reach the peer as if it were whole.
TEST_F(KivChunkedStreamTest, ABodyThatFailsAbortsTheTransfer)
{
    CloudTest::LoopbackFake fake("transport");
    Kiv::Http::CurlHttpClient client(CloudTest::LoopbackConfiguration());
    for (bool chunked : {true, false})
    {
        SCOPED_TRACE(chunked ? "kiv-chunked" : "plain");
        fake.Reset();
        auto request = CloudTest::NewRequest(fake.Url("/upload"), Kiv::Http::HttpMethod::HTTP_PUT);
        request->AddContentBody(std::make_shared<FailingBody>(Pattern(100)));
        if (chunked)
        {
            request->SetHeaderValue("content-encoding", "kiv-chunked");
            request->SetHeaderValue("transfer-encoding", "chunked");
        }
        else
        {
            request->SetHeaderValue("content-length", "200");
        }
        auto response = client.MakeRequest(request, nullptr, nullptr);
        EXPECT_EQ(response->GetClientErrorType(), Kiv::Client::CoreErrors::NETWORK_CONNECTION);
        EXPECT_EQ(response->GetClientErrorMessage().rfind("curlCode: 42, ", 0), 0u)
            << response->GetClientErrorMessage();
        for (const CloudTest::LoggedRequest& logged : fake.Requests())
            EXPECT_EQ(logged.verdict, "incomplete-body");
    }
}
} // namespace kiv_chunked_stream_test
