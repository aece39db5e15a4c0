// The PEM parser, certificate and key imports, TLS context options and contexts, and client bootstraps. Certificates,
// keys and a PKCS#12 bundle are made with the openssl command at test time; none is kept in the tree.
#include "kiv-c-common/common.h"
#include "kiv-c-common/error.h"
#include "kiv-c-io/client_bootstrap.h"
#include "kiv-c-io/io.h"
#include "kiv-c-io/pem.h"
#include "kiv-c-io/pki_utils.h"
#include "kiv-c-io/tls_context.h"

#include <openssl/x509.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pem_tls_test
{
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys and certificates made once per suite in a temporary folder.
struct Material
{
    std::string dir;
    std::string caCert, caKey;         // self-signed "CN=test root", EC P-256
    std::string leafCert, leafKey;     // "CN=test leaf" signed by the root, RSA 2048, PKCS#8 key
    std::string otherKey;              // an EC key belonging to no certificate
    std::string bundle;                // leaf key, leaf certificate and root, password "secret"
    std::string ecKeySec1, ecCertSec1; // "CN=ec leaf", self-signed, key in SEC 1 form ("EC PRIVATE KEY")
};

Material* s_material = nullptr;

bool run(const std::string& command)
{
    return system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class PemAndTlsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        kiv_common_library_init(kiv_default_allocator());
        kiv_register_error_info(kiv_io_error_info_list());
        char pattern[] = "/tmp/kiv-pem-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_material = new Material;
        Material& m = *s_material;
        m.dir = pattern;
        const std::string d = m.dir + "/";
        ASSERT_TRUE(run("cd " + d +
                        " && openssl ecparam -name prime256v1 -genkey -noout -out ca.key"
                        " && openssl req -x509 -new -key ca.key -subj /CN=test\\ root -days 2 -out ca.pem"
                        " && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out leaf.key"
                        " && openssl req -new -key leaf.key -subj /CN=test\\ leaf -out leaf.csr"
                        " && openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
                        " -out leaf.pem"
                        " && openssl ecparam -name prime256v1 -genkey -noout -out other.key"
                        " && openssl pkcs12 -export -inkey leaf.key -in leaf.pem -certfile ca.pem"
                        " -passout pass:secret -out bundle.p12"
                        " && openssl ecparam -name prime256v1 -genkey -noout -out ec.key"
                        " && openssl req -x509 -new -key ec.key -subj /CN=ec\\ leaf -days 2 -out ec.pem"));
        m.caCert = readFile(d + "ca.pem");
        m.caKey = readFile(d + "ca.key");
        m.leafCert = readFile(d + "leaf.pem");
        m.leafKey = readFile(d + "leaf.key");
        m.otherKey = readFile(d + "other.key");
        m.bundle = readFile(d + "bundle.p12");
        m.ecKeySec1 = readFile(d + "ec.key");
        m.ecCertSec1 = readFile(d + "ec.pem");
        ASSERT_NE(m.ecKeySec1.find("EC PRIVATE KEY"), std::string::npos);
        ASSERT_NE(m.leafKey.find("BEGIN PRIVATE KEY"), std::string::npos);
    }
    static void TearDownTestSuite()
    {
        if (s_material != nullptr)
            run("rm -rf " + s_material->dir);
        delete s_material;
        s_material = nullptr;
        kiv_unregister_error_info(kiv_io_error_info_list());
        kiv_common_library_clean_up();
    }
};

kiv_byte_cursor cursorOf(const std::string& text)
{
    return kiv_byte_cursor_from_array(text.data(), text.size());
}

std::string subjectOf(X509* certificate)
{
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name, sizeof(name));
    return name;
}

std::string bytesOf(const kiv_byte_buf& buf)
{
    return std::string(reinterpret_cast<const char*>(buf.buffer), buf.len);
}

