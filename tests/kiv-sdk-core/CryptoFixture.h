// Runs a test between InitCrypto and CleanupCrypto with the crypto library started, as SDK start-up does.
#pragma once

#include "kiv-sdk-core/utils/crypto/Factories.h"

#include "kiv-c-cal/cal.h"

#include <gtest/gtest.h>

namespace CloudTest
{
class CryptoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kiv_cal_library_init(kiv_default_allocator());
        Kiv::Utils::Crypto::InitCrypto();
    }
    void TearDown() override
    {
        Kiv::Utils::Crypto::CleanupCrypto();
        kiv_cal_library_clean_up();
    }
};
} // namespace CloudTest
