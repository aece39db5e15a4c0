// DiagManager: the diagnostics of one ODBC handle: the records posted to it, the header fields, ranking and sorting,
// and the answers of SQLGetDiagRec and SQLGetDiagField.
#pragma once

#include "ODBC/ODBCDiagnostics/DiagRecord.h"
#include "Support/ForwardingWarningListener.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
class IMessageSource;
} // namespace Support

namespace DSI
{
class IResult;
}

namespace ODBC
{
class DataWarningOrError;

/// Maps a driver's parameter-set number (1-based) to the application's row; the statement's parameter sets are one.
class ParameterSetMapper
{
public:
    virtual ~ParameterSetMapper();
    virtual long MapDSIIParameterSetToApplicationParameterSet(long in_parameterSet) const = 0;
};

/// Every operation on records, pool, header fields, locale, mapper and the truncation text takes the manager's
/// recursive lock; the posted flags are changed atomically and read without it (HasWarning, HasError, the fast path
/// of Clear). String fields are written in the driver manager's wide encoding.
class DiagManager : public Support::ForwardingWarningListener
{
public:
    /// At most this many records are reported.
    static constexpr std::int32_t MAX_REPORTED_RECORDS = 32766;
    /// At most this many of the server's notices (pre-formatted 01000 warnings with native code 0) are kept as
    /// records of one call; the later ones are counted in one more record, which says how many came and what the
    /// connection's log did with them (PostNotice): its file has them all, how many of them it could not write, or
    /// that its level keeps none and which level would. Errors are never dropped.
    static constexpr std::uint32_t MAX_NOTICE_RECORDS = 1000;

    /// One truncated cell.
    struct CellCoordinate
    {
        std::int64_t m_rowNumber;
        std::uint16_t m_columnNumber;
    };

    /// The unused records of a manager, reused last in, first out.
    class DiagRecordPool
    {
    public:
        typedef std::vector<std::unique_ptr<DiagRecord>> Records;

        /// Appends a pooled (or, with an empty pool, a new) record to the list and returns it.
        DiagRecord* Acquire(Records& io_records);

        /// Moves every record of the list into the pool; the list is empty afterwards. Never throws: records the
        /// pool cannot take are dropped.
        void Release(Records& io_records) noexcept;

        std::size_t GetSize() const { return m_records.size(); }

    private:
        Records m_records;
    };

    /// Texts come from the message source in the driver's locale; both names are reported as given.
    DiagManager(Support::IMessageSource& in_msgSource, const Support::ovrin_wstring& in_serverName,
                const Support::ovrin_wstring& in_connectionName);
    ~DiagManager() override;

    /// The locale set last; until one is set, the driver's locale setting, read on first use (a handle made under
    /// another takes that one's locale at once, and so never reads the setting).
    const std::string& GetLocale() const override;

    // The posts (the operations of ForwardingWarningListener): an error sets the error flag, a warning the warning
    // flag. A record posted without an explicit SQLSTATE takes its state's ODBC 3.x SQLSTATE, converted to 2.x when
    // the handle runs in ODBC 2 mode. A failure of a post leaves the records as they were and propagates. The
    // string-truncation warning of the ODBC layer ("StrRightTruncWarn", component ODBC_ERROR, posted with its
    // parameters and a DiagState) shares the manager's cached text instead of a lookup of its own.

    /// A new locale drops the cached truncation text.
    void SetLocale(const std::string& in_locale) override;

    /// Takes the locale and the ODBC version of the handle this one is made under, without this manager's lock:
    /// only for a manager no other thread can reach yet (of a handle being made).
    void InheritFrom(const DiagManager& in_parent);

    /// Posts one truncation warning per cell (row numbers not mapped), all sharing the cached text.
    void PostTruncationWarnings(const CellCoordinate* in_truncatedCells, std::size_t in_count);

    /// Moves every record into the pool and zeroes the posted flags; the header fields stay. A manager without
    /// posted diagnostics returns after one flag test, inline (every post sets a flag: no flags, no records).
    void Clear()
    {
        if (0 != m_postedFlags.load(std::memory_order_acquire))
            ReleaseRecords();
    }

    /// SQLGetDiagRecW: record numbers from 1; 0 or below SQL_ERROR, beyond the (capped) count SQL_NO_DATA; the
    /// message with its length counted in characters. Failures return SQL_ERROR and post nothing.
    SQLRETURN SQLGetDiagRecW(SQLSMALLINT in_recNumber, wchar_t* out_sqlState, SQLINTEGER* out_nativeError,
                             wchar_t* out_messageText, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_textLength);

    /// SQLGetDiagFieldW: header fields for any record number, record fields as SQLGetDiagRecW; string lengths in
    /// bytes. An unknown identifier or a negative length for a string field returns SQL_ERROR.
    SQLRETURN SQLGetDiagFieldW(SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdent, void* out_diagInfo,
                               SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength);

