// PrimaryKeysResultAdapter: the OLE DB primary-keys rowset: ORDINAL as an unsigned integer.
#pragma once

#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

namespace Ovrin
{
namespace DSI
{
class PrimaryKeysResultAdapter : public SchemaResultAdapter
{
public:
    using SchemaResultAdapter::SchemaResultAdapter;
    ~PrimaryKeysResultAdapter() override;

    void TakeResult(Support::AutoPtr<IResult> in_result) override;
};
} // namespace DSI
} // namespace Ovrin
