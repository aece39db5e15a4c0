// MemQueryExecutor: parameters, statuses and the results of each command.
#include "MemQueryExecutor.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSIRowCountResult.h"
#include "DSI/IParameterManager.h"
#include "DSI/IParameterSource.h"
#include "MemConnection.h"
#include "MemFixtures.h"
#include "MemMessageKeys.h"
#include "MemResultSet.h"
#include "MemStatement.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

#include <algorithm>
#include <cstring>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
/// The parameter's description as a result column of ECHO.
MemColumnSpec ColumnOfParameter(DSI::IParameterSource& in_source)
{
    // The name is never empty, and ReadInputSets depends on that: an empty name in
    // m_parameterColumns means the parameter has not been described yet. Parameter 3 becomes
    // column "P3".
    MemColumnSpec spec;
    spec.name = "P" + std::to_string(in_source.GetParameterNumber());
    spec.sqlType = in_source.GetSqlType();
    spec.isUnsigned = in_source.IsUnsigned();
    spec.length = in_source.GetLength();
    spec.precision = in_source.GetPrecision();
    spec.scale = in_source.GetScale();
    spec.valueEncoding = in_source.GetEncoding();
    return spec;
}

/// Copies a value into an output parameter's holder: NULL, variable-length bytes, or a fixed-size image.
void WriteOutput(const std::optional<std::string>& in_value, SqlData& io_output)
{
    if (!in_value)
    {
        io_output.SetNull(true);
        return;
    }
    io_output.SetNull(false);
    const SqlTypeMetadata* metadata = io_output.GetMetadata();
    // A character or binary holder takes its length from the value, and this must come before
    // GetLength() is read below, or the copy would be cut to the holder's old length. A fixed-size
    // holder keeps its own length, and the minimum then stops the copy at whichever of value and
    // holder is shorter.
    if (metadata->IsAnyCharacterType() || metadata->IsBinaryType())
        io_output.SetLength(static_cast<unsigned int>(in_value->size()));
    const std::size_t length = std::min<std::size_t>(in_value->size(), io_output.GetLength());
    if (length)
        std::memcpy(io_output.GetBuffer(), in_value->data(), length);
}
} // namespace

// Needs a script with at least one command, since the columns known at preparation come from the
// first one. A fixture name that cannot be found throws here, so the later lookups use the found
// table without testing for null.
MemQueryExecutor::MemQueryExecutor(MemStatement& in_statement, MemScript in_script)
    : m_statement(in_statement), m_script(std::move(in_script)), m_keepsValues(false), m_isDeferred(false),
      m_listener(nullptr), m_outputParameters(nullptr), m_statuses(nullptr)
{
    for (const MemCommand& command : m_script.commands)
    {
        // The flag covers the whole script: one ECHO or OUT makes ReadInputSets keep the values of
        // every marker in it, including those of other commands.
        m_keepsValues = m_keepsValues || MemCommandKind::ECHO == command.kind || MemCommandKind::OUT == command.kind;
        if (MemCommandKind::FIXTURE == command.kind && !MemFixtures::Find(command.name))
        {
            OVRIN_THROW(ErrorException(DIAG_BASE_TABLE_OR_VIEW_MISSING,
                                       MakeDiagnostic(Msg::MemoryDriver::MemUnknownFixture, command.name)));
        }
    }
    // Must follow the loop above: ColumnsOf dereferences the fixture it looks up. When the first
    // command yields no rows, m_preparedColumns stays null, and GetPrepareMetadata reports that as
    // null.
    const std::vector<MemColumnSpec> columns = ColumnsOf(m_script.commands.front());
    if (!columns.empty())
        m_preparedColumns = MakeColumns(m_statement.GetMemConnection(), columns);
}

MemQueryExecutor::~MemQueryExecutor() = default;

