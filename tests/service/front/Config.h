// Configuration of the local test front: backend, listeners, proxies, users and fault switches.
//
// The file has one directive per line, "kind key=value ...", values without blanks, '#' starts a comment:
//   backend host=127.0.0.1 port=5432 socket_dir=DIR admin_user=postgres
//   record path=FILE                      JSON lines: start-up packets, proxy requests, cancel requests
//   control port=0                        "ping", "arm USER|* FAULTS [COUNT]", "clear", "user FIELDS" (the fields
//                                         of a user line: adds the user or replaces the one of that name); 0 = a free
//                                         port
//   jwt key=HEX                           HS256 key of the tokens of request 14
//   listener name=N port=0 ssl=on|off cert=FILE key=FILE faults=LIST max_tls=1.2|1.3
//   proxy name=N port=0 mode=ok|split|407|short|silent hold=SECONDS
//   user name=N pg_user=ROLE pg_password=P request=auto|13|14|relay salt=HEX verifier=HEX tokens=T1,T2
//        version=-1|N datashare=on faults=LIST
// Fault list items: auth_length_2001, digest_algorithm=N, ssl_error, truncated_row_description,
// version_change=V[@N], startup_57p03, close_mid_result[=ROWS], oversized_command_complete[=LENGTH].
#pragma once

#include <map>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace zfront {

// Fault switches. Each is off by default; sets merge (a switch that is on wins).
struct FaultSet
{
    bool authLength2001 = false;          // the authentication request carries length word 2001
    int digestAlgorithm = 0;              // algorithm announced in request 13 (0 is the working one)
    bool sslError = false;                // 'E' instead of 'S'/'N' to the SSLRequest
    bool truncatedRowDescription = false; // the extended RowDescription loses its last flag word
    int versionChange = -1;               // announce this server_protocol_version mid-session; -1 off
    int versionChangeAfter = 1;           // ... after this many completed exchanges (ReadyForQuery)
    bool startup57P03 = false;            // answer the start-up packet with SQLSTATE 57P03
    int closeMidResult = -1;              // cut the connection after this many DataRows of a result; -1 off
    int oversizedCommandComplete = 0;     // replace CommandComplete by one with this length word; 0 off

    bool Parse(const std::string& list, std::string& error); // "name[=value],..."
    void Merge(const FaultSet& other);
    bool ServerSide() const; // needs the server-to-client relay to walk messages
    std::string Describe() const;
};

struct UserConfig
{
    std::string name;
    std::string pgUser;              // PostgreSQL role the front logs in as
    std::string pgPassword;          // its password (any method PostgreSQL asks for)
    std::string request = "auto";    // auto (13, or 14 when idp_type is sent), 13, 14, relay
    std::string salt;                // request 13: salt bytes
    std::string verifier;            // request 13: SHA-256(password || salt)
    std::vector<std::string> tokens; // request 14: accepted literal tokens
    int version = -1;                // forced server_protocol_version; -1 = min(client's, 2)
    bool datashare = false;          // add ParameterStatus datashare_enabled = on
    FaultSet faults;
};

struct ListenerConfig
{
    std::string name;
    int port = 0;
    std::string ssl = "on"; // on: 'S' and TLS; off: 'N'
    std::string cert, key;
    std::string maxTls; // highest TLS version offered ("1.2" or "1.3"); empty: OpenSSL's highest
    FaultSet faults;
    int fd = -1;
    SSL_CTX* ctx = nullptr;
};

struct ProxyConfig
{
    std::string name;
    int port = 0;
    std::string mode = "ok"; // ok, split, 407, short, silent
    int holdSeconds = 60;    // how long "silent" keeps the connection open
    int fd = -1;
};

struct Config
{
    std::string backendHost = "127.0.0.1";
    int backendPort = 5432;
    std::string socketDir;  // PostgreSQL's Unix-socket directory, for catalog look-ups
    std::string adminUser = "postgres";
    std::string recordPath; // JSON lines: start-up packets, proxy requests, cancels
    int controlPort = -1;   // -1: no control port
    int controlFd = -1;
    std::string jwtKey;     // HS256 key for request 14 tokens; empty: JWTs are refused
    std::vector<ListenerConfig> listeners;
    std::vector<ProxyConfig> proxies;
    std::map<std::string, UserConfig> users;

    bool Load(const std::string& path, std::string& error);
};

// Reads the fields of a user line ("name=N pg_user=ROLE ...", what follows the word "user") into u; false with the
// reason when a field is malformed, unknown or missing.
bool ParseUserLine(const std::string& fields, UserConfig& u, std::string& error);

} // namespace zfront
