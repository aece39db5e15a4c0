// The results of the operations on endpoint access, endpoint authorisations and custom-domain associations, with the
// records they hold; the single-item results hold the members of an endpoint access or authorisation themselves.
#pragma once

#include "kiv-zelvane/model/VpcEndpoint.h"
#include "kiv-zelvane/model/VpcSecurityGroupMembership.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
// An endpoint access, and the results that answer with one.
#define ZV_ENDPOINT_ACCESS(ZV_MEMBER, ZV_LIST)                                                                         \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, ResourceOwner, "ResourceOwner")                                                                  \
    ZV_MEMBER(String, SubnetGroupName, "SubnetGroupName")                                                              \
    ZV_MEMBER(String, EndpointStatus, "EndpointStatus")                                                                \
    ZV_MEMBER(String, EndpointName, "EndpointName")                                                                    \
    ZV_MEMBER(Timestamp, EndpointCreateTime, "EndpointCreateTime")                                                     \
    ZV_MEMBER(Int32, Port, "Port")                                                                                     \
    ZV_MEMBER(String, Address, "Address")                                                                              \
    ZV_LIST(Record, VpcSecurityGroups, "VpcSecurityGroups", "VpcSecurityGroup", VpcSecurityGroupMembership)            \
    ZV_MEMBER(Record, VpcEndpoint, "VpcEndpoint", VpcEndpoint)
// An endpoint authorisation, and the results that answer with one.
#define ZV_ENDPOINT_AUTHORIZATION(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, Grantor, "Grantor")                                                                              \
    ZV_MEMBER(String, Grantee, "Grantee")                                                                              \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Timestamp, AuthorizeTime, "AuthorizeTime")                                                               \
    ZV_MEMBER(String, ClusterStatus, "ClusterStatus")                                                                  \
    ZV_MEMBER(Enum, Status, "Status", AuthorizationStatus)                                                             \
    ZV_MEMBER(Bool, AllowedAllVPCs, "AllowedAllVPCs")                                                                  \
    ZV_LIST(String, AllowedVPCs, "AllowedVPCs", "VpcIdentifier")                                                       \
    ZV_MEMBER(Int32, EndpointCount, "EndpointCount")
#define ZV_CERTIFICATE_ASSOCIATION(ZV_MEMBER, ZV_LIST)                                                                 \
    ZV_MEMBER(String, CustomDomainName, "CustomDomainName")                                                            \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")
#define ZV_ASSOCIATION(ZV_MEMBER, ZV_LIST)                                                                             \
    ZV_MEMBER(String, CustomDomainCertificateQox, "CustomDomainCertificateQox")                                        \
    ZV_MEMBER(Timestamp, CustomDomainCertificateExpiryDate, "CustomDomainCertificateExpiryDate")                       \
    ZV_LIST(Record, CertificateAssociations, "CertificateAssociations", "CertificateAssociation",                      \
            CertificateAssociation)

// The members of each result layout in reading order.
#define ZV_CUSTOM_DOMAIN_ASSOCIATION_RESULT(ZV_MEMBER, ZV_LIST)                                                        \
    ZV_MEMBER(String, CustomDomainName, "CustomDomainName")                                                            \
    ZV_MEMBER(String, CustomDomainCertificateQox, "CustomDomainCertificateQox")                                        \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, CustomDomainCertExpiryTime, "CustomDomainCertExpiryTime") /* a text, not a timestamp */
#define ZV_DESCRIBE_ENDPOINT_ACCESS_RESULT(ZV_MEMBER, ZV_LIST)                                                         \
    ZV_LIST(Record, EndpointAccessList, "EndpointAccessList", "member", EndpointAccess)                                \
    ZV_MEMBER(String, Marker, "Marker")
#define ZV_DESCRIBE_ENDPOINT_AUTHORIZATION_RESULT(ZV_MEMBER, ZV_LIST)                                                  \
    ZV_LIST(Record, EndpointAuthorizationList, "EndpointAuthorizationList", "member", EndpointAuthorization)           \
    ZV_MEMBER(String, Marker, "Marker")
#define ZV_DESCRIBE_CUSTOM_DOMAIN_ASSOCIATIONS_RESULT(ZV_MEMBER, ZV_LIST)                                              \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, Associations, "Associations", "Association", Association)

// The classes of this family: records (nested ones first), then results.
#define ZV_ENDPOINT_ACCESS_RECORDS(RECORD)                                                                             \
    RECORD(EndpointAccess, ZV_ENDPOINT_ACCESS)                                                                         \
    RECORD(EndpointAuthorization, ZV_ENDPOINT_AUTHORIZATION)                                                           \
    RECORD(CertificateAssociation, ZV_CERTIFICATE_ASSOCIATION)                                                         \
    RECORD(Association, ZV_ASSOCIATION)
#define ZV_ENDPOINT_ACCESS_RESULTS(RESULT)                                                                             \
    RESULT(CreateEndpointAccessResult, ZV_ENDPOINT_ACCESS)                                                             \
    RESULT(DeleteEndpointAccessResult, ZV_ENDPOINT_ACCESS)                                                             \
    RESULT(ModifyEndpointAccessResult, ZV_ENDPOINT_ACCESS)                                                             \
    RESULT(AuthorizeEndpointAccessResult, ZV_ENDPOINT_AUTHORIZATION)                                                   \
    RESULT(RevokeEndpointAccessResult, ZV_ENDPOINT_AUTHORIZATION)                                                      \
    RESULT(CreateCustomDomainAssociationResult, ZV_CUSTOM_DOMAIN_ASSOCIATION_RESULT)                                   \
    RESULT(ModifyCustomDomainAssociationResult, ZV_CUSTOM_DOMAIN_ASSOCIATION_RESULT)                                   \
    RESULT(DescribeEndpointAccessResult, ZV_DESCRIBE_ENDPOINT_ACCESS_RESULT)                                           \
    RESULT(DescribeEndpointAuthorizationResult, ZV_DESCRIBE_ENDPOINT_AUTHORIZATION_RESULT)                             \
    RESULT(DescribeCustomDomainAssociationsResult, ZV_DESCRIBE_CUSTOM_DOMAIN_ASSOCIATIONS_RESULT)

ZV_ENDPOINT_ACCESS_RECORDS(ZV_RECORD_CLASS)
ZV_ENDPOINT_ACCESS_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
