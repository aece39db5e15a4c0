// The management service's error marshaller: its own error names first, then the core's.
#pragma once

#include "kiv-sdk-core/client/XmlErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
class ZelvaneErrorMarshaller : public XmlErrorMarshaller
{
public:
    ~ZelvaneErrorMarshaller() override;
    /// The service's error of that name, else the core table's answer (UNKNOWN when neither knows it).
    KIVError<CoreErrors> FindErrorByName(const char* exceptionName) const override;
};
} // namespace Client
} // namespace Kiv
