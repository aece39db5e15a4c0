// ColumnPrivilegesResultAdapter: the OLE DB column-privileges rowset: IS_GRANTABLE as a bit.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class ColumnPrivilegesResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~ColumnPrivilegesResultAdapter() override;

    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
