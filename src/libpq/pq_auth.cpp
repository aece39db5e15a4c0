// Answers to the server's authentication requests. This build answers "authentication done" and the clear-text
// password request; every other method is refused.
#include "libpq/pq_int.h"

#include <string.h>

void pqFreeAuthState(pg_conn* conn)
{
    conn->sasl_state = nullptr;
}

namespace
{
// The password of the host entry in use (from the password file), else the password option.
const char* connectionPassword(const pg_conn* conn)
{
    const char* password = conn->connhost[conn->whichhost].password;
    if (password == nullptr || password[0] == '\0')
        password = conn->password;
    return password;
}
} // namespace

int pg_fe_sendauth(int areq, int payloadlen, pg_conn* conn)
{
    switch (areq)
    {
        case AUTH_REQ_OK:
            return 0;
        case AUTH_REQ_KRB4:
            appendPQExpBufferStr(&conn->errorMessage, "Kerberos 4 authentication not supported\n");
            return -1;
        case AUTH_REQ_KRB5:
            appendPQExpBufferStr(&conn->errorMessage, "Kerberos 5 authentication not supported\n");
            return -1;
        case AUTH_REQ_CRYPT:
            appendPQExpBufferStr(&conn->errorMessage, "Crypt authentication not supported\n");
            return -1;
        case AUTH_REQ_SCM_CREDS:
            appendPQExpBufferStr(&conn->errorMessage, "SCM_CRED authentication method not supported\n");
            return -1;
        case AUTH_REQ_GSS:
        case AUTH_REQ_GSS_CONT:
            appendPQExpBufferStr(&conn->errorMessage, "GSSAPI authentication not supported\n");
            return -1;
        case AUTH_REQ_SSPI:
            appendPQExpBufferStr(&conn->errorMessage, "SSPI authentication not supported\n");
            return -1;
        case AUTH_REQ_PASSWORD:
        {
            conn->password_needed = true;
            const char* password = connectionPassword(conn);
            if (password == nullptr || password[0] == '\0')
            {
                appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: no password supplied\n");
                return -1;
            }
            if (pqPacketSend(conn, 'p', password, strlen(password) + 1) != 0)
            {
                appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: error sending password authentication\n");
                return -1;
            }
            return 0;
        }
        default:
            appendPQExpBuffer(&conn->errorMessage, "authentication method %u not supported\n",
                              static_cast<unsigned>(areq));
            return -1;
    }
}
