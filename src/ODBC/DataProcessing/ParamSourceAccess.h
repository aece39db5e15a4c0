// ParamSourceAccess: the table of which parameter-source operation each kind of source allows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// The kinds of parameter source, the columns of the table.
enum ParamSourceKind : std::uint8_t
{
    PARAM_SOURCE_AUTO_POPULATE = 0,  // describing parameters after a prepare or before an execution
    PARAM_SOURCE_EXECUTE_INPUT = 1,  // an input value at execution
    PARAM_SOURCE_EXECUTE_OUTPUT = 2, // an output value at execution
    PARAM_SOURCE_PUSH = 3,           // a value pushed in parts
    PARAM_SOURCE_KIND_COUNT = 4
};

/// How a kind treats an operation.
enum ParamSourceRule : std::uint8_t
{
    PARAM_SOURCE_ALLOW,
    PARAM_SOURCE_DENY_POPULATE,
    PARAM_SOURCE_DENY_PUSH_STATUS,
    PARAM_SOURCE_DENY_SET,
    PARAM_SOURCE_DENY_READ_OUTPUT,
    PARAM_SOURCE_DENY_WRITE_INPUT
};

/// The operations, the rows of the table.
enum ParamSourceOp : std::uint8_t
{
#define PARAM_SOURCE_OP(NAME, AUTO_POPULATE, EXECUTE_INPUT, EXECUTE_OUTPUT, PUSH) PARAM_SOURCE_OP_##NAME,
#include "ODBC/DataProcessing/ParamSourceAccess.def"
    PARAM_SOURCE_OP_COUNT
};

struct ParamSourceAccessRow
{
    const char* name;                               // the operation
    ParamSourceRule rules[PARAM_SOURCE_KIND_COUNT]; // by ParamSourceKind
};

inline constexpr ParamSourceAccessRow PARAM_SOURCE_ACCESS[] = {
#define PARAM_SOURCE_OP(NAME, AUTO_POPULATE, EXECUTE_INPUT, EXECUTE_OUTPUT, PUSH)                                      \
    {#NAME,                                                                                                            \
     {PARAM_SOURCE_##AUTO_POPULATE, PARAM_SOURCE_##EXECUTE_INPUT, PARAM_SOURCE_##EXECUTE_OUTPUT,                       \
      PARAM_SOURCE_##PUSH}},
#include "ODBC/DataProcessing/ParamSourceAccess.def"
};
static_assert(PARAM_SOURCE_OP_COUNT == sizeof(PARAM_SOURCE_ACCESS) / sizeof(PARAM_SOURCE_ACCESS[0]),
              "one row per operation");
static_assert(39 == PARAM_SOURCE_OP_COUNT, "the operations of IParameterSource");
} // namespace ODBC
} // namespace Ovrin