// Only raises a flag. Among the commands, SLEEP is the one that waits on it, so the others run to
// their end. Execute does not lower the flag itself; that is left to ClearCancel.
void MemQueryExecutor::CancelExecute()
{
    m_statement.NoteCall("CancelExecute");
    m_statement.RaiseCancel();
}

void MemQueryExecutor::ClearCancel()
{
    m_statement.NoteCall("Executor.ClearCancel");
    m_statement.LowerCancel();
}

// A current result that is only a row count does not hide the prepared columns; the method falls
// back to them. For ECHO the two answers can differ: VARCHAR columns before the execution, the
// types of the bound parameters after it. The caller gets a plain pointer, and the result or this
// executor goes on owning the columns.
DSI::IColumns* MemQueryExecutor::GetPrepareMetadata()
{
    DSI::IResult* current = m_results.GetCurrentResult();
    if (current && DSI::DSI_RESULTSET == current->GetResultType())
        return current->GetSelectColumns();
    return m_preparedColumns.get();
}

void MemQueryExecutor::PopulateParameters(DSI::IParameterManager* in_parameterManager)
{
    for (const MemCommand& command : m_script.commands)
    {
        for (std::uint16_t i = 0; i < command.markerCount; ++i)
        {
            // skippedMarker counts from 1 within the command, while i counts from 0; a value of 0
            // therefore skips nothing. With firstMarker 3, markerCount 2 and skippedMarker 2,
            // parameter 3 is registered and parameter 4 is left out.
            if (i + 1 == command.skippedMarker)
                continue;
            DSI::IParameterSource* source = in_parameterManager->RegisterParameter(command.firstMarker + i);
            // Described as ECHO's columns are until the execution knows the types: VARCHAR(255).
            source->SetSQLType(SQL_VARCHAR);
            source->SetLength(255);
            // RunOut looks at this type again: an input and output parameter gets its own input
            // back, another one gets a generated value.
            source->SetParameterType(MemCommandKind::OUT == command.kind ? DSI::DSI_PARAM_INPUT_OUTPUT
                                                                         : DSI::DSI_PARAM_INPUT);
        }
    }
}

void MemQueryExecutor::PushParamData(std::uint64_t in_parameterSet, DSI::IParameterSource* in_source)
{
    m_statement.NoteCall("PushParamData");
    std::uint32_t length = 0;
    const void* data = in_source->GetInputData(length);
    // The lookup creates the entry even when there is no data, and it then stays nullopt, which
    // stands for NULL. An empty piece with a non-null pointer gives an empty string instead.
    // Pieces append in order of arrival: "ab" and then "cd" give "abcd".
    std::optional<std::string>& value = m_pushed[{in_parameterSet, in_source->GetParameterNumber()}];
    if (!data)
        return;
    if (!value)
        value.emplace();
    value->append(static_cast<const char*>(data), length);
}

void MemQueryExecutor::FinalizePushedParamData()
{
    m_statement.NoteCall("FinalizePushedParamData");
    // Without a deferred execution there is nothing to run: the gathered values stay in m_pushed
    // until Execute reads them.
    if (!m_isDeferred)
        return;
    // Lowered before the commands run, so that a command that throws does not leave the execution
    // marked as deferred and a second call does not run it again.
    m_isDeferred = false;
    RunCommands();
}

AutoPtr<DSI::IQueryExecutor::Results> MemQueryExecutor::GetResults(Result& out_result)
{
    AutoPtr<Results> results = IQueryExecutor::GetResults(out_result);
    // Replaces whatever the base class reported, so it has to come after that call.
    out_result = static_cast<Result>(m_statement.GetMemConnection().GetSettings().resultStatuses);
    return results;
}

std::int32_t MemQueryExecutor::GetPushedParamMode()
{
    // Read from the settings at each call. The value 1 selects streaming, where values are
    // requested after Execute; with any other value, Execute takes them from what was pushed
    // before it.
    return static_cast<std::int32_t>(m_statement.GetMemConnection().GetSettings().pushedParamMode);
}

