// DSIStatement: the flat property table, its defaults and limits, and the parent connection's services.
#include "DSI/DSIStatement.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IConnection.h"
#include "Support/IMessageSource.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
[[noreturn]] void ThrowCustomPropNotFound(DiagState in_state, std::int32_t in_key)
{
    OVRIN_THROW(DSIException(in_state, MakeDiagnostic(Msg::DSI::CustomPropNotFound, std::to_string(in_key))));
}
} // namespace

DSIStatement::DSIStatement(IConnection* in_parentConnection, bool in_setDefaults)
    : m_warningListener(nullptr), m_parentConnection(in_parentConnection)
{
    if (in_setDefaults)
        SetDefaultPropertyValuesAndLimitations();
}

DSIStatement::~DSIStatement() = default;

SharedPtr<IMessageSource> DSIStatement::GetMessageSource()
{
    return m_parentConnection->GetMessageSource();
}

void DSIStatement::ClonePropertyMap(DSIStmtPropertyMap& out_properties)
{
    out_properties.clear();
    for (int row = 0; row < DSI_STMT_PROPERTY_COUNT; ++row)
    {
        if (const std::optional<AttributeData>& value = m_stmtProperties[static_cast<std::size_t>(row)])
            out_properties.Insert(DSIStmtProperties::GetKeyOfRow(row), AutoPtr<AttributeData>(value->Clone()));
    }
    for (const auto& entry : m_otherProperties)
        out_properties.Insert(entry.first, AutoPtr<AttributeData>(entry.second->Clone()));
}

AttributeData* DSIStatement::GetCustomProperty(std::int32_t in_key)
{
    ThrowCustomPropNotFound(DIAG_INVALID_ATTR_OPT_IDENT, in_key);
}

AttributeType DSIStatement::GetCustomPropertyType(std::int32_t in_key)
{
    return GetCustomProperty(in_key)->GetType();
}

ILogger* DSIStatement::GetLog()
{
    return m_parentConnection->GetLog();
}

AutoPtr<AttributeData> DSIStatement::GetNewSimilarValue(DSIStmtPropertyKey in_key, const AttributeData* in_value)
{
    DSIStmtPropertyLimitKeys limits;
    if (HasNoProperty() || !DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(in_key, limits))
        return AutoPtr<AttributeData>();
    const AttributeData* const maximum = FindProperty(limits.maxLimitKey);
    const AttributeData* const minimum = FindProperty(limits.minLimitKey);
    const unsigned long maxValue = maximum ? maximum->GetUIntNativeValue() : 0;
    if (0 != maxValue && minimum && maxValue == minimum->GetUIntNativeValue())
        return AutoPtr<AttributeData>();
    const unsigned long value = in_value->GetUIntNativeValue();
    if (0 != maxValue && value > maxValue)
        return AutoPtr<AttributeData>(maximum->Clone());
    if (minimum && value < minimum->GetUIntNativeValue())
        return AutoPtr<AttributeData>(minimum->Clone());
    return AutoPtr<AttributeData>();
}

AttributeData* DSIStatement::GetProperty(DSIStmtPropertyKey in_key)
{
    AttributeData* const value = FindProperty(in_key);
    if (!value)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DSIStmtPropNotFound,
                                                                    std::to_string(static_cast<int>(in_key)))));
    }
    return value;
}

bool DSIStatement::IsCustomProperty(std::int32_t)
{
    return false;
}

bool DSIStatement::IsValueSupported(DSIStmtPropertyKey in_key, const AttributeData* in_value)
{
    const unsigned long value = in_value->GetUIntNativeValue();
    if (DSI_STMT_RETRIEVE_DATA == in_key || DSI_STMT_NOSCAN == in_key)
        return value <= 1;
    DSIStmtPropertyLimitKeys limits;
    if (!DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(in_key, limits))
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DSIStmtPropLimitNotFound,
                                                                    std::to_string(static_cast<int>(in_key)))));
    }
    const AttributeData* const maximum = FindProperty(limits.maxLimitKey);
    const unsigned long maxValue = maximum ? maximum->GetUIntNativeValue() : 0;
    const bool hasMaximum = 0 != maxValue;
    const AttributeData* const minimum = FindProperty(limits.minLimitKey);
    if (!minimum)
        return !hasMaximum || value <= maxValue;
    const unsigned long minValue = minimum->GetUIntNativeValue();
    if (hasMaximum && maxValue == minValue)
        return value == maxValue;
    return !(hasMaximum && value > maxValue) && value >= minValue;
}

