// StatementAttributes: the routing of statement attributes to the store, the DSI statement and the descriptors, in
// the order SetAttribute checks them.
#include "ODBC/Statement/StatementAttributes.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIStmtProperties.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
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
// The class name in this store's log lines. SetDSIAttribute logs under the method name
// "SetAttribute", so its lines read as part of the call that led to it.
constexpr const char* STATEMENT_STORE_CLASS = "StatementAttributes";

// The application's error for an attribute nobody knows: neither the table nor the DSI statement's
// custom properties. The number goes into the message.
ErrorException InvalidStmtAttrIdent(int in_attribute)
{
    return ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, Msg::ODBC::InvalidAttrIdent,
                          MakeMessageParams(Msg::ODBC::InvalidAttrIdent, std::to_string(in_attribute)));
}

// Same message as InvalidStmtAttrIdent but raised as an internal error: the routing inside the
// store sent an attribute to a helper that does not handle it.
ODBCInternalException InternalInvalidAttrIdent(int in_attribute)
{
    return ODBCInternalException(MakeDiagnostic(Msg::ODBC::InvalidAttrIdent, std::to_string(in_attribute)));
}

ErrorException InvalidStmtAttrVal()
{
    return ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::InvalidAttrVal);
}
} // namespace

// The Statement must already have its DSI statement, diagnostics and parent connection, because
// the defaults are written through them. Values start from the connection's snapshot; later
// connection changes arrive through AttributeChanged once the listener is registered.
StatementAttributes::StatementAttributes(Statement& in_statement, Connection& in_connection)
    : Attributes(&in_statement.GetDiagManager()), m_statement(in_statement),
      m_connectionAttributes(in_connection.GetAttributes())
{
    ConnectionAttributes::StatementDefaults defaults;
    m_connectionAttributes->GetStatementDefaults(defaults);
    SetODBCAttrDefaults(defaults);
    SetDSIStmtPropDefaults(defaults);
    m_connectionAttributes->RegisterListener(this);
    // From here on a failure must undo the registration by hand: the destructor does not run for
    // an object whose constructor threw, and the connection would keep a pointer to a dead
    // listener.
    try
    {
        // A timeout of 0 means the connection sets none, and the value from the defaults stays.
        // Any other number travels inside the pointer argument, as an application would pass it,
        // and goes through the full checks of SetAttribute.
        const std::size_t timeout = in_connection.GetDefaultQueryTimeout();
        if (0 != timeout)
            SetAttribute(SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<void*>(timeout), 0);
    }
    catch (...)
    {
        m_connectionAttributes->UnregisterListener(this);
        throw;
    }
}

// The connection's attributes hold a plain pointer to this listener, so they must outlive the
// statement and forget it here.
StatementAttributes::~StatementAttributes()
{
    m_connectionAttributes->UnregisterListener(this);
}

namespace
{
// Evaluated at compile time by the static_assert below: adding an ODBC-only row without a default
// stops the build instead of giving new statements a meaningless start value.
constexpr bool EveryODBCOnlyRowHasADefault()
{
    for (const StatementAttributeRow& row : StatementAttributesInfo::ROWS)
    {
        if (StatementAttributeKind::ODBC_ONLY == row.kind && StatementAttributesInfo::NO_DEFAULT == row.odbcDefault)
            return false;
    }
    return true;
}
static_assert(EveryODBCOnlyRowHasADefault(), "a new statement starts every ODBC-only attribute with a value");
} // namespace

// The storage place of an ODBC-only attribute. Only attributes of that kind have a slot; for
// others the index is negative and the assertion fails, so callers test IsNonDSIAttribute first.
std::optional<AttributeData>& StatementAttributes::Slot(int in_attribute)
{
    const int slot = StatementAttributesInfo::ODBCOnlySlot(in_attribute);
    OVRIN_ASSERT(0 <= slot);
    return m_odbcValues[static_cast<std::size_t>(slot)];
}

