// The implementation parameter descriptor: automatic population by the in-memory test driver (all parameters, and a
// driver that leaves one out), the update before an execution only when a binding changed, records and the default
// record, read-only fields, the ODBC 2 date-time codes, SQL_DESC_TYPE 9 and 10 as concise types, copying from an
// application descriptor, and the checks before an execution.
#include "ODBC/Descriptor/ImplParamDescriptor.h"

#include "DSI/IParameterManager.h"
#include "DSI/IParameterSource.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ImplParamDescriptorTestSupport
{
/// An executor whose parameter callbacks the test writes.
class ScriptedExecutor : public Ovrin::DSI::IQueryExecutor
{
public:
    std::uint16_t numParams = 0;
    std::function<void(Ovrin::DSI::IParameterManager&)> populate;
    std::function<void(Ovrin::DSI::IParameterModifier&)> update;
    int updates = 0;

    void CancelExecute() override {}
    void ClearCancel() override {}
    void PopulateParameters(Ovrin::DSI::IParameterManager* in_manager) override
    {
        if (populate)
            populate(*in_manager);
    }
    void UpdateParameters(Ovrin::DSI::IParameterModifier& in_modifier) override
    {
        ++updates;
        if (update)
            update(in_modifier);
    }
    void PushParamData(std::uint64_t, Ovrin::DSI::IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void Execute(IWarningListener*, Ovrin::DSI::IParameterSetIter*, Ovrin::DSI::IParameterSetIter*,
                 Ovrin::DSI::IParameterSetStatusSet*) override
    {
    }
    Ovrin::DSI::IResults* GetResults() override { return nullptr; }
    std::uint16_t GetNumParams() override { return numParams; }
};

class ImplParamDescriptorTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_ipd = std::make_unique<ImplParamDescriptor>(MessageSource(), nullptr, m_statementLock, &Conn());
        m_ipd->GetDiagManager().SetODBCVersion(SQL_OV_ODBC3);
    }

    void TearDown() override
    {
        m_ipd.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    /// A prepared command of the in-memory test driver (not executed).
    Ovrin::DSI::IQueryExecutor& Prepare(const std::string& in_command)
    {
        if (!m_dsiStatement)
            m_dsiStatement = DSIConn().CreateStatement();
        AutoPtr<Ovrin::DSI::IDataEngine> engine = m_dsiStatement->CreateDataEngine();
        m_executors.push_back(engine->Prepare(ovrin_wstring::CreateFromUTF8(in_command), false));
        return *m_executors.back();
    }

    std::string Field(short in_record, short in_field)
    {
        std::int64_t value = 0;
        int width = 0;
        const SQLRETURN result = m_ipd->SQLGetDescFieldW(in_record, in_field, &value, 0, &width);
        if (SQL_SUCCESS != result)
            return StateOf(m_ipd->GetDiagManager());
        if (2 == width)
            return std::to_string(static_cast<std::int16_t>(value));
        if (4 == width)
            return std::to_string(static_cast<std::int32_t>(value));
        return std::to_string(value);
    }

    std::string Set(short in_record, short in_field, std::intptr_t in_value)
    {
        if (SQL_SUCCESS == m_ipd->SQLSetDescFieldW(in_record, in_field, reinterpret_cast<void*>(in_value), 0))
            return "ok";
        return StateOf(m_ipd->GetDiagManager());
    }

    CriticalSection m_statementLock;
    std::unique_ptr<ImplParamDescriptor> m_ipd;
};
} // namespace ImplParamDescriptorTestSupport

using namespace ImplParamDescriptorTestSupport;