TEST(KivPemTypes, EveryLabelOfTheTableMapsToItsNumberAndBack)
{
    // The published label list in type order, written out independently of the table.
    const char* const labels[] = {"X509 CERTIFICATE",
                                  "CERTIFICATE",
                                  "TRUSTED CERTIFICATE",
                                  "NEW CERTIFICATE REQUEST",
                                  "CERTIFICATE REQUEST",
                                  "X509 CRL",
                                  "ANY PRIVATE KEY",
                                  "PUBLIC KEY",
                                  "RSA PRIVATE KEY",
                                  "RSA PUBLIC KEY",
                                  "DSA PRIVATE KEY",
                                  "DSA PUBLIC KEY",
                                  "PKCS7",
                                  "PKCS #7 SIGNED DATA",
                                  "ENCRYPTED PRIVATE KEY",
                                  "PRIVATE KEY",
                                  "DH PARAMETERS",
                                  "X9.42 DH PARAMETERS",
                                  "SSL SESSION PARAMETERS",
                                  "DSA PARAMETERS",
                                  "ECDSA PUBLIC KEY",
                                  "EC PARAMETERS",
                                  "EC PRIVATE KEY",
                                  "PARAMETERS",
                                  "CMS",
                                  "SM2 PARAMETERS"};
    static_assert(sizeof(labels) / sizeof(labels[0]) + 1 == KIV_PEM_TYPE_COUNT);
    for (int type = 1; type < KIV_PEM_TYPE_COUNT; ++type)
    {
        const char* label = labels[type - 1];
        EXPECT_EQ(kiv_pem_type_from_label(kiv_byte_cursor_from_c_str(label)), type) << label;
        EXPECT_STREQ(kiv_pem_type_label(static_cast<kiv_pem_object_type>(type)), label);
    }
    EXPECT_EQ(kiv_pem_type_from_label(kiv_byte_cursor_from_c_str("certificate")), KIV_PEM_TYPE_UNKNOWN);
    EXPECT_EQ(kiv_pem_type_label(KIV_PEM_TYPE_UNKNOWN), nullptr);
    EXPECT_EQ(kiv_pem_type_label(KIV_PEM_TYPE_COUNT), nullptr);
}