    /// Appends copies of all records and ORs the posted flags into the target; header fields are not copied.
    /// Truncation records take the target's truncation text. Nothing happens for a manager without records.
    void CopyDiagnosticsTo(DiagManager& out_target) const;

    /// The header fields after an execution with a result, or without one.
    void OnNewResult(DSI::IResult& in_result);
    void OnNoResult();

    /// 2, 3 or 380; another value throws ErrorException "InvalidAttrVal" (HY024) and keeps the version.
    void SetODBCVersion(unsigned int in_version);
    bool IsAtLeastODBCVersion(unsigned int in_version) const;
    /// The ODBC behaviour version set last (SQL_OV_ODBC2, SQL_OV_ODBC3 or SQL_OV_ODBC3_80).
    unsigned int GetODBCVersion() const { return m_odbcVersion.load(std::memory_order_relaxed); }

    /// Whether a record has the SQLSTATE (converted to 2.x first in ODBC 2 mode).
    bool HasRecordWithODBC3xState(const Support::SQLState& in_state) const;

    /// An error is posted as an error, anything else as a key warning.
    void PostDataWarningOrError(const DataWarningOrError& in_exception);

    /// "CancelTreatedAsCloseWarn" (01S05) for an ODBC 2 handle of a driver manager other than unixODBC and iODBC.
    void OnCancelTreatedAsCloseCursor();

    /// When the log (may be null) holds a write failure not yet reported, one 01000 record "LogWriteFailed" with its
    /// file and the system's error; the frames of the connection and statement calls ask after every call, so a
    /// connection tells of a failing log once, in its next diagnostics. Costs a virtual call otherwise.
    void PostLogWriteFailure(Support::ILogger* in_log)
    {
        if (in_log && in_log->HasWriteFailure())
            PostTakenLogWriteFailure(*in_log);
    }

    /// The driver's parameter-set numbers are reported as application rows while a mapper is registered.
    void RegisterParameterSetMapper(const ParameterSetMapper& in_mapper);
    void UnregisterParameterSetMapper(const ParameterSetMapper& in_mapper);

    /// The shared truncation text, loaded on first use for the current locale (a fallback text is posted once as a
    /// warning of its own).
    const Support::ovrin_wstring& GetCachedTruncationWarning();

    Support::IMessageSource& GetMessageSource() const { return m_msgSource; }

    bool HasWarning() const { return 0 != (m_postedFlags.load(std::memory_order_acquire) & WARNING_POSTED); }
    bool HasError() const { return 0 != (m_postedFlags.load(std::memory_order_acquire) & ERROR_POSTED); }
    /// How many warnings were posted since the manager was made (Clear does not reset it): a caller compares two
    /// readings to learn whether a step of its own posted one.
    std::uint64_t GetWarningPostCount() const { return m_warningPosts.load(std::memory_order_acquire); }

    /// Tells, for its life, whether its own thread posted a warning on one manager; the posts of other threads (on a
    /// handle that several threads use, such as a connection) never count. Watches of one thread nest, each seeing
    /// every post of the thread on its manager. Made and asked on one thread. Costs two readings while no warning is
    /// posted on the manager: only a post records the posting thread.
    class ThreadWarnings
    {
    public:
        explicit ThreadWarnings(const DiagManager& in_manager);

        ThreadWarnings(const ThreadWarnings&) = delete;
        ThreadWarnings& operator=(const ThreadWarnings&) = delete;

        /// Whether the thread posted a warning on the manager since the watch was made. Should the thread have posted
        /// on more managers than it keeps a record of meanwhile, one it no longer has counts as posted.
        bool HasPosted() const
        {
            return m_manager.GetWarningPostCount() != m_postsAtStart &&
                   PostedOnThreadSince(m_manager, m_sequenceAtStart);
        }

    private:
        const DiagManager& m_manager;
        const std::uint64_t m_postsAtStart;    // the manager's warnings when the watch was made
        const std::uint64_t m_sequenceAtStart; // the process's warning sequence then
    };

    /// Records kept for reuse.
    std::size_t GetPooledRecordCount() const;

    DiagManager(const DiagManager&) = delete;
    DiagManager& operator=(const DiagManager&) = delete;

private:
    /// Clear's work where something was posted.
    void ReleaseRecords();

    static constexpr std::uint32_t WARNING_POSTED = 1;
    static constexpr std::uint32_t ERROR_POSTED = 2;

