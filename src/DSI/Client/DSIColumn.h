// DSIColumn: the standard column, owning its SQL type metadata and its descriptive metadata.
#pragma once

#include "DSI/Client/IColumn.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace DSI
{
class DSIColumn : public IColumn
{
public:
    /// Takes both. A column metadata without a collation throws InvalidArgumentException (both are deleted).
    DSIColumn(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
              Support::AutoPtr<DSIColumnMetadata> in_columnMetadata);

    /// Deletes the column metadata, then the type metadata.
    ~DSIColumn() override;

    std::int32_t GetSearchable() const override;
    void GetLabel(Support::ovrin_wstring& out_label) const override;
    Support::ovrin_wstring GetBaseName() const override;
    void GetName(Support::ovrin_wstring& out_name) const override;
    Support::ovrin_wstring GetBaseTableName() const override;
    void GetTableName(Support::ovrin_wstring& out_name) const override;
    void GetCatalogName(Support::ovrin_wstring& out_name) const override;
    void GetSchemaName(Support::ovrin_wstring& out_name) const override;
    Support::SqlTypeMetadata* GetMetadata() const override { return m_metadata.Get(); }
    DSIColumnMetadata* GetColumnMetadata() const override { return m_dsiColumnMetadata.Get(); }
    std::int32_t GetUpdatable() const override;
    void LogColumn(Support::ILogger* in_log) const override;
    bool IsAutoUnique() const override;
    bool IsCaseSensitive() const override;
    std::int32_t IsNullable() const override;
    bool IsUnnamed() const override;
    bool IsSortable() const override;
    std::int32_t GetCollatingCoercibility() const override;
    Support::SharedPtr<ICollation> GetCollation() const override;

protected:
    /// Exchanges each non-empty argument with the column's metadata of that kind; an empty one changes nothing.
    void SwapMetadata(Support::AutoPtr<Support::SqlTypeMetadata>& io_metadata,
                      Support::AutoPtr<DSIColumnMetadata>& io_columnMetadata);

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<DSIColumnMetadata> m_dsiColumnMetadata;
};

/// The column class of result sets.
class DSIResultSetColumn : public DSIColumn
{
public:
    using DSIColumn::DSIColumn;
    ~DSIResultSetColumn() override;
};
} // namespace DSI
} // namespace Ovrin
