// The protocol client's prepared statements and parameters against the test service, read back by round-trip
// SELECTs: NULL, BIT, binary and hex binary, timestamp escapes, catalog arguments with a backslash, refused types
// and default values, registrations of described parameters, pushed pieces, and type hints that belong to one
// statement only.
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/service/ClientServiceSupport.h"
#include "PostgreSQLODBC/support/FakeParameterManager.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using namespace ClientServiceTest;
using OvrinTest::FakeParameterSource;

namespace client_parameter_test
{
class ClientParameters : public ClientService
{
protected:
    void SetUp() override
    {
        ClientService::SetUp();
        InstallTypeTables();
        if (m_haveService)
            m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
    }
    void TearDown() override
    {
        m_sources.clear();
        m_client.reset();
        RemoveTypeTables();
    }

    /// A new source of the type at the 1-based number, kept by the fixture.
    FakeParameterSource& Source(std::int16_t in_sqlType, std::uint16_t in_number)
    {
        m_sources.emplace_back(
            new FakeParameterSource(in_sqlType, in_number, m_factory.CreateNewSqlTypeMetadata(in_sqlType)));
        return *m_sources.back();
    }

    /// The single-row results of the execution: each column's text ("<NULL>" for NULL).
    std::vector<std::string> Row(std::int32_t in_executionNumber)
    {
        std::vector<std::string> cells;
        VUDResultSetPtr result = m_client->GetNextResult(in_executionNumber);
        pg_result* row = result ? result->GetPGResult() : nullptr;
        if (row != nullptr && PQntuples(row) == 1)
            for (int c = 0; c < PQnfields(row); ++c)
                cells.push_back(PQgetisnull(row, 0, c) ? std::string("<NULL>") : std::string(PQgetvalue(row, 0, c)));
        result.reset();
        m_client->DiscardPendingResults(in_executionNumber);
        m_client->FinishExecution(in_executionNumber);
        return cells;
    }

    /// Runs the statement with the sources and returns its one row.
    std::vector<std::string> RoundTrip(const std::string& in_sql, std::vector<DSI::IParameterSource*> in_params,
                                       std::int32_t in_executionNumber, const std::vector<Oid>& in_hints = {})
    {
        m_client->ExecuteDirect(in_sql, in_params, in_executionNumber, in_hints);
        return Row(in_executionNumber);
    }

