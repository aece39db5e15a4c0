// DSIMetadataSource: a driver's side of a catalog call: walks the candidate rows of one catalog result and answers
// the value of any column of the current row by its tag.
#pragma once

#include "DSI/Client/DSIMetadataRestrictions.h"
#include "DSI/Client/IResult.h"
#include "Support/AutoValueMap.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI
{
class DSIColumnMetadata;
class DSICustomMetadataColumn;
class DSIMetadataFilter;

/// Replacement metadata by tag; the maps own their values.
typedef Support::AutoValueMap<DSIOutputMetadataColumnTag, Support::SqlTypeMetadata> DSIOverriddenTypeMetadata;
typedef Support::AutoValueMap<DSIOutputMetadataColumnTag, DSIColumnMetadata> DSIOverriddenColumnMetadata;

/// The filtered metadata result drives the source: it moves it, asks for cells of the layout's tags and of the
/// filters' tags, and closes it.
class DSIMetadataSource
{
public:
    /// Keeps a copy of the restrictions for the deriving source to narrow its own query with.
    explicit DSIMetadataSource(const DSIMetadataRestrictions& in_restrictions);
    virtual ~DSIMetadataSource();

    /// Releases whatever the walk holds.
    virtual void CloseCursor() = 0;

    /// Appends extra columns shown after the layout's (owned by the caller); the default appends none.
    virtual void GetCustomColumns(std::vector<DSICustomMetadataColumn*>& io_columns);

    /// Writes the current row's value for the tag into the cell (in the form the cell's type expects) from a byte
    /// offset, at most in_maxSize bytes (-1: all), or makes the cell NULL; true when part of the value remains.
    virtual bool GetMetadata(DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, std::int64_t in_offset,
                             std::int64_t in_maxSize) = 0;

    /// The same for a custom column; the default throws DSIException "FuncNotSupported".
    virtual bool GetCustomMetadata(std::uint16_t in_customTag, Support::SqlData* io_data, std::int64_t in_offset,
                                   std::int64_t in_maxSize);

    /// The number of rows when the source knows it; ROW_COUNT_UNKNOWN (the default) otherwise.
    virtual std::uint64_t GetRowCount();

    /// May put replacement metadata under a tag; the layout applies each to the first column of that tag. The
    /// default adds nothing.
    virtual void GetOverriddenColumnMetadata(DSIOverriddenTypeMetadata& io_typeMetadata,
                                             DSIOverriddenColumnMetadata& io_columnMetadata) const;

    /// May take filters out of the list to apply them itself (it then owns them); the default leaves the list.
    virtual void PassdownFilters(std::vector<DSIMetadataFilter*>& io_filters);

    /// Moves to the next candidate row: false when there is none. Before the first call there is no current row.
    virtual bool Move(DSIDirection in_direction, std::int64_t in_offset) = 0;

    DSIMetadataSource(const DSIMetadataSource&) = delete;
    DSIMetadataSource& operator=(const DSIMetadataSource&) = delete;

protected:
    DSIMetadataRestrictions m_restrictions;
};
} // namespace DSI
} // namespace Ovrin
