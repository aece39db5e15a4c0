// SmallIntMetadataFilter: a 16-bit catalog argument (the scope of SQLSpecialColumns, the data type of
// SQLGetTypeInfo) compared with a SMALLINT cell.
#pragma once

#include "DSI/Client/DSIMetadataFilter.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{
class IConnection;

class SmallIntMetadataFilter : public DSIMetadataFilter
{
public:
    SmallIntMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag, std::int16_t in_value);
    ~SmallIntMetadataFilter() override;

    Support::AutoPtr<DSIMetadataFilter> Clone() const override;

    /// For the scope (DSI_TAG_SCOPE) a NULL cell passes, as does a cell at least the value; for any other tag the
    /// cell must equal the value.
    bool Filter() const override;
    Support::SqlData* GetSqlData() const override;
    void LogFilter(Support::ILogger* in_log) const override;
    void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const override;

    virtual std::int16_t GetInt16FilterValue() const { return m_value; }

private:
    std::int16_t m_value;
    Support::AutoPtr<Support::SqlTypeMetadata> m_sqlTypeMetadata;
    Support::AutoPtr<Support::SqlData> m_sqlData;
    IConnection* m_connection;
};
} // namespace DSI
} // namespace Ovrin