    template <typename Call> ClientFailure FailureOf(Call in_call)
    {
        try
        {
            in_call();
        }
        catch (const ErrorException& e)
        {
            return Describe(e);
        }
        ADD_FAILURE() << "no error";
        return ClientFailure();
    }

    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
    std::vector<std::unique_ptr<FakeParameterSource>> m_sources;
    std::unique_ptr<VUDClient> m_client;
};

// NULL, BIT and binary values as the client sends them (values, formats, lengths, declared types) and as the
// server reads them back.
TEST_F(ClientParameters, ValuesFormatsAndTypes)
{
    FakeParameterSource& null = Source(SQL_INTEGER, 1);
    null.isNull = true;
    FakeParameterSource& bit = Source(SQL_BIT, 2);
    bit.SetBytes(std::string(1, '\0'));
    FakeParameterSource& binary = Source(SQL_VARBINARY, 3);
    binary.SetBytes(std::string("\x01\xAB", 2));
    std::vector<DSI::IParameterSource*> params = {&null, &bit, &binary};
    m_client->ExecuteDirect("SELECT $1::int IS NULL, $2::bool::int::text, encode($3::bytea, 'hex')", params, 1);
    EXPECT_EQ(nullptr, m_client->GetParamValues()[0]);
    EXPECT_EQ("0", std::string(m_client->GetParamValues()[1]));
    EXPECT_EQ(0, m_client->GetParamFormats()[0]);
    EXPECT_EQ(0, m_client->GetParamFormats()[1]);
    EXPECT_EQ(1, m_client->GetParamFormats()[2]);
    EXPECT_EQ(2, m_client->GetParamLengths()[2]);
    EXPECT_EQ((std::vector<Oid>{0, 16, 0}), m_client->GetParamTypes());
    EXPECT_EQ((std::vector<std::string>{"t", "0", "01ab"}), Row(1));

    // A procedure argument of type 3000 at that position: upper-case hex text instead.
    m_client->SetParamTypeVector({3000}, {0});
    std::vector<DSI::IParameterSource*> one = {&binary};
    EXPECT_EQ((std::vector<std::string>{"01AB"}), RoundTrip("SELECT $1::text", one, 2));
    EXPECT_EQ(0, m_client->GetParamFormats()[0]);
    // The procedure types belonged to that execution only.
    EXPECT_EQ((std::vector<std::string>{"01ab"}), RoundTrip("SELECT encode($1::bytea, 'hex')", one, 3));
}

// Timestamps, dates and times as sent (the client's value) and as the server read them.
TEST_F(ClientParameters, DateTimeEscapes)
{
    struct Case
    {
        std::int16_t sqlType;
        const char* text;
        const char* sent;
        const char* sql;
        const char* read;
    };
    const Case cases[] = {
        {SQL_TYPE_TIMESTAMP, "{ts '2024-01-02 03:04:05.25'}", "2024-01-02 03:04:05.250000000", "SELECT $1::text",
         "2024-01-02 03:04:05.25"},
        {SQL_TYPE_TIMESTAMP, " 2024-01-02 03:04:05 ", "2024-01-02 03:04:05", "SELECT $1::text", "2024-01-02 03:04:05"},
        {SQL_TYPE_DATE, "{d '2024-01-02'}", "2024-01-02", "SELECT $1::text", "2024-01-02"},
        {SQL_TYPE_TIME, "{t '03:04:05'}", "03:04:05", "SELECT $1::text", "03:04:05"},
    };
    std::int32_t n = 10;
    for (const Case& c : cases)
    {
        FakeParameterSource& source = Source(c.sqlType, 1);
        source.SetText(c.text);
        std::vector<DSI::IParameterSource*> params = {&source};
        m_client->ExecuteDirect(c.sql, params, ++n);
        EXPECT_EQ(c.sent, std::string(m_client->GetParamValues()[0])) << c.text;
        EXPECT_EQ((std::vector<std::string>{c.read}), Row(n)) << c.text;
    }
}

// Catalog arguments: a lone backslash goes as two, a longer argument with a backslash as it is, at the first
// execution (prepared in the same group) and at a later one; a statement without arguments runs alike. A closed
// statement's name stays registered.
TEST_F(ClientParameters, CatalogFormWithBackslash)
{
    struct Case
    {
        const char* sql;
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> row; // what the server read
    };
    const Case cases[] = {
        {"SELECT $1::text, $2::text", "catalog_echo", {"\\", "a\\b"}, {"\\\\", "a\\b"}},
        {"SELECT 1", "catalog_one", {}, {"1"}},
    };
    std::int32_t n = 0;
    for (const Case& c : cases)
    {
        std::vector<std::string> args = c.args;
        m_client->PrepareAndExecute(c.sql, args, c.name, ++n);
        EXPECT_EQ(c.row, Row(n)) << c.name << ": the first execution";
        m_client->AddPreparedStatement(c.name);
        m_client->ExecutePrepared(args, c.name, ++n);
        EXPECT_EQ(c.row, Row(n)) << c.name << ": a later one";
    }
    m_client->ClosePreparedStatement("catalog_echo", ++n);
    m_client->FinishExecution(n);
    EXPECT_EQ((std::set<std::string>{"catalog_echo", "catalog_one"}), m_client->GetPreparedStatements());
}

// Prepare with sources returns nothing and describes nothing; without, it returns the description, which the
// registration of the parameters reads.
TEST_F(ClientParameters, PrepareDescribeAndRegister)
{
    FakeParameterSource& value = Source(SQL_INTEGER, 1);
    value.SetText("41");
    std::vector<DSI::IParameterSource*> params = {&value};
    EXPECT_EQ(nullptr, m_client->Prepare("SELECT $1::int + 1", &params, "with_sources", 1));
    m_client->ExecutePrepared(params, "with_sources", 1);
    EXPECT_EQ((std::vector<std::string>{"42"}), Row(1));

    VUDResultSetPtr description =
        m_client->Prepare("SELECT $1::interval, $2::text, $3::numeric", nullptr, "described", 2);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->IsDescribeOnly());
    struct Case
    {
        bool useUnicode, textAsLongVarchar;
        std::int16_t interval, text, numeric;
        std::int64_t textLength;
    };
    const Case cases[] = {
        {false, true, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_NUMERIC, 8190}, // text as long varchar of MaxLongVarchar
        {true, false, SQL_WVARCHAR, SQL_WVARCHAR, SQL_NUMERIC, 255},    // text as varchar of MaxVarchar
    };
    for (const Case& c : cases)
    {
        m_settings.m_useUnicode = c.useUnicode;
        m_settings.m_textAsLongVarchar = c.textAsLongVarchar;
        OvrinTest::FakeParameterManager manager;
        m_client->PopulateParameters(&manager, description.get(), {}, {}, {});
        ASSERT_EQ(3u, manager.registered.size());
        EXPECT_EQ(c.interval, manager.registered[1]->registeredSqlType) << "1186 registers character data";
        EXPECT_EQ(89, manager.registered[1]->registeredLength) << "of the longest interval text";
        EXPECT_EQ(c.text, manager.registered[2]->registeredSqlType);
        EXPECT_EQ(c.textLength, manager.registered[2]->registeredLength);
        EXPECT_EQ(c.numeric, manager.registered[3]->registeredSqlType);
        EXPECT_EQ(28, manager.registered[3]->registeredPrecision);
        EXPECT_EQ(6, manager.registered[3]->registeredScale);
    }

