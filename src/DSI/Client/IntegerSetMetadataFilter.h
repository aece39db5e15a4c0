// IntegerSetMetadataFilter: a set of 32-bit catalog arguments (the data types of a user-defined-types call) that an
// INTEGER cell must be one of.
#pragma once

#include "DSI/Client/DSIMetadataFilter.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{
class IConnection;

class IntegerSetMetadataFilter : public DSIMetadataFilter
{
public:
    /// Keeps the set and its text: the values in decimal joined by "," ("" for an empty set).
    IntegerSetMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag,
                             const std::vector<std::int32_t>& in_values);
    ~IntegerSetMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// An empty set passes every row; otherwise a NULL cell fails and any other passes when it is in the set.
    bool Filter() const override;
    Support::SqlData* GetSqlData() const override;
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;

    void GetStringFilterValue(Support::ovrin_wstring& out_value) const { out_value = m_valueString; }
    const std::vector<std::int32_t>& GetValues() const { return m_values; }

private:
    std::vector<std::int32_t> m_values;
    Support::ovrin_wstring m_valueString;
    Support::AutoPtr<Support::SqlTypeMetadata> m_sqlTypeMetadata;
    Support::AutoPtr<Support::SqlData> m_sqlData;
    IConnection* m_connection;
};
} // namespace DSI
} // namespace Ovrin
