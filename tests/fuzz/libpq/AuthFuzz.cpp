// Fuzz target: what a server sends during the login. The first input byte chooses the path:
//   even: a SCRAM exchange whose server-first-message is "r=" + the client's nonce + the input up to the first line
//         feed, and whose server-final-message is the rest (so the parsers get past the nonce check);
//   odd:  one authentication request (code from the second byte) with the rest as its payload.
#include "libpq/pq_auth.h"
#include "libpq/pq_auth_scram.h"
#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace
{
constexpr int MAX_ITERATIONS = 4096; // larger counts only make the key derivation slow

pg_conn* newConnection(int* peer)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        abort();
    pg_conn* conn = makeEmptyPGconn();
    conn->sock = fds[0];
    *peer = fds[1];
    pg_set_noblock(conn->sock);
    conn->sigpipe_flag = true;
    conn->status = CONNECTION_AWAITING_RESPONSE;
    conn->user = strdup("fuzz");
    conn->password = strdup("pencil");
    conn->aad_token = strdup("token");
    conn->channel_binding = strdup("prefer");
    conn->nconnhost = 1;
    conn->connhost = static_cast<pg_conn_host*>(calloc(1, sizeof(pg_conn_host)));
    conn->connhost[0].host = strdup("fuzz");
    conn->whichhost = 0;
    return conn;
}

// Refuses iteration counts that would only make a run slow.
bool iterationsBounded(const std::string& text)
{
    for (size_t at = text.find("i="); at != std::string::npos; at = text.find("i=", at + 2))
    {
        if (strtol(text.c_str() + at + 2, nullptr, 10) > MAX_ITERATIONS)
            return false;
    }
    return true;
}

void scramExchange(pg_conn* conn, const std::string& first, const std::string& final)
{
    fe_scram_state* state = pg_fe_scram_init(conn, conn->password, SCRAM_SHA_256_NAME);
    if (state == nullptr)
        return;
    char* output = nullptr;
    int outputlen = 0;
    bool done = false, success = false;
    pg_fe_scram_exchange(state, nullptr, -1, &output, &outputlen, &done, &success);
    std::string clientFirst = output != nullptr ? std::string(output, static_cast<size_t>(outputlen)) : "";
    free(output);
    size_t nonceAt = clientFirst.find("r=");
    if (!done && nonceAt != std::string::npos)
    {
        std::string serverFirst = "r=" + clientFirst.substr(nonceAt + 2) + first;
        pg_fe_scram_exchange(state, serverFirst.c_str(), static_cast<int>(serverFirst.size()), &output, &outputlen,
                             &done, &success);
        free(output);
        if (!done)
        {
            pg_fe_scram_exchange(state, final.c_str(), static_cast<int>(final.size()), &output, &outputlen, &done,
                                 &success);
            free(output);
        }
    }
    (void)pg_fe_scram_channel_bound(state);
    pg_fe_scram_free(state);
}

void oneRequest(pg_conn* conn, int code, const uint8_t* payload, size_t size)
{
    if (pqCheckInBufferSpace(size + 1, conn) != 0)
        return;
    memcpy(conn->inBuffer, payload, size);
    conn->inStart = conn->inCursor = 0;
    conn->inEnd = static_cast<int>(size);
    (void)pg_fe_sendauth(code, static_cast<int>(size), conn);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 4096)
        return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!iterationsBounded(rest))
        return 0;
    int peer;
    pg_conn* conn = newConnection(&peer);
    if ((data[0] & 1) == 0)
    {
        size_t cut = rest.find('\n');
        scramExchange(conn, rest.substr(0, cut), cut == std::string::npos ? "" : rest.substr(cut + 1));
    }
    else
    {
        static const int codes[] = {AUTH_REQ_MD5,    AUTH_REQ_SASL,      AUTH_REQ_SASL_CONT, AUTH_REQ_SASL_FIN,
                                    AUTH_REQ_DIGEST, AUTH_REQ_IDP_TOKEN, AUTH_REQ_PASSWORD,  99};
        // A SASL start first, so that the continue requests meet an exchange.
        int code = codes[data[1] % (sizeof(codes) / sizeof(codes[0]))];
        if (code == AUTH_REQ_SASL_CONT || code == AUTH_REQ_SASL_FIN)
        {
            static const char mechanisms[] = "SCRAM-SHA-256\0";
            oneRequest(conn, AUTH_REQ_SASL, reinterpret_cast<const uint8_t*>(mechanisms), sizeof(mechanisms));
        }
        oneRequest(conn, code, data + 2, size - 2);
    }
    PQfinish(conn);
    close(peer);
    return 0;
}
