// Answers to the server's authentication requests: clear-text and MD5 passwords, SASL with SCRAM-SHA-256 (and its
// channel-bound form), the service's salted SHA-256 digest (request 13) and identity-provider token (request 14);
// every other method is refused.
#include "libpq/pq_auth.h"

#include "libpq/crypto/pq_crypto.h"
#include "libpq/pq_auth_scram.h"
#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_messages.h"
#include "libpq/pq_secret.h"
#include "libpq/pq_tls_errors.h"

#include <arpa/inet.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Request 13 begins with one of these numbers. The other two algorithms are recognised only so
// that the refusal can name them.
constexpr int DIGEST_ALGORITHM_SHA256 = 0;
constexpr int DIGEST_ALGORITHM_SCRYPT = 1;
constexpr int DIGEST_ALGORITHM_ARGON2 = 2;
constexpr int DIGEST_CLIENT_NONCE_LEN = 16;
constexpr int MD5_SALT_LEN = 4;

// Reads the payload of one authentication request, never past its end.
class PayloadReader
{
public:
    // The reader points into the caller's buffer and copies nothing, so it is usable only while
    // that buffer stays in place. A negative length is treated as an empty payload.
    PayloadReader(const char* data, int len) : m_data(data), m_left(len > 0 ? len : 0) {}
    // Reads a number in network byte order. When fewer than four bytes remain, neither the value
    // nor the position changes.
    bool int4(int* value)
    {
        if (m_left < 4)
            return false;
        uint32_t n;
        // Copied because the payload may start at an address that is not aligned for a 32-bit
        // read.
        memcpy(&n, m_data, 4);
        *value = static_cast<int>(ntohl(n));
        advance(4);
        return true;
    }
    // A run of `len` bytes; null when the payload does not hold them.
    const char* bytes(int len)
    {
        // Lengths often come from the server, so negative ones are refused too. A length of 0
        // succeeds, which lets an empty salt or nonce through.
        if (len < 0 || len > m_left)
            return nullptr;
        const char* p = m_data;
        advance(len);
        return p;
    }
    const char* data() const { return m_data; }
    int left() const { return m_left; }

private:
    // Does no checking of its own; both callers have compared n with m_left first.
    void advance(int n)
    {
        m_data += n;
        m_left -= n;
    }
    const char* m_data;
    int m_left;
};

// Compares only the first letter: 'r' stands for require and 'd' for disable. An unset option
// matches neither.
bool channelBindingIs(const pg_conn* conn, char first)
{
    return conn->channel_binding != nullptr && conn->channel_binding[0] == first;
}

// The password of the host entry in use (from the password file), else the password option.
const char* connectionPassword(const pg_conn* conn)
{
    const char* password = nullptr;
    // The host index is checked before use. An empty host password counts as missing and falls
    // back to the option, which may itself be null or empty; neededPassword deals with both.
    if (conn->connhost != nullptr && conn->whichhost >= 0 && conn->whichhost < conn->nconnhost)
        password = conn->connhost[conn->whichhost].password;
    if (password == nullptr || password[0] == '\0')
        password = conn->password;
    return password;
}

// Discards everything reported so far, unlike the plain appends elsewhere. Text that a caller
// appends afterwards still follows it.
void replaceErrorText(pg_conn* conn, const char* text)
{
    resetPQExpBuffer(&conn->errorMessage);
    appendPQExpBufferStr(&conn->errorMessage, text);
}

// Wipes the output buffer up to the end of a message that carried a secret (a password, an MD5 answer, a digest
// or a token) once the message has gone; bytes a failed send moved to the front are wiped with it.
void wipeSentSecret(pg_conn* conn, size_t messageEnd)
{
    // The end was worked out from lengths, not from the buffer, so if the buffer never grew to
    // hold the message it can lie beyond the allocation; the limit keeps the wipe inside it.
    if (conn->outBuffer != nullptr)
        explicit_bzero(conn->outBuffer, messageEnd < static_cast<size_t>(conn->outBufSize)
                                            ? messageEnd
                                            : static_cast<size_t>(conn->outBufSize));
}

