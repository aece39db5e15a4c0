// MemSettings: the switches of one connection (MemSwitches.def), read from its connection settings with the ini
// section as fallback, and the two switches whose values have a structure of their own.
#pragma once

#include "DSI/IConnection.h"
#include "Support/SQLState.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace MemoryDriver
{
typedef bool MemSwitchBool;
typedef long MemSwitchNumber;
typedef std::string MemSwitchText;

struct MemSettings
{
#define MEM_CONNECTION_SWITCH(MEMBER, KEY, KIND, DEFAULT) MemSwitch##KIND MEMBER;
#include "MemSwitches.def"

    /// Every switch: the setting of that name, else the ini section's, else the default. A number that does not
    /// read throws ErrorException (08001) "MemBadSetting" naming the key and the value.
    static MemSettings Read(const DSI::DSIConnSettingRequestMap& in_settings);
};

/// "column,row,SQLSTATE,text": the bulk converter of the column (from 0) fails once, at the row (from 1).
struct MemBulkFailure
{
    std::uint16_t column = 0;
    std::uint64_t row = 0;
    Support::SQLState state;
    std::string text;

    /// False for an empty switch; a switch that does not read throws "MemBadSetting".
    static bool Parse(const std::string& in_switch, MemBulkFailure& out_failure);
};

/// "key=value,key=value" fills the settings a prompt asks for; "CANCEL" cancels the prompt.
struct MemPromptScript
{
    bool cancel = false;
    std::vector<std::pair<std::string, std::string>> settings;

    static MemPromptScript Parse(const std::string& in_switch);
};
} // namespace MemoryDriver
} // namespace Ovrin
