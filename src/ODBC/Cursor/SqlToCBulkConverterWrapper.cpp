// SqlToCBulkConverterWrapper: column segments into the application's arrays, and the per-row diagnostics.
#include "ODBC/Cursor/SqlToCBulkConverterWrapper.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/InvalidTypeConversionException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <climits>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// Whether a result is the string truncation of the support runtime (01004 "StrRightTrunc").
bool IsStringTruncation(const ConversionResult& in_result)
{
    // A preformatted result or one with its own SQLSTATE does not count as a plain truncation even
    // when the message key matches, so Post passes it to the base instead of holding it. State,
    // component and key must all agree.
    return !in_result.IsPreformatted() && !in_result.GetCustomSqlState().IsSet() &&
           CONV_STRING_TRUNCATION == in_result.GetConversionState() && SUPPORT_ERROR == in_result.GetComponentId() &&
           Msg::Support::StrRightTrunc.Key() == in_result.GetMessageKey();
}

/// A length word in the segment conventions as an ODBC value: NULL -1, no total -4, the other markers 0, a
/// negated total (data cut to the buffer) the total.
std::int64_t TranslateSegmentLength(std::int64_t in_value)
{
    // NULL is tested before the range and sign tests, which would otherwise treat its marker as an
    // ordinary word.
    if (COLUMN_SEGMENT_NULL_LENGTH == in_value)
        return SQL_NULL_DATA;
    if (COLUMN_SEGMENT_LAST_MARKER == in_value)
        return SQL_NO_TOTAL;
    if (in_value < COLUMN_SEGMENT_LAST_MARKER)
        return 0;
    // A word of -20 that lies above the last marker becomes 20, and 20 stays 20, so cut and
    // complete data both report the full length.
    return in_value < 0 ? -in_value : in_value;
}
} // namespace

// The truncation result is kept by reference and compared by address, so it must outlive the
// listener.
SqlToCBulkConverterWrapper::DiagnosticListener::DiagnosticListener(std::uint16_t in_columnIndex,
                                                                   unsigned long& in_rowNumber,
                                                                   DiagManager& in_diagnostics,
                                                                   const ConversionResult& in_truncation)
    : MultiRowsConversionListener(in_columnIndex, in_rowNumber, in_diagnostics), m_truncation(in_truncation)
{
}

SqlToCBulkConverterWrapper::DiagnosticListener::~DiagnosticListener() = default;

void SqlToCBulkConverterWrapper::DiagnosticListener::Post(const ConversionResult& in_result)
{
    // The address test catches the shared truncation object; the second test catches an equal
    // result that was built elsewhere.
    if (&in_result == &m_truncation || IsStringTruncation(in_result))
    {
        // Both records are needed: m_truncatedRows is emptied when it is drained, while
        // m_warningRows is not touched by the drain, so the row still counts as one with a warning
        // afterwards.
        m_truncatedRows.push_back(m_rowNumber);
        m_warningRows.insert(m_rowNumber);
        return;
    }
    MultiRowsConversionListener::Post(in_result);
}

void SqlToCBulkConverterWrapper::DiagnosticListener::Reset()
{
    // Truncations not yet drained are dropped here, so DrainCachedWarnings has to run before the
    // next rowset is set up.
    m_truncatedRows.clear();
    MultiRowsConversionListener::Reset();
}

void SqlToCBulkConverterWrapper::DiagnosticListener::DrainCachedWarnings(
    std::vector<DiagManager::CellCoordinate>& io_cells)
{
    // Cells are appended, so a caller can gather several columns in one vector.
    for (std::uint64_t row : m_truncatedRows)
        io_cells.push_back({static_cast<std::int64_t>(row), m_columnNumber});
    m_truncatedRows.clear();
}

