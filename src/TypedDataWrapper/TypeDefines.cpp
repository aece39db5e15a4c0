// The typed-data constants, built at library load.
#include "TypedDataWrapper/TypeDefines.h"

namespace Ovrin
{
namespace Support
{
// Constants (ovrin_wstring::Constant): the descriptions that copy them share their texts.
const ovrin_wstring POS_INF_WSTR = ovrin_wstring::Constant("INFINITY");
const ovrin_wstring NEG_INF_WSTR = ovrin_wstring::Constant("-INFINITY");
const ovrin_wstring NAN_WSTR = ovrin_wstring::Constant("NaN");
const ovrin_wstring EMPTY_WSTR = ovrin_wstring::Constant("");
const ovrin_wstring SINGLE_QUOTE_WSTR = ovrin_wstring::Constant("'");
const ovrin_wstring BINARY_LITERAL_PREFIX_WSTR = ovrin_wstring::Constant("0x");

#define TYPE_NAME(CONSTANT, TEXT) const ovrin_wstring CONSTANT = ovrin_wstring::Constant(TEXT);
#define LOCAL_TYPE_NAME(CONSTANT, TEXT) const ovrin_wstring CONSTANT = ovrin_wstring::Constant(TEXT);
#include "TypedDataWrapper/TypeNames.def"
} // namespace Support
} // namespace Ovrin
