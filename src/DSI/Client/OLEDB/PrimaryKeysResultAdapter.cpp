// PrimaryKeysResultAdapter: ORDINAL (column 6) described as an unsigned integer; no value is converted.
#include "DSI/Client/OLEDB/PrimaryKeysResultAdapter.h"

#include <sqlext.h>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr SchemaColumnReplacement PRIMARY_KEYS_REPLACEMENTS[] = {{6, "ORDINAL", SQL_INTEGER, true, false}};
}

PrimaryKeysResultAdapter::~PrimaryKeysResultAdapter() = default;

void PrimaryKeysResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), PRIMARY_KEYS_REPLACEMENTS, std::size(PRIMARY_KEYS_REPLACEMENTS), {}, Conversions());
}
} // namespace DSI
} // namespace Ovrin
