// DiagManager: posting, the record pool, lazy sorting and copying between handles (the fields: DiagManagerFields.cpp).
#include "ODBC/ODBCDiagnostics/DiagManager.h"

#include "DSI/Client/ExecutedSQLInfo.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSILogger.h"
#include "ODBC/ODBCDiagnostics/Exceptions/DataWarningOrError.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "ODBC/ODBCDiagnostics/StateUtilities.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

#include <sys/types.h>

#include <algorithm>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// Row ascending (records without a row first), then rank descending.
bool RecordCompare(const std::unique_ptr<DiagRecord>& in_left, const std::unique_ptr<DiagRecord>& in_right)
{
    // Row -1, which posts without a row carry, needs no case of its own: as a number it sorts
    // before row 1.
    if (in_left->m_rowNumber != in_right->m_rowNumber)
        return in_left->m_rowNumber < in_right->m_rowNumber;
    return in_left->m_rank > in_right->m_rank;
}
} // namespace

ParameterSetMapper::~ParameterSetMapper() = default;

// Appends one record to io_records and returns it, taken from the pool if it has one and newly
// allocated otherwise. A reused record still holds its old values, so the caller must set the
// fields. The pointer survives growth and sorting of the list, because the list holds unique_ptrs
// and only those move.
DiagRecord* DiagManager::DiagRecordPool::Acquire(Records& io_records)
{
    // With an empty list and exactly one pooled record, swapping the two vectors does the move
    // without allocating list storage.
    if (io_records.empty() && 1 == m_records.size())
    {
        io_records.swap(m_records);
        return io_records.back().get();
    }
    if (m_records.empty())
    {
        io_records.push_back(std::make_unique<DiagRecord>());
        return io_records.back().get();
    }
    // The pool entry is popped only after the push succeeded. If the list cannot grow, the record
    // is still in the pool.
    io_records.push_back(std::move(m_records.back()));
    m_records.pop_back();
    return io_records.back().get();
}

void DiagManager::DiagRecordPool::Release(Records& io_records) noexcept
{
    // An empty pool takes over the whole list in one swap, and io_records gets the pool's empty
    // vector in return.
    if (m_records.empty())
    {
        m_records.swap(io_records);
        return;
    }
    try
    {
        // Reserving first leaves one step that can fail, and it comes before any record has moved;
        // the pushes after it need no memory. On failure the records are destroyed by the clear
        // below instead of being pooled, which keeps the method noexcept.
        m_records.reserve(m_records.size() + io_records.size());
        for (std::unique_ptr<DiagRecord>& record : io_records)
            m_records.push_back(std::move(record));
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    io_records.clear();
}

namespace
{
/// Numbers every warning posted in the process, in the order of the posts: a watch reads it when it is made, and a
/// warning of the watch's thread posted since then on its manager has a later number.
std::atomic<std::uint64_t> s_warningSequence{0};

/// The thread's last warning on a manager, by the number above. A record left by a manager destroyed since holds a
/// number earlier than that of any watch on a manager made later at the same address.
struct ThreadWarningPost
{
    const DiagManager* manager; // null: a free entry
    std::uint64_t sequence;
};
constexpr std::size_t THREAD_WARNING_POSTS = 8; // the managers a thread keeps its last warnings of
thread_local ThreadWarningPost t_warningPosts[THREAD_WARNING_POSTS] = {};
thread_local std::uint64_t t_lostWarningSequence = 0; // the latest number of a record given up for another manager's

/// A copy of a name that has text; an empty one is kept as the NULL string, which the fields report exactly as an
/// empty one (no text, length 0), so that a handle's manager makes no string for the names handles leave empty.
ovrin_wstring CopyOfName(const ovrin_wstring& in_name)
{
    return in_name.IsEmpty() ? ovrin_wstring() : in_name;
}
} // namespace

// Starts as a handle that has run no statement: unknown dynamic function, both row counts 0, ODBC
// 3.80 behaviour. The locale is left unread until GetLocale needs it or until SetLocale or
// InheritFrom supplies it.
DiagManager::DiagManager(IMessageSource& in_msgSource, const ovrin_wstring& in_serverName,
                         const ovrin_wstring& in_connectionName)
    : m_rowCount(0), m_cursorRowCount(0), m_dynamicFunction(DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.GetText()),
      m_dynamicFunctionCode(DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.GetCode()), m_serverName(CopyOfName(in_serverName)),
      m_connectionName(CopyOfName(in_connectionName)), m_truncationSQLState(DIAG_STR_RIGHT_TRUNC_WARNING),
      m_isLocaleKnown(false), m_msgSource(in_msgSource), m_mapper(nullptr), m_truncationWarningNativeCode(-1),
      m_truncationWarningCached(false), m_postedFlags(0), m_warningPosts(0), m_isSorted(false),
      m_odbcVersion(SQL_OV_ODBC3_80)
{
}

DiagManager::~DiagManager() = default;

const std::string& DiagManager::GetLocale() const
{
    // Double-checked: once the flag is set, readers skip the lock. The release store comes after
    // m_locale is written, so a thread that sees the flag also sees the text. Posting methods call
    // this while they hold m_criticalSection, so that lock has to be re-entrant.
    if (!m_isLocaleKnown.load(std::memory_order_acquire))
    {
        CriticalSectionLock lock(m_criticalSection);
        if (!m_isLocaleKnown.load(std::memory_order_relaxed))
        {
            m_locale = OvrinSettingReader::GetDriverLocale();
            m_isLocaleKnown.store(true, std::memory_order_release);
        }
    }
    return m_locale;
}

std::size_t DiagManager::GetPooledRecordCount() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_pool.GetSize();
}