// The end of a message with `bodyLen` body bytes that starts behind the pending output.
size_t messageEndAfterPending(const pg_conn* conn, size_t bodyLen)
{
    // The 5 is the type byte and the four-byte length word. With 10 bytes pending and a 36-byte
    // body the message ends at 51.
    return static_cast<size_t>(conn->outCount) + 5 + bodyLen;
}

int sendSecretPacket(pg_conn* conn, char type, const void* buf, size_t len)
{
    // Taken before the send, because outCount no longer tells where the message began once it has
    // been queued or flushed.
    const size_t messageEnd = messageEndAfterPending(conn, len);
    int rc = pqPacketSend(conn, type, buf, len);
    wipeSentSecret(conn, messageEnd);
    return rc;
}

// The "d" message: digest length and digest, client nonce length and nonce.
int pqDigestResponsePacketSend(pg_conn* conn, char type, const uint8_t* digest, int digestLen, const uint8_t* nonce,
                               int nonceLen)
{
    // The 8 covers the two length words. A 32-byte digest and a 16-byte nonce make a body of 56
    // bytes, so the message ends at 61 when nothing is pending.
    const size_t messageEnd = messageEndAfterPending(conn, 8 + static_cast<size_t>(digestLen + nonceLen));
    int rc = -1;
    // The chain stops at the first step that fails. The wipe below runs either way, since a partly
    // built message may already hold the digest.
    if (pqPutMsgStart(type, conn) == 0 && pqPutInt(digestLen, 4, conn) == 0 &&
        pqPutnchar(reinterpret_cast<const char*>(digest), static_cast<size_t>(digestLen), conn) == 0 &&
        pqPutInt(nonceLen, 4, conn) == 0 &&
        pqPutnchar(reinterpret_cast<const char*>(nonce), static_cast<size_t>(nonceLen), conn) == 0 &&
        pqPutMsgEnd(conn) == 0 && pqFlush(conn) == 0)
        rc = 0;
    wipeSentSecret(conn, messageEnd);
    return rc;
}

