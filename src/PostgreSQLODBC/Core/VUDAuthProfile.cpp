// VUDAuthProfile: the profile's JSON read once into plain members.
#include "PostgreSQLODBC/Core/VUDAuthProfile.h"

#include "kiv-sdk-core/utils/json/JsonSerializer.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Copies the top-level members of a JSON text into a map of typed values, from which the getters
// answer without parsing again. Load decides each member's kind once; Get turns any kind into a
// setting value, while GetBool and GetInteger answer only for a member of exactly their kind.
void VUDAuthProfile::Load(const std::string& in_content)
{
    // Emptied before the parse, so a text that fails to parse leaves no members of the previous
    // content behind.
    m_members.clear();
    const Kiv::Utils::Json::JsonValue document(in_content);
    if (!document.WasParseSuccessful())
        return;
    const Kiv::Utils::Json::JsonView view = document.View();
    if (view.IsNull())
        return;
    m_loaded = true;
    for (const auto& [name, value] : view.GetAllObjects())
    {
        // Skipping null members makes them look absent to all getters.
        if (value.IsNull())
            continue;
        Member member;
        if (value.IsIntegerType())
        {
            member.kind = Member::INTEGER;
            member.integer = value.AsInteger();
        }
        else if (value.IsBool())
        {
            member.kind = Member::BOOLEAN;
            member.boolean = value.AsBool();
        }
        else
        {
            member.text = value.AsString();
        }
        m_members[name] = std::move(member);
    }
}

std::optional<Support::Variant> VUDAuthProfile::Get(const std::string& in_name) const
{
    const auto found = m_members.find(in_name);
    if (m_members.end() == found)
        return std::nullopt;
    switch (found->second.kind)
    {
    case Member::INTEGER:
        return Support::Variant(static_cast<int>(found->second.integer));
    case Member::BOOLEAN:
        return Support::Variant(found->second.boolean);
    default:
        return Support::Variant(found->second.text);
    }
}

std::optional<bool> VUDAuthProfile::GetBool(const std::string& in_name) const
{
    const auto found = m_members.find(in_name);
    // No conversion between kinds: a JSON string "true" is stored as OTHER and gives nothing here.
    if (m_members.end() == found || Member::BOOLEAN != found->second.kind)
        return std::nullopt;
    return found->second.boolean;
}

std::optional<std::int32_t> VUDAuthProfile::GetInteger(const std::string& in_name) const
{
    const auto found = m_members.find(in_name);
    if (m_members.end() == found || Member::INTEGER != found->second.kind)
        return std::nullopt;
    return found->second.integer;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
