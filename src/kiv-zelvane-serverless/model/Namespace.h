// A namespace: its database, administrator, keys, roles, exported logs and state.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_NAMESPACE(ZVS_MEMBER, ZVS_LIST)                                                                            \
    ZVS_MEMBER(String, AdminPasswordSecretQox, "adminPasswordSecretQox")                                               \
    ZVS_MEMBER(String, AdminPasswordSecretKeyvoKeyId, "adminPasswordSecretKeyvoKeyId")                                 \
    ZVS_MEMBER(String, AdminUsername, "adminUsername")                                                                 \
    ZVS_MEMBER(Timestamp, CreationDate, "creationDate", Text)                                                          \
    ZVS_MEMBER(String, DbName, "dbName")                                                                               \
    ZVS_MEMBER(String, DefaultKelmRoleQox, "defaultKelmRoleQox")                                                       \
    ZVS_LIST(String, KelmRoles, "kelmRoles")                                                                           \
    ZVS_MEMBER(String, KeyvoKeyId, "keyvoKeyId")                                                                       \
    ZVS_LIST(Enum, LogExports, "logExports", LogExport)                                                                \
    ZVS_MEMBER(String, NamespaceQox, "namespaceQox")                                                                   \
    ZVS_MEMBER(String, NamespaceId, "namespaceId")                                                                     \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(Enum, Status, "status", NamespaceStatus)

// Models a namespace as a JSON record whose members all come from the table above, so the class
// body is a single macro call. Most rows are plain texts; the creation time is marked as text, and
// the log exports and the status name enumerations from the included header. Roles and log exports
// are lists, while the default role is a single text beside them.
class Namespace
{
    // KeyvoKeyId and AdminPasswordSecretKeyvoKeyId are separate members with separate keys, as
    // they are in Snapshot. LogExports is a list of enumeration values, so its row names the type
    // LogExport as fourth argument, which the plain text list KelmRoles does without.
    KIV_JSON_RECORD(Namespace, ZVS_NAMESPACE)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
