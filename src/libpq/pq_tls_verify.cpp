// Checks of the server certificate after the handshake: the host under verify-full (a host name against the DNS
// alternative names, else the common name, with one-label wildcards; an IP address against the IP address entries
// alone), and the certificate hash for SCRAM channel binding.
#include "libpq/pq_tls_verify.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"

#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>

namespace
{
const char* entryHost(const pg_conn* conn)
{
    if (conn->connhost == nullptr || conn->whichhost < 0 || conn->whichhost >= conn->nconnhost)
        return nullptr;
    return conn->connhost[conn->whichhost].host;
}

// The numeric address of the entry in use, or null.
const char* entryHostAddress(const pg_conn* conn)
{
    if (conn->connhost == nullptr || conn->whichhost < 0 || conn->whichhost >= conn->nconnhost)
        return nullptr;
    return conn->connhost[conn->whichhost].hostaddr;
}

// An IP address as its bytes in network order (4 for IPv4, 16 for IPv6); 0 when the text is no address literal.
size_t addressBytes(const char* text, unsigned char out[16])
{
    if (inet_pton(AF_INET, text, out) == 1)
        return 4;
    if (inet_pton(AF_INET6, text, out) == 1)
        return 16;
    return 0;
}

// Appends one IP address entry of a certificate to the list of its names, as text when it is 4 or 16 bytes long.
void appendAddressName(PQExpBuffer names, const ASN1_OCTET_STRING* entry)
{
    const int length = ASN1_STRING_length(entry);
    const unsigned char* data = ASN1_STRING_get0_data(entry);
    char text[INET6_ADDRSTRLEN] = "";
    const char* separator = names->len > 0 ? ", " : "";
    if ((length == 4 || length == 16) && inet_ntop(length == 4 ? AF_INET : AF_INET6, data, text, sizeof(text)))
        appendPQExpBuffer(names, "%sIP address \"%s\"", separator, text);
    else
        appendPQExpBuffer(names, "%sIP address of %d bytes", separator, length);
}

// Appends a name of the certificate (a DNS name or the common name) to the list, cut at an embedded NUL.
void appendTextName(PQExpBuffer names, const ASN1_STRING* entry)
{
    const int length = ASN1_STRING_length(entry);
    appendPQExpBuffer(names, "%s\"%.*s\"", names->len > 0 ? ", " : "",
                      static_cast<int>(strnlen(reinterpret_cast<const char*>(ASN1_STRING_get0_data(entry)),
                                               static_cast<size_t>(length))),
                      reinterpret_cast<const char*>(ASN1_STRING_get0_data(entry)));
}

// An address is matched by the certificate's IP address entries alone, byte for byte (IPv4 entries are 4 bytes,
// IPv6 entries 16), never by a DNS name or the common name that spells it. Without a match the reason names the
// address and every name the certificate holds: its DNS names and IP addresses, and its common name when it has no
// DNS name.
bool verifyPeerAddress(pg_conn* conn, const char* address, const unsigned char* bytes, size_t length)
{
    PQExpBufferData names;
    initPQExpBuffer(&names);
    bool matched = false;
    bool dnsNames = false;
    auto* sanNames =
        static_cast<STACK_OF(GENERAL_NAME)*>(X509_get_ext_d2i(conn->peer, NID_subject_alt_name, nullptr, nullptr));
    if (sanNames != nullptr)
    {
        const int count = sk_GENERAL_NAME_num(sanNames);
        for (int i = 0; i < count && !matched; i++)
        {
            const GENERAL_NAME* name = sk_GENERAL_NAME_value(sanNames, i);
            if (name->type == GEN_IPADD && name->d.iPAddress != nullptr)
            {
                const ASN1_OCTET_STRING* entry = name->d.iPAddress;
                matched = static_cast<size_t>(ASN1_STRING_length(entry)) == length &&
                          memcmp(ASN1_STRING_get0_data(entry), bytes, length) == 0;
                appendAddressName(&names, entry);
            }
            else if (name->type == GEN_DNS && name->d.dNSName != nullptr)
            {
                dnsNames = true;
                appendTextName(&names, name->d.dNSName);
            }
        }
        GENERAL_NAMES_free(sanNames);
    }
    if (!matched)
    {
        X509_NAME* subject = X509_get_subject_name(conn->peer);
        const int cnIndex = subject != nullptr ? X509_NAME_get_index_by_NID(subject, NID_commonName, -1) : -1;
        X509_NAME_ENTRY* cn = cnIndex >= 0 ? X509_NAME_get_entry(subject, cnIndex) : nullptr;
        if (!dnsNames && cn != nullptr && X509_NAME_ENTRY_get_data(cn) != nullptr)
            appendTextName(&names, X509_NAME_ENTRY_get_data(cn));
        appendPQExpBuffer(&conn->errorMessage,
                          "server certificate does not match host address \"%s\": an address matches only the "
                          "certificate's IP addresses\n",
                          address);
        if (names.len > 0)
            appendPQExpBuffer(&conn->errorMessage, "The certificate's names: %s.\n", names.data);
        else
            appendPQExpBufferStr(&conn->errorMessage, "The certificate holds no name.\n");
    }
    termPQExpBuffer(&names);
    return matched;
}

int openssl_verify_peer_name_matches_certificate_name(pg_conn* conn, const ASN1_STRING* name_entry, char** store_name)
{
    if (name_entry == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "SSL certificate's name entry is missing\n");
        return -1;
    }
    const auto* namedata = reinterpret_cast<const char*>(ASN1_STRING_get0_data(name_entry));
    return pq_verify_peer_name_matches_certificate_name(
        conn, namedata, static_cast<size_t>(ASN1_STRING_length(name_entry)), store_name);
}

