// ProceduresResultAdapter: PROCEDURE_TYPE (column 3) plus 1.
#include "DSI/Client/OLEDB/ProceduresResultAdapter.h"

#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::uint16_t PROCEDURES_PROCEDURE_TYPE_COLUMN = 3;
}

ProceduresResultAdapter::~ProceduresResultAdapter() = default;

bool ProceduresResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset, long in_maxSize)
{
    if (PROCEDURES_PROCEDURE_TYPE_COLUMN != in_column)
        return RetrieveUnconverted(in_column, io_data, in_offset, in_maxSize);
    const SqlData* const value = ReadWhole(in_column);
    if (!value)
    {
        io_data->SetNull(true);
        return false;
    }
    const std::uint16_t type = static_cast<std::uint16_t>(static_cast<std::uint16_t>(Int16Of(*value)) + 1);
    SetFixedValue(io_data, &type, sizeof(type));
    return false;
}

void ProceduresResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    Adopt(std::move(in_result), nullptr, 0, {PROCEDURES_PROCEDURE_TYPE_COLUMN}, Conversions());
}
} // namespace DSI
} // namespace Ovrin
