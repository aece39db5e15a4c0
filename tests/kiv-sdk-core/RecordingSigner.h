// A signer for the cloud unit tests: records what it was asked to sign, answers with a scripted result, and
// optionally marks each request it signs with an "authorization" header of a fixed value.
#pragma once

#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/http/HttpRequest.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CloudTest
{
class RecordingSigner : public Kiv::Client::KIVAuthSigner
{
public:
    struct Signing
    {
        bool presign = false;
        std::string region;      // "" for a null region (the signer's own)
        std::string serviceName; // "" for a null service name
        bool signBody = true;
        long long expirationInSeconds = 0;
        std::string uri;
        Kiv::Http::HeaderValueCollection headers; // as the request stood before signing
    };

    explicit RecordingSigner(std::string name = Kiv::Auth::SIGKIV4_SIGNER, bool result = true)
        : m_name(std::move(name)), m_result(result)
    {
    }

    using KIVAuthSigner::SignRequest;
    bool SignRequest(Kiv::Http::HttpRequest& request) const override
    {
        return SignRequest(request, nullptr, nullptr, true);
    }
    bool SignRequest(Kiv::Http::HttpRequest& request, const char* region, const char* serviceName,
                     bool signBody) const override
    {
        return Record(request, false, region, serviceName, signBody, 0);
    }
    bool PresignRequest(Kiv::Http::HttpRequest& request, long long expirationInSeconds) const override
    {
        return PresignRequest(request, nullptr, nullptr, expirationInSeconds);
    }
    bool PresignRequest(Kiv::Http::HttpRequest& request, const char* region,
                        long long expirationInSeconds) const override
    {
        return PresignRequest(request, region, nullptr, expirationInSeconds);
    }
    bool PresignRequest(Kiv::Http::HttpRequest& request, const char* region, const char* serviceName,
                        long long expirationInSeconds) const override
    {
        return Record(request, true, region, serviceName, false, expirationInSeconds);
    }
    const char* GetName() const override { return m_name.c_str(); }

    void SetResult(bool result)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_result = result;
    }
    /// With a value, every successful signing sets "authorization" to it.
    void SetAuthorizationMark(std::string value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_authorizationMark = std::move(value);
    }
    std::vector<Signing> Signings() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_signings;
    }

private:
    bool Record(Kiv::Http::HttpRequest& request, bool presign, const char* region, const char* serviceName,
                bool signBody, long long expirationInSeconds) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_signings.push_back(Signing{presign, region ? region : "", serviceName ? serviceName : "", signBody,
                                     expirationInSeconds, request.GetUri().GetURIString(true), request.GetHeaders()});
        if (m_result && !presign && !m_authorizationMark.empty())
            request.SetHeaderValue("authorization", m_authorizationMark);
        return m_result;
    }

    const std::string m_name;
    mutable std::mutex m_lock;
    bool m_result;
    std::string m_authorizationMark;
    mutable std::vector<Signing> m_signings;
};
} // namespace CloudTest
