// Cursor: the ODBC layer's view of one result set: the validation and per-row conversion of bound columns, the
// rowset entry and SQLGetData, also in pieces; the concrete cursors position the result and fetch rowsets.
#pragma once

#include "ODBC/DataProcessing/ConverterOutput.h"
#include "Support/AutoPtr.h"
#include "Support/qel-tools/ident.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IConnection;
class IResult;
class IStatement;
class ODBCSemantics;
} // namespace DSI
namespace Support
{
class ILogger;
class SqlCData;
class SqlCDataPool;
class SqlTypeMetadata;
class TypeConversionInfo;
} // namespace Support

namespace ODBC
{
class AppDescriptor;
class AppDescriptorRecord;
class ConvertedTextParts;
class DiagManager;
class FixedWidthCellConverter;
class OutputDataMultipartConverter;

/// Where the cursor stands in its result.
enum CursorLocation : std::int32_t
{
    BEFORE_RESULT_SET = 0, // before the first fetch
    ON_ROW = 1,            // on a rowset
    AFTER_RESULT_SET = 2   // after the end; every further fetch answers SQL_NO_DATA
};

/// Used under its statement's lock; it has no lock of its own. Thrown diagnostics leave it usable: the caller posts
/// them and returns SQL_ERROR.
class Cursor
{
public:
    /// The result and the diagnostics must not be null (assertions "in_result", "m_diagMgr"); the statement gives the
    /// data-store connection, the log and the statement properties. in_restrictedRetrieval: SQLGetData reads only
    /// columns after the last bound one, in ascending order.
    Cursor(DSI::IStatement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr, bool in_bookmarksRequested,
           bool in_restrictedRetrieval);

    /// Closes the result's cursor unless Close did: an ErrorException from it is posted as a warning, anything else as
    /// HY000 "GenErr"; nothing escapes.
    virtual ~Cursor();

    /// Closes the result's cursor now, for the application's own close (SQLCloseCursor, SQLFreeStmt with SQL_CLOSE):
    /// its failure goes on to the caller, the cursor counting as closed all the same.
    void Close();

    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    /// The 1-based number of the first row of the current rowset; off a rowset 24000 "InvalidCursorPos".
    virtual std::uint64_t GetCurrentRow() const = 0;

    /// Fetches a rowset into the ARD's bound columns (DoFetchRowset); afterwards the next SQLGetData on any
    /// column is a new retrieval.
    SQLRETURN FetchRowset(std::int16_t in_orientation, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                          AppDescriptor& in_ard, std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched);

    /// SQLGetData on the current row (row 1 of the rowset): SQL_SUCCESS, SQL_SUCCESS_WITH_INFO (01004 posted for
    /// (1, column) while more remains), SQL_NO_DATA after the last piece, SQL_ERROR with 22002 posted for a NULL
    /// without an indicator buffer; the column checks and type errors are thrown.
    SQLRETURN GetData(AppDescriptor& in_ard, std::uint16_t in_column, std::int16_t in_targetType, void* in_target,
                      std::int64_t in_bufferLength, std::int64_t* out_strLenOrInd);

    /// Validates the bound columns before a fetch; true when a column's binding changed. Does nothing while the
    /// ARD's identity and change counter are those seen last. An illegal conversion throws 07006.
    bool CheckBoundColumns(AppDescriptor& in_ard);

    /// Builds (or re-points) the converters of the bound columns whose binding changed.
    void CreateConverters();

    /// Converts every bound column of the result's current row (1-based row within the rowset); errors are posted
    /// for (row, column) and the next column is converted. SQL_ROW_ERROR, SQL_ROW_SUCCESS_WITH_INFO or
    /// SQL_ROW_SUCCESS.
    std::uint16_t FetchRow(std::uint64_t in_rowInRowset);

    /// 07006 "DataConvNotSupported" (row 0, the column) when the SQL type does not convert to the C type.
    void CheckForIllegalConversion(std::int16_t in_sqlType, std::int16_t in_cType, std::uint16_t in_column);

    CursorLocation GetLocation() const { return m_location; }
    std::uint16_t GetColumnCount() const { return m_columnCount; }
    std::uint16_t GetHighestBoundRecord() const { return m_highestBoundRecord; }

protected:
    /// Per column of the result.
    struct ColumnInfo
    {
        const Support::SqlTypeMetadata* metadata; // the column's, owned by the result
        std::int16_t sqlType;                     // its concise SQL type
        bool partsCapable;                        // character, wide character or binary
    };

