// IResult: the default operations.
#include "DSI/Client/IResult.h"

#include "DSI/Client/ExecutedSQLInfo.h"
#include "Support/Assertions.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/NumberCast.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlData.h"

#include <limits>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

IResult::~IResult() = default;

bool IResult::RetrieveData(std::uint16_t, SqlData*, long, long)
{
    OVRIN_ASSERT_MSG(false, "%s", "Not implemented!");
    return false;
}

long IResult::RetrieveData(std::uint16_t in_column, SqlData& io_data, std::uint64_t in_offset, long in_maxSize)
{
    const long offset = OVRIN_NUMBER_CAST_THROW(long, in_offset);
    if (RetrieveData(in_column, &io_data, offset, in_maxSize))
        return RETRIEVE_NO_TOTAL;
    return io_data.IsNull() ? 0 : static_cast<long>(io_data.GetLength());
}

std::uint64_t IResult::GetRowCount()
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR),
                                          std::vector<ovrin_wstring>{ovrin_wstring(L"GetRowCount")}));
}

bool IResult::GetRowCount(std::uint64_t& out_rowCount)
{
    if (!HasRowCount())
        return false;
    const std::uint64_t count = GetRowCount();
    if (ROW_COUNT_UNKNOWN == count)
        return false;
    out_rowCount = count;
    return true;
}

const ExecutedSQLInfo& IResult::GetExecutedSQLInfo() const
{
    return ExecutedSQLInfo::UNKNOWN_STATEMENT;
}
} // namespace DSI
} // namespace Ovrin
