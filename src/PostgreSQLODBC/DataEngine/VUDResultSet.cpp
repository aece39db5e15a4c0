// VUDResultSet: construction from the protocol result's status, column descriptions, row counts, the walk on to
// later results, the error result that stands in for a failure met on that walk, and the client's seam.
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"

#include "DSI/Client/DSIColumn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSIRowCountResult.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "PostgreSQLODBC/DataEngine/VUDResults.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/SQLState.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <algorithm>
#include <optional>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AutoPtr;
using Support::ovrin_wstring;

namespace
{
const char* const RESULT_SET_CLASS = "VUDResultSet";
// All bits set marks a count that is not known. Zero cannot serve, because a statement that
// touched no row has a real count of 0.
constexpr std::uint64_t NO_ROW_COUNT = ~std::uint64_t(0);
// 2^63 - 1, the largest signed 64-bit number. Counts read from the server are capped here, which
// also keeps them apart from NO_ROW_COUNT.
constexpr std::uint64_t LARGEST_ROW_COUNT = 9223372036854775807ULL;

/// A failure met while the later results of an execution were read: every use raises it again, so the
/// application meets it when it moves on to this result.
class VUDErrorResult : public DSI::DSISimpleRowCountResult
{
public:
    /// The server's SQLSTATE is kept when the failure carried one.
    VUDErrorResult(Support::DiagState in_state, std::optional<Support::SQLState> in_sqlState,
                   std::int32_t in_nativeErrorCode, const ovrin_wstring& in_message)
        : DSISimpleRowCountResult(~0UL), m_state(in_state), m_sqlState(std::move(in_sqlState)),
          m_nativeErrorCode(in_nativeErrorCode), m_message(in_message)
    {
    }
    ~VUDErrorResult() override = default;

    bool RetrieveData(std::uint16_t, Support::SqlData*, long, long) override { Raise(); }
    using DSI::DSIRowCountResult::RetrieveData;
    // Even asking for the type raises, so a caller that checks what kind of result it got meets
    // the failure before it reads anything.
    DSI::DSIResultType GetResultType() override { Raise(); }
    bool GetRowCount(std::uint64_t&) override { Raise(); }
    using DSI::IResult::GetRowCount;
    DSI::IColumns* GetSelectColumns() override { Raise(); }

private:
    // [[noreturn]] is what lets the overrides above end without returning a value.
    [[noreturn]] void Raise() const
    {
        // The server's own SQLSTATE wins; m_state is used only when the failure carried none.
        if (m_sqlState)
            OVRIN_THROW(Support::ErrorException(true, *m_sqlState, m_nativeErrorCode, m_message, -1, -1));
        OVRIN_THROW(Support::ErrorException(true, m_state, m_nativeErrorCode, m_message, -1, -1));
    }

    Support::DiagState m_state;
    std::optional<Support::SQLState> m_sqlState;
    std::int32_t m_nativeErrorCode;
    // The text is already resolved for the locale when the result is filed, so raising it needs no
    // message source.
    ovrin_wstring m_message;
};

} // namespace

// Several settings may be on at once, and the order of the tests decides: single-row mode, then
// multiple statements, then declare/fetch. With both m_singleRowMode and m_useMultipleStatements
// set the answer is EXEC_SINGLE_ROW.
ExecType VUDResultSet::ChooseExecType(const VUDSettings& in_settings, bool in_declareFetch)
{
    if (!in_settings.m_singleRowMode && !in_settings.m_useMultipleStatements && !in_declareFetch)
        return EXEC_WHOLE_RESULT;
    if (in_settings.m_singleRowMode)
        return EXEC_SINGLE_ROW;
    if (in_settings.m_useMultipleStatements)
        return EXEC_MULTIPLE_STATEMENTS;
    return EXEC_DECLARE_FETCH;
}

