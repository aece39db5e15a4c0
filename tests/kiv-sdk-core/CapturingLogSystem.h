// A log system for tests that records every formatted line, and a guard that installs one for a scope. Later cloud
// suites use it to assert that no secret reaches any log line.
#pragma once

#include "kiv-sdk-core/utils/logging/FormattedLogSystem.h"
#include "kiv-sdk-core/utils/logging/KIVLogging.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CloudTest
{
class CapturingLogSystem : public Kiv::Utils::Logging::FormattedLogSystem
{
public:
    explicit CapturingLogSystem(Kiv::Utils::Logging::LogLevel logLevel = Kiv::Utils::Logging::LogLevel::Trace)
        : FormattedLogSystem(logLevel)
    {
    }

    void Flush() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_flushes;
    }

    /// Every line so far, each with its line feed.
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }

    /// The lines that contain the text.
    std::vector<std::string> LinesContaining(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    /// The lines of that level ("ERROR", "FATAL", ...) and tag whose whole text is the given one.
    std::vector<std::string> LinesAt(const std::string& level, const std::string& tag, const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : Lines())
        {
            const std::string tail = text + "\n";
            const bool tagged = line.find(" " + tag + " [") != std::string::npos;
            if (line.rfind("[" + level + "] ", 0) == 0 && tagged && line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
                line.find("] ", line.find(" " + tag + " [")) + 2 == line.size() - tail.size())
                found.push_back(line);
        }
        return found;
    }

    /// Whether any line holds the text anywhere: the secret check of the cloud suites.
    bool AnyLineContains(const std::string& text) const { return !LinesContaining(text).empty(); }

    int Flushes() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_flushes;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.clear();
    }

protected:
    void ProcessFormattedStatement(std::string&& statement) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(std::move(statement));
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    int m_flushes = 0;
};

/// Installs a capturing log system as the SDK's log system for the guard's life.
class ScopedCapturingLog
{
public:
    explicit ScopedCapturingLog(Kiv::Utils::Logging::LogLevel logLevel = Kiv::Utils::Logging::LogLevel::Trace)
        : m_logSystem(std::make_shared<CapturingLogSystem>(logLevel))
    {
        Kiv::Utils::Logging::InitializeKIVLogging(m_logSystem);
    }
    ~ScopedCapturingLog() { Kiv::Utils::Logging::ShutdownKIVLogging(); }
    ScopedCapturingLog(const ScopedCapturingLog&) = delete;
    ScopedCapturingLog& operator=(const ScopedCapturingLog&) = delete;

    CapturingLogSystem& operator*() const { return *m_logSystem; }
    CapturingLogSystem* operator->() const { return m_logSystem.get(); }

private:
    std::shared_ptr<CapturingLogSystem> m_logSystem;
};
} // namespace CloudTest
