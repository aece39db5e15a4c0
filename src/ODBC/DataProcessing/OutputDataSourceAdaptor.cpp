// OutputDataSourceAdaptor: the state shared by the sources.
#include "ODBC/DataProcessing/OutputDataSourceAdaptor.h"

#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Holds the value and the reading state that the sources share; the metadata is taken once, from
// the first value, so GetMetadata needs a non-null value at construction, and Restart clears only
// the reading state.
OutputDataSourceAdaptor::OutputDataSourceAdaptor(Support::SqlData* in_value, unsigned short in_number)
    : m_value(in_value), m_metadata(in_value ? in_value->GetMetadata() : nullptr), m_number(in_number),
      m_remaining(SQL_NO_TOTAL), m_retrieved(false)
{
}

OutputDataSourceAdaptor::~OutputDataSourceAdaptor() = default;

void OutputDataSourceAdaptor::Restart()
{
    m_remaining = SQL_NO_TOTAL;
    m_retrieved = false;
}
} // namespace ODBC
} // namespace Ovrin
