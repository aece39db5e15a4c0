// VUDTypeInfoMetadataSource: answers SQLGetTypeInfo from the fixed list of the service's types, without the server.
#pragma once

#include "DSI/Client/DSIMetadataSource.h"
#include "PostgreSQLODBC/DataEngine/Metadata/VUDTypeInfoRows.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDClient;
struct CatalogQuerySettings;

/// The rows are complete when the constructor returns. The SDK applies every filter (the requested type too) itself.
/// Moves go forward only; the client's maximum row count, read at construction, caps the rows passed (0: no cap).
class VUDTypeInfoMetadataSource : public DSI::DSIMetadataSource
{
public:
    /// The list for the client's settings and the ODBC version; the client is read here only.
    VUDTypeInfoMetadataSource(std::map<DSI::DSIOutputMetadataColumnTag, Support::ovrin_wstring>& in_columns,
                              bool in_isODBC3, VUDClient* in_client);
    /// The same from a copy of the settings and a maximum row count.
    VUDTypeInfoMetadataSource(std::map<DSI::DSIOutputMetadataColumnTag, Support::ovrin_wstring>& in_columns,
                              bool in_isODBC3, const CatalogQuerySettings& in_settings, std::uint64_t in_maxRows);
    ~VUDTypeInfoMetadataSource() override;

    /// Back before the first row; the count of rows passed goes on.
    void CloseCursor() override;

    /// The current row's value of the column: numbers into the cell's buffer (16 bits, 32 for COLUMN_SIZE and
    /// NUM_PREC_RADIX), NULL by the cell's null flag, strings through the SDK's wide-string output with the offset and
    /// size of the piece (true when more remains; false for every other column). An unknown tag throws
    /// BadColumnException "InvalidColumnNum" with the tag's number.
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, std::int64_t in_offset,
                     std::int64_t in_maxSize) override;

    /// To the next row; false past the last row or once the maximum row count is passed. Any direction but next
    /// throws "VUDResultSetTraverseDirNotSupported" without moving.
    bool Move(DSI::DSIDirection in_direction, std::int64_t in_offset) override;

    const std::vector<VUDTypeInfoRow>& GetRows() const { return m_rows; }
    /// The row the source stands on; null before the first move and past the end.
    const VUDTypeInfoRow* GetCurrentRow() const
    {
        return m_started && m_current < m_rows.size() ? &m_rows[m_current] : nullptr;
    }

    /// LOCAL_TYPE_NAME derived from the DATA_TYPE: the ODBC constant's name without "SQL_", mapped to the service's
    /// name where it has one, else unchanged.
    static Support::ovrin_wstring DeriveLocalTypeName(std::int16_t in_dataType);

private:
    std::vector<VUDTypeInfoRow> m_rows;
    std::size_t m_current = 0; // index of the current row once started
    std::uint64_t m_maxRows = 0;
    std::uint64_t m_rowsPassed = 0;
    bool m_started = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
