// MemConnection: settings, switches, transactions, prompts and the bulk converters of a connection.
#include "MemConnection.h"

#include "DSI/Client/IColumn.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/ITransactionStateListener.h"
#include "MemBulkConverterFactory.h"
#include "MemCatalog.h"
#include "MemMessageKeys.h"
#include "MemStatement.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <strings.h>

#include <cstddef>
#include <string>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

// The settings are first read from an empty request, so m_settings holds the values for absent
// keys until Connect replaces them.
MemConnection::MemConnection(DSI::IEnvironment* in_environment)
    : DSIConnection(in_environment, true), m_settings(MemSettings::Read(DSI::DSIConnSettingRequestMap())),
      m_isConnected(false), m_transactionListener(nullptr), m_bulkFactory(new MemBulkConverterFactory(*this)),
      m_bulkFailureArmed(false), m_bulkFailureColumn(nullptr), m_bulkFetchQuestions(0)
{
    DSI::DSIPropertyUtilities::SetTransactionSupport(this, DSI::DSI_TC_ALL);
    SetProperty(DSI::DSI_CONN_DBMS_NAME,
                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"MemoryStore"))));
}

MemConnection::~MemConnection() = default;

// Only asks for the keys; whether the database exists is found out in Connect.
void MemConnection::UpdateConnectionSettings(const DSI::DSIConnSettingRequestMap& in_connectionSettings,
                                             DSI::DSIConnSettingResponseMap& out_connectionSettings)
{
    VerifyRequiredSetting(ovrin_wstring(DATABASE_KEY), in_connectionSettings, out_connectionSettings);
    VerifyOptionalSetting(ovrin_wstring(L"UID"), in_connectionSettings, out_connectionSettings, true);
    VerifyOptionalSetting(ovrin_wstring(L"PWD"), in_connectionSettings, out_connectionSettings, true);
}

void MemConnection::Connect(const DSI::DSIConnSettingRequestMap& in_connectionSettings)
{
    // The settings first: the message locale is looked for in them.
    m_connectionSettings = in_connectionSettings;
    const Variant* database = nullptr;
    // An empty value is treated like a missing one. The order of the tests matters, as the pointer
    // is set only when the setting was found.
    if (!GetOptionalSetting(ovrin_wstring(DATABASE_KEY), in_connectionSettings, database) ||
        database->GetWStringValue().IsEmpty())
        DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(ovrin_wstring(DATABASE_KEY));
    const ovrin_wstring name = database->GetWStringValue();
    if (!MemCatalog::IsCatalog(name))
    {
        OVRIN_THROW(ErrorException(DIAG_CLIENT_CANT_CONNECT,
                                   MakeDiagnostic(Msg::MemoryDriver::MemUnknownDatabase, name.GetAsUTF8())));
    }
    MemSettings settings = MemSettings::Read(in_connectionSettings);
    // Done before the move below, while the string is still in the local object. If reading the
    // settings or the switch throws, m_settings keeps its former values.
    SetBulkFailure(settings.bulkFailure);
    m_settings = std::move(settings);
    DSI::DSIPropertyUtilities::SetCatalogSupport(this, m_settings.catalogSupport);
    DSI::DSIPropertyUtilities::SetSchemaSupport(this, m_settings.schemaSupport);
    SetProperty(DSI::DSI_CONN_CURRENT_CATALOG,
                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(name)));
    const Variant* user = nullptr;
    if (GetOptionalSetting(ovrin_wstring(L"UID"), in_connectionSettings, user))
    {
        SetProperty(DSI::DSI_CONN_USER_NAME,
                    AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(user->GetWStringValue())));
    }
    // Set last, so a connect that throws on the way does not count as connected.
    m_isConnected = true;
}

void MemConnection::Disconnect()
{
    // An open transaction is rolled back through the normal path, so it is counted and the
    // listener hears of it. The state is a copy and its lock is already released, which matters
    // because Rollback takes the same non-recursive mutex.
    if (GetTransactionState().isOpen)
        Rollback();
    m_isConnected = false;
}

AutoPtr<DSI::IStatement> MemConnection::CreateStatement()
{
    return AutoPtr<DSI::IStatement>(new MemStatement(this));
}

void MemConnection::BeginTransaction()
{
    ChangeTransaction(true, &MemTransactionState::begins, &DSI::ITransactionStateListener::NotifyBeginTransaction);
}

void MemConnection::Commit()
{
    ChangeTransaction(false, &MemTransactionState::commits, &DSI::ITransactionStateListener::NotifyCommit);
}

void MemConnection::Rollback()
{
    ChangeTransaction(false, &MemTransactionState::rollbacks, &DSI::ITransactionStateListener::NotifyRollback);
}

// The shared path of begin, commit and rollback: the caller passes the new open state, the counter
// to raise and the listener method to call. Counters count calls, whether or not a transaction was
// open before.
void MemConnection::ChangeTransaction(bool in_isOpen, std::uint32_t MemTransactionState::*in_counter,
                                      void (DSI::ITransactionStateListener::*in_notify)())
{
    {
        std::lock_guard<std::mutex> lock(m_transactionLock);
        m_transaction.isOpen = in_isOpen;
        ++(m_transaction.*in_counter);
    }
    // Called after the lock is released, so that a listener asking for GetTransactionState does
    // not deadlock.
    if (m_transactionListener)
        (m_transactionListener->*in_notify)();
}