namespace
{
TEST_F(ImplParamDescriptorTest, AutomaticPopulation)
{
    Ovrin::DSI::IQueryExecutor& executor = Prepare("DESCRIBE ?, ?, ?");
    m_ipd->PopulateParameters(executor);
    EXPECT_EQ("3", Field(0, SQL_DESC_COUNT));
    for (short n = 1; n <= 3; ++n)
    {
        EXPECT_EQ(std::to_string(SQL_VARCHAR), Field(n, SQL_DESC_CONCISE_TYPE)) << n;
        EXPECT_EQ("255", Field(n, SQL_DESC_LENGTH)) << n;
        EXPECT_EQ(std::to_string(SQL_PARAM_INPUT), Field(n, SQL_DESC_PARAMETER_TYPE)) << n;
    }
    EXPECT_EQ(ImplParamDescriptor::NOT_IN_POPULATE_OR_UPDATE_PARAMETERS, m_ipd->GetCallbackState());
    EXPECT_NO_THROW(m_ipd->CheckSequentialRecordsAndConsistency(3));
    // Executing with a count below the markers fails.
    ASSERT_EQ("ok", Set(0, SQL_DESC_COUNT, 1));
    EXPECT_EQ("07002 DescRecNotSeq", ErrorOf([&] { m_ipd->CheckSequentialRecordsAndConsistency(2); }));
}

// A driver that registers parameters 1 and 3 of 3: the population fails naming 2 of 3, and ends at rest.
TEST_F(ImplParamDescriptorTest, NotAllParamsPopulated)
{
    Ovrin::DSI::IQueryExecutor& executor = Prepare("DESCRIBE ?, ?, ? SKIP 2");
    try
    {
        m_ipd->PopulateParameters(executor);
        ADD_FAILURE() << "parameter 2 was not described";
    }
    catch (const ErrorException& e)
    {
        ovrin_wstring key;
        e.GetMessageKeyOrText(key);
        EXPECT_EQ("NotAllParamsPopulated", key.GetAsUTF8());
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ("2", e.GetMessageParams()[0].GetAsUTF8());
        EXPECT_EQ("3", e.GetMessageParams()[1].GetAsUTF8());
    }
    EXPECT_EQ(ImplParamDescriptor::NOT_IN_POPULATE_OR_UPDATE_PARAMETERS, m_ipd->GetCallbackState());
    EXPECT_EQ("HY000 ParamRegistNotPermit", ErrorOf([&] { m_ipd->RegisterParameter(1); }));
}

TEST_F(ImplParamDescriptorTest, RegistrationAndUpdateCallbacks)
{
    ScriptedExecutor executor;
    executor.numParams = 3;
    executor.populate = [&](Ovrin::DSI::IParameterManager& in_manager)
    {
        EXPECT_EQ("HY000 InvalidParamRegistIndex", ErrorOf([&] { in_manager.RegisterParameter(0); }));
        EXPECT_EQ("HY000 InvalidParamRegistIndex", ErrorOf([&] { in_manager.RegisterParameter(4); }));
        for (std::uint16_t n = 1; n <= 3; ++n)
        {
            Ovrin::DSI::IParameterSource* source = in_manager.RegisterParameter(n);
            EXPECT_EQ(source, in_manager.RegisterParameter(n)); // the same source again
            source->SetSQLType(SQL_INTEGER);
        }
    };
    m_ipd->PopulateParameters(executor);
    EXPECT_EQ(std::to_string(SQL_INTEGER), Field(2, SQL_DESC_CONCISE_TYPE));

    // The driver's description set the records' flags again: the first update runs and sees every parameter.
    executor.update = [&](Ovrin::DSI::IParameterModifier& in_modifier)
    {
        for (std::uint16_t n = 1; n <= 3; ++n)
            EXPECT_TRUE(in_modifier.GetParameter(n)->HasBindingChanged()) << n;
    };
    m_ipd->UpdateParameters(executor, 3);
    EXPECT_EQ(1, executor.updates);
    // Nothing changed since: the driver's update does not run.
    m_ipd->UpdateParameters(executor, 3);
    EXPECT_EQ(1, executor.updates);
    ASSERT_EQ("ok", Set(2, SQL_DESC_CONCISE_TYPE, SQL_BIGINT));
    executor.update = [&](Ovrin::DSI::IParameterModifier& in_modifier)
    {
        EXPECT_EQ(nullptr, in_modifier.GetParameter(5)); // beyond the count: null
        EXPECT_EQ("HY000 InvalidParamUpdateIndex", ErrorOf([&] { in_modifier.GetParameter(0); }));
        Ovrin::DSI::IParameterSource* source = in_modifier.GetParameter(2);
        ASSERT_NE(nullptr, source);
        EXPECT_TRUE(source->HasBindingChanged());
        EXPECT_FALSE(in_modifier.GetParameter(1)->HasBindingChanged());
    };
    m_ipd->UpdateParameters(executor, 3);
    EXPECT_EQ(2, executor.updates);
    EXPECT_EQ("HY000 ParamUpdatingNotPermit", ErrorOf([&] { m_ipd->GetParameter(1); }));
}

TEST_F(ImplParamDescriptorTest, RecordsAndDefaults)
{
    ASSERT_EQ("ok", Set(3, SQL_DESC_CONCISE_TYPE, SQL_INTEGER));
    EXPECT_EQ("3", Field(0, SQL_DESC_COUNT));
    // Record 2 reads as the default record.
    EXPECT_EQ(std::to_string(SQL_PARAM_INPUT), Field(2, SQL_DESC_PARAMETER_TYPE));
    EXPECT_EQ(std::to_string(SQL_NULLABLE), Field(2, SQL_DESC_NULLABLE));
    EXPECT_EQ(std::to_string(SQL_UNNAMED), Field(2, SQL_DESC_UNNAMED));
    EXPECT_EQ("07009", Field(4, SQL_DESC_PARAMETER_TYPE)); // beyond the records
    EXPECT_EQ("07009", Field(0, SQL_DESC_PARAMETER_TYPE)); // no bookmark record

    // A record made by its name alone has no type yet.
    const std::size_t unit = OvrinTest::WideBuffer::Unit(ovrin_wstring::s_driverManagerEncoding);
    std::vector<unsigned char> name(unit, 0);
    name[0] = 'p';
    ASSERT_EQ(SQL_SUCCESS, m_ipd->SQLSetDescFieldW(5, SQL_DESC_NAME, name.data(), static_cast<int>(unit)));
    EXPECT_EQ("99", Field(5, SQL_DESC_TYPE));
    EXPECT_EQ("0", Field(5, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(std::to_string(SQL_NAMED), Field(5, SQL_DESC_UNNAMED));

    // Lowering the count destroys records; dropping the highest record lowers the count past empty slots.
    ASSERT_EQ("ok", Set(5, SQL_DESC_CONCISE_TYPE, SQL_INTEGER));
    ASSERT_EQ("ok", Set(0, SQL_DESC_COUNT, 4));
    EXPECT_FALSE(m_ipd->DynamicHasRecord(5));
    m_ipd->DropRecord(3);
    EXPECT_EQ("4", Field(0, SQL_DESC_COUNT)); // record 3 was not at the count of 4
    ASSERT_EQ("ok", Set(2, SQL_DESC_CONCISE_TYPE, SQL_INTEGER));
    ASSERT_EQ("ok", Set(4, SQL_DESC_CONCISE_TYPE, SQL_INTEGER));
    m_ipd->DropRecord(4);
    EXPECT_EQ("2", Field(0, SQL_DESC_COUNT)); // past the empty slot 3
    m_ipd->DropRecord(2);
    EXPECT_EQ("0", Field(0, SQL_DESC_COUNT));
}

TEST_F(ImplParamDescriptorTest, FieldRules)
{
    struct Case
    {
        short field;
        std::intptr_t value;
        std::string expected; // of SQLSetDescField
    };
    const Case cases[] = {
        {SQL_DESC_UNSIGNED, 1, "HY091"},        // set by the system only
        {SQL_DESC_NULLABLE, 0, "HY091"},        // likewise
        {SQL_DESC_CASE_SENSITIVE, 0, "HY091"},  // likewise
        {SQL_DESC_NUM_PREC_RADIX, 10, "HY091"}, // read-only
        {SQL_DESC_UNNAMED, SQL_NAMED, "HY092"}, // only SQL_UNNAMED
        {SQL_DESC_UNNAMED, SQL_UNNAMED, "ok"},  // accepted
        {SQL_DESC_PARAMETER_TYPE, 3, "HY105"},  // not a parameter type
        {SQL_DESC_PARAMETER_TYPE, SQL_PARAM_OUTPUT, "ok"},
        {SQL_DESC_CONCISE_TYPE, SQL_C_SLONG, "HY021"}, // a C type is no SQL type
        {SQL_DESC_TYPE, SQL_INTERVAL, "ok"},           // 10 is the ODBC 2 time here
        {SQL_DESC_BIND_TYPE, 0, "HY091"},              // not an IPD field
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Set(1, c.field, c.value)) << c.field << " = " << c.value;
    EXPECT_EQ(std::to_string(SQL_TYPE_TIME), Field(1, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(std::to_string(SQL_DATETIME), Field(1, SQL_DESC_TYPE));

    // Precision of an approximate type is ignored; a stored octet length is kept whatever the length.
    ASSERT_EQ("ok", Set(2, SQL_DESC_CONCISE_TYPE, SQL_DOUBLE));
    const std::string precision = Field(2, SQL_DESC_PRECISION);
    ASSERT_EQ("ok", Set(2, SQL_DESC_PRECISION, 3));
    EXPECT_EQ(precision, Field(2, SQL_DESC_PRECISION));
    ASSERT_EQ("ok", Set(3, SQL_DESC_CONCISE_TYPE, SQL_VARCHAR));
    ASSERT_EQ("ok", Set(3, SQL_DESC_OCTET_LENGTH, 100));
    ASSERT_EQ("ok", Set(3, SQL_DESC_LENGTH, 20));
    EXPECT_EQ("100", Field(3, SQL_DESC_OCTET_LENGTH));

    // Timestamps read as 93 for ODBC 3 and 11 for ODBC 2.
    ASSERT_EQ("ok", Set(4, SQL_DESC_CONCISE_TYPE, SQL_TYPE_TIMESTAMP));
    EXPECT_EQ("93", Field(4, SQL_DESC_CONCISE_TYPE));
    m_ipd->GetDiagManager().SetODBCVersion(SQL_OV_ODBC2);
    EXPECT_EQ("11", Field(4, SQL_DESC_CONCISE_TYPE));
}

// SQLCopyDesc from an APD: the fields an application record lacks are skipped.
TEST_F(ImplParamDescriptorTest, CopyFromApplicationDescriptor)
{
    ImplicitAppDescriptor apd(MessageSource(), nullptr, false, m_statementLock, &Conn());
    char buffer[16];
    long length = 0;
    apd.SqlBindCol(1, SQL_C_CHAR, 16, buffer, &length, &length);
    ASSERT_EQ(SQL_SUCCESS, m_ipd->SQLCopyDesc(&apd)) << RecordOf(m_ipd->GetDiagManager());
    EXPECT_EQ("1", Field(0, SQL_DESC_COUNT));
    EXPECT_EQ(std::to_string(SQL_CHAR), Field(1, SQL_DESC_CONCISE_TYPE));

    // An IPD record whose SQL type is no C type cannot go into an APD.
    ASSERT_EQ("ok", Set(1, SQL_DESC_CONCISE_TYPE, SQL_VARCHAR));
    std::uint64_t arraySize = 7;
    apd.SetHeaderField(SQL_DESC_ARRAY_SIZE, &arraySize);
    EXPECT_EQ(SQL_ERROR, apd.SQLCopyDesc(m_ipd.get()));
    EXPECT_EQ("HY021", StateOf(apd.GetDiagManager()));
    EXPECT_EQ(7u, apd.GetArraySize()); // the IPD has no array size: the APD keeps its own
}
} // namespace
