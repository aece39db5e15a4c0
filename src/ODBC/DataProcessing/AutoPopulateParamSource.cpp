// AutoPopulateParamSource: construction.
#include "ODBC/DataProcessing/AutoPopulateParamSource.h"

#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"

namespace Ovrin
{
namespace ODBC
{
// Passes false for the copy, so the setters reach the IPD record itself; the base captures the
// binding-changed flag before the body clears it.
AutoPopulateParamSource::AutoPopulateParamSource(ImplParamDescriptorRecord& in_record)
    : ImplParamSource(in_record, false, PARAM_SOURCE_AUTO_POPULATE)
{
    in_record.SetBindingChanged(false);
}

AutoPopulateParamSource::~AutoPopulateParamSource() = default;
} // namespace ODBC
} // namespace Ovrin
