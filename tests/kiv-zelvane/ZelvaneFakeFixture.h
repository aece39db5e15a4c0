// The warehouse fake of one test (management and serverless APIs on one HTTPS endpoint of the test CA), told the
// secrets of a long-term key and of a temporary key with its session token so that it checks every signature, with
// the request pipeline and the HTTP layer started as the SDK starts them and a configuration that sends to it.
#pragma once

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace CloudTest
{
class ZelvaneFakeFixture : public PipelineStartup
{
protected:
    static constexpr char STATIC_KEY_ID[] = "AKIDFAKEZELVANE"; // a long-term key
    static constexpr char STATIC_SECRET[] = "fake-zelvane-secret";
    static constexpr char TEMPORARY_KEY_ID[] = "ASIAFAKEZELVANE"; // a temporary key with its session token
    static constexpr char TEMPORARY_SECRET[] = "fake-zelvane-temporary-secret";
    static constexpr char SESSION_TOKEN[] = "fake-zelvane-session-token";

    void SetUp() override
    {
        PipelineStartup::SetUp();
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
        fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + STATIC_KEY_ID + "\":\"" + STATIC_SECRET +
                     "\",\"" + TEMPORARY_KEY_ID + "\":{\"secret\":\"" + TEMPORARY_SECRET + "\",\"token\":\"" +
                     SESSION_TOKEN + "\"}}}");
        config = LoopbackConfiguration();
        config.region = "kv-central-1";
        config.endpointOverride = fake.Url();
        config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(2, 1);
    }
    void TearDown() override
    {
        Kiv::Http::CleanupHttp();
        PipelineStartup::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(sharedDirectory, ignored);
    }

    /// The fake's verdicts, in order.
    std::vector<std::string> Verdicts() const
    {
        std::vector<std::string> verdicts;
        for (const auto& request : fake.Requests())
            verdicts.push_back(request.verdict);
        return verdicts;
    }

    /// The database credentials the fake issued, in order (its shared state's issued.jsonl).
    std::vector<Kiv::Utils::Json::JsonValue> Issued() const
    {
        std::vector<Kiv::Utils::Json::JsonValue> issued;
        std::ifstream file(sharedDirectory + "/issued.jsonl");
        for (std::string line; std::getline(file, line);)
            issued.emplace_back(line);
        return issued;
    }

    static std::string MakeSharedDirectory()
    {
        char pattern[] = "/tmp/zelvane-shared.XXXXXX";
        return mkdtemp(pattern) != nullptr ? pattern : "";
    }

    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> staticKeys =
        std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(STATIC_KEY_ID, STATIC_SECRET, "");
    std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> temporaryKeys =
        std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(TEMPORARY_KEY_ID, TEMPORARY_SECRET, SESSION_TOKEN);
    std::string sharedDirectory = MakeSharedDirectory();
    LoopbackFake fake{"zelvane", LoopbackFake::Options{.tls = true, .sharedDirectory = sharedDirectory}};
    Kiv::Client::ClientConfiguration config;
};
} // namespace CloudTest