// Fills each ODBC-only slot. The slot number counts only the ODBC-only rows, in table order, and
// indexes both the connection's snapshot and m_odbcValues, so the three must keep the same order.
void StatementAttributes::SetODBCAttrDefaults(const ConnectionAttributes::StatementDefaults& in_defaults)
{
    DSI::IConnection* dsiConnection = m_statement.GetParentConnection()->GetDSIConnection();
    bool autoIPD = false;
    // Automatic IPD population starts on only when the connection property is 1 and the driver's
    // semantics also agree; a missing property or another value leaves it off.
    const DSI::DSIConnPropertyValue connectionAutoIPD = dsiConnection->GetProperty(DSI::DSI_CONN_AUTO_IPD);
    if (connectionAutoIPD && 1 == connectionAutoIPD->GetUInt32Value())
        autoIPD = Driver::GetDriverUnchecked()->GetSemantics()->EnableAutoIPDByDefault(*dsiConnection);
    std::size_t slot = 0;
    for (const StatementAttributeRow& row : StatementAttributesInfo::ROWS)
    {
        if (StatementAttributeKind::ODBC_ONLY != row.kind)
            continue;
        // The connection's value when it has one the statement takes, else the ODBC default.
        unsigned long value = static_cast<unsigned long>(row.odbcDefault);
        const std::optional<unsigned long>& fromConnection = in_defaults.odbcOnly[slot];
        // This attribute ignores both the table default and the connection's snapshot, because its
        // start value depends on what the driver can do. For the others, an unsupported connection
        // value gives way to the ODBC default without a warning.
        if (SQL_ATTR_ENABLE_AUTO_IPD == row.id)
            value = autoIPD ? 1 : 0;
        else if (fromConnection && StatementAttributesInfo::IsValueSupported(row.id, *fromConnection))
            value = *fromConnection;
        m_odbcValues[slot++].emplace(value, AttributeData::TypeTag<ATTR_UINT_NATIVE>());
    }
}

// Hands the connection's values for DSI-only attributes to the DSI statement. Where the connection
// has no value, or the DSI statement does not support it, the DSI statement's own setting stays
// and nothing is reported.
void StatementAttributes::SetDSIStmtPropDefaults(const ConnectionAttributes::StatementDefaults& in_defaults)
{
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    std::size_t slot = 0;
    for (const StatementAttributeRow& row : StatementAttributesInfo::ROWS)
    {
        if (StatementAttributeKind::DSI_ONLY != row.kind)
            continue;
        // The slot advances before any skip below, so a row without a value still uses up its
        // place and later rows read their own entries.
        const std::optional<AttributeData>& fromConnection = in_defaults.dsiOnly[slot++];
        DSI::DSIStmtPropertyKey key;
        if (!fromConnection || !DSI::DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(row.id, key))
            continue;
        // SetProperty takes ownership of what it is given, so it receives a copy and the snapshot
        // stays whole.
        AutoPtr<AttributeData> copy(fromConnection->Clone());
        if (dsiStatement->IsValueSupported(key, copy.Get()))
            dsiStatement->SetProperty(key, std::move(copy));
    }
}

// Called by the connection's attributes when one of them changes. Only attributes that the
// statement stores or passes to the DSI statement are taken over; SQL_ATTR_ASYNC_ENABLE is left
// out, so a change on the connection does not switch this statement's execution mode here.
void StatementAttributes::AttributeChanged(int in_attribute, void* in_value, int in_length)
{
    const StatementAttributesInfo& table = StatementAttributesInfo::s_instance;
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute ||
        !(table.IsNonDSIAttribute(in_attribute) || table.IsDSIOnlyAttribute(in_attribute)))
        return;
    SetAttribute(in_attribute, in_value, in_length);
}

// Descriptor attributes are read from the descriptor itself, so they show what was set there
// directly too. Other values are copied out while the lock is held, since GetAttributeData returns
// a pointer to the stored object and not a copy.
void StatementAttributes::GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length)
{
    CriticalSectionLock lock(m_criticalSection);
    const StatementAttributesInfo& table = StatementAttributesInfo::s_instance;
    if (table.IsDescHeaderAttribute(in_attribute))
    {
        GetDescHeaderAttr(in_attribute, out_value, out_length);
        return;
    }
    if (table.IsDescHandleAttribute(in_attribute))
    {
        GetDescHandleAttr(in_attribute, out_value);
        return;
    }
    ExtractAttrData(m_warningListener, *GetAttributeData(in_attribute), in_bufferLength, out_value, out_length);
}

// The result is borrowed and the lock ends with the call. For an ODBC-only attribute it points
// into m_odbcValues, where a later SetAttribute builds a new value in place, so it should be used
// at once and not kept.
AttributeData* StatementAttributes::GetAttribute(int in_attribute)
{
    CriticalSectionLock lock(m_criticalSection);
    return GetAttributeData(in_attribute);
}

