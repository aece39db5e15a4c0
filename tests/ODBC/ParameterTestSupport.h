// Test support of the parameter suites: a parameter described in the IPD as SQLBindParameter describes it.
#pragma once

#include "ODBC/Descriptor/ImplParamDescriptor.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>

namespace ParameterTestSupport
{
/// Parameter p's SQL type, column size (0: none) and parameter type.
inline void Describe(Ovrin::ODBC::ImplParamDescriptor& io_ipd, unsigned short in_param, short in_sqlType,
                     std::uint64_t in_columnSize, short in_paramType)
{
    ASSERT_EQ(SQL_SUCCESS, io_ipd.SQLSetDescFieldW(in_param, SQL_DESC_CONCISE_TYPE,
                                                   reinterpret_cast<void*>(std::intptr_t{in_sqlType}), 0));
    if (in_columnSize)
    {
        ASSERT_EQ(SQL_SUCCESS,
                  io_ipd.SQLSetDescFieldW(in_param, SQL_DESC_LENGTH, reinterpret_cast<void*>(in_columnSize), 0));
    }
    ASSERT_EQ(SQL_SUCCESS, io_ipd.SQLSetDescFieldW(in_param, SQL_DESC_PARAMETER_TYPE,
                                                   reinterpret_cast<void*>(std::intptr_t{in_paramType}), 0));
}
} // namespace ParameterTestSupport