// Remembers where the process-wide numbering stood. If it stood at 41, a warning posted afterwards
// gets 42 or more and counts as new, while one numbered 41 or less does not.
DiagManager::ThreadWarnings::ThreadWarnings(const DiagManager& in_manager)
    : m_manager(in_manager), m_postsAtStart(in_manager.GetWarningPostCount()),
      m_sequenceAtStart(s_warningSequence.load(std::memory_order_acquire))
{
}

// Looks for the thread's entry for this manager and compares its number with the one the watch
// started from.
bool DiagManager::PostedOnThreadSince(const DiagManager& in_manager, std::uint64_t in_sequence)
{
    for (const ThreadWarningPost& post : t_warningPosts)
    {
        if (post.manager == &in_manager)
            return post.sequence > in_sequence;
    }
    // No entry is left, so the manager's own number may have been given up for another manager.
    // The latest lost number then decides, and the answer leans towards yes: a watch started at 40
    // with a lost number of 45 reports a post, whichever manager the 45 belonged to.
    return t_lostWarningSequence > in_sequence;
}

// Marks that an error or a warning was posted. Only a warning is also numbered, entered in the
// thread's table and counted; an error just sets its bit.
void DiagManager::SetPostedFlag(std::uint32_t in_flag)
{
    if (WARNING_POSTED == in_flag)
    {
        // Numbered before it is counted: a watch that sees the count change finds the number recorded.
        const std::uint64_t sequence = s_warningSequence.fetch_add(1, std::memory_order_acq_rel) + 1;
        // The manager's record, else a free one, else the oldest, whose number is kept as lost.
        ThreadWarningPost* entry = nullptr;
        for (ThreadWarningPost& post : t_warningPosts)
        {
            if (post.manager == this)
            {
                entry = &post;
                break;
            }
            // A free entry, once chosen, is not replaced by a used one, because the age comparison
            // applies only while the chosen entry belongs to a manager. The loop still runs on,
            // since this manager's own entry may come later in the table.
            if (entry == nullptr || post.manager == nullptr ||
                (entry->manager != nullptr && post.sequence < entry->sequence))
                entry = &post;
        }
        // Only an entry taken from another manager loses information. Overwriting this manager's
        // own older number does not, as the new one is later.
        if (entry->manager != nullptr && entry->manager != this)
            t_lostWarningSequence = std::max(t_lostWarningSequence, entry->sequence);
        *entry = ThreadWarningPost{this, sequence};
        m_warningPosts.fetch_add(1, std::memory_order_acq_rel);
    }
    // fetch_or returns the bits as they were before, so just the first error and the first warning
    // after a ReleaseRecords reach the trace.
    const std::uint32_t before = m_postedFlags.fetch_or(in_flag, std::memory_order_acq_rel);
    if (0 == (before & in_flag))
    {
        OVRIN_TRACE(3, "%s posted (First on this object since last Clear())",
                    ERROR_POSTED == in_flag ? "Error" : "Warning");
    }
}

