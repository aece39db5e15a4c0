// The management service's error marshaller.
#include "kiv-zelvane/ZelvaneErrorMarshaller.h"

#include "kiv-zelvane/ZelvaneErrors.h"

namespace Kiv
{
namespace Client
{
ZelvaneErrorMarshaller::~ZelvaneErrorMarshaller() = default;

KIVError<CoreErrors> ZelvaneErrorMarshaller::FindErrorByName(const char* exceptionName) const
{
    KIVError<CoreErrors> error = Zelvane::ZelvaneErrorMapper::GetErrorForName(exceptionName);
    if (error.GetErrorType() != CoreErrors::UNKNOWN)
        return error;
    return XmlErrorMarshaller::FindErrorByName(exceptionName);
}
} // namespace Client
} // namespace Kiv
