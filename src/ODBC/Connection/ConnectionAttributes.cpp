// ConnectionAttributes: the checks and the keeping of connection attributes, in the order SetAttribute makes them.
#include "ODBC/Connection/ConnectionAttributes.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/Attributes/ConnectionAttributesInfo.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionTransactionManager.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Class name in this file's log lines, shared by the free functions and the methods.
constexpr const char* STORE_CLASS = "ConnectionAttributes";

// Builds the exception without throwing it; the caller throws. in_parameter fills the placeholder
// of the message, so it can be an attribute's symbolic name or, through the overload below, its
// decimal number.
ErrorException InvalidAttrIdent(const std::string& in_parameter)
{
    return ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, Msg::ODBC::InvalidAttrIdent,
                          MakeMessageParams(Msg::ODBC::InvalidAttrIdent, in_parameter));
}

ErrorException InvalidAttrIdent(int in_attribute)
{
    return InvalidAttrIdent(std::to_string(in_attribute));
}

ErrorException InvalidAttrVal()
{
    return ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::InvalidAttrVal);
}

ErrorException AsyncNotSupported()
{
    return ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::SetAsyncEnabNotSupported);
}

// Used on the read path (GetAttributeData) and on the write path (SetAttribute), so that both
// enlist attributes get the same answer either way.
ErrorException DTCNotSupported()
{
    return ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::DTCNotSupported);
}

// Clones the value so that the result stays valid after m_criticalSection is released and the
// entry in m_values is replaced. A null input gives a null result.
DSI::DSIConnPropertyValue Copy(const AttributeData* in_value)
{
    return DSI::DSIConnPropertyValue(in_value ? in_value->Clone() : nullptr);
}

/// The information value read as an unsigned 32-bit number, or -1 when there is none.
long long InfoNumber(Connection& in_connection, std::uint16_t in_infoType)
{
    const AutoPtr<AttributeData> value = in_connection.GetInfo(in_infoType);
    // long long keeps -1 apart from every unsigned 32-bit value. A missing value therefore equals
    // no constant: SetAttribute's "!= SQL_ASYNC_DBC_CAPABLE" test then refuses, while its "==
    // SQL_AM_NONE" test lets the call pass.
    return value ? static_cast<long long>(value->GetUInt32Value()) : -1;
}

// A 32-bit attribute arrives in a pointer-sized argument, of which only the low half counts:
// 0x100000001 on a 64-bit platform gives 1.
std::uint32_t Low32(void* in_value)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_value));
}

// Tells an empty library name from a missing one: a null pointer is not empty here. Length 0 is
// empty without reading the text, any other explicit length is not, and only a null-terminated
// name has to be converted to find out.
bool IsEmptyLibraryName(void* in_value, int in_length)
{
    if (!in_value)
        return false;
    if (0 == in_length)
        return true;
    if (SQL_NTS != in_length)
        return false;
    ovrin_wstring name;
    Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        static_cast<const unsigned char*>(in_value), SQL_NTS, true, name, false);
    return name.IsEmpty();
}
} // namespace

// Called by SetAttribute just before a value goes to the data source, with m_criticalSection held;
// null calls nothing. A hook that waits for another thread needing these attributes would
// therefore block.
std::atomic<void (*)()> ConnectionAttributes::s_dataSourceSetHookForTesting{nullptr};

// The base class gets the connection's diagnostics, so the connection's diagnostics manager must
// exist before this object is built. The defaults are stored at once, so a read before any
// SetAttribute finds them.
ConnectionAttributes::ConnectionAttributes(Connection* in_connection, EnvironmentAttributes* in_environmentAttributes)
    : Attributes(&in_connection->GetDiagManager()), m_connection(in_connection),
      m_environmentAttributes(in_environmentAttributes)
{
    SetDefaults();
}

ConnectionAttributes::~ConnectionAttributes() = default;

