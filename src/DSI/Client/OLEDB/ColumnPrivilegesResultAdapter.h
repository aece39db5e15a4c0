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

    void SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded) override;
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
