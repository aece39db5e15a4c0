// ParameterSetStatusSet: the status of every parameter set of one execution, kept as SQL_PARAM_* values in the
// application's parameter status array (or an own array), with the counts the end of an execution asks for.
#pragma once

#include "DSI/IParameterSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IQueryExecutor;
}

namespace ODBC
{
class AppDescriptor;
class ImplParamDescriptor;
class ParameterSets;
class IQueryStatement;

/// Set numbers are the driver's (from 1, dense); each is stored in its application row's entry, so ignored rows
/// keep SQL_PARAM_UNUSED. Not synchronized: used on the executing thread while the execution holds the descriptor
/// locks.
class ParameterSetStatusSet : public DSI::IParameterSetStatusSet
{
public:
    /// Over the statement's IPD and current APD.
    ParameterSetStatusSet(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor,
                          const ParameterSets& in_sets);

    /// The IPD's status array is written unless it is null or the driver's semantics take it over
    /// (HandleParameterSetStatuses); then an own array is used. Every entry starts SQL_PARAM_UNUSED.
    ParameterSetStatusSet(ImplParamDescriptor& in_ipd, AppDescriptor& in_apd, DSI::IQueryExecutor& in_executor,
                          const ParameterSets& in_sets);
    ~ParameterSetStatusSet() override;

    /// The status of set n; an entry that is no SQL_PARAM_* value the set stores throws CallbackException
    /// "InvalidExecStatusCode". n = 0 is an assertion.
    DSI::DSIParamSetStatus GetStatus(std::uint64_t in_statusIndex) override;

    /// Records set n's status along the transition table (an error is final, success does not hide an earlier
    /// success with information, diagnostics-unavailable replaces any success); success for a set whose execution
    /// posted a warning (NoteWarning) is success with information. A status above DSI_PARAMSET_ERROR throws
    /// CallbackException "InvalidExecStatusCode". n = 0 is an assertion.
    void SetStatus(std::uint64_t in_statusIndex, DSI::DSIParamSetStatus in_status) override;

    /// Set n's execution posted a warning naming it (a conversion of its inputs or outputs): a success reported for
    /// it, before or after, is success with information. An error, success with information and diagnostics
    /// unavailable stay; a set the driver then puts back to unused forgets it. n = 0 is an assertion.
    void NoteWarning(std::uint64_t in_statusIndex);

    /// The sets the driver receives.
    std::uint64_t GetStatusSetCount() const override;
    bool IsEmpty() override;

    /// The value for SQL_ATTR_PARAMS_PROCESSED_PTR: up to the highest row with a status, all rows when the last set
    /// has one other than an error (trailing ignored rows counted).
    std::uint64_t GetParamsProcessed() const;

    /// Whether a set succeeded (also with information or without diagnostics).
    bool AnySucceeded() const { return 0 != m_numSuccessfulSets; }
    /// Whether a set is in error.
    bool AnyFailed() const;

    /// Writes to the IPD's status array from now on; when it is null, to the own array (made, all
    /// SQL_PARAM_UNUSED, when there is none yet). Counters and entries are kept as they are.
    void UpdateStatusArrayPtr(ImplParamDescriptor& in_ipd);

    const ParameterSets& GetParameterSets() const { return *m_paramSets; }

    ParameterSetStatusSet(const ParameterSetStatusSet&) = delete;
    ParameterSetStatusSet& operator=(const ParameterSetStatusSet&) = delete;

private:
    /// The application row index (from 0) of set n (from 1).
    std::uint64_t RowOf(std::uint64_t in_statusIndex) const;

    /// The own array of n entries, all SQL_PARAM_UNUSED: one set's entry is m_ownEntry, more are allocated.
    std::uint16_t* MakeOwnArray(std::uint64_t in_entries);

    std::uint64_t m_ownArraySize;                // entries of the own array, 0 without one
    std::unique_ptr<std::uint16_t[]> m_ownArray; // used when the application's array is not, for more than one set
    std::uint16_t m_ownEntry;                    // the own array of one set
    bool m_hasOwnArray;                          // the own array was made
    std::uint16_t* m_statusArray;                // the array written: one entry per application row
    const ParameterSets* m_paramSets;            // not owned
    std::uint64_t m_highestSetSet;               // row index of the highest row not SQL_PARAM_UNUSED (0 also for none)
    std::uint64_t m_numSuccessfulSets;           // rows SUCCESS, SUCCESS_WITH_INFO or DIAG_UNAVAILABLE
    std::uint64_t m_numUnusedSets;               // rows not ignored still SQL_PARAM_UNUSED
    std::vector<bool> m_warnedRows;              // by row: a warning noted while the row is unused; empty until one
};
} // namespace ODBC
} // namespace Ovrin