// Expects the caller to hold the lock. The search goes from the store's own slots to the mapped
// DSI properties and then to the driver's custom properties; a number found in none of them is the
// application's error.
AttributeData* StatementAttributes::GetAttributeData(int in_attribute)
{
    if (StatementAttributesInfo::s_instance.IsNonDSIAttribute(in_attribute))
    {
        if (std::optional<AttributeData>& value = Slot(in_attribute))
            return &*value;
        throw NoDataException(Msg::ODBC::AttrValNotFound);
    }
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    DSI::DSIStmtPropertyKey key;
    if (DSI::DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(in_attribute, key))
        return dsiStatement->GetProperty(key);
    if (dsiStatement->IsCustomProperty(in_attribute))
        return dsiStatement->GetCustomProperty(in_attribute);
    throw InvalidStmtAttrIdent(in_attribute);
}

// Gives the descriptor in use now, not the implicit one: after an explicit ARD was set, the row
// attributes read and write that explicit descriptor. An unknown attribute and one without a
// descriptor both end in the internal error.
Descriptor* StatementAttributes::GetDescriptorFor(int in_attribute) const
{
    const StatementAttributeRow* row = StatementAttributesInfo::FindRow(in_attribute);
    switch (row ? row->descriptor : StatementDescriptor::NONE)
    {
    case StatementDescriptor::ARD:
        return m_statement.GetARD();
    case StatementDescriptor::APD:
        return m_statement.GetAPD();
    case StatementDescriptor::IRD:
        return m_statement.GetIRD();
    case StatementDescriptor::IPD:
        return m_statement.GetIPD();
    case StatementDescriptor::NONE:
        break;
    }
    throw InternalInvalidAttrIdent(in_attribute);
}

void StatementAttributes::GetDescHeaderAttr(int in_attribute, void* out_value, int* out_length)
{
    if (!StatementAttributesInfo::s_instance.IsDescHeaderAttribute(in_attribute))
        throw InternalInvalidAttrIdent(in_attribute);
    const StatementAttributeRow* row = StatementAttributesInfo::FindRow(in_attribute);
    // In ODBC, for example, SQL_ATTR_ROW_ARRAY_SIZE stands for the header field
    // SQL_DESC_ARRAY_SIZE of the current ARD.
    GetDescriptorFor(in_attribute)->GetHeaderField(static_cast<short>(row->descriptorField), out_value, out_length);
}

void StatementAttributes::GetDescHandleAttr(int in_attribute, void* out_value)
{
    if (!StatementAttributesInfo::s_instance.IsDescHandleAttribute(in_attribute))
        throw InternalInvalidAttrIdent(in_attribute);
    // The handle is fetched before the output pointer is looked at, so a null output still reports
    // a wrong attribute and otherwise does nothing.
    void* const handle = GetDescriptorFor(in_attribute)->GetHandle();
    if (out_value)
        *static_cast<void**>(out_value) = handle;
}

void StatementAttributes::SetDescHeaderAttr(int in_attribute, void* in_value)
{
    if (!StatementAttributesInfo::s_instance.IsDescHeaderAttribute(in_attribute))
        throw InternalInvalidAttrIdent(in_attribute);
    const StatementAttributeRow* row = StatementAttributesInfo::FindRow(in_attribute);
    const short field = static_cast<short>(row->descriptorField);
    Descriptor* descriptor = GetDescriptorFor(in_attribute);
    // These two fields are numbers that arrive inside the pointer argument, while SetHeaderField
    // is given the address of a number. A row array size of 100 comes as the pointer value 100, is
    // put in a local and passed by address. The other header fields go through unchanged.
    if (SQL_DESC_ARRAY_SIZE == field || SQL_DESC_BIND_TYPE == field)
    {
        std::uintptr_t number = reinterpret_cast<std::uintptr_t>(in_value);
        descriptor->SetHeaderField(field, &number);
    }
    else
    {
        descriptor->SetHeaderField(field, in_value);
    }
}