TEST(KivPemParser, TextsAndTheObjectsTheyGive)
{
    // "aGVsbG8=" is "hello", "d29ybGQ=" is "world".
    struct Case
    {
        const char* text;
        int result;
        std::vector<std::pair<int, std::string>> objects; // type and decoded bytes
        std::vector<std::string> labels;
        const char* what;
    };
    const Case cases[] = {
        {"-----BEGIN CERTIFICATE-----\naGVsbG8=\n-----END CERTIFICATE-----\n"
         "-----BEGIN CERTIFICATE-----\nd29ybGQ=\n-----END CERTIFICATE-----\n",
         KIV_OP_SUCCESS,
         {{KIV_PEM_TYPE_X509, "hello"}, {KIV_PEM_TYPE_X509, "world"}},
         {"CERTIFICATE", "CERTIFICATE"},
         "two certificates in order"},
        {"-----BEGIN FANCY THING-----\naGVsbG8=\n-----END FANCY THING-----",
         KIV_OP_SUCCESS,
         {{KIV_PEM_TYPE_UNKNOWN, "hello"}},
         {"FANCY THING"},
         "an unknown label: type 0, label kept"},
        {"  -----BEGIN PRIVATE KEY-----  \r\n \taGVs \r\n  bG8= \n-----END PRIVATE KEY-----\r\n",
         KIV_OP_SUCCESS,
         {{KIV_PEM_TYPE_PRIVATE_PKCS8, "hello"}},
         {"PRIVATE KEY"},
         "blanks and carriage returns around lines, Base64 over two lines"},
        {"header text\n-----BEGIN CMS-----\naGVsbG8=\n-----END CMS-----\nbetween\n-----BEGIN PKCS7-----\nd29ybGQ=\n"
         "-----END PKCS7-----\ntrailer",
         KIV_OP_SUCCESS,
         {{KIV_PEM_TYPE_CMS, "hello"}, {KIV_PEM_TYPE_PKCS7, "world"}},
         {"CMS", "PKCS7"},
         "lines outside the blocks are ignored"},
        {"-----BEGIN CERTIFICATE-----\naGVsbG8=\n-----END SOMETHING ELSE-----",
         KIV_OP_SUCCESS,
         {{KIV_PEM_TYPE_X509, "hello"}},
         {"CERTIFICATE"},
         "the closing label is not compared"},
        {"-----BEGIN CERTIFICATE-----\naGVsbG8=\n-----END CERTIFICATE-----\n-----BEGIN BROKEN\nd29ybGQ=\n",
         KIV_OP_SUCCESS,
         {{KIV_PEM_TYPE_X509, "hello"}},
         {"CERTIFICATE"},
         "an opening line without closing dashes stops the walk and keeps the blocks before it"},
        {"-----BEGIN CERTIFICATE-----\naGVsbG8=\n", KIV_OP_ERR, {}, {}, "a missing closing line"},
        {"just some text\nwithout any block\n", KIV_OP_ERR, {}, {}, "no block"},
        {"", KIV_OP_ERR, {}, {}, "empty text"},
        {"-----BEGIN BROKEN\naGVsbG8=\n-----END BROKEN-----",
         KIV_OP_ERR,
         {},
         {},
         "a bad opening line before any block"},
        {"-----BEGIN-----\n-----END-----", KIV_OP_ERR, {}, {}, "an opening line too short for a label"},
        {"-----BEGIN CERTIFICATE-----\naGVsbG8\n-----END CERTIFICATE-----",
         KIV_OP_ERR,
         {},
         {},
         "Base64 without its padding"},
        {"-----BEGIN CERTIFICATE-----\naGV*bG8=\n-----END CERTIFICATE-----",
         KIV_OP_ERR,
         {},
         {},
         "a character outside the Base64 alphabet"},
    };
    for (const Case& c : cases)
    {
        kiv_array_list objects;
        kiv_reset_error();
        int result = kiv_pem_objects_init_from_file_contents(&objects, kiv_default_allocator(),
                                                             kiv_byte_cursor_from_c_str(c.text));
        EXPECT_EQ(result, c.result) << c.what;
        if (result != KIV_OP_SUCCESS)
        {
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_PEM_MALFORMED) << c.what;
            EXPECT_EQ(objects.data, nullptr) << c.what << ": nothing left allocated";
            continue;
        }
        ASSERT_EQ(kiv_array_list_length(&objects), c.objects.size()) << c.what;
        for (size_t i = 0; i < c.objects.size(); ++i)
        {
            kiv_pem_object* object = nullptr;
            kiv_array_list_get_at_ptr(&objects, reinterpret_cast<void**>(&object), i);
            EXPECT_EQ(object->type, c.objects[i].first) << c.what << " #" << i;
            EXPECT_EQ(bytesOf(object->data), c.objects[i].second) << c.what << " #" << i;
            EXPECT_STREQ(kiv_string_c_str(object->type_string), c.labels[i].c_str()) << c.what << " #" << i;
        }
        kiv_pem_objects_clean_up(&objects);
    }
}

TEST_F(PemAndTlsTest, RealCertificatesParseIntoTheirDerBytes)
{
    std::string chain = s_material->leafCert + s_material->caCert;
    kiv_array_list objects;
    ASSERT_EQ(kiv_pem_objects_init_from_file_contents(&objects, kiv_default_allocator(), cursorOf(chain)),
              KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_array_list_length(&objects), 2u);
    const char* subjects[] = {"test leaf", "test root"};
    for (size_t i = 0; i < 2; ++i)
    {
        kiv_pem_object* object = nullptr;
        kiv_array_list_get_at_ptr(&objects, reinterpret_cast<void**>(&object), i);
        EXPECT_EQ(object->type, KIV_PEM_TYPE_X509);
        const unsigned char* der = object->data.buffer;
        X509* certificate = d2i_X509(nullptr, &der, static_cast<long>(object->data.len));
        ASSERT_NE(certificate, nullptr);
        EXPECT_EQ(subjectOf(certificate), subjects[i]);
        X509_free(certificate);
    }
    kiv_pem_objects_clean_up(&objects);
}