    // A procedure call's registrations take directions and types by index.
    OvrinTest::FakeParameterManager manager;
    m_client->PopulateParameters(&manager, description.get(), {DSI::DSI_PARAM_OUTPUT, DSI::DSI_PARAM_INPUT}, {23, 1082},
                                 {1, 0});
    ASSERT_EQ(2u, manager.registered.size());
    EXPECT_EQ(DSI::DSI_PARAM_INPUT, manager.registered[1]->registeredDirection);
    EXPECT_EQ(SQL_TYPE_DATE, manager.registered[1]->registeredSqlType);
    EXPECT_EQ(DSI::DSI_PARAM_OUTPUT, manager.registered[2]->registeredDirection);
    EXPECT_EQ(SQL_INTEGER, manager.registered[2]->registeredSqlType);

    // A type the table does not list registers character data of MaxVarchar, whose text the server converts (it once
    // failed the prepare with VUDUnknownType).
    OvrinTest::FakeParameterManager unlisted;
    m_client->PopulateParameters(&unlisted, description.get(), {DSI::DSI_PARAM_INPUT}, {99999}, {0});
    ASSERT_EQ(1u, unlisted.registered.size());
    EXPECT_EQ(SQL_WVARCHAR, unlisted.registered[1]->registeredSqlType) << "UseUnicode, as the last case left it";
    EXPECT_EQ(255, unlisted.registered[1]->registeredLength);
    m_client->FinishExecution(2);
}

