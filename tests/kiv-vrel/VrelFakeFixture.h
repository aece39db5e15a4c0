// The token-service fake of one test, told the secret of one access key so that it checks every signature, with the
// request pipeline and the HTTP layer started as the SDK starts them and a client configuration that sends to it.
#pragma once

#include "kiv-vrel/model/AssumeRoleRequest.h"

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CloudTest
{
class VrelFakeFixture : public PipelineStartup
{
protected:
    static constexpr char ACCESS_KEY_ID[] = "AKIDFAKEVREL"; // the key whose secret the fake knows
    static constexpr char SECRET[] = "fake-vrel-secret";

    void SetUp() override
    {
        PipelineStartup::SetUp();
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
        fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + ACCESS_KEY_ID + "\":\"" + SECRET + "\"}}");
        config = LoopbackConfiguration();
        config.region = "kv-east-1";
        config.endpointOverride = fake.Url();
        config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(2, 1);
    }
    void TearDown() override
    {
        Kiv::Http::CleanupHttp();
        PipelineStartup::TearDown();
    }

    static Kiv::Vrel::Model::AssumeRoleRequest RoleRequest()
    {
        Kiv::Vrel::Model::AssumeRoleRequest request;
        request.SetRoleQox("qox:kiv:role/odbc");
        request.SetRoleSessionName("odbc-s");
        return request;
    }

    LoopbackFake fake{"vrel"};
    Kiv::Client::ClientConfiguration config;
};
} // namespace CloudTest
