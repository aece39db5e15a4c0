// The client side of SCRAM-SHA-256 and SCRAM-SHA-256-PLUS: the messages of RFC 5802 with the key derivation of
// RFC 7677, the server-first and server-final parsers, and the check of the server's signature.
#include "libpq/pq_auth_scram.h"

#include "libpq/crypto/pq_crypto.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_secret.h"
#include "libpq/pq_tls_verify.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

// Steps of an exchange; they only move forward.
enum fe_scram_step
{
    // The value names the last thing the client did, and so decides how pg_fe_scram_exchange reads
    // its next input. In this first state the input is not looked at, because the client speaks
    // first.
    FE_SCRAM_INIT = 0,
    FE_SCRAM_NONCE_SENT = 1,
    FE_SCRAM_PROOF_SENT = 2,
    // Reached only after the server's signature has matched, so this state by itself proves that
    // the server knew the password's keys. A further exchange call in it ends in an error.
    FE_SCRAM_FINISHED = 3
};

namespace
{
// Being a multiple of three, 18 random bytes become exactly 24 base64 characters with no '='
// padding.
constexpr int SCRAM_RAW_NONCE_LEN = 18;
// Held without the two commas that close the header on the wire. Both places that use it add them,
// and both must send the same bytes, since the server compares the two.
constexpr const char* CBIND_HEADER_PLUS = "p=tls-server-end-point";
} // namespace

// Everything one exchange must remember between calls. The messages are kept word for word because
// both the client's proof and the server's signature are computed over their exact text.
// pg_fe_scram_init zeroes the struct, so the pointers not yet filled are null and pg_fe_scram_free
// can run after a failure at any step.
struct fe_scram_state
{
    fe_scram_step state;
    // Borrowed, not owned: it supplies the TLS facts and receives the error texts, and must
    // outlive the exchange.
    pg_conn* conn;
    char* password; // after SASLprep (or as given when SASLprep refuses it)
    char* sasl_mechanism;
    // Filled while the client's proof is computed and read again when the server's signature is
    // checked, so the costly iterated hash runs once per exchange.
    uint8_t SaltedPassword[SCRAM_KEY_LEN];
    char* client_nonce;
    // The first message without its channel binding header, which is the form that goes into the
    // AuthMessage.
    char* client_first_message_bare;
    // The final message up to but not including ",p=", since a proof cannot cover itself. It is
    // needed again to check the server's signature.
    char* client_final_message_without_proof;
    // Stored before parsing, because the parser overwrites the commas of its input with
    // terminators.
    char* server_first_message;
    char* salt;
    // The decoded salt is binary and may contain zero bytes, so its length is carried beside it.
    int saltlen;
    int iterations;
    // The combined nonce, the client's part followed by the server's, as it is sent back in the
    // final message.
    char* nonce;
    char* server_final_message;
    // The value the server claims; it means nothing until verify_server_signature has compared it.
    uint8_t ServerSignature[SCRAM_KEY_LEN];
    const char* gs2_header; // "p=tls-server-end-point", "y" or "n": chosen with the first message, reused after
};

