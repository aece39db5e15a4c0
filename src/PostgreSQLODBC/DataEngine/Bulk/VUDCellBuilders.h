// Cell builders: one cell into one entry of a data-length column segment, pointing into the cell's text or at a
// constant text, never copying.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/VUDColumnarIterators.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "TypedDataWrapper/ColumnSegments.h"

#include <cstring>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A NULL cell gives the NULL length in every builder.
struct CellBuilder
{
    static Support::DataLengthColumn Build(const VUDCell& in_cell)
    {
        Support::DataLengthColumn entry;
        if (!in_cell.isNull)
        {
            entry.data = in_cell.text;
            entry.length = in_cell.length;
        }
        return entry;
    }
};

/// Bool texts as the characters "1" (first character "1" or "t") and "0".
struct BoolAsCharCellBuilder
{
    static Support::DataLengthColumn Build(const VUDCell& in_cell)
    {
        Support::DataLengthColumn entry;
        if (!in_cell.isNull)
        {
            entry.data = VUDServerTextCell::BoolAsCharText(in_cell.text, in_cell.length);
            entry.length = 1;
        }
        return entry;
    }
};

/// Dates (false) and timestamps (true): the server's infinity and -infinity as the latest and earliest values
/// the driver shows; any other text as it stands. Only cells of at least four bytes are compared.
template <bool IsTimestamp> struct DateTimeCellBuilder
{
    static Support::DataLengthColumn Build(const VUDCell& in_cell)
    {
        Support::DataLengthColumn entry;
        if (in_cell.isNull)
            return entry;
        entry.data = in_cell.text;
        entry.length = in_cell.length;
        if (in_cell.length >= 4)
        {
            if (0 == std::memcmp(in_cell.text, "infi", 4))
                SetConstant(entry, IsTimestamp ? VUDServerTextCell::TIMESTAMP_LAST : VUDServerTextCell::DATE_LAST);
            else if (0 == std::memcmp(in_cell.text, "-inf", 4))
                SetConstant(entry, IsTimestamp ? VUDServerTextCell::TIMESTAMP_FIRST : VUDServerTextCell::DATE_FIRST);
        }
        return entry;
    }

private:
    static void SetConstant(Support::DataLengthColumn& io_entry, std::string_view in_text)
    {
        io_entry.data = in_text.data();
        io_entry.length = static_cast<std::int64_t>(in_text.size());
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
