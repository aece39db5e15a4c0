// The serverless service's error marshaller.
#include "kiv-zelvane-serverless/ZelvaneServerlessErrorMarshaller.h"

#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"

namespace Kiv
{
namespace Client
{
ZelvaneServerlessErrorMarshaller::~ZelvaneServerlessErrorMarshaller() = default;

KIVError<CoreErrors> ZelvaneServerlessErrorMarshaller::FindErrorByName(const char* exceptionName) const
{
    KIVError<CoreErrors> error = ZelvaneServerless::ZelvaneServerlessErrorMapper::GetErrorForName(exceptionName);
    if (error.GetErrorType() != CoreErrors::UNKNOWN)
        return error;
    return JsonErrorMarshaller::FindErrorByName(exceptionName);
}
} // namespace Client
} // namespace Kiv
