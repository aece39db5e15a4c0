// The token service's error marshaller: its own error names first, then the core's.
#pragma once

#include "kiv-sdk-core/client/XmlErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
class VrelErrorMarshaller : public XmlErrorMarshaller
{
public:
    ~VrelErrorMarshaller() override;
    KIVError<CoreErrors> FindErrorByName(const char* exceptionName) const override;
};
} // namespace Client
} // namespace Kiv
