// The default log system's queue, writer thread and hourly files.
#include "kiv-sdk-core/utils/logging/DefaultLogSystem.h"

#include "kiv-sdk-core/utils/DateTime.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
namespace
{
constexpr size_t kQueueCapacity = 100;     // lines reserved in each queue vector
constexpr size_t kBatchSignal = 100;       // queued lines that wake the writer
constexpr size_t kOversizedCapacity = 201; // a vector that grew this far is replaced by a fresh one
constexpr auto kStopWait = std::chrono::milliseconds(500);

// One hour's log file, appended to. Trace lines carry request and response details, so the file must be the
// process's own: a new one is created owner-only whatever the umask; the name is never followed as a symbolic link;
// an existing file is used only when it is a regular file of one name, owned by the process's user, that no other
// user may read or write (checked on the opened descriptor). Anything else is not written at all. A FIFO at the
// name is refused at once, never waited on.
class LogFile
{
public:
    explicit LogFile(const std::string& path)
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0)
            return;
        struct stat info = {};
        constexpr mode_t kOthersReadWrite = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_uid != ::geteuid() ||
            (info.st_mode & kOthersReadWrite) != 0)
        {
            ::close(fd);
            return;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_file = ::fdopen(fd, "a");
        if (m_file == nullptr)
            ::close(fd);
    }
    ~LogFile()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(const std::string& line)
    {
        if (m_file != nullptr)
            std::fwrite(line.data(), 1, line.size(), m_file);
    }
    void Flush()
    {
        if (m_file != nullptr)
            std::fflush(m_file);
    }

private:
    std::FILE* m_file = nullptr;
};

std::shared_ptr<LogFile> MakeDefaultLogFile(const std::string& filenamePrefix)
{
    return std::make_shared<LogFile>(filenamePrefix + DateTime::CalculateGmtTimestampAsString("%Y-%m-%d-%H") + ".log");
}

// Swaps the queue out under the mutex and writes it outside; one flush per batch, one file per UTC hour.
void LogThread(DefaultLogSystem::LogSynchronizationData* syncData, std::shared_ptr<LogFile> logFile,
               const std::string& filenamePrefix, bool rollLog)
{
    int lastRollHour = DateTime::Now().GetHour(false);
    std::vector<std::string> messages;
    messages.reserve(kQueueCapacity);
    while (true)
    {
        std::unique_lock<std::mutex> lock(syncData->m_logQueueMutex);
        syncData->m_queueSignal.wait(lock, [syncData]
                                     { return syncData->m_stopLogging || !syncData->m_queuedLogMessages.empty(); });
        if (syncData->m_queuedLogMessages.empty())
            break;
        messages.swap(syncData->m_queuedLogMessages);
        lock.unlock();

        if (rollLog)
        {
            int currentHour = DateTime::Now().GetHour(false);
            if (currentHour != lastRollHour)
            {
                logFile = MakeDefaultLogFile(filenamePrefix);
                lastRollHour = currentHour;
            }
        }
        for (const std::string& message : messages)
            logFile->Write(message);
        logFile->Flush();

        messages.clear();
        if (messages.capacity() >= kOversizedCapacity)
        {
            std::vector<std::string> fresh;
            fresh.reserve(kQueueCapacity);
            messages.swap(fresh);
        }
    }
    std::lock_guard<std::mutex> lock(syncData->m_logQueueMutex);
    syncData->m_loggingThreadStopped = true;
    syncData->m_queueSignal.notify_all();
}
} // namespace

DefaultLogSystem::DefaultLogSystem(LogLevel logLevel, const std::string& filenamePrefix) : FormattedLogSystem(logLevel)
{
    m_syncData.m_queuedLogMessages.reserve(kQueueCapacity);
    m_loggingThread = std::thread(LogThread, &m_syncData, MakeDefaultLogFile(filenamePrefix), filenamePrefix, true);
}

DefaultLogSystem::~DefaultLogSystem()
{
    SetLogLevel(LogLevel::Off);
    m_syncData.m_queueSignal.notify_one();
    {
        std::unique_lock<std::mutex> lock(m_syncData.m_logQueueMutex);
        m_syncData.m_stopLogging = true;
        m_syncData.m_queueSignal.notify_all();
        m_syncData.m_queueSignal.wait_for(lock, kStopWait, [this] { return m_syncData.m_loggingThreadStopped; });
    }
    if (m_loggingThread.joinable())
        m_loggingThread.join();
}

void DefaultLogSystem::Flush()
{
    std::lock_guard<std::mutex> lock(m_syncData.m_logQueueMutex);
    m_syncData.m_queueSignal.notify_one();
}

void DefaultLogSystem::Stop()
{
    SetLogLevel(LogLevel::Off);
    Flush();
    std::lock_guard<std::mutex> lock(m_syncData.m_logQueueMutex);
    m_syncData.m_stopLogging = true;
    m_syncData.m_queueSignal.notify_all();
}

void DefaultLogSystem::ProcessFormattedStatement(std::string&& statement)
{
    std::lock_guard<std::mutex> lock(m_syncData.m_logQueueMutex);
    if (m_syncData.m_stopLogging)
        return;
    m_syncData.m_queuedLogMessages.push_back(std::move(statement));
    if (m_syncData.m_queuedLogMessages.size() >= kBatchSignal)
        m_syncData.m_queueSignal.notify_one();
}
} // namespace Logging
} // namespace Utils
} // namespace Kiv