TEST_F(PemAndTlsTest, TrustedCertificatesSkipBlocksThatAreNoCertificate)
{
    std::string text = s_material->caCert + "-----BEGIN CERTIFICATE-----\naGVsbG8=\n-----END CERTIFICATE-----\n" +
                       s_material->leafCert;
    kiv_array_list certs;
    kiv_byte_cursor blob = cursorOf(text);
    ASSERT_EQ(kiv_import_trusted_certificates(kiv_default_allocator(), &blob, &certs), KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_array_list_length(&certs), 2u);
    X509* first = nullptr;
    X509* second = nullptr;
    kiv_array_list_get_at(&certs, &first, 0);
    kiv_array_list_get_at(&certs, &second, 1);
    EXPECT_EQ(subjectOf(first), "test root");
    EXPECT_EQ(subjectOf(second), "test leaf");
    kiv_release_trusted_certificates(&certs);

    kiv_byte_cursor notPem = kiv_byte_cursor_from_c_str("no PEM here");
    EXPECT_EQ(kiv_import_trusted_certificates(kiv_default_allocator(), &notPem, &certs), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_PEM_MALFORMED);
}

TEST_F(PemAndTlsTest, CertificateAndKeyImportsMakeIdentitiesOrFail)
{
    const Material& m = *s_material;
    std::string unusualLabel = m.ecKeySec1;
    // The same SEC 1 key under a label the OpenSSL reader does not know: the per-block key reader takes it.
    const std::pair<std::string, std::string> relabel[] = {{"BEGIN EC PRIVATE KEY", "BEGIN KEY"},
                                                           {"END EC PRIVATE KEY", "END KEY"}};
    for (const auto& [from, to] : relabel)
    {
        size_t at = unusualLabel.find(from);
        ASSERT_NE(at, std::string::npos);
        unusualLabel.replace(at, from.size(), to);
    }
    struct Case
    {
        std::string certificate;
        std::string key;
        int error; // 0: success
        const char* subject;
        size_t chain;
        const char* what;
    };
    const Case cases[] = {
        {m.leafCert + m.caCert, m.leafKey, 0, "test leaf", 1, "an RSA leaf with its chain and a PKCS#8 key"},
        {m.ecCertSec1, m.ecKeySec1, 0, "ec leaf", 0, "an EC certificate with a SEC 1 key"},
        {m.ecCertSec1, unusualLabel, 0, "ec leaf", 0, "a key under an unknown label"},
        {m.leafCert, m.otherKey, KIV_ERROR_SYS_CALL_FAILURE, nullptr, 0, "a key that belongs to no certificate"},
        {"-----BEGIN CERTIFICATE-----\naGVsbG8=\n-----END CERTIFICATE-----\n", m.leafKey,
         KIV_IO_FILE_VALIDATION_FAILURE, nullptr, 0, "a block that is no certificate"},
        {m.leafCert, "not a key", KIV_IO_FILE_VALIDATION_FAILURE, nullptr, 0, "text that is no key"},
    };
    for (const Case& c : cases)
    {
        kiv_byte_cursor certificate = cursorOf(c.certificate);
        kiv_byte_cursor key = cursorOf(c.key);
        kiv_pki_identity* identity = nullptr;
        int result = kiv_import_public_and_private_keys_to_identity(kiv_default_allocator(), &certificate, &key,
                                                                    &identity, nullptr);
        if (c.error != 0)
        {
            EXPECT_EQ(result, KIV_OP_ERR) << c.what;
            EXPECT_EQ(kiv_last_error(), c.error) << c.what;
            EXPECT_EQ(identity, nullptr) << c.what;
            continue;
        }
        ASSERT_EQ(result, KIV_OP_SUCCESS) << c.what;
        ASSERT_NE(identity, nullptr) << c.what;
        EXPECT_EQ(subjectOf(kiv_pki_identity_certificate(identity)), c.subject) << c.what;
        EXPECT_NE(kiv_pki_identity_private_key(identity), nullptr) << c.what;
        EXPECT_EQ(kiv_pki_identity_chain_length(identity), c.chain) << c.what;
        kiv_release_identity(identity);
    }
    kiv_release_identity(nullptr);
}