VUDResultSet::VUDResultSet(ExecType in_kind, VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log,
                           bool in_describeOnly, bool in_odbc3, std::int32_t in_executionNumber,
                           std::uint64_t in_maxRows, VUDResultColumnCache* in_columns)
    : m_log(in_log), m_pgResult(in_result), m_client(&in_client), m_maxRows(in_maxRows),
      m_describeOnly(in_describeOnly), m_odbc3(in_odbc3), m_executionNumber(in_executionNumber), m_execType(in_kind)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_SET_CLASS, RESULT_SET_CLASS);
    Initialize(in_columns);
    // A result without a row description has the empty column list, made only then.
    if (m_columnSet == nullptr)
    {
        m_ownColumns.emplace();
        // From here on m_columnSet is not null; GetSelectColumns and ConvertColumnNamesToUpperCase
        // dereference it without a test.
        m_columnSet = &*m_ownColumns;
    }
}

// Sets the flags, the row count and the columns from the protocol result. The paths that return
// early leave m_columnSet null, and the constructor then supplies the empty list.
void VUDResultSet::Initialize(VUDResultColumnCache* in_columns)
{
    if (m_describeOnly)
    {
        m_client->CheckForErrorResult();
        const int params = PQnparams(m_pgResult);
        for (int i = 0; i < params; ++i)
            m_paramOids.push_back(PQparamtype(m_pgResult, i));
        // The described statement gives no columns, so it is presented as a row count rather than
        // a result set.
        if (PQnfields(m_pgResult) == 0)
        {
            m_hasResultSet = 0;
            return;
        }
        InitializeColumns(in_columns);
        return;
    }
    switch (static_cast<int>(PQresultStatus(m_pgResult)))
    {
    case RESULT_EMPTY_QUERY:
    case RESULT_COMMAND_OK:
    case RESULT_COPY_OUT:
    case RESULT_COPY_IN:
    case RESULT_COPY_BOTH:
    {
        m_hasResultSet = 0;
        // libpq gives the affected rows as text, "3" after an INSERT of three rows, and an empty
        // string for commands that have no such number. In the empty case the count stays unknown,
        // which differs from 0.
        const char* tag = PQcmdTuples(m_pgResult);
        if (tag != nullptr && *tag != '\0')
            m_rowCount =
                std::min<std::uint64_t>(Support::NumberConverter::ConvertStringToUInt64(tag, true), LARGEST_ROW_COUNT);
        return;
    }
    case RESULT_TUPLES_OK:
        if (m_execType == EXEC_DECLARE_FETCH)
        {
            // The first block of a server cursor: how many rows the cursor holds is not known (the count stays
            // unknown, so SQLRowCount answers -1 rather than the size of one block).
            m_hasRows = PQntuples(m_pgResult) > 0;
        }
        else if (m_execType != EXEC_SINGLE_ROW)
        {
            // Single-row mode is kept out of this branch: there libpq sends the rows one by one
            // and ends with a TUPLES_OK result of zero rows, whose size says nothing about the
            // total.
            m_rowCount = static_cast<std::uint64_t>(PQntuples(m_pgResult));
            m_hasRows = m_rowCount > 0;
        }
        break;
    case RESULT_SINGLE_TUPLE:
        // One row is at hand, but the total is not known yet, so m_rowCount is left alone.
        m_hasRows = true;
        break;
    default:
        break;
    }
    InitializeColumns(in_columns);
}

VUDResultSet::~VUDResultSet() = default;

void VUDResultSet::InitializeColumns(VUDResultColumnCache* in_columns)
{
    if (PQnfields(m_pgResult) < 1)
        return;
    // DigitsOf scans the values only when RowsArrived says they are all here; otherwise it takes
    // the widths that fit unseen values.
    const VUDResultColumns::ValueDigits digits = VUDResultColumns::DigitsOf(m_pgResult, RowsArrived());
    if (in_columns != nullptr)
    {
        // The shared pointer keeps these descriptions alive for this result even after the cache
        // has moved on to columns with another key.
        m_sharedColumns = in_columns->Take(*m_client, m_pgResult, m_odbc3, digits);
        m_columnSet = m_sharedColumns.get();
        m_ownColumns.reset();
    }
    else
    {
        m_ownColumns.emplace(*m_client, m_pgResult, m_odbc3, digits);
        m_columnSet = &*m_ownColumns;
    }
    // One holder for each column, so this must follow the choice of the column set.
    m_textHolders.resize(m_columnSet->GetCount());
}