// Compares the DNS alternative names in order (or, without any, the common name) until one matches or fails.
// Returns 1, 0 or -1; *names_examined and *first_name (heap) tell what was compared, `names` lists each name compared
// in quotes, separated by ", ".
int pgtls_verify_peer_name_matches_certificate_guts(pg_conn* conn, int* names_examined, char** first_name,
                                                    PQExpBuffer names)
{
    int rc = 0;
    *names_examined = 0;
    *first_name = nullptr;
    auto* sanNames =
        static_cast<STACK_OF(GENERAL_NAME)*>(X509_get_ext_d2i(conn->peer, NID_subject_alt_name, nullptr, nullptr));
    if (sanNames != nullptr)
    {
        int count = sk_GENERAL_NAME_num(sanNames);
        for (int i = 0; i < count; i++)
        {
            const GENERAL_NAME* name = sk_GENERAL_NAME_value(sanNames, i);
            if (name->type != GEN_DNS)
                continue; // IP addresses and other kinds are not looked at
            char* alt_name = nullptr;
            (*names_examined)++;
            rc = openssl_verify_peer_name_matches_certificate_name(conn, name->d.dNSName, &alt_name);
            if (alt_name != nullptr)
                appendPQExpBuffer(names, "%s\"%s\"", names->len > 0 ? ", " : "", alt_name);
            if (alt_name != nullptr && *first_name == nullptr)
                *first_name = alt_name;
            else
                free(alt_name);
            if (rc != 0)
                break;
        }
        GENERAL_NAMES_free(sanNames);
    }
    if (*names_examined == 0)
    {
        X509_NAME* subject = X509_get_subject_name(conn->peer);
        int cnIndex = subject != nullptr ? X509_NAME_get_index_by_NID(subject, NID_commonName, -1) : -1;
        if (cnIndex >= 0)
        {
            (*names_examined)++;
            X509_NAME_ENTRY* entry = X509_NAME_get_entry(subject, cnIndex);
            rc = openssl_verify_peer_name_matches_certificate_name(
                conn, entry != nullptr ? X509_NAME_ENTRY_get_data(entry) : nullptr, first_name);
        }
    }
    return rc;
}
} // namespace

bool wildcard_certificate_match(const char* pattern, const char* string)
{
    size_t lenpat = strlen(pattern);
    size_t lenstr = strlen(string);
    if (lenpat < 3 || pattern[0] != '*' || pattern[1] != '.')
        return false;
    if (lenpat > lenstr)
        return false;
    const char* suffix = string + lenstr - lenpat + 1;
    if (pg_strcasecmp(pattern + 1, suffix) != 0)
        return false;
    // "*" stands for exactly one non-empty leftmost label: no dot before the matched suffix.
    return strchr(string, '.') >= suffix;
}