TEST_F(PemAndTlsTest, Pkcs12BundlesOpenOnlyWithTheirPassword)
{
    struct Case
    {
        const char* password;
        bool opens;
        const char* what;
    };
    const Case cases[] = {
        {"secret", true, "the right password"},
        {"wrong", false, "a wrong password"},
        {"", false, "an empty password for a protected bundle"},
    };
    kiv_byte_cursor bundle = cursorOf(s_material->bundle);
    for (const Case& c : cases)
    {
        kiv_byte_cursor password = kiv_byte_cursor_from_c_str(c.password);
        kiv_pki_identity* identity = nullptr;
        int result = kiv_import_pkcs12_to_identity(&bundle, &password, &identity);
        EXPECT_EQ(result, c.opens ? KIV_OP_SUCCESS : KIV_OP_ERR) << c.what;
        if (!c.opens)
        {
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_SYS_CALL_FAILURE) << c.what;
            continue;
        }
        ASSERT_NE(identity, nullptr) << c.what;
        EXPECT_EQ(subjectOf(kiv_pki_identity_certificate(identity)), "test leaf");
        EXPECT_EQ(kiv_pki_identity_chain_length(identity), 1u);
        kiv_release_identity(identity);
    }
    kiv_byte_cursor garbage = kiv_byte_cursor_from_c_str("not a bundle");
    kiv_byte_cursor password = kiv_byte_cursor_from_c_str("secret");
    kiv_pki_identity* identity = nullptr;
    EXPECT_EQ(kiv_import_pkcs12_to_identity(&garbage, &password, &identity), KIV_OP_ERR);
}

TEST(KivTlsText, ByteOrderMarksAndAscii)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool passes;
        const char* what;
    };
    const Case cases[] = {
        {{}, true, "empty text"},
        {{0x41}, true, "one ASCII byte"},
        {{0xEF, 0xBB, 0xBF, 0xFF, 0x80}, true, "a UTF-8 byte-order mark lets any bytes follow"},
        {{0xEF, 0xBB}, false, "two bytes of the UTF-8 mark are no mark"},
        {{0xFF, 0xFE}, false, "a UTF-16 little-endian mark"},
        {{0xFE, 0xFF, 0x00, 0x41}, false, "a UTF-16 big-endian mark"},
        {{0xFF, 0xFE, 0x00, 0x00}, false, "a UTF-32 little-endian mark"},
        {{0x00, 0x00, 0xFE, 0xFF}, false, "a UTF-32 big-endian mark"},
        {{0x00, 0x00, 0x41}, true, "NUL bytes are ASCII"},
        {{'a', 'b', 0x80}, false, "a byte of 0x80 without a mark"},
        {{'a', 0xC3, 0xA9}, false, "UTF-8 without its mark"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kiv_text_is_utf8(c.bytes.data(), c.bytes.size()), c.passes) << c.what;
}

