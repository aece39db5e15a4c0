// The writer-preferring reader-writer lock.
#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

namespace Kiv
{
namespace Utils
{
namespace Threading
{
ReaderWriterLock::ReaderWriterLock()
    : m_readers(0), m_holdouts(0), m_readerSem(0, static_cast<size_t>(MaxReaders)), m_writerSem(0, 1)
{
}

void ReaderWriterLock::LockReader()
{
    // A negative count means a writer holds or waits for the lock.
    if (m_readers.fetch_add(1) + 1 < 0)
        m_readerSem.WaitOne();
}

void ReaderWriterLock::UnlockReader()
{
    // A negative count means a writer waits; the last reader it waits for lets it in.
    if (m_readers.fetch_sub(1) - 1 < 0 && m_holdouts.fetch_sub(1) - 1 == 0)
        m_writerSem.Release();
}

void ReaderWriterLock::LockWriter()
{
    m_writerLock.lock();
    int64_t readers = m_readers.fetch_sub(MaxReaders);
    if (readers != 0 && m_holdouts.fetch_add(readers) + readers > 0)
        m_writerSem.WaitOne();
}

void ReaderWriterLock::UnlockWriter()
{
    int64_t waitingReaders = m_readers.fetch_add(MaxReaders) + MaxReaders;
    for (int64_t i = 0; i < waitingReaders; ++i)
        m_readerSem.Release();
    m_writerLock.unlock();
}
} // namespace Threading
} // namespace Utils
} // namespace Kiv