    /// The state of one bound column.
    struct RecordCache
    {
        RecordCache();
        RecordCache(RecordCache&&) noexcept;
        ~RecordCache();
        AppDescriptorRecord* record;                             // not owned; null when the column is not bound
        Support::SqlCData* cData;                                // the record's own
        bool bound;                                              // record and cData are the current binding
        std::uint64_t changeCounter;                             // the ARD's counter of the record when bound
        bool changed;                                            // the converters must follow the binding
        std::unique_ptr<OutputDataMultipartConverter> multipart; // null when absent
        std::unique_ptr<FixedWidthCellConverter> fixedWidth;     // null when absent
    };

    /// The state of SQLGetData on one column.
    struct GetDataCache
    {
        GetDataCache();
        GetDataCache(GetDataCache&&) noexcept;
        ~GetDataCache();
        // The flags first, in one word: one cache per column is made with every result.
        bool valid;                                              // cData's type is cType
        std::int16_t cType;                                      // the C type of cData
        bool ardSynchronised;                                    // cData's metadata came from the ARD record
        Support::AutoPtr<Support::SqlCData> cData;               // from the connection's pool, given back
        std::unique_ptr<OutputDataMultipartConverter> multipart; // may be null
        std::unique_ptr<FixedWidthCellConverter> fixedWidth;     // may be null
        std::uint64_t changeCounter;                             // the ARD's record counter at that time
        std::int64_t bufferLength;                               // the BufferLength the converter was built for
        std::unique_ptr<ConvertedTextParts> textParts; // the rest of a cut character text of a non-text column
    };

    /// Positions and fetches; the concrete cursor's rowset logic.
    virtual SQLRETURN DoFetchRowset(std::int16_t in_orientation, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                                    AppDescriptor& in_ard, std::uint16_t* out_rowStatus,
                                    std::uint64_t* out_rowsFetched) = 0;

    /// The column checks of SQLGetData (bookmark column, column number, permissions, order, position).
    virtual void CheckForGetDataErrors(std::uint16_t in_column);

    /// The same checks, the passing case inline.
    void CheckGetDataColumn(std::uint16_t in_column)
    {
        if (0 == in_column || in_column > m_columnCount || in_column >= m_getDataPermissions.size() ||
            0 == m_getDataPermissions[in_column] || (m_restrictedRetrieval && in_column < m_lastGetDataColumn) ||
            ON_ROW != m_location)
            RefuseGetDataColumn(in_column);
    }

    /// A truncated cell of the per-row path.
    virtual void OnTruncation(std::uint64_t in_row, std::uint16_t in_column) = 0;

    /// Posts the truncated cells not yet posted.
    virtual void FlushTruncationWarnings() = 0;

    /// SQLGetData may read no column until the next fetch grants the permissions anew.
    void ClearGetDataPermissions() { m_getDataPermissions.clear(); }

    /// Writes a warning line to the statement's log when warnings are logged.
    void LogWarning(const char* in_function, const char* in_text) const;

    DSI::IStatement& m_statement;
    DSI::IResult* m_result; // not owned
    DiagManager* m_diagMgr; // not owned
    std::uint16_t m_columnCount;
    std::vector<ColumnInfo> m_columns;
    std::uint16_t m_highestBoundRecord;
    std::vector<RecordCache> m_recordCaches;   // index = column number; entry 0 is never bound
    std::vector<GetDataCache> m_getDataCaches; // index = column number - 1
    CursorLocation m_location;
    bool m_bookmarksRequested;
    bool m_restrictedRetrieval;
    DSI::IConnection* m_connection;
    Support::TypeConversionInfo* m_typeInfo;
    Support::SqlCDataPool* m_cDataPool;
    DSI::ODBCSemantics* m_semantics;
    std::optional<UUID> m_ardIdentity;
    std::vector<std::uint8_t> m_getDataPermissions; // index = column number; 1 where SQLGetData may read
    std::uint64_t m_ardChangeCount;
    std::uint16_t m_lastGetDataColumn;
    bool m_getDataContinuable;
    bool m_getDataDoneOnRow;
    bool m_boundColumnsValidatedForFetch;
    bool m_needToUpdateConvertersForBoundColumns;
    bool m_resultClosed = false; // Close closed the result's cursor

private:
    /// The columns SQLGetData may read, after the bound columns: every column (restricted: those after the last
    /// bound one); the result is told which columns are needed.
    void GrantGetDataPermissions();
    /// The first failing column check's error, in the order of CheckForGetDataErrors.
    [[noreturn]] void RefuseGetDataColumn(std::uint16_t in_column);
    /// Forgets every binding of the record caches (another ARD).
    void ForgetBindings();
    /// Points a part-by-part converter's strategy at C data of a C type (SQL_C_DEFAULT: the column's default).
    void PointStrategy(OutputDataMultipartConverter& io_converter, Support::SqlCData& in_cData, std::int16_t in_cType);
    /// The ODBC code of the default C type of a column's SQL type.
    std::int16_t DefaultCType(std::uint16_t in_column) const;
    /// Whether a bound or requested C type goes through a part-by-part converter for the column.
    bool UsesMultipart(std::uint16_t in_column, std::int16_t in_cType) const;

