// AutoPopulateParamSource: the source through which a driver describes a parameter after a prepare, or sees and
// changes it before an execution; it writes the IPD record itself.
#pragma once

#include "ODBC/DataProcessing/ImplParamSource.h"

namespace Ovrin
{
namespace ODBC
{
class AutoPopulateParamSource : public ImplParamSource
{
public:
    /// Over the IPD's record; clears the record's binding-changed flag after capturing it.
    explicit AutoPopulateParamSource(ImplParamDescriptorRecord& in_record);
    ~AutoPopulateParamSource() override;
};
} // namespace ODBC
} // namespace Ovrin