// Also runs inside SetAttribute when the connection is reset, where the lock is already held by
// the same thread, so m_criticalSection has to be re-entrant.
void ConnectionAttributes::SetDefaults()
{
    CriticalSectionLock lock(m_criticalSection);
    // Made as a native-width unsigned value, unlike the two 32-bit ones below; SetNonDSIAttribute
    // reads each with the matching getter.
    StoreValue(SQL_ATTR_ASYNC_ENABLE,
               AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(SQL_ASYNC_ENABLE_OFF)));
    StoreValue(SQL_ATTR_METADATA_ID, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(SQL_FALSE)));
    StoreValue(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE,
               AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(SQL_ASYNC_DBC_ENABLE_OFF)));
}

// Holds the lock over both the lookup and the copy into the caller's buffer; the nested
// GetAttribute takes it a second time.
void ConnectionAttributes::GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length)
{
    CriticalSectionLock lock(m_criticalSection);
    const DSI::DSIConnPropertyValue value = GetAttribute(in_attribute);
    // A null property is no error: the connection's frame turns NoDataException into SQL_NO_DATA
    // without a record.
    if (!value)
        throw NoDataException(Msg::ODBC::AttrValNotFound);
    // For a text attribute SQL_NTS is no invalid length but names no room either: a buffer of no bytes, which takes
    // the length and 01004 (other negative lengths stay HY090).
    const bool noRoom = SQL_NTS == in_bufferLength && ATTR_WSTRING == value->GetType();
    ExtractAttrData(m_warningListener, *value, noRoom ? 0 : in_bufferLength, out_value, out_length);
}

// Returns an owned value. A statement attribute set on the connection is answered from m_values;
// one never set goes on to GetAttributeData like any other identifier. SQL_ATTR_RESET_CONNECTION
// is an action and has no value to read.
DSI::DSIConnPropertyValue ConnectionAttributes::GetAttribute(int in_attribute)
{
    if (SQL_ATTR_RESET_CONNECTION == in_attribute)
        throw InvalidAttrIdent("SQL_ATTR_RESET_CONNECTION");
    CriticalSectionLock lock(m_criticalSection);
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute) &&
        !ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
    {
        if (const AttributeData* value = m_values.Find(in_attribute))
            return Copy(value);
    }
    return GetAttributeData(in_attribute);
}

// Takes no lock itself; GetAttribute holds it. The sources are tried in a fixed order: the values
// kept here, the DSI property the attribute maps to, then the driver's custom properties. An
// identifier none of them knows is refused.
DSI::DSIConnPropertyValue ConnectionAttributes::GetAttributeData(int in_attribute)
{
    if (SQL_ATTR_ANSI_APP == in_attribute)
        throw InvalidAttrIdent(in_attribute);
    if (SQL_ATTR_ENLIST_IN_DTC == in_attribute || SQL_ATTR_ENLIST_IN_XA == in_attribute)
        throw DTCNotSupported();
    if (ConnectionAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute))
    {
        if (const AttributeData* value = m_values.Find(in_attribute))
            return Copy(value);
        // The attribute is known but has no value yet, which is told apart from an unknown
        // identifier: no data here, InvalidAttrIdent at the end.
        throw NoDataException(Msg::ODBC::AttrValNotFound);
    }
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();
    DSI::DSIConnPropertyKey key;
    // key may be used only when the mapping returns true.
    if (DSI::DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(in_attribute, key))
        return dsiConnection->GetProperty(key);
    if (dsiConnection->IsCustomProperty(in_attribute))
        return Copy(dsiConnection->GetCustomProperty(in_attribute));
    throw InvalidAttrIdent(in_attribute);
}

// Returns a pointer into m_values, not a copy: the caller must hold m_criticalSection and be done
// with it before the entry is replaced. Null means either that nothing was kept or that the
// attribute belongs to the DSI layer; an identifier in neither table throws.
const AttributeData* ConnectionAttributes::FindODBCAttribute(int in_attribute) const
{
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute) &&
        !ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
    {
        const AttributeData* value = m_values.Find(in_attribute);
        // A statement attribute of the DSI layer answers null even when a value is kept for it;
        // GetStatementDefaults reads those from m_values directly.
        return StatementAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute) ? value : nullptr;
    }
    if (!ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
        throw InvalidAttrIdent(in_attribute);
    if (ConnectionAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute))
        return m_values.Find(in_attribute);
    return nullptr;
}

