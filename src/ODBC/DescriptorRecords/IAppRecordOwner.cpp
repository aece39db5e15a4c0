// IAppRecordOwner: the key function of the interface.
#include "ODBC/DescriptorRecords/IAppRecordOwner.h"

namespace Ovrin
{
namespace ODBC
{
IAppRecordOwner::~IAppRecordOwner() = default;
} // namespace ODBC
} // namespace Ovrin
