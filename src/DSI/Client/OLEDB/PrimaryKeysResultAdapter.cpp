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

void PrimaryKeysResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    m_result->SetDataNeeded(in_column, in_dataNeeded);
}

bool PrimaryKeysResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset, long in_maxSize)
{
    return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
}

void PrimaryKeysResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), PRIMARY_KEYS_REPLACEMENTS, std::size(PRIMARY_KEYS_REPLACEMENTS), {});
}
} // namespace DSI
} // namespace Ovrin