// Request 13: d1 = SHA-256(password || salt), d2 = SHA-256(d1 || server nonce || client nonce), sent with the
// client nonce.
int sendSaltedDigest(pg_conn* conn, const char* password, PayloadReader& payload)
{
    int algorithm;
    // A malformed payload returns -1 without any text; pg_fe_sendauth then adds its general line.
    if (!payload.int4(&algorithm))
        return -1;
    if (algorithm == DIGEST_ALGORITHM_SCRYPT)
    {
        replaceErrorText(conn, "Scrypt authentication not supported\n");
        return -1;
    }
    if (algorithm == DIGEST_ALGORITHM_ARGON2)
    {
        replaceErrorText(conn, "Argon2 authentication not supported\n");
        return -1;
    }
    if (algorithm != DIGEST_ALGORITHM_SHA256)
        return -1;

    int saltLen, nonceLen;
    const char* saltBytes;
    const char* nonceBytes;
    // bytes() also refuses a negative saltLen, which is why the casts to size_t below cannot turn
    // it into a huge size.
    if (!payload.int4(&saltLen) || (saltBytes = payload.bytes(saltLen)) == nullptr)
        return -1;
    // The salt and the nonce are copied out before anything is sent: sending may move the input buffer.
    char* salt = static_cast<char*>(malloc(static_cast<size_t>(saltLen) + 1));
    // The extra byte in the request means an empty salt never asks malloc for 0 bytes, where a
    // null result would look like lack of memory.
    if (salt == nullptr)
    {
        replaceErrorText(conn, "out of memory when retrieving the server salt\n");
        return -1;
    }
    memcpy(salt, saltBytes, static_cast<size_t>(saltLen));
    // The number is read from behind the salt, so the order of the reads follows the message. From
    // here on every early return has to free the salt.
    if (!payload.int4(&nonceLen) || (nonceBytes = payload.bytes(nonceLen)) == nullptr)
    {
        free(salt);
        return -1;
    }
    char* serverNonce = static_cast<char*>(malloc(static_cast<size_t>(nonceLen) + 1));
    if (serverNonce == nullptr)
    {
        free(salt);
        replaceErrorText(conn, "out of memory when retrieving the server nonce\n");
        return -1;
    }
    memcpy(serverNonce, nonceBytes, static_cast<size_t>(nonceLen));

    uint8_t clientNonce[DIGEST_CLIENT_NONCE_LEN];
    uint8_t d1[PG_SHA256_DIGEST_LENGTH];
    uint8_t d2[PG_SHA256_DIGEST_LENGTH];
    int rc = -1;
    // A fresh nonce for each answer makes d2 differ even when the server repeats its salt and
    // nonce. It travels with the digest because the server needs it to compute the same value.
    if (!pg_strong_random(clientNonce, sizeof(clientNonce)))
    {
        char* err = SSLerrmessage(pgtls_take_error());
        resetPQExpBuffer(&conn->errorMessage);
        appendPQExpBuffer(&conn->errorMessage, "failed to generate the client's nonce: %s\n", err);
        SSLerrfree(err);
    }
    else
    {
        // One context serves both hashes and is initialised again after the first result. The
        // second hash takes d1 as 32 raw bytes, not as hexadecimal text, and any failed step
        // leaves rc at -1.
        pg_cryptohash_ctx* ctx = pg_cryptohash_create(PG_SHA256);
        bool ok =
            ctx != nullptr && pg_cryptohash_init(ctx) == 0 &&
            pg_cryptohash_update(ctx, reinterpret_cast<const uint8_t*>(password), strlen(password)) == 0 &&
            pg_cryptohash_update(ctx, reinterpret_cast<const uint8_t*>(salt), static_cast<size_t>(saltLen)) == 0 &&
            pg_cryptohash_final(ctx, d1, sizeof(d1)) == 0 && pg_cryptohash_init(ctx) == 0 &&
            pg_cryptohash_update(ctx, d1, sizeof(d1)) == 0 &&
            pg_cryptohash_update(ctx, reinterpret_cast<const uint8_t*>(serverNonce), static_cast<size_t>(nonceLen)) ==
                0 &&
            pg_cryptohash_update(ctx, clientNonce, sizeof(clientNonce)) == 0 &&
            pg_cryptohash_final(ctx, d2, sizeof(d2)) == 0;
        pg_cryptohash_free(ctx);
        if (ok)
            rc = pqDigestResponsePacketSend(conn, PQ_SEND_DIGEST_RESPONSE, d2, sizeof(d2), clientNonce,
                                            sizeof(clientNonce));
    }
    // d1 is as good as the password for this salt, since whoever holds it can answer any server
    // nonce. Both digests are wiped whether or not the send worked.
    explicit_bzero(d1, sizeof(d1));
    explicit_bzero(d2, sizeof(d2));
    free(salt);
    free(serverNonce);
    return rc;
}

// Request 5: "md5" and the hexadecimal MD5 of (hexadecimal MD5 of password and user name) and the 4-byte salt.
int sendMd5Password(pg_conn* conn, const char* password, PayloadReader& payload)
{
    // Fewer than four bytes end the request before anything is hashed.
    const char* saltBytes = payload.bytes(MD5_SALT_LEN);
    if (saltBytes == nullptr)
        return -1;
    char salt[MD5_SALT_LEN];
    memcpy(salt, saltBytes, sizeof(salt));
    // The user name acts as the salt of the inner hash, so a missing one is hashed as an empty
    // string.
    const char* user = conn->user != nullptr ? conn->user : "";
    char inner[MD5_PASSWD_LEN + 1];
    char outer[MD5_PASSWD_LEN + 1];
    int rc = -1;
    // Skipping three characters drops the "md5" prefix, so the outer hash covers only the 32
    // hexadecimal digits and the server's salt. The message includes the terminating zero.
    if (pg_md5_encrypt(password, user, strlen(user), inner) && pg_md5_encrypt(inner + 3, salt, sizeof(salt), outer))
        rc = sendSecretPacket(conn, PQ_SEND_PASSWORD, outer, strlen(outer) + 1);
    // The inner hash does not depend on the server's salt and would answer any later request 5, so
    // it must not stay on the stack.
    explicit_bzero(inner, sizeof(inner));
    explicit_bzero(outer, sizeof(outer));
    return rc;
}

