// Internal helpers of the catalog query builders: reading the catalog function's arguments.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogQueryParts.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
bool CatalogRequest::IsGiven(std::size_t in_index) const
{
    return in_index < filters.size() && !filters[in_index].GetWStringValue().IsNull();
}

std::string CatalogRequest::Utf8(std::size_t in_index) const
{
    return IsGiven(in_index) ? filters[in_index].GetWStringValue().GetAsUTF8() : std::string();
}

bool CatalogRequest::IsExactly(std::size_t in_index, const char* in_text) const
{
    return IsGiven(in_index) && Utf8(in_index) == in_text;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
