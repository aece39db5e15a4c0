// Helpers of the in-memory test driver's tests.
#include "MemTestSupport.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IParameterManager.h"
#include "DSI/SharedSingletonManager.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace OvrinTest
{
// Runs a driver under test in-process through its DSI interfaces, with test doubles standing where
// the ODBC layer would. Start must come before the other fixture calls that touch the driver,
// connection or statement, because it creates them; Prepare and Execute then yield executors, and
// Rows and CellText read their results. Warnings from execution and cell conversion collect in the
// statement's diagnostic manager, which Diagnostics lists. MemTestParameterSets owns the parameter
// sources and lends them to the set iterators and the manager, while MemTestBulkProcessor converts
// column segments into buffers it owns. Parameter and set numbers count from 1, columns and buffer
// rows from 0.
void MemDriverTest::TearDown()
{
    // Objects go in the reverse of the order Start made them. Each diagnostic manager is dropped
    // only after the statement or connection it was registered with, since that object was given a
    // raw pointer to it.
    m_statement.Reset();
    m_statementDiagnostics.reset();
    m_connection.Reset();
    m_connectionDiagnostics.reset();
    m_environment.Reset();
    // A test that never called Start has nothing to shut down. The DSI objects are already
    // released here, and the ini variable stays set until the shutdown is over.
    if (m_isStarted)
        SharedSingletonManager::Uninitialize();
    m_isStarted = false;
    m_iniVariable.reset();
}

// Writes the ini file and points the variable at it before initializing the SDK, so the settings
// are in place when it starts. The statement is made here too, so it exists before Connect is
// called.
void MemDriverTest::Start(const std::map<std::string, std::string>& in_ini, int in_odbcVersion)
{
    // File names are appended to Path() with no separator, so this relies on the path ending in
    // one.
    std::string ini = "[Driver]\nLogPath=" + m_dir.Path() + "\n";
    // The map yields its settings sorted by key, one line each: {"A", "1"} becomes "A=1". They all
    // land in the [Driver] section, after LogPath.
    for (const auto& setting : in_ini)
        ini += setting.first + "=" + setting.second + "\n";
    WriteFile(m_dir.Path() + "ovrin.ini", ini);
    // Assignment alone would build the new object first and destroy the old one afterwards, so the
    // old one's restore would undo the new value.
    m_iniVariable.reset(); // restores the variable before it is set again
    m_iniVariable = std::make_unique<ScopedEnv>("OVRININI", m_dir.Path() + "ovrin.ini");
    SharedSingletonManager::Initialize(Platform::ODBC);
    // Set only once Initialize has returned, so TearDown does not uninitialize an SDK whose start
    // threw.
    m_isStarted = true;
    m_driver = DSIDriverSingleton::GetDSIDriver();
    m_environment = m_driver->CreateEnvironment();
    // What the ODBC layer stores once it has made an environment, and what SQLSetEnvAttr sets.
    m_environment->SetProperty(DSI_ENV_DATA_ACCESS_API,
                               AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
    m_environment->SetProperty(DSI_ENV_ODBC_VERSION,
                               AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(in_odbcVersion)));
    m_connection = m_environment->CreateConnection();
    SharedPtr<IMessageSource> messages = m_driver->GetMessageSource();
    m_connectionDiagnostics =
        std::make_unique<ODBC::DiagManager>(*messages, ovrin_wstring::Empty(), ovrin_wstring::Empty());
    // The listener is passed as a raw pointer; the fixture keeps ownership.
    m_connection->RegisterWarningListener(m_connectionDiagnostics.get());
    m_statement = NewStatement();
    m_statementDiagnostics =
        std::make_unique<ODBC::DiagManager>(*messages, ovrin_wstring::Empty(), ovrin_wstring::Empty());
    m_statement->RegisterWarningListener(m_statementDiagnostics.get());
}

DSIConnSettingRequestMap MemDriverTest::Settings(std::initializer_list<std::pair<const char*, const char*>> in_settings)
{
    DSIConnSettingRequestMap settings;
    // When a key occurs twice, the later pair overwrites the earlier one.
    for (const auto& setting : in_settings)
        settings[ovrin_wstring::CreateFromUTF8(setting.first)] = Variant(ovrin_wstring::CreateFromUTF8(setting.second));
    return settings;
}

void MemDriverTest::Connect(const DSIConnSettingRequestMap& in_settings)
{
    m_connection->Connect(in_settings);
}

AutoPtr<IStatement> MemDriverTest::NewStatement()
{
    return m_connection->CreateStatement();
}

// A null in_statement selects the fixture's own statement. The data engine is held only by a local
// here, so the returned executor has to work after the engine is gone.
AutoPtr<IQueryExecutor> MemDriverTest::Prepare(const std::string& in_text, IStatement* in_statement)
{
    AutoPtr<IDataEngine> engine = (in_statement ? in_statement : m_statement.Get())->CreateDataEngine();
    return engine->Prepare(ovrin_wstring::CreateFromUTF8(in_text), false);
}

AutoPtr<IQueryExecutor> MemDriverTest::Execute(const std::string& in_text)
{
    AutoPtr<IQueryExecutor> executor = Prepare(in_text);
    // Pushed parameter data is finalized before the execution even though nothing was pushed,
    // which keeps the order of calls the same as for a text with parameters.
    executor->FinalizePushedParamData();
    executor->Execute(m_statementDiagnostics.get(), nullptr, nullptr, nullptr);
    return executor;
}

// Retrieves the whole cell into an SqlData shaped by the column's own metadata, then converts that
// to SQL_C_CHAR. The result must already stand on a row, as it does after a successful Move in
// Rows.
std::string MemDriverTest::CellText(IResult& in_result, std::uint16_t in_column)
{
    SqlTypeMetadata* metadata = in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata();
    AutoPtr<SqlData> data = m_connection->GetSqlDataFactory()->CreateNewSqlData(*metadata);
    in_result.RetrieveData(in_column, *data, 0, RETRIEVE_ALL_DATA);
    // NULL is answered before any conversion, so a NULL cell and a cell holding the text "NULL"
    // look alike to the caller.
    if (data->IsNull())
        return "NULL";
    SqlCData target(*m_connection->GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
    // Zero-filled and read back as a C string, so the returned text ends at the first zero byte.
    // With the terminator counted, 39999 bytes of text fit.
    std::vector<char> buffer(40000, '\0');
    // Tells the converter how many bytes it may write; the buffer pointer alone carries no size.
    target.GetMetadata()->SetOctetLength(static_cast<std::int64_t>(buffer.size()));
    target.SetBuffer(buffer.data());
    AutoPtr<ISqlToCConverter> converter =
        m_connection->GetSqlConverterFactory()->CreateNewSqlToCConverter(*data, target, m_statementDiagnostics.get());
    // The conversion result is owned here only to be freed. Warnings the converter posts go to the
    // statement's diagnostics, not into the returned text.
    std::unique_ptr<ConversionResult> result(converter->Convert(*data, target));
    return std::string(buffer.data());
}

// Reads forward from the current position and uses up the result: a row the caller has already
// moved to is not included, and a result with no rows left gives an empty list.
std::vector<std::vector<std::string>> MemDriverTest::Rows(IResult& in_result)
{
    std::vector<std::vector<std::string>> rows;
    const std::uint16_t columns = in_result.GetSelectColumns()->GetColumnCount();
    while (in_result.Move(DSI_DIR_NEXT, 0))
    {
        std::vector<std::string> row;
        for (std::uint16_t column = 0; column < columns; ++column)
            row.push_back(CellText(in_result, column));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> MemDriverTest::Diagnostics()
{
    std::vector<std::string> records;
    // Texts in the driver manager's wide encoding, lengths in its characters.
    const EncodingType encoding = ovrin_wstring::s_driverManagerEncoding;
    // Bytes per character: 2 for UTF-16LE, otherwise 4. The buffers are sized in bytes with this
    // because wchar_t may have a different width from the driver manager's characters.
    const int unit = ENC_UTF_16LE == encoding ? 2 : 4;
    // Diagnostic records count from 1. The loop has no upper bound of its own; it ends at the
    // first return other than SQL_SUCCESS, normally SQL_NO_DATA after the last record.
    for (SQLSMALLINT number = 1;; ++number)
    {
        // Five SQLSTATE characters and a terminator: 12 bytes in UTF-16LE, 24 with 4-byte
        // characters.
        std::vector<unsigned char> state(6 * unit, 0);
        // One character more than the 1000 announced to the call below.
        std::vector<unsigned char> text(1001 * unit, 0);
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (SQL_SUCCESS != m_statementDiagnostics->SQLGetDiagRecW(number, reinterpret_cast<wchar_t*>(state.data()),
                                                                  &native, reinterpret_cast<wchar_t*>(text.data()),
                                                                  1000, &length))
            break;
        // The row number field is written as an SQLLEN, so a narrower variable would be overrun.
        // It is a fixed-size field, hence the zero buffer length and null length pointer.
        SQLLEN row = 0;
        m_statementDiagnostics->SQLGetDiagFieldW(number, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
        // Character counts become byte counts here: a length of 10 in UTF-16LE takes 20 bytes. The
        // state is cut at five characters so that its terminator stays out of the record.
        records.push_back(ovrin_wstring(state.data(), 5 * unit, encoding).GetAsUTF8() + "|" + std::to_string(native) +
                          "|" + ovrin_wstring(text.data(), length * unit, encoding).GetAsUTF8() + "|" +
                          std::to_string(row));
    }
    return records;
}

// Only ErrorException is turned into text; any other exception passes through to the caller. Start
// must have run, because the message text comes from the driver's message source.
std::string MemDriverTest::ErrorOf(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const ErrorException& e)
    {
        // An error carries either a custom state or a key that maps to a standard one. The
        // temporary SQLState lives until the end of the full expression, long enough for its
        // characters to be copied into the string.
        const std::string state = e.HasCustomState() ? e.GetCustomState().c_str() : SQLState(e.GetStateKey()).c_str();
        SharedPtr<IMessageSource> messages = m_driver->GetMessageSource();
        return state + "|" + std::to_string(e.GetNativeErrorCode(messages.Get(), "en-US")) + "|" +
               e.GetMessageText(messages.Get(), "en-US").GetAsUTF8();
    }
    return "<nothing thrown>";
}

// The cast is unchecked and rests on the environment having been made by the memory driver. Valid
// only after Start and before TearDown.
MemoryDriver::MemConnection& MemDriverTest::MemConnection()
{
    return static_cast<MemoryDriver::MemConnection&>(*m_connection);
}

namespace
{
/// One parameter of one set, as the ODBC layer's parameter sources present it.
class MemTestSource : public IParameterSource
{
public:
    // Keeps a reference to in_parameter, so the parameter must outlive the source and must not
    // move.
    MemTestSource(IConnection& in_connection, const MemTestParameter& in_parameter, std::uint16_t in_number,
                  std::uint64_t in_set)
        : m_parameter(in_parameter), m_number(in_number), m_set(in_set),
          m_metadata(in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_parameter.sqlType))
    {
        // The length applies to character and binary types only; for the others the length given
        // by the test is ignored and the factory's metadata stands.
        if (m_metadata->IsAnyCharacterType() || m_metadata->IsBinaryType())
            m_metadata->SetLength(in_parameter.length);
        // Made after the length is set, so the output value is built from finished metadata. It
        // starts as NULL, so an output the driver never writes reads as NULL.
        m_output = in_connection.GetSqlDataFactory()->CreateNewSqlData(*m_metadata);
        m_output->SetNull(true);
    }

    /// The value a push hands over.
    void SetChunk(std::optional<std::string> in_chunk)
    {
        // The flag is separate from the chunk because an empty optional is itself a valid piece,
        // namely NULL.
        m_chunk = std::move(in_chunk);
        m_isPushSource = true;
    }

    // The descriptive getters answer from the metadata made in the constructor, and most setters
    // below do nothing, so a driver calling those setters does not change what it reads back.
    std::int32_t GetIntervalPrecision() override { return m_metadata->GetIntervalPrecision(); }
    std::uint64_t GetLength() override { return m_metadata->GetLength(); }
    const ovrin_wstring& GetName() override { return ovrin_wstring::Empty(); }
    std::int32_t GetNumPrecRadix() override { return m_metadata->GetNumPrecRadix(); }
    std::int64_t GetOctetLength() override { return m_metadata->GetOctetLength(); }
    DSIParameterType GetParameterType() override { return m_parameter.type; }
    std::int16_t GetPrecision() override { return m_metadata->GetPrecision(); }
    std::int16_t GetScale() override { return m_metadata->GetScale(); }
    EncodingType GetEncoding() override { return m_metadata->GetEncoding(); }
    std::int16_t GetSqlType() override { return m_metadata->GetSqlType(); }
    std::int16_t GetDataSourceType() override { return m_metadata->GetDataSourceType(); }
    DSINullable IsNullable() override { return DSI_NULLABLE_UNKNOWN; }
    bool IsUnsigned() override { return m_metadata->IsUnsigned(); }
    std::uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    SqlTypeMetadata* GetMetadata() override { return m_metadata.Get(); }
    AttributeData* GetCustomField(std::int16_t) override { return nullptr; }
    bool HasBindingChanged() override { return false; }
    void SetCaseSensitive(bool) override {}
    void SetIntervalPrecision(std::int32_t) override {}
    void SetLength(std::uint64_t) override {}
    void SetName(const ovrin_wstring&) override {}
    // Recorded apart from the test's own type: GetParameterType keeps returning what the test
    // declared, and RegisteredType shows what the driver asked for.
    void SetParameterType(DSIParameterType in_type) override { registeredType = in_type; }
    void SetPrecision(std::int16_t) override {}
    void SetScale(std::int16_t) override {}
    void SetEncoding(EncodingType) override {}
    void SetNullable(DSINullable) override {}
    void SetSQLType(std::int16_t) override {}
    void SetUnnamed(bool) override {}
    void SetMetadata(AutoPtr<SqlTypeMetadata>) override {}
    void SetUnsigned(bool) override {}
    SqlData* GetSqlDataForOutput() override { return m_output.Get(); }
    bool IsPushedValue() override { return m_parameter.isPushed; }
    bool IsNull() override { return !Value(); }
    bool IsInputDefaultValue() override { return false; }
    // Returns a pointer into the stored string, valid only while that string lives, and not to be
    // written through despite the const_cast. NULL gives a null pointer and leaves out_length
    // untouched; an empty string gives a non-null pointer and length 0.
    void* GetInputData(std::uint32_t& out_length) override
    {
        const std::optional<std::string>& value = Value();
        if (!value)
            return nullptr;
        out_length = static_cast<std::uint32_t>(value->size());
        return const_cast<char*>(value->data());
    }
    // Input is offered only as raw bytes through GetInputData.
    SqlData* GetInputSqlData() override { return nullptr; }
    void SetCustomField(std::int16_t, AutoPtr<AttributeData>) override {}

    SqlData& Output() { return *m_output; }

    DSIParameterType registeredType = DSI_PARAM_INPUT; // what PopulateParameters declared

private:
    // Sets count from 1, so set 1 reads values[0]. The index is unchecked: each parameter needs a
    // value for every set. A push source bypasses the list and answers with its chunk.
    const std::optional<std::string>& Value() const { return m_isPushSource ? m_chunk : m_parameter.values[m_set - 1]; }

    const MemTestParameter& m_parameter;
    std::uint16_t m_number;
    std::uint64_t m_set;
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_output;
    std::optional<std::string> m_chunk;
    bool m_isPushSource = false; // a piece of a pushed value
};

// Lists sources without owning them; they belong to MemTestParameterSets::Impl.
class MemTestSet : public IParameterSet
{
public:
    void GetParamSources(std::vector<IParameterSource*>& out_sources) override { out_sources = sources; }
    std::uint16_t GetTotalNumParams() override { return static_cast<std::uint16_t>(sources.size()); }

    std::vector<IParameterSource*> sources;
};

class MemTestSetIter : public IParameterSetIter
{
public:
    // Starts before the first set, so Next must succeed before GetParameterSet is called. With two
    // sets, Next moves to 1 and 2 returning true, then to 3 returning false. There is no way back,
    // so an iterator serves one pass.
    explicit MemTestSetIter(std::vector<MemTestSet>& in_sets) : m_sets(in_sets), m_position(0) {}

    bool Next() override { return ++m_position <= m_sets.size(); }
    IParameterSet* GetParameterSet() override { return &m_sets[m_position - 1]; }
    std::uint64_t GetParameterSetIndex() override { return m_position; }
    std::uint64_t GetParameterSetCount() override { return m_sets.size(); }
    bool IsEmpty() override { return m_sets.empty(); }

private:
    std::vector<MemTestSet>& m_sets;
    std::size_t m_position;
};

/// The IPD's side of PopulateParameters: the sources of the first set.
class MemTestManager : public IParameterManager
{
public:
    explicit MemTestManager(std::vector<std::unique_ptr<MemTestSource>>& in_sources) : m_sources(in_sources) {}
    // Parameter numbers start at 1; 0 or a number past the last parameter makes at() throw
    // std::out_of_range. The source returned stays owned by the parameter sets.
    IParameterSource* RegisterParameter(std::uint16_t in_number) override { return m_sources.at(in_number - 1).get(); }

private:
    std::vector<std::unique_ptr<MemTestSource>>& m_sources;
};

// Set indexes start at 1, matching GetParameterSetIndex of the iterator, and an index outside the
// sets throws std::out_of_range.
class MemTestStatuses : public IParameterSetStatusSet
{
public:
    explicit MemTestStatuses(std::size_t in_count) : statuses(in_count, DSI_PARAMSET_UNUSED) {}

    DSIParamSetStatus GetStatus(std::uint64_t in_index) override { return statuses.at(in_index - 1); }
    void SetStatus(std::uint64_t in_index, DSIParamSetStatus in_status) override
    {
        statuses.at(in_index - 1) = in_status;
    }
    std::uint64_t GetStatusSetCount() const override { return statuses.size(); }
    bool IsEmpty() override { return statuses.empty(); }

    std::vector<DSIParamSetStatus> statuses;
};
} // namespace

// Declaration order matters: members are destroyed from the bottom up, so the iterators and the
// manager go before the sets and sources they refer to, and the sources before the parameters.
struct MemTestParameterSets::Impl
{
    std::vector<MemTestParameter> parameters;
    // Held by pointer so that a source keeps its address while the vectors grow; the sets store
    // those addresses.
    std::vector<std::vector<std::unique_ptr<MemTestSource>>> sources; // [set][parameter]
    std::vector<MemTestSet> inputSets;
    std::vector<MemTestSet> outputSets;
    std::unique_ptr<MemTestSetIter> input;
    std::unique_ptr<MemTestSetIter> output;
    std::unique_ptr<MemTestStatuses> statuses;
    std::unique_ptr<MemTestManager> manager;
};

// Builds one source per parameter and set, then shares it with the iterators. The parameters are
// moved into place first because every source keeps a reference to its parameter.
MemTestParameterSets::MemTestParameterSets(IConnection& in_connection, std::vector<MemTestParameter> in_parameters)
    : m_impl(new Impl())
{
    m_impl->parameters = std::move(in_parameters);
    // The first parameter decides the number of sets, so the others need at least as many values.
    // Without parameters there are no sets.
    const std::size_t sets = m_impl->parameters.empty() ? 0 : m_impl->parameters.front().values.size();
    m_impl->sources.resize(sets);
    m_impl->inputSets.resize(sets);
    m_impl->outputSets.resize(sets);
    for (std::size_t set = 0; set < sets; ++set)
    {
        for (std::size_t i = 0; i < m_impl->parameters.size(); ++i)
        {
            const MemTestParameter& parameter = m_impl->parameters[i];
            m_impl->sources[set].emplace_back(
                new MemTestSource(in_connection, parameter, static_cast<std::uint16_t>(i + 1), set + 1));
            // An input parameter goes to the input set only, an output parameter to the output set
            // only, and any other type to both as the same object. For types input, output,
            // input-output, the input set holds parameters 1 and 3 and the output set 2 and 3, so
            // a position in a set is not the parameter number.
            if (DSI_PARAM_OUTPUT != parameter.type)
                m_impl->inputSets[set].sources.push_back(m_impl->sources[set].back().get());
            if (DSI_PARAM_INPUT != parameter.type)
                m_impl->outputSets[set].sources.push_back(m_impl->sources[set].back().get());
        }
    }
    m_impl->input = std::make_unique<MemTestSetIter>(m_impl->inputSets);
    m_impl->output = std::make_unique<MemTestSetIter>(m_impl->outputSets);
    m_impl->statuses = std::make_unique<MemTestStatuses>(sets);
    // With no sets there is no first set to register against; the manager stays null and Manager()
    // must not be called.
    if (sets)
        m_impl->manager = std::make_unique<MemTestManager>(m_impl->sources[0]);
}

// Defined here because destroying the unique_ptr needs the complete Impl.
MemTestParameterSets::~MemTestParameterSets() = default;

IParameterSetIter& MemTestParameterSets::Input()
{
    return *m_impl->input;
}

IParameterSetIter& MemTestParameterSets::Output()
{
    return *m_impl->output;
}

IParameterSetStatusSet& MemTestParameterSets::Statuses()
{
    return *m_impl->statuses;
}

void MemTestParameterSets::Push(IQueryExecutor& io_executor, IConnection& in_connection, std::uint64_t in_set,
                                std::uint16_t in_number, std::optional<std::string> in_chunk)
{
    // This source lives only for the call, so the executor must take what it needs from the piece
    // before PushParamData returns. The stored sources of the set are left unchanged.
    MemTestSource source(in_connection, m_impl->parameters.at(in_number - 1), in_number, in_set);
    source.SetChunk(std::move(in_chunk));
    io_executor.PushParamData(in_set, &source);
}

// Looks at the first set because the manager hands out only its sources. A parameter never
// registered also reports DSI_PARAM_INPUT, the initial value.
DSIParameterType MemTestParameterSets::RegisteredType(std::uint16_t in_number)
{
    return m_impl->sources.at(0).at(in_number - 1)->registeredType;
}

IParameterManager& MemTestParameterSets::Manager()
{
    return *m_impl->manager;
}

std::string MemTestParameterSets::OutputValue(std::uint64_t in_set, std::uint16_t in_number)
{
    SqlData& output = m_impl->sources.at(in_set - 1).at(in_number - 1)->Output();
    if (output.IsNull())
        return "NULL";
    // These are the raw bytes of the SQL representation, not converted text: a 4-byte integer
    // comes back as a 4-character string.
    return std::string(reinterpret_cast<const char*>(output.GetBuffer()), output.GetLength());
}

std::vector<DSIParamSetStatus> MemTestParameterSets::StatusList()
{
    return m_impl->statuses->statuses;
}

// Allocates one block with a fixed slot per row, for example 10 bytes by 3 rows gives 30. The
// member order makes m_rowNumber hold its value before m_listener is built from it.
MemTestBulkProcessor::MemTestBulkProcessor(IConnection& in_connection, IResult& in_result, std::uint16_t in_column,
                                           std::int16_t in_cType, long in_bufferLength, std::size_t in_rows,
                                           IWarningListener& in_listener)
    : m_column(in_column), m_cType(in_cType), m_bufferLength(in_bufferLength),
      m_cMetadata(in_connection.GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(in_cType)),
      m_data(static_cast<std::size_t>(in_bufferLength) * in_rows), m_lengths(in_rows), m_rowNumber(1),
      m_listener(in_column, m_rowNumber, in_listener), m_rowsDone(0), m_processCalls(0),
      m_maker(std::this_thread::get_id()), m_ranOnOtherThread(false)
{
    // The element size has to be in the C metadata before the converter is created from it.
    m_cMetadata->SetOctetLength(in_bufferLength);
    const SqlTypeMetadata& source = *in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata();
    // May come back null; check HasConverter before calling Process or UsesODBCLengths, as both
    // dereference it.
    m_converter = in_connection.GetSqlToCBulkConverterFactory()->Create(source, *m_cMetadata, in_listener);
}

MemTestBulkProcessor::~MemTestBulkProcessor() = default;

// Converts one segment and appends its rows behind those of earlier segments. The rows done and
// the segment's rows together must fit the row count given to the constructor, since nothing here
// checks it.
std::uint64_t MemTestBulkProcessor::Process(const AbstractColumnSegment& in_segment)
{
    ++m_processCalls;
    // Stays true once a single call has come from another thread.
    m_ranOnOtherThread = m_ranOnOtherThread || std::this_thread::get_id() != m_maker;
    // The number, from 1, of the segment's first row: after 3 rows done it is 4.
    m_rowNumber = static_cast<unsigned long>(m_rowsDone + 1);
    // Values and lengths advance together. With a 10-byte element and 3 rows done, values go to
    // byte 30 onwards and lengths to m_lengths[3] onwards.
    const long rows = m_converter->Convert(in_segment, m_data.data() + m_rowsDone * m_bufferLength, m_bufferLength,
                                           m_bufferLength, m_lengths.data() + m_rowsDone, sizeof(long), m_listener);
    // Advances by what the converter reports, not by the size of the segment.
    m_rowsDone += static_cast<std::size_t>(rows);
    return static_cast<std::uint64_t>(rows);
}

std::string MemTestBulkProcessor::Text(std::size_t in_row) const
{
    const long length = m_lengths[in_row];
    // Both markers count as NULL, since a converter may or may not follow the ODBC conventions for
    // lengths.
    if (-1 == length || COLUMN_SEGMENT_NULL_LENGTH == length)
        return "NULL";
    const unsigned char* value = m_data.data() + in_row * m_bufferLength;
    // Character data is read up to its terminator and the stored length is ignored, so a shortened
    // value shows just the part in the buffer.
    if (SQL_C_CHAR == m_cType)
        return std::string(reinterpret_cast<const char*>(value));
    std::string hex;
    // A negative length, or one larger than the slot, shows the whole slot: with 4-byte slots,
    // length 10 gives 4 bytes and length 2 gives 2. This keeps the loop out of the next row's
    // data.
    const long bytes = length < 0 || length > m_bufferLength ? m_bufferLength : length;
    for (long i = 0; i < bytes; ++i)
    {
        // Two digits and the terminator; a byte of 10 prints as "0A".
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02X", value[i]);
        hex += digits;
    }
    return hex;
}
} // namespace OvrinTest