DSI::DSIResultType VUDResultSet::GetResultType()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_SET_CLASS, "GetResultType");
    return m_hasResultSet != 0 ? DSI::DSI_RESULTSET : DSI::DSI_ROWCOUNT;
}

bool VUDResultSet::HasRowCount()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_SET_CLASS, "HasRowCount");
    return !m_describeOnly && m_rowCount != NO_ROW_COUNT;
}

bool VUDResultSet::GetRowCount(std::uint64_t& out_rowCount)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_SET_CLASS, "GetRowCount");
    // The value is written even when the answer is false; an unknown count then comes out as
    // NO_ROW_COUNT.
    out_rowCount = m_rowCount;
    return HasRowCount();
}

DSI::IColumns* VUDResultSet::GetSelectColumns()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_SET_CLASS, "GetSelectColumns");
    return &m_columnSet->GetList();
}

// Adds the rows of a further part of the execution. An unknown count is replaced, not added to,
// since NO_ROW_COUNT + 1 would wrap to 0: unknown, then 5, then 3 gives 5 and then 8. A count that
// has reached LARGEST_ROW_COUNT stays there.
void VUDResultSet::AddRowCount(std::uint64_t in_count)
{
    if (m_rowCount == LARGEST_ROW_COUNT)
        return;
    if (in_count >= LARGEST_ROW_COUNT)
        m_rowCount = LARGEST_ROW_COUNT;
    else
        m_rowCount = m_rowCount == NO_ROW_COUNT ? in_count : m_rowCount + in_count;
}

int VUDResultSet::GetInputParamNum() const
{
    return static_cast<int>(m_paramOids.size());
}

Oid VUDResultSet::GetParamOid(int in_index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one. 0 is
    // the protocol's invalid type; results that are not describe-only list no parameters and so
    // give it for every index.
    return in_index >= 0 && static_cast<std::size_t>(in_index) < m_paramOids.size() ? m_paramOids[in_index] : 0;
}

void VUDResultSet::SetStatementHandle(std::uint64_t in_handle)
{
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, RESULT_SET_CLASS, "SetStatementHandle", "%llu",
                    static_cast<unsigned long long>(in_handle));
    m_statementHandle = in_handle;
}

// The cache holds a reference too, so columns just taken from it count as shared. Upper-casing
// them in place would leave the cache's key unchanged, and the next execution with that key would
// get the altered names.
void VUDResultSet::ConvertColumnNamesToUpperCase()
{
    // Names another result shares stay as they are: this result takes descriptions of its own first.
    if (m_sharedColumns && m_sharedColumns.use_count() > 1)
    {
        m_ownColumns.emplace(*m_client, m_pgResult, m_odbc3, VUDResultColumns::DigitsOf(m_pgResult, RowsArrived()));
        // Repointed before the shared columns are let go, so that m_columnSet does not refer to
        // something this result no longer holds.
        m_columnSet = &*m_ownColumns;
        m_sharedColumns.reset();
    }
    m_columnSet->ConvertNamesToUpperCase();
}

// Moves results from the client to m_results up to and including the next result set. With two row
// counts, a result set and another row count waiting, the first three are added; the last is left
// for that result set's own move.
void VUDResultSet::ReadLaterResults()
{
    for (VUDResultSetPtr next = m_client->GetNextResult(m_executionNumber); next;
         next = m_client->GetNextResult(m_executionNumber))
    {
        // Asked now because release() below empties next.
        const bool isResultSet = next->GetResultType() == DSI::DSI_RESULTSET;
        next->SetQueryTimeout(m_queryTimeout);
        if (m_results != nullptr)
        {
            next->SetOwningResults(m_results);
            next->SetWarningListener(m_warningListener);
            // Ownership passes to m_results here, so the time-out, owner and listener are set
            // beforehand. Without m_results, next keeps the result and destroys it.
            m_results->AddResult(AutoPtr<DSI::IResult>(next.release()));
        }
        if (isResultSet)
        {
            m_nextResultFound = true;
            break;
        }
    }
    // Past the execution's last result: a change of the client encoding among the results is filed as a failure.
    if (!m_nextResultFound)
        m_client->ReportClientEncodingChange(m_executionNumber);
}

