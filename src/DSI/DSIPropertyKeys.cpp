// The constant maps of SQLGetInfo types and environment attributes to property keys.
#include "DSI/DSIPropertyKeys.h"

namespace Ovrin
{
namespace DSI
{
namespace
{
template <typename Key> struct KeyRow
{
    int code;
    Key key;
};

constexpr KeyRow<DSIDriverPropertyKey> DRIVER_INFO_KEYS[] = {
    {116, DSI_DRIVER_ACTIVE_ENVIRONMENTS},        // SQL_ACTIVE_ENVIRONMENTS
    {10021, DSI_DRIVER_ASYNC_MODE},               // SQL_ASYNC_MODE
    {77, DSI_DRIVER_DRIVER_ODBC_VER},             // SQL_DRIVER_ODBC_VER
    {84, DSI_DRIVER_FILE_USAGE},                  // SQL_FILE_USAGE
    {152, DSI_DRIVER_ODBC_INTERFACE_CONFORMANCE}, // SQL_ODBC_INTERFACE_CONFORMANCE
    {166, DSI_DRIVER_STANDARD_CLI_CONFORMANCE},   // SQL_STANDARD_CLI_CONFORMANCE
    {10000, DSI_DRIVER_XOPEN_CLI_YEAR},           // SQL_XOPEN_CLI_YEAR
    {10023, DSI_DRIVER_ASYNC_DBC_FUNCTIONS},      // SQL_ASYNC_DBC_FUNCTIONS
};

constexpr KeyRow<DSIEnvPropertyKey> ENV_ATTRIBUTE_KEYS[] = {
    {10001, DSI_ENV_OUTPUT_NTS}, // SQL_ATTR_OUTPUT_NTS
    {200, DSI_ENV_ODBC_VERSION}, // SQL_ATTR_ODBC_VERSION
    {203, DSI_ENV_ATTR_203},     // attribute 203
    {204, DSI_ENV_ATTR_204},     // attribute 204
};

constexpr KeyRow<DSIEnvPropertyKey> ENV_INFO_KEYS[] = {
    {0, DSI_ENV_MAX_DRIVER_CONNECTIONS}, // SQL_MAX_DRIVER_CONNECTIONS
};

template <typename Key, std::size_t N> bool Find(const KeyRow<Key> (&in_rows)[N], int in_code, Key& out_key)
{
    for (const KeyRow<Key>& row : in_rows)
    {
        if (row.code == in_code)
        {
            out_key = row.key;
            return true;
        }
    }
    return false;
}
} // namespace

const DSIDriverProperties& DSIDriverProperties::GetInstance()
{
    static constexpr DSIDriverProperties s_instance{};
    return s_instance;
}

bool DSIDriverProperties::MapDriverInfoKeyToDSIDriverPropKey(int in_infoType, DSIDriverPropertyKey& out_key) const
{
    return Find(DRIVER_INFO_KEYS, in_infoType, out_key);
}

const DSIEnvProperties& DSIEnvProperties::GetInstance()
{
    static constexpr DSIEnvProperties s_instance{};
    return s_instance;
}

bool DSIEnvProperties::MapEnvAttrKeyToDSIEnvPropKey(int in_attribute, DSIEnvPropertyKey& out_key) const
{
    return Find(ENV_ATTRIBUTE_KEYS, in_attribute, out_key);
}

bool DSIEnvProperties::MapEnvInfoKeyToDSIEnvPropKey(int in_infoType, DSIEnvPropertyKey& out_key) const
{
    return Find(ENV_INFO_KEYS, in_infoType, out_key);
}
} // namespace DSI
} // namespace Ovrin