// Fills one record and appends it to m_records. It neither locks nor sets the posted flag: the
// callers in this file hold m_criticalSection and call SetPostedFlag afterwards, so a post that
// throws leaves the flag alone. With in_copy false the record only points at in_text, which must
// then outlive the record.
void DiagManager::PostDiagnostic(long in_rowNum, int in_colNum, DiagState in_state, SQLState in_sqlState,
                                 int in_nativeErrorCode, const ovrin_wstring& in_text, bool in_copy)
{
    // A state passed by the caller wins over the one derived from in_state. Either way it is a 3.x
    // state here, and the next step turns it into its 2.x form for an ODBC 2 application.
    if (!in_sqlState.IsSet())
        in_sqlState = StateUtilities::GetODBC3xState(in_state);
    if (SQL_OV_ODBC2 == m_odbcVersion.load(std::memory_order_relaxed))
        in_sqlState = StateUtilities::ConvertODBC3xTo2xState(in_sqlState);
    DiagRecord* record = m_pool.Acquire(m_records);
    try
    {
        // While a mapper is registered, the row number is that of a parameter set as the
        // data-store side counts them and is translated to the application's count.
        record->m_rowNumber = m_mapper ? m_mapper->MapDSIIParameterSetToApplicationParameterSet(in_rowNum) : in_rowNum;
        record->m_columnNumber = in_colNum;
        record->m_diagState = in_state;
        record->m_sqlState = in_sqlState;
        record->m_nativeErrorCode = in_nativeErrorCode;
        if (in_copy)
        {
            record->m_ownText = in_text;
            record->m_messageText = &record->m_ownText;
        }
        else
        {
            record->m_messageText = &in_text;
        }
    }
    catch (...)
    {
        // Acquire has already put the record in the list, so a failure while filling it must take
        // it out again, or a half-filled record would be reported. It goes back to the pool.
        DiagRecordPool::Records last;
        last.push_back(std::move(m_records.back()));
        m_records.pop_back();
        m_pool.Release(last);
        throw;
    }
    // The new record stands at the end regardless of its row and rank, so the next SortRecords has
    // to sort again.
    m_isSorted = false;
    OVRIN_TRACE(3, "Row=%zd Column=%d DiagState=%d SQLState=%s NativeErrorCode=%d Message=%s",
                static_cast<ssize_t>(record->m_rowNumber), in_colNum, static_cast<int>(in_state), in_sqlState.c_str(),
                in_nativeErrorCode, record->m_messageText->GetAsUTF8().c_str());
}

void DiagManager::PostLocalized(const ErrorException& in_exception, DiagState in_state, const SQLState& in_sqlState,
                                std::uint32_t in_flag)
{
    CriticalSectionLock lock(m_criticalSection);
    int nativeCode = 0;
    // The text is loaded before a record is acquired, so a failing message source leaves the list
    // unchanged. It is a local variable, hence the copying post below.
    const ovrin_wstring text =
        in_exception.GetLocalizableDiagnostic().GetLocalizedString(m_msgSource, GetLocale(), nativeCode);
    PostDiagnostic(in_exception.GetRowNumber(), in_exception.GetColumnNumber(), in_state, in_sqlState, nativeCode, text,
                   true);
    SetPostedFlag(in_flag);
}

void DiagManager::PostLoaded(DiagState in_state, const SQLState& in_sqlState, int in_componentId,
                             const ovrin_wstring& in_msgKey, const std::vector<ovrin_wstring>* in_msgParams,
                             long in_rowNum, int in_colNum)
{
    CriticalSectionLock lock(m_criticalSection);
    ovrin_wstring text;
    int nativeCode = 0;
    if (in_msgParams)
        m_msgSource.LoadMessage(GetLocale(), in_msgKey, in_componentId, *in_msgParams, text, nativeCode);
    else
        m_msgSource.LoadMessage(GetLocale(), in_msgKey, in_componentId, text, nativeCode);
    PostDiagnostic(in_rowNum, in_colNum, in_state, in_sqlState, nativeCode, text, true);
    SetPostedFlag(WARNING_POSTED);
}

