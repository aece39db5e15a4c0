// Parameter sources over an implementation parameter descriptor record: the access table walked whole (every
// operation on every kind of source), the value access at execution and while pushing, the setters of a
// describing source, and the binding-changed flag each source captures.
#include "ODBC/DataProcessing/ParamSourceAccess.h"

#include "DSI/IParameterSource.h"
#include "ODBC/DataProcessing/AutoPopulateParamSource.h"
#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/DataProcessing/PushParamSource.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using Ovrin::DSI::IParameterSource;

namespace ParameterSourceTestSupport
{
class ParameterSourceTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_ipd = std::make_unique<ImplParamDescriptor>(MessageSource(), nullptr, m_statementLock, &Conn());
        std::int16_t type = SQL_VARCHAR;
        m_ipd->SetField(1, SQL_DESC_CONCISE_TYPE, &type, 0);
    }

    void TearDown() override
    {
        m_ipd.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    ImplParamDescriptorRecord& Record() { return *m_ipd->GetRecord(1); }

    /// A source of a kind over record 1.
    std::unique_ptr<ImplParamSource> Make(ParamSourceKind in_kind)
    {
        switch (in_kind)
        {
        case PARAM_SOURCE_AUTO_POPULATE:
            return std::make_unique<AutoPopulateParamSource>(Record());
        case PARAM_SOURCE_EXECUTE_INPUT:
            return std::make_unique<ExecuteParamSource>(Record(), true, false);
        case PARAM_SOURCE_EXECUTE_OUTPUT:
            return std::make_unique<ExecuteParamSource>(Record(), false, true);
        case PARAM_SOURCE_PUSH:
            return std::make_unique<PushParamSource>(Record());
        default:
            return nullptr;
        }
    }

    /// The message key of what the call throws, "allowed" when it returns.
    template <typename Call> static std::string Outcome(Call&& in_call)
    {
        try
        {
            in_call();
        }
        catch (const ErrorException& e)
        {
            ovrin_wstring key;
            e.GetMessageKeyOrText(key);
            return key.GetAsUTF8();
        }
        return "allowed";
    }

    /// As Outcome, but a failure other than a source's refusal counts as allowed: the call got past the source
    /// (the base metadata, for one, knows no driver-defined field).
    template <typename Call> static std::string SourceOutcome(Call&& in_call)
    {
        const std::string outcome = Outcome(in_call);
        for (const char* refusal :
             {"CannotQueryParmSrcDuringPopulate", "PushValueStatusUnknown", "CannotSetParmSrcAttrDuringPushData",
              "CannotReadFromOutputParam", "WriteToInputParam", "WriteToDefaultParam"})
        {
            if (outcome == refusal)
                return outcome;
        }
        return "allowed";
    }

    CriticalSection m_statementLock;
    std::unique_ptr<ImplParamDescriptor> m_ipd;
};

/// One call of every IParameterSource operation, by the table's names.
std::map<std::string, std::function<void(IParameterSource&)>> OperationCalls(SqlTypeMetadataFactory& in_factory)
{
    std::uint32_t length = 0;
    return {
        {"GetIntervalPrecision", [](IParameterSource& s) { s.GetIntervalPrecision(); }},
        {"GetLength", [](IParameterSource& s) { s.GetLength(); }},
        {"GetName", [](IParameterSource& s) { s.GetName(); }},
        {"GetNumPrecRadix", [](IParameterSource& s) { s.GetNumPrecRadix(); }},
        {"GetOctetLength", [](IParameterSource& s) { s.GetOctetLength(); }},
        {"GetParameterType", [](IParameterSource& s) { s.GetParameterType(); }},
        {"GetPrecision", [](IParameterSource& s) { s.GetPrecision(); }},
        {"GetScale", [](IParameterSource& s) { s.GetScale(); }},
        {"GetEncoding", [](IParameterSource& s) { s.GetEncoding(); }},
        {"GetSqlType", [](IParameterSource& s) { s.GetSqlType(); }},
        {"GetDataSourceType", [](IParameterSource& s) { s.GetDataSourceType(); }},
        {"IsNullable", [](IParameterSource& s) { s.IsNullable(); }},
        {"IsUnsigned", [](IParameterSource& s) { s.IsUnsigned(); }},
        {"GetParameterNumber", [](IParameterSource& s) { s.GetParameterNumber(); }},
        {"IsCaseSensitive", [](IParameterSource& s) { s.IsCaseSensitive(); }},
        {"IsUnnamed", [](IParameterSource& s) { s.IsUnnamed(); }},
        {"GetMetadata", [](IParameterSource& s) { s.GetMetadata(); }},
        {"GetCustomField", [](IParameterSource& s) { s.GetCustomField(30000); }},
        {"HasBindingChanged", [](IParameterSource& s) { s.HasBindingChanged(); }},
        {"SetCaseSensitive", [](IParameterSource& s) { s.SetCaseSensitive(true); }},
        {"SetIntervalPrecision", [](IParameterSource& s) { s.SetIntervalPrecision(2); }},
        {"SetLength", [](IParameterSource& s) { s.SetLength(40); }},
        {"SetName", [](IParameterSource& s) { s.SetName(ovrin_wstring(L"p1")); }},
        {"SetParameterType", [](IParameterSource& s) { s.SetParameterType(Ovrin::DSI::DSI_PARAM_INPUT); }},
        {"SetPrecision", [](IParameterSource& s) { s.SetPrecision(4); }},
        {"SetScale", [](IParameterSource& s) { s.SetScale(0); }},
        {"SetEncoding", [](IParameterSource& s) { s.SetEncoding(ENC_UTF_8); }},
        {"SetNullable", [](IParameterSource& s) { s.SetNullable(Ovrin::DSI::DSI_NULLABLE); }},
        {"SetSQLType", [](IParameterSource& s) { s.SetSQLType(SQL_VARCHAR); }},
        {"SetUnnamed", [](IParameterSource& s) { s.SetUnnamed(true); }},
        {"SetMetadata",
         [&in_factory](IParameterSource& s) { s.SetMetadata(in_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR)); }},
        {"SetUnsigned", [](IParameterSource& s) { s.SetUnsigned(false); }},
        {"GetSqlDataForOutput", [](IParameterSource& s) { s.GetSqlDataForOutput(); }},
        {"IsPushedValue", [](IParameterSource& s) { s.IsPushedValue(); }},
        {"IsNull", [](IParameterSource& s) { s.IsNull(); }},
        {"IsInputDefaultValue", [](IParameterSource& s) { s.IsInputDefaultValue(); }},
        {"GetInputData", [length](IParameterSource& s) mutable { s.GetInputData(length); }},
        {"GetInputSqlData", [](IParameterSource& s) { s.GetInputSqlData(); }},
        {"SetCustomField",
         [](IParameterSource&)
         {
             // Needs a custom field the base utilities do not know; reached through its rule only.
         }},
    };
}