namespace
{
// The mechanism name given at the start is the single source for this choice, so the header, the
// "c=" attribute and pg_fe_scram_channel_bound cannot disagree about it.
bool usesChannelBinding(const fe_scram_state* state)
{
    return strcmp(state->sasl_mechanism, SCRAM_SHA_256_PLUS_NAME) == 0;
}

PQExpBuffer errorText(fe_scram_state* state)
{
    return &state->conn->errorMessage;
}

// Reads "attr=value" and an optional ',' at *input; the value is cut out in place.
char* read_attr_value(char** input, char attr, PQExpBuffer errorMessage)
{
    // Attributes are accepted only in the order the callers ask for them. With "r=ab,s=cd" and
    // attr 'r' the result is "ab" and *input moves to "s=cd"; asking for 's' next gives "cd" and
    // leaves *input at the terminator.
    char* begin = *input;
    if (*begin != attr)
    {
        appendPQExpBuffer(errorMessage, "malformed SCRAM message (attribute \"%c\" expected)\n", attr);
        return nullptr;
    }
    begin++;
    if (*begin != '=')
    {
        appendPQExpBuffer(errorMessage, "malformed SCRAM message (expected character \"=\" for attribute \"%c\")\n",
                          attr);
        return nullptr;
    }
    begin++;
    char* end = begin;
    // Only a comma ends a value, so '=' may occur inside it, as it does in base64 padding.
    while (*end != '\0' && *end != ',')
        end++;
    if (*end != '\0')
    {
        *end = '\0';
        *input = end + 1;
    }
    else
        *input = end;
    // The result points into the caller's text and is not to be freed. It lasts as long as that
    // text does.
    return begin;
}

// Appends the base64 text of `len` bytes to the buffer; false when it cannot.
bool appendBase64(PQExpBuffer buf, const char* data, int len)
{
    // The extra byte below is for the terminator, which the encoder's length does not count. Room
    // is secured first because the encoder writes straight into the buffer's storage, past its
    // current end.
    int room = pg_b64_enc_len(len);
    if (!enlargePQExpBuffer(buf, static_cast<size_t>(room) + 1))
        return false;
    int n = pg_b64_encode(data, len, buf->data + buf->len, room);
    if (n < 0)
        return false;
    // The buffer did not see the direct write, so its length and terminator are brought up to date
    // by hand; later appends rely on both.
    buf->len += static_cast<size_t>(n);
    buf->data[buf->len] = '\0';
    return true;
}

// Draws the nonce, fixes the channel binding header and returns the whole message as a heap text
// owned by the caller. The nonce and the bare message stay in the state for the later steps. A
// null result has its reason in the connection's error text.
char* build_client_first_message(fe_scram_state* state)
{
    pg_conn* conn = state->conn;
    char raw_nonce[SCRAM_RAW_NONCE_LEN];
    if (!pg_strong_random(raw_nonce, sizeof(raw_nonce)))
    {
        appendPQExpBufferStr(errorText(state), "could not generate nonce\n");
        return nullptr;
    }
    int encoded_len = pg_b64_enc_len(SCRAM_RAW_NONCE_LEN);
    state->client_nonce = static_cast<char*>(malloc(static_cast<size_t>(encoded_len) + 1));
    if (state->client_nonce == nullptr)
    {
        appendPQExpBufferStr(errorText(state), "out of memory\n");
        return nullptr;
    }
    // encoded_len changes meaning here, from the room available to the characters written, which
    // is where the terminator goes.
    encoded_len = pg_b64_encode(raw_nonce, SCRAM_RAW_NONCE_LEN, state->client_nonce, encoded_len);
    if (encoded_len < 0)
    {
        appendPQExpBufferStr(errorText(state), "could not encode nonce\n");
        return nullptr;
    }
    state->client_nonce[encoded_len] = '\0';

    // The choice must be the same in both client messages, so it is stored and not worked out
    // again. A client with binding disabled says "n" even over TLS: "y" would claim that it could
    // bind, and a server that did offer the PLUS mechanism has to refuse that claim.
    if (usesChannelBinding(state))
        state->gs2_header = CBIND_HEADER_PLUS;
    else if (conn->ssl_in_use && !(conn->channel_binding != nullptr && conn->channel_binding[0] == 'd'))
        state->gs2_header = "y"; // the client could bind, but the server offered no channel-bound mechanism
    else
        state->gs2_header = "n";

    // The user name stays empty: the server takes it from the start-up packet.
    PQExpBufferData buf;
    initPQExpBuffer(&buf);
    appendPQExpBuffer(&buf, "%s,,n=,r=%s", state->gs2_header, state->client_nonce);
    if (PQExpBufferDataBroken(buf))
    {
        appendPQExpBufferStr(errorText(state), "out of memory\n");
        return nullptr;
    }
    // Skips the header and its two commas. For "n,,n=,r=abc" the offset is 1 + 2 = 3, which leaves
    // "n=,r=abc".
    state->client_first_message_bare = strdup(buf.data + strlen(state->gs2_header) + 2);
    if (state->client_first_message_bare == nullptr)
    {
        termPQExpBuffer(&buf);
        appendPQExpBufferStr(errorText(state), "out of memory\n");
        return nullptr;
    }
    // The buffer's storage is handed over as it is, so it must not be terminated on this path.
    return buf.data;
}

// Keeps a copy of a server message in the state; false with "out of memory" when it cannot.
bool keepMessage(fe_scram_state* state, char** field, const char* input)
{
    *field = strdup(input);
    if (*field == nullptr)
    {
        appendPQExpBufferStr(errorText(state), "out of memory\n");
        return false;
    }
    return true;
}

// Decodes a base64 attribute value into a new heap buffer (*len bytes); null with *len -1 when it is no base64, or
// with "out of memory" appended.
char* decodeBase64(fe_scram_state* state, const char* encoded, int* len)
{
    int encodedLen = static_cast<int>(strlen(encoded));
    int room = pg_b64_dec_len(encodedLen);
    // One byte more than the decoder needs keeps the request above zero even for an empty value,
    // so a null result can only mean that memory ran out.
    char* decoded = static_cast<char*>(malloc(static_cast<size_t>(room) + 1));
    *len = -1;
    if (decoded == nullptr)
    {
        appendPQExpBufferStr(errorText(state), "out of memory\n");
        return nullptr;
    }
    *len = pg_b64_decode(encoded, encodedLen, decoded, room);
    if (*len < 0)
    {
        free(decoded);
        return nullptr;
    }
    return decoded;
}

// Takes "r=...,s=...,i=..." apart and fills nonce, salt and iterations, which
// build_client_final_message then uses. The input is cut up on the way. On false the reason has
// been appended and the fields read so far stay in the state until it is freed.
bool read_server_first_message(fe_scram_state* state, char* input)
{
    PQExpBuffer err = errorText(state);
    if (!keepMessage(state, &state->server_first_message, input))
        return false;
    char* nonce = read_attr_value(&input, 'r', err);
    if (nonce == nullptr)
        return false;
    // The server must extend the client's own nonce, which ties its answer to this exchange. With
    // a client nonce "abc", "abcXYZ" passes, while "ab" and "xbcXYZ" are refused.
    size_t clientNonceLen = strlen(state->client_nonce);
    if (strlen(nonce) < clientNonceLen || memcmp(nonce, state->client_nonce, clientNonceLen) != 0)
    {
        appendPQExpBufferStr(err, "invalid SCRAM response (nonce mismatch)\n");
        return false;
    }
    state->nonce = strdup(nonce);
    if (state->nonce == nullptr)
    {
        appendPQExpBufferStr(err, "out of memory\n");
        return false;
    }

    char* encoded_salt = read_attr_value(&input, 's', err);
    if (encoded_salt == nullptr)
        return false;
    // decodeBase64 returns null both for bad base64 and for lack of memory, and adds text only for
    // the latter. An unchanged length therefore tells that the salt itself was malformed.
    size_t before = err->len;
    state->salt = decodeBase64(state, encoded_salt, &state->saltlen);
    if (state->salt == nullptr)
    {
        if (err->len == before)
            appendPQExpBufferStr(err, "malformed SCRAM message (invalid salt)\n");
        return false;
    }

    char* iterations_str = read_attr_value(&input, 'i', err);
    if (iterations_str == nullptr)
        return false;
    // endptr shows whether the whole value was a number: an empty value leaves it at the start and
    // "4096x" leaves it at the 'x', and both are refused. The upper bound keeps the cast to int
    // below exact.
    char* endptr;
    long iterations = strtol(iterations_str, &endptr, 10);
    if (endptr == iterations_str || *endptr != '\0' || iterations < 1 || iterations > INT_MAX)
    {
        appendPQExpBufferStr(err, "malformed SCRAM message (invalid iteration count)\n");
        return false;
    }
    state->iterations = static_cast<int>(iterations);
    if (*input != '\0')
        appendPQExpBufferStr(err, "malformed SCRAM message (garbage at end of server-first-message)\n");
    return true;
}

// HMAC-SHA-256 of the AuthMessage (client-first-message-bare "," server-first-message ","
// client-final-message-without-proof) under `key`.
bool authMessageHmac(const fe_scram_state* state, const uint8_t* key, const char* final_without_proof, uint8_t* result)
{
    // Feeding the parts one after another gives the same result as hashing their concatenation, so
    // the AuthMessage is never built in memory. The caller passes the key: the stored key for the
    // client's proof, the server key for the server's signature.
    pg_hmac_ctx* ctx = pg_hmac_create(PG_SHA256);
    auto add = [ctx](const char* text)
    { return pg_hmac_update(ctx, reinterpret_cast<const uint8_t*>(text), strlen(text)) == 0; };
    // The test for a null context comes first and stops the chain, so the lambda is not called
    // with one.
    bool ok = ctx != nullptr && pg_hmac_init(ctx, key, SCRAM_KEY_LEN) == 0 && add(state->client_first_message_bare) &&
              add(",") && add(state->server_first_message) && add(",") && add(final_without_proof) &&
              pg_hmac_final(ctx, result, SCRAM_KEY_LEN) == 0;
    pg_hmac_free(ctx);
    return ok;
}

// ClientProof = ClientKey XOR HMAC(H(ClientKey), AuthMessage), with ClientKey from the salted password.
bool calculate_client_proof(fe_scram_state* state, const char* final_without_proof, uint8_t* result)
{
    uint8_t clientKey[SCRAM_KEY_LEN], storedKey[SCRAM_KEY_LEN], clientSignature[SCRAM_KEY_LEN];
    // The steps depend on each other from left to right, and the first failure stops the chain.
    // SaltedPassword is written into the state, not a local, because verify_server_signature needs
    // it later.
    bool ok = scram_SaltedPassword(state->password, state->salt, state->saltlen, state->iterations,
                                   state->SaltedPassword) == 0 &&
              scram_ClientKey(state->SaltedPassword, clientKey) == 0 &&
              scram_H(clientKey, SCRAM_KEY_LEN, storedKey) == 0 &&
              authMessageHmac(state, storedKey, final_without_proof, clientSignature);
    if (ok)
    {
        // The server holds only the hash of ClientKey. It computes the same signature, XORs it
        // with the proof to get ClientKey back, and checks that its hash matches.
        for (int i = 0; i < SCRAM_KEY_LEN; i++)
            result[i] = clientKey[i] ^ clientSignature[i];
    }
    // Wiped on success and failure alike. explicit_bzero is used because the compiler may drop a
    // plain memset on locals that are not read again.
    explicit_bzero(clientKey, sizeof(clientKey));
    explicit_bzero(storedKey, sizeof(storedKey));
    explicit_bzero(clientSignature, sizeof(clientSignature));
    return ok;
}

// Needs the nonce, salt and iteration count left by read_server_first_message. It writes
// "c=...,r=...", keeps a copy of that, computes the proof over it and appends ",p=" with the
// proof. The caller owns the returned text.
char* build_client_final_message(fe_scram_state* state)
{
    PQExpBuffer err = errorText(state);
    PQExpBufferData buf;
    initPQExpBuffer(&buf);
    appendPQExpBufferStr(&buf, "c=");
    if (usesChannelBinding(state))
    {
        size_t hashLen = 0;
        char* hash = pgtls_get_peer_certificate_hash(state->conn, &hashLen);
        if (hash == nullptr)
        {
            termPQExpBuffer(&buf);
            return nullptr;
        }
        // The header text is 22 characters and its two commas make 24, so a 32-byte certificate
        // hash gives 56 bytes to encode. The hash is binary, which is why the pieces are joined
        // with memcpy and explicit lengths.
        size_t headerLen = strlen(CBIND_HEADER_PLUS) + 2;
        char* cbind = static_cast<char*>(malloc(headerLen + hashLen));
        if (cbind == nullptr)
        {
            free(hash);
            termPQExpBuffer(&buf);
            appendPQExpBufferStr(err, "out of memory\n");
            return nullptr;
        }
        memcpy(cbind, CBIND_HEADER_PLUS, headerLen - 2);
        memcpy(cbind + headerLen - 2, ",,", 2);
        memcpy(cbind + headerLen, hash, hashLen);
        bool encoded = appendBase64(&buf, cbind, static_cast<int>(headerLen + hashLen));
        free(cbind);
        free(hash);
        if (!encoded)
        {
            termPQExpBuffer(&buf);
            appendPQExpBufferStr(err, "could not encode cbind data for channel binding\n");
            return nullptr;
        }
    }
    else
        appendPQExpBufferStr(&buf, state->gs2_header[0] == 'y' ? "eSws" : "biws"); // base64 of "y,," and "n,,"
    appendPQExpBuffer(&buf, ",r=%s", state->nonce);
    // The copy has to be taken here, before ",p=" is added: the server leaves the proof out of its
    // AuthMessage, and a copy made later would give a different signature.
    if (PQExpBufferDataBroken(buf) || (state->client_final_message_without_proof = strdup(buf.data)) == nullptr)
    {
        termPQExpBuffer(&buf);
        appendPQExpBufferStr(err, "out of memory\n");
        return nullptr;
    }

    uint8_t proof[SCRAM_KEY_LEN];
    if (!calculate_client_proof(state, state->client_final_message_without_proof, proof))
    {
        termPQExpBuffer(&buf);
        appendPQExpBufferStr(err, "could not calculate client proof\n");
        return nullptr;
    }
    appendPQExpBufferStr(&buf, ",p=");
    bool encoded = appendBase64(&buf, reinterpret_cast<const char*>(proof), SCRAM_KEY_LEN);
    explicit_bzero(proof, sizeof(proof));
    if (!encoded)
    {
        termPQExpBuffer(&buf);
        appendPQExpBufferStr(err, "could not encode client proof\n");
        return nullptr;
    }
    if (PQExpBufferDataBroken(buf))
    {
        appendPQExpBufferStr(err, "out of memory\n");
        return nullptr;
    }
    return buf.data;
}

bool read_server_final_message(fe_scram_state* state, char* input)
{
    PQExpBuffer err = errorText(state);
    if (!keepMessage(state, &state->server_final_message, input))
        return false;
    // A server that refuses the proof answers "e=..." in place of "v=...". Its reason is passed on
    // to the user and the exchange fails.
    if (*input == 'e')
    {
        char* errmsg = read_attr_value(&input, 'e', err);
        if (errmsg == nullptr)
            return false;
        appendPQExpBuffer(err, "error received from server in SCRAM exchange: %s\n", errmsg);
        return false;
    }
    char* encoded = read_attr_value(&input, 'v', err);
    if (encoded == nullptr)
        return false;
    if (*input != '\0')
        appendPQExpBufferStr(err, "malformed SCRAM message (garbage at end of server-final-message)\n");
    size_t before = err->len;
    int len;
    char* decoded = decodeBase64(state, encoded, &len);
    // The length is -1 for either decoding failure, so this one test also covers a null result,
    // and the copy below has exactly as many bytes as it takes. Freeing null does nothing.
    if (len != SCRAM_KEY_LEN)
    {
        free(decoded);
        if (err->len == before)
            appendPQExpBufferStr(err, "malformed SCRAM message (invalid server signature)\n");
        return false;
    }
    memcpy(state->ServerSignature, decoded, SCRAM_KEY_LEN);
    free(decoded);
    return true;
}

// Whether the server's signature is HMAC(ServerKey, AuthMessage); false in *match on a mismatch.
bool verify_server_signature(fe_scram_state* state, bool* match)
{
    // The return value says whether the check could be computed and *match what it found. Callers
    // must look at both, since *match is left untouched when a hash step fails.
    uint8_t serverKey[SCRAM_KEY_LEN], expected[SCRAM_KEY_LEN];
    bool ok = scram_ServerKey(state->SaltedPassword, serverKey) == 0 &&
              authMessageHmac(state, serverKey, state->client_final_message_without_proof, expected);
    if (ok)
    {
        // Each byte's difference is gathered before the verdict, so the time taken does not tell
        // where the first mismatch lies. One differing bit anywhere makes diff nonzero.
        uint8_t diff = 0;
        for (int i = 0; i < SCRAM_KEY_LEN; i++)
            diff |= static_cast<uint8_t>(expected[i] ^ state->ServerSignature[i]);
        *match = diff == 0;
    }
    explicit_bzero(serverKey, sizeof(serverKey));
    explicit_bzero(expected, sizeof(expected));
    return ok;
}

} // namespace

