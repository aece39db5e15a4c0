// ProcedureColumnsResultAdapter: the OLE DB procedure-parameters rowset: DBTYPEs for SQL types, IS_NULLABLE as a bit,
// unsigned counts.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class ProcedureColumnsResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~ProcedureColumnsResultAdapter() override;

    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