int pq_verify_peer_name_matches_certificate_name(pg_conn* conn, const char* namedata, size_t namelen, char** store_name)
{
    *store_name = nullptr;
    const char* host = entryHost(conn);
    if (host == nullptr || host[0] == '\0')
    {
        appendPQExpBufferStr(&conn->errorMessage, "host name must be specified\n");
        return -1;
    }
    char* name = static_cast<char*>(malloc(namelen + 1));
    if (name == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        return -1;
    }
    memcpy(name, namedata, namelen);
    name[namelen] = '\0';
    if (strlen(name) != namelen)
    {
        free(name);
        appendPQExpBufferStr(&conn->errorMessage, "SSL certificate's name contains embedded null\n");
        return -1;
    }
    int result = (pg_strcasecmp(name, host) == 0 || wildcard_certificate_match(name, host)) ? 1 : 0;
    *store_name = name;
    return result;
}

bool pq_verify_peer_name_matches_certificate(pg_conn* conn)
{
    if (strcmp(conn->sslmode, "verify-full") != 0)
        return true;
    // The host checked is the host text, or without one the numeric address the entry connects to.
    const char* host = entryHost(conn);
    if (host == nullptr || host[0] == '\0')
        host = entryHostAddress(conn);
    if (host == nullptr || host[0] == '\0')
    {
        appendPQExpBufferStr(&conn->errorMessage, "host name must be specified for a verified SSL connection\n");
        return false;
    }
    unsigned char address[16];
    const size_t addressLength = addressBytes(host, address);
    if (addressLength > 0)
        return verifyPeerAddress(conn, host, address, addressLength);
    int names_examined = 0;
    char* first_name = nullptr;
    PQExpBufferData names;
    initPQExpBuffer(&names);
    int rc = pgtls_verify_peer_name_matches_certificate_guts(conn, &names_examined, &first_name, &names);
    if (rc == 0)
    {
        if (names_examined > 1)
        {
            appendPQExpBuffer(
                &conn->errorMessage,
                names_examined - 1 == 1
                    ? "server certificate for \"%s\" (and %d other name) does not match host name \"%s\"\n"
                    : "server certificate for \"%s\" (and %d other names) does not match host name \"%s\"\n",
                first_name, names_examined - 1, host);
            appendPQExpBuffer(&conn->errorMessage, "The certificate's names: %s.\n", names.data);
        }
        else if (names_examined == 1)
            appendPQExpBuffer(&conn->errorMessage, "server certificate for \"%s\" does not match host name \"%s\"\n",
                              first_name, host);
        else
            appendPQExpBufferStr(&conn->errorMessage, "could not get server's host name from server certificate\n");
    }
    free(first_name);
    termPQExpBuffer(&names);
    return rc == 1;
}

char* pgtls_get_peer_certificate_hash(pg_conn* conn, size_t* len)
{
    *len = 0;
    if (conn->peer == nullptr)
        return nullptr;
    int algo_nid;
    if (!OBJ_find_sigid_algs(X509_get_signature_nid(conn->peer), &algo_nid, nullptr))
    {
        appendPQExpBufferStr(&conn->errorMessage, "could not determine server certificate signature algorithm\n");
        return nullptr;
    }
    // RFC 5929: MD5 and SHA-1 signatures are hashed with SHA-256 instead.
    const EVP_MD* algo_type;
    if (algo_nid == NID_md5 || algo_nid == NID_sha1)
        algo_type = EVP_sha256();
    else
    {
        algo_type = EVP_get_digestbynid(algo_nid);
        if (algo_type == nullptr)
        {
            appendPQExpBuffer(&conn->errorMessage, "could not find digest for NID %s\n", OBJ_nid2sn(algo_nid));
            return nullptr;
        }
    }
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int hash_size;
    if (!X509_digest(conn->peer, algo_type, hash, &hash_size))
    {
        appendPQExpBufferStr(&conn->errorMessage, "could not generate peer certificate hash\n");
        return nullptr;
    }
    char* cert_hash = static_cast<char*>(malloc(hash_size));
    if (cert_hash == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        return nullptr;
    }
    memcpy(cert_hash, hash, hash_size);
    *len = hash_size;
    return cert_hash;
}