// Chooses the statement's ARD or APD. Every check comes before the setter at the end, so a refused
// handle leaves the current descriptor in use.
void StatementAttributes::SetDescHandleAttr(int in_attribute, void* in_handle)
{
    const bool isARD = SQL_ATTR_APP_ROW_DESC == in_attribute;
    if (!isARD && SQL_ATTR_APP_PARAM_DESC != in_attribute)
        throw InternalInvalidAttrIdent(in_attribute);
    AppDescriptor* descriptor = nullptr;
    // A null handle returns the statement to its own implicit descriptor.
    if (!in_handle)
    {
        descriptor = isARD ? static_cast<AppDescriptor*>(m_statement.GetImplicitARD())
                           : static_cast<AppDescriptor*>(m_statement.GetImplicitAPD());
    }
    else
    {
        descriptor = Driver::GetDriverUnchecked()->GetAppDescriptor(in_handle);
        // A value that is no application descriptor's handle is an invalid attribute value.
        if (!descriptor)
            throw InvalidStmtAttrVal();
        // An explicit descriptor may be shared by statements, but only within one connection. An
        // implicit one is accepted only by the statement it was made for and only in its own role:
        // the implicit APD cannot become the ARD.
        if (descriptor->IsExplicit())
        {
            if (descriptor->GetParentConnection() != m_statement.GetParentConnection())
                throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::ExplAppDescHandleNotFromSameConn);
        }
        else if (isARD ? !m_statement.IsOriginalImplicitARD(descriptor)
                       : !m_statement.IsOriginalImplicitAPD(descriptor))
        {
            throw ErrorException(DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE, ODBC_ERROR,
                                 Msg::ODBC::ImplicitAppDescHandleNotOrig);
        }
    }
    if (isARD)
        m_statement.SetARDExplicitDescriptor(descriptor);
    else
        m_statement.SetAPDExplicitDescriptor(descriptor);
}

// Routes one attribute to its owner. The special refusals come first, then the descriptor
// attributes, which return early without a change notice, and last the values kept in the store or
// the DSI statement. The lock is held throughout.
void StatementAttributes::SetAttribute(int in_attribute, void* in_value, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATEMENT_STORE_CLASS, "SetAttribute");
    CriticalSectionLock lock(m_criticalSection);
    const StatementAttributesInfo& table = StatementAttributesInfo::s_instance;
    Connection& connection = *m_statement.GetParentConnection();
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();

    if (SQL_ATTR_ASYNC_ENABLE == in_attribute && SQL_ASYNC_ENABLE_ON == reinterpret_cast<std::uintptr_t>(in_value))
    {
        // Only an explicit SQL_AM_NONE refuses asynchronous execution; when the connection gives
        // no answer, the request goes on.
        const AutoPtr<AttributeData> asyncMode = connection.GetInfo(SQL_ASYNC_MODE);
        if (asyncMode && SQL_AM_NONE == asyncMode->GetUInt32Value())
            throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::SetAsyncEnabNotSupported);
    }
    // Must come before the descriptor branches: SetDescHandleAttr knows only the two application
    // descriptors and would answer an implementation descriptor with an internal error instead of
    // the proper diagnostic.
    if (table.IsReadOnlyAttribute(in_attribute))
    {
        if (SQL_ATTR_IMP_ROW_DESC == in_attribute || SQL_ATTR_IMP_PARAM_DESC == in_attribute)
            throw ErrorException(DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE, ODBC_ERROR, Msg::ODBC::CannotSetImpDescHandle);
        throw ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, Msg::ODBC::CannotSetReadOnlyAttr);
    }
    if (table.IsDescHeaderAttribute(in_attribute))
    {
        SetDescHeaderAttr(in_attribute, in_value);
        return;
    }
    if (table.IsDescHandleAttribute(in_attribute))
    {
        SetDescHandleAttr(in_attribute, in_value);
        return;
    }
    // Turning the option on needs a connection that can populate the IPD; turning it off passes
    // this check. Both need the connection property to exist, otherwise the internal error is
    // raised.
    if (SQL_ATTR_ENABLE_AUTO_IPD == in_attribute)
    {
        DSI::DSIConnPropertyKey key;
        DSI::DSIConnPropertyValue autoIPD;
        if (DSI::DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(SQL_ATTR_AUTO_IPD, key))
            autoIPD = connection.GetDSIConnection()->GetProperty(key);
        if (!autoIPD)
            throw ODBCInternalException(Msg::ODBC::ObtainCheckingConnAttrFailed);
        if (1 == reinterpret_cast<std::uintptr_t>(in_value) && 0 == autoIPD->GetUInt32Value())
            throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::AutoPopIpdNotSupported);
    }

    // The type tells MakeNewAttrData how to read in_value and in_length. Table attributes are
    // looked up first, so a custom property cannot take over a standard number.
    AttributeType type;
    if (table.IsStatementAttribute(in_attribute))
    {
        type = table.GetAttributeType(in_attribute);
    }
    else if (dsiStatement->IsCustomProperty(in_attribute))
    {
        type = dsiStatement->GetCustomPropertyType(in_attribute);
    }
    else
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                            OVRIN_LOG_INFO(m_statement.GetLog(), Internal::LOG_NAMESPACE, STATEMENT_STORE_CLASS,
                                           "SetAttribute", "Invalid attribute: %ld", static_cast<long>(in_attribute)));
        throw InvalidStmtAttrIdent(in_attribute);
    }
    // Built before anything is changed, so a value that cannot be converted leaves the statement
    // as it was.
    AutoPtr<AttributeData> value = MakeNewAttrData(in_value, type, in_length);

    const bool changed = table.IsNonDSIAttribute(in_attribute)
                             ? SetNonDSIAttribute(in_attribute, in_value, std::move(value))
                             : SetDSIAttribute(in_attribute, std::move(value));
    // Listeners hear nothing when the old value stayed. After a substitution by the DSI statement
    // they do, and are given the value the application asked for.
    if (changed)
        NotifyAttributeChanged(in_attribute, in_value, in_length);
}