// An error always uses the exception's own state key. For a warning, in_state replaces that key if
// given; otherwise in_sqlState is dereferenced, so a warning needs at least one of the two
// pointers.
void DiagManager::PostException(const ErrorException& in_exception, bool in_isError, const DiagState* in_state,
                                const SQLState* in_sqlState)
{
    const SQLState customState = in_exception.HasCustomState() ? in_exception.GetCustomState() : SQLState();
    if (in_isError)
        PostLocalized(in_exception, in_exception.GetStateKey(), customState, ERROR_POSTED);
    else if (in_state)
        PostLocalized(in_exception, *in_state, customState, WARNING_POSTED);
    else
        PostLocalized(in_exception, in_exception.GetStateKey(), *in_sqlState, WARNING_POSTED);
}

// Sorts a post into one of four paths: an error to be localized, a preformatted text, the cached
// truncation warning, or a message loaded by key. The field componentOrNativeCode is a native code
// for preformatted posts and a component id for the others.
void DiagManager::Post(const WarningListenerPost& in_post)
{
    if (in_post.isError && !in_post.isPreformatted)
    {
        PostError(ToErrorException(in_post));
        return;
    }
    const SQLState sqlState = in_post.sqlState ? *in_post.sqlState : SQLState();
    if (in_post.isPreformatted)
    {
        CriticalSectionLock lock(m_criticalSection);
        if (IsNotice(in_post))
        {
            if (m_noticeRecords >= MAX_NOTICE_RECORDS)
            {
                // Past the bound a notice only counts; the record that says so is written when it is read.
                if (0 == m_droppedNotices)
                {
                    // The first notice past the bound adds one blank record that stands for all
                    // dropped ones. If seven notices are dropped, there is still one such record,
                    // and its text gives the count 7.
                    PostDiagnostic(-1, -1, DIAG_GENERAL_WARNING, SQLState(), 0, ovrin_wstring(), true);
                    // Acquire appends, so the record just posted is the last one. The pointer
                    // stays good through later sorting and must be cleared when the records are
                    // released.
                    m_droppedNoticesRecord = m_records.back().get();
                    m_droppedNoticesWritten = 0;
                }
                CountDroppedNotice(in_post.notice);
                SetPostedFlag(WARNING_POSTED);
                return;
            }
            ++m_noticeRecords;
        }
        PostDiagnostic(in_post.rowNum, in_post.colNum, in_post.state, sqlState, in_post.componentOrNativeCode,
                       in_post.keyOrText, true);
        SetPostedFlag(in_post.isError ? ERROR_POSTED : WARNING_POSTED);
        return;
    }
    // Truncation can occur for many cells, so this message takes a shortcut: the text is loaded
    // once per locale and shared by the records.
    if (!in_post.sqlState && in_post.params && ODBC_ERROR == in_post.componentOrNativeCode &&
        Msg::ODBC::StrRightTruncWarn.Key() == in_post.keyOrText)
    {
        CriticalSectionLock lock(m_criticalSection);
        // This call must come before the post, because it also fills
        // m_truncationWarningNativeCode, which is passed below.
        const ovrin_wstring& text = GetCachedTruncationWarning();
        PostDiagnostic(in_post.rowNum, in_post.colNum, in_post.state, SQLState(), m_truncationWarningNativeCode, text,
                       false);
        SetPostedFlag(WARNING_POSTED);
        return;
    }
    PostLoaded(in_post.state, sqlState, in_post.componentOrNativeCode, in_post.keyOrText, in_post.params,
               in_post.rowNum, in_post.colNum);
}

void DiagManager::SetLocale(const std::string& in_locale)
{
    CriticalSectionLock lock(m_criticalSection);
    // Setting the locale already in force keeps the cached truncation text. A real change drops
    // it, and the next truncation warning loads it in the new language.
    if (m_isLocaleKnown.load(std::memory_order_relaxed) && in_locale == m_locale)
        return;
    m_locale = in_locale;
    m_isLocaleKnown.store(true, std::memory_order_release);
    m_truncationWarningCached = false;
}

