// The result columns and rows of the in-memory test driver: the description of a column in the command language,
// the cells of stored and generated rows, and the generated values (cheap: written into the caller's buffer).
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}
namespace DSI
{
class DSIResultSetColumns;
class IConnection;
} // namespace DSI

namespace MemoryDriver
{
/// A column as the command language describes it.
struct MemColumnSpec
{
    std::string name;         // UTF-8
    std::int16_t sqlType = 0; // the ODBC SQL type code
    bool isUnsigned = false;
    std::uint64_t length = 0;                                 // characters or bytes of character and binary types
    std::int16_t precision = 0;                               // digits; fraction digits of times and second intervals
    std::int16_t scale = 0;                                   // exact numerics
    Support::EncodingType valueEncoding = Support::ENC_UTF_8; // the bytes of character cells as the driver holds them
    bool nullable = true;
    bool everyThirdNull = false; // generated rows: rows 3, 6, 9, ... are NULL
};

/// The type of that name (MemColumnTypes.def, any letter case) with its default attributes; false for no such type.
bool FindColumnType(const std::string& in_name, MemColumnSpec& out_spec);

/// The column's type description made by the connection's factory, with the column's length, precision and scale.
Support::AutoPtr<Support::SqlTypeMetadata> MakeColumnMetadata(DSI::IConnection& in_connection,
                                                              const MemColumnSpec& in_spec);

/// A result's column list (owning its columns) for the specs.
std::unique_ptr<DSI::DSIResultSetColumns> MakeColumns(DSI::IConnection& in_connection,
                                                      const std::vector<MemColumnSpec>& in_specs);

/// One cell: its bytes (character cells in the column's value encoding, fixed-size cells as the value's image), or
/// null data for NULL.
struct MemCell
{
    const unsigned char* data = nullptr;
    std::uint64_t length = 0;
};

/// Enough for every generated value but padded character and binary values longer than this (the largest value
/// image, an exact numeric, takes 68 bytes).
constexpr std::size_t MEM_SCRATCH_BYTES = 128;

/// The rows of a result set. Read by the fetching thread only (workers receive finished segments).
class MemRows
{
public:
    virtual ~MemRows();
    virtual std::uint64_t GetRowCount() const = 0;

    /// The bytes a generated cell of the column needs (0 when cells are stored).
    virtual std::size_t GetScratchCapacity(std::uint16_t in_column) const = 0;

    /// The cell of a row (from 0); a generated cell is written into io_scratch (room for GetScratchCapacity bytes),
    /// which the caller keeps while it uses the cell.
    virtual MemCell GetCell(std::uint64_t in_row, std::uint16_t in_column, unsigned char* io_scratch) const = 0;
};

/// Rows held as bytes: fixtures and the parameters an execution echoes.
class MemTable : public MemRows
{
public:
    std::vector<MemColumnSpec> columns;
    std::vector<std::vector<std::optional<std::string>>> rows; // rows[row][column]; nullopt is NULL

    ~MemTable() override;
    std::uint64_t GetRowCount() const override { return rows.size(); }
    std::size_t GetScratchCapacity(std::uint16_t) const override { return 0; }
    MemCell GetCell(std::uint64_t in_row, std::uint16_t in_column, unsigned char* io_scratch) const override;
};

/// ROWS <n>: values made from the row and column numbers, never stored.
class MemGeneratedRows : public MemRows
{
public:
    /// in_types: the typed-data codes of the columns' descriptions.
    MemGeneratedRows(std::vector<MemColumnSpec> in_columns, std::vector<Support::TDWType> in_types,
                     std::uint64_t in_rowCount);
    ~MemGeneratedRows() override;
    std::uint64_t GetRowCount() const override { return m_rowCount; }
    std::size_t GetScratchCapacity(std::uint16_t in_column) const override;
    MemCell GetCell(std::uint64_t in_row, std::uint16_t in_column, unsigned char* io_scratch) const override;

private:
    std::vector<MemColumnSpec> m_columns;
    std::vector<Support::TDWType> m_types;
    std::uint64_t m_rowCount;
};

/// Writes the generated value of row in_row (from 1) of a column of type in_type into out_buffer (room for
/// MEM_SCRATCH_BYTES, or for the padded length of CHAR, WCHAR and BINARY columns) and returns its bytes. Character
/// values are in the column's value encoding (UTF-8 or UTF-16LE).
std::uint64_t WriteGeneratedValue(const MemColumnSpec& in_spec, Support::TDWType in_type, std::uint64_t in_row,
                                  unsigned char* out_buffer);

/// The bytes WriteGeneratedValue may write for the column.
std::size_t GeneratedValueCapacity(const MemColumnSpec& in_spec);
} // namespace MemoryDriver
} // namespace Ovrin
