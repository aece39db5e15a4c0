// OvrinCredentials: the shared members of the Kerberos credential classes.
#include "Support/Security/OvrinCredentials.h"

namespace Ovrin
{
namespace Support
{
OvrinCredentials::OvrinCredentials(ILogger* in_log, GSSAPIWrapper* in_binding) : m_log(in_log), m_binding(in_binding)
{
}

OvrinCredentials::~OvrinCredentials() = default;
} // namespace Support
} // namespace Ovrin