// Tells whether the values can size the columns. It depends only on the kind of execution, because
// it is already needed during construction, when the constructor has not set m_ownedResult.
bool VUDResultSet::RowsArrived() const
{
    return !m_describeOnly && (m_execType == EXEC_WHOLE_RESULT || m_execType == EXEC_MULTIPLE_STATEMENTS);
}

bool VUDResultSet::HoldsAllRows() const
{
    // A whole result must also be owned by this object. The null test matters: without it, a null
    // m_pgResult would equal an empty m_ownedResult and pass for a full set of rows.
    return m_execType == EXEC_MULTIPLE_STATEMENTS ||
           (m_execType == EXEC_WHOLE_RESULT && m_pgResult != nullptr && m_ownedResult.Get() == m_pgResult);
}

// Turns a caught exception into a result queued behind those already read, so the application
// still gets the earlier results first.
void VUDResultSet::FileFailure(DSI::DSIResults& io_results, const Support::ErrorException& in_error,
                               Support::ILogger* in_log)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    const std::string locale = in_log != nullptr ? in_log->GetLocale() : std::string("en-US");
    // Without a driver instance the source is null, and without a log the locale falls back to
    // en-US.
    Support::SharedPtr<Support::IMessageSource> source =
        driver != nullptr ? driver->GetMessageSource() : Support::SharedPtr<Support::IMessageSource>();
    std::optional<Support::SQLState> sqlState;
    if (in_error.HasCustomState())
        sqlState = in_error.GetCustomState();
    io_results.AddResult(AutoPtr<DSI::IResult>(new VUDErrorResult(in_error.GetStateKey(), sqlState,
                                                                  in_error.GetNativeErrorCode(source.Get(), locale),
                                                                  in_error.GetMessageText(source, locale))));
}

// An ErrorException does not leave this method: it is filed in m_results and raised when the
// application reaches it. Exceptions of other types pass through.
void VUDResultSet::NextResultSet()
{
    try
    {
        // The later statements may still run on the server: they are waited for at most the query time-out (a time-out
        // is filed as HYT00), and the result sets they give keep it for their own moves.
        m_client->RunWithTimeLimit(m_queryTimeout, [this] { ReadLaterResults(); });
    }
    catch (const Support::ErrorException& in_error)
    {
        OVRIN_ERROR_TRACE();
        if (m_results != nullptr)
            FileFailure(*m_results, in_error, m_log);
    }
    m_endOfResults = true;
    // The result set just found carries on the walk, so the execution must stay open and is not
    // marked as read.
    if (m_nextResultFound)
        return;
    // The cast gives null both when there are no owning results and when they are of another
    // class; the execution is finished in either case.
    if (auto* results = dynamic_cast<VUDResults*>(m_results))
        results->MarkAllRead();
    m_client->FinishExecution(m_executionNumber);
}

// The client's seam: what it asks of a result set it made.

void VUDResultSetDeleter::operator()(VUDResultSet* in_resultSet) const noexcept
{
    // The delete is placed where VUDResultSet is a complete type, as its destructor could not be
    // run properly otherwise.
    delete in_resultSet;
}

namespace VUDResultSetSeam
{
std::uint64_t GetRowCount(VUDResultSet& in_resultSet)
{
    // The returned flag is ignored: a caller recognises an unknown count by its value, all bits
    // set.
    std::uint64_t count = NO_ROW_COUNT;
    (void)in_resultSet.GetRowCount(count);
    return count;
}

void AddRowCount(VUDResultSet& in_resultSet, std::uint64_t in_count)
{
    in_resultSet.AddRowCount(in_count);
}

int GetInputParamNum(VUDResultSet& in_resultSet)
{
    return in_resultSet.GetInputParamNum();
}

Oid GetParamOid(VUDResultSet& in_resultSet, int in_index)
{
    return in_resultSet.GetParamOid(in_index);
}
} // namespace VUDResultSetSeam
} // namespace PostgreSQLODBC
} // namespace Ovrin