// Takes the parent's locale and ODBC version, not its records, flags or row counts.
void DiagManager::InheritFrom(const DiagManager& in_parent)
{
    m_locale = in_parent.GetLocale();
    m_isLocaleKnown.store(true, std::memory_order_release);
    m_truncationWarningCached = false;
    m_odbcVersion.store(in_parent.GetODBCVersion(), std::memory_order_relaxed);
}

const ovrin_wstring& DiagManager::GetCachedTruncationWarning()
{
    CriticalSectionLock lock(m_criticalSection);
    if (!m_truncationWarningCached)
    {
        int nativeCode = -1;
        m_msgSource.LoadMessage(GetLocale(), Msg::ODBC::StrRightTruncWarn, ODBC_ERROR, m_truncationWarning, nativeCode);
        m_truncationWarningNativeCode = nativeCode;
        // A native code still at -1 after loading is reported by posting the text itself as a
        // general warning. The flag set below keeps this to once per load.
        if (-1 == nativeCode)
            PostPreformattedWarning(DIAG_GENERAL_WARNING, -1, m_truncationWarning, -1, -1);
        m_truncationWarningCached = true;
    }
    return m_truncationWarning;
}

// Posts one record per truncated cell, all pointing at the one shared text, so a large batch
// copies no strings. The posted flag is set once at the end, so the batch counts as a single
// warning post for the watches.
void DiagManager::PostTruncationWarnings(const CellCoordinate* in_truncatedCells, std::size_t in_count)
{
    if (0 == in_count)
        return;
    OVRIN_ASSERT(in_truncatedCells);
    CriticalSectionLock lock(m_criticalSection);
    for (std::size_t i = 0; i < in_count; ++i)
    {
        // Fetched before the record is acquired, since the first call may itself post a warning.
        const ovrin_wstring& text = GetCachedTruncationWarning();
        DiagRecord* record = m_pool.Acquire(m_records);
        record->m_rowNumber = in_truncatedCells[i].m_rowNumber;
        record->m_columnNumber = in_truncatedCells[i].m_columnNumber;
        record->m_diagState = DIAG_STR_RIGHT_TRUNC_WARNING;
        record->m_sqlState = m_truncationSQLState;
        record->m_nativeErrorCode = m_truncationWarningNativeCode;
        record->m_messageText = &text;
    }
    SetPostedFlag(WARNING_POSTED);
    m_isSorted = false;
}

// Returns the records to the pool and resets everything that describes them. Locale, ODBC version,
// mapper, row counts and the count of warning posts stay; a running watch compares against that
// last count.
void DiagManager::ReleaseRecords()
{
    CriticalSectionLock lock(m_criticalSection);
    m_pool.Release(m_records);
    m_noticeRecords = 0;
    m_droppedNotices = 0;
    m_droppedNoticesWritten = 0;
    // The record is now in the pool and will be reused for some other message, so it must no
    // longer be written to as the notices record.
    m_droppedNoticesRecord = nullptr;
    m_droppedUnwritten = 0;
    m_droppedUnlogged = 0;
    m_isNoticeLogFileRead = false;
    m_noticeLogFile.clear();
    m_postedFlags.store(0, std::memory_order_release);
}

bool DiagManager::IsNotice(const WarningListenerPost& in_post)
{
    return in_post.isPreformatted && !in_post.isError && !in_post.sqlState && DIAG_GENERAL_WARNING == in_post.state &&
           0 == in_post.componentOrNativeCode;
}

// Counts one dropped notice and notes what the final message needs: the levels from the latest
// notice that carries logging details, and the log file's name, read once from the first such
// notice with a log.
void DiagManager::CountDroppedNotice(const NoticeLogging* in_logging)
{
    ++m_droppedNotices;
    if (!in_logging)
    {
        ++m_droppedUnlogged;
        return;
    }
    m_noticeLevel = in_logging->noticeLevel;
    m_noticeLogLevel = in_logging->logLevel;
    if (!in_logging->isWritten)
        ++m_droppedUnwritten;
    if (!m_isNoticeLogFileRead && in_logging->log)
    {
        m_noticeLogFile = in_logging->log->GetLogFile();
        m_isNoticeLogFileRead = true;
    }
}