// Returns true when the value was stored. A value equal to the old one also counts as stored,
// unlike in SetDSIAttribute, which compares first.
bool StatementAttributes::SetNonDSIAttribute(int in_attribute, void* in_value, AutoPtr<AttributeData> in_data)
{
    if (!StatementAttributesInfo::IsValueSupported(in_attribute, in_data.Get()))
    {
        // Where ODBC lets the driver substitute, the statement keeps the value it supports and says so; a
        // scrollable or sensitive cursor is a feature the application must learn it lacks now.
        const std::uint64_t value = in_data->GetUIntNativeValue();
        // The table decides by attribute and value. SUBSTITUTE keeps the present value and only
        // warns, so the caller sees no change; the other answers end in an error.
        switch (StatementAttributesInfo::s_instance.AnswerToUnsupportedValue(in_attribute, value))
        {
        case UnsupportedValueAnswer::SUBSTITUTE:
            m_warningListener->PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, Msg::ODBC::OptAttrValChangedWarn, -1, -1);
            return false;
        // No break here: were the call to return, control would fall into the INVALID case and
        // still raise an error.
        case UnsupportedValueAnswer::NOT_IMPLEMENTED:
            StatementAttributesInfo::ThrowNotImplementedValue(in_attribute, value);
        case UnsupportedValueAnswer::INVALID:
            break;
        }
        throw InvalidStmtAttrVal();
    }
    // The asynchronous mode lives in two places, the slot and the task container, and they must
    // agree. With the mode off and a request for on, the container is switched first; if storing
    // then fails, it is switched back to off. An unchanged mode is not touched.
    bool restoreMode = false;
    bool oldMode = false;
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute)
    {
        const bool on = SQL_ASYNC_ENABLE_ON == reinterpret_cast<std::uintptr_t>(in_value);
        oldMode = m_statement.IsExecutionAsynchronousAtomic();
        if (on != oldMode)
        {
            m_statement.SetExecutionModeAtomic(on);
            restoreMode = true;
        }
    }
    try
    {
        Slot(in_attribute).emplace(*in_data);
    }
    catch (...)
    {
        if (restoreMode)
            m_statement.SetExecutionModeAtomic(oldMode);
        OVRIN_TRACE(1, "%s", "Rethrowing current exception");
        throw;
    }
    return true;
}

