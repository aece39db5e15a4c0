// ProceduresResultAdapter: the OLE DB procedures rowset: PROCEDURE_TYPE counts from 1 (the ODBC code plus 1).
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class ProceduresResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~ProceduresResultAdapter() override;

    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, long in_offset, long in_maxSize) override;
    using SchemaResultAdapter::RetrieveData;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