TEST_F(PemAndTlsTest, DefaultClientOptionsMakeAContextWithoutIdentityOrTrustedCertificates)
{
    kiv_tls_ctx_options options;
    kiv_tls_ctx_options_init_default_client(&options, kiv_default_allocator());
    EXPECT_EQ(options.allocator, kiv_default_allocator());
    EXPECT_EQ(options.minimum_tls_version, 128);
    EXPECT_EQ(options.cipher_pref, 0);
    EXPECT_TRUE(options.verify_peer);
    EXPECT_EQ(options.max_fragment_size, 16384u);
    EXPECT_FALSE(kiv_tls_options_buf_is_set(&options.ca_file));
    EXPECT_FALSE(kiv_tls_options_buf_is_set(&options.certificate));
    EXPECT_EQ(options.alpn_list, nullptr);

    kiv_tls_ctx* ctx = kiv_tls_client_ctx_new(kiv_default_allocator(), &options);
    ASSERT_NE(ctx, nullptr);
    auto* openssl = static_cast<kiv_openssl_tls_ctx*>(ctx->impl);
    EXPECT_EQ(openssl->certs, nullptr);
    EXPECT_EQ(kiv_array_list_length(&openssl->ca_cert), 0u);
    EXPECT_EQ(openssl->minimum_tls_version, KIV_IO_TLS_VER_SYS_DEFAULTS);
    EXPECT_TRUE(openssl->verify_peer);

    kiv_tls_connection_options connection;
    kiv_tls_connection_options_init_from_ctx(&connection, ctx);
    EXPECT_EQ(connection.ctx, ctx);
    EXPECT_EQ(connection.timeout_ms, 10000u);
    EXPECT_FALSE(connection.advertise_alpn_message);
    EXPECT_EQ(ctx->ref_count.ref_count.load(), 2u);
    kiv_tls_ctx_release(ctx);
    EXPECT_EQ(connection.ctx->ref_count.ref_count.load(), 1u) << "the connection options keep the context";
    kiv_tls_connection_options_clean_up(&connection);
    EXPECT_EQ(connection.ctx, nullptr);
    kiv_tls_ctx_release(nullptr);
    kiv_tls_ctx_options_clean_up(&options);
}

TEST_F(PemAndTlsTest, ContextOptionsAreCheckedAndImportedOrRefused)
{
    const Material& m = *s_material;
    std::string nonAscii = m.leafCert;
    nonAscii.insert(nonAscii.find('\n') + 1, "\x80");
    struct Case
    {
        int cipherPref;
        std::string certificate, key, pkcs12, password, caFile;
        int error; // 0: success
        bool identity;
        size_t trusted;
        const char* what;
    };
    const Case cases[] = {
        {0, m.leafCert, m.leafKey, "", "", m.caCert, 0, true, 1, "certificate, key and a CA file"},
        {0, "", "", m.bundle, "secret", "", 0, true, 0, "a PKCS#12 bundle"},
        {0, m.leafCert, "", "", "", "", 0, false, 0, "a certificate without a key is not used"},
        {1, "", "", "", "", "", KIV_IO_TLS_CIPHER_PREF_UNSUPPORTED, false, 0, "a cipher preference other than 0"},
        {0, nonAscii, m.leafKey, "", "", "", KIV_IO_FILE_VALIDATION_FAILURE, false, 0, "a non-ASCII certificate"},
        {0, m.leafCert, "\xEF\xBB\xBF" + m.leafKey.substr(0, 20) + "\xC3\xA9", "", "", "",
         KIV_IO_FILE_VALIDATION_FAILURE, false, 0, "a UTF-8-marked key that is no key"},
        {0, m.leafCert, m.otherKey, "", "", "", KIV_ERROR_SYS_CALL_FAILURE, false, 0, "a key of another certificate"},
        {0, "", "", m.bundle, "wrong", "", KIV_ERROR_SYS_CALL_FAILURE, false, 0, "a bundle's wrong password"},
        {0, "", "", "", "", "not PEM", KIV_ERROR_PEM_MALFORMED, false, 0, "a CA file without PEM"},
    };
    for (const Case& c : cases)
    {
        kiv_tls_ctx_options options;
        kiv_tls_ctx_options_init_default_client(&options, kiv_default_allocator());
        options.cipher_pref = static_cast<kiv_tls_cipher_pref>(c.cipherPref);
        const std::pair<const std::string*, kiv_byte_buf*> buffers[] = {
            {&c.certificate, &options.certificate},  {&c.key, &options.private_key}, {&c.pkcs12, &options.pkcs12},
            {&c.password, &options.pkcs12_password}, {&c.caFile, &options.ca_file},
        };
        for (const auto& [text, buf] : buffers)
        {
            if (!text->empty())
                kiv_byte_buf_init_copy_from_cursor(buf, kiv_default_allocator(), cursorOf(*text));
        }
        kiv_reset_error();
        kiv_tls_ctx* ctx = kiv_tls_client_ctx_new(kiv_default_allocator(), &options);
        if (c.error != 0)
        {
            EXPECT_EQ(ctx, nullptr) << c.what;
            EXPECT_EQ(kiv_last_error(), c.error) << c.what;
        }
        else
        {
            ASSERT_NE(ctx, nullptr) << c.what;
            auto* openssl = static_cast<kiv_openssl_tls_ctx*>(ctx->impl);
            EXPECT_EQ(openssl->certs != nullptr, c.identity) << c.what;
            EXPECT_EQ(kiv_array_list_length(&openssl->ca_cert), c.trusted) << c.what;
            kiv_tls_ctx_release(ctx);
        }
        kiv_tls_ctx_options_clean_up(&options);
    }
}