    // The steps of GetData.
    /// The steady read: the column read before with the same explicit C type and BufferLength (not 0) through its
    /// fixed-width converter, on a new value of the row, where the general path changes nothing but the target.
    bool IsRepeatedFixedWidthRead(std::uint16_t in_column, const GetDataCache& in_cache, std::int16_t in_targetType,
                                  std::int64_t in_bufferLength) const
    {
        return in_cache.cType == in_targetType && in_cache.bufferLength == in_bufferLength && in_cache.valid &&
               !in_cache.ardSynchronised && in_cache.fixedWidth && 0 != in_bufferLength &&
               SQL_C_DEFAULT != in_targetType && SQL_ARD_TYPE != in_targetType && !in_cache.cData.IsNull() &&
               !(m_getDataDoneOnRow && m_lastGetDataColumn == in_column) &&
               (!m_columns[in_column - 1u].partsCapable || !UsesMultipart(in_column, in_targetType));
    }
    /// The column's C data made the explicit target type (SQL_C_CHAR takes the buffer length as its length); true
    /// when its converter must be built anew or re-pointed.
    bool ChooseGetDataCData(GetDataCache& io_cache, std::int16_t in_targetType, std::int64_t in_bufferLength);
    /// The same for SQL_C_DEFAULT and SQL_ARD_TYPE: the C type (written to out_cType) and its metadata come from the
    /// column's ARD record; without a record SQL_C_DEFAULT, or 07009 "InvalidDescIndex" for SQL_ARD_TYPE. Another
    /// ARD makes the other columns' C data and every binding stale.
    bool ChooseGetDataCDataFromArd(AppDescriptor& in_ard, std::uint16_t in_column, std::int16_t in_targetType,
                                   std::int64_t in_bufferLength, GetDataCache& io_cache, std::int16_t& out_cType);
    /// The next part of the value the last SQLGetData read: false when none remains (nothing converted); HY000
    /// "ChangeTypesInMultipartSQLGetDataNotSupported" for another C type, 07009 when the column may not be read again.
    bool ContinueGetDataValue(std::uint16_t in_column, std::int16_t in_cType, bool in_changed, GetDataCache& io_cache,
                              std::int64_t* out_strLenOrInd, ConverterOutput& out_outcome);
    /// A new value through the column's part-by-part converter, made (after the conversion check) when missing; the
    /// zero-length probe does not keep a converter it made.
    ConverterOutput ConvertGetDataParts(std::uint16_t in_column, std::int16_t in_cType, bool in_changed,
                                        bool in_oneShot, GetDataCache& io_cache, std::int64_t* out_strLenOrInd);
    /// A new value through the column's fixed-width converter, made or rebuilt (after the conversion check) when
    /// missing or changed.
    ConverterOutput ConvertGetDataFixedWidth(std::uint16_t in_column, std::int16_t in_cType, bool in_changed,
                                             GetDataCache& io_cache, std::int64_t* out_strLenOrInd);
    /// After a fixed-width conversion to character data (in_cType; SQL_C_DEFAULT: the column's default) that cut the
    /// value: its whole text, converted again, for the calls that continue the value; nothing when it was not cut.
    void KeepConvertedTextRest(std::uint16_t in_column, GetDataCache& io_cache, std::int16_t in_cType,
                               std::int64_t in_bufferLength);
    /// SQLGetData's return code for the outcome, with 01004 or 22002 posted for (1, column).
    SQLRETURN ReportGetDataOutcome(ConverterOutput in_outcome, std::uint16_t in_column);
};
} // namespace ODBC
} // namespace Ovrin
