// DataRequest and the key function of DataSource.
#include "TypedDataWrapper/DataRequest.h"

#include "TypedDataWrapper/DataSource.h"
#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace Support
{
// Keeps track of who deletes the holder of a request: both setters go through Replace, so
// ownership changes in one place.
DataSource::~DataSource() = default;

DataRequest::DataRequest() : m_data(nullptr), m_offset(0), m_maxSize(0), m_ownsData(false), m_isDefault(false) {}

DataRequest::~DataRequest()
{
    if (m_ownsData)
        delete m_data;
}

void DataRequest::SetSqlData(SqlData& in_data)
{
    Replace(&in_data, false);
}

void DataRequest::SetSqlData(AutoPtr<SqlData> in_data)
{
    Replace(in_data.Detach(), true);
}

void DataRequest::Replace(SqlData* in_data, bool in_owns)
{
    // Only an owned holder is remembered for deletion. Passing in that same holder again deletes
    // nothing, so m_data stays valid and just the flags, offset and size change.
    SqlData* previous = m_ownsData ? m_data : nullptr;
    m_data = in_data;
    m_ownsData = in_owns;
    m_offset = 0;
    m_maxSize = 0;
    m_isDefault = false;
    if (previous != in_data)
        delete previous;
}
} // namespace Support
} // namespace Ovrin
