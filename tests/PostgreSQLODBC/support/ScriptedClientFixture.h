// ScriptedClientFixture: the fixture of the result-set suites: a protocol client connected to a scripted backend under
// the settings those suites share, running one statement at a time.
#pragma once

#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OvrinTest
{
/// Unicode, bools as characters, text and bytea as long types, and a single statement per connection (a held
/// connection refuses another execution at once instead of waiting). Base: the fixture it builds on (one that starts
/// the driver, or none).
template <typename Base = ::testing::Test> class ScriptedClientFixture : public Base
{
protected:
    ScriptedClientFixture()
    {
        m_settings.m_useUnicode = true;
        m_settings.m_boolsAsChar = true;
        m_settings.m_textAsLongVarchar = true;
        m_settings.m_byteaAsLongVarBinary = true;
        m_settings.m_enforceSingleStatement = true;
    }

    /// A new backend running the script (the client of an earlier one goes first) and a client connected to it.
    void Start(FakeBackend::Script in_script, const std::string& in_protocolVersion = "1")
    {
        m_client.reset();
        m_backend = std::make_unique<FakeBackend>(std::move(in_script), in_protocolVersion);
        m_backend->Apply(m_settings);
        m_client = std::make_unique<Ovrin::PostgreSQLODBC::VUDClient>(m_settings, nullptr, nullptr);
    }

    /// The first result of the text in the kind the settings choose, made with the limit.
    Ovrin::PostgreSQLODBC::VUDResultSetPtr Run(const std::string& in_sql, std::int32_t in_executionNumber,
                                               std::uint64_t in_maxRows = 0)
    {
        std::vector<Ovrin::DSI::IParameterSource*> none;
        m_client->SetMaxRows(in_maxRows);
        m_client->ExecuteDirect(in_sql, none, in_executionNumber);
        Ovrin::PostgreSQLODBC::VUDResultSetPtr first = m_client->GetNextResult(in_executionNumber);
        m_client->SetMaxRows(0);
        return first;
    }

    /// Whether another execution can take the connection now (the settings make a held one refuse at once).
    bool ConnectionIsFree(std::int32_t in_otherNumber)
    {
        try
        {
            m_client->CheckForValidExecutionNumber(in_otherNumber);
            m_client->FinishExecution(in_otherNumber);
            return true;
        }
        catch (const Ovrin::Support::ErrorException&)
        {
            return false;
        }
    }

    Ovrin::PostgreSQLODBC::VUDSettings m_settings;
    Ovrin::Support::SqlDataFactory m_dataFactory;
    std::unique_ptr<FakeBackend> m_backend; // outlives the client, which logs out when it goes
    std::unique_ptr<Ovrin::PostgreSQLODBC::VUDClient> m_client;
};
} // namespace OvrinTest
