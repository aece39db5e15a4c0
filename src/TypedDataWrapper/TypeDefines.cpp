// The typed-data constants, built at library load.
#include "TypedDataWrapper/TypeDefines.h"

namespace Ovrin
{
namespace Support
{
const ovrin_wstring POS_INF_WSTR("INFINITY");
const ovrin_wstring NEG_INF_WSTR("-INFINITY");
const ovrin_wstring NAN_WSTR("NaN");
const ovrin_wstring EMPTY_WSTR("");
const ovrin_wstring SINGLE_QUOTE_WSTR("'");
const ovrin_wstring BINARY_LITERAL_PREFIX_WSTR("0x");

#define TYPE_NAME(CONSTANT, TEXT) const ovrin_wstring CONSTANT(TEXT);
#define LOCAL_TYPE_NAME(CONSTANT, TEXT) const ovrin_wstring CONSTANT(TEXT);
#include "TypedDataWrapper/TypeNames.def"
} // namespace Support
} // namespace Ovrin
