// Attributes: listeners and the conversions between application values and typed attribute values.
#include "ODBC/Attributes/Attributes.h"

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// Copies a fixed-width value and reports its width.
template <typename V> void WriteFixed(V in_value, void* out_value, int* out_length)
{
    if (out_value)
        std::memcpy(out_value, &in_value, sizeof(V));
    if (out_length)
        *out_length = static_cast<int>(sizeof(V));
}
} // namespace

Attributes::Attributes(IWarningListener* in_warningListener) : m_warningListener(in_warningListener) {}

Attributes::~Attributes() = default;

void Attributes::RegisterListener(IAttributeChangedListener* in_listener)
{
    CriticalSectionLock lock(m_listenersLock);
    if (m_listeners.end() == std::find(m_listeners.begin(), m_listeners.end(), in_listener))
        m_listeners.push_back(in_listener);
}

void Attributes::UnregisterListener(IAttributeChangedListener* in_listener)
{
    CriticalSectionLock lock(m_listenersLock);
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), in_listener);
    if (m_listeners.end() != it)
        m_listeners.erase(it);
}

void Attributes::NotifyAttributeChanged(int in_attribute, void* in_value, int in_length)
{
    CriticalSectionLock lock(m_criticalSection);
    // A listener that goes waits for the end of the loop, never for the store's exchange.
    CriticalSectionLock listeners(m_listenersLock);
    for (IAttributeChangedListener* listener : m_listeners)
        listener->AttributeChanged(in_attribute, in_value, in_length);
}

void Attributes::ExtractAttrData(IWarningListener* in_warningListener, const AttributeData& in_data,
                                 int in_bufferLength, void* out_value, int* out_length)
{
    switch (in_data.GetType())
    {
    case ATTR_POINTER:
        WriteFixed(in_data.GetPointerValue(), out_value, out_length);
        return;
    case ATTR_WSTRING:
    {
        const ovrin_wstring* value = in_data.GetWStringValue();
        const ovrin_wstring empty;
        SQLINTEGER length = 0;
        OvrinWStringHelper::ExtractWStringForODBCReturnValue(value ? *value : empty, false,
                                                             static_cast<wchar_t*>(out_value), in_bufferLength, &length,
                                                             in_warningListener, nullptr);
        if (out_length)
            *out_length = length;
        return;
    }
    case ATTR_INT32:
        WriteFixed(in_data.GetInt32Value(), out_value, out_length);
        return;
    case ATTR_UINT32:
        WriteFixed(in_data.GetUInt32Value(), out_value, out_length);
        return;
    case ATTR_INT16:
        WriteFixed(in_data.GetInt16Value(), out_value, out_length);
        return;
    case ATTR_UINT16:
        WriteFixed(in_data.GetUInt16Value(), out_value, out_length);
        return;
    case ATTR_INT_NATIVE:
        WriteFixed(in_data.GetIntNativeValue(), out_value, out_length);
        return;
    case ATTR_UINT_NATIVE:
        WriteFixed(in_data.GetUIntNativeValue(), out_value, out_length);
        return;
    }
    throw ODBCInternalException(Msg::ODBC::AttrDataTypeNotRecog);
}

AutoPtr<AttributeData> Attributes::MakeNewAttrData(void* in_value, AttributeType in_type, int in_length)
{
    const std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(in_value);
    switch (in_type)
    {
    case ATTR_POINTER:
        return AutoPtr<AttributeData>(AttributeData::MakeNewPointerAttributeData(bits));
    case ATTR_WSTRING:
    {
        ovrin_wstring text;
        Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
            static_cast<const unsigned char*>(in_value), in_length, true, text, false);
        return AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(std::move(text)));
    }
    case ATTR_INT32:
        return AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(static_cast<std::int32_t>(bits)));
    case ATTR_UINT32:
        return AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(static_cast<std::uint32_t>(bits)));
    case ATTR_INT16:
        return AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(static_cast<std::int16_t>(bits)));
    case ATTR_UINT16:
        return AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(static_cast<std::uint16_t>(bits)));
    case ATTR_INT_NATIVE:
        return AutoPtr<AttributeData>(AttributeData::MakeNewIntNativeAttributeData(static_cast<long>(bits)));
    case ATTR_UINT_NATIVE:
        return AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(bits));
    }
    throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::AttrTypeNotSupported);
}
} // namespace ODBC
} // namespace Ovrin
