// SqlCDataPool: the locked reuse of application buffer descriptors.
#include "TypedDataWrapper/SqlCDataPool.h"

#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/SingletonWrapperT.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/TypedDataWrapperMessageKeys.h"

#include <new>

namespace Ovrin
{
namespace Support
{
SqlCDataPool* SqlCDataPool::s_poolInstance = nullptr;

SqlCDataPool::SqlCDataPool(SqlCTypeMetadataFactory& in_factory) : m_factory(in_factory) {}

SqlCDataPool::SqlCDataPool() : m_factory(*SingletonWrapperT<SqlCTypeMetadataFactory>::GetInstance()) {}

SqlCDataPool::~SqlCDataPool() = default;

AutoPtr<SqlCData> SqlCDataPool::Get(std::int16_t in_cType)
{
    AutoPtr<SqlCData> descriptor;
    {
        CriticalSectionLock lock(m_criticalSection);
        if (!m_pool.empty())
        {
            OVRIN_ABORT_ASSERT(m_pool.back());
            descriptor.Reset(m_pool.Detach(m_pool.size() - 1));
        }
    }
    if (descriptor.IsNull())
        return AutoPtr<SqlCData>(new SqlCData(m_factory, in_cType));
    descriptor->SetSqlCType(in_cType); // on failure the descriptor is destroyed with the AutoPtr
    return descriptor;
}

void SqlCDataPool::Release(AutoPtr<SqlCData> in_descriptor) noexcept
{
    if (in_descriptor.IsNull())
        return;
    try
    {
        CriticalSectionLock lock(m_criticalSection);
        m_pool.TakeOwnership(in_descriptor);
    }
    catch (const std::bad_alloc&)
    {
        // The descriptor stays with the argument and is destroyed with it.
        if (ovrin_trace_mode.load(std::memory_order_relaxed))
        {
            try
            {
                const ErrorException failure(DIAG_MEM_MGMT_ERR, SUPPORT_ERROR, Msg::TypedDataWrapper::Release);
                ovrin_trace(1, __func__, __FILE__, __LINE__, "%s", failure.ToString().GetAsUTF8().c_str());
            }
            catch (...)
            {
                ovrin_trace(1, __func__, __FILE__, __LINE__, "Release: out of memory while tracing a failure");
            }
        }
    }
}

std::size_t SqlCDataPool::GetIdleCount() const
{
    CriticalSectionLock lock(m_criticalSection);
    return m_pool.size();
}

void SqlCDataPool::DestroyInstance()
{
    delete s_poolInstance;
    s_poolInstance = nullptr;
}
} // namespace Support
} // namespace Ovrin
