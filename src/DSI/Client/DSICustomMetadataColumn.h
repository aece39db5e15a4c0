// DSICustomMetadataColumn: an extra column a metadata source shows after the catalog layout's columns, answered by
// the source's GetCustomMetadata under its custom tag.
#pragma once

#include "DSI/Client/DSIColumn.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class DSICustomMetadataColumn : public DSIColumn
{
public:
    /// Takes both metadata objects.
    DSICustomMetadataColumn(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
                            Support::AutoPtr<DSIColumnMetadata> in_columnMetadata, std::uint16_t in_customTag);
    ~DSICustomMetadataColumn() override;

    std::uint16_t GetCustomTag() const { return m_customTag; }

private:
    std::uint16_t m_customTag;
};
} // namespace DSI
} // namespace Ovrin
