// The HTTP CONNECT tunnel that puts a proxy in front of server connections and cancel requests.
#pragma once

#include "libpq/pq_expbuffer.h"

#include <sys/socket.h>
#include <time.h>

struct pg_conn;

// What the HTTP CONNECT tunnel asks the proxy for.
struct PqProxyRequest
{
    const char* host;        // server host (or address) named in the request
    const char* port;        // server port named in the request
    const char* authtype;    // scheme of the Proxy-Authorization header
    const char* credentials; // no header when empty
    int timeoutSecs;         // limit of the proxy connect and of the reply wait; 0 = none
    time_t deadline = -1;    // when not -1: no wait of the tunnel lasts beyond it (whole seconds)
};

// Connects the non-blocking socket to the address by the deadline (-1: none): 0, or -1 with errno set (ETIMEDOUT
// when the deadline passed first).
int pqConnectByDeadline(int sock, const struct sockaddr* addr, socklen_t len, time_t deadline);
// Whether the connection goes through a proxy.
bool pqUsesProxy(const pg_conn* conn);
// The tunnel request for the host entry in use of the connection (texts point into the connection).
void pqProxyRequestFor(const pg_conn* conn, PqProxyRequest* request);
// Connects `sock` to the proxy and sets up the tunnel. 0 on success; -1 with the reason appended to `errorMessage`
// and *sysErrno the system error behind it (0 when the proxy's answer was the problem).
int pqProxyTunnel(int sock, const struct sockaddr* proxyAddr, socklen_t proxyAddrLen, const PqProxyRequest& request,
                  PQExpBuffer errorMessage, int* sysErrno);
// Connects the connection's socket to its server, through the tunnel when a proxy is set; connect's result.
int connect_by_proxy(int sock, pg_conn* conn);
