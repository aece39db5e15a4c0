// FakeBackend: a scripted server on a loopback port that the driver's real protocol client logs in to, so result
// sets, executors and engines can be tested over protocol results the test writes itself.
#pragma once

#include "libpq/support/TestConnections.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct VUDSettings;
}
} // namespace Ovrin

namespace OvrinTest
{
/// Logs every client in without a password; answers each simple query with what the script returns for its text
/// (backend messages: row descriptions, data rows, command completions, errors), then ReadyForQuery. A text sent
/// with parameters (parse, bind, describe, execute, sync of an unnamed statement) is answered the same way, its
/// description standing for the portal's ("no data" before an answer without one). "begin"
/// opens a transaction, "commit" and "rollback" close it, and the ReadyForQuery status says so. A query the
/// script answers with "" gets an empty command completion ("SET" for "set ..."). Every query text is recorded.
/// An answer to a simple query that holds a CopyInResponse or CopyBothResponse goes out up to it; the backend then
/// waits for the client's CopyFail (answered with the server's error, 57014) or CopyDone (answered with the rest of
/// the answer), skipping its CopyData, and records which came (CopyEnds). Where an answer holds FakeClose() the
/// backend closes the connection.
class FakeBackend
{
public:
    using Script = std::function<std::string(const std::string& in_sql)>;

    /// in_protocolVersion is the server_protocol_version the backend announces ("0": no extended descriptions).
    explicit FakeBackend(Script in_script, std::string in_protocolVersion = "1");
    ~FakeBackend();

    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    /// Settings of a client that connects here (no TLS, database "fakedb").
    void Apply(Ovrin::PostgreSQLODBC::VUDSettings& io_settings) const;

    /// The query texts received so far, in order (the client's own session set-up left out).
    std::vector<std::string> Queries() const;

    /// The parameter values of each text sent with parameters, in order (null for NULL); the text is in Queries.
    using Values = std::vector<std::optional<std::string>>;
    std::vector<Values> BoundValues() const;

    /// How the client ended each copy that waited for it, in order: "CopyFail: <reason>" or "CopyDone".
    std::vector<std::string> CopyEnds() const;

    /// Makes the product information that a client's start-up packet carries (once per process).
    static void EnsureProductInfo();

private:
    void Serve(int in_fd);

    Script m_script;
    std::string m_protocolVersion;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_queries;
    std::vector<Values> m_boundValues;
    std::vector<std::string> m_copyEnds;
    std::unique_ptr<LibpqTest::LoopbackServer> m_server;
};

/// Backend messages of a result: a row description of the columns (with the extended fields when in_extended:
/// the backend announced protocol version 1 or more), the rows (a null value is NULL) and "SELECT n".
struct FakeColumn
{
    std::string name;
    int typeOid;
    int typmod = -1;
    std::int16_t flags = 0; // extended: 1 NOT NULL, 0x10 auto-increment
    std::string schema = "public", table = "t", column = "c", catalog = "fakedb";
};
std::string FakeRows(const std::vector<FakeColumn>& in_columns, const std::vector<std::vector<const char*>>& in_rows,
                     bool in_extended = true);

/// An error response with the SQLSTATE and text.
std::string FakeError(const std::string& in_state, const std::string& in_text);

/// A notice with the text.
std::string FakeNotice(const std::string& in_text);

/// Where an answer holds it, the backend closes the connection (a message type no server sends).
std::string FakeClose();
} // namespace OvrinTest