namespace
{
/// A level as the message names it: "4 (Info)".
ovrin_wstring LevelText(LogLevel in_level)
{
    return ovrin_wstring::CreateFromUTF8(std::to_string(static_cast<int>(in_level)) + " (" +
                                         DSI::DSILogger::GetLogLevelName(in_level) + ")");
}
} // namespace

// Brings the text of the notices record up to date with the counters. It does nothing if no notice
// was dropped or if the text already shows the current count, so repeated reads load no message.
void DiagManager::WriteDroppedNoticesRecord() const
{
    if (!m_droppedNoticesRecord || m_droppedNoticesWritten == m_droppedNotices)
        return;
    ovrin_wstring text;
    int nativeCode = 0;
    const ovrin_wstring count(std::to_wstring(m_droppedNotices));
    const ovrin_wstring kept(std::to_wstring(MAX_NOTICE_RECORDS));
    const ovrin_wstring file = ovrin_wstring::CreateFromUTF8(m_noticeLogFile);
    // What is true of every dropped notice: some came without word of the log (or from a log without a file), the
    // log's level keeps none, some were not written, or the log's file has them all.
    if (0 != m_droppedUnlogged || (m_noticeLogLevel >= m_noticeLevel && m_noticeLogFile.empty()))
    {
        m_msgSource.LoadMessage(GetLocale(), Msg::ODBC::NoticesDropped.Key(), ODBC_ERROR,
                                MakeMessageParams(Msg::ODBC::NoticesDropped, count, kept), text, nativeCode);
    }
    else if (m_noticeLogLevel < m_noticeLevel)
    {
        m_msgSource.LoadMessage(GetLocale(), Msg::ODBC::NoticesNotLogged.Key(), ODBC_ERROR,
                                MakeMessageParams(Msg::ODBC::NoticesNotLogged, count, kept, LevelText(m_noticeLogLevel),
                                                  LevelText(m_noticeLevel)),
                                text, nativeCode);
    }
    else if (0 != m_droppedUnwritten)
    {
        m_msgSource.LoadMessage(GetLocale(), Msg::ODBC::NoticesNotWritten.Key(), ODBC_ERROR,
                                MakeMessageParams(Msg::ODBC::NoticesNotWritten, count, kept,
                                                  ovrin_wstring(std::to_wstring(m_droppedUnwritten)), file),
                                text, nativeCode);
    }
    else
    {
        m_msgSource.LoadMessage(GetLocale(), Msg::ODBC::NoticesLimited.Key(), ODBC_ERROR,
                                MakeMessageParams(Msg::ODBC::NoticesLimited, count, kept, file), text, nativeCode);
    }
    // The record owns its text, and the pointer is set to that copy because the local string ends
    // with this method.
    m_droppedNoticesRecord->m_ownText = text;
    m_droppedNoticesRecord->m_messageText = &m_droppedNoticesRecord->m_ownText;
    m_droppedNoticesRecord->m_nativeErrorCode = nativeCode;
    m_droppedNoticesWritten = m_droppedNotices;
}

// Posts a warning with the file and the error the log reports, without row or column. Nothing is
// posted when the log has no failure to hand over.
void DiagManager::PostTakenLogWriteFailure(ILogger& io_log)
{
    std::string file;
    std::string error;
    if (!io_log.TakeWriteFailure(file, error))
        return;
    PostWarning(DIAG_GENERAL_WARNING, ODBC_ERROR, Msg::ODBC::LogWriteFailed.Key(),
                MakeMessageParams(Msg::ODBC::LogWriteFailed, ovrin_wstring::CreateFromUTF8(file),
                                  ovrin_wstring::CreateFromUTF8(error)),
                -1, -1);
}

void DiagManager::SortRecords()
{
    // Fewer than two records are in order as they are. The ranks are refreshed before sorting,
    // because RecordCompare reads only the stored m_rank.
    if (m_isSorted || m_records.size() < 2)
        return;
    for (const std::unique_ptr<DiagRecord>& record : m_records)
        record->UpdateRank();
    // Stable: records of one row and rank keep the order they were posted in (a batch of truncated cells).
    std::stable_sort(m_records.begin(), m_records.end(), &RecordCompare);
    m_isSorted = true;
}

