// VUDResultColumns: the column descriptions of a protocol result, mapped from the server's row description, and the
// cache through which the results of one prepared statement's executions share them while the server describes
// the columns alike.
#pragma once

#include "DSI/Client/DSIResultSetColumns.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TypedDataWrapper/TDWType.h"
#include "libpq/pq_fe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace PostgreSQLODBC
{
class VUDClient;

/// Made once and then only read (catalog results upper-case their own names first), so that results may share it.
class VUDResultColumns
{
public:
    /// One column.
    struct Column
    {
        DSI::DSIColumnMetadata* metadata; // owned by the list
        Support::TDWType type;            // of the column's SQL type metadata
        std::int32_t format;              // 0 text, 1 binary
        Oid oid;                          // the server's whole type
    };

    /// The digits each column's description holds (VUDColumnTypes::Describe), by column: for a numeric without a
    /// declared precision the widest of the result's values when in_rowsArrived (every row is in the protocol
    /// result), else those of any value; none for the other columns, and an empty list (nothing allocated) when no
    /// column is such a numeric. Read once per result: a whole result's rows are scanned.
    typedef std::vector<VUDColumnTypes::NumericDigits> ValueDigits;
    static ValueDigits DigitsOf(const pg_result* in_result, bool in_rowsArrived);
    /// The digits of column in_column in a list of DigitsOf.
    static VUDColumnTypes::NumericDigits DigitsAt(const ValueDigits& in_digits, int in_column)
    {
        return in_digits.empty() ? VUDColumnTypes::NumericDigits() : in_digits[static_cast<std::size_t>(in_column)];
    }

    /// The descriptions of the result's columns (none without a row description), the server's types mapped with
    /// the client's settings in ODBC 3 or ODBC 2 terms, sized by in_digits (DigitsOf). Failures of the mapping
    /// propagate.
    VUDResultColumns(VUDClient& in_client, const pg_result* in_result, bool in_odbc3, const ValueDigits& in_digits);
    /// No column (a result without rows).
    VUDResultColumns() = default;
    ~VUDResultColumns();
    VUDResultColumns(const VUDResultColumns&) = delete;
    VUDResultColumns& operator=(const VUDResultColumns&) = delete;

    DSI::DSIResultSetColumns& GetList() { return m_list; }
    std::uint16_t GetCount() const { return static_cast<std::uint16_t>(m_columns.size()); }
    const Column& operator[](std::uint16_t in_column) const { return m_columns[in_column]; }
    /// A bytea, geometry, geography or varbyte column is present.
    bool HasBinaryColumn() const { return m_hasBinaryColumn; }

    /// Upper-cases every column's name and label (US rules, whatever the process locale).
    void ConvertNamesToUpperCase();

    /// Everything the descriptions are made from, as bytes: the row description's fields (names, table and column
    /// numbers, types, modifiers, formats and, with the extended protocol, nullability, auto-increment and the
    /// base names), the sizes the values give, the protocol version and the ODBC version. Equal bytes give equal
    /// descriptions.
    static void DescribeKey(VUDClient& in_client, const pg_result* in_result, bool in_odbc3,
                            const ValueDigits& in_digits, std::string& out_key);

private:
    DSI::DSIResultSetColumns m_list{true};
    std::vector<Column> m_columns;
    bool m_hasBinaryColumn = false;
};

/// The columns of a prepared statement's last result set and the key they were made from; one statement's
/// executor holds it and one thread at a time uses it.
class VUDResultColumnCache
{
public:
    /// The cached columns when the result's key is the cached one, else new columns, which the cache then keeps.
    std::shared_ptr<VUDResultColumns> Take(VUDClient& in_client, const pg_result* in_result, bool in_odbc3,
                                           const VUDResultColumns::ValueDigits& in_digits);

    /// Forgets the columns (a new statement text).
    void Clear();

private:
    std::shared_ptr<VUDResultColumns> m_columns;
    std::string m_key;
    std::string m_scratch; // the key of the result at hand; its room is kept between executions
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
