// Shared state of the local test front and the entry points of its connection handlers.
#pragma once

#include "Backend.h"
#include "Config.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zfront {

class Front
{
public:
    explicit Front(Config c) : config(std::move(c)), catalog(config), m_users(config.users) {}
    bool OpenRecord(std::string& error);
    void Record(const std::string& jsonObject); // one line of the record file
    void Arm(const std::string& user, const FaultSet& faults, int count);
    void ClearArmed();
    FaultSet TakeArmed(const std::string& user); // consumes one use of each matching entry
    void SetUser(const UserConfig& user);        // adds the user or replaces the one of that name
    std::optional<UserConfig> FindUser(const std::string& name); // a copy: the table may change meanwhile
    uint64_t NextId() { return ++m_nextId; }

    Config config;
    Catalog catalog;

private:
    struct Armed
    {
        std::string user; // "*" matches everyone
        FaultSet faults;
        int count;
    };
    std::mutex m_mutex;
    std::vector<Armed> m_armed;
    std::map<std::string, UserConfig> m_users; // the configured users and those the control port added
    FILE* m_record = nullptr;
    std::atomic<uint64_t> m_nextId{0};
};

void RunSession(Front& front, const ListenerConfig& listener, int fd);
void RunProxy(Front& front, const ProxyConfig& proxy, int fd);
void RunControl(Front& front, int fd);

} // namespace zfront