// A value bound to its default, and types that cannot be sent.
TEST_F(ClientParameters, RefusedValues)
{
    FakeParameterSource& defaulted = Source(SQL_INTEGER, 1);
    defaulted.isDefault = true;
    std::vector<DSI::IParameterSource*> params = {&defaulted};
    const ClientFailure failure = FailureOf([&] { m_client->ExecuteDirect("SELECT $1", params, 1); });
    EXPECT_EQ("HY000", failure.state);
    EXPECT_EQ("VUDExecuteError", failure.key);
    EXPECT_EQ((std::vector<std::string>{"[SQLState HY000] Default parameter is not supported."}), failure.params);
    m_client->FinishExecution(1);

    const std::int16_t refused[] = {SQL_TINYINT, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_YEAR};
    for (std::int16_t type : refused)
    {
        FakeParameterSource& text = Source(SQL_VARCHAR, 1);
        text.SetBytes(std::string("a"));
        FakeParameterSource& bad = Source(type, 2);
        bad.SetBytes(std::string("1"));
        std::vector<DSI::IParameterSource*> two = {&text, &bad};
        const ClientFailure unknown = FailureOf([&] { m_client->ExecuteDirect("SELECT $1, $2", two, 2); });
        EXPECT_EQ("HY000", unknown.state) << type;
        EXPECT_EQ("VUDUnknownType", unknown.key) << type;
        ASSERT_EQ(2u, unknown.params.size()) << type;
        EXPECT_FALSE(unknown.params[0].empty()) << type;
        EXPECT_EQ("2", unknown.params[1]) << type;
        m_client->FinishExecution(2);
    }
    // A NULL of such a type is only a NULL.
    FakeParameterSource& nullTiny = Source(SQL_TINYINT, 1);
    nullTiny.isNull = true;
    std::vector<DSI::IParameterSource*> nullOnly = {&nullTiny};
    EXPECT_EQ((std::vector<std::string>{"<NULL>"}), RoundTrip("SELECT $1::int", nullOnly, 3));
}

// Pieces pushed for one parameter are sent together; pieces of two executions stay apart, even when the second
// pushes before the first converts.
TEST_F(ClientParameters, PushedPieces)
{
    FakeParameterSource& first = Source(SQL_VARCHAR, 1);
    first.isPushed = true;
    first.SetBytes(std::string("ab"));
    m_client->SetPushParamData(1, 1, &first);
    first.SetBytes(std::string("cd"));
    m_client->SetPushParamData(1, 1, &first);

    FakeParameterSource& other = Source(SQL_VARCHAR, 1);
    other.isPushed = true;
    other.SetBytes(std::string("xy"));
    m_client->SetPushParamData(2, 1, &other);

    std::vector<DSI::IParameterSource*> params = {&first};
    EXPECT_EQ((std::vector<std::string>{"abcd"}), RoundTrip("SELECT $1::text", params, 1));
    std::vector<DSI::IParameterSource*> otherParams = {&other};
    EXPECT_EQ((std::vector<std::string>{"xy"}), RoundTrip("SELECT $1::text", otherParams, 2));
    // Consumed: a pushed parameter without pieces is empty.
    EXPECT_EQ((std::vector<std::string>{""}), RoundTrip("SELECT $1::text", otherParams, 2));

    // SQL_NULL_DATA pushed as the value is a NULL, declared with type 0 in a direct execution, for a character, a
    // binary and a text-rendered type: not an empty value.
    for (const std::int16_t type : {SQL_VARCHAR, SQL_LONGVARBINARY, SQL_INTEGER})
    {
        FakeParameterSource& piece = Source(type, 1);
        piece.isPushed = true;
        piece.isNull = true;
        m_client->SetPushParamData(3, 1, &piece);
        FakeParameterSource& executed = Source(type, 1);
        executed.isPushed = true;
        std::vector<DSI::IParameterSource*> nullParams = {&executed};
        EXPECT_EQ((std::vector<std::string>{"t"}), RoundTrip("SELECT $1::text IS NULL", nullParams, 3)) << type;
        EXPECT_EQ(nullptr, m_client->GetParamValues()[0]) << type;
        EXPECT_EQ(0u, m_client->GetParamTypes()[0]) << type;
    }
}

