// The serverless service's error marshaller: its own error names first, then the core's.
#pragma once

#include "kiv-sdk-core/client/JsonErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
class ZelvaneServerlessErrorMarshaller : public JsonErrorMarshaller
{
public:
    ~ZelvaneServerlessErrorMarshaller() override;
    /// The service's error of that name, else the core table's answer (UNKNOWN when neither knows it).
    KIVError<CoreErrors> FindErrorByName(const char* exceptionName) const override;
};
} // namespace Client
} // namespace Kiv
