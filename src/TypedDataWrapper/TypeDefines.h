// The typed-data constants: infinity and NaN texts, literal affixes, SQL type names and local type names.
#pragma once

#include "Support/SpecialValueStrings.h"
#include "Support/ovrin_wstring.h"

#include <string>

namespace Ovrin
{
namespace Support
{
// Built when the library loads and never changed afterwards. The 8-bit texts of the special values
// (POS_INF_STR, NEG_INF_STR, NAN_STR) come from the support runtime, whose number conversions write them.
extern const ovrin_wstring POS_INF_WSTR;               // "INFINITY"
extern const ovrin_wstring NEG_INF_WSTR;               // "-INFINITY"
extern const ovrin_wstring NAN_WSTR;                   // "NaN"
extern const ovrin_wstring EMPTY_WSTR;                 // empty, not NULL
extern const ovrin_wstring SINGLE_QUOTE_WSTR;          // "'"
extern const ovrin_wstring BINARY_LITERAL_PREFIX_WSTR; // "0x"

#define TYPE_NAME(CONSTANT, TEXT) extern const ovrin_wstring CONSTANT;
#define LOCAL_TYPE_NAME(CONSTANT, TEXT) extern const ovrin_wstring CONSTANT;
#include "TypedDataWrapper/TypeNames.def"
} // namespace Support
} // namespace Ovrin