// The pieces of one execution belong to their parameter set and parameter number: the sets of an array convert
// their own (a NULL too), in any order, and a source that is not the first of its set (an output parameter before
// it) takes its own number's. Discarded pieces are gone, those of other executions stay.
TEST_F(ClientParameters, PushedPiecesBelongToTheirSet)
{
    const auto push = [&](std::int32_t in_execution, std::uint64_t in_set, std::uint16_t in_number,
                          std::optional<std::string> in_piece)
    {
        FakeParameterSource& piece = Source(SQL_VARBINARY, in_number);
        piece.isPushed = true;
        piece.isNull = !in_piece;
        piece.SetBytes(in_piece);
        m_client->SetPushParamData(in_execution, in_set, &piece);
    };
    push(1, 1, 1, std::string("\x00\x01", 2));
    push(1, 2, 1, std::string("\x9B", 1));
    push(1, 2, 1, std::string("\xFF", 1));
    push(1, 3, 1, std::nullopt);
    push(1, 4, 2, std::string("\x02", 1));
    push(2, 1, 1, std::string("\x07", 1));

    FakeParameterSource& executed = Source(SQL_VARBINARY, 1);
    executed.isPushed = true;
    std::vector<DSI::IParameterSource*> params = {&executed};
    const std::string sql = "SELECT coalesce(encode($1::bytea, 'hex'), 'NULL')";
    const struct
    {
        std::uint64_t set;
        const char* read;
        const char* pins;
    } cases[] = {
        {2, "9bff", "the second set's two pieces, before the first set converts"},
        {1, "0001", "the first set's own piece"},
        {3, "NULL", "a NULL pushed for the third set"},
        {2, "", "taken: a set converted again finds no pieces"},
    };
    for (const auto& c : cases)
    {
        m_client->ExecuteDirect(sql, params, 1, {}, {}, c.set);
        EXPECT_EQ((std::vector<std::string>{c.read}), Row(1)) << c.pins;
    }
    FakeParameterSource& second = Source(SQL_VARBINARY, 2);
    second.isPushed = true;
    std::vector<DSI::IParameterSource*> secondOnly = {&second};
    m_client->ExecuteDirect(sql, secondOnly, 1, {}, {}, 4);
    EXPECT_EQ((std::vector<std::string>{"02"}), Row(1)) << "parameter 2 at position 0 takes parameter 2's piece";

    push(1, 1, 1, std::string("\x0A", 1));
    m_client->DiscardPushedParamData(1);
    m_client->ExecuteDirect(sql, params, 1);
    EXPECT_EQ((std::vector<std::string>{""}), Row(1)) << "discarded";
    m_client->ExecuteDirect(sql, params, 2);
    EXPECT_EQ((std::vector<std::string>{"07"}), Row(2)) << "another execution's pieces stay";
}

