// The readers of the Cluster record and the records nested in it.
#include "kiv-zelvane/model/Cluster.h"
#include "kiv-zelvane/model/ClusterKelmRole.h"
#include "kiv-zelvane/model/ClusterNode.h"
#include "kiv-zelvane/model/ClusterParameterGroupStatus.h"
#include "kiv-zelvane/model/ClusterParameterStatus.h"
#include "kiv-zelvane/model/ClusterSecurityGroupMembership.h"
#include "kiv-zelvane/model/ClusterSnapshotCopyStatus.h"
#include "kiv-zelvane/model/DataTransferProgress.h"
#include "kiv-zelvane/model/DeferredMaintenanceWindow.h"
#include "kiv-zelvane/model/ElasticIpStatus.h"
#include "kiv-zelvane/model/Endpoint.h"
#include "kiv-zelvane/model/HsmStatus.h"
#include "kiv-zelvane/model/LorpConfiguration.h"
#include "kiv-zelvane/model/NetworkInterface.h"
#include "kiv-zelvane/model/PendingModifiedValues.h"
#include "kiv-zelvane/model/ReservedNodeExchangeStatus.h"
#include "kiv-zelvane/model/ResizeInfo.h"
#include "kiv-zelvane/model/RestoreStatus.h"
#include "kiv-zelvane/model/SecondaryClusterInfo.h"
#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/VpcEndpoint.h"
#include "kiv-zelvane/model/VpcSecurityGroupMembership.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// Gives each record class its XML reader by pairing the class name with the layout macro from its
// header. For ClusterNode, the header passes ZV_CLUSTER_NODE to the class declaration and the line
// here passes the same macro to the reader, so a member added to the layout reaches both without
// an edit here. A new record needs its header included above and its own line below. The order of
// the lines is free of nesting: the class definitions come from the headers, so Cluster can stand
// first and ClusterParameterGroupStatus can precede ClusterParameterStatus, which it lists.
KIV_XML_RECORD_READER(Cluster, ZV_CLUSTER)
KIV_XML_RECORD_READER(LorpConfiguration, ZV_LORP_CONFIGURATION)
KIV_XML_RECORD_READER(Endpoint, ZV_ENDPOINT)
KIV_XML_RECORD_READER(PendingModifiedValues, ZV_PENDING_MODIFIED_VALUES)
KIV_XML_RECORD_READER(RestoreStatus, ZV_RESTORE_STATUS)
KIV_XML_RECORD_READER(DataTransferProgress, ZV_DATA_TRANSFER_PROGRESS)
KIV_XML_RECORD_READER(HsmStatus, ZV_HSM_STATUS)
KIV_XML_RECORD_READER(ClusterSnapshotCopyStatus, ZV_CLUSTER_SNAPSHOT_COPY_STATUS)
KIV_XML_RECORD_READER(ElasticIpStatus, ZV_ELASTIC_IP_STATUS)
KIV_XML_RECORD_READER(ResizeInfo, ZV_RESIZE_INFO)
KIV_XML_RECORD_READER(ReservedNodeExchangeStatus, ZV_RESERVED_NODE_EXCHANGE_STATUS)
KIV_XML_RECORD_READER(SecondaryClusterInfo, ZV_SECONDARY_CLUSTER_INFO)
KIV_XML_RECORD_READER(ClusterKelmRole, ZV_CLUSTER_KELM_ROLE)
KIV_XML_RECORD_READER(ClusterNode, ZV_CLUSTER_NODE)
KIV_XML_RECORD_READER(ClusterParameterGroupStatus, ZV_CLUSTER_PARAMETER_GROUP_STATUS)
KIV_XML_RECORD_READER(ClusterParameterStatus, ZV_CLUSTER_PARAMETER_STATUS)
KIV_XML_RECORD_READER(ClusterSecurityGroupMembership, ZV_CLUSTER_SECURITY_GROUP_MEMBERSHIP)
KIV_XML_RECORD_READER(VpcEndpoint, ZV_VPC_ENDPOINT)
KIV_XML_RECORD_READER(DeferredMaintenanceWindow, ZV_DEFERRED_MAINTENANCE_WINDOW)
KIV_XML_RECORD_READER(NetworkInterface, ZV_NETWORK_INTERFACE)
KIV_XML_RECORD_READER(Tag, ZV_TAG)
KIV_XML_RECORD_READER(VpcSecurityGroupMembership, ZV_VPC_SECURITY_GROUP_MEMBERSHIP)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
