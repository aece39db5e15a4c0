// IColumn and IColumns: a result column (SQL type and descriptive metadata) and the numbered list of a result's
// columns.
#pragma once

#include "Support/SharedPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ILogger;
class SqlTypeMetadata;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
class DSIColumnMetadata;
class ICollation;

class IColumn
{
public:
    virtual ~IColumn();
    virtual std::int32_t GetSearchable() const = 0;
    virtual void GetLabel(Support::ovrin_wstring& out_label) const = 0;

    /// The base column name, or the name when there is none.
    virtual Support::ovrin_wstring GetBaseName() const = 0;
    virtual void GetName(Support::ovrin_wstring& out_name) const = 0;

    /// The base table name, or the table name when there is none.
    virtual Support::ovrin_wstring GetBaseTableName() const = 0;
    virtual void GetTableName(Support::ovrin_wstring& out_name) const = 0;
    virtual void GetCatalogName(Support::ovrin_wstring& out_name) const = 0;
    virtual void GetSchemaName(Support::ovrin_wstring& out_name) const = 0;

    /// Still owned by the column.
    virtual Support::SqlTypeMetadata* GetMetadata() const = 0;
    virtual DSIColumnMetadata* GetColumnMetadata() const = 0;
    virtual std::int32_t GetUpdatable() const = 0;

    /// Name and type at trace level (a null logger fails an assertion).
    virtual void LogColumn(Support::ILogger* in_log) const = 0;
    virtual bool IsAutoUnique() const = 0;
    virtual bool IsCaseSensitive() const = 0;

    /// The nullability value (SQL_NO_NULLS, SQL_NULLABLE, SQL_NULLABLE_UNKNOWN).
    virtual std::int32_t IsNullable() const = 0;
    virtual bool IsUnnamed() const = 0;
    virtual bool IsSortable() const = 0;
    virtual std::int32_t GetCollatingCoercibility() const = 0;
    virtual Support::SharedPtr<ICollation> GetCollation() const = 0;
};

/// Column numbers count from 0.
class IColumns
{
public:
    virtual ~IColumns();

    /// Not owned by the caller.
    virtual IColumn* GetColumn(std::uint16_t in_column) const = 0;
    virtual std::uint16_t GetColumnCount() const = 0;
    virtual void LogColumns(Support::ILogger* in_log) const = 0;
};
} // namespace DSI
} // namespace Ovrin