/// What a rule makes of a call, as the test expects it independently of the sources.
std::string Expected(ParamSourceRule in_rule)
{
    switch (in_rule)
    {
    case PARAM_SOURCE_ALLOW:
        return "allowed";
    case PARAM_SOURCE_DENY_POPULATE:
        return "CannotQueryParmSrcDuringPopulate";
    case PARAM_SOURCE_DENY_PUSH_STATUS:
        return "PushValueStatusUnknown";
    case PARAM_SOURCE_DENY_SET:
        return "CannotSetParmSrcAttrDuringPushData";
    case PARAM_SOURCE_DENY_READ_OUTPUT:
        return "CannotReadFromOutputParam";
    case PARAM_SOURCE_DENY_WRITE_INPUT:
        return "WriteToInputParam";
    }
    return "?";
}
} // namespace ParameterSourceTestSupport

using namespace ParameterSourceTestSupport;

namespace
{
// Every operation on every kind of source, against the table; the refusals name their keys.
TEST_F(ParameterSourceTest, AccessTableWalkedWhole)
{
    const auto calls = OperationCalls(*DSIConn().GetSqlTypeMetadataFactory());
    ASSERT_EQ(static_cast<std::size_t>(PARAM_SOURCE_OP_COUNT), calls.size());
    int allowed = 0;
    for (const ParamSourceAccessRow& row : PARAM_SOURCE_ACCESS)
    {
        ASSERT_TRUE(calls.count(row.name)) << row.name;
        for (int kind = 0; kind < PARAM_SOURCE_KIND_COUNT; ++kind)
        {
            const ParamSourceRule rule = row.rules[kind];
            std::unique_ptr<ImplParamSource> source = Make(static_cast<ParamSourceKind>(kind));
            if (std::string("SetCustomField") == row.name)
            {
                // The refusal comes before the record is touched.
                if (PARAM_SOURCE_ALLOW != rule)
                {
                    EXPECT_EQ(Expected(rule), Outcome([&] { source->SetCustomField(30000, AutoPtr<AttributeData>()); }))
                        << row.name << " on kind " << kind;
                }
                continue;
            }
            EXPECT_EQ(Expected(rule), SourceOutcome([&] { calls.at(row.name)(*source); }))
                << row.name << " on kind " << kind;
            allowed += PARAM_SOURCE_ALLOW == rule;
        }
    }
    // Allowed cells counted from the sources' rules: 18 description getters on every kind, GetCustomField on three,
    // thirteen setters on the describing source (SetCustomField is not called), the output holder on one, the pushed
    // flag on two, the null and default flags on three, the two input reads on two.
    EXPECT_EQ(18 * 4 + 3 + 13 + 1 + 2 + 3 + 3 + 2 + 2, allowed);
}

TEST_F(ParameterSourceTest, ValueAccessAtExecution)
{
    // An output parameter has no input value.
    std::int16_t output = SQL_PARAM_OUTPUT;
    Record().SetField(SQL_DESC_PARAMETER_TYPE, &output, 0);
    ExecuteParamSource out(Record(), false, true);
    std::uint32_t length = 77;
    EXPECT_EQ("CannotReadFromOutputParam", Outcome([&] { out.GetInputData(length); }));
    EXPECT_FALSE(out.WasSqlDataForOutputRequested());
    EXPECT_EQ(&out.GetSqlData(), out.GetSqlDataForOutput());
    EXPECT_TRUE(out.WasSqlDataForOutputRequested());

    // Input: NULL gives a null pointer and leaves the length; a pushed value cannot be read; a default takes no
    // output.
    std::int16_t input = SQL_PARAM_INPUT;
    Record().SetField(SQL_DESC_PARAMETER_TYPE, &input, 0);
    ExecuteParamSource in(Record(), true, false);
    EXPECT_EQ(nullptr, in.GetInputData(length));
    EXPECT_EQ(77u, length);
    in.GetSqlData().SetNull(false);
    in.GetSqlData().SetLength(3);
    EXPECT_NE(nullptr, in.GetInputData(length));
    EXPECT_EQ(3u, length);
    in.SetPushedValue(true);
    EXPECT_EQ("CannotReadFromPushedParam", Outcome([&] { in.GetInputData(length); }));
    EXPECT_EQ("CannotReadFromPushedParam", Outcome([&] { in.GetInputSqlData(); }));
    EXPECT_TRUE(in.IsPushedValue());
    EXPECT_EQ("WriteToInputParam", Outcome([&] { in.GetSqlDataForOutput(); }));
    in.SetInputDefaultValue(true);
    EXPECT_EQ("WriteToDefaultParam", Outcome([&] { in.GetSqlDataForOutput(); }));

    // Pushing: a default value has no input.
    PushParamSource push(Record());
    push.SetInputDefaultValue(true);
    EXPECT_EQ("CannotReadFromDefaultParam", Outcome([&] { push.GetInputData(length); }));
}

TEST_F(ParameterSourceTest, DescribingSetters)
{
    AutoPopulateParamSource source(Record());
    source.SetParameterType(static_cast<Ovrin::DSI::DSIParameterType>(5)); // a return value is an output
    EXPECT_EQ(Ovrin::DSI::DSI_PARAM_OUTPUT, source.GetParameterType());
    EXPECT_EQ("InvalidParameterType",
              Outcome([&] { source.SetParameterType(static_cast<Ovrin::DSI::DSIParameterType>(3)); }));
    source.SetNullable(static_cast<Ovrin::DSI::DSINullable>(7));
    EXPECT_EQ(Ovrin::DSI::DSI_NULLABLE_UNKNOWN, source.IsNullable());

    // The type first keeps a precision set after it; the other order leaves the type's default.
    source.SetSQLType(SQL_TYPE_TIMESTAMP);
    const std::int16_t defaultPrecision = source.GetPrecision();
    source.SetPrecision(3);
    EXPECT_EQ(3, source.GetPrecision());
    source.SetPrecision(3);
    source.SetSQLType(SQL_TYPE_TIMESTAMP);
    EXPECT_EQ(defaultPrecision, source.GetPrecision());
    EXPECT_EQ("IllegalDescConciseType", Outcome([&] { source.SetSQLType(SQL_C_SLONG); }));

    // A stored octet length follows the length in code units.
    source.SetSQLType(SQL_WVARCHAR);
    std::int64_t octets = 8;
    Record().SetField(SQL_DESC_OCTET_LENGTH, &octets, 0);
    source.SetLength(10);
    EXPECT_EQ(10 * EncodingInfo::GetNumBytesInCodeUnit(Record().GetMetadata().GetEncoding()), source.GetOctetLength());
    EXPECT_EQ("CannotQueryParmSrcDuringPopulate", Outcome([&] { source.IsNull(); }));
}

// Each source reports the flag as it found it; for an input/output parameter only the output source clears it.
TEST_F(ParameterSourceTest, BindingChangedPerSource)
{
    std::int16_t inputOutput = SQL_PARAM_INPUT_OUTPUT;
    Record().SetField(SQL_DESC_PARAMETER_TYPE, &inputOutput, 0);
    ASSERT_TRUE(Record().HasBindingChanged());
    ExecuteParamSource in(Record(), true, false);
    EXPECT_TRUE(in.HasBindingChanged());
    EXPECT_TRUE(Record().HasBindingChanged());
    ExecuteParamSource out(Record(), false, true);
    EXPECT_TRUE(out.HasBindingChanged());
    EXPECT_FALSE(Record().HasBindingChanged());
    ExecuteParamSource again(Record(), true, false);
    EXPECT_FALSE(again.HasBindingChanged());

    // A copying source cannot itself be copied; a sharing one can.
    AutoPopulateParamSource describing(Record());
    AutoPopulateParamSource copy(describing);
    EXPECT_EQ(1, copy.GetParameterNumber());
}
} // namespace
