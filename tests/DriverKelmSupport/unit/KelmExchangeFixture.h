// The token-service fake over HTTPS with the run's shared state, where tests/cloud/mint.py mints the assertions and
// tokens it accepts, and the SDK's HTTP layer started as the driver starts it: what the suites of the identity
// layer's exchanges share, with the exchanges the fake received as form fields and the secret check of the cloud
// fakes over log lines.
#pragma once

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/KelmTestCommon.h"
#include "cloud/LoopbackFake.h"
#include "cloud/TestSupport.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/http/DefaultHttpClientFactory.h"
#include "kiv-sdk-core/utils/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace KelmTest
{
class VrelExchange : public CloudTest::PipelineStartup
{
protected:
    using Form = std::map<std::string, std::string>;

    static CloudTest::LoopbackFake::Options Options(const CloudTest::TemporaryDirectory& in_shared)
    {
        CloudTest::LoopbackFake::Options options;
        options.tls = true;
        options.sharedDirectory = in_shared.Path().string();
        return options;
    }

    void SetUp() override
    {
        PipelineStartup::SetUp();
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
    }
    void TearDown() override
    {
        Kiv::Http::CleanupHttp();
        PipelineStartup::TearDown();
    }

    /// The first line mint.py prints for the command ("saml ..." or "jwt ...") with the run's shared state.
    std::string Mint(const std::string& in_command) const
    {
        const CloudTest::CommandResult minted =
            CloudTest::RunCommand(std::string(CloudTest::Python3()) + " -B " + CloudTest::TestScript("cloud/mint.py") +
                                  " " + in_command + " --shared " + shared.Path().string());
        EXPECT_EQ(0, minted.exitCode);
        return minted.output.substr(0, minted.output.find('\n'));
    }

    /// The settings that send the exchanges to the fake and trust the test CA.
    Ovrin::DriverKelmSupport::KelmConfiguration Settings() const
    {
        Ovrin::DriverKelmSupport::KelmConfiguration config = EmptyConfiguration();
        config.SetVrelEndpointUrl(fake.Url());
        config.SetCaFile(CloudTest::TestCaFile());
        config.SetVrelConnectionTimeout(20000);
        return config;
    }

    /// The requests the fake received, as form fields, with "<verdict>" the fake's judgement, "<signed>" "yes" or
    /// "no" and "<signer>" the signing key's id ("" when unsigned).
    std::vector<Form> Forms() const
    {
        std::vector<Form> forms;
        for (const CloudTest::LoggedRequest& request : fake.Requests())
        {
            Form form;
            std::size_t start = 0;
            while (start <= request.body.size())
            {
                const std::size_t end = std::min(request.body.find('&', start), request.body.size());
                const std::string field = request.body.substr(start, end - start);
                const std::size_t equals = field.find('=');
                form[Kiv::Utils::StringUtils::URLDecode(field.substr(0, equals).c_str())] =
                    Kiv::Utils::StringUtils::URLDecode(field.substr(equals + 1).c_str());
                start = end + 1;
            }
            form["<verdict>"] = request.verdict;
            form["<signed>"] = request.HasHeader("authorization") ? "yes" : "no";
            const std::string authorization =
                request.HasHeader("authorization") ? request.HeaderValues("authorization")[0] : "";
            const std::size_t credential = authorization.find("Credential=");
            form["<signer>"] =
                std::string::npos == credential
                    ? ""
                    : authorization.substr(credential + 11, authorization.find('/', credential) - credential - 11);
            forms.push_back(form);
        }
        return forms;
    }

    /// The exit status of the cloud fakes' secret check (the run's keys, the minted assertions and tokens, the given
    /// secret) over the lines.
    int SecretCheck(const std::vector<std::string>& in_lines, const std::string& in_secret = "") const
    {
        const std::filesystem::path log = logs.Path() / "kelm-debug.log";
        std::ofstream file(log);
        for (const std::string& line : in_lines)
            file << line << "\n";
        file.close();
        return CloudTest::RunCommand(std::string(CloudTest::Python3()) + " -B " +
                                     CloudTest::TestScript("cloud/secretcheck.py") + " --shared " +
                                     shared.Path().string() + (in_secret.empty() ? "" : " --secret " + in_secret) +
                                     " --log " + log.string() + " >/dev/null")
            .exitCode;
    }

    CloudTest::TemporaryDirectory shared;
    CloudTest::TemporaryDirectory logs;
    CloudTest::LoopbackFake fake{"vrel", Options(shared)};
};
} // namespace KelmTest