// Answers requests 3, 5 and 13.
int pg_password_sendauth(pg_conn* conn, const char* password, int areq, PayloadReader& payload)
{
    // The caller passes only these three codes, so the default branch is request 3: the password
    // in clear text with its terminating zero.
    switch (areq)
    {
    case AUTH_REQ_MD5:
        return sendMd5Password(conn, password, payload);
    case AUTH_REQ_DIGEST:
        return sendSaltedDigest(conn, password, payload);
    default:
        return sendSecretPacket(conn, PQ_SEND_PASSWORD, password, strlen(password) + 1);
    }
}

// Request 14: the identity-provider token, only over TLS (it is a bearer credential).
int sendIdentityToken(pg_conn* conn)
{
    // Both checks come before the token is copied into the output buffer, so a refusal leaves no
    // trace of it there.
    if (conn->aad_token == nullptr || conn->aad_token[0] == '\0')
    {
        replaceErrorText(conn, "fe_sendauth: no AzureAD token supplied\n");
        return -1;
    }
    if (!conn->ssl_in_use)
    {
        replaceErrorText(conn, "fe_sendauth: identity-provider token authentication requires an SSL connection\n");
        return -1;
    }
    // The failure text replaces whatever the send reported, so only this line remains.
    if (sendSecretPacket(conn, PQ_SEND_IDENTITY_TOKEN, conn->aad_token, strlen(conn->aad_token) + 1) != 0)
    {
        replaceErrorText(conn, "fe_sendauth: error sending AzureAD authentication\n");
        return -1;
    }
    return 0;
}

// Only records the reason; pg_fe_sendauth returns the failure itself.
void pg_local_sendauth(pg_conn* conn)
{
    appendPQExpBufferStr(&conn->errorMessage, "SCM_CRED authentication method not supported\n");
}

// The password for requests 3, 5, 10 and 13; null with the reason appended when there is none.
const char* neededPassword(pg_conn* conn)
{
    // Set before the lookup, so it records that the server asked for a password even when none is
    // found.
    conn->password_needed = true;
    const char* password = connectionPassword(conn);
    if (password == nullptr || password[0] == '\0')
    {
        appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: no password supplied\n");
        return nullptr;
    }
    return password;
}

