// The results of the account-level operations: the account's attributes, authentication profiles, tagged
// resources, resource policies and recommendations, with the records they hold.
#pragma once

#include "kiv-zelvane/model/AuthenticationProfile.h"
#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_ATTRIBUTE_VALUE_TARGET(ZV_MEMBER, ZV_LIST) ZV_MEMBER(String, AttributeValue, "AttributeValue")
#define ZV_ACCOUNT_ATTRIBUTE(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, AttributeName, "AttributeName")                                                                  \
    ZV_LIST(Record, AttributeValues, "AttributeValues", "AttributeValueTarget", AttributeValueTarget)
#define ZV_TAGGED_RESOURCE(ZV_MEMBER, ZV_LIST)                                                                         \
    ZV_MEMBER(Record, Tag, "Tag", Tag)                                                                                 \
    ZV_MEMBER(String, ResourceName, "ResourceName")                                                                    \
    ZV_MEMBER(String, ResourceType, "ResourceType")
#define ZV_RESOURCE_POLICY(ZV_MEMBER, ZV_LIST)                                                                         \
    ZV_MEMBER(String, ResourceQox, "ResourceQox")                                                                      \
    ZV_MEMBER(String, Policy, "Policy") /* one text, not parsed */
#define ZV_RECOMMENDED_ACTION(ZV_MEMBER, ZV_LIST)                                                                      \
    ZV_MEMBER(String, Text, "Text")                                                                                    \
    ZV_MEMBER(String, Database, "Database")                                                                            \
    ZV_MEMBER(String, Command, "Command")                                                                              \
    ZV_MEMBER(Enum, Type, "Type", RecommendedActionType)
#define ZV_REFERENCE_LINK(ZV_MEMBER, ZV_LIST)                                                                          \
    ZV_MEMBER(String, Text, "Text")                                                                                    \
    ZV_MEMBER(String, Link, "Link")
#define ZV_RECOMMENDATION(ZV_MEMBER, ZV_LIST)                                                                          \
    ZV_MEMBER(String, Id, "Id")                                                                                        \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, NamespaceQox, "NamespaceQox")                                                                    \
    ZV_MEMBER(Timestamp, CreatedAt, "CreatedAt")                                                                       \
    ZV_MEMBER(String, RecommendationType, "RecommendationType")                                                        \
    ZV_MEMBER(String, Title, "Title")                                                                                  \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_MEMBER(String, Observation, "Observation")                                                                      \
    ZV_MEMBER(Enum, ImpactRanking, "ImpactRanking", ImpactRankingType)                                                 \
    ZV_MEMBER(String, RecommendationText, "RecommendationText")                                                        \
    ZV_LIST(Record, RecommendedActions, "RecommendedActions", "RecommendedAction", RecommendedAction)                  \
    ZV_LIST(Record, ReferenceLinks, "ReferenceLinks", "ReferenceLink", ReferenceLink)

// The members of each result layout in reading order; creating and changing a profile answer with the members of
// AuthenticationProfile, deleting one with its name alone.
#define ZV_DESCRIBE_ACCOUNT_ATTRIBUTES_RESULT(ZV_MEMBER, ZV_LIST)                                                      \
    ZV_LIST(Record, AccountAttributes, "AccountAttributes", "AccountAttribute", AccountAttribute)
#define ZV_DELETE_AUTHENTICATION_PROFILE_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_MEMBER(String, AuthenticationProfileName, "AuthenticationProfileName")
#define ZV_DESCRIBE_TAGS_RESULT(ZV_MEMBER, ZV_LIST)                                                                    \
    ZV_LIST(Record, TaggedResources, "TaggedResources", "TaggedResource", TaggedResource)                              \
    ZV_MEMBER(String, Marker, "Marker")
#define ZV_RESOURCE_POLICY_RESULT(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(Record, ResourcePolicy, "ResourcePolicy", ResourcePolicy)
#define ZV_LIST_RECOMMENDATIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                             \
    ZV_LIST(Record, Recommendations, "Recommendations", "Recommendation", Recommendation)                              \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_ACCOUNT_RECORDS(RECORD)                                                                                     \
    RECORD(AttributeValueTarget, ZV_ATTRIBUTE_VALUE_TARGET)                                                            \
    RECORD(AccountAttribute, ZV_ACCOUNT_ATTRIBUTE)                                                                     \
    RECORD(TaggedResource, ZV_TAGGED_RESOURCE)                                                                         \
    RECORD(ResourcePolicy, ZV_RESOURCE_POLICY)                                                                         \
    RECORD(RecommendedAction, ZV_RECOMMENDED_ACTION)                                                                   \
    RECORD(ReferenceLink, ZV_REFERENCE_LINK)                                                                           \
    RECORD(Recommendation, ZV_RECOMMENDATION)
#define ZV_ACCOUNT_RESULTS(RESULT)                                                                                     \
    RESULT(DescribeAccountAttributesResult, ZV_DESCRIBE_ACCOUNT_ATTRIBUTES_RESULT)                                     \
    RESULT(CreateAuthenticationProfileResult, ZV_AUTHENTICATION_PROFILE)                                               \
    RESULT(ModifyAuthenticationProfileResult, ZV_AUTHENTICATION_PROFILE)                                               \
    RESULT(DeleteAuthenticationProfileResult, ZV_DELETE_AUTHENTICATION_PROFILE_RESULT)                                 \
    RESULT(DescribeTagsResult, ZV_DESCRIBE_TAGS_RESULT)                                                                \
    RESULT(GetResourcePolicyResult, ZV_RESOURCE_POLICY_RESULT)                                                         \
    RESULT(PutResourcePolicyResult, ZV_RESOURCE_POLICY_RESULT)                                                         \
    RESULT(ListRecommendationsResult, ZV_LIST_RECOMMENDATIONS_RESULT)

ZV_ACCOUNT_RECORDS(ZV_RECORD_CLASS)
ZV_ACCOUNT_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
