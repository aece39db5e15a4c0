// VUDAuthProfile: the members of a stored authentication profile, kept in plain memory so that a connection can
// consult the profile in a later connect, after the cloud SDK that fetched and parsed it has stopped.
#pragma once

#include "Support/Variant.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A plain value: nothing in it refers to the cloud SDK's memory. Member names compare exactly.
class VUDAuthProfile
{
public:
    /// Parses the profile's content (JSON) with the cloud SDK, which must be running, and replaces the members with
    /// the top-level members of the object it holds (none for any other value or a text that does not parse). The
    /// profile counts as loaded from the first content that parses to something other than JSON null on; a later
    /// content never unloads it.
    void Load(const std::string& in_content);

    bool IsLoaded() const { return m_loaded; }

    /// The member as a setting value: an integral number as a 32-bit integer, a boolean as a boolean, anything else
    /// as a text (a JSON string's text, empty for other values); nothing when absent or JSON null.
    std::optional<Support::Variant> Get(const std::string& in_name) const;

    /// The member when it is a JSON boolean.
    std::optional<bool> GetBool(const std::string& in_name) const;

    /// The member when it is an integral JSON number (its 32-bit value).
    std::optional<std::int32_t> GetInteger(const std::string& in_name) const;

private:
    struct Member
    {
        enum Kind
        {
            INTEGER,
            BOOLEAN,
            OTHER
        } kind = OTHER;
        std::int32_t integer = 0; // INTEGER
        bool boolean = false;     // BOOLEAN
        std::string text;         // OTHER: a string's text, else empty
    };

    std::map<std::string, Member> m_members;
    bool m_loaded = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