// The locked, copying form of FindODBCAttribute; null has the same two meanings, and an unknown
// identifier still throws.
DSI::DSIConnPropertyValue ConnectionAttributes::GetODBCAttribute(int in_attribute)
{
    CriticalSectionLock lock(m_criticalSection);
    const AttributeData* value = FindODBCAttribute(in_attribute);
    return value ? Copy(value) : nullptr;
}

// All writes to m_values in these methods pass through here, because a direct insert would leave
// GetStatementDefaults handing out old values. The flag is set first: if the insert throws, the
// cost is one needless rebuild.
void ConnectionAttributes::StoreValue(int in_attribute, AutoPtr<AttributeData> in_value)
{
    m_statementDefaultsStale = true;
    m_values.Insert(in_attribute, std::move(in_value));
}

// Gives the values a new statement starts with. They are gathered from the attribute table only
// after something was stored; otherwise the cached set is copied, which spares the lookups on each
// call.
void ConnectionAttributes::GetStatementDefaults(StatementDefaults& out_defaults)
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_statementDefaultsStale)
    {
        std::size_t odbcOnly = 0;
        std::size_t dsiOnly = 0;
        // Slots are filled by position within their kind, so the order of ROWS decides their
        // meaning. Rows of the kinds ODBC_ONLY, DSI_ONLY, ODBC_ONLY fill odbcOnly[0], dsiOnly[0]
        // and odbcOnly[1]; a row of another kind takes no slot. Whoever reads the arrays must
        // count the same way.
        for (const StatementAttributeRow& row : StatementAttributesInfo::ROWS)
        {
            if (StatementAttributeKind::ODBC_ONLY == row.kind)
            {
                std::optional<unsigned long>& slot = m_statementDefaults.odbcOnly[odbcOnly++];
                const AttributeData* value = FindODBCAttribute(row.id);
                slot = value ? std::optional<unsigned long>(value->GetUIntNativeValue()) : std::nullopt;
            }
            else if (StatementAttributeKind::DSI_ONLY == row.kind)
            {
                std::optional<AttributeData>& slot = m_statementDefaults.dsiOnly[dsiOnly++];
                // Emptied first, so that the slot holds a value only when m_values has one now.
                slot.reset();
                if (const AttributeData* value = m_values.Find(row.id))
                    slot.emplace(*value);
            }
        }
        // Cleared last: an exception during the rebuild leaves the flag set, and the next call
        // fills every slot again.
        m_statementDefaultsStale = false;
    }
    out_defaults.odbcOnly = m_statementDefaults.odbcOnly;
    // The caller gets its own copies, which later changes to the cache do not touch.
    for (std::size_t i = 0; i < out_defaults.dsiOnly.size(); ++i)
    {
        out_defaults.dsiOnly[i].reset();
        if (m_statementDefaults.dsiOnly[i])
            out_defaults.dsiOnly[i].emplace(*m_statementDefaults.dsiOnly[i]);
    }
}

bool ConnectionAttributes::IsConnectionAttributeSet(int in_attribute)
{
    CriticalSectionLock lock(m_criticalSection);
    // A statement attribute the application set on the connection is kept here; statements allocated later
    // start with it.
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute) &&
        !ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
        return nullptr != m_values.Find(in_attribute);
    if (!ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
        return false;
    // Any kept value counts as set, whether the application gave it or SetDefaults did.
    if (ConnectionAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute) && m_values.Find(in_attribute))
        return true;
    return m_connection->GetDSIConnection()->IsCustomProperty(in_attribute);
}

bool ConnectionAttributes::IsCustomAttribute(int in_attribute)
{
    CriticalSectionLock lock(m_criticalSection);
    return m_connection->GetDSIConnection()->IsCustomProperty(in_attribute);
}

