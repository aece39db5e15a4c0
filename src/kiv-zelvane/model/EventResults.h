// The results of the operations on events, event categories and event subscriptions, and on HSM client certificates
// and HSM configurations, with the records they hold.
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
#define ZV_EVENT_SUBSCRIPTION(ZV_MEMBER, ZV_LIST)                                                                      \
    ZV_MEMBER(String, CustomerKivId, "CustomerKivId")                                                                  \
    ZV_MEMBER(String, CustSubscriptionId, "CustSubscriptionId")                                                        \
    ZV_MEMBER(String, TidecallTopicQox, "TidecallTopicQox")                                                            \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_MEMBER(Timestamp, SubscriptionCreationTime, "SubscriptionCreationTime")                                         \
    ZV_MEMBER(String, SourceType, "SourceType") /* a text here, not the enumeration */                                 \
    ZV_LIST(String, SourceIdsList, "SourceIdsList", "SourceId")                                                        \
    ZV_LIST(String, EventCategoriesList, "EventCategoriesList", "EventCategory")                                       \
    ZV_MEMBER(String, Severity, "Severity")                                                                            \
    ZV_MEMBER(Bool, Enabled, "Enabled")                                                                                \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_EVENT(ZV_MEMBER, ZV_LIST)                                                                                   \
    ZV_MEMBER(String, SourceIdentifier, "SourceIdentifier")                                                            \
    ZV_MEMBER(Enum, SourceType, "SourceType", SourceType)                                                              \
    ZV_MEMBER(String, Message, "Message")                                                                              \
    ZV_LIST(String, EventCategories, "EventCategories", "EventCategory")                                               \
    ZV_MEMBER(String, Severity, "Severity")                                                                            \
    ZV_MEMBER(Timestamp, Date, "Date")                                                                                 \
    ZV_MEMBER(String, EventId, "EventId")
#define ZV_EVENT_INFO_MAP(ZV_MEMBER, ZV_LIST)                                                                          \
    ZV_MEMBER(String, EventId, "EventId")                                                                              \
    ZV_LIST(String, EventCategories, "EventCategories", "EventCategory")                                               \
    ZV_MEMBER(String, EventDescription, "EventDescription")                                                            \
    ZV_MEMBER(String, Severity, "Severity")
#define ZV_EVENT_CATEGORIES_MAP(ZV_MEMBER, ZV_LIST)                                                                    \
    ZV_MEMBER(String, SourceType, "SourceType") /* a text here, not the enumeration */                                 \
    ZV_LIST(Record, Events, "Events", "EventInfoMap", EventInfoMap)
#define ZV_HSM_CLIENT_CERTIFICATE(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, HsmClientCertificateIdentifier, "HsmClientCertificateIdentifier")                                \
    ZV_MEMBER(String, HsmClientCertificatePublicKey, "HsmClientCertificatePublicKey")                                  \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_HSM_CONFIGURATION(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, HsmConfigurationIdentifier, "HsmConfigurationIdentifier")                                        \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_MEMBER(String, HsmIpAddress, "HsmIpAddress")                                                                    \
    ZV_MEMBER(String, HsmPartitionName, "HsmPartitionName")                                                            \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)

// The members of each result layout in reading order.
#define ZV_EVENT_SUBSCRIPTION_RESULT(ZV_MEMBER, ZV_LIST)                                                               \
    ZV_MEMBER(Record, EventSubscription, "EventSubscription", EventSubscription)
#define ZV_CREATE_HSM_CLIENT_CERTIFICATE_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_MEMBER(Record, HsmClientCertificate, "HsmClientCertificate", HsmClientCertificate)
#define ZV_CREATE_HSM_CONFIGURATION_RESULT(ZV_MEMBER, ZV_LIST)                                                         \
    ZV_MEMBER(Record, HsmConfiguration, "HsmConfiguration", HsmConfiguration)
#define ZV_DESCRIBE_EVENT_SUBSCRIPTIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                     \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, EventSubscriptionsList, "EventSubscriptionsList", "EventSubscription", EventSubscription)
#define ZV_DESCRIBE_EVENTS_RESULT(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, Events, "Events", "Event", Event)
#define ZV_DESCRIBE_HSM_CLIENT_CERTIFICATES_RESULT(ZV_MEMBER, ZV_LIST)                                                 \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, HsmClientCertificates, "HsmClientCertificates", "HsmClientCertificate", HsmClientCertificate)
#define ZV_DESCRIBE_HSM_CONFIGURATIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                      \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, HsmConfigurations, "HsmConfigurations", "HsmConfiguration", HsmConfiguration)
#define ZV_DESCRIBE_EVENT_CATEGORIES_RESULT(ZV_MEMBER, ZV_LIST) /* no marker */                                        \
    ZV_LIST(Record, EventCategoriesMapList, "EventCategoriesMapList", "EventCategoriesMap", EventCategoriesMap)

// The classes of this family: records (nested ones first), then results.
#define ZV_EVENT_RECORDS(RECORD)                                                                                       \
    RECORD(EventSubscription, ZV_EVENT_SUBSCRIPTION)                                                                   \
    RECORD(Event, ZV_EVENT)                                                                                            \
    RECORD(EventInfoMap, ZV_EVENT_INFO_MAP)                                                                            \
    RECORD(EventCategoriesMap, ZV_EVENT_CATEGORIES_MAP)                                                                \
    RECORD(HsmClientCertificate, ZV_HSM_CLIENT_CERTIFICATE)                                                            \
    RECORD(HsmConfiguration, ZV_HSM_CONFIGURATION)
#define ZV_EVENT_RESULTS(RESULT)                                                                                       \
    RESULT(CreateEventSubscriptionResult, ZV_EVENT_SUBSCRIPTION_RESULT)                                                \
    RESULT(ModifyEventSubscriptionResult, ZV_EVENT_SUBSCRIPTION_RESULT)                                                \
    RESULT(CreateHsmClientCertificateResult, ZV_CREATE_HSM_CLIENT_CERTIFICATE_RESULT)                                  \
    RESULT(CreateHsmConfigurationResult, ZV_CREATE_HSM_CONFIGURATION_RESULT)                                           \
    RESULT(DescribeEventSubscriptionsResult, ZV_DESCRIBE_EVENT_SUBSCRIPTIONS_RESULT)                                   \
    RESULT(DescribeEventsResult, ZV_DESCRIBE_EVENTS_RESULT)                                                            \
    RESULT(DescribeHsmClientCertificatesResult, ZV_DESCRIBE_HSM_CLIENT_CERTIFICATES_RESULT)                            \
    RESULT(DescribeHsmConfigurationsResult, ZV_DESCRIBE_HSM_CONFIGURATIONS_RESULT)                                     \
    RESULT(DescribeEventCategoriesResult, ZV_DESCRIBE_EVENT_CATEGORIES_RESULT)

ZV_EVENT_RECORDS(ZV_RECORD_CLASS)
ZV_EVENT_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
