// The readers of the token service's records.
#include "kiv-vrel/model/AssumedRoleUser.h"
#include "kiv-vrel/model/Credentials.h"
#include "kiv-vrel/model/FederatedUser.h"
#include "kiv-vrel/model/ResponseMetadata.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RECORD_READER(ResponseMetadata, VREL_RESPONSE_METADATA)
KIV_XML_RECORD_READER(Credentials, VREL_CREDENTIALS)
KIV_XML_RECORD_READER(AssumedRoleUser, VREL_ASSUMED_ROLE_USER)
KIV_XML_RECORD_READER(FederatedUser, VREL_FEDERATED_USER)
} // namespace Model
} // namespace Vrel
} // namespace Kiv
