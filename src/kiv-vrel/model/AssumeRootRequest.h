// The request of AssumeRoot; it carries no fields of its own, so its body is the action and the version only.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-vrel/VrelRequest.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class AssumeRootRequest : public VrelRequest
{
public:
    AssumeRootRequest() = default;
    ~AssumeRootRequest() override;

    /// "AssumeRoot".
    const char* GetServiceRequestName() const override { return "AssumeRoot"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    /// No form fields.
    static constexpr auto FormFields() { return std::make_tuple(); }
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
