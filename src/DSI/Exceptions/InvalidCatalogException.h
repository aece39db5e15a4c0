// InvalidCatalogException: the current catalog is not valid; state DIAG_INVALID_CATALOG_NAME (3D000), no row or column.
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace DSI
{
class InvalidCatalogException : public Support::ErrorException
{
public:
    InvalidCatalogException(int in_componentId, const Support::ovrin_wstring& in_msgKey,
                            const std::vector<Support::ovrin_wstring>& in_msgParams);
    ~InvalidCatalogException() override;
};
} // namespace DSI
} // namespace Ovrin
