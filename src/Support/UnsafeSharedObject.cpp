// UnsafeSharedObject: the count check at destruction.
#include "Support/UnsafeSharedObject.h"

#include "Support/abort_helper.h"

namespace Ovrin
{
namespace Support
{
UnsafeSharedObject::~UnsafeSharedObject()
{
    OVRIN_ABORT_ASSERT(!m_refCount);
}

void UnsafeSharedObject::Release() const
{
    OVRIN_ABORT_ASSERT(m_refCount);
    if (0 == --m_refCount)
        delete this;
}
} // namespace Support
} // namespace Ovrin
