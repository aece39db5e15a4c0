// What the signing tests over the wire share: the signing fixture with the HTTP layer started as the SDK starts it
// (curl's global state, the default factory) and stopped afterwards.
#pragma once

#include "kiv-sdk-core/signing/SignerStages.h"

#include "kiv-sdk-core/HttpLayerFixture.h"

namespace SdkSigningTest
{
class WireSigningFixture : public SigningFixture
{
protected:
    void SetUp() override
    {
        SigningFixture::SetUp();
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
    }
    void TearDown() override
    {
        Kiv::Http::CleanupHttp();
        SigningFixture::TearDown();
    }
};
} // namespace SdkSigningTest