// The listener receives m_rowNumber by reference, which works because m_rowNumber is declared, and
// so initialised, before m_listener.
SqlToCBulkConverterWrapper::SqlToCBulkConverterWrapper(std::uint16_t in_column, const SqlTypeMetadata& in_sqlMeta,
                                                       const SqlCTypeMetadata& in_cMeta, void* in_data,
                                                       std::int64_t in_bufferLength, std::int64_t in_dataStride,
                                                       std::int64_t* in_lengthPtr, std::int64_t* in_indicatorPtr,
                                                       std::int64_t in_lengthIndicatorStride,
                                                       DiagManager& in_diagnostics, TypeConversionInfo& in_typeInfo,
                                                       ISqlToCBulkConverterFactory& in_factory)
    : m_column(in_column), m_data(in_data), m_bufferLength(in_bufferLength), m_dataStride(in_dataStride),
      m_lengthPtr(in_lengthPtr), m_indicatorPtr(in_indicatorPtr), m_lengthIndicatorStride(in_lengthIndicatorStride),
      m_rowNumber(1), m_rowsDone(0),
      m_listener(in_column, m_rowNumber, in_diagnostics, ConversionResult::MAKE_STRING_TRUNCATION())
{
    m_converter = in_factory.Create(in_sqlMeta, in_cMeta, in_diagnostics);
    // A type pair without a converter fails here, so Process and ProcessConvertedLengths can use
    // m_converter without a test.
    if (m_converter.IsNull())
    {
        OVRIN_THROW(InvalidTypeConversionException(
            SupportError(SI_ERR_DATA_CONV_ALG_NOT_SUPPORTED),
            QEL_LOCALIZABLE_STRING_VEC2(in_typeInfo.GetNameStringForTypeMetadata(&in_sqlMeta),
                                        in_typeInfo.GetNameStringForTypeMetadata(&in_cMeta))));
    }
}

SqlToCBulkConverterWrapper::~SqlToCBulkConverterWrapper() = default;

// The converter is kept, so the column's type pair must be the one given at construction; only the
// buffers change. The scratch lengths also stay allocated for the next rowset.
void SqlToCBulkConverterWrapper::Reset(void* in_data, std::int64_t in_bufferLength, std::int64_t in_dataStride,
                                       std::int64_t* in_lengthPtr, std::int64_t* in_indicatorPtr,
                                       std::int64_t in_lengthIndicatorStride)
{
    m_rowNumber = 1;
    m_rowsDone = 0;
    m_listener.Reset();
    m_data = in_data;
    m_bufferLength = in_bufferLength;
    m_dataStride = in_dataStride;
    m_lengthPtr = in_lengthPtr;
    m_indicatorPtr = in_indicatorPtr;
    m_lengthIndicatorStride = in_lengthIndicatorStride;
}

std::int64_t* SqlToCBulkConverterWrapper::Word(std::int64_t* in_array, std::uint64_t in_row) const
{
    // The stride counts bytes, hence the byte pointer. With a stride of 8, 100 rows done and
    // in_row 5, the word lies 840 bytes into the array.
    return reinterpret_cast<std::int64_t*>(reinterpret_cast<unsigned char*>(in_array) +
                                           static_cast<std::int64_t>(m_rowsDone + in_row) * m_lengthIndicatorStride);
}

