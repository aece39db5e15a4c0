// The token service's error marshaller.
#include "kiv-vrel/VrelErrorMarshaller.h"

#include "kiv-vrel/VrelErrors.h"

namespace Kiv
{
namespace Client
{
VrelErrorMarshaller::~VrelErrorMarshaller() = default;

KIVError<CoreErrors> VrelErrorMarshaller::FindErrorByName(const char* exceptionName) const
{
    KIVError<CoreErrors> error = Vrel::VrelErrorMapper::GetErrorForName(exceptionName);
    if (error.GetErrorType() != CoreErrors::UNKNOWN)
        return error;
    return XmlErrorMarshaller::FindErrorByName(exceptionName);
}
} // namespace Client
} // namespace Kiv