// The type is asked of the DSI connection only after it has confirmed the identifier as one of its
// custom properties; any other identifier is refused.
AttributeType ConnectionAttributes::GetCustomAttributeType(int in_attribute)
{
    if (!IsCustomAttribute(in_attribute))
        throw InvalidAttrIdent(in_attribute);
    return m_connection->GetDSIConnection()->GetCustomPropertyType(in_attribute);
}

// Checks first, changes last: refusals by capability, ODBC version and read-only state, then the
// type, the conversion of the raw argument, and one of three destinations (kept for statements,
// SetNonDSIAttribute, SetDSIAttribute). The lock is held throughout, the calls into the DSI
// connection included. Refusals leave as exceptions.
void ConnectionAttributes::SetAttribute(int in_attribute, void* in_value, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_connection->GetLog(), STORE_CLASS, "SetAttribute");
    CriticalSectionLock lock(m_criticalSection);
    const ConnectionAttributesInfo& connectionTable = ConnectionAttributesInfo::s_instance;
    const StatementAttributesInfo& statementTable = StatementAttributesInfo::s_instance;
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();

    // Only switching on needs the capability; switching off passes without asking for the
    // information value.
    if (SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE == in_attribute && SQL_ASYNC_DBC_ENABLE_ON == Low32(in_value) &&
        SQL_ASYNC_DBC_CAPABLE != InfoNumber(*m_connection, SQL_ASYNC_DBC_FUNCTIONS))
        throw AsyncNotSupported();
    // Applies to applications of ODBC 3 or later; for an older one these identifiers go on to the
    // table lookups below.
    if (m_connection->GetDiagManager().IsAtLeastODBCVersion(SQL_OV_ODBC3) &&
        (SQL_ATTR_APP_ROW_DESC == in_attribute || SQL_ATTR_APP_PARAM_DESC == in_attribute ||
         SQL_ATTR_ENABLE_AUTO_IPD == in_attribute))
        throw InvalidAttrIdent(in_attribute);
    // Compared at full pointer width, unlike the 32-bit attribute above, which goes through Low32.
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute && SQL_ASYNC_ENABLE_ON == reinterpret_cast<std::uintptr_t>(in_value) &&
        SQL_AM_NONE == InfoNumber(*m_connection, SQL_ASYNC_MODE))
        throw AsyncNotSupported();
    if (SQL_ATTR_TRANSLATE_LIB == in_attribute || SQL_ATTR_TRANSLATE_OPTION == in_attribute)
    {
        const AttributeData* allowed =
            DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(DSI::DSI_DRIVER_ALLOW_TRANSLATE_ATTRIBUTES);
        // The driver must opt in with the value 1; a missing property refuses both translation
        // attributes.
        if (!allowed || 1 != allowed->GetUInt32Value())
            throw InvalidAttrIdent(in_attribute);
        if (SQL_ATTR_TRANSLATE_LIB == in_attribute && IsEmptyLibraryName(in_value, in_length))
            throw InvalidAttrVal();
    }
    if (SQL_ATTR_ENLIST_IN_DTC == in_attribute || SQL_ATTR_ENLIST_IN_XA == in_attribute)
        throw DTCNotSupported();
    if (connectionTable.IsReadOnlyAttribute(in_attribute) || statementTable.IsReadOnlyAttribute(in_attribute))
        throw ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, Msg::ODBC::CannotSetReadOnlyAttr);

    // The connection table is asked first, so an attribute in both tables is treated as a
    // connection attribute and isStatementAttribute stays false. Custom properties come last and
    // cannot take over a standard identifier.
    AttributeType type;
    bool isStatementAttribute = false;
    if (connectionTable.IsConnectionAttribute(in_attribute))
    {
        type = connectionTable.GetAttributeType(in_attribute);
    }
    else if (statementTable.IsStatementAttribute(in_attribute))
    {
        type = statementTable.GetAttributeType(in_attribute);
        isStatementAttribute = true;
    }
    else if (dsiConnection->IsCustomProperty(in_attribute))
    {
        type = dsiConnection->GetCustomPropertyType(in_attribute);
    }
    else
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                            OVRIN_LOG_INFO(m_connection->GetLog(), Internal::LOG_NAMESPACE, STORE_CLASS, "SetAttribute",
                                           "Invalid attribute: %ld", static_cast<long>(in_attribute)));
        throw InvalidAttrIdent(in_attribute);
    }
    // Converted before anything is stored, so an exception here leaves every setting as it was.
    AutoPtr<AttributeData> value = MakeNewAttrData(in_value, type, in_length);

    if (isStatementAttribute)
    {
        if (!StatementAttributesInfo::IsValueSupported(in_attribute, value.Get()))
        {
            // As the statement store answers the value its statements would get.
            const std::uint64_t unsupported = value->GetUIntNativeValue();
            switch (StatementAttributesInfo::s_instance.AnswerToUnsupportedValue(in_attribute, unsupported))
            {
            case UnsupportedValueAnswer::SUBSTITUTE:
                // Returns before StoreValue and NotifyAttributeChanged: the call succeeds with a
                // warning, and what m_values held for the attribute stays.
                m_warningListener->PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, Msg::ODBC::OptAttrValChangedWarn, -1,
                                               -1);
                return;
            case UnsupportedValueAnswer::NOT_IMPLEMENTED:
                // Relies on this call throwing, as there is no break after it; were it to return,
                // control would reach the INVALID case and still end in InvalidAttrVal.
                StatementAttributesInfo::ThrowNotImplementedValue(in_attribute, unsupported);
            case UnsupportedValueAnswer::INVALID:
                break;
            }
            throw InvalidAttrVal();
        }
        StoreValue(in_attribute, std::move(value));
    }
    else if (connectionTable.IsNonDSIAttribute(in_attribute))
    {
        SetNonDSIAttribute(in_attribute, in_value, std::move(value));
    }
    else
    {
        if (void (*hook)() = s_dataSourceSetHookForTesting.load())
            hook();
        SetDSIAttribute(in_attribute, std::move(value));
    }
    // Reached only when the value was accepted. The raw arguments are passed on because the
    // converted value has been moved away by now.
    NotifyAttributeChanged(in_attribute, in_value, in_length);
}