bool MemQueryExecutor::GetNextPushedParamRequested(std::uint64_t& out_parameterSet, std::uint16_t& out_parameter)
{
    // Each request is handed out once, from the front of the queue. When none is left, both output
    // arguments keep their old values.
    if (m_requests.empty())
        return false;
    out_parameterSet = m_requests.front().first;
    out_parameter = m_requests.front().second;
    m_requests.pop_front();
    return true;
}

void MemQueryExecutor::Execute(IWarningListener* in_listener, DSI::IParameterSetIter* in_inputParameters,
                               DSI::IParameterSetIter* in_outputParameters, DSI::IParameterSetStatusSet* io_statuses)
{
    m_statement.NoteCall("Execute");
    // Drops what the previous execution left. m_pushed is deliberately not among it: outside
    // streaming mode the values were pushed before this call and are still to be read. RunCommands
    // empties it once they have been used.
    m_results.Clear();
    m_sets.clear();
    m_requests.clear();
    // Each execution describes ECHO's columns by the parameters it is given: a re-execution may bind other types.
    m_parameterColumns.clear();
    // Kept as plain pointers because a deferred run uses them after this method has returned. The
    // caller's objects must therefore live until FinalizePushedParamData is done.
    m_listener = in_listener;
    m_outputParameters = in_outputParameters;
    m_statuses = io_statuses;
    if (m_script.markerCount && in_inputParameters)
        ReadInputSets(*in_inputParameters);
    // The requests a test scripts, in their order, instead of those the parameter sets give.
    const std::string& scripted = m_statement.GetMemConnection().GetSettings().pushedParamRequests;
    if (1 == GetPushedParamMode() && !m_requests.empty() && !scripted.empty())
    {
        m_requests.clear();
        std::size_t start = 0;
        while (start < scripted.size())
        {
            std::size_t end = scripted.find(',', start);
            // The last entry has no comma after it and runs to the end of the string. start then
            // passes the size, which ends the loop.
            if (std::string::npos == end)
                end = scripted.size();
            const std::string request = scripted.substr(start, end - start);
            const std::size_t colon = request.find(':');
            m_requests.emplace_back(std::stoull(request.substr(0, colon)),
                                    static_cast<std::uint16_t>(std::stoul(request.substr(colon + 1))));
            start = end + 1;
        }
    }
    // The method returns with no results at all; they appear when FinalizePushedParamData runs the
    // commands.
    if (1 == GetPushedParamMode() && !m_requests.empty())
    {
        m_isDeferred = true;
        return;
    }
    RunCommands();
}

void MemQueryExecutor::ReadInputSets(DSI::IParameterSetIter& in_iterator)
{
    const bool streaming = 1 == GetPushedParamMode();
    std::vector<DSI::IParameterSource*> sources;
    while (in_iterator.Next())
    {
        ParamSet set;
        set.index = in_iterator.GetParameterSetIndex();
        in_iterator.GetParameterSet()->GetParamSources(sources);
        // Sized for all markers at once, so values can be stored by number and a marker without a
        // source reads as NULL. When values are not kept, the set carries only its index, which
        // ROWCOUNT needs for the statuses.
        if (m_keepsValues)
            set.values.resize(m_script.markerCount);
        for (DSI::IParameterSource* source : sources)
        {
            const std::uint16_t number = source->GetParameterNumber();
            // Numbers start at 1. A parameter bound beyond the markers of the text has no slot in
            // either vector and is ignored.
            if (0 == number || number > m_script.markerCount)
                continue;
            if (m_parameterColumns.size() < m_script.markerCount)
                m_parameterColumns.resize(m_script.markerCount);
            // The first set that brings a parameter describes it; later sets do not change the
            // column.
            if (m_parameterColumns[number - 1].name.empty())
                m_parameterColumns[number - 1] = ColumnOfParameter(*source);
            ParamValue value;
            if (source->IsPushedValue())
            {
                if (streaming)
                {
                    value.isPushed = true;
                    // Requested even when no command keeps the values, so the caller is asked for
                    // every pushed value.
                    m_requests.emplace_back(set.index, number);
                }
                else
                {
                    // By now the pieces have been joined. A value for which nothing was pushed
                    // comes out as nullopt, that is NULL.
                    value.bytes = m_pushed[{set.index, number}];
                }
            }
            else if (!source->IsNull() && !source->IsInputDefaultValue())
            {
                // Every value is read; only ECHO and OUT keep them.
                std::uint32_t length = 0;
                const void* data = source->GetInputData(length);
                if (data && m_keepsValues)
                    value.bytes.emplace(static_cast<const char*>(data), length);
            }
            if (m_keepsValues)
                set.values[number - 1] = std::move(value);
        }
        m_sets.push_back(std::move(set));
    }
}

