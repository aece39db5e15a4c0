// One client connection of the front: TLS and cancel requests, start-up, the service's log-ins, the relay.
#include "Front.h"
#include "Util.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <thread>

namespace zfront {

namespace {

constexpr int32_t kProtocol3 = 196608;
constexpr int32_t kSslRequest = 80877103;
constexpr int32_t kCancelRequest = 80877102;
constexpr int32_t kGssEncRequest = 80877104;
constexpr size_t kChunk = 256 * 1024;

const char* const kVendorParameters[] = {"client_protocol_version", "driver_version", "os_version",
                                         "plugin_name",             "idp_type",       "provider_name"};

bool IsVendorParameter(const std::string& name)
{
    return std::find_if(std::begin(kVendorParameters), std::end(kVendorParameters),
                        [&](const char* v) { return name == v; }) != std::end(kVendorParameters);
}

// Leading decimal integer of a text; 0 when there is none.
int LeadingInt(const std::string& s)
{
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        if (v > 1000000)
            break;
    }
    return v;
}

std::string ParameterStatus(const std::string& name, const std::string& value)
{
    return MessageBuilder('S').Str(name).Str(value).Done();
}

// "SET readonly = true|false" (also "TO", on/off, a final semicolon) becomes the PostgreSQL setting.
bool RewriteReadonly(const std::string& sql, std::string& out)
{
    if (sql.size() > 200)
        return false;
    static const std::regex re(R"(^\s*set\s+readonly\s*(=|\s+to\s+)\s*'?(true|false|on|off)'?\s*;?\s*$)",
                               std::regex::icase);
    std::smatch m;
    if (!std::regex_match(sql, m, re))
        return false;
    std::string v = Lower(m[2].str());
    out = std::string("SET default_transaction_read_only = ") + (v == "true" || v == "on" ? "on" : "off");
    return true;
}

bool JwtValid(const std::string& token, const std::string& key, const std::string& user)
{
    if (key.empty())
        return false;
    std::vector<std::string> parts = Split(token, '.');
    if (parts.size() != 3)
        return false;
    std::string headerJson, payloadJson, signature;
    if (!Base64UrlDecode(parts[0], headerJson) || !Base64UrlDecode(parts[1], payloadJson) ||
        !Base64UrlDecode(parts[2], signature))
        return false;
    std::map<std::string, std::string> header, payload;
    if (!ParseFlatJsonObject(headerJson, header) || !ParseFlatJsonObject(payloadJson, payload))
        return false;
    if (header["alg"] != "HS256")
        return false;
    if (!ConstantTimeEqual(signature, HmacSha256(key, parts[0] + "." + parts[1])))
        return false;
    if (payload["sub"] != user)
        return false;
    double now = double(std::time(nullptr));
    if (payload.count("exp") && std::strtod(payload["exp"].c_str(), nullptr) <= now)
        return false;
    if (payload.count("nbf") && std::strtod(payload["nbf"].c_str(), nullptr) > now)
        return false;
    return true;
}

// What a relay does with one message, decided when its type and length word are in.
struct RelayStep
{
    std::string before; // sent ahead of the message
    bool stop = false;  // pass stopAfter bytes of the message (those that are in), then end the relay
    size_t stopAfter = 0;
    bool whole = false; // wait for the whole message and offer it to the rewriter
};

// Relays the messages of `in` to `out`, the bytes of `leftover` first. Without anything to rewrite the bytes go on in
// large chunks; message boundaries are tracked from the length words. decide(type, total length) gives each message's
// step (it is asked again about a message it wants whole once more of it is in); rewrite(type, message, total length)
// gives what goes on instead of a whole message, or nothing to pass it on unchanged. With growForWhole the buffer
// grows to hold a whole message larger than it. Ends when a side ends or a write fails, at a length word below 4 (which
// PostgreSQL never sends), or where a step stops it.
template <typename Decide, typename Rewrite>
void RelayMessages(Stream& in, Stream& out, const std::string& leftover, size_t bufferSize, bool growForWhole,
                   Decide&& decide, Rewrite&& rewrite)
{
    std::vector<uint8_t> buf(std::max(bufferSize, leftover.size() + kChunk));
    std::memcpy(buf.data(), leftover.data(), leftover.size());
    size_t len = leftover.size();
    size_t skip = 0; // bytes of a message already passed on that are still to come
    for (;;)
    {
        size_t pos = 0, from = 0, need = 0;
        auto flush = [&](size_t upTo)
        {
            bool ok = upTo <= from || out.WriteAll(buf.data() + from, upTo - from);
            from = upTo;
            return ok;
        };
        for (;;)
        {
            if (skip)
            {
                size_t n = std::min(skip, len - pos);
                pos += n;
                skip -= n;
                if (skip)
                    break;
            }
            if (len - pos < 5)
                break;
            uint8_t type = buf[pos];
            uint32_t length = ReadU32(&buf[pos + 1]);
            if (length < 4)
            {
                flush(pos);
                return;
            }
            size_t total = 1 + size_t(length);
            RelayStep step = decide(type, total);
            if (!step.before.empty() && (!flush(pos) || !out.WriteAll(step.before)))
                return;
            if (step.stop)
            {
                flush(pos + std::min(step.stopAfter, len - pos));
                return;
            }
            if (step.whole)
            {
                if (len - pos < total)
                {
                    need = total;
                    break;
                }
                std::optional<std::string> replaced = rewrite(type, &buf[pos], total);
                if (replaced)
                {
                    if (!flush(pos) || !out.WriteAll(*replaced))
                        return;
                    pos += total;
                    from = pos;
                    continue;
                }
            }
            if (len - pos >= total)
            {
                pos += total;
            }
            else
            {
                skip = total - (len - pos);
                pos = len;
            }
        }
        if (!flush(pos))
            return;
        std::memmove(buf.data(), buf.data() + pos, len - pos);
        len -= pos;
        if (growForWhole && need + kChunk > buf.size())
            buf.resize(need + kChunk);
        ssize_t n = in.Read(buf.data() + len, buf.size() - len);
        if (n <= 0)
            return;
        len += size_t(n);
    }
}

class Session
{
public:
    Session(Front& front, const ListenerConfig& listener, int fd)
        : m_front(front), m_listener(listener), m_id(front.NextId())
    {
        m_client = std::make_unique<PlainStream>(fd);
        m_reader = std::make_unique<Reader>(*m_client);
    }
    void Run();

private:
    bool ReadStartup();
    void RelayCancel(int32_t pid, int32_t key);
    void RecordStartup();
    bool AuthenticateDigest();
    bool AuthenticateToken();
    bool RelayAuthentication();
    void Fail(const std::string& sqlstate, const std::string& text)
    {
        m_client->WriteAll(ErrorMessage("FATAL", sqlstate, text));
    }
    void WaitForClose(); // lets the client read what was sent before the socket goes away
    void RelayServerToClient(const std::string& leftover);
    void RelayClientToServer(const std::string& leftover);
    std::string RewriteRowDescription(const uint8_t* body, size_t n);

