// SqlCDataPool: a locked stack of idle application buffer descriptors, reused last in, first out.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlCData;
class SqlCTypeMetadataFactory;

/// Any thread may Get and Release; the lock guards only the stack (retyping and making descriptors happen outside
/// it). The pool never shrinks.
class SqlCDataPool
{
public:
    /// An empty pool whose descriptors use the factory.
    explicit SqlCDataPool(SqlCTypeMetadataFactory& in_factory);

    /// The same on the process-wide C type metadata factory (assertion exception when it is not installed).
    SqlCDataPool();

    /// Deletes every pooled descriptor.
    ~SqlCDataPool();

    /// A caller-owned descriptor of the C type: the last released one, retyped, or a new one.
    AutoPtr<SqlCData> Get(std::int16_t in_cType);

    /// Takes a descriptor back (an empty pointer does nothing). When memory runs out the descriptor is destroyed
    /// instead of pooled; never throws.
    void Release(AutoPtr<SqlCData> in_descriptor) noexcept;

    /// Idle descriptors held.
    std::size_t GetIdleCount() const;

    /// Deletes the process-wide pool and empties its slot; nothing when there is none.
    static void DestroyInstance();

    /// The process-wide pool (installed at SDK start-up).
    static SqlCDataPool* s_poolInstance;

    SqlCDataPool(const SqlCDataPool&) = delete;
    SqlCDataPool& operator=(const SqlCDataPool&) = delete;

private:
    AutoVector<SqlCData> m_pool;
    CriticalSection m_criticalSection;
    SqlCTypeMetadataFactory& m_factory;
};
} // namespace Support
} // namespace Ovrin