// Binary values after statements with more and fewer parameters on one connection, direct and prepared: every array
// that goes to the server has exactly the statement's length, and the bytes (0x00, 0x9B, 0xFF; 1 MiB) arrive whole.
// Each statement binds text at every position but the last, which holds the binary value.
TEST_F(ClientParameters, ArraysHaveTheStatementsLength)
{
    const std::string shortValue("\x1B\x00\x7B\x71\x9B\xFF\x01\x02", 8);
    std::string longValue;
    for (int i = 0; i < 262144; ++i)
        longValue.append("\x00\x9B\xFF\x7F", 4);
    const std::string* const values[] = {&shortValue, &longValue};
    const struct
    {
        std::vector<std::size_t> counts;
        bool prepared;
        const char* pins;
    } cases[] = {
        {{2, 1, 2}, false, "2 -> 1 -> 2: values longer than formats and lengths"},
        {{3, 1, 3}, false, "3 -> 1 -> 3"},
        {{3, 1, 2}, true, "prepared: 3 -> 1 -> 2"},
        {{1, 3, 1, 3, 2}, true, "prepared, growing and shrinking"},
    };
    std::int32_t n = 100;
    for (const auto& c : cases)
    {
        for (const std::size_t count : c.counts)
        {
            for (const std::string* value : values)
            {
                std::vector<DSI::IParameterSource*> params;
                std::string sql = "SELECT ";
                for (std::size_t k = 1; k < count; ++k)
                {
                    FakeParameterSource& text = Source(SQL_VARCHAR, static_cast<std::uint16_t>(k));
                    text.SetBytes(std::string("t"));
                    params.push_back(&text);
                    sql += "$" + std::to_string(k) + "::text || ";
                }
                FakeParameterSource& binary = Source(SQL_LONGVARBINARY, static_cast<std::uint16_t>(count));
                binary.SetBytes(*value);
                params.push_back(&binary);
                const std::string marker = "$" + std::to_string(count) + "::bytea";
                const std::string expected = value == &shortValue ? "decode('1b007b719bff0102', 'hex')"
                                                                  : "decode(repeat('009bff7f', 262144), 'hex')";
                sql += "'', octet_length(" + marker + "), " + marker + " = " + expected;
                const std::string name = "orders_" + std::to_string(++n);
                if (c.prepared)
                {
                    EXPECT_EQ(nullptr, m_client->Prepare(sql, &params, name, n)) << c.pins;
                    m_client->ExecutePrepared(params, name, n);
                }
                else
                    m_client->ExecuteDirect(sql, params, n);
                const std::string what = std::string(c.pins) + ", " + std::to_string(count) + " parameters, " +
                                         std::to_string(value->size()) + " bytes";
                EXPECT_EQ(count, m_client->GetParamValues().size()) << what;
                EXPECT_EQ(count, m_client->GetParamFormats().size()) << what;
                EXPECT_EQ(count, m_client->GetParamLengths().size()) << what;
                EXPECT_EQ(count, m_client->GetParamTypes().size()) << what;
                EXPECT_EQ(1, m_client->GetParamFormats().back()) << what;
                EXPECT_EQ(static_cast<int>(value->size()), m_client->GetParamLengths().back()) << what;
                const std::string texts = count > 1 ? std::string(count - 1, 't') : std::string();
                EXPECT_EQ((std::vector<std::string>{texts, std::to_string(value->size()), "t"}), Row(n)) << what;
            }
        }
    }
}

// The declared type of a character parameter follows only the executed statement's own types: a json-typed
// statement, then a plain one, and a described json parameter of a prepared statement that is never executed.
TEST_F(ClientParameters, TypeHintsBelongToOneStatement)
{
    FakeParameterSource& text = Source(SQL_VARCHAR, 1);
    text.SetBytes(std::string("{}"));
    std::vector<DSI::IParameterSource*> params = {&text};
    EXPECT_EQ((std::vector<std::string>{"json"}), RoundTrip("SELECT pg_typeof($1)::text", params, 1, {114}));
    EXPECT_EQ(114u, m_client->GetParamTypes()[0]);
    EXPECT_EQ((std::vector<std::string>{"text"}), RoundTrip("SELECT pg_typeof($1)::text", params, 2));
    EXPECT_EQ(25u, m_client->GetParamTypes()[0]);

    VUDResultSetPtr description = m_client->Prepare("SELECT $1::json", nullptr, "json_statement", 3);
    ASSERT_TRUE(description);
    OvrinTest::FakeParameterManager manager;
    m_client->PopulateParameters(&manager, description.get(), {}, {}, {});
    description.reset();
    m_client->FinishExecution(3);
    EXPECT_EQ((std::vector<std::string>{"text"}), RoundTrip("SELECT pg_typeof($1)::text", params, 4));
}