    Front& m_front;
    const ListenerConfig& m_listener;
    uint64_t m_id;
    std::unique_ptr<Stream> m_client;
    std::unique_ptr<Reader> m_reader;
    bool m_tls = false;
    Params m_params;
    std::string m_user, m_database;
    std::optional<UserConfig> m_userCopy; // the user as the front knew it when the session began
    const UserConfig* m_userConfig = nullptr;
    FaultSet m_faults;
    int m_version = 0;
    std::unique_ptr<BackendConn> m_backend;
};

void Session::WaitForClose()
{
    SetReceiveTimeout(m_client->Fd(), 10);
    char tmp[4096];
    while (m_client->Read(tmp, sizeof tmp) > 0) {
    }
}

bool Session::ReadStartup()
{
    for (;;) {
        std::string head, rest;
        if (!m_reader->ReadExact(8, head))
            return false;
        const uint8_t* h = reinterpret_cast<const uint8_t*>(head.data());
        uint32_t len = ReadU32(h);
        int32_t code = int32_t(ReadU32(h + 4));
        if (len < 8 || len > 10000 || !m_reader->ReadExact(len - 8, rest))
            return false;
        if (code == kSslRequest) {
            if (m_tls)
                return false;
            if (m_faults.sslError) {
                Fail("08P01", "the test front refuses the SSL negotiation");
                WaitForClose();
                return false;
            }
            if (m_listener.ssl != "on" || !m_listener.ctx) {
                if (!m_client->WriteAll("N", 1))
                    return false;
                continue;
            }
            if (!m_reader->TakeBuffered().empty()) // unencrypted bytes behind the request
                return false;
            if (!m_client->WriteAll("S", 1))
                return false;
            int fd = m_client->Release();
            auto tls = std::make_unique<TlsStream>(fd, m_listener.ctx);
            std::string error;
            if (!tls->Handshake(error))
                return false;
            m_client = std::move(tls);
            m_reader = std::make_unique<Reader>(*m_client);
            m_tls = true;
            continue;
        }
        if (code == kGssEncRequest) {
            if (!m_client->WriteAll("N", 1))
                return false;
            continue;
        }
        if (code == kCancelRequest && len == 16) {
            const uint8_t* r = reinterpret_cast<const uint8_t*>(rest.data());
            RelayCancel(int32_t(ReadU32(r)), int32_t(ReadU32(r + 4)));
            return false;
        }
        if (code != kProtocol3) {
            Fail("0A000", "unsupported frontend protocol " + std::to_string(code >> 16) + "." +
                              std::to_string(code & 0xFFFF));
            return false;
        }
        BodyReader r(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
        for (;;) {
            std::string name = r.Str();
            if (!r.Ok() || name.empty())
                break;
            std::string value = r.Str();
            if (!r.Ok())
                break;
            m_params.emplace_back(name, value);
        }
        if (!r.Ok() || r.Left() != 0) {
            Fail("08P01", "invalid start-up packet layout");
            return false;
        }
        return true;
    }
}

void Session::RelayCancel(int32_t pid, int32_t key)
{
    m_front.Record("{\"kind\":\"cancel\",\"id\":" + std::to_string(m_id) + ",\"listener\":" +
                   JsonEscape(m_listener.name) + ",\"pid\":" + std::to_string(pid) + "}");
    auto conn = BackendConn::OpenTcp(m_front.config.backendHost, m_front.config.backendPort);
    if (!conn)
        return;
    conn->Send(MessageBuilder().Int32(kCancelRequest).Int32(pid).Int32(key).Done());
    SetReceiveTimeout(conn->Stream().Fd(), 10);
    char c;
    conn->Stream().Read(&c, 1); // PostgreSQL closes once it has handled the request
}

void Session::RecordStartup()
{
    std::string params;
    for (const auto& [k, v] : m_params)
        params += (params.empty() ? "" : ",") + JsonEscape(k) + ":" + JsonEscape(v);
    m_front.Record("{\"kind\":\"startup\",\"id\":" + std::to_string(m_id) + ",\"listener\":" +
                   JsonEscape(m_listener.name) + ",\"tls\":" + (m_tls ? "true" : "false") + ",\"params\":{" + params +
                   "},\"faults\":" + JsonEscape(m_faults.Describe()) + "}");
}

bool Session::AuthenticateDigest()
{
    if (m_faults.authLength2001) {
        MessageBuilder m('R');
        m.Int32(13);
        std::string filler(2001 - 8, '\0');
        m.Bytes(filler);
        m_client->WriteAll(m.Done());
        WaitForClose();
        return false;
    }
    const UserConfig& u = *m_userConfig;
    if (u.verifier.size() != 32) {
        Fail("28000", "user \"" + m_user + "\" has no digest verifier");
        return false;
    }
    std::string serverNonce = RandomBytes(16);
    MessageBuilder m('R');
    m.Int32(13).Int32(m_faults.digestAlgorithm).Int32(int32_t(u.salt.size())).Bytes(u.salt);
    m.Int32(int32_t(serverNonce.size())).Bytes(serverNonce);
    if (!m_client->WriteAll(m.Done()))
        return false;
    char type;
    std::string body;
    if (!m_reader->ReadMessage(type, body, 1000))
        return false; // a client that cannot answer request 13 just goes away
    BodyReader r(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    int32_t digestLength = type == 'd' ? r.Int32() : -1;
    std::string digest = digestLength == 32 ? r.Bytes(32) : std::string();
    int32_t nonceLength = r.Int32();
    std::string clientNonce = nonceLength >= 0 && nonceLength <= 256 ? r.Bytes(size_t(nonceLength)) : std::string();
    bool wellFormed = type == 'd' && digestLength == 32 && nonceLength >= 0 && r.Ok() && r.Left() == 0;
    std::string expected = Sha256(u.verifier + serverNonce + clientNonce);
    if (!wellFormed || m_faults.digestAlgorithm != 0 || !ConstantTimeEqual(digest, expected)) {
        Fail("28P01", "password authentication failed for user \"" + m_user + "\"");
        return false;
    }
    return true;
}

bool Session::AuthenticateToken()
{
    if (m_faults.authLength2001) {
        MessageBuilder m('R');
        m.Int32(14);
        m.Bytes(std::string(2001 - 8, '\0'));
        m_client->WriteAll(m.Done());
        WaitForClose();
        return false;
    }
    if (!m_client->WriteAll(MessageBuilder('R').Int32(14).Done()))
        return false;
    char type;
    std::string body;
    if (!m_reader->ReadMessage(type, body, 64 * 1024))
        return false;
    bool ok = false;
    if (type == 'i' && !body.empty() && body.back() == '\0' && body.find('\0') == body.size() - 1) {
        std::string token = body.substr(0, body.size() - 1);
        for (const std::string& t : m_userConfig->tokens)
            ok |= ConstantTimeEqual(token, t);
        ok = ok || JwtValid(token, m_front.config.jwtKey, m_user);
    }
    if (!ok) {
        Fail("28P01", "token authentication failed for user \"" + m_user + "\"");
        return false;
    }
    return true;
}

bool Session::RelayAuthentication()
{
    for (;;) {
        RawMessage m;
        if (!m_backend->Read(m))
            return false;
        if (m.type == 'E') {
            m_client->WriteAll(m.Bytes());
            return false;
        }
        if (m.type != 'R' || m.body.size() < 4) {
            Fail("08P01", "unexpected message from PostgreSQL during authentication");
            return false;
        }
        int32_t code = int32_t(ReadU32(reinterpret_cast<const uint8_t*>(m.body.data())));
        if (code == 0)
            return true;
        if (!m_client->WriteAll(m.Bytes()))
            return false;
        if (code == 3 || code == 5 || code == 10 || code == 11) {
            char type;
            std::string body;
            if (!m_reader->ReadMessage(type, body, 10000) || type != 'p')
                return false;
            if (!m_backend->Send(MessageBuilder('p').Bytes(body).Done()))
                return false;
        }
    }
}

void Session::Run()
{
    SetReceiveTimeout(m_client->Fd(), 60);
    m_faults = m_listener.faults;
    if (!ReadStartup())
        return;
    for (const auto& [k, v] : m_params) {
        if (k == "user")
            m_user = v;
        else if (k == "database")
            m_database = v;
    }
    if (m_database.empty())
        m_database = m_user;
    m_userCopy = m_front.FindUser(m_user);
    if (m_userCopy)
    {
        m_userConfig = &*m_userCopy;
        m_faults.Merge(m_userConfig->faults);
    }
    m_faults.Merge(m_front.TakeArmed(m_user));
    RecordStartup();
    if (!m_userConfig) {
        Fail("28000", "role \"" + m_user + "\" is not known to the service");
        return;
    }
    if (m_faults.startup57P03) {
        Fail("57P03", "the database system is starting up");
        WaitForClose();
        return;
    }

    std::string clientVersion, idpType;
    Params backendParams = {{"user", m_userConfig->pgUser}, {"database", m_database}};
    for (const auto& [k, v] : m_params) {
        if (k == "user" || k == "database")
            continue;
        if (k == "client_protocol_version")
            clientVersion = v;
        if (k == "idp_type")
            idpType = v;
        backendParams.emplace_back(IsVendorParameter(k) ? "zelvane." + k : k, v);
    }
    m_version = m_userConfig->version >= 0 ? m_userConfig->version : std::min(LeadingInt(clientVersion), 2);

    std::string request = m_userConfig->request;
    if (request == "auto")
        request = idpType.empty() ? "13" : "14";
    if (request == "13" && !AuthenticateDigest())
        return;
    if (request == "14" && !AuthenticateToken())
        return;

    m_backend = BackendConn::OpenTcp(m_front.config.backendHost, m_front.config.backendPort);
    if (!m_backend || !m_backend->SendStartup(backendParams)) {
        Fail("08006", "the test front cannot reach PostgreSQL");
        return;
    }
    std::string forward;
    if (request == "relay") {
        if (!RelayAuthentication())
            return;
    } else if (!m_backend->Authenticate(m_userConfig->pgUser, m_userConfig->pgPassword, forward)) {
        m_client->WriteAll(forward);
        return;
    }
    std::vector<RawMessage> startup;
    if (!m_backend->ReadUntilReady(startup, forward)) {
        m_client->WriteAll(forward);
        return;
    }
    std::string out = MessageBuilder('R').Int32(0).Done();
    for (const RawMessage& m : startup) {
        if (m.type == 'Z') {
            out += ParameterStatus("server_protocol_version", std::to_string(m_version));
            if (m_userConfig->datashare)
                out += ParameterStatus("datashare_enabled", "on");
        }
        out += m.Bytes();
    }
    if (!m_client->WriteAll(out))
        return;
    SetReceiveTimeout(m_client->Fd(), 0);

    std::string clientLeftover = m_reader->TakeBuffered();
    std::thread upstream([this, clientLeftover] {
        RelayClientToServer(clientLeftover);
        m_backend->Stream().Shutdown();
        m_client->Shutdown();
    });
    RelayServerToClient(m_backend->Buffered().TakeBuffered());
    m_client->Shutdown();
    m_backend->Stream().Shutdown();
    upstream.join();
}

std::string Session::RewriteRowDescription(const uint8_t* body, size_t n)
{
    struct Column
    {
        std::string name;
        int32_t table, type, modifier;
        int16_t number, length, format;
    };
    BodyReader r(body, n);
    int count = uint16_t(r.Int16());
    std::vector<Column> columns;
    std::set<uint32_t> tables;
    for (int i = 0; i < count && r.Ok(); ++i) {
        Column c;
        c.name = r.Str();
        c.table = r.Int32();
        c.number = r.Int16();
        c.type = r.Int32();
        c.length = r.Int16();
        c.modifier = r.Int32();
        c.format = r.Int16();
        columns.push_back(c);
        if (c.table != 0)
            tables.insert(uint32_t(c.table));
    }
    if (!r.Ok() || r.Left() != 0) // not a description this front understands: pass it on untouched
        return MessageBuilder('T').Bytes(body, n).Done();
    auto info = m_front.catalog.Columns(m_database, std::vector<uint32_t>(tables.begin(), tables.end()));
    MessageBuilder m('T');
    m.Int16(int16_t(count));
    for (const Column& c : columns) {
        m.Str(c.name).Int32(c.table).Int16(c.number).Int32(c.type).Int16(c.length).Int32(c.modifier).Int16(c.format);
        auto it = c.table != 0 ? info.find({uint32_t(c.table), c.number}) : info.end();
        if (it != info.end())
            m.Str(it->second.schema).Str(it->second.table).Str(it->second.column).Str(m_database).Int16(
                int16_t(it->second.flags));
        else
            m.Str("").Str("").Str("").Str("").Int16(0);
    }
    std::string out = m.Done();
    if (m_faults.truncatedRowDescription && count > 0) {
        out.resize(out.size() - 2); // the last column's flag word goes missing
        out = MessageBuilder('T').Bytes(out.data() + 5, out.size() - 5).Done();
    }
    return out;
}

// Server to client: the bytes go straight through unless something is to be rewritten (the extended RowDescription,
// the faults); then RowDescription (and faulted messages) are read whole.
void Session::RelayServerToClient(const std::string& leftover)
{
    Stream& server = m_backend->Stream();
    if (m_version < 1 && !m_faults.ServerSide()) {
        std::vector<uint8_t> buf(std::max(2 * kChunk, leftover.size() + kChunk));
        std::memcpy(buf.data(), leftover.data(), leftover.size());
        size_t len = leftover.size();
        for (;;) {
            if (len && !m_client->WriteAll(buf.data(), len))
                return;
            ssize_t n = server.Read(buf.data(), buf.size());
            if (n <= 0)
                return;
            len = size_t(n);
        }
    }

    int exchanges = 0;    // ReadyForQuery messages seen
    int rowsInResult = 0; // DataRows since the last RowDescription
    int pendingVersion = m_faults.versionChange >= 0 && m_faults.versionChangeAfter == 0 ? m_faults.versionChange : -1;
    auto decide = [&](uint8_t type, size_t total)
    {
        RelayStep step;
        if (pendingVersion >= 0)
        {
            step.before = ParameterStatus("server_protocol_version", std::to_string(pendingVersion));
            m_version = pendingVersion;
            pendingVersion = -1;
        }
        if (type == 'T')
            rowsInResult = 0;
        if (type == 'D' && m_faults.closeMidResult >= 0)
        {
            if (rowsInResult >= m_faults.closeMidResult)
            {
                step.stop = true; // half a row, then the connection is gone
                step.stopAfter = total / 2;
                return step;
            }
            ++rowsInResult;
        }
        step.whole = (type == 'T' && m_version >= 1) || (type == 'C' && m_faults.oversizedCommandComplete > 0);
        if (!step.whole && type == 'Z' && ++exchanges == m_faults.versionChangeAfter && m_faults.versionChange >= 0)
            pendingVersion = m_faults.versionChange;
        return step;
    };
    auto rewrite = [&](uint8_t type, const uint8_t* message, size_t total) -> std::optional<std::string>
    {
        if (type == 'T')
            return RewriteRowDescription(message + 5, total - 5);
        std::string tag(reinterpret_cast<const char*>(message + 5), total - 6);
        tag.resize(size_t(m_faults.oversizedCommandComplete) - 5, ' ');
        return MessageBuilder('C').Str(tag).Done();
    };
    RelayMessages(server, *m_client, leftover, 2 * kChunk, true, decide, rewrite);
}

// Client to server: passed on as it comes, except the service's own "SET readonly" statement.
void Session::RelayClientToServer(const std::string& leftover)
{
    constexpr size_t kLongestRewritten = 4096;
    auto decide = [&](uint8_t type, size_t total)
    {
        RelayStep step;
        step.whole = (type == 'Q' || type == 'P') && total <= kLongestRewritten;
        return step;
    };
    auto rewrite = [&](uint8_t type, const uint8_t* message, size_t total) -> std::optional<std::string>
    {
        BodyReader r(message + 5, total - 5);
        std::string name = type == 'P' ? r.Str() : std::string();
        std::string sql = r.Str();
        std::string replaced;
        if (!r.Ok() || !RewriteReadonly(sql, replaced))
            return std::nullopt;
        MessageBuilder m{char(type)};
        if (type == 'P')
            m.Str(name);
        m.Str(replaced).Bytes(message + 5 + r.Pos(), total - 5 - r.Pos());
        return m.Done();
    };
    RelayMessages(*m_client, m_backend->Stream(), leftover, kChunk, false, decide, rewrite);
}

} // namespace

void RunSession(Front& front, const ListenerConfig& listener, int fd)
{
    Session s(front, listener, fd);
    s.Run();
}

} // namespace zfront
