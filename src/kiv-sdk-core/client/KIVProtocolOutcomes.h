// The outcomes of the JSON and XML protocol clients: a parsed document with the response headers and status, or a
// core error.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/utils/Outcome.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

namespace Kiv
{
namespace Client
{
using JsonOutcome = Utils::Outcome<NorviaWebServiceResult<Utils::Json::JsonValue>, KIVError<CoreErrors>>;
using XmlOutcome = Utils::Outcome<NorviaWebServiceResult<Utils::Xml::XmlDocument>, KIVError<CoreErrors>>;

/// The signer name and overrides a resolved endpoint's auth scheme asks for, or the caller's when it has none.
struct SigningChoice
{
    std::string signerName;
    const char* signerRegion;
    const char* signerServiceName;
};
} // namespace Client
} // namespace Kiv
