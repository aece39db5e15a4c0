// MemSettings: reading the switches of a connection.
#include "MemSettings.h"

#include "DSI/DSIConnection.h"
#include "MemMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <cerrno>
#include <cstdlib>

namespace Ovrin
{
namespace MemoryDriver
{
using namespace Support;

namespace
{
[[noreturn]] void ThrowBadSetting(const std::string& in_key, const std::string& in_value)
{
    OVRIN_THROW(
        ErrorException(DIAG_CLIENT_CANT_CONNECT, MakeDiagnostic(Msg::MemoryDriver::MemBadSetting, in_key, in_value)));
}

// An empty connection setting still counts as given and is returned as it is, whereas an empty ini
// value counts as absent and gives way to the default.
std::string SwitchText(const DSI::DSIConnSettingRequestMap& in_settings, const char* in_key, const char* in_default)
{
    const Variant* value = nullptr;
    if (DSI::DSIConnection::GetOptionalSetting(ovrin_wstring(in_key), in_settings, value))
        return value->GetStringValue();
    const std::string fromIni = OvrinSettingReader::ReadSetting(in_key);
    return fromIni.empty() ? in_default : fromIni;
}

// The Convert overloads share one signature so that the macro expansion in Read picks the
// conversion by the type of the member it fills. This one ignores the key because any text is
// acceptable.
void Convert(const std::string&, const std::string& in_text, MemSwitchText& out_value)
{
    out_value = in_text;
}

void Convert(const std::string&, const std::string& in_text, MemSwitchBool& out_value)
{
    out_value = Variant::StringToBool(in_text);
}

void Convert(const std::string& in_key, const std::string& in_text, MemSwitchNumber& out_value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    out_value = std::strtol(in_text.c_str(), &end, 10);
    // The empty test is needed because strtol then stops at the terminator just as after a
    // complete number; "12x" stops at the x and is refused.
    if (in_text.empty() || *end || errno)
        ThrowBadSetting(in_key, in_text);
}

/// The text up to the next comma (or the end), moving the position past the comma.
std::string NextField(const std::string& in_text, std::size_t& io_position)
{
    const std::size_t comma = in_text.find(',', io_position);
    const std::size_t end = std::string::npos == comma ? in_text.size() : comma;
    std::string field = in_text.substr(io_position, end - io_position);
    // Without a comma the position becomes the text's size, so further calls yield empty fields.
    // For "3,5,HY000,text" the position goes 0, 2, 4, 10.
    io_position = std::string::npos == comma ? in_text.size() : comma + 1;
    return field;
}
} // namespace

MemSettings MemSettings::Read(const DSI::DSIConnSettingRequestMap& in_settings)
{
    MemSettings settings;
#define MEM_CONNECTION_SWITCH(MEMBER, KEY, KIND, DEFAULT)                                                              \
    Convert(KEY, SwitchText(in_settings, KEY, DEFAULT), settings.MEMBER);
#include "MemSwitches.def"
    return settings;
}

bool MemBulkFailure::Parse(const std::string& in_switch, MemBulkFailure& out_failure)
{
    if (in_switch.empty())
        return false;
    std::size_t position = 0;
    long column = 0;
    long row = 0;
    Convert("BulkFailure", NextField(in_switch, position), column);
    // A missing row arrives as an empty field, which the number conversion refuses.
    Convert("BulkFailure", NextField(in_switch, position), row);
    const std::string state = NextField(in_switch, position);
    // The range is tested while the numbers are still long, so the casts below cannot truncate
    // them.
    if (column < 0 || column > 0xFFFF || row < 1 || 5 != state.size() || position > in_switch.size())
        ThrowBadSetting("BulkFailure", in_switch);
    out_failure.column = static_cast<std::uint16_t>(column);
    out_failure.row = static_cast<std::uint64_t>(row);
    out_failure.state = SQLState(state);
    // The text is the whole remainder and may contain commas itself.
    out_failure.text = in_switch.substr(position);
    return true;
}

MemPromptScript MemPromptScript::Parse(const std::string& in_switch)
{
    MemPromptScript script;
    script.cancel = "CANCEL" == in_switch;
    std::size_t position = 0;
    // An empty switch gives no settings, and one trailing comma is accepted because the position
    // has then reached the size; an empty field before that is refused.
    while (!script.cancel && position < in_switch.size())
    {
        const std::string field = NextField(in_switch, position);
        const std::size_t equals = field.find('=');
        if (std::string::npos == equals || 0 == equals)
            ThrowBadSetting("PromptScript", in_switch);
        // The split is at the first equals sign: "a=b=c" gives key "a" and value "b=c", and "a="
        // an empty value.
        script.settings.emplace_back(field.substr(0, equals), field.substr(equals + 1));
    }
    return script;
}
} // namespace MemoryDriver
} // namespace Ovrin