void MemQueryExecutor::RunCommands()
{
    // Values pushed in streaming mode have arrived by now.
    for (ParamSet& set : m_sets)
    {
        // Sets whose values were not kept have an empty vector and pass through untouched. The key
        // uses i + 1 because parameters are numbered from 1.
        for (std::uint16_t i = 0; i < set.values.size(); ++i)
        {
            if (set.values[i].isPushed)
                set.values[i].bytes = m_pushed[{set.index, static_cast<std::uint16_t>(i + 1)}];
        }
    }
    // PushParamData appends to what it finds, so old entries would end up in front of the next
    // execution's values. This can only happen after the loop above has picked up the streamed
    // ones.
    m_pushed.clear();
    // A command that throws ends the run; the results of the commands before it are already in
    // m_results and stay there.
    for (const MemCommand& command : m_script.commands)
        RunCommand(command);
}

bool MemQueryExecutor::SetStatus(const MemCommand& in_command, std::uint64_t in_set)
{
    const MemEvent& event = in_command.event;
    DSI::DSIParamSetStatus status = DSI::DSI_PARAMSET_SUCCESS;
    // The event needs a listener to take effect: without one, even a set marked for an error
    // counts as a success. The set's index is posted as the row number, and the column is -1.
    if (MemEventPlace::SET == event.place && in_set == event.index && m_listener)
    {
        const long row = static_cast<long>(in_set);
        if (event.isError)
        {
            m_listener->PostError(event.state, MEMORY_DRIVER_COMPONENT, Msg::MemoryDriver::MemCommandError,
                                  MakeMessageParams(Msg::MemoryDriver::MemCommandError, event.text), row, -1);
            status = DSI::DSI_PARAMSET_ERROR;
        }
        else
        {
            m_listener->PostWarning(event.state, MEMORY_DRIVER_COMPONENT, Msg::MemoryDriver::MemCommandWarning,
                                    MakeMessageParams(Msg::MemoryDriver::MemCommandWarning, event.text), row, -1);
            status = DSI::DSI_PARAMSET_SUCCESS_WITH_INFO;
        }
    }
    // Written for successful sets too, and again by each command that goes through the sets.
    if (m_statuses)
        m_statuses->SetStatus(in_set, status);
    return DSI::DSI_PARAMSET_ERROR != status;
}

void MemQueryExecutor::AddRowCount(std::uint64_t in_count)
{
    m_results.AddResult(AutoPtr<DSI::IResult>(new DSI::DSISimpleRowCountResult(static_cast<unsigned long>(in_count))));
}

void MemQueryExecutor::AddResultSet(const std::vector<MemColumnSpec>& in_columns,
                                    std::shared_ptr<const MemRows> in_rows, const MemEvent& in_event)
{
    m_results.AddResult(AutoPtr<DSI::IResult>(new MemResultSet(m_statement, in_columns, std::move(in_rows), in_event)));
}

