// DataRequest: the request for one piece of a value: the holder that receives it, the byte offset into the value and
// the most bytes wanted.
#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlData;

class DataRequest
{
public:
    /// A maximum size that asks for all the rest of the value.
    static constexpr std::int64_t ALL_THE_REST = -1;

    DataRequest();

    /// Deletes the holder when the request owns it.
    ~DataRequest();

    /// Points at the holder without owning it; offset and maximum size become 0 and both flags false; then a holder
    /// that the request owned before is deleted.
    void SetSqlData(SqlData& in_data);

    /// The same, owning the holder.
    void SetSqlData(AutoPtr<SqlData> in_data);

    SqlData* GetSqlData() const { return m_data; }
    std::int64_t GetOffset() const { return m_offset; }
    void SetOffset(std::int64_t in_offset) { m_offset = in_offset; }
    std::int64_t GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(std::int64_t in_maxSize) { m_maxSize = in_maxSize; }
    bool OwnsData() const { return m_ownsData; }

    /// Set by a data source when the value is the parameter's default rather than data.
    bool IsDefault() const { return m_isDefault; }
    void SetDefault(bool in_isDefault) { m_isDefault = in_isDefault; }

    DataRequest(const DataRequest&) = delete;
    DataRequest& operator=(const DataRequest&) = delete;

private:
    void Replace(SqlData* in_data, bool in_owns);

    SqlData* m_data;
    std::int64_t m_offset;
    std::int64_t m_maxSize;
    bool m_ownsData;
    bool m_isDefault;
};
} // namespace Support
} // namespace Ovrin
