// The results of the operations on integrations, on the warehouse's identity applications, on namespace registration
// and on partner integrations, with the records they hold; the integration results hold the members of an
// integration themselves.
#pragma once

#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_INTEGRATION_ERROR(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, ErrorCode, "ErrorCode")                                                                          \
    ZV_MEMBER(String, ErrorMessage, "ErrorMessage")
// An integration, and the results that answer with one.
#define ZV_INTEGRATION(ZV_MEMBER, ZV_LIST)                                                                             \
    ZV_MEMBER(String, IntegrationQox, "IntegrationQox")                                                                \
    ZV_MEMBER(String, IntegrationName, "IntegrationName")                                                              \
    ZV_MEMBER(String, SourceQox, "SourceQox")                                                                          \
    ZV_MEMBER(String, TargetQox, "TargetQox")                                                                          \
    ZV_MEMBER(Enum, Status, "Status", ZeroETLIntegrationStatus)                                                        \
    ZV_LIST(Record, Errors, "Errors", "IntegrationError", IntegrationError)                                            \
    ZV_MEMBER(Timestamp, CreateTime, "CreateTime")                                                                     \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_MEMBER(String, KEYVOKeyId, "KEYVOKeyId") /* spelt so here; snapshots and clusters have KeyvoKeyId */            \
    ZV_MEMBER(Map, AdditionalEncryptionContext, "AdditionalEncryptionContext")                                         \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_INBOUND_INTEGRATION(ZV_MEMBER, ZV_LIST)                                                                     \
    ZV_MEMBER(String, IntegrationQox, "IntegrationQox")                                                                \
    ZV_MEMBER(String, SourceQox, "SourceQox")                                                                          \
    ZV_MEMBER(String, TargetQox, "TargetQox")                                                                          \
    ZV_MEMBER(Enum, Status, "Status", ZeroETLIntegrationStatus)                                                        \
    ZV_LIST(Record, Errors, "Errors", "IntegrationError", IntegrationError)                                            \
    ZV_MEMBER(Timestamp, CreateTime, "CreateTime")
#define ZV_AUTHORIZED_TOKEN_ISSUER(ZV_MEMBER, ZV_LIST)                                                                 \
    ZV_MEMBER(String, TrustedTokenIssuerQox, "TrustedTokenIssuerQox")                                                  \
    ZV_LIST(String, AuthorizedAudiencesList, "AuthorizedAudiencesList", "member")
// The one member of a Pondwork query and of a read-write access.
#define ZV_SERVICE_AUTHORIZATION(ZV_MEMBER, ZV_LIST)                                                                   \
    ZV_MEMBER(Enum, Authorization, "Authorization", ServiceAuthorization)
#define ZV_PONDWORK_SCOPE_ITEM(ZV_MEMBER, ZV_LIST) ZV_MEMBER(Record, PondworkQuery, "PondworkQuery", PondworkQuery)
#define ZV_BLOBRA_ACCESS_GRANTS_SCOPE_ITEM(ZV_MEMBER, ZV_LIST)                                                         \
    ZV_MEMBER(Record, ReadWriteAccess, "ReadWriteAccess", ReadWriteAccess)
// Both lists may be filled at once: nothing makes them exclusive.
#define ZV_SERVICE_INTEGRATIONS_UNION(ZV_MEMBER, ZV_LIST)                                                              \
    ZV_LIST(Record, Pondwork, "Pondwork", "member", PondworkScopeItem)                                                 \
    ZV_LIST(Record, BlobraAccessGrants, "BlobraAccessGrants", "member", BlobraAccessGrantsScopeItem)
#define ZV_ZELVANE_VUSK_APPLICATION(ZV_MEMBER, ZV_LIST)                                                                \
    ZV_MEMBER(String, VuskInstanceQox, "VuskInstanceQox")                                                              \
    ZV_MEMBER(String, ZelvaneVuskApplicationName, "ZelvaneVuskApplicationName")                                        \
    ZV_MEMBER(String, ZelvaneVuskApplicationQox, "ZelvaneVuskApplicationQox")                                          \
    ZV_MEMBER(String, IdentityNamespace, "IdentityNamespace")                                                          \
    ZV_MEMBER(String, VuskDisplayName, "VuskDisplayName")                                                              \
    ZV_MEMBER(String, KelmRoleQox, "KelmRoleQox")                                                                      \
    ZV_MEMBER(String, VuskManagedApplicationQox, "VuskManagedApplicationQox")                                          \
    ZV_MEMBER(String, VuskOnboardStatus, "VuskOnboardStatus") /* a text, not an enumeration */                         \
    ZV_LIST(Record, AuthorizedTokenIssuerList, "AuthorizedTokenIssuerList", "member", AuthorizedTokenIssuer)           \
    ZV_LIST(Record, ServiceIntegrations, "ServiceIntegrations", "member", ServiceIntegrationsUnion)
#define ZV_PARTNER_INTEGRATION_INFO(ZV_MEMBER, ZV_LIST)                                                                \
    ZV_MEMBER(String, DatabaseName, "DatabaseName")                                                                    \
    ZV_MEMBER(String, PartnerName, "PartnerName")                                                                      \
    ZV_MEMBER(Enum, Status, "Status", PartnerIntegrationStatus)                                                        \
    ZV_MEMBER(String, StatusMessage, "StatusMessage")                                                                  \
    ZV_MEMBER(Timestamp, CreatedAt, "CreatedAt")                                                                       \
    ZV_MEMBER(Timestamp, UpdatedAt, "UpdatedAt")