std::vector<MemColumnSpec> MemQueryExecutor::ColumnsOf(const MemCommand& in_command) const
{
    switch (in_command.kind)
    {
    case MemCommandKind::FIXTURE:
        // Dereferenced without a test because the constructor has refused unknown fixtures.
        return MemFixtures::Find(in_command.name)->columns;
    case MemCommandKind::ROWS:
        return in_command.columns;
    case MemCommandKind::TRANSACTION:
        return MemFixtures::TransactionColumns();
    case MemCommandKind::ECHO:
    {
        // The parameters' types are known only at execution.
        std::vector<MemColumnSpec> columns(in_command.markerCount);
        for (std::uint16_t i = 0; i < in_command.markerCount; ++i)
        {
            FindColumnType("VARCHAR", columns[i]);
            columns[i].name = "P" + std::to_string(in_command.firstMarker + i);
        }
        return columns;
    }
    // An empty list tells the constructor that the command yields no rows.
    default:
        return std::vector<MemColumnSpec>();
    }
}

void MemQueryExecutor::RunCommand(const MemCommand& in_command)
{
    const MemEvent& event = in_command.event;
    switch (in_command.kind)
    {
    case MemCommandKind::FIXTURE:
    {
        const MemTable* table = MemFixtures::Find(in_command.name);
        // This shared pointer has no owner behind it: it refers to the fixture without counting or
        // deleting it. The table must therefore outlive the result set.
        AddResultSet(table->columns, std::shared_ptr<const MemRows>(std::shared_ptr<void>(), table), event);
        return;
    }
    case MemCommandKind::ROWS:
    {
        // The generator gets the types that the column metadata yields, so its values match the
        // types MemResultSet reads from its own columns.
        std::vector<TDWType> types;
        for (const MemColumnSpec& spec : in_command.columns)
            types.push_back(MakeColumnMetadata(m_statement.GetMemConnection(), spec)->GetTDWType());
        AddResultSet(in_command.columns,
                     std::make_shared<MemGeneratedRows>(in_command.columns, std::move(types), in_command.count), event);
        return;
    }
    case MemCommandKind::ROWCOUNT:
    {
        if (0 == in_command.markerCount)
        {
            AddRowCount(in_command.count);
            return;
        }
        std::uint64_t total = 0;
        // A failed set adds nothing. With a count of 2 and three sets of which the second fails,
        // the total is 2 + 0 + 2 = 4. A text with markers but no sets reports 0.
        for (const ParamSet& set : m_sets)
            total += SetStatus(in_command, set.index) ? in_command.count : 0;
        AddRowCount(total);
        return;
    }
    case MemCommandKind::NOROWCOUNT:
    case MemCommandKind::DESCRIBE:
        AddRowCount(DSI::ROW_COUNT_UNKNOWN);
        return;
    case MemCommandKind::ERROR:
        OVRIN_THROW(ErrorException(event.state, MEMORY_DRIVER_COMPONENT, Msg::MemoryDriver::MemCommandError,
                                   MakeMessageParams(Msg::MemoryDriver::MemCommandError, event.text)));
    case MemCommandKind::WARN:
        // Without a listener the warning is dropped, but the command still adds its result, so the
        // number of results does not depend on the listener.
        if (m_listener)
        {
            m_listener->PostWarning(event.state, MEMORY_DRIVER_COMPONENT, Msg::MemoryDriver::MemCommandWarning,
                                    MakeMessageParams(Msg::MemoryDriver::MemCommandWarning, event.text), -1, -1);
        }
        AddRowCount(DSI::ROW_COUNT_UNKNOWN);
        return;
    case MemCommandKind::SLEEP:
        // Blocks for at most count milliseconds. A cancel ends the script here through the
        // exception; otherwise the command ends like one without a row count.
        if (m_statement.WaitForCancel(std::chrono::milliseconds(in_command.count)))
            OVRIN_THROW(ErrorException(DIAG_OPER_CANCELED, MakeDiagnostic(Msg::MemoryDriver::MemExecutionCanceled)));
        AddRowCount(DSI::ROW_COUNT_UNKNOWN);
        return;
    case MemCommandKind::ECHO:
        RunEcho(in_command);
        return;
    case MemCommandKind::OUT:
        RunOut(in_command);
        return;
    case MemCommandKind::TRANSACTION:
    {
        // The transaction state is read when the command runs, not when the text is prepared.
        AddResultSet(MemFixtures::TransactionColumns(),
                     MemFixtures::TransactionTable(m_statement.GetMemConnection().GetTransactionState()), event);
        return;
    }
    }
}

