// A test fixture that installs the process-wide SQL and C type utilities the typed-data classes consult, and takes
// them down after each test.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <gtest/gtest.h>

namespace OvrinTest
{
class TypeUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace Ovrin::Support;
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    }
    void TearDown() override
    {
        using namespace Ovrin::Support;
        SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
    }
};
} // namespace OvrinTest