fe_scram_state* pg_fe_scram_init(pg_conn* conn, const char* password, const char* sasl_mechanism)
{
    auto* state = static_cast<fe_scram_state*>(calloc(1, sizeof(fe_scram_state)));
    if (state == nullptr)
        return nullptr;
    state->conn = conn;
    state->state = FE_SCRAM_INIT;
    state->sasl_mechanism = strdup(sasl_mechanism);
    // Stays null unless preparation or the raw copy below succeeds, so a lack of memory in either
    // is caught by the one test that follows.
    char* prepared = nullptr;
    pg_saslprep_rc rc = pg_saslprep(password, &prepared);
    if (rc == SASLPREP_INVALID_UTF8 || rc == SASLPREP_PROHIBITED)
        prepared = strdup(password); // the server falls back to the raw bytes the same way
    if (state->sasl_mechanism == nullptr || prepared == nullptr)
    {
        // The prepared password does not belong to the state yet, so pg_fe_scram_free would not
        // reach it and it is released separately.
        pq_free_secret(prepared);
        pg_fe_scram_free(state);
        return nullptr;
    }
    state->password = prepared;
    return state;
}

void pg_fe_scram_exchange(fe_scram_state* state, const char* input, int inputlen, char** output, int* outputlen,
                          bool* done, bool* success)
{
    *done = false;
    *success = false;
    *output = nullptr;
    *outputlen = 0;
    PQExpBuffer err = errorText(state);
    // Declared ahead of the first goto, which may not jump over an initialisation. It stays null
    // in the first step, where the free at the end has nothing to do.
    char* text = nullptr;
    if (state->state != FE_SCRAM_INIT)
    {
        if (inputlen <= 0)
        {
            appendPQExpBufferStr(err, "malformed SCRAM message (empty message)\n");
            goto error;
        }
        // The parsers work on terminated text and would silently stop at a zero byte inside the
        // message. "v=ab", a zero byte and "c" come as 6 bytes but measure 4, and are refused.
        if (static_cast<size_t>(inputlen) != strlen(input))
        {
            appendPQExpBufferStr(err, "malformed SCRAM message (length mismatch)\n");
            goto error;
        }
        text = strdup(input); // the readers cut their values out in place
        if (text == nullptr)
        {
            appendPQExpBufferStr(err, "out of memory\n");
            goto error;
        }
    }
    switch (state->state)
    {
    case FE_SCRAM_INIT:
        *output = build_client_first_message(state);
        if (*output == nullptr)
            goto error;
        *outputlen = static_cast<int>(strlen(*output));
        state->state = FE_SCRAM_NONCE_SENT;
        break;
    case FE_SCRAM_NONCE_SENT:
        // Reading comes before building, because the final message takes its nonce and key
        // material from what the server just sent.
        if (!read_server_first_message(state, text))
            goto error;
        *output = build_client_final_message(state);
        if (*output == nullptr)
            goto error;
        *outputlen = static_cast<int>(strlen(*output));
        state->state = FE_SCRAM_PROOF_SENT;
        break;
    case FE_SCRAM_PROOF_SENT:
    {
        if (!read_server_final_message(state, text))
            goto error;
        bool match = false;
        if (!verify_server_signature(state, &match))
        {
            appendPQExpBufferStr(err, "could not verify server signature\n");
            goto error;
        }
        if (!match)
        {
            appendPQExpBufferStr(err, "incorrect server signature\n");
            goto error;
        }
        // Success is reported only from here, after the signature matched. A server that accepts
        // any password but cannot prove that it knows the keys does not get this far.
        state->state = FE_SCRAM_FINISHED;
        *done = true;
        *success = true;
        break;
    }
    default:
        appendPQExpBufferStr(err, "invalid SCRAM exchange state\n");
        goto error;
    }
    free(text);
    return;

error:
    // The state keeps its step on failure. The caller learns from *done that the exchange is over
    // and must free it, not call again.
    free(text);
    *done = true;
    *success = false;
}

bool pg_fe_scram_channel_bound(const fe_scram_state* state)
{
    // Must be asked before pqFreeAuthState clears the connection's pointer, since a null state
    // answers false.
    return state != nullptr && state->state == FE_SCRAM_FINISHED && usesChannelBinding(state);
}

void pg_fe_scram_free(fe_scram_state* state)
{
    if (state == nullptr)
        return;
    pq_free_secret(state->password);
    free(state->sasl_mechanism);
    free(state->client_nonce);
    free(state->client_first_message_bare);
    free(state->client_final_message_without_proof);
    free(state->server_first_message);
    free(state->salt);
    free(state->nonce);
    free(state->server_final_message);
    // Comes last because the members are reached through the struct. Its size is passed so that
    // the salted password and the signature stored inside it are covered too.
    pqFreeSecret(state, sizeof(*state));
}

void pqFreeAuthState(pg_conn* conn)
{
    pg_fe_scram_free(conn->sasl_state);
    // Cleared so that a second call, for instance from a later pqDropConnection, finds nothing to
    // free.
    conn->sasl_state = nullptr;
}