// The converter writes its length words straight into the application's length array, else into
// the indicator array, else into scratch. ProcessConvertedLengths then rewrites them in place, and
// m_rowsDone moves the next segment behind this one.
std::uint64_t SqlToCBulkConverterWrapper::Process(const AbstractColumnSegment& in_segment)
{
    if (0 == in_segment.rowCount)
        return 0;
    std::int64_t* lengths = nullptr;
    std::int64_t lengthStride = m_lengthIndicatorStride;
    if (m_lengthPtr)
    {
        lengths = Word(m_lengthPtr, 0);
    }
    else if (m_indicatorPtr)
    {
        lengths = Word(m_indicatorPtr, 0);
    }
    else
    {
        // Scratch starts at index 0 for each segment and only grows. Its words are packed, so the
        // application's stride does not apply to it.
        if (m_scratchLengths.size() < in_segment.rowCount)
            m_scratchLengths.resize(in_segment.rowCount);
        lengths = m_scratchLengths.data();
        lengthStride = sizeof(std::int64_t);
    }
    // Taken before Convert, because the row number is shared with the listener and may have moved
    // on when Convert returns.
    const std::uint64_t firstRow = m_rowNumber;
    // An unbound column keeps a null pointer instead of a null plus an offset. With 200 rows done
    // and a stride of 20, a bound one starts at byte 4000.
    void* data =
        m_data ? static_cast<unsigned char*>(m_data) + static_cast<std::int64_t>(m_rowsDone) * m_dataStride : nullptr;
    const long count =
        m_converter->Convert(in_segment, data, static_cast<long>(m_bufferLength), static_cast<long>(m_dataStride),
                             lengths, static_cast<long>(lengthStride), m_listener);
    // This must run before m_rowsDone advances, since Word adds m_rowsDone to find the indicator
    // of each row. The converter's count, not the segment's row count, sets how many words are
    // handled.
    ProcessConvertedLengths(lengths, static_cast<std::uint64_t>(lengthStride), firstRow,
                            static_cast<std::uint64_t>(count));
    m_rowsDone += static_cast<std::uint64_t>(count);
    return static_cast<std::uint64_t>(count);
}

void SqlToCBulkConverterWrapper::ProcessConvertedLengths(std::int64_t* io_lengths, std::uint64_t in_lengthStride,
                                                         std::uint64_t in_firstRow, std::uint64_t in_rowCount)
{
    const bool odbc = m_converter->UsesODBCConventionsForOutputLengths();
    const bool sameBuffer = m_lengthPtr && m_lengthPtr == m_indicatorPtr;
    const bool separate = m_lengthPtr && m_indicatorPtr && !sameBuffer;
    const bool lengthOnly = m_lengthPtr && !m_indicatorPtr;
    const bool indicatorOnly = !m_lengthPtr && m_indicatorPtr;
    // The converter has already written ODBC values into the one array that serves as both length
    // and indicator.
    if (odbc && sameBuffer)
        return;
    bool postedNull = false;
    for (std::uint64_t i = 0; i < in_rowCount; ++i)
    {
        std::int64_t& word =
            *reinterpret_cast<std::int64_t*>(reinterpret_cast<unsigned char*>(io_lengths) + i * in_lengthStride);
        // The word is read before any branch overwrites it, because input and output share the
        // same memory.
        const std::int64_t value = odbc ? word : TranslateSegmentLength(word);
        const bool isNull = SQL_NULL_DATA == value;
        bool noIndicator = false;
        if (sameBuffer)
        {
            word = value;
        }
        else if (separate)
        {
            // Only the length array was filled by the converter, so the indicator is derived here:
            // a NULL gives length 0 and indicator -1, a value of 12 octets gives length 12 and
            // indicator 0.
            std::int64_t& indicator = *Word(m_indicatorPtr, i);
            word = isNull ? 0 : value;
            indicator = isNull ? SQL_NULL_DATA : 0;
        }
        else if (lengthOnly)
        {
            // There is no place to report a NULL, so the row gets the diagnostic below, and its
            // length word is left as -1 or -4 depending on the converter's convention.
            noIndicator = isNull;
            word = isNull ? (odbc ? value : SQL_NO_TOTAL) : value;
        }
        else if (indicatorOnly)
        {
            // The converter put lengths into the indicator array; they are replaced so that the
            // application finds only -1 or 0 there.
            word = isNull ? SQL_NULL_DATA : 0;
        }
        else
        {
            noIndicator = isNull;
        }
        if (noIndicator)
        {
            // The listener attributes a result to the current row number, so it is moved back to
            // the row at hand: first row 101 and i 3 give row 104.
            m_rowNumber = static_cast<unsigned long>(in_firstRow + i);
            m_listener.Post(ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED());
            postedNull = true;
        }
    }
    // Undoes the moves made for the posts, so the next segment starts at the right row: 101 plus
    // 100 rows gives 201.
    if (postedNull)
        m_rowNumber = static_cast<unsigned long>(in_firstRow + in_rowCount);
}
} // namespace ODBC
} // namespace Ovrin
