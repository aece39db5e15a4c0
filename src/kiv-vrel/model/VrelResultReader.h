// How every token-service result is read: the fields from the result element (the root itself or its child of that
// name), then the root's ResponseMetadata, and a Debug line with the request id.
#pragma once

#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/model/ResponseMetadata.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
/// A document without root changes nothing and logs nothing.
template <typename Result>
void ReadVrelResult(const Utils::Xml::XmlDocument& document, const char* resultElement, const char* logTag,
                    Result& result, ResponseMetadata& metadata)
{
    Utils::Xml::XmlNode root = document.GetRootElement();
    if (root.IsNull())
        return;
    Utils::Xml::XmlRecord::ReadRecord(Utils::Xml::XmlRecord::ResultNode(document, resultElement), result);
    Utils::Xml::XmlNode metadataNode = root.FirstChild("ResponseMetadata");
    if (!metadataNode.IsNull())
        metadata = metadataNode;
    KIV_LOGSTREAM_DEBUG(logTag, "x-nrvn-request-id: " << metadata.GetRequestId());
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