// Request 10: picks a mechanism from the server's list, starts the exchange and sends the first message.
int pg_SASL_init(pg_conn* conn, PayloadReader& payload)
{
    // Refused before the mechanism list is read and before a password is looked up.
    if (channelBindingIs(conn, 'r') && !conn->ssl_in_use)
    {
        appendPQExpBufferStr(&conn->errorMessage, "channel binding required, but SSL not in use\n");
        return -1;
    }
    // A non-null state means an exchange has already begun. Starting another would overwrite the
    // pointer and lose the first state.
    if (conn->sasl_state != nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "duplicate SASL authentication request\n");
        return -1;
    }
    const char* selected = nullptr;
    // The list is a run of zero-terminated names closed by an empty one. For "SCRAM-SHA-256" alone
    // the payload has 15 bytes: the first pass takes 14, the second finds the empty name, takes 1
    // and leaves the loop.
    for (;;)
    {
        const char* name = payload.data();
        // The search is limited to the bytes left, so a list without its closing zero, or an empty
        // payload, is reported as invalid and not read past its end.
        const char* nul = static_cast<const char*>(memchr(name, '\0', static_cast<size_t>(payload.left())));
        if (nul == nullptr)
        {
            appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: invalid authentication request from server: "
                                                      "invalid list of authentication mechanisms\n");
            return -1;
        }
        // Moves past the name and its zero before the name is examined; the pointer stays usable
        // because nothing is sent inside the loop.
        payload.bytes(static_cast<int>(nul - name) + 1);
        if (name[0] == '\0')
            break;
        if (strcmp(name, SCRAM_SHA_256_PLUS_NAME) == 0)
        {
            if (!conn->ssl_in_use)
            {
                // Only a server that sees TLS offers the channel-bound form: someone in between removed it.
                appendPQExpBufferStr(&conn->errorMessage,
                                     "server offered SCRAM-SHA-256-PLUS authentication over a non-SSL connection\n");
                return -1;
            }
            // The channel-bound form wins wherever it stands in the list, because it overwrites an
            // earlier choice while the plain form is taken only when nothing is selected. With
            // binding disabled it is passed over and the plain form can still be chosen.
            if (!channelBindingIs(conn, 'd'))
                selected = SCRAM_SHA_256_PLUS_NAME;
        }
        else if (strcmp(name, SCRAM_SHA_256_NAME) == 0 && selected == nullptr)
            selected = SCRAM_SHA_256_NAME;
    }
    if (selected == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage,
                             "none of the server's SASL authentication mechanisms are supported\n");
        return -1;
    }
    // With binding required, a server that offers only the plain form is refused before the
    // password is used.
    if (channelBindingIs(conn, 'r') && strcmp(selected, SCRAM_SHA_256_PLUS_NAME) != 0)
    {
        appendPQExpBufferStr(&conn->errorMessage, "channel binding is required, but server did not offer an "
                                                  "authentication method that supports channel binding\n");
        return -1;
    }
    // Looked up only once a mechanism is settled, so password_needed stays untouched when the list
    // itself is refused.
    const char* password = neededPassword(conn);
    if (password == nullptr)
        return -1;
    // The state belongs to the connection from here on. Requests 11 and 12 continue it, and
    // check_expected_areq asks it about channel binding when the server reports success.
    conn->sasl_state = pg_fe_scram_init(conn, password, selected);
    if (conn->sasl_state == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        return -1;
    }
    char* output = nullptr;
    int outputlen = 0;
    bool done = false, success = false;
    // The null input with length -1 marks the opening call, when there is no server data yet.
    pg_fe_scram_exchange(conn->sasl_state, nullptr, -1, &output, &outputlen, &done, &success);
    if (done && !success)
    {
        free(output);
        return -1;
    }
    int rc = -1;
    // The first message differs from later ones: the mechanism name with its zero, a four-byte
    // length, then the data. Later answers carry the bare data.
    if (pqPutMsgStart(PQ_SEND_PASSWORD, conn) == 0 && pqPuts(selected, conn) == 0 &&
        pqPutInt(outputlen, 4, conn) == 0 && pqPutnchar(output, static_cast<size_t>(outputlen), conn) == 0 &&
        pqPutMsgEnd(conn) == 0)
        rc = 0;
    free(output);
    if (rc != 0)
        appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
    return rc;
}

// Requests 11 and 12: hands the server's data to the exchange and sends what it answers.
int pg_SASL_continue(pg_conn* conn, PayloadReader& payload, bool final)
{
    // Takes all that is left of the payload. The extra byte holds a terminator, so the exchange
    // can treat the data as a string and an empty payload still gets a buffer.
    int payloadlen = payload.left();
    char* challenge = static_cast<char*>(malloc(static_cast<size_t>(payloadlen) + 1));
    if (challenge == nullptr)
    {
        appendPQExpBuffer(&conn->errorMessage, "out of memory allocating SASL buffer (%d)\n", payloadlen);
        return -1;
    }
    memcpy(challenge, payload.bytes(payloadlen), static_cast<size_t>(payloadlen));
    challenge[payloadlen] = '\0';

    char* output = nullptr;
    int outputlen = 0;
    bool done = false, success = false;
    pg_fe_scram_exchange(conn->sasl_state, challenge, payloadlen, &output, &outputlen, &done, &success);
    free(challenge);
    // The client's final message carries the proof, from which the client key follows: it is wiped like a password.
    const size_t outputSize = output != nullptr ? static_cast<size_t>(outputlen) + 1 : 0;
    // Request 12 must finish the exchange. Accepting it earlier would let a server skip the proof
    // that it knows the password's verifier. The output is released here as well, since it may
    // hold the client's proof.
    if (final && !done)
    {
        pqFreeSecret(output, outputSize);
        appendPQExpBufferStr(
            &conn->errorMessage,
            "AuthenticationSASLFinal received from server, but SASL authentication was not completed\n");
        return -1;
    }
    // An exchange step with nothing to say sends no message at all, not an empty one.
    if (outputlen > 0)
    {
        int rc = pqPacketSend(conn, PQ_SEND_PASSWORD, output, static_cast<size_t>(outputlen));
        pqFreeSecret(output, outputSize);
        if (rc != 0)
            return -1;
    }
    else
        pqFreeSecret(output, outputSize);
    // A completed but unsuccessful exchange fails here. An unfinished one returns 0 and waits for
    // the next request.
    return done && !success ? -1 : 0;
}
} // namespace

