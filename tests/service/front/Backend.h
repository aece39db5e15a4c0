// The front's own connections to PostgreSQL: session log-ins as the mapped user, and catalog look-ups.
#pragma once

#include "Net.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zfront {

struct Config;

using Params = std::vector<std::pair<std::string, std::string>>;

struct RawMessage
{
    char type;
    std::string body;
    std::string Bytes() const;
};

class BackendConn
{
public:
    explicit BackendConn(int fd) : m_stream(fd), m_reader(m_stream) {}
    static std::unique_ptr<BackendConn> OpenTcp(const std::string& host, int port);
    static std::unique_ptr<BackendConn> OpenUnix(const std::string& dir, int port);

    bool SendStartup(const Params& params);
    bool Send(const std::string& bytes) { return m_stream.WriteAll(bytes); }
    bool Read(RawMessage& m) { return m_reader.ReadMessage(m.type, m.body, 1u << 30); }

    // Answers PostgreSQL's authentication requests (trust, password, md5, SCRAM-SHA-256) until
    // AuthenticationOk. On failure 'forward' holds an ErrorResponse for the client.
    bool Authenticate(const std::string& user, const std::string& password, std::string& forward);

    // Reads up to and including ReadyForQuery. On an ErrorResponse, 'forward' holds it and false is returned.
    bool ReadUntilReady(std::vector<RawMessage>& out, std::string& forward);

    // Simple query with text results; NULL cells are empty optionals.
    bool Query(const std::string& sql, std::vector<std::vector<std::optional<std::string>>>& rows,
               std::string& error);

    PlainStream& Stream() { return m_stream; }
    Reader& Buffered() { return m_reader; }

private:
    bool Scram(const std::string& password, const std::string& mechanisms, std::string& forward);
    PlainStream m_stream;
    Reader m_reader;
};

// What the extended row description says about one table column.
struct ColumnInfo
{
    std::string schema, table, column;
    uint16_t flags = 0; // bit 0 NOT NULL, bit 4 auto-increment
};

// Catalog look-ups as the superuser in the session's database, each table looked up once and cached.
class Catalog
{
public:
    explicit Catalog(const Config& config) : m_config(config) {}
    // Looks up every table OID not cached yet; returns the columns of the requested tables.
    std::map<std::pair<uint32_t, int>, ColumnInfo> Columns(const std::string& database,
                                                           const std::vector<uint32_t>& tables);

private:
    const Config& m_config;
    std::mutex m_mutex;
    std::map<std::pair<std::string, uint32_t>, std::map<int, ColumnInfo>> m_cache;
};

} // namespace zfront
