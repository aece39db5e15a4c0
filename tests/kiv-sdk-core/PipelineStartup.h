// The start steps the request pipeline needs, run in the SDK's start-up order for one test: the core error table, the
// runtime libraries the rule engine and the signer use, the crypto factories and the component registry; torn down
// in reverse.
#pragma once

#include "kiv-c-cal/cal.h"
#include "kiv-c-common/allocator.h"
#include "kiv-c-sdkutils/sdkutils.h"
#include "kiv-crt/Allocator.h"
#include "kiv-crt/Internal/ApiAllocatorSetter.h"
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/utils/ComponentRegistry.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"

#include <gtest/gtest.h>

namespace CloudTest
{
class PipelineStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An earlier test of the same process may have ended the SDK, which leaves the wrappers without an
        // allocator: start from the one a fresh process has.
        if (Kiv::Crt::ApiAllocator() == nullptr)
            Kiv::Crt::Internal::SetApiAllocator(kiv_default_allocator());
        Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper();
        kiv_sdkutils_library_init(kiv_default_allocator());
        kiv_cal_library_init(kiv_default_allocator());
        Kiv::Utils::Crypto::InitCrypto();
        Kiv::Utils::ComponentRegistry::InitComponentRegistry();
    }
    void TearDown() override
    {
        Kiv::Utils::ComponentRegistry::TerminateAllComponents();
        Kiv::Utils::ComponentRegistry::ShutdownComponentRegistry();
        Kiv::Utils::Crypto::CleanupCrypto();
        kiv_cal_library_clean_up();
        kiv_sdkutils_library_clean_up();
        Kiv::Client::CoreErrorsMapper::CleanupCoreErrorsMapper();
    }
};
} // namespace CloudTest