void DSIStatement::NotifyCursorNameChange(const ovrin_wstring&) {}

void DSIStatement::NotifyHandle(const void*) {}

ovrin_wstring DSIStatement::DefaultCursorName(const void* in_handle)
{
    // Written as UTF-16 code units at once: one string, no conversion.
    static constexpr char16_t PREFIX[] = u"SQL_CUR";
    constexpr std::size_t PREFIX_LENGTH = std::size(PREFIX) - 1;
    char digits[24];
    const char* const end =
        std::to_chars(digits, digits + sizeof(digits), reinterpret_cast<std::uintptr_t>(in_handle)).ptr;
    char16_t text[PREFIX_LENGTH + sizeof(digits)];
    std::copy(PREFIX, PREFIX + PREFIX_LENGTH, text);
    std::size_t length = PREFIX_LENGTH;
    for (const char* digit = digits; digit != end; ++digit)
        text[length++] = static_cast<char16_t>(*digit);
    return ovrin_wstring(text, static_cast<int>(length * sizeof(char16_t)), ENC_UTF_16LE);
}

void DSIStatement::SetCustomProperty(std::int32_t in_key, AutoPtr<AttributeData> in_value)
{
    in_value.Reset();
    ThrowCustomPropNotFound(DIAG_GENERAL_ERROR, in_key);
}

void DSIStatement::SetProperty(DSIStmtPropertyKey in_key, AutoPtr<AttributeData> in_value)
{
    std::unique_ptr<AttributeData> value(in_value.Detach());
    const int row = DSIStmtProperties::GetRowIndex(in_key);
    if (0 <= row)
    {
        // The value is copied into its row (a number is only its tag and payload) and the given one freed.
        m_stmtProperties[static_cast<std::size_t>(row)].emplace(*value);
        return;
    }
    const auto position = std::lower_bound(m_otherProperties.begin(), m_otherProperties.end(), in_key,
                                           [](const PropertyTable::value_type& in_entry, DSIStmtPropertyKey in_value)
                                           { return in_entry.first < in_value; });
    if (m_otherProperties.end() != position && position->first == in_key)
        position->second = std::move(value);
    else
        m_otherProperties.emplace(position, in_key, std::move(value));
}

void DSIStatement::OnCancel() {}

void DSIStatement::ClearCancel() {}

void DSIStatement::SetDefaultPropertyValuesAndLimitations()
{
    try
    {
        const DSIStmtProperties::PropertyRows& defaults = DSIStmtProperties::GetDefaultRows();
        for (std::size_t row = 0; row < defaults.size(); ++row)
        {
            if (defaults[row])
                m_stmtProperties[row].emplace(*defaults[row]);
        }
    }
    catch (...)
    {
        ClearPropertyValues();
        throw;
    }
}

void DSIStatement::ClearPropertyValues()
{
    for (std::optional<AttributeData>& value : m_stmtProperties)
        value.reset();
    m_otherProperties.clear();
}

bool DSIStatement::HasNoProperty() const
{
    for (const std::optional<AttributeData>& value : m_stmtProperties)
    {
        if (value)
            return false;
    }
    return m_otherProperties.empty();
}

AttributeData* DSIStatement::FindProperty(DSIStmtPropertyKey in_key) const
{
    const int row = DSIStmtProperties::GetRowIndex(in_key);
    if (0 <= row)
    {
        std::optional<AttributeData>& value = m_stmtProperties[static_cast<std::size_t>(row)];
        return value ? &*value : nullptr;
    }
    const auto found = std::lower_bound(m_otherProperties.begin(), m_otherProperties.end(), in_key,
                                        [](const PropertyTable::value_type& in_entry, DSIStmtPropertyKey in_value)
                                        { return in_entry.first < in_value; });
    return m_otherProperties.end() != found && found->first == in_key ? found->second.get() : nullptr;
}
} // namespace DSI
} // namespace Ovrin
