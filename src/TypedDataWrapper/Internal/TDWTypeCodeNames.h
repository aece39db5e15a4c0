// The enumerator name of each type code, as contract checks name the type they expect.
#pragma once

#include "TypedDataWrapper/TDWType.h"

namespace Ovrin
{
namespace Support
{
namespace Internal
{
inline constexpr const char* TDW_TYPE_CODE_NAMES[TDW_TYPE_COUNT] = {
#define TDW_C_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, IMAGE, IMAGE_SIZE) #NAME,
#define TDW_UNSET_ROW(VALUE, ODBC_CODE, DISPLAY_NAME) "TDW_TYPE_UNSET",
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE) #NAME,
#include "TypedDataWrapper/TDWTypes.def"
};
} // namespace Internal
} // namespace Support
} // namespace Ovrin
