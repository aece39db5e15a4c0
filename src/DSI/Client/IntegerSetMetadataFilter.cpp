// IntegerSetMetadataFilter: the INTEGER cell and the set.
#include "DSI/Client/IntegerSetMetadataFilter.h"

#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
ovrin_wstring JoinDecimals(const std::vector<std::int32_t>& in_values)
{
    std::string text;
    for (std::size_t i = 0; i < in_values.size(); ++i)
    {
        if (i)
            text += ',';
        text += std::to_string(in_values[i]);
    }
    return ovrin_wstring::CreateFromUTF8(text);
}
} // namespace

IntegerSetMetadataFilter::IntegerSetMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag,
                                                   const std::vector<std::int32_t>& in_values)
    : DSIMetadataFilter(in_tag), m_values(in_values), m_valueString(JoinDecimals(in_values)),
      m_sqlTypeMetadata(in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER)),
      m_sqlData(in_connection.GetSqlDataFactory()->CreateNewSqlData(*m_sqlTypeMetadata)), m_connection(&in_connection)
{
}

IntegerSetMetadataFilter::~IntegerSetMetadataFilter()
{
    m_sqlData.Reset();
    m_sqlTypeMetadata.Reset();
}

AutoPtr<DSIMetadataFilter> IntegerSetMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new IntegerSetMetadataFilter(*m_connection, GetTag(), m_values));
}

bool IntegerSetMetadataFilter::Filter() const
{
    if (m_values.empty())
        return true;
    if (m_sqlData->IsNull())
        return false;
    std::int32_t cell = 0;
    std::memcpy(&cell, m_sqlData->GetBuffer(), sizeof(cell));
    return m_values.end() != std::find(m_values.begin(), m_values.end(), cell);
}

SqlData* IntegerSetMetadataFilter::GetSqlData() const
{
    return m_sqlData.Get();
}

void IntegerSetMetadataFilter::LogFilter(ILogger* in_log) const
{
    LogLine(in_log, "IntegerListMetadataFilter", [this] { return "Filter value is " + m_valueString.GetAsUTF8(); });
}

void IntegerSetMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}
} // namespace DSI
} // namespace Ovrin
