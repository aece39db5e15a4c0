// What every suite of the identity layer shares: the text of a raised connection error, a concrete plug-in over the
// plug-in base, a credentials record that records its setters, and a function run on a thread with a small stack.
#pragma once

#include "DriverKelmSupport/Core/KelmCredentials.h"
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KelmTest
{
/// The one parameter of the connection error the body raises ("<no error>" when it raises none); the error must be
/// the layer's: SQLSTATE 08S01, component 860, key KelmConnectionError.
inline std::string ConnectionErrorOf(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        EXPECT_STREQ("08S01", e.GetCustomState().c_str());
        EXPECT_EQ(860, e.GetComponentId());
        EXPECT_EQ("KelmConnectionError", e.GetMessageKeyOrText().GetAsUTF8());
        if (e.GetMessageParams().size() != 1)
            return "<" + std::to_string(e.GetMessageParams().size()) + " parameters>";
        return e.GetMessageParams()[0].GetAsUTF8();
    }
    return "<no error>";
}

/// Runs the body on a new thread with a stack of the given size and waits for it; an exception the body raises is
/// raised again here.
inline void RunOnSmallStack(std::size_t in_stackBytes, const std::function<void()>& in_body)
{
    struct Job
    {
        const std::function<void()>* body;
        std::exception_ptr error;
    } job{&in_body, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, in_stackBytes);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* in_job) -> void*
        {
            Job* job = static_cast<Job*>(in_job);
            try
            {
                (*job->body)();
            }
            catch (...)
            {
                job->error = std::current_exception();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(0, created);
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}

/// A concrete plug-in: its constructor fills the argument map as every plug-in's does, its login and checks do
/// nothing, and the protected parts are open to the tests.
class TestPlugin : public Ovrin::DriverKelmSupport::KelmPluginCredentialsProvider
{
public:
    explicit TestPlugin(const Ovrin::DriverKelmSupport::KelmConfiguration& in_config,
                        Ovrin::Support::ILogger* in_log = nullptr,
                        const std::map<std::string, std::string>& in_arguments = {})
        : KelmPluginCredentialsProvider(in_log, in_config, in_arguments)
    {
        InitArgumentsMap();
    }

    Kiv::Auth::KIVCredentials GetKIVCredentials() override { return Kiv::Auth::KIVCredentials(); }
    void ValidateArgumentsMap() override {}

    std::map<std::string, std::string>& Arguments() { return m_argsMap; }
    const std::string& GroupsFilter() const { return m_dbGroupsFilter; }
    Ovrin::DriverKelmSupport::KelmCredentials& Cache() { return m_cachedCredentials; }

    using KelmPluginCredentialsProvider::MakeHttpClientConfig;
    using KelmPluginCredentialsProvider::SignInThroughBrowser;
};

/// A record whose setters note each call ("SetDbUser(u)", "SetForceLowercase(1)") before storing.
class RecordingCredentials : public Ovrin::DriverKelmSupport::KelmCredentials
{
public:
    RecordingCredentials() : KelmCredentials("", "", "") {}

    std::vector<std::string> calls;

    void SetDbUser(const std::string& in_dbUser) override
    {
        calls.push_back("SetDbUser(" + in_dbUser + ")");
        KelmCredentials::SetDbUser(in_dbUser);
    }
    void SetDbGroups(const std::string& in_dbGroups) override
    {
        calls.push_back("SetDbGroups(" + in_dbGroups + ")");
        KelmCredentials::SetDbGroups(in_dbGroups);
    }
    void SetForceLowercase(bool in_value) override
    {
        calls.push_back("SetForceLowercase(" + std::to_string(in_value) + ")");
        KelmCredentials::SetForceLowercase(in_value);
    }
    void SetAutoCreate(bool in_value) override
    {
        calls.push_back("SetAutoCreate(" + std::to_string(in_value) + ")");
        KelmCredentials::SetAutoCreate(in_value);
    }
};

inline Ovrin::DriverKelmSupport::KelmConfiguration EmptyConfiguration()
{
    return Ovrin::DriverKelmSupport::KelmConfiguration(Ovrin::DriverKelmSupport::KelmCredentials("", "", ""));
}
} // namespace KelmTest
