// Helpers of the in-memory test driver's tests: the SDK started through the driver's factory with a private ini file,
// an environment, a connection and a statement with the ODBC layer's diagnostic managers as their listeners, cells
// read as the ODBC layer reads them, and the parameter sets and bulk processors the ODBC layer hands a driver.
#pragma once

#include "DSI/Client/IBulkProcessor.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSITestSupport.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IParameterManager.h"
#include "DSI/IParameterSet.h"
#include "DSI/IParameterSource.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "MemoryDriver/Driver/MemConnection.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace OvrinTest
{
/// The SDK started through the memory driver's factory, with an environment of the ODBC data-access interface, a
/// connection and a statement.
class MemDriverTest : public ::testing::Test
{
protected:
    void TearDown() override;

    /// Starts the SDK with a private ini file (LogPath in the test's folder, then the given settings) and makes the
    /// environment (ODBC version in_odbcVersion), connection and statement.
    void Start(const std::map<std::string, std::string>& in_ini = {}, int in_odbcVersion = 3);

    /// Settings of a connect from UTF-8 keys and values.
    static Ovrin::DSI::DSIConnSettingRequestMap
    Settings(std::initializer_list<std::pair<const char*, const char*>> in_settings);

    /// Connects with the settings (Database=main when none are given).
    void Connect(const Ovrin::DSI::DSIConnSettingRequestMap& in_settings = Settings({{"Database", "main"}}));

    /// A new statement of the connection (the fixture's own is m_statement).
    Ovrin::Support::AutoPtr<Ovrin::DSI::IStatement> NewStatement();

    Ovrin::Support::AutoPtr<Ovrin::DSI::IQueryExecutor> Prepare(const std::string& in_text,
                                                                Ovrin::DSI::IStatement* in_statement = nullptr);

    /// Prepares and executes a text without parameters, as SQLExecDirect does (classic mode).
    Ovrin::Support::AutoPtr<Ovrin::DSI::IQueryExecutor> Execute(const std::string& in_text);

    /// The current cell as C CHAR text through the SDK's single-value converter; "NULL" for NULL.
    std::string CellText(Ovrin::DSI::IResult& in_result, std::uint16_t in_column);

    /// Every remaining row of the result, as CellText gives the cells.
    std::vector<std::vector<std::string>> Rows(Ovrin::DSI::IResult& in_result);

    /// The statement's diagnostics, each "SQLSTATE|native|text|row".
    std::vector<std::string> Diagnostics();

    /// "SQLSTATE|native|text" of the ErrorException the body throws (the text from the driver's message source);
    /// "<nothing thrown>" when it throws nothing.
    std::string ErrorOf(const std::function<void()>& in_body);

    Ovrin::MemoryDriver::MemConnection& MemConnection();

    TempDir m_dir;
    Ovrin::DSI::IDriver* m_driver = nullptr;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> m_environment;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IConnection> m_connection;
    std::unique_ptr<Ovrin::ODBC::DiagManager> m_connectionDiagnostics;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IStatement> m_statement;
    std::unique_ptr<Ovrin::ODBC::DiagManager> m_statementDiagnostics;

private:
    std::unique_ptr<ScopedEnv> m_iniVariable;
    bool m_isStarted = false;
};

/// One parameter as the ODBC layer describes it to the driver, with its value in each parameter set.
struct MemTestParameter
{
    std::int16_t sqlType;
    std::uint64_t length;                           // of character and binary types
    std::vector<std::optional<std::string>> values; // per set: the bytes in the SQL representation, or NULL
    Ovrin::DSI::DSIParameterType type = Ovrin::DSI::DSI_PARAM_INPUT;
    bool isPushed = false; // the values arrive through PushParamData
};

/// The parameter sets of an execution: input and output iterators, their sources and the status set, over the
/// test's parameters. Statuses start as DSI_PARAMSET_UNUSED.
class MemTestParameterSets
{
public:
    MemTestParameterSets(Ovrin::DSI::IConnection& in_connection, std::vector<MemTestParameter> in_parameters);
    ~MemTestParameterSets();

    Ovrin::DSI::IParameterSetIter& Input();
    Ovrin::DSI::IParameterSetIter& Output();
    Ovrin::DSI::IParameterSetStatusSet& Statuses();

    /// Hands the executor one piece (null: NULL) of the pushed value of parameter in_number (from 1) in set in_set
    /// (from 1), through a source of its own as the ODBC layer's push does.
    void Push(Ovrin::DSI::IQueryExecutor& io_executor, Ovrin::DSI::IConnection& in_connection, std::uint64_t in_set,
              std::uint16_t in_number, std::optional<std::string> in_chunk);

    /// The parameter manager of PopulateParameters (the first set's sources) and what it was told of a parameter.
    Ovrin::DSI::IParameterManager& Manager();
    Ovrin::DSI::DSIParameterType RegisteredType(std::uint16_t in_number);

    /// The value an output parameter received in a set, "NULL" when NULL, its bytes otherwise.
    std::string OutputValue(std::uint64_t in_set, std::uint16_t in_number);

    std::vector<Ovrin::DSI::DSIParamSetStatus> StatusList();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

/// The bound column of a bulk fetch as the ODBC layer's processor holds it: the connection's bulk converter for the
/// column and the C type, and buffers for every row of the result.
class MemTestBulkProcessor : public Ovrin::DSI::IBulkProcessor
{
public:
    /// in_bufferLength: the bytes of one element; in_rows: the rows the buffers hold.
    MemTestBulkProcessor(Ovrin::DSI::IConnection& in_connection, Ovrin::DSI::IResult& in_result,
                         std::uint16_t in_column, std::int16_t in_cType, long in_bufferLength, std::size_t in_rows,
                         Ovrin::Support::IWarningListener& in_listener);
    ~MemTestBulkProcessor() override;

    std::uint16_t GetColumnIndex() const override { return m_column; }
    std::uint64_t Process(const Ovrin::Support::AbstractColumnSegment& in_segment) override;

    /// Whether the factory gave a converter.
    bool HasConverter() const { return !m_converter.IsNull(); }
    bool UsesODBCLengths() const { return m_converter->UsesODBCConventionsForOutputLengths(); }

    /// Row in_row (from 0) as C CHAR text (the bytes for other C types, in hexadecimal), "NULL" for length -1.
    std::string Text(std::size_t in_row) const;
    long Length(std::size_t in_row) const { return m_lengths[in_row]; }

    std::size_t RowsDone() const { return m_rowsDone; }
    std::size_t ProcessCalls() const { return m_processCalls; }

    /// Whether a Process call came from a thread other than the one that made the processor.
    bool RanOnOtherThread() const { return m_ranOnOtherThread; }

    /// The next rowset starts at the buffers' beginning again.
    void Rewind() { m_rowsDone = 0; }

private:
    std::uint16_t m_column;
    std::int16_t m_cType;
    long m_bufferLength;
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlCTypeMetadata> m_cMetadata;
    Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCBulkConverter> m_converter;
    std::vector<unsigned char> m_data;
    std::vector<long> m_lengths;
    unsigned long m_rowNumber;
    Ovrin::Support::MultiRowsConversionListener m_listener;
    std::size_t m_rowsDone;
    std::size_t m_processCalls;
    std::thread::id m_maker;
    bool m_ranOnOtherThread;
};
} // namespace OvrinTest