    /// The step every post ends in: a record appended and filled (the text copied, or with in_copy false pointed
    /// at the given string, which must outlive the record).
    void PostDiagnostic(long in_rowNum, int in_colNum, Support::DiagState in_state, Support::SQLState in_sqlState,
                        int in_nativeErrorCode, const Support::ovrin_wstring& in_text, bool in_copy);
    void PostLocalized(const Support::ErrorException& in_exception, Support::DiagState in_state,
                       const Support::SQLState& in_sqlState, std::uint32_t in_flag);
    void PostLoaded(Support::DiagState in_state, const Support::SQLState& in_sqlState, int in_componentId,
                    const Support::ovrin_wstring& in_msgKey, const std::vector<Support::ovrin_wstring>* in_msgParams,
                    long in_rowNum, int in_colNum);
    /// Sets the flag; a warning is counted, and its post recorded for the posting thread's watches (ThreadWarnings).
    void SetPostedFlag(std::uint32_t in_flag);
    /// Whether the calling thread's record of its posts holds a warning on the manager later than the process's
    /// warning sequence in_sequence (or has lost one that may be such).
    static bool PostedOnThreadSince(const DiagManager& in_manager, std::uint64_t in_sequence);
    /// A keyed error goes through the exception it describes; a pre-formatted post is appended as it is; a keyed
    /// warning loads its message (the truncation warning reads the cached text).
    void Post(const Support::WarningListenerPost& in_post) override;
    void PostException(const Support::ErrorException& in_exception, bool in_isError, const Support::DiagState* in_state,
                       const Support::SQLState* in_sqlState) override;
    void SortRecords();
    /// Whether the post is one of the server's notices.
    static bool IsNotice(const Support::WarningListenerPost& in_post);
    /// PostLogWriteFailure's work once the log says it has a failure.
    void PostTakenLogWriteFailure(Support::ILogger& io_log);
    /// Counts a notice past the bound with what the log did with it. The caller holds the lock.
    void CountDroppedNotice(const Support::NoticeLogging* in_logging);
    /// Gives the record that counts the dropped notices its text for the count so far. The caller holds the lock.
    void WriteDroppedNoticesRecord() const;
    /// Record n (from 1) of the sorted records; nullptr with SQL_ERROR for 0 or below, SQL_NO_DATA beyond the
    /// capped count. The caller holds the lock.
    const DiagRecord* FindRecord(SQLSMALLINT in_recNumber, SQLRETURN& out_missing);
    void GetStringField(const Support::ovrin_wstring& in_text, SQLSMALLINT in_bufferLength, bool in_isLengthInBytes,
                        wchar_t* out_buffer, bool& io_truncated, SQLSMALLINT* out_length);
    /// False when the identifier is not a header field.
    bool GetHeaderField(SQLSMALLINT in_diagIdent, void* out_diagInfo, SQLSMALLINT in_bufferLength,
                        SQLSMALLINT* out_stringLength, bool& io_truncated);
    SQLRETURN GetRecordField(const DiagRecord& in_record, SQLSMALLINT in_diagIdent, void* out_diagInfo,
                             SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, bool& io_truncated);

    std::int64_t m_rowCount;
    std::int64_t m_cursorRowCount;
    Support::ovrin_wstring m_dynamicFunction;
    std::int32_t m_dynamicFunctionCode;
    const Support::ovrin_wstring m_serverName;
    const Support::ovrin_wstring m_connectionName;
    const Support::SQLState m_truncationSQLState;
    mutable std::string m_locale;
    mutable std::atomic<bool> m_isLocaleKnown; // m_locale was set or read from the setting
    mutable Support::CriticalSection m_criticalSection;
    DiagRecordPool m_pool;
    DiagRecordPool::Records m_records;
    Support::IMessageSource& m_msgSource;
    const ParameterSetMapper* m_mapper;
    Support::ovrin_wstring m_truncationWarning;
    std::int32_t m_truncationWarningNativeCode;
    bool m_truncationWarningCached;
    std::atomic<std::uint32_t> m_postedFlags;
    std::atomic<std::uint64_t> m_warningPosts;
    bool m_isSorted;
    std::atomic<std::uint32_t> m_odbcVersion;
    std::uint32_t m_noticeRecords = 0;                     // notices kept as records since the last Clear
    std::uint64_t m_droppedNotices = 0;                    // notices dropped since the last Clear
    mutable std::uint64_t m_droppedNoticesWritten = 0;     // the count the counting record's text says
    mutable DiagRecord* m_droppedNoticesRecord = nullptr;  // the record that counts them, once one was dropped
    std::uint64_t m_droppedUnwritten = 0;                  // dropped ones whose log line was not written
    std::uint64_t m_droppedUnlogged = 0;                   // dropped ones posted without what the log did
    Support::LogLevel m_noticeLevel = Support::LOG_OFF;    // the level notices are logged at (the last dropped one's)
    Support::LogLevel m_noticeLogLevel = Support::LOG_OFF; // the log's level then
    bool m_isNoticeLogFileRead = false;                    // m_noticeLogFile was asked of the log this call
    std::string m_noticeLogFile;                           // the log's file
};
} // namespace ODBC
} // namespace Ovrin
