// ColumnsSchemaResultAdapter: the OLE DB columns rowset: DBTYPEs for SQL types, IS_NULLABLE as a bit, unsigned counts.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class ColumnsSchemaResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~ColumnsSchemaResultAdapter() override;

    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
