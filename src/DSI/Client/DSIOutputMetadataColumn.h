// DSIOutputMetadataColumn: a column of a catalog result, with the tag under which its cells are fetched and whether
// it is always NULL.
#pragma once

#include "DSI/Client/DSIColumn.h"
#include "DSI/Client/DSIOutputMetadataColumnTag.h"

namespace Ovrin
{
namespace DSI
{
class DSIOutputMetadataColumn : public DSIColumn
{
public:
    /// Takes both metadata objects.
    DSIOutputMetadataColumn(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
                            Support::AutoPtr<DSIColumnMetadata> in_columnMetadata, DSIOutputMetadataColumnTag in_tag,
                            DSIDerivedMetadataColumnID in_derivedID);
    ~DSIOutputMetadataColumn() override;

    /// Puts each non-empty argument in place of the column's metadata of that kind; the argument then holds the old
    /// one. A column without both metadata objects raises the assertion exception.
    void ReplaceMetadata(Support::AutoPtr<Support::SqlTypeMetadata>& io_metadata,
                         Support::AutoPtr<DSIColumnMetadata>& io_columnMetadata);

    DSIOutputMetadataColumnTag GetTag() const { return m_tag; }
    DSIDerivedMetadataColumnID GetDerivedID() const { return m_derivedID; }

private:
    DSIOutputMetadataColumnTag m_tag;
    DSIDerivedMetadataColumnID m_derivedID;
};
} // namespace DSI
} // namespace Ovrin
