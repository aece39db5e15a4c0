// The SDK's default log system: lines are queued by the logging threads and written in batches by one writer thread
// into an hourly file named prefix + UTC "%Y-%m-%d-%H" + ".log", created owner-only (0600); never through a symbolic
// link, and never a file of another user or one that other users may read or write.
#pragma once

#include "kiv-sdk-core/utils/logging/FormattedLogSystem.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
class DefaultLogSystem : public FormattedLogSystem
{
public:
    /// Opens the first file at once (appending; the prefix decides the directory) and starts the writer thread.
    /// A file that cannot be opened, or is not the process's own private file, makes every write do nothing.
    DefaultLogSystem(LogLevel logLevel, const std::string& filenamePrefix);
    /// Stops like Stop, waits up to 500 ms for the writer thread to write what is queued and end, then joins it.
    ~DefaultLogSystem() override;
    DefaultLogSystem(const DefaultLogSystem&) = delete;
    DefaultLogSystem& operator=(const DefaultLogSystem&) = delete;

    /// Wakes the writer thread, which writes whatever is queued.
    void Flush() override;
    /// Level Off, a flush, and the writer thread ends after writing what is queued; later lines are dropped.
    void Stop() override;

    struct LogSynchronizationData
    {
        std::mutex m_logQueueMutex;
        std::condition_variable m_queueSignal;
        std::vector<std::string> m_queuedLogMessages;
        bool m_stopLogging = false;
        bool m_loggingThreadStopped = false;
    };

protected:
    /// Queues the line; the 100th queued line wakes the writer thread.
    void ProcessFormattedStatement(std::string&& statement) override;

private:
    LogSynchronizationData m_syncData;
    std::thread m_loggingThread;
};
} // namespace Logging
} // namespace Utils
} // namespace Kiv
