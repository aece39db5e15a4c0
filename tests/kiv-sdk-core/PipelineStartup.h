// The start steps the request pipeline needs, run in the SDK's start-up order for one test: the core error table, the
// runtime libraries the rule engine and the signer use, and the crypto factories; torn down in reverse.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-sdkutils/sdkutils.h"
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"

#include <gtest/gtest.h>

namespace CloudTest
{
class PipelineStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kiv::Client::CoreErrorsMapper::InitCoreErrorsMapper();
        kiv_sdkutils_library_init(kiv_default_allocator());
        Kiv::Utils::Crypto::InitCrypto();
    }
    void TearDown() override
    {
        Kiv::Utils::Crypto::CleanupCrypto();
        kiv_sdkutils_library_clean_up();
        Kiv::Client::CoreErrorsMapper::CleanupCoreErrorsMapper();
    }
};
} // namespace CloudTest
