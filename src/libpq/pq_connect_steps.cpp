// Steps of the connection state machine: message prefixes, socket options, the peer check and the start-up
// packet.
#include "libpq/pq_connect_steps.h"

#include "libpq/pq_int.h"
#include "libpq/pq_port.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

namespace
{
void addPair(char* packet, int& len, const char* name, const char* value)
{
    if (value == nullptr || value[0] == '\0')
        return;
    size_t nlen = strlen(name) + 1, vlen = strlen(value) + 1;
    if (packet != nullptr)
    {
        memcpy(packet + len, name, nlen);
        memcpy(packet + len + nlen, value, vlen);
    }
    len += static_cast<int>(nlen + vlen);
}

// 1 when keep-alives are wanted, 0 when switched off, -1 when the option is not an integer.
int useKeepalives(pg_conn* conn)
{
    if (conn->keepalives == nullptr)
        return 1;
    int val;
    if (!parse_int_param(conn->keepalives, &val, conn, "keepalives"))
        return -1;
    return val != 0 ? 1 : 0;
}

bool setKeepaliveOption(pg_conn* conn, const char* value, const char* keyword, int optname, const char* optlabel)
{
    if (value == nullptr)
        return true;
    int v;
    if (!parse_int_param(value, &v, conn, keyword))
        return false;
    if (v < 0)
        v = 0;
    if (setsockopt(conn->sock, IPPROTO_TCP, optname, &v, sizeof(v)) < 0)
    {
        char sebuf[256];
        appendPQExpBuffer(&conn->errorMessage, "%s(%s) failed: %s\n", "setsockopt", optlabel,
                          pg_strerror_r(errno, sebuf, sizeof(sebuf)));
        return false;
    }
    return true;
}

// The user time-out is only checked as an integer.
bool setTCPUserTimeout(pg_conn* conn)
{
    if (conn->tcp_user_timeout == nullptr)
        return true;
    int timeout;
    return parse_int_param(conn->tcp_user_timeout, &timeout, conn, "tcp_user_timeout");
}

} // namespace

void appendSystemError(pg_conn* conn, const char* fmt, int errorno)
{
    char sebuf[256];
    appendPQExpBuffer(&conn->errorMessage, fmt, pg_strerror_r(errorno, sebuf, sizeof(sebuf)));
}

void getHostaddr(const pg_conn* conn, char* host_addr, int host_addr_len)
{
    const struct sockaddr_storage* addr = &conn->raddr.addr;
    host_addr[0] = '\0';
    if (addr->ss_family == AF_INET)
    {
        if (pg_inet_net_ntop(AF_INET, &reinterpret_cast<const struct sockaddr_in*>(addr)->sin_addr.s_addr, 32,
                             host_addr, static_cast<size_t>(host_addr_len)) == nullptr)
            host_addr[0] = '\0';
    }
    else if (addr->ss_family == AF_INET6)
    {
        if (pg_inet_net_ntop(AF_INET6, &reinterpret_cast<const struct sockaddr_in6*>(addr)->sin6_addr.s6_addr, 128,
                             host_addr, static_cast<size_t>(host_addr_len)) == nullptr)
            host_addr[0] = '\0';
    }
}

// The prefix naming the server of this attempt; the attempt's failure text follows it.
void emitHostIdentityInfo(pg_conn* conn, const char* host_addr)
{
    if (conn->raddr.addr.ss_family == AF_UNIX)
    {
        char service[NI_MAXHOST];
        pg_getnameinfo_all(reinterpret_cast<const struct sockaddr*>(&conn->raddr.addr),
                           static_cast<int>(conn->raddr.salen), nullptr, 0, service, sizeof(service), NI_NUMERICSERV);
        appendPQExpBuffer(&conn->errorMessage, "connection to server on socket \"%s\" failed: ", service);
        return;
    }
    const pg_conn_host* ch = &conn->connhost[conn->whichhost];
    const char* displayed_host = ch->type == CHT_HOST_ADDRESS ? ch->hostaddr : ch->host;
    const char* displayed_port = (ch->port != nullptr && ch->port[0] != '\0') ? ch->port : DEF_PGPORT_STR;
    if (ch->type != CHT_HOST_ADDRESS && host_addr[0] != '\0' && strcmp(displayed_host, host_addr) != 0)
        appendPQExpBuffer(&conn->errorMessage, "connection to server at \"%s\" (%s), port %s failed: ", displayed_host,
                          host_addr, displayed_port);
    else
        appendPQExpBuffer(&conn->errorMessage, "connection to server at \"%s\", port %s failed: ", displayed_host,
                          displayed_port);
}

// The lines after a failed connect: the system's text (none when no system call failed) and a hint.
void connectFailureMessage(pg_conn* conn, int errorno)
{
    if (errorno != 0)
        appendSystemError(conn, "%s\n", errorno);
    else
        appendPQExpBufferChar(&conn->errorMessage, '\n');
    if (conn->raddr.addr.ss_family == AF_UNIX)
        appendPQExpBufferStr(&conn->errorMessage,
                             "\tIs the server running locally and accepting connections on that socket?\n");
    else
        appendPQExpBufferStr(&conn->errorMessage,
                             "\tIs the server running on that host and accepting TCP/IP connections?\n");
}

