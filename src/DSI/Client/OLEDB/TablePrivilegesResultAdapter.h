// TablePrivilegesResultAdapter: the OLE DB table-privileges rowset: IS_GRANTABLE as a bit.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class TablePrivilegesResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~TablePrivilegesResultAdapter() override;

    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
