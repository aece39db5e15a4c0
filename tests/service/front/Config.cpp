// Configuration of the local test front: a text file, one directive per line, "kind key=value ...".
#include "Config.h"

#include "Net.h"
#include "Util.h"

#include <fstream>
#include <sstream>

namespace zfront {

static bool ToInt(const std::string& s, int& out)
{
    if (s.empty())
        return false;
    size_t used = 0;
    try {
        out = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

bool FaultSet::Parse(const std::string& list, std::string& error)
{
    if (list.empty())
        return true;
    for (const std::string& item : Split(list, ',')) {
        if (item.empty())
            continue;
        size_t eq = item.find('=');
        std::string name = item.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        int n = 0;
        if (name == "auth_length_2001") {
            authLength2001 = true;
        } else if (name == "digest_algorithm" && ToInt(value, n)) {
            digestAlgorithm = n;
        } else if (name == "ssl_error") {
            sslError = true;
        } else if (name == "truncated_row_description") {
            truncatedRowDescription = true;
        } else if (name == "version_change") {
            // "V" or "V@N": announce V after N completed exchanges (default 1)
            std::vector<std::string> parts = Split(value.empty() ? "0" : value, '@');
            if (!ToInt(parts[0], versionChange) || versionChange < 0 ||
                (parts.size() > 1 && !ToInt(parts[1], versionChangeAfter)) || parts.size() > 2) {
                error = "bad version_change value: " + value;
                return false;
            }
        } else if (name == "startup_57p03") {
            startup57P03 = true;
        } else if (name == "close_mid_result") {
            closeMidResult = 1;
            if (!value.empty() && (!ToInt(value, closeMidResult) || closeMidResult < 0)) {
                error = "bad close_mid_result value: " + value;
                return false;
            }
        } else if (name == "oversized_command_complete") {
            oversizedCommandComplete = 40000;
            if (!value.empty() && (!ToInt(value, oversizedCommandComplete) || oversizedCommandComplete < 64)) {
                error = "bad oversized_command_complete value: " + value;
                return false;
            }
        } else {
            error = "unknown fault: " + item;
            return false;
        }
    }
    return true;
}

void FaultSet::Merge(const FaultSet& o)
{
    authLength2001 |= o.authLength2001;
    if (o.digestAlgorithm != 0)
        digestAlgorithm = o.digestAlgorithm;
    sslError |= o.sslError;
    truncatedRowDescription |= o.truncatedRowDescription;
    if (o.versionChange >= 0) {
        versionChange = o.versionChange;
        versionChangeAfter = o.versionChangeAfter;
    }
    startup57P03 |= o.startup57P03;
    if (o.closeMidResult >= 0)
        closeMidResult = o.closeMidResult;
    if (o.oversizedCommandComplete > 0)
        oversizedCommandComplete = o.oversizedCommandComplete;
}

bool FaultSet::ServerSide() const
{
    return truncatedRowDescription || versionChange >= 0 || closeMidResult >= 0 || oversizedCommandComplete > 0;
}

std::string FaultSet::Describe() const
{
    std::vector<std::string> parts;
    if (authLength2001)
        parts.push_back("auth_length_2001");
    if (digestAlgorithm)
        parts.push_back("digest_algorithm=" + std::to_string(digestAlgorithm));
    if (sslError)
        parts.push_back("ssl_error");
    if (truncatedRowDescription)
        parts.push_back("truncated_row_description");
    if (versionChange >= 0)
        parts.push_back("version_change=" + std::to_string(versionChange) + "@" + std::to_string(versionChangeAfter));
    if (startup57P03)
        parts.push_back("startup_57p03");
    if (closeMidResult >= 0)
        parts.push_back("close_mid_result=" + std::to_string(closeMidResult));
    if (oversizedCommandComplete)
        parts.push_back("oversized_command_complete=" + std::to_string(oversizedCommandComplete));
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ",") + p;
    return out;
}

namespace
{

// The key=value words of a directive, taken one by one; what is left over is unknown.
class Fields
{
public:
    bool Read(std::istringstream& words, std::string& error)
    {
        std::string word;
        while (words >> word)
        {
            size_t eq = word.find('=');
            if (eq == std::string::npos)
            {
                error = "expected key=value, got " + word;
                return false;
            }
            m_kv[word.substr(0, eq)] = word.substr(eq + 1);
        }
        return true;
    }
    std::string Take(const char* key)
    {
        auto it = m_kv.find(key);
        if (it == m_kv.end())
            return std::string();
        std::string v = it->second;
        m_kv.erase(it);
        return v;
    }
    bool TakeInt(const char* key, int& out)
    {
        std::string v = Take(key);
        return v.empty() || ToInt(v, out);
    }
    // "" when every field was taken, else the first unknown key.
    std::string Unknown() const { return m_kv.empty() ? std::string() : m_kv.begin()->first; }

private:
    std::map<std::string, std::string> m_kv;
};

bool ParseUser(Fields& f, UserConfig& u, std::string& faultError)
{
    u.name = f.Take("name");
    u.pgUser = f.Take("pg_user");
    if (u.pgUser.empty())
        u.pgUser = u.name;
    u.pgPassword = f.Take("pg_password");
    std::string request = f.Take("request");
    if (!request.empty())
        u.request = request;
    bool ok = FromHex(f.Take("salt"), u.salt) && FromHex(f.Take("verifier"), u.verifier);
    std::string tokens = f.Take("tokens");
    if (!tokens.empty())
        u.tokens = Split(tokens, ',');
    ok = ok && f.TakeInt("version", u.version);
    u.datashare = f.Take("datashare") == "on";
    ok = ok && u.faults.Parse(f.Take("faults"), faultError);
    ok = ok && (u.request == "auto" || u.request == "13" || u.request == "14" || u.request == "relay");
    return ok && !u.name.empty();
}

} // namespace

bool ParseUserLine(const std::string& fields, UserConfig& u, std::string& error)
{
    std::istringstream words(fields);
    Fields f;
    std::string faultError;
    if (!f.Read(words, error))
        return false;
    if (!ParseUser(f, u, faultError) || !f.Unknown().empty())
    {
        error = "bad user" + (faultError.empty() ? "" : " (" + faultError + ")") +
                (f.Unknown().empty() ? "" : " (unknown key " + f.Unknown() + ")");
        return false;
    }
    return true;
}

bool Config::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        Fields f;
        if (!f.Read(words, error))
        {
            error = "line " + std::to_string(lineNo) + ": " + error;
            return false;
        }
        auto take = [&](const char* key) { return f.Take(key); };
        auto takeInt = [&](const char* key, int& out) { return f.TakeInt(key, out); };
        bool ok = true;
        std::string faultError;
        if (kind == "backend") {
            backendHost = take("host");
            ok = takeInt("port", backendPort);
            socketDir = take("socket_dir");
            std::string admin = take("admin_user");
            if (!admin.empty())
                adminUser = admin;
            if (!IsLoopbackHost(backendHost)) {
                error = "the backend must be on the loopback interface";
                return false;
            }
        } else if (kind == "record") {
            recordPath = take("path");
        } else if (kind == "control") {
            controlPort = 0;
            ok = takeInt("port", controlPort);
        } else if (kind == "jwt") {
            ok = FromHex(take("key"), jwtKey);
        } else if (kind == "listener") {
            ListenerConfig l;
            l.name = take("name");
            ok = takeInt("port", l.port);
            std::string ssl = take("ssl");
            if (!ssl.empty())
                l.ssl = ssl;
            l.cert = take("cert");
            l.key = take("key");
            l.maxTls = take("max_tls");
            ok = ok && l.faults.Parse(take("faults"), faultError) && (l.ssl == "on" || l.ssl == "off") &&
                 (l.maxTls.empty() || l.maxTls == "1.2" || l.maxTls == "1.3");
            listeners.push_back(l);
        } else if (kind == "proxy") {
            ProxyConfig p;
            p.name = take("name");
            ok = takeInt("port", p.port) && takeInt("hold", p.holdSeconds);
            std::string mode = take("mode");
            if (!mode.empty())
                p.mode = mode;
            ok = ok && (p.mode == "ok" || p.mode == "split" || p.mode == "407" || p.mode == "short" ||
                        p.mode == "silent");
            proxies.push_back(p);
        } else if (kind == "user") {
            UserConfig u;
            ok = ParseUser(f, u, faultError);
            users[u.name] = u;
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown directive " + kind;
            return false;
        }
        if (!ok || !f.Unknown().empty())
        {
            error = "line " + std::to_string(lineNo) + ": bad directive" +
                    (faultError.empty() ? "" : " (" + faultError + ")") +
                    (f.Unknown().empty() ? "" : " (unknown key " + f.Unknown() + ")");
            return false;
        }
    }
    return true;
}

} // namespace zfront
