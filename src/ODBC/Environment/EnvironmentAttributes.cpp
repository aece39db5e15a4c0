// EnvironmentAttributes: the order of the environment attributes' checks, and where each value lives.
#include "ODBC/Environment/EnvironmentAttributes.h"

#include "DSI/DSIPropertyKeys.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The attributes an application may set and the types their values are read as.
struct EnvironmentAttributeType
{
    int id;
    AttributeType type;
};
// Doubles as the allow-list for SetAttribute: an attribute without a row here, such as
// SQL_ATTR_DRIVER_UNICODE_TYPE, can be read but not set. A row gives only the type; the property
// key mapping decides where the value is kept.
constexpr EnvironmentAttributeType SETTABLE_ATTRIBUTES[] = {
    {SQL_ATTR_ODBC_VERSION, ATTR_INT32},        // kept by the DSI environment
    {SQL_ATTR_CONNECTION_POOLING, ATTR_UINT32}, // kept by the store
    {SQL_ATTR_CP_MATCH, ATTR_UINT32},           // kept by the store
    {SQL_ATTR_OUTPUT_NTS, ATTR_INT32},          // kept by the DSI environment
};

const EnvironmentAttributeType* FindSettable(int in_attribute)
{
    for (const EnvironmentAttributeType& row : SETTABLE_ATTRIBUTES)
    {
        if (in_attribute == row.id)
            return &row;
    }
    return nullptr;
}

bool IsSupportedODBCVersion(std::uint32_t in_version)
{
    return SQL_OV_ODBC2 == in_version || SQL_OV_ODBC3 == in_version || SQL_OV_ODBC3_80 == in_version;
}
} // namespace

// Hands the environment's DiagManager to the base class by address, so that member has to exist
// first. Environment declares m_diagManager ahead of m_attributes, which also makes it outlive
// this object.
EnvironmentAttributes::EnvironmentAttributes(Environment* in_environment)
    : Attributes(&in_environment->GetDiagManager()), m_environment(in_environment), m_isVersionSet(false)
{
    // The defaults go straight into m_values because SetAttribute would refuse them: no version
    // has been set at this point.
    m_values.Insert(SQL_ATTR_CONNECTION_POOLING,
                    AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(SQL_CP_OFF)));
    m_values.Insert(SQL_ATTR_CP_MATCH,
                    AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(SQL_CP_STRICT_MATCH)));
    m_values.Insert(SQL_ATTR_DRIVER_UNICODE_TYPE, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(
                                                      UnicodeTypeOf(ovrin_wstring::s_driverManagerEncoding))));
}

EnvironmentAttributes::~EnvironmentAttributes() = default;

unsigned int EnvironmentAttributes::UnicodeTypeOf(EncodingType in_encoding)
{
    // Byte order plays no part: both UTF-16 encodings give 1 and both UTF-32 encodings give 3.
    switch (in_encoding)
    {
    case ENC_UTF_8:
        return 2;
    case ENC_UTF_16LE:
    case ENC_UTF_16BE:
        return 1;
    case ENC_UTF_32LE:
    case ENC_UTF_32BE:
        return 3;
    default:
        return 0;
    }
}

void EnvironmentAttributes::CheckFunctionSequenceError() const
{
    if (!m_isVersionSet)
        throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

// Both callers hold m_criticalSection. The returned pointer stays owned by the store or the DSI
// environment, so it must not be deleted.
AttributeData* EnvironmentAttributes::GetAttributeData(int in_attribute)
{
    // The version is exempt, so it can be asked for before the application has set it.
    if (SQL_ATTR_ODBC_VERSION != in_attribute)
        CheckFunctionSequenceError();
    DSI::DSIEnvPropertyKey key;
    // A mapped attribute is looked up in the DSI environment only. When GetProperty returns null,
    // control goes to the throw below and not to m_values, because the else belongs to the mapping
    // test.
    if (DSI::DSIEnvProperties::GetInstance().MapEnvAttrKeyToDSIEnvPropKey(in_attribute, key))
    {
        if (AttributeData* value = m_environment->GetDSIEnvironment()->GetProperty(key))
            return value;
    }
    else if (AttributeData* value = m_values.Find(in_attribute))
    {
        return value;
    }
    throw NoDataException(Msg::ODBC::AttrValNotFound);
}

void EnvironmentAttributes::GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length)
{
    CriticalSectionLock lock(m_criticalSection);
    // The lock spans lookup and extraction, so a concurrent SetAttribute cannot replace the value
    // while it is being written out.
    ExtractAttrData(m_warningListener, *GetAttributeData(in_attribute), in_bufferLength, out_value, out_length);
}

AttributeData* EnvironmentAttributes::GetAttribute(int in_attribute)
{
    CriticalSectionLock lock(m_criticalSection);
    return GetAttributeData(in_attribute);
}

void EnvironmentAttributes::SetAttribute(int in_attribute, void* in_value, int in_length)
{
    ILogger* const log = m_environment->GetLog();
    OVRIN_ODBC_ENTRANCE(log, "EnvironmentAttributes", "SetAttribute");
    CriticalSectionLock lock(m_criticalSection);
    // Checked before the table lookup, so an unknown attribute gets FuncSeqErr before the version
    // is set and CannotFindAttrType afterwards.
    if (SQL_ATTR_ODBC_VERSION != in_attribute)
        CheckFunctionSequenceError();
    const EnvironmentAttributeType* row = FindSettable(in_attribute);
    if (!row)
        throw ODBCInternalException(Msg::ODBC::CannotFindAttrType);
    AutoPtr<AttributeData> value = MakeNewAttrData(in_value, row->type, in_length);
    // An integer attribute arrives in the pointer argument itself: SQL_OV_ODBC3 comes as the
    // pointer value 3 and gives version 3. The result matters only for SQL_ATTR_ODBC_VERSION.
    const std::uint32_t version = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(in_value));
    // A version the diagnostics would refuse is refused before the DSI environment keeps it.
    if (SQL_ATTR_ODBC_VERSION == in_attribute && !IsSupportedODBCVersion(version))
        throw ErrorException(DIAG_INVALID_ATTR_VAL, ODBC_ERROR, Msg::ODBC::InvalidAttrVal);
    DSI::DSIEnvPropertyKey key;
    // Uses the same mapping as GetAttributeData, so a value is written where it will later be
    // looked for.
    if (DSI::DSIEnvProperties::GetInstance().MapEnvAttrKeyToDSIEnvPropKey(in_attribute, key))
        m_environment->GetDSIEnvironment()->SetProperty(key, std::move(value));
    else
        m_values.Insert(in_attribute, std::move(value));
    // Comes after the value is stored: if SetProperty throws, the diagnostics keep their version
    // and m_isVersionSet does not change.
    if (SQL_ATTR_ODBC_VERSION == in_attribute)
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, "EnvironmentAttributes",
                                                       "SetAttribute", "Setting ODBC version to: %u", version));
        m_environment->GetDiagManager().SetODBCVersion(version);
        m_isVersionSet = true;
    }
    // Runs last, with m_criticalSection still held, so the new value and version are in place when
    // the notification goes out.
    NotifyAttributeChanged(in_attribute, in_value, in_length);
}

void EnvironmentAttributes::AttributeChanged(int in_attribute, void* in_value, int in_length)
{
    // Goes through the same checks, locking and notification as a direct call, and so can throw
    // the same exceptions.
    SetAttribute(in_attribute, in_value, in_length);
}
} // namespace ODBC
} // namespace Ovrin
