// ParameterSets: the application rows of one execution's parameter arrays seen as the dense sequence of parameter
// sets the driver receives (ignored rows left out), and the mappings between the two numberings.
#pragma once

#include "ODBC/ODBCDiagnostics/DiagManager.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
class AppDescriptor;

/// A run of consecutive application rows that are not ignored.
struct ParamSetChunk
{
    std::uint64_t StartOffset; // application row index (from 0) of the run's first row
    std::uint64_t Count;       // rows in the run, at least 1
    std::uint64_t DSIIOffset;  // rows not ignored before the run: the driver's number of its first row minus 1
};

/// Two numberings: the application row (index from 0, number from 1, ignored rows included) and the driver's number
/// (from 1, dense over the rows that are not ignored). Not synchronized: the lookup cache is changed by const
/// operations, so one object is mapped from one thread at a time.
class ParameterSets : public ParameterSetMapper
{
public:
    /// Walks the sets forward in application order; the ParameterSets must outlive it unchanged.
    class Iterator
    {
    public:
        /// Before the first set; with in_positionOnFirst on the first set, which must exist (assertion).
        Iterator(const ParameterSets& in_sets, bool in_positionOnFirst);

        /// Moves to the next set: its application row index (from 0) in out_index; false when none is left.
        bool GetNextParameterSet(std::uint64_t& out_index);

        /// The application row number (from 1) of the set the iterator stands on; 0 before the first set and
        /// after the last.
        std::uint64_t GetCurrentRow() const;

        /// The number of sets the driver receives.
        std::uint64_t GetNumParameterSets() const { return m_numParameterSets; }

    private:
        std::uint64_t m_numParameterSets;
        std::vector<ParamSetChunk>::const_iterator m_end;
        std::vector<ParamSetChunk>::const_iterator m_current;
        std::uint64_t m_position; // rows of the current chunk handed out
    };

    /// in_hasParameters: the statement sends at least one parameter to the driver. Without parameters one set;
    /// otherwise the APD's array size and operation array (SQL_PARAM_IGNORE rows left out) decide. The APD is read
    /// only here.
    ParameterSets(AppDescriptor& in_apd, bool in_hasParameters);
    ParameterSets(const ParameterSets& in_other);
    ParameterSets& operator=(const ParameterSets& in_other);
    ~ParameterSets() override;

    /// The runs of rows that are not ignored; every operation value other than SQL_PARAM_IGNORE counts as proceed.
    static std::vector<ParamSetChunk> CreateChunks(AppDescriptor& in_apd, bool in_hasParameters);

    /// Application rows, ignored ones included.
    std::uint64_t GetTotalNumParameterSets() const { return m_totalNumParameterSets; }

    /// The sets the driver receives.
    std::uint64_t GetNumParameterSets() const { return m_numParameterSets; }

    const std::vector<ParamSetChunk>& GetChunks() const { return m_chunks; }

    /// The driver's number as the application row number (from 1) for diagnostics: numbers below 1 pass unchanged;
    /// numbers beyond the sets give SQL_ROW_NUMBER_UNKNOWN (-2) with a trace line. Never throws.
    long MapDSIIParameterSetToApplicationParameterSet(long in_dsiNumber) const override;

    /// The driver's number (1 to the set count, else assertion) as the application row number (from 1).
    std::uint64_t MapDSIIParameterSetToApplicationParameterSetStrict(std::uint64_t in_dsiNumber) const;

    /// An application row index (from 0; below the total and not ignored, else assertion) as the driver's number.
    std::uint64_t MapApplicationParameterSetToDSIIParameterSet(std::uint64_t in_applicationIndex) const;

    /// The run holding the driver's number (1 to the set count; the caller checks): the cached run when it holds
    /// it, else found by binary search and cached.
    const ParamSetChunk& LookupChunk(std::uint64_t in_dsiNumber) const;

private:
    std::vector<ParamSetChunk> m_chunks;    // in increasing StartOffset and DSIIOffset
    std::uint64_t m_totalNumParameterSets;  // application rows
    std::uint64_t m_numParameterSets;       // rows not ignored
    mutable const ParamSetChunk* m_lastHit; // the run of the last lookup; null without runs
};
} // namespace ODBC
} // namespace Ovrin
