// The request of DescribeClusters: the clusters, or the one named, a page at a time, optionally chosen by tag.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-zelvane/ZelvaneRequest.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
class DescribeClustersRequest : public ZelvaneRequest
{
public:
    DescribeClustersRequest() = default;
    ~DescribeClustersRequest() override;

    /// "DescribeClusters".
    const char* GetServiceRequestName() const override { return "DescribeClusters"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    const std::string& GetClusterIdentifier() const { return m_ClusterIdentifier.Get(); }
    bool ClusterIdentifierHasBeenSet() const { return m_ClusterIdentifier.IsSet(); }
    void SetClusterIdentifier(std::string value) { m_ClusterIdentifier.Set(std::move(value)); }
    int32_t GetMaxRecords() const { return m_MaxRecords.Get(); }
    bool MaxRecordsHasBeenSet() const { return m_MaxRecords.IsSet(); }
    void SetMaxRecords(int32_t value) { m_MaxRecords.Set(value); }
    const std::string& GetMarker() const { return m_Marker.Get(); }
    bool MarkerHasBeenSet() const { return m_Marker.IsSet(); }
    void SetMarker(std::string value) { m_Marker.Set(std::move(value)); }
    const std::vector<std::string>& GetTagKeys() const { return m_TagKeys.Get(); }
    bool TagKeysHasBeenSet() const { return m_TagKeys.IsSet(); }
    void SetTagKeys(std::vector<std::string> value) { m_TagKeys.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddTagKeys(std::string value) { m_TagKeys.Access().push_back(std::move(value)); }
    const std::vector<std::string>& GetTagValues() const { return m_TagValues.Get(); }
    bool TagValuesHasBeenSet() const { return m_TagValues.IsSet(); }
    void SetTagValues(std::vector<std::string> value) { m_TagValues.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddTagValues(std::string value) { m_TagValues.Access().push_back(std::move(value)); }

    /// The form fields in declaration order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field("ClusterIdentifier", &DescribeClustersRequest::m_ClusterIdentifier),
                               Utils::Query::Field("MaxRecords", &DescribeClustersRequest::m_MaxRecords),
                               Utils::Query::Field("Marker", &DescribeClustersRequest::m_Marker),
                               Utils::Query::Field("TagKeys", &DescribeClustersRequest::m_TagKeys),
                               Utils::Query::Field("TagValues", &DescribeClustersRequest::m_TagValues));
    }

private:
    Utils::FlaggedValue<std::string> m_ClusterIdentifier;
    Utils::FlaggedValue<int32_t> m_MaxRecords;
    Utils::FlaggedValue<std::string> m_Marker;
    Utils::FlaggedValue<std::vector<std::string>> m_TagKeys;
    Utils::FlaggedValue<std::vector<std::string>> m_TagValues;
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