void MemQueryExecutor::RunEcho(const MemCommand& in_command)
{
    std::shared_ptr<MemTable> table = std::make_shared<MemTable>();
    for (std::uint16_t i = 0; i < in_command.markerCount; ++i)
    {
        const std::uint16_t number = in_command.firstMarker + i;
        // A marker that no parameter set described, for instance because there were no sets, falls
        // back to the VARCHAR column that was promised at preparation.
        table->columns.push_back(number <= m_parameterColumns.size() && !m_parameterColumns[number - 1].name.empty()
                                     ? m_parameterColumns[number - 1]
                                     : ColumnsOf(in_command)[i]);
    }
    for (const ParamSet& set : m_sets)
    {
        // A failed set gives no row, so the rows can be fewer than the sets.
        if (!SetStatus(in_command, set.index))
            continue;
        std::vector<std::optional<std::string>> row;
        // The values cover the whole script, so the command's own start at firstMarker - 1: with
        // firstMarker 3 its first column comes from values[2].
        for (std::uint16_t i = 0; i < in_command.markerCount; ++i)
            row.push_back(set.values[in_command.firstMarker + i - 1].bytes);
        table->rows.push_back(std::move(row));
    }
    // The command's own event is not passed on, as it has already been consulted set by set above.
    // The result set shares ownership of the table, which outlives this method that way.
    AddResultSet(table->columns, table, MemEvent());
}

void MemQueryExecutor::RunOut(const MemCommand& in_command)
{
    std::vector<DSI::IParameterSource*> sources;
    std::vector<unsigned char> generated;
    while (m_outputParameters && m_outputParameters->Next())
    {
        const std::uint64_t index = m_outputParameters->GetParameterSetIndex();
        // A failed set leaves its output holders as they are.
        if (!SetStatus(in_command, index))
            continue;
        // Matched by the set's index rather than by position, so the output sets need not line up
        // with the input sets that were read.
        const auto input = std::find_if(m_sets.begin(), m_sets.end(),
                                        [index](const ParamSet& in_set) { return in_set.index == index; });
        m_outputParameters->GetParameterSet()->GetParamSources(sources);
        for (DSI::IParameterSource* source : sources)
        {
            const std::uint16_t number = source->GetParameterNumber();
            // The iterator offers the parameters of the whole text. With firstMarker 2 and
            // markerCount 2, numbers 2 and 3 belong to this command and 4 does not.
            if (number < in_command.firstMarker || number >= in_command.firstMarker + in_command.markerCount)
                continue;
            SqlData* output = source->GetSqlDataForOutput();
            if (DSI::DSI_PARAM_INPUT_OUTPUT == source->GetParameterType() && m_sets.end() != input)
            {
                WriteOutput(input->values[number - 1].bytes, *output);
                continue;
            }
            // An output-only parameter receives the generated value of row <set>.
            MemColumnSpec spec = ColumnOfParameter(*source);
            // The buffer is shared by all parameters and sets, so only the first length bytes, as
            // returned by the generator, belong to the current value.
            generated.resize(GeneratedValueCapacity(spec));
            const std::uint64_t length =
                WriteGeneratedValue(spec, output->GetMetadata()->GetTDWType(), index, generated.data());
            WriteOutput(std::string(reinterpret_cast<const char*>(generated.data()), length), *output);
        }
    }
    AddRowCount(DSI::ROW_COUNT_UNKNOWN);
}
} // namespace MemoryDriver
} // namespace Ovrin