// The members of each result layout in reading order.
#define ZV_ZELVANE_VUSK_APPLICATION_RESULT(ZV_MEMBER, ZV_LIST)                                                         \
    ZV_MEMBER(Record, ZelvaneVuskApplication, "ZelvaneVuskApplication", ZelvaneVuskApplication)
#define ZV_NAMESPACE_RESULT(ZV_MEMBER, ZV_LIST) ZV_MEMBER(Enum, Status, "Status", NamespaceRegistrationStatus)
#define ZV_PARTNER_RESULT(ZV_MEMBER, ZV_LIST)                                                                          \
    ZV_MEMBER(String, DatabaseName, "DatabaseName")                                                                    \
    ZV_MEMBER(String, PartnerName, "PartnerName")
#define ZV_DESCRIBE_INTEGRATIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                            \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, Integrations, "Integrations", "Integration", Integration)
#define ZV_DESCRIBE_INBOUND_INTEGRATIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, InboundIntegrations, "InboundIntegrations", "InboundIntegration", InboundIntegration)
#define ZV_DESCRIBE_ZELVANE_VUSK_APPLICATIONS_RESULT(ZV_MEMBER, ZV_LIST)                                               \
    ZV_LIST(Record, ZelvaneVuskApplications, "ZelvaneVuskApplications", "member", ZelvaneVuskApplication)              \
    ZV_MEMBER(String, Marker, "Marker")
#define ZV_DESCRIBE_PARTNERS_RESULT(ZV_MEMBER, ZV_LIST) /* no marker */                                                \
    ZV_LIST(Record, PartnerIntegrationInfoList, "PartnerIntegrationInfoList", "PartnerIntegrationInfo",                \
            PartnerIntegrationInfo)

// The classes of this family: records (nested ones first), then results.
#define ZV_INTEGRATION_RECORDS(RECORD)                                                                                 \
    RECORD(IntegrationError, ZV_INTEGRATION_ERROR)                                                                     \
    RECORD(Integration, ZV_INTEGRATION)                                                                                \
    RECORD(InboundIntegration, ZV_INBOUND_INTEGRATION)                                                                 \
    RECORD(AuthorizedTokenIssuer, ZV_AUTHORIZED_TOKEN_ISSUER)                                                          \
    RECORD(PondworkQuery, ZV_SERVICE_AUTHORIZATION)                                                                    \
    RECORD(ReadWriteAccess, ZV_SERVICE_AUTHORIZATION)                                                                  \
    RECORD(PondworkScopeItem, ZV_PONDWORK_SCOPE_ITEM)                                                                  \
    RECORD(BlobraAccessGrantsScopeItem, ZV_BLOBRA_ACCESS_GRANTS_SCOPE_ITEM)                                            \
    RECORD(ServiceIntegrationsUnion, ZV_SERVICE_INTEGRATIONS_UNION)                                                    \
    RECORD(ZelvaneVuskApplication, ZV_ZELVANE_VUSK_APPLICATION)                                                        \
    RECORD(PartnerIntegrationInfo, ZV_PARTNER_INTEGRATION_INFO)
#define ZV_INTEGRATION_RESULTS(RESULT)                                                                                 \
    RESULT(CreateIntegrationResult, ZV_INTEGRATION)                                                                    \
    RESULT(DeleteIntegrationResult, ZV_INTEGRATION)                                                                    \
    RESULT(ModifyIntegrationResult, ZV_INTEGRATION)                                                                    \
    RESULT(CreateZelvaneVuskApplicationResult, ZV_ZELVANE_VUSK_APPLICATION_RESULT)                                     \
    RESULT(ModifyZelvaneVuskApplicationResult, ZV_ZELVANE_VUSK_APPLICATION_RESULT)                                     \
    RESULT(RegisterNamespaceResult, ZV_NAMESPACE_RESULT)                                                               \
    RESULT(DeregisterNamespaceResult, ZV_NAMESPACE_RESULT)                                                             \
    RESULT(AddPartnerResult, ZV_PARTNER_RESULT)                                                                        \
    RESULT(DeletePartnerResult, ZV_PARTNER_RESULT)                                                                     \
    RESULT(UpdatePartnerStatusResult, ZV_PARTNER_RESULT)                                                               \
    RESULT(DescribeIntegrationsResult, ZV_DESCRIBE_INTEGRATIONS_RESULT)                                                \
    RESULT(DescribeInboundIntegrationsResult, ZV_DESCRIBE_INBOUND_INTEGRATIONS_RESULT)                                 \
    RESULT(DescribeZelvaneVuskApplicationsResult, ZV_DESCRIBE_ZELVANE_VUSK_APPLICATIONS_RESULT)                        \
    RESULT(DescribePartnersResult, ZV_DESCRIBE_PARTNERS_RESULT)

ZV_INTEGRATION_RECORDS(ZV_RECORD_CLASS)
ZV_INTEGRATION_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
