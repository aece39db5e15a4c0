// ParameterSetStatusSet: the status entries of an execution's parameter sets, their transition table and counts.
#include "ODBC/QueryManager/ParameterSetStatusSet.h"

#include "DSI/Exceptions/CallbackException.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

#include <algorithm>
#include <array>

namespace Ovrin
{
namespace ODBC
{
using DSI::DSIParamSetStatus;

namespace
{
// Relies on DSI_PARAMSET_ERROR being the last status and on the statuses counting up from 0; both
// tables below are indexed by them.
constexpr std::size_t STATUS_COUNT = DSI::DSI_PARAMSET_ERROR + 1;

/// The SQL_PARAM_* value stored for each driver status, indexed by DSIParamSetStatus.
constexpr std::array<std::uint16_t, STATUS_COUNT> ODBC_STATUS_OF = {
    SQL_PARAM_SUCCESS,           // DSI_PARAMSET_SUCCESS
    SQL_PARAM_SUCCESS_WITH_INFO, // DSI_PARAMSET_SUCCESS_WITH_INFO
    SQL_PARAM_UNUSED,            // DSI_PARAMSET_UNUSED
    SQL_PARAM_DIAG_UNAVAILABLE,  // DSI_PARAMSET_DIAG_UNAVAILABLE
    SQL_PARAM_ERROR,             // DSI_PARAMSET_ERROR
};

/// The entry kinds a row can hold, the rows of the transition table.
enum StatusEntryKind : std::int32_t
{
    // The order must match the rows of STATUS_TRANSITIONS. These are row numbers, not the
    // SQL_PARAM_* values that the array stores.
    STATUS_ENTRY_SUCCESS = 0,
    STATUS_ENTRY_DIAG_UNAVAILABLE,
    STATUS_ENTRY_ERROR,
    STATUS_ENTRY_SUCCESS_WITH_INFO,
    STATUS_ENTRY_UNUSED,
    // Counts the rows and doubles as the answer for a value that has no row.
    STATUS_ENTRY_KIND_COUNT
};

/// One cell: the new entry and how the successful and unused counters move.
struct StatusTransition
{
    // The value to store, which may equal the old one.
    std::uint16_t entry;
    // Change of -1, 0 or 1 to the number of successful sets; diagnostics-unavailable counts as
    // successful.
    std::int8_t successful;
    std::int8_t unused;
};

// What is kept are the counters, not necessarily the entry: going from success to success with
// information changes the entry, yet the set was already counted as successful.
constexpr StatusTransition StatusKeep(std::uint16_t in_entry)
{
    return {.entry = in_entry, .successful = 0, .unused = 0};
}

/// [old entry kind][new driver status]: an error is final; success never hides success with information;
/// diagnostics-unavailable replaces any success; a set goes back to unused unless it failed.
constexpr StatusTransition STATUS_TRANSITIONS[STATUS_ENTRY_KIND_COUNT][STATUS_COUNT] = {
    // STATUS_ENTRY_SUCCESS (0)
    {StatusKeep(SQL_PARAM_SUCCESS),
     StatusKeep(SQL_PARAM_SUCCESS_WITH_INFO),
     {.entry = SQL_PARAM_UNUSED, .successful = -1, .unused = 1},
     StatusKeep(SQL_PARAM_DIAG_UNAVAILABLE),
     {.entry = SQL_PARAM_ERROR, .successful = -1, .unused = 0}},
    // STATUS_ENTRY_DIAG_UNAVAILABLE (1)
    {StatusKeep(SQL_PARAM_SUCCESS),
     StatusKeep(SQL_PARAM_SUCCESS_WITH_INFO),
     {.entry = SQL_PARAM_UNUSED, .successful = -1, .unused = 1},
     StatusKeep(SQL_PARAM_DIAG_UNAVAILABLE),
     {.entry = SQL_PARAM_ERROR, .successful = -1, .unused = 0}},
    // STATUS_ENTRY_ERROR (5)
    {StatusKeep(SQL_PARAM_ERROR), StatusKeep(SQL_PARAM_ERROR), StatusKeep(SQL_PARAM_ERROR), StatusKeep(SQL_PARAM_ERROR),
     StatusKeep(SQL_PARAM_ERROR)},
    // STATUS_ENTRY_SUCCESS_WITH_INFO (6)
    {StatusKeep(SQL_PARAM_SUCCESS_WITH_INFO),
     StatusKeep(SQL_PARAM_SUCCESS_WITH_INFO),
     {.entry = SQL_PARAM_UNUSED, .successful = -1, .unused = 1},
     StatusKeep(SQL_PARAM_DIAG_UNAVAILABLE),
     {.entry = SQL_PARAM_ERROR, .successful = -1, .unused = 0}},
    // STATUS_ENTRY_UNUSED (7)
    {{.entry = SQL_PARAM_SUCCESS, .successful = 1, .unused = -1},
     {.entry = SQL_PARAM_SUCCESS_WITH_INFO, .successful = 1, .unused = -1},
     StatusKeep(SQL_PARAM_UNUSED),
     {.entry = SQL_PARAM_DIAG_UNAVAILABLE, .successful = 1, .unused = -1},
     {.entry = SQL_PARAM_ERROR, .successful = 0, .unused = -1}},
};
static_assert(sizeof(STATUS_TRANSITIONS) / sizeof(STATUS_TRANSITIONS[0][0]) == 25,
              "five entry kinds by five driver statuses");

/// The row of the transition table for a stored entry; STATUS_ENTRY_KIND_COUNT for a value no row holds.
constexpr StatusEntryKind StatusEntryKindOf(std::uint16_t in_entry)
{
    // The stored values have gaps (0, 1, 5, 6, 7), so they cannot index the table directly.
    switch (in_entry)
    {
    case SQL_PARAM_SUCCESS:
        return STATUS_ENTRY_SUCCESS;
    case SQL_PARAM_DIAG_UNAVAILABLE:
        return STATUS_ENTRY_DIAG_UNAVAILABLE;
    case SQL_PARAM_ERROR:
        return STATUS_ENTRY_ERROR;
    case SQL_PARAM_SUCCESS_WITH_INFO:
        return STATUS_ENTRY_SUCCESS_WITH_INFO;
    case SQL_PARAM_UNUSED:
        return STATUS_ENTRY_UNUSED;
    // The array may be the application's own memory, so a value that was not stored here is
    // possible; SetStatus asserts on it.
    default:
        return STATUS_ENTRY_KIND_COUNT;
    }
}

/// From an unused entry every driver status reaches its own stored value.
constexpr bool StatusUnusedRowReachesEveryStatus()
{
    // Checked at compile time, so reordering ODBC_STATUS_OF or the columns of the unused row
    // without the other stops the build.
    for (std::size_t status = 0; status < STATUS_COUNT; ++status)
    {
        if (STATUS_TRANSITIONS[STATUS_ENTRY_UNUSED][status].entry != ODBC_STATUS_OF[status])
            return false;
    }
    return true;
}
static_assert(StatusUnusedRowReachesEveryStatus());

[[noreturn]] void ThrowInvalidExecStatus()
{
    OVRIN_THROW(DSI::CallbackException(Support::ODBC_ERROR, Msg::ODBC::InvalidExecStatusCode));
}

std::uint16_t* StatusArrayOf(ImplParamDescriptor& in_ipd)
{
    // Null means that the application bound no status array.
    std::uint16_t* statuses = nullptr;
    in_ipd.GetHeaderField(SQL_DESC_ARRAY_STATUS_PTR, &statuses, nullptr);
    return statuses;
}
} // namespace

ParameterSetStatusSet::ParameterSetStatusSet(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor,
                                             const ParameterSets& in_sets)
    : ParameterSetStatusSet(*in_statement.GetIPD(), *in_statement.GetAPD(), in_executor, in_sets)
{
}

// Keeps a pointer to in_sets, which must outlive this object. The unused counter starts at the
// number of sets to execute, while the array spans the total, including rows that are not
// executed.
ParameterSetStatusSet::ParameterSetStatusSet(ImplParamDescriptor& in_ipd, AppDescriptor& in_apd,
                                             DSI::IQueryExecutor& in_executor, const ParameterSets& in_sets)
    : m_ownArraySize(0), m_ownEntry(SQL_PARAM_UNUSED), m_hasOwnArray(false), m_statusArray(nullptr),
      m_paramSets(&in_sets), m_highestSetSet(0), m_numSuccessfulSets(0), m_numUnusedSets(in_sets.GetNumParameterSets())
{
    std::uint16_t* applicationArray = StatusArrayOf(in_ipd);
    const std::uint64_t total = in_sets.GetTotalNumParameterSets();
    // The driver is asked in either case, even when the application bound no array, and it sees
    // both of the application's status arrays.
    const bool driverHandles = Internal::GetDriverSemantics()->HandleParameterSetStatuses(
        in_executor, applicationArray, in_apd.GetArrayStatusPtr(), total);
    // The application's array is used directly when it exists and the driver does not take the
    // statuses over; otherwise the entries go to a private array.
    if (applicationArray && !driverHandles)
    {
        m_statusArray = applicationArray;
    }
    else
    {
        m_statusArray = MakeOwnArray(total);
    }
    OVRIN_ASSERT_MSG(m_statusArray, "%s", "in_ipdArrayStatusPtr");
    // Fills the whole range, so rows that are not executed read as unused, and values left in the
    // application's array by an earlier execution are gone.
    std::fill_n(m_statusArray, total, static_cast<std::uint16_t>(SQL_PARAM_UNUSED));
}

std::uint16_t* ParameterSetStatusSet::MakeOwnArray(std::uint64_t in_entries)
{
    m_hasOwnArray = true;
    m_ownArraySize = in_entries;
    // One entry, or none, uses the member and needs no allocation; the result is not null even for
    // 0 entries. The status pointer may thus point into this object, which then must not change
    // its address.
    if (in_entries <= 1)
    {
        m_ownEntry = SQL_PARAM_UNUSED;
        return &m_ownEntry;
    }
    m_ownArray = std::make_unique<std::uint16_t[]>(in_entries);
    // make_unique zeroes the array, and 0 is SQL_PARAM_SUCCESS, so the entries must be set to
    // unused explicitly.
    std::fill_n(m_ownArray.get(), in_entries, static_cast<std::uint16_t>(SQL_PARAM_UNUSED));
    return m_ownArray.get();
}

ParameterSetStatusSet::~ParameterSetStatusSet() = default;

// Translates the driver's number, which counts executed sets from 1, into a row of the status
// array, which also has places for rows that are left out.
std::uint64_t ParameterSetStatusSet::RowOf(std::uint64_t in_statusIndex) const
{
    OVRIN_ASSERT_MSG(0 != in_statusIndex, "%s", "in_statusIndex is 1-based, and must be non-zero");
    // A number beyond the sets would address a row past the application's array.
    OVRIN_ASSERT_MSG(in_statusIndex <= m_paramSets->GetNumParameterSets(), "%s",
                     "in_statusIndex <= GetStatusSetCount()");
    const ParamSetChunk& chunk = m_paramSets->LookupChunk(in_statusIndex);
    // For a chunk with DSIIOffset 2 and StartOffset 4, set 3 is at row 3 - 1 - 2 + 4 = 4.
    // Subtracting first does not wrap, as the chunk found contains the set.
    return in_statusIndex - 1 - chunk.DSIIOffset + chunk.StartOffset;
}

DSIParamSetStatus ParameterSetStatusSet::GetStatus(std::uint64_t in_statusIndex)
{
    const std::int16_t entry = static_cast<std::int16_t>(m_statusArray[RowOf(in_statusIndex)]);
    // Searches the table backwards: the position of the stored value is the driver status. A value
    // in no position is reported as an invalid status.
    for (std::size_t status = 0; status < STATUS_COUNT; ++status)
    {
        if (static_cast<std::int16_t>(ODBC_STATUS_OF[status]) == entry)
            return static_cast<DSIParamSetStatus>(status);
    }
    ThrowInvalidExecStatus();
}

// Looks up the transition from the stored entry to the new status, then updates the counters, the
// entry and the highest used row together. GetParamsProcessed and AnyFailed depend on these
// staying in step.
void ParameterSetStatusSet::SetStatus(std::uint64_t in_statusIndex, DSIParamSetStatus in_status)
{
    // The status becomes a column index below, so the range must be checked first.
    if (in_status < DSI::DSI_PARAMSET_SUCCESS || in_status > DSI::DSI_PARAMSET_ERROR)
        ThrowInvalidExecStatus();
    const std::uint64_t row = RowOf(in_statusIndex);
    // Kept because the entry is overwritten before the highest row is worked out.
    const std::uint16_t old = m_statusArray[row];
    const StatusEntryKind kind = StatusEntryKindOf(old);
    OVRIN_ASSERT_MSG(STATUS_ENTRY_KIND_COUNT != kind, "%s", "Should never happen.");
    // A warning noted for the set before its status came: consumed by this status whatever it is.
    if (row < m_warnedRows.size() && m_warnedRows[row])
    {
        // Success becomes success with information; an error or any other status stays as
        // reported. The mark is cleared so that it counts once.
        m_warnedRows[row] = false;
        if (DSI::DSI_PARAMSET_SUCCESS == in_status)
            in_status = DSI::DSI_PARAMSET_SUCCESS_WITH_INFO;
    }
    const StatusTransition& cell = STATUS_TRANSITIONS[kind][in_status];
    // The counters are unsigned, so taking 1 from 0 would wrap to a huge number.
    if (cell.successful < 0)
        OVRIN_ASSERT(m_numSuccessfulSets);
    if (cell.unused < 0)
        OVRIN_ASSERT(m_numUnusedSets);
    // A change of -1 becomes 2^64 - 1, and adding that in 64-bit arithmetic subtracts one: 3 turns
    // into 2.
    m_numSuccessfulSets += static_cast<std::uint64_t>(static_cast<std::int64_t>(cell.successful));
    m_numUnusedSets += static_cast<std::uint64_t>(static_cast<std::int64_t>(cell.unused));
    m_statusArray[row] = cell.entry;
    OVRIN_ASSERT_MSG(m_numUnusedSets + m_numSuccessfulSets <= m_paramSets->GetNumParameterSets(), "%s",
                     "m_numUnusedSets + m_numSuccessfulSets <= m_paramSets.GetNumParameterSets()");

    // Sets may be reported in any order, hence the maximum and not simply the latest row.
    if (SQL_PARAM_UNUSED == old && SQL_PARAM_UNUSED != cell.entry)
    {
        m_highestSetSet = std::max(m_highestSetSet, row);
    }
    else if (SQL_PARAM_UNUSED != old && SQL_PARAM_UNUSED == cell.entry)
    {
        const std::uint64_t paramSetIndexBaseZero = row;
        OVRIN_ASSERT(paramSetIndexBaseZero <= m_highestSetSet);
        // The highest used row became unused, so the next lower one is searched. With rows 0, 1
        // and 4 used and 4 given back, the search starts at 3, passes 3 and 2 and stops at 1. It
        // ends at 0 without testing that row, so 0 stands both for row 0 and for no used row.
        if (paramSetIndexBaseZero == m_highestSetSet && 0 != m_highestSetSet)
        {
            m_highestSetSet = paramSetIndexBaseZero - 1;
            while (m_highestSetSet > 0 && SQL_PARAM_UNUSED == m_statusArray[m_highestSetSet])
                --m_highestSetSet;
        }
    }
}

// Handles a warning that arrives before or after the set's status. A set already reported as
// successful is changed at once; for one still unused the warning waits for SetStatus.
void ParameterSetStatusSet::NoteWarning(std::uint64_t in_statusIndex)
{
    const std::uint64_t row = RowOf(in_statusIndex);
    switch (m_statusArray[row])
    {
    case SQL_PARAM_SUCCESS:
        // Both count as successful: only the entry changes.
        m_statusArray[row] = SQL_PARAM_SUCCESS_WITH_INFO;
        return;
    case SQL_PARAM_UNUSED:
        // Kept for the status the driver reports for the set.
        if (m_warnedRows.empty())
            m_warnedRows.resize(m_paramSets->GetTotalNumParameterSets());
        // The marks are allocated at the first such warning, one per row of the total, which is
        // why SetStatus checks the size before reading one.
        m_warnedRows[row] = true;
        return;
    // Success with information already says it, and neither an error nor diagnostics-unavailable
    // is softened by a warning.
    default:
        return;
    }
}

std::uint64_t ParameterSetStatusSet::GetStatusSetCount() const
{
    return m_paramSets->GetNumParameterSets();
}

bool ParameterSetStatusSet::IsEmpty()
{
    return 0 == m_paramSets->GetNumParameterSets();
}

// Counts rows of the application's array, including those left out before the last one used, so
// that the application knows how far to read its statuses.
std::uint64_t ParameterSetStatusSet::GetParamsProcessed() const
{
    const std::vector<ParamSetChunk>& chunks = m_paramSets->GetChunks();
    if (chunks.empty())
        return m_paramSets->GetTotalNumParameterSets();
    const std::uint64_t lastRow = chunks.back().StartOffset + chunks.back().Count - 1;
    if (m_highestSetSet == lastRow)
    {
        // With 10 rows and the last executed one at row 7, reaching it without an error reports
        // all 10, as the rows after it were merely left out. An error there reports 7 + 1 = 8.
        return SQL_PARAM_ERROR == m_statusArray[lastRow] ? lastRow + 1 : m_paramSets->GetTotalNumParameterSets();
    }
    // Execution did not get to the last executed row: a highest used row of 4 gives 5.
    return m_highestSetSet + 1;
}

bool ParameterSetStatusSet::AnyFailed() const
{
    // A failed set is in neither counter, so a gap means failure: 3 successful and 0 unused out of
    // 4 sets leave one failed. The array itself is not read.
    return m_numUnusedSets + m_numSuccessfulSets < m_paramSets->GetNumParameterSets();
}

// Follows a change of the status pointer in the IPD. Just the target of later reads and writes
// moves; entries are not copied and the counters keep their values. A new array needs room for the
// total number of rows.
void ParameterSetStatusSet::UpdateStatusArrayPtr(ImplParamDescriptor& in_ipd)
{
    if (std::uint16_t* applicationArray = StatusArrayOf(in_ipd))
    {
        m_statusArray = applicationArray;
        return;
    }
    // A private array made earlier is used again with the entries it holds; a new one starts as
    // unused.
    if (!m_hasOwnArray)
        (void)MakeOwnArray(m_paramSets->GetTotalNumParameterSets());
    // The limit of 1 must match the one in MakeOwnArray, which leaves m_ownArray null for such
    // small counts.
    m_statusArray = m_ownArraySize <= 1 ? &m_ownEntry : m_ownArray.get();
}
} // namespace ODBC
} // namespace Ovrin