// Called with m_criticalSection held. in_data is in_value already converted; the raw argument is
// still used to decide whether a mode is switched on.
void ConnectionAttributes::SetNonDSIAttribute(int in_attribute, void* in_value, AutoPtr<AttributeData> in_data)
{
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute || SQL_ATTR_METADATA_ID == in_attribute)
    {
        const unsigned long number =
            SQL_ATTR_ASYNC_ENABLE == in_attribute ? in_data->GetUIntNativeValue() : in_data->GetUInt32Value();
        // Both attributes are switches: 0 and 1 pass, 2 is refused before the execution mode or
        // the kept value changes.
        if (number > 1)
            throw InvalidAttrVal();
    }
    if (SQL_ATTR_RESET_CONNECTION == in_attribute)
    {
        if (SQL_RESET_CONNECTION_YES != in_data->GetUInt32Value())
            throw InvalidAttrVal();
        // One allocated child statement is enough to refuse, whether or not it was ever executed.
        if (m_connection->HasStatements())
        {
            throw ODBCInternalException(MakeDiagnostic(Msg::ODBC::GenErr1,
                                                       "SQL_ATTR_RESET_CONNECTION set when the connection has active "
                                                       "statements."));
        }
        // The connection goes back to what a new one would be: a transaction the server holds (open or failed,
        // whoever began it) or the connection records is rolled back first, so that nothing of it reaches the next
        // user and the session's settings below are neither refused inside it nor undone by its end. A rollback
        // that fails fails the reset before any attribute changes.
        ConnectionTransactionManager& transactions = m_connection->GetTransactionManager();
        try
        {
            transactions.RollbackAllTransactions(false);
        }
        catch (...)
        {
            // The transaction manager is told of the failed end before the exception goes on,
            // which skips both Reset and SetDefaults.
            transactions.OnEndTranError();
            throw;
        }
        // The data source is reset before the kept values, so a Reset that throws leaves them
        // alone. The early return means the request itself is never stored, in line with
        // GetAttribute refusing to read it.
        m_connection->GetDSIConnection()->Reset();
        SetDefaults();
        return;
    }
    // These record what was really switched, so that the handler below undoes only that.
    bool restoreStatementMode = false;
    bool restoreContainerMode = false;
    bool oldMode = false;
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute)
    {
        const bool on = SQL_ASYNC_ENABLE_ON == reinterpret_cast<std::uintptr_t>(in_value);
        // The driver-wide setting blocks only switching on, and does so even when SQL_ASYNC_MODE
        // let the request through in SetAttribute.
        if (on && Driver::s_disableOdbcAsyncExecution)
        {
            OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_connection->GetLog(), Internal::LOG_NAMESPACE, STORE_CLASS,
                                                           "SetAttribute", "%s",
                                                           "Cannot enable async execution as it has been disabled "
                                                           "driver-wide via the 'DisableOdbcAsyncExecution' "
                                                           "OvrinSettingReader setting."));
            throw AsyncNotSupported();
        }
        oldMode = m_connection->GetStatementExecutionMode();
        m_connection->SetStatementExecutionMode(on);
        restoreStatementMode = oldMode != on;
    }
    else if (SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE == in_attribute)
    {
        const bool on = SQL_ASYNC_DBC_ENABLE_ON == Low32(in_value);
        oldMode = m_connection->IsExecutionAsynchronousAtomic();
        // The mode is touched only when it differs, so an unchanged request has nothing to undo.
        if (on != oldMode)
        {
            m_connection->SetExecutionModeAtomic(on);
            restoreContainerMode = true;
        }
    }
    // The execution mode is already switched here. If storing fails it is put back, so that the
    // mode in use and the value GetAttribute reports do not drift apart.
    try
    {
        StoreValue(in_attribute, std::move(in_data));
    }
    catch (...)
    {
        if (restoreStatementMode)
            m_connection->SetStatementExecutionMode(oldMode);
        if (restoreContainerMode)
            m_connection->SetExecutionModeAtomic(oldMode);
        OVRIN_TRACE(1, "%s", "Rethrowing current exception");
        throw;
    }
}

