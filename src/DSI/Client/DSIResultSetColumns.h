// DSIResultSetColumns: the column list of result sets, owning its columns or only referring to them.
#pragma once

#include "DSI/Client/IColumn.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIResultSetColumns : public IColumns
{
public:
    /// With in_ownsColumns the list deletes its columns.
    explicit DSIResultSetColumns(bool in_ownsColumns);
    ~DSIResultSetColumns() override;

    /// Appends (a null column fails an assertion); an owning list takes the column also when appending fails.
    void AddColumn(IColumn* in_newColumn);

    /// A number not below the count throws BadColumnException "InvalidColumnNum".
    IColumn* GetColumn(std::uint16_t in_column) const override;
    std::uint16_t GetColumnCount() const override;
    void LogColumns(Support::ILogger* in_log) const override;

    /// The first column of that name; none throws BadColumnException "InvalidColumnName".
    virtual IColumn* GetColumn(const std::string& in_name) const;
    virtual IColumn* GetColumn(const Support::ovrin_wstring& in_name) const;
    virtual std::uint16_t GetColumnIndex(const std::string& in_name) const;
    virtual std::uint16_t GetColumnIndex(const Support::ovrin_wstring& in_name) const;

    DSIResultSetColumns(const DSIResultSetColumns&) = delete;
    DSIResultSetColumns& operator=(const DSIResultSetColumns&) = delete;

private:
    std::vector<IColumn*> m_columns;
    bool m_ownsColumns;
};
} // namespace DSI
} // namespace Ovrin