// A prepared statement's described types are declared whatever the bindings: character data for an integer and a
// boolean, a BIT for an integer, a NULL; without them (or with a count that does not match) the SQL types decide.
TEST_F(ClientParameters, DescribedTypesAreDeclared)
{
    FakeParameterSource& number = Source(SQL_VARCHAR, 1);
    number.SetBytes(std::string("3"));
    FakeParameterSource& flag = Source(SQL_CHAR, 2);
    flag.SetBytes(std::string("true"));
    FakeParameterSource& bit = Source(SQL_BIT, 3);
    bit.SetBytes(std::string(1, '\1'));
    FakeParameterSource& null = Source(SQL_VARCHAR, 4);
    null.isNull = true;
    std::vector<DSI::IParameterSource*> params = {&number, &flag, &bit, &null};
    const std::string sql = "SELECT $1 = 3, $2 AND true, $3 + 1, $4 IS NULL";
    m_client->ExecuteDirect(sql, params, 2, {}, {23, 16, 23, 1043});
    EXPECT_EQ((std::vector<Oid>{23, 16, 23, 1043}), m_client->GetParamTypes());
    EXPECT_EQ((std::vector<std::string>{"t", "t", "2", "t"}), Row(2));

    const ClientFailure byTable = FailureOf(
        [&]
        {
            m_client->ExecuteDirect(sql, params, 3, {}, {23, 16});
            (void)Row(3);
        });
    EXPECT_EQ("42883", byTable.state) << "two types for four sources: the SQL types decide, text = integer";
    EXPECT_EQ((std::vector<Oid>{25, 25, 16, 0}), m_client->GetParamTypes());
}

// Reused parameter arrays keep their strings: a second execution of the same shape reallocates none.
TEST_F(ClientParameters, ArraysAreReused)
{
    FakeParameterSource& text = Source(SQL_VARCHAR, 1);
    text.SetBytes(std::string(64, 'a'));
    std::vector<DSI::IParameterSource*> params = {&text};
    EXPECT_EQ((std::vector<std::string>{std::string(64, 'a')}), RoundTrip("SELECT $1::text", params, 1));
    const char* before = m_client->GetParamValues()[0];
    text.SetBytes(std::string(60, 'b'));
    EXPECT_EQ((std::vector<std::string>{std::string(60, 'b')}), RoundTrip("SELECT $1::text", params, 2));
    EXPECT_EQ(before, m_client->GetParamValues()[0]);
}
} // namespace client_parameter_test

namespace client_parameter_test
{
// What the session sent, as PostgreSQL logged it for zelvane_logged (every line prefixed with the backend's pid),
// after reading each value as its declared type: a timestamp, a boolean false and a NULL.
TEST_F(ClientParameters, SentValuesInTheServerLog)
{
    m_settings.m_user = "zelvane_logged";
    m_client.reset(new VUDClient(m_settings, &m_log, nullptr));
    std::vector<DSI::IParameterSource*> none;
    m_client->ExecuteDirect("SELECT pg_backend_pid()", none, 1);
    const std::string pid = Row(1).at(0);

    FakeParameterSource& timestamp = Source(SQL_TYPE_TIMESTAMP, 1);
    timestamp.SetText("{ts '2024-01-02 03:04:05.25'}");
    FakeParameterSource& bit = Source(SQL_BIT, 2);
    bit.SetBytes(std::string(1, '\0'));
    FakeParameterSource& null = Source(SQL_VARCHAR, 3);
    null.isNull = true;
    const std::string marker = UniqueMarker();
    std::vector<DSI::IParameterSource*> params = {&timestamp, &bit, &null};
    m_client->ExecuteDirect("SELECT $1::text, $2::text, $3::text, '" + marker + "'", params, 2);
    (void)Row(2);

    const std::string expected =
        "[" + pid + "] DETAIL:  parameters: $1 = '2024-01-02 03:04:05.25', $2 = 'f', $3 = NULL";
    bool seen = false;
    std::string sessionLines;
    for (int attempt = 0; attempt < 100 && !seen; ++attempt)
    {
        std::ifstream log(Env("ZELVANE_PG_LOG"));
        sessionLines.clear();
        for (std::string line; std::getline(log, line);)
        {
            seen = seen || line.rfind(expected, 0) == 0;
            if (line.rfind("[" + pid + "]", 0) == 0)
                sessionLines += line + "\n";
        }
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(seen) << "no line starting with: " << expected << "\nthe session's lines:\n" << sessionLines;
}
} // namespace client_parameter_test
