// What the token-service client tests share: the scripted HTTP client with the real signer, recording telemetry, a
// configuration of short time-outs that sends to an override, and a gate that holds a call at a chosen point.
#pragma once

#include "kiv-vrel/VrelClient.h"

#include "kiv-sdk-core/GeneratedClientChecks.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace VrelClientTestHelpers
{
inline constexpr char kAssumeRoleAnswer[] =
    "<AssumeRoleResponse><AssumeRoleResult><Credentials><AccessKeyId>AKID2</AccessKeyId>"
    "<SecretAccessKey>S2</SecretAccessKey><SessionToken>T2</SessionToken>"
    "<Expiration>2030-01-01T00:00:00Z</Expiration></Credentials></AssumeRoleResult>"
    "<ResponseMetadata><RequestId>rid</RequestId></ResponseMetadata></AssumeRoleResponse>";

inline std::string ErrorDocument(const std::string& code)
{
    return "<ErrorResponse><Error><Type>Sender</Type><Code>" + code +
           "</Code><Message>m</Message></Error>"
           "<RequestId>r</RequestId></ErrorResponse>";
}

/// Holds the first armed caller until released.
class Gate
{
public:
    /// Blocks the first caller after Arm until Release.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_armed || m_entered)
            return;
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    void Arm()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_armed = true;
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_entered = false;
    bool m_released = false;
};

/// A recording meter provider whose GetMeter passes the gate first: it keeps a call between its admission and its
/// endpoint resolution.
class GateMeterProvider : public CloudTest::RecordingMeterProvider
{
public:
    GateMeterProvider(std::shared_ptr<CloudTest::TelemetryRecord> record, std::shared_ptr<Gate> gate)
        : RecordingMeterProvider(std::move(record)), m_gate(std::move(gate))
    {
    }
    std::shared_ptr<tamsel::components::tracing::Meter>
    GetMeter(std::string scope, tamsel::components::tracing::Attributes attributes) override
    {
        m_gate->Pass();
        return RecordingMeterProvider::GetMeter(std::move(scope), std::move(attributes));
    }

private:
    std::shared_ptr<Gate> m_gate;
};
} // namespace VrelClientTestHelpers

class VrelClientTest : public CloudTest::ScriptedClientTest
{
protected:
    std::unique_ptr<Kiv::Vrel::VrelClient> MakeClient()
    {
        return std::make_unique<Kiv::Vrel::VrelClient>(credentials, config);
    }
    Kiv::Vrel::Model::AssumeRoleRequest RoleRequest()
    {
        Kiv::Vrel::Model::AssumeRoleRequest request;
        request.SetRoleQox("r1");
        request.SetRoleSessionName("odbc-s");
        return request;
    }
};
