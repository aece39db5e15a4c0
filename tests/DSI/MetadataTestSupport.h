// A metadata source over rows held in memory for the catalog tests, with its cells (strings, 16- and 32-bit
// integers, NULL, and NULL over the stale bytes of a value) and a record of what it was asked.
#pragma once

#include "DSI/Client/DSIMetadataFilter.h"
#include "DSI/Client/DSIMetadataSource.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlData.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OvrinTest
{
/// One cell of a row.
struct Cell
{
    enum Kind
    {
        Null,      // NULL
        StaleNull, // the text is written first, then the cell is made NULL (its buffer keeps the bytes)
        Text,
        Int16,
        Int32,
        Byte // a BIT cell
    } kind;
    std::wstring text;
    int number;

    static Cell Of(const wchar_t* in_text) { return Cell{Text, in_text, 0}; }
    static Cell Short(int in_value) { return Cell{Int16, L"", in_value}; }
    static Cell Integer(int in_value) { return Cell{Int32, L"", in_value}; }
    static Cell Bit(int in_value) { return Cell{Byte, L"", in_value}; }
    static Cell Nothing() { return Cell{Null, L"", 0}; }
    static Cell NullOver(const wchar_t* in_text) { return Cell{StaleNull, in_text, 0}; }
};

/// Writes the cell into the buffer as a source would.
inline void WriteCell(const Cell& in_cell, Ovrin::Support::SqlData* io_data)
{
    switch (in_cell.kind)
    {
    case Cell::Null:
        io_data->SetNull(true);
        return;
    case Cell::StaleNull:
    case Cell::Text:
        Ovrin::DSI::DSITypeUtilities::OutputWVarCharStringData(Ovrin::Support::ovrin_wstring(in_cell.text.c_str()),
                                                               io_data, 0, -1);
        if (Cell::StaleNull == in_cell.kind)
            io_data->SetNull(true);
        return;
    case Cell::Int16:
    {
        const short value = static_cast<short>(in_cell.number);
        std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
        io_data->SetNull(false);
        return;
    }
    case Cell::Int32:
        std::memcpy(io_data->GetBuffer(), &in_cell.number, sizeof(in_cell.number));
        io_data->SetNull(false);
        return;
    case Cell::Byte:
        io_data->GetBuffer()[0] = static_cast<unsigned char>(in_cell.number);
        io_data->SetNull(false);
        return;
    }
}

/// Rows of cells by tag; a tag a row lacks is NULL. Records the tags asked for and the moves.
class VectorMetadataSource : public Ovrin::DSI::DSIMetadataSource
{
public:
    typedef std::map<Ovrin::DSI::DSIOutputMetadataColumnTag, Cell> Row;

    VectorMetadataSource(const Ovrin::DSI::DSIMetadataRestrictions& in_restrictions, std::vector<Row> in_rows)
        : DSIMetadataSource(in_restrictions), rows(std::move(in_rows))
    {
    }

    void CloseCursor() override { ++closes; }
    bool GetMetadata(Ovrin::DSI::DSIOutputMetadataColumnTag in_tag, Ovrin::Support::SqlData* io_data, std::int64_t,
                     std::int64_t) override
    {
        asked.push_back(in_tag);
        const Row& row = rows.at(current);
        const auto found = row.find(in_tag);
        WriteCell(row.end() == found ? Cell::Nothing() : found->second, io_data);
        return false;
    }
    std::uint64_t GetRowCount() override { return rowCount; }
    void PassdownFilters(std::vector<Ovrin::DSI::DSIMetadataFilter*>& io_filters) override
    {
        if (passdown)
            passdown(io_filters);
    }
    bool Move(Ovrin::DSI::DSIDirection, std::int64_t) override
    {
        ++moves;
        if (started && current < rows.size())
            ++current;
        started = true;
        return current < rows.size();
    }

    const Ovrin::DSI::DSIMetadataRestrictions& Restrictions() const { return m_restrictions; }

    std::vector<Row> rows;
    std::size_t current = 0;
    bool started = false;
    int moves = 0;
    int closes = 0;
    std::uint64_t rowCount = ~std::uint64_t(0);
    std::vector<Ovrin::DSI::DSIOutputMetadataColumnTag> asked;
    std::function<void(std::vector<Ovrin::DSI::DSIMetadataFilter*>&)> passdown;
};
} // namespace OvrinTest