// Takes ownership of the value and returns true when the DSI statement was given a new one. The
// order matters: equality, then the open cursor, then support, then a substitute.
bool StatementAttributes::SetDSIAttribute(int in_attribute, AutoPtr<AttributeData> in_data)
{
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    DSI::DSIStmtPropertyKey key;
    // An attribute without a DSI key can only be a custom property here, as SetAttribute has
    // already refused unknown numbers. The driver judges its value itself.
    if (!DSI::DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(in_attribute, key))
    {
        dsiStatement->SetCustomProperty(in_attribute, std::move(in_data));
        return true;
    }
    const AttributeData* current = dsiStatement->GetProperty(key);
    OVRIN_ASSERT_MSG(current, "%s", "originalValue");
    // Comparing first means that setting the same value again under an open cursor draws no
    // warning and no notice.
    if (*current == *in_data)
    {
        OVRIN_ODBC_SAFE_LOG("DEBUG_LOG",
                            OVRIN_LOG_DEBUG(m_statement.GetLog(), Internal::LOG_NAMESPACE, STATEMENT_STORE_CLASS,
                                            "SetAttribute",
                                            "Attribute %s already has the value which was requested to be set (%s)",
                                            DSI::DSIStmtProperties::GetPropertyName(key).GetAsUTF8().c_str(),
                                            in_data->ToString().GetAsUTF8().c_str()));
        return false;
    }
    // HasCursor takes the cancel lock while the store's lock is held, so the order is store lock
    // first, then cancel lock. The driver's semantics may allow the change despite the cursor; if
    // not, the old value stays and the application gets a warning, not an error.
    if (m_statement.HasCursor() &&
        !Driver::GetDriverUnchecked()->GetSemantics()->CanBeChangedWhileCursorOpened(*dsiStatement, key, in_data.Get()))
    {
        OVRIN_ODBC_SAFE_LOG("DEBUG_LOG",
                            OVRIN_LOG_DEBUG(m_statement.GetLog(), Internal::LOG_NAMESPACE, STATEMENT_STORE_CLASS,
                                            "SetAttribute",
                                            "ODBCSemantics::CanBeChangedWhileCursorOpened(%s, %s) returned false, "
                                            "returning 01S02 to application",
                                            DSI::DSIStmtProperties::GetPropertyName(key).GetAsUTF8().c_str(),
                                            in_data->ToString().GetAsUTF8().c_str()));
        m_warningListener->PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, Msg::ODBC::CannotModifyAttrWhileCursorOpenWarn,
                                       -1, -1);
        return false;
    }
    if (dsiStatement->IsValueSupported(key, in_data.Get()))
    {
        dsiStatement->SetProperty(key, std::move(in_data));
        return true;
    }
    // Only modifiable attributes may be replaced by a similar value; for the others an unsupported
    // value is an error.
    if (!StatementAttributesInfo::s_instance.IsModifiableAttribute(in_attribute))
        throw InvalidStmtAttrVal();
    // Suppose the property holds 0, the application asks for 500 and the driver offers 1000: a
    // copy of 0 is saved, 1000 is set with a warning, and RevertToSavedSettings later puts 0 back.
    // The copy is made before SetProperty, which may replace the object that current points to.
    AutoPtr<AttributeData> similar = dsiStatement->GetNewSimilarValue(key, in_data.Get());
    if (similar.IsNull())
        throw InvalidStmtAttrVal();
    // A second substitution before the cursor closes saves the first substitute over the value saved before.
    m_savedSettings.Insert(in_attribute, AutoPtr<AttributeData>(current->Clone()));
    m_warningListener->PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_ERROR, Msg::ODBC::OptAttrValChangedWarn, -1, -1);
    dsiStatement->SetProperty(key, std::move(similar));
    return true;
}

// Puts back the values that substitutions in SetDSIAttribute replaced. They go straight to the DSI
// statement, without the support and cursor checks and without a change notice, as they were in
// force before.
void StatementAttributes::RevertToSavedSettings()
{
    CriticalSectionLock lock(m_criticalSection);
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    for (auto& entry : m_savedSettings)
    {
        DSI::DSIStmtPropertyKey key;
        if (!DSI::DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(entry.first, key))
            throw ODBCInternalException(Msg::ODBC::RevertAttrValueToOrigFailed);
        // Ownership moves from the map to the AutoPtr and on to the DSI statement; the entry is
        // set to null so that the map no longer refers to an object it has given away.
        AutoPtr<AttributeData> value(entry.second);
        entry.second = nullptr;
        dsiStatement->SetProperty(key, std::move(value));
    }
    // With the map empty, another call does nothing until a new substitution is saved.
    m_savedSettings.clear();
}

bool StatementAttributes::IsCustomAttribute(int in_attribute)
{
    CriticalSectionLock lock(m_criticalSection);
    return m_statement.GetDSIStatement()->IsCustomProperty(in_attribute);
}

// The check raises the error for a number that is no custom property, so the DSI statement is
// asked for a type only when it has one. IsCustomAttribute takes and releases the lock itself; the
// type is read after that.
AttributeType StatementAttributes::GetCustomAttributeType(int in_attribute)
{
    if (!IsCustomAttribute(in_attribute))
        throw InvalidStmtAttrIdent(in_attribute);
    return m_statement.GetDSIStatement()->GetCustomPropertyType(in_attribute);
}
} // namespace ODBC
} // namespace Ovrin
