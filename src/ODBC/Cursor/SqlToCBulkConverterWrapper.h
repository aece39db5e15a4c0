// SqlToCBulkConverterWrapper: one bound column of a bulk fetch: the column segments the data store hands over are
// converted into the application's arrays, the length and indicator values put in the bound layout, and per-row
// outcomes recorded for the row statuses.
#pragma once

#include "DSI/Client/IBulkProcessor.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class ISqlToCBulkConverter;
class ISqlToCBulkConverterFactory;
class SqlCTypeMetadata;
class SqlTypeMetadata;
class TypeConversionInfo;
} // namespace Support

namespace ODBC
{
/// Process may run on a worker thread of the data store, one column per thread at a time: a wrapper shares no
/// mutable state with the others; its listener posts to the diagnostics under the manager's lock.
class SqlToCBulkConverterWrapper : public DSI::IBulkProcessor
{
public:
    /// The per-row diagnostics of one column: string truncations are held as rows and drained after the rowset;
    /// everything else is posted at once. Rows of errors and warnings are recorded.
    class DiagnosticListener : public Support::MultiRowsConversionListener
    {
    public:
        DiagnosticListener(std::uint16_t in_columnIndex, unsigned long& in_rowNumber, DiagManager& in_diagnostics,
                           const Support::ConversionResult& in_truncation);
        ~DiagnosticListener() override;

        void Post(const Support::ConversionResult& in_result) override;
        void Reset() override;

        /// Appends a cell (row, column) per held truncation, in order, and forgets them.
        void DrainCachedWarnings(std::vector<DiagManager::CellCoordinate>& io_cells);

    private:
        std::vector<std::uint64_t> m_truncatedRows;
        const Support::ConversionResult& m_truncation; // recognised by identity
    };

    /// The converter comes from the factory for the pair; none throws InvalidTypeConversionException
    /// "DataConvAlgorithmNotSupported" (HY000) with the two type names. Null data, length and indicator pointers
    /// mean not bound.
    SqlToCBulkConverterWrapper(std::uint16_t in_column, const Support::SqlTypeMetadata& in_sqlMeta,
                               const Support::SqlCTypeMetadata& in_cMeta, void* in_data, std::int64_t in_bufferLength,
                               std::int64_t in_dataStride, std::int64_t* in_lengthPtr, std::int64_t* in_indicatorPtr,
                               std::int64_t in_lengthIndicatorStride, DiagManager& in_diagnostics,
                               Support::TypeConversionInfo& in_typeInfo,
                               Support::ISqlToCBulkConverterFactory& in_factory);
    ~SqlToCBulkConverterWrapper() override;

    SqlToCBulkConverterWrapper(const SqlToCBulkConverterWrapper&) = delete;
    SqlToCBulkConverterWrapper& operator=(const SqlToCBulkConverterWrapper&) = delete;

    std::uint16_t GetColumnIndex() const override { return m_column; }

    /// Converts the segment's rows after those done in this rowset; the rows converted (0 for an empty segment).
    std::uint64_t Process(const Support::AbstractColumnSegment& in_segment) override;

    /// A new rowset: row 1, nothing done, nothing recorded, the buffers given.
    void Reset(void* in_data, std::int64_t in_bufferLength, std::int64_t in_dataStride, std::int64_t* in_lengthPtr,
               std::int64_t* in_indicatorPtr, std::int64_t in_lengthIndicatorStride);

    /// Puts the converter's length words of rows [in_firstRow, in_firstRow + in_rowCount) into the bound layout;
    /// a NULL where the application gave no indicator is 22002 for the row.
    void ProcessConvertedLengths(std::int64_t* io_lengths, std::uint64_t in_lengthStride, std::uint64_t in_firstRow,
                                 std::uint64_t in_rowCount);

    DiagnosticListener& GetListener() { return m_listener; }
    std::uint64_t GetRowsDone() const { return m_rowsDone; }

private:
    /// The word of row i (from 0) of this rowset in an array of the length and indicator stride.
    std::int64_t* Word(std::int64_t* in_array, std::uint64_t in_row) const;

    Support::AutoPtr<Support::ISqlToCBulkConverter> m_converter;
    std::uint16_t m_column; // from 0
    void* m_data;
    std::int64_t m_bufferLength;
    std::int64_t m_dataStride;
    std::int64_t* m_lengthPtr;
    std::int64_t* m_indicatorPtr;
    std::int64_t m_lengthIndicatorStride;
    unsigned long m_rowNumber; // 1-based row being converted
    std::uint64_t m_rowsDone;
    DiagnosticListener m_listener;
    std::vector<std::int64_t> m_scratchLengths;
};
} // namespace ODBC
} // namespace Ovrin
