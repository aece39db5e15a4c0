// A test fixture that holds the process platform for the duration of each test.
#pragma once

#include "Support/PlatformAbstraction/Platform.h"

#include <gtest/gtest.h>

namespace OvrinTest
{
class WithPlatform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_platform = Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
    }
    void TearDown() override { Ovrin::Support::Platform::UninitializePlatform(); }

    Ovrin::Support::Platform* m_platform = nullptr;
};
} // namespace OvrinTest