struct ShutdownOrder
{
    std::vector<std::string> events;
    static void Resolver(void* user_data) { static_cast<ShutdownOrder*>(user_data)->events.push_back("resolver"); }
    static void Bootstrap(void* user_data) { static_cast<ShutdownOrder*>(user_data)->events.push_back("bootstrap"); }
};

TEST_F(PemAndTlsTest, ABootstrapHoldsItsPartsAndCallsBackAfterReleasingThem)
{
    ShutdownOrder order;
    kiv_event_loop_group* group = kiv_event_loop_group_new_default(kiv_default_allocator(), 1, nullptr);
    ASSERT_NE(group, nullptr);
    kiv_shutdown_callback_options resolverShutdown = {ShutdownOrder::Resolver, &order};
    kiv_host_resolver_default_options resolverOptions = {8, group, &resolverShutdown, nullptr};
    kiv_host_resolver* resolver = kiv_host_resolver_new_default(kiv_default_allocator(), &resolverOptions);
    ASSERT_NE(resolver, nullptr);

    kiv_client_bootstrap_options options = {group, resolver, nullptr, ShutdownOrder::Bootstrap, &order};
    kiv_client_bootstrap* bootstrap = kiv_client_bootstrap_new(kiv_default_allocator(), &options);
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_EQ(bootstrap->host_resolver_config.max_ttl, 30u);
    EXPECT_EQ(bootstrap->host_resolver_config.resolve_frequency_ns, 1000000000u);
    EXPECT_EQ(bootstrap->host_resolver_config.impl, kiv_default_dns_resolve);
    EXPECT_EQ(group->ref_count.ref_count.load(), 3u) << "the test's, the resolver's and the bootstrap's";
    EXPECT_EQ(resolver->ref_count.ref_count.load(), 2u);

    kiv_host_resolver_release(resolver);
    EXPECT_TRUE(order.events.empty());
    EXPECT_EQ(kiv_client_bootstrap_acquire(bootstrap), bootstrap);
    kiv_client_bootstrap_release(bootstrap);
    EXPECT_TRUE(order.events.empty());
    kiv_client_bootstrap_release(bootstrap);
    EXPECT_EQ(order.events, (std::vector<std::string>{"resolver", "bootstrap"}));
    EXPECT_EQ(group->ref_count.ref_count.load(), 1u);
    kiv_event_loop_group_release(group);
    kiv_client_bootstrap_release(nullptr);

    kiv_host_resolution_config custom = {kiv_default_dns_resolve, 5, nullptr, 7};
    kiv_client_bootstrap_options withConfig = {nullptr, nullptr, &custom, nullptr, nullptr};
    kiv_client_bootstrap* second = kiv_client_bootstrap_new(kiv_default_allocator(), &withConfig);
    EXPECT_EQ(second->host_resolver_config.max_ttl, 5u);
    EXPECT_EQ(second->host_resolver_config.resolve_frequency_ns, 7u);
    kiv_client_bootstrap_release(second);
    kiv_thread_join_all_managed();
}
} // namespace pem_tls_test