// Appends copies of this manager's records to the target and adds its posted flags. The source's
// lock is released before the target's is taken, so two managers copying to each other cannot
// block one another.
void DiagManager::CopyDiagnosticsTo(DiagManager& out_target) const
{
    OVRIN_ASSERT_MSG(&out_target != this, "%s", "&out_target != this");
    DiagRecordPool::Records copies;
    std::uint32_t flags = 0;
    {
        CriticalSectionLock lock(m_criticalSection);
        if (m_records.empty())
            return;
        // The copy becomes an ordinary record of the target, which does not update it later, so
        // the count must be current now.
        WriteDroppedNoticesRecord();
        copies.reserve(m_records.size());
        for (const std::unique_ptr<DiagRecord>& record : m_records)
        {
            copies.push_back(std::make_unique<DiagRecord>(*record));
            DiagRecord& copy = *copies.back();
            // The copied pointer still refers to the source's string and has to be redirected.
            // Null marks a truncation warning, which gets the target's own cached text, in the
            // target's locale, in the second half.
            copy.m_messageText = record->m_messageText == &m_truncationWarning ? nullptr : &copy.m_ownText;
            if (copy.m_messageText)
                copy.m_ownText = *record->m_messageText;
        }
        flags = m_postedFlags.load(std::memory_order_acquire);
    }

    CriticalSectionLock lock(out_target.m_criticalSection);
    const std::size_t before = out_target.m_records.size();
    try
    {
        for (std::unique_ptr<DiagRecord>& copy : copies)
        {
            if (!copy->m_messageText)
                copy->m_messageText = &out_target.GetCachedTruncationWarning();
        }
        out_target.m_records.reserve(before + copies.size());
        for (std::unique_ptr<DiagRecord>& copy : copies)
            out_target.m_records.push_back(std::move(copy));
    }
    catch (...)
    {
        // Cuts off the copies appended so far. The min keeps resize from growing the list with
        // null records.
        out_target.m_records.resize(std::min(before, out_target.m_records.size()));
        throw;
    }
    out_target.m_isSorted = false;
    // The bits are merged directly, without SetPostedFlag, so copied warnings get no number of
    // their own for the thread's watches.
    out_target.m_postedFlags.fetch_or(flags, std::memory_order_acq_rel);
}

void DiagManager::OnNewResult(DSI::IResult& in_result)
{
    CriticalSectionLock lock(m_criticalSection);
    const DSI::ExecutedSQLInfo& info = in_result.GetExecutedSQLInfo();
    m_dynamicFunctionCode = info.GetCode();
    m_dynamicFunction = info.GetText();
    std::uint64_t count = 0;
    std::int64_t rowCount = -1;
    if (in_result.GetRowCount(count))
    {
        // The fields are signed, so a count of 2^63 or more does not fit and stays at -1, the same
        // value as for an unknown count.
        if (count < (std::uint64_t(1) << 63))
            rowCount = static_cast<std::int64_t>(count);
        else
            OVRIN_TRACE(3, "Rowcount truncated, originally %llu", static_cast<unsigned long long>(count));
    }
    // Only the count that matches the result type is filled; the other becomes -1. A result with 5
    // affected rows gives m_rowCount 5 and m_cursorRowCount -1, a result set of 5 rows the
    // reverse.
    switch (in_result.GetResultType())
    {
    case DSI::DSI_ROWCOUNT:
        m_rowCount = rowCount;
        m_cursorRowCount = -1;
        return;
    case DSI::DSI_RESULTSET:
        m_cursorRowCount = rowCount;
        m_rowCount = -1;
        return;
    }
    OVRIN_THROW_INVALID_ENUM(in_result.GetResultType());
}

// Goes back to the values of the constructor: both counts are 0 here, not the -1 that OnNewResult
// uses for a count that does not apply.
void DiagManager::OnNoResult()
{
    CriticalSectionLock lock(m_criticalSection);
    m_rowCount = 0;
    m_cursorRowCount = 0;
    m_dynamicFunction = DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.GetText();
    m_dynamicFunctionCode = DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT.GetCode();
}