bool connectNoDelay(pg_conn* conn)
{
    int on = 1;
    if (setsockopt(conn->sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) < 0)
    {
        appendSystemError(conn, "could not set socket to TCP no delay mode: %s\n", errno);
        return false;
    }
    return true;
}

bool setupKeepalives(pg_conn* conn)
{
    int usekeepalives = useKeepalives(conn);
    if (usekeepalives < 0)
        return false;
    if (usekeepalives == 0)
        return true;
    int on = 1;
    if (setsockopt(conn->sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) < 0)
    {
        char sebuf[256];
        appendPQExpBuffer(&conn->errorMessage, "%s(%s) failed: %s\n", "setsockopt", "SO_KEEPALIVE",
                          pg_strerror_r(errno, sebuf, sizeof(sebuf)));
        return false;
    }
    return setKeepaliveOption(conn, conn->keepalives_idle, "keepalives_idle", TCP_KEEPIDLE, "TCP_KEEPIDLE") &&
           setKeepaliveOption(conn, conn->keepalives_interval, "keepalives_interval", TCP_KEEPINTVL,
                              "TCP_KEEPINTVL") &&
           setKeepaliveOption(conn, conn->keepalives_count, "keepalives_count", TCP_KEEPCNT, "TCP_KEEPCNT") &&
           setTCPUserTimeout(conn);
}

bool checkRequirePeer(pg_conn* conn)
{
    struct ucred peercred;
    socklen_t so_len = sizeof(peercred);
    if (getsockopt(conn->sock, SOL_SOCKET, SO_PEERCRED, &peercred, &so_len) != 0 || so_len != sizeof(peercred))
    {
        appendSystemError(conn, "could not get peer credentials: %s\n", errno);
        return false;
    }
    char pwdbuf[1024];
    struct passwd pass_buf;
    struct passwd* pass = nullptr;
    int passerr = pqGetpwuid(peercred.uid, &pass_buf, pwdbuf, sizeof(pwdbuf), &pass);
    if (pass == nullptr)
    {
        if (passerr != 0)
        {
            char sebuf[256];
            appendPQExpBuffer(&conn->errorMessage, "could not look up local user ID %d: %s\n",
                              static_cast<int>(peercred.uid), pg_strerror_r(passerr, sebuf, sizeof(sebuf)));
        }
        else
            appendPQExpBuffer(&conn->errorMessage, "local user with ID %d does not exist\n",
                              static_cast<int>(peercred.uid));
        return false;
    }
    if (strcmp(pass->pw_name, conn->requirepeer) != 0)
    {
        appendPQExpBuffer(&conn->errorMessage, "requirepeer specifies \"%s\", but actual peer user name is \"%s\"\n",
                          conn->requirepeer, pass->pw_name);
        return false;
    }
    return true;
}

// Fills the start-up packet after its length word, or only measures it when `packet` is null.
int buildStartupPacket(const pg_conn* conn, char* packet)
{
    int len = 0;
    if (packet != nullptr)
    {
        uint32_t pv = htonl(static_cast<uint32_t>(conn->pversion));
        memcpy(packet, &pv, 4);
    }
    len += 4;
    addPair(packet, len, "user", conn->user);
    addPair(packet, len, "database", conn->dbname);
    addPair(packet, len, "replication", conn->replication);
    addPair(packet, len, "options", conn->options);
    addPair(packet, len, "client_protocol_version", conn->client_protocol_version);
    addPair(packet, len, "driver_version", conn->driver_version);
    addPair(packet, len, "os_version", conn->os_version);
    addPair(packet, len, "plugin_name", conn->plugin_name);
    addPair(packet, len, "idp_type", conn->idp_type);
    addPair(packet, len, "provider_name", conn->provider_name);
    if (conn->send_appname)
    {
        const char* appname = (conn->application_name != nullptr && conn->application_name[0] != '\0')
                                  ? conn->application_name
                                  : conn->fallback_application_name;
        addPair(packet, len, "application_name", appname);
    }
    addPair(packet, len, "client_encoding", conn->client_encoding);
    static const struct
    {
        const char* envName;
        const char* pgName;
    } ENV_OPTIONS[] = {{"PGDATESTYLE", "datestyle"}, {"PGTZ", "timezone"}, {"PGGEQO", "geqo"}};
    for (const auto& e : ENV_OPTIONS)
    {
        const char* val = getenv(e.envName);
        if (val != nullptr && pg_strcasecmp(val, "default") != 0)
            addPair(packet, len, e.pgName, val);
    }
    if (packet != nullptr)
        packet[len] = '\0';
    return len + 1;
}

void pgpassfileWarning(pg_conn* conn)
{
    if (conn->password_needed && conn->connhost[conn->whichhost].password != nullptr && conn->result != nullptr)
    {
        const char* sqlstate = PQresultErrorField(conn->result, PG_DIAG_SQLSTATE);
        if (sqlstate != nullptr && strcmp(sqlstate, "28P01") == 0)
            appendPQExpBuffer(&conn->errorMessage, "password retrieved from file \"%s\"\n", conn->passfile);
    }
}
