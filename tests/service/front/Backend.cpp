// The front's own connections to PostgreSQL: session log-ins as the mapped user, and catalog look-ups.
#include "Backend.h"

#include "Config.h"
#include "Util.h"

namespace zfront {

std::string RawMessage::Bytes() const { return MessageBuilder(type).Bytes(body).Done(); }

std::unique_ptr<BackendConn> BackendConn::OpenTcp(const std::string& host, int port)
{
    int fd = ConnectTcp(host, port);
    return fd < 0 ? nullptr : std::make_unique<BackendConn>(fd);
}

std::unique_ptr<BackendConn> BackendConn::OpenUnix(const std::string& dir, int port)
{
    int fd = ConnectUnix(dir + "/.s.PGSQL." + std::to_string(port));
    return fd < 0 ? nullptr : std::make_unique<BackendConn>(fd);
}

bool BackendConn::SendStartup(const Params& params)
{
    MessageBuilder m;
    m.Int32(196608);
    for (const auto& [k, v] : params)
        m.Str(k).Str(v);
    m.Byte(0);
    return m_stream.WriteAll(m.Done());
}

static std::string Failure(const std::string& text)
{
    return ErrorMessage("FATAL", "08006", "test front: " + text);
}

bool BackendConn::Authenticate(const std::string& user, const std::string& password, std::string& forward)
{
    for (;;) {
        RawMessage m;
        if (!Read(m)) {
            forward = Failure("PostgreSQL closed the connection during authentication");
            return false;
        }
        if (m.type == 'E') {
            forward = m.Bytes();
            return false;
        }
        if (m.type != 'R') {
            forward = Failure(std::string("unexpected message during authentication: ") + m.type);
            return false;
        }
        BodyReader r(reinterpret_cast<const uint8_t*>(m.body.data()), m.body.size());
        int32_t code = r.Int32();
        if (code == 0)
            return true;
        if (code == 3) {
            Send(MessageBuilder('p').Str(password).Done());
        } else if (code == 5) {
            std::string salt = r.Bytes(4);
            std::string inner = Md5Hex(password + user);
            Send(MessageBuilder('p').Str("md5" + Md5Hex(inner + salt)).Done());
        } else if (code == 10) {
            if (!Scram(password, m.body.substr(4), forward))
                return false; // AuthenticationOk or an error follows otherwise
        } else {
            forward = Failure("PostgreSQL asked for authentication method " + std::to_string(code));
            return false;
        }
    }
}

bool BackendConn::Scram(const std::string& password, const std::string& mechanisms, std::string& forward)
{
    auto fail = [&](const std::string& text) {
        forward = Failure(text);
        return false;
    };
    if (mechanisms.find(std::string("SCRAM-SHA-256\0", 14)) == std::string::npos) {
        return fail("PostgreSQL offers no SCRAM-SHA-256");
    }
    std::string clientNonce = Base64Encode(RandomBytes(18));
    std::string firstBare = "n=,r=" + clientNonce;
    std::string first = "n,," + firstBare;
    Send(MessageBuilder('p').Str("SCRAM-SHA-256").Int32(int32_t(first.size())).Bytes(first).Done());

    RawMessage m;
    if (!Read(m) || m.type != 'R' || m.body.size() < 4 || ReadU32(reinterpret_cast<const uint8_t*>(m.body.data())) != 11) {
        return fail("SCRAM exchange failed at the server-first message");
    }
    std::string serverFirst = m.body.substr(4);
    std::string nonce, saltB64;
    int iterations = 0;
    for (const std::string& attr : Split(serverFirst, ',')) {
        if (attr.rfind("r=", 0) == 0)
            nonce = attr.substr(2);
        else if (attr.rfind("s=", 0) == 0)
            saltB64 = attr.substr(2);
        else if (attr.rfind("i=", 0) == 0)
            iterations = std::atoi(attr.c_str() + 2);
    }
    std::string salt;
    if (nonce.rfind(clientNonce, 0) != 0 || !Base64Decode(saltB64, salt) || iterations < 1) {
        return fail("malformed SCRAM server-first message");
    }
    std::string salted = Pbkdf2Sha256(password, salt, iterations);
    std::string clientKey = HmacSha256(salted, "Client Key");
    std::string storedKey = Sha256(clientKey);
    std::string finalWithoutProof = "c=biws,r=" + nonce;
    std::string authMessage = firstBare + "," + serverFirst + "," + finalWithoutProof;
    std::string signature = HmacSha256(storedKey, authMessage);
    std::string proof = clientKey;
    for (size_t i = 0; i < proof.size(); ++i)
        proof[i] = char(proof[i] ^ signature[i]);
    std::string final = finalWithoutProof + ",p=" + Base64Encode(proof);
    Send(MessageBuilder('p').Bytes(final).Done());

    if (!Read(m)) {
        return fail("SCRAM exchange failed at the server-final message");
    }
    if (m.type == 'E') {
        forward = m.Bytes();
        return false;
    }
    if (m.type != 'R' || m.body.size() < 4 || ReadU32(reinterpret_cast<const uint8_t*>(m.body.data())) != 12) {
        return fail("unexpected SCRAM server-final message");
    }
    std::string serverFinal = m.body.substr(4);
    std::string expected = "v=" + Base64Encode(HmacSha256(HmacSha256(salted, "Server Key"), authMessage));
    if (!ConstantTimeEqual(serverFinal, expected)) {
        return fail("wrong SCRAM server signature");
    }
    return true;
}

bool BackendConn::ReadUntilReady(std::vector<RawMessage>& out, std::string& forward)
{
    for (;;) {
        RawMessage m;
        if (!Read(m)) {
            forward = Failure("PostgreSQL closed the connection during start-up");
            return false;
        }
        if (m.type == 'E') {
            forward = m.Bytes();
            return false;
        }
        out.push_back(m);
        if (m.type == 'Z')
            return true;
    }
}

bool BackendConn::Query(const std::string& sql, std::vector<std::vector<std::optional<std::string>>>& rows,
                        std::string& error)
{
    if (!Send(MessageBuilder('Q').Str(sql).Done())) {
        error = "send failed";
        return false;
    }
    bool failed = false;
    for (;;) {
        RawMessage m;
        if (!Read(m)) {
            error = "connection lost";
            return false;
        }
        if (m.type == 'E') {
            failed = true;
            error = "query failed";
        } else if (m.type == 'D') {
            BodyReader r(reinterpret_cast<const uint8_t*>(m.body.data()), m.body.size());
            int n = uint16_t(r.Int16());
            std::vector<std::optional<std::string>> row;
            for (int i = 0; i < n; ++i) {
                int32_t len = r.Int32();
                if (len < 0)
                    row.emplace_back();
                else
                    row.emplace_back(r.Bytes(size_t(len)));
            }
            rows.push_back(std::move(row));
        } else if (m.type == 'Z') {
            return !failed;
        }
    }
}

std::map<std::pair<uint32_t, int>, ColumnInfo> Catalog::Columns(const std::string& database,
                                                                const std::vector<uint32_t>& tables)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string missing;
    for (uint32_t oid : tables) {
        if (oid != 0 && !m_cache.count({database, oid}))
            missing += (missing.empty() ? "" : ",") + std::to_string(oid);
    }
    if (!missing.empty()) {
        // A connection per look-up: one left open would keep DROP DATABASE from working.
        auto conn = BackendConn::OpenUnix(m_config.socketDir, m_config.backendPort);
        std::string forward;
        std::vector<RawMessage> ignored;
        std::vector<std::vector<std::optional<std::string>>> rows;
        std::string error;
        std::string sql =
            "SELECT a.attrelid, a.attnum, n.nspname, c.relname, a.attname, a.attnotnull, "
            "a.attidentity <> '' OR coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid) LIKE '%nextval(%', false) "
            "FROM pg_catalog.pg_attribute a "
            "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "WHERE a.attrelid IN (" + missing + ") AND a.attnum > 0 AND NOT a.attisdropped";
        if (conn && conn->SendStartup({{"user", m_config.adminUser}, {"database", database}}) &&
            conn->Authenticate(m_config.adminUser, "", forward) && conn->ReadUntilReady(ignored, forward) &&
            conn->Query(sql, rows, error)) {
            for (auto& row : rows) {
                if (row.size() != 7 || !row[0] || !row[1])
                    continue;
                ColumnInfo info;
                info.schema = row[2].value_or("");
                info.table = row[3].value_or("");
                info.column = row[4].value_or("");
                info.flags = uint16_t((row[5].value_or("f") == "t" ? 0x0001 : 0) |
                                      (row[6].value_or("f") == "t" ? 0x0010 : 0));
                m_cache[{database, uint32_t(std::stoul(*row[0]))}][std::stoi(*row[1])] = info;
            }
            conn->Send(MessageBuilder('X').Done());
        }
        // A table not found (for example one created by a transaction still open) is asked for again next time.
    }
    std::map<std::pair<uint32_t, int>, ColumnInfo> out;
    for (uint32_t oid : tables) {
        auto it = m_cache.find({database, oid});
        if (it == m_cache.end())
            continue;
        for (const auto& [attnum, info] : it->second)
            out[{oid, attnum}] = info;
    }
    return out;
}

} // namespace zfront