// Accepts the three versions listed and throws for others before storing, so the old version stays
// in force after a failure.
void DiagManager::SetODBCVersion(unsigned int in_version)
{
    if (SQL_OV_ODBC2 != in_version && SQL_OV_ODBC3 != in_version && SQL_OV_ODBC3_80 != in_version)
        OVRIN_THROW(ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::InvalidAttrVal));
    m_odbcVersion.store(in_version, std::memory_order_relaxed);
}

// A 3.80 application passes all three questions, a 3.x one fails only for 3.80, and a 2.x one
// passes only for 2.x. A version outside these three gives false.
bool DiagManager::IsAtLeastODBCVersion(unsigned int in_version) const
{
    const unsigned int version = m_odbcVersion.load(std::memory_order_relaxed);
    switch (in_version)
    {
    case SQL_OV_ODBC3_80:
        return SQL_OV_ODBC3_80 == version;
    case SQL_OV_ODBC3:
        return SQL_OV_ODBC3 == version || SQL_OV_ODBC3_80 == version;
    case SQL_OV_ODBC2:
        return SQL_OV_ODBC2 == version || SQL_OV_ODBC3 == version || SQL_OV_ODBC3_80 == version;
    default:
        return false;
    }
}

bool DiagManager::HasRecordWithODBC3xState(const SQLState& in_state) const
{
    CriticalSectionLock lock(m_criticalSection);
    // PostDiagnostic stores 2.x states for an ODBC 2 application, so the 3.x state asked for is
    // converted the same way before comparing.
    const SQLState state = SQL_OV_ODBC2 == m_odbcVersion.load(std::memory_order_relaxed)
                               ? StateUtilities::ConvertODBC3xTo2xState(in_state)
                               : in_state;
    for (const std::unique_ptr<DiagRecord>& record : m_records)
    {
        if (record->m_sqlState == state)
            return true;
    }
    return false;
}

void DiagManager::PostDataWarningOrError(const DataWarningOrError& in_exception)
{
    if (in_exception.IsError())
    {
        PostError(in_exception);
        return;
    }
    PostWarning(in_exception.GetStateKey(), in_exception.GetComponentId(),
                in_exception.GetLocalizableDiagnostic().GetMessageKey(), in_exception.GetRowNumber(),
                in_exception.GetColumnNumber());
}

void DiagManager::OnCancelTreatedAsCloseCursor()
{
    const DMCharacteristics* characteristics = DMCharacteristicsSingleton::GetInstance();
    // Under unixODBC and iODBC no warning is posted. If the driver manager is not known, the
    // warning is posted as for any other.
    if (characteristics && (UNIXODBC_NAME == characteristics->GetDriverManagerName() ||
                            IODBC_NAME == characteristics->GetDriverManagerName()))
    {
        return;
    }
    CriticalSectionLock lock(m_criticalSection);
    OVRIN_ASSERT_MSG(SQL_OV_ODBC2 == m_odbcVersion.load(std::memory_order_relaxed), "%s",
                     "IsODBCVersion(SQL_OV_ODBC2)");
    PostWarning(DIAG_CANCEL_TREATED_AS_CLOSE, ODBC_ERROR, Msg::ODBC::CancelTreatedAsCloseWarn, -1, -1);
}

// From here on PostDiagnostic translates row numbers through the mapper. It is kept by address, so
// it must live until it is unregistered, and one has to be unregistered before the next is
// registered.
void DiagManager::RegisterParameterSetMapper(const ParameterSetMapper& in_mapper)
{
    CriticalSectionLock lock(m_criticalSection);
    OVRIN_ASSERT_MSG(!m_mapper, "%s", "Calling RegisterParameterSetMapper() when a mapper is already registered!");
    m_mapper = &in_mapper;
}

void DiagManager::UnregisterParameterSetMapper(const ParameterSetMapper& in_mapper)
{
    CriticalSectionLock lock(m_criticalSection);
    OVRIN_ASSERT_MSG(&in_mapper == m_mapper, "%s", "Unregistering mapper which wasn't registered!");
    // Without a mapper, later posts store their row numbers unchanged; records already posted keep
    // the translated ones.
    m_mapper = nullptr;
}
} // namespace ODBC
} // namespace Ovrin