// Filters only when binding is required. Only the SASL requests may then be answered, so a server
// cannot obtain a clear-text password, an MD5 answer or a token by asking for another method.
bool check_expected_areq(int areq, pg_conn* conn)
{
    if (!channelBindingIs(conn, 'r'))
        return true;
    switch (areq)
    {
    case AUTH_REQ_SASL:
    case AUTH_REQ_SASL_CONT:
    case AUTH_REQ_SASL_FIN:
        return true;
    case AUTH_REQ_OK:
        // Success from the server is not enough: the exchange must also have been bound to the
        // channel, or the server could simply accept the client without it.
        if (!pg_fe_scram_channel_bound(conn->sasl_state))
        {
            appendPQExpBufferStr(&conn->errorMessage, "channel binding required, but server authenticated client "
                                                      "without channel binding\n");
            return false;
        }
        return true;
    default:
        appendPQExpBufferStr(&conn->errorMessage, "channel binding required but not supported by server's "
                                                  "authentication request\n");
        return false;
    }
}

int pg_fe_sendauth(int areq, int payloadlen, pg_conn* conn)
{
    // Runs before the payload is touched, so a request that binding rules out never reaches a
    // handler.
    if (!check_expected_areq(areq, conn))
        return -1;
    // Starts at the input cursor and reads in place. The cursor is not moved here, so the reader's
    // progress is not visible to the caller.
    PayloadReader payload(conn->inBuffer + conn->inCursor, payloadlen);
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
        pg_local_sendauth(conn);
        return -1;
    case AUTH_REQ_GSS:
    case AUTH_REQ_GSS_CONT:
        appendPQExpBufferStr(&conn->errorMessage, "GSSAPI authentication not supported\n");
        return -1;
    case AUTH_REQ_SSPI:
        appendPQExpBufferStr(&conn->errorMessage, "SSPI authentication not supported\n");
        return -1;
    case AUTH_REQ_PASSWORD:
    case AUTH_REQ_MD5:
    case AUTH_REQ_DIGEST:
    {
        // A missing password ends the request before the payload is parsed, with the reason
        // already appended.
        const char* password = neededPassword(conn);
        if (password == nullptr)
            return -1;
        // The general line follows any specific one: request 13 with algorithm 1 ends with the
        // scrypt text and then this line.
        if (pg_password_sendauth(conn, password, areq, payload) != 0)
        {
            appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: error sending password authentication\n");
            return -1;
        }
        return 0;
    }
    case AUTH_REQ_SASL:
        return pg_SASL_init(conn, payload);
    case AUTH_REQ_SASL_CONT:
    case AUTH_REQ_SASL_FIN:
    {
        // pg_SASL_continue uses the state without testing it, so this check has to come first.
        if (conn->sasl_state == nullptr)
        {
            appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: invalid authentication request from server: "
                                                      "AUTH_REQ_SASL_CONT without AUTH_REQ_SASL\n");
            return -1;
        }
        // The length shows whether the exchange gave its own reason. This works because
        // pg_SASL_continue appends and never resets the text.
        size_t before = conn->errorMessage.len;
        if (pg_SASL_continue(conn, payload, areq == AUTH_REQ_SASL_FIN) != 0)
        {
            if (conn->errorMessage.len == before)
                appendPQExpBufferStr(&conn->errorMessage, "fe_sendauth: error in SASL authentication\n");
            return -1;
        }
        return 0;
    }
    // Each failure in sendIdentityToken sets its own text, so nothing is added here.
    case AUTH_REQ_IDP_TOKEN:
        return sendIdentityToken(conn);
    default:
        // Codes without a case end here and are reported by number, so a new method fails visibly.
        appendPQExpBuffer(&conn->errorMessage, "authentication method %u not supported\n", static_cast<unsigned>(areq));
        return -1;
    }
}