void MemConnection::RegisterTransactionStateListener(DSI::ITransactionStateListener* in_listener)
{
    // Kept here as well as in the base class, because ChangeTransaction calls the listener
    // directly. A null listener turns these calls off.
    m_transactionListener = in_listener;
    DSIConnection::RegisterTransactionStateListener(in_listener);
}

MemTransactionState MemConnection::GetTransactionState() const
{
    std::lock_guard<std::mutex> lock(m_transactionLock);
    return m_transaction;
}

bool MemConnection::CanPrompt(const DSI::ConnectionSettingsRequest& in_connSettingsRequest)
{
    // Read from the request itself, since prompting can come before Connect has stored any
    // settings.
    return !MemSettings::Read(in_connSettingsRequest.GetSettings()).promptScript.empty();
}

bool MemConnection::PromptDialog(DSI::DSIConnSettingResponseMap&, DSI::DSIConnSettingRequestMap& io_connectionSettings,
                                 void*, DSI::PromptType)
{
    const MemPromptScript script = MemPromptScript::Parse(MemSettings::Read(io_connectionSettings).promptScript);
    // A cancelled prompt leaves the caller's settings untouched. Otherwise the script's values
    // replace those with the same key and add the others.
    if (script.cancel)
        return false;
    for (const auto& setting : script.settings)
        io_connectionSettings[ovrin_wstring::CreateFromUTF8(setting.first)] =
            Variant(ovrin_wstring::CreateFromUTF8(setting.second));
    return true;
}

void MemConnection::ToNativeSQL(const ovrin_wstring& in_string, ovrin_wstring& out_string)
{
    const std::string text = in_string.GetAsUTF8();
    // The length of "NATIVE " with its blank: "native SELECT 1" becomes "SELECT 1", while "NATIVE"
    // alone is returned unchanged.
    constexpr std::size_t PREFIX_LENGTH = 7;
    if (text.size() >= PREFIX_LENGTH && 0 == ::strncasecmp(text.c_str(), "NATIVE ", PREFIX_LENGTH))
        out_string = ovrin_wstring::CreateFromUTF8(text.substr(PREFIX_LENGTH));
    else
        out_string = in_string;
}

ISqlToCBulkConverterFactory* MemConnection::GetSqlToCBulkConverterFactory()
{
    if (m_settings.defaultBulkTables)
        return DSIConnection::GetSqlToCBulkConverterFactory();
    // The connection keeps ownership of this factory.
    return m_bulkFactory.get();
}

void MemConnection::SetBulkFailure(const std::string& in_switch)
{
    MemBulkFailure failure;
    const bool armed = MemBulkFailure::Parse(in_switch, failure);
    std::lock_guard<std::mutex> lock(m_bulkFailureLock);
    m_bulkFailureArmed = armed;
    m_bulkFailure = failure;
    // A column noted for the previous switch must not match the new one, so NoteBulkFailureColumns
    // has to run again before a failure can be found.
    m_bulkFailureColumn = nullptr;
}

void MemConnection::NoteBulkFailureColumns(const DSI::IColumns& in_columns)
{
    std::lock_guard<std::mutex> lock(m_bulkFailureLock);
    // The column number counts from 0: with three columns, 2 is the last that can be noted. A
    // result with too few columns leaves an earlier note in place.
    if (m_bulkFailureArmed && m_bulkFailure.column < in_columns.GetColumnCount())
        m_bulkFailureColumn = in_columns.GetColumn(m_bulkFailure.column)->GetMetadata();
}

// Has to run while the columns still exist. A note left behind would be a dangling address, and
// metadata created later at the same address would be mistaken for the chosen column.
void MemConnection::ForgetBulkFailureColumns(const DSI::IColumns& in_columns)
{
    std::lock_guard<std::mutex> lock(m_bulkFailureLock);
    for (std::uint16_t column = 0; column < in_columns.GetColumnCount(); ++column)
    {
        if (in_columns.GetColumn(column)->GetMetadata() == m_bulkFailureColumn)
            m_bulkFailureColumn = nullptr;
    }
}

bool MemConnection::FindBulkFailure(const SqlTypeMetadata& in_column, MemBulkFailure& out_failure)
{
    std::lock_guard<std::mutex> lock(m_bulkFailureLock);
    // The column is recognised by the address of its metadata, not by its contents, so an equal
    // description of another column does not match. While no column is noted the pointer is null
    // and nothing matches.
    if (!m_bulkFailureArmed || &in_column != m_bulkFailureColumn)
        return false;
    out_failure = m_bulkFailure;
    return true;
}

void MemConnection::DisarmBulkFailure()
{
    std::lock_guard<std::mutex> lock(m_bulkFailureLock);
    // The failure's values stay, but nothing reads them while the switch is off; SetBulkFailure
    // arms it again.
    m_bulkFailureArmed = false;
    m_bulkFailureColumn = nullptr;
}

void MemConnection::DoReset() {}

bool MemConnection::IsValidCatalog(const ovrin_wstring& in_catalog)
{
    // An empty name passes here, unlike in Connect, where a database must be named.
    return in_catalog.IsEmpty() || MemCatalog::IsCatalog(in_catalog);
}
} // namespace MemoryDriver
} // namespace Ovrin
