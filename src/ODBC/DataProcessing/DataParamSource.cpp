// DataParamSource: the value holder and its flags.
#include "ODBC/DataProcessing/DataParamSource.h"

#include "DSI/IConnection.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"

namespace Ovrin
{
namespace ODBC
{
// Creates one value holder per source, shaped by the metadata of the record passed in, not of the
// base's copy. NULL is a state of the holder, while the default mark is a separate flag that does
// not alter the value.
DataParamSource::DataParamSource(ImplParamDescriptorRecord& in_record, bool in_copy, ParamSourceKind in_kind)
    : ImplParamSource(in_record, in_copy, in_kind),
      m_data(in_record.GetConnection().GetSqlDataFactory()->CreateNewSqlData(in_record.GetMetadata())),
      m_isInputDefault(false)
{
}

DataParamSource::~DataParamSource() = default;

bool DataParamSource::DoIsNull()
{
    return m_data->IsNull();
}

bool DataParamSource::DoIsInputDefaultValue()
{
    return m_isInputDefault;
}
} // namespace ODBC
} // namespace Ovrin
