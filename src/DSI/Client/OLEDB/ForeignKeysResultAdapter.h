// ForeignKeysResultAdapter: the OLE DB foreign-keys rowset: ORDINAL as an unsigned integer and the update and delete
// rules as their names.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class ForeignKeysResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~ForeignKeysResultAdapter() override;

    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;
    using SchemaResultAdapter::RetrieveData;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