// An attribute without a DSI key goes to the driver as a custom property, with no check of its
// value here. For a mapped one the driver may replace an unsupported value: if it turns a
// requested 500 into 300, 300 is what SetProperty receives and the caller gets a warning.
void ConnectionAttributes::SetDSIAttribute(int in_attribute, AutoPtr<AttributeData> in_data)
{
    DSI::IConnection* dsiConnection = m_connection->GetDSIConnection();
    DSI::DSIConnPropertyKey key;
    if (!DSI::DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(in_attribute, key))
    {
        dsiConnection->SetCustomProperty(in_attribute, std::move(in_data));
        return;
    }
    if (!dsiConnection->IsValueSupported(key, *in_data))
    {
        // Has to put the replacement into in_data itself, since that is what is set below; false
        // means there is none, and the value is refused with the property unchanged.
        if (!dsiConnection->GetNewSimilarValue(key, in_data))
            throw InvalidAttrVal();
        m_warningListener->PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, Msg::ODBC::OptAttrValChangedWarn, -1, -1);
    }
    dsiConnection->SetProperty(key, std::move(in_data));
}

// A change reported from elsewhere passes the same checks as a direct call, so it can be refused
// with the same exceptions, which reach the notifier.
void ConnectionAttributes::AttributeChanged(int in_attribute, void* in_value, int in_length)
{
    SetAttribute(in_attribute, in_value, in_length);
}
} // namespace ODBC
} // namespace Ovrin
