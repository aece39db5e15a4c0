// The runtime signer's rules one by one: refused headers and parameters, header canonicalisation and merging, path
// normalisation and encoding, the canonical query, presigned parameters, scopes, the payload hash, the omitted token,
// configuration checks, the streamed kinds and the log of the final value.
#include "kiv-c-auth/RuntimeSigningFixture.h"

#include "kiv-c-common/logging.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace signing_rules_test
{
using namespace RuntimeSigningTest;

const char kAccessKeyId[] = "OVRINTESTKEYID0001";
const char kSecret[] = "ovrin-test-secret-0123456789abcdef";
// The token holds only letters and hyphens, which percent-encoding leaves alone, so tests can
// compare it as it stands both in headers and in presigned parameters.
const char kToken[] = "ovrin-session-token";

class KivSigningRules : public RuntimeSigningFixture
{
};

TEST_F(KivSigningRules, HeadersAndParametersThatSigningAddsRefuseTheRequest)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    // Header rows and query rows share one rule: a name that signing would add itself may not be
    // there already. In "/?X%2DNrv%2DExpires=1" each "%2D" decodes to "-", so the name is
    // recognised only because the check runs on decoded text. The last three rows fail for the
    // path itself and carry general error codes, not signing ones.
    const struct
    {
        Pairs headers;
        const char* path;
        int error;
    } cases[] = {
        {{{"aUtHoRiZaTiOn", "x"}}, "/", KIV_AUTH_SIGNING_ILLEGAL_REQUEST_HEADER}, // any letter case
        {{{"X-NRV-DATE", "x"}}, "/", KIV_AUTH_SIGNING_ILLEGAL_REQUEST_HEADER},
        {{{"x-nrv-blobrasession-token", "x"}}, "/", KIV_AUTH_SIGNING_ILLEGAL_REQUEST_HEADER},
        {{}, "/?x-nrv-date=1", KIV_AUTH_SIGNING_ILLEGAL_REQUEST_QUERY_PARAM}, // a lower-case date parameter
        {{}, "/?a=1&X-Nrv-Signature=s", KIV_AUTH_SIGNING_ILLEGAL_REQUEST_QUERY_PARAM},
        {{}, "/?X%2DNrv%2DExpires=1", KIV_AUTH_SIGNING_ILLEGAL_REQUEST_QUERY_PARAM}, // checked after decoding
        {{}, "/?a=%zz", KIV_ERROR_MALFORMED_INPUT_STRING},                           // a bad escape
        {{}, "https://", KIV_ERROR_MALFORMED_INPUT_STRING},                          // a path that does not parse
        {{}, "", KIV_ERROR_HTTP_DATA_NOT_AVAILABLE},                                 // a request without a path
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        SignableRequest request("GET", c.path, c.headers);
        Signing signing(request.Signable(), BasicConfig(credentials.Get()));
        // Starting the signing succeeds even though the request is refused. The refusal arrives
        // through the completion, which must run exactly once, so a caller that looks only at the
        // return value would miss it.
        EXPECT_EQ(signing.returned, KIV_OP_SUCCESS);
        EXPECT_EQ(signing.outcome.calls, 1);
        EXPECT_EQ(signing.outcome.error, c.error);
    }
}

TEST_F(KivSigningRules, HeadersAreSortedMergedAndTheirBlanksCollapsed)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    SignableRequest request("GET", "/",
                            {{"B", "1"},
                             {"a", "  x \t  y  "},
                             {"A", "2"},
                             {"User-Agent", "agent"},
                             {"connection", "close"},
                             {"expect", "100-continue"}});
    StagedSigning staged(request.Signable(), BasicConfig(credentials.Get()));
    // The state's buffers are read only after Run() has returned 3; the assertion stops the test
    // before it looks at a signing that ended early.
    ASSERT_EQ(staged.Run(), 3);
    std::string block = Text(staged.State()->canonical_header_block);
    // "a" and "A" are one header once lower-cased, and their values are joined by a comma in
    // request order: "  x \t  y  " is trimmed and its inner blanks become one space, so "x y" and
    // "2" give "a:x y,2". Those 8 characters with the newline and the 4 of "b:1\n" make the 12
    // compared; the date header that follows is left out of the comparison.
    EXPECT_EQ(block.substr(0, 12), "a:x y,2\nb:1\n") << block;
    EXPECT_EQ(Text(staged.State()->signed_headers), "a;b;x-nrv-date"); // the agent and hop headers are never signed
}

TEST_F(KivSigningRules, PathsAreNormalisedAndEncodedAsConfigured)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    // The two flags act separately. Normalising resolves "." and "..", merges repeated slashes and
    // never climbs above the root, so "/.." gives "/". Double encoding encodes the path as it was
    // received, so the "%" of "%41" becomes "%25" and the result is "%2541". With double encoding
    // off the path is copied unchanged, even its raw space.
    const struct
    {
        const char* path;
        bool normalize;
        bool doubleEncode;
        const char* canonicalPath;
    } cases[] = {
        {"/a/./b/../c//", true, true, "/a/c/"},  {"/..", true, true, "/"},
        {"https://h.test?x=1", true, true, "/"}, {"/a b/%41", true, true, "/a%20b/%2541"},
        {"/a b/%41", true, false, "/a b/%41"},   {"/a/./b", false, false, "/a/./b"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        SignableRequest request("GET", c.path, {});
        kiv_signing_config_kiv config = BasicConfig(credentials.Get());
        config.flags.should_normalize_uri_path = c.normalize;
        config.flags.use_double_uri_encode = c.doubleEncode;
        StagedSigning staged(request.Signable(), config);
        ASSERT_EQ(staged.Run(), 3);
        std::string canonical = Text(staged.State()->canonical_request);
        // "GET\n" takes the first 4 characters, so a search from index 4 finds the newline that
        // ends the path. For "/a/c/" that newline is at index 9, and the first 10 characters,
        // "GET\n/a/c/\n", are compared.
        EXPECT_EQ(canonical.substr(0, canonical.find('\n', 4) + 1), std::string("GET\n") + c.canonicalPath + "\n");
    }
}

TEST_F(KivSigningRules, TheQueryIsDecodedReEncodedAndSorted)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    // Pairs are sorted by key and then by value, so "a=1" comes before "a=3". In "b&&a=%7e+" the
    // empty piece between the two "&" is dropped, "%7e" decodes to "~" and needs no escape, and
    // "+" is taken as a plus sign, not a space, so it becomes "%2B".
    const struct
    {
        const char* path;
        const char* canonicalQuery;
    } cases[] = {
        {"/?b=2&a=3&a=1", "a=1&a=3&b=2"},
        {"/?v=x%2Fy", "v=x%2Fy"}, // an escaped slash stays escaped
        {"/?k", "k="},            // a piece without "=" is a key with an empty value
        {"/?b&&a=%7e+", "a=~%2B&b="},
        {"/", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        SignableRequest request("GET", c.path, {});
        StagedSigning staged(request.Signable(), BasicConfig(credentials.Get()));
        ASSERT_EQ(staged.Run(), 3);
        std::string canonical = Text(staged.State()->canonical_request);
        // The query is the third line of the canonical request. The search skips the 4 characters
        // of "GET\n", finds the end of the path and starts one past it; the next newline ends the
        // query.
        size_t start = canonical.find('\n', 4) + 1;
        EXPECT_EQ(canonical.substr(start, canonical.find('\n', start) - start), c.canonicalQuery);
    }
}

TEST_F(KivSigningRules, PresignedParametersAndScopesFollowTheAlgorithm)
{
    TestCredentials credentials(kAccessKeyId, kSecret, kToken);
    // The host header is here so that a presigned request has something to sign: in this mode the
    // date travels as a parameter, and "host" is the only name listed in X-Nrv-SignedHeaders.
    SignableRequest request("GET", "/p?a=1", {{"host", "h.test"}});

    kiv_signing_config_kiv asymmetric = BasicConfig(credentials.Get());
    asymmetric.algorithm = KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC;
    asymmetric.signature_type = KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS;
    Signing presigned(request.Signable(), asymmetric);
    ASSERT_EQ(presigned.outcome.error, 0);
    // The slashes of the credential are encoded as "%2F" because the value goes into a query. The
    // asymmetric scope has no region, only date, service and terminator; the region is carried by
    // X-Nrv-Region-Set instead. The signature is taken from the outcome itself, so this checks
    // that the parameter agrees with the reported signature and does not pin its value.
    Pairs expected = {{"X-Nrv-Algorithm", "KIV4-ECDSA-P256-SHA256"},
                      {"X-Nrv-Credential", "OVRINTESTKEYID0001%2F20240131%2Fvrel%2Fkiv4_request"}, // three parts
                      {"X-Nrv-Date", "20240131T123456Z"},
                      {"X-Nrv-SignedHeaders", "host"},
                      {"X-Nrv-Security-Token", kToken},
                      {"X-Nrv-Region-Set", "xx-test-1"},
                      {"X-Nrv-Signature", presigned.outcome.signature}}; // no expiry parameter for expiry 0
    EXPECT_EQ(presigned.outcome.params, expected);
    // A presigned result travels wholly in the query, so there must be no headers for the caller
    // to add.
    EXPECT_TRUE(presigned.outcome.headers.empty());

    kiv_signing_config_kiv symmetric = BasicConfig(credentials.Get());
    symmetric.signature_type = KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS;
    // A non-zero expiry is what brings in X-Nrv-Expires; the run above left it at zero and has no
    // such parameter.
    symmetric.expiration_in_seconds = 900;
    StagedSigning staged(request.Signable(), symmetric);
    ASSERT_EQ(staged.Run(), 3);
    // The symmetric scope does name the region, between the date and the service, which is why it
    // has one part more than the asymmetric one.
    EXPECT_EQ(Text(staged.State()->credential_scope), "20240131/xx-test-1/vrel/kiv4_request"); // four parts
    // The "&" on both sides makes the match exact, so a value such as 9000 would not pass. It also
    // shows that the expiry is part of the signed query.
    EXPECT_NE(Text(staged.State()->canonical_request).find("&X-Nrv-Expires=900&"), std::string::npos);
}

TEST_F(KivSigningRules, ThePayloadHashComesFromTheBodyOrTheConfiguration)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    const std::string large(10000, 'z');
    StringBody empty("");
    StringBody body("payload");
    // The second argument limits one read to 3000 bytes, so the digest has to be built up over
    // several reads and must not depend on how the body is cut.
    StringBody chunked(large, 3000); // several reads of the signer's pieces
    // A missing body and an empty one must give the same digest. A value set in the configuration
    // is used as it stands, in place of a digest of the body. The last row gets "UNSIGNED-PAYLOAD"
    // without configuring it, from its service name together with signing through query
    // parameters.
    const struct
    {
        kiv_input_stream* body;
        const char* signedBodyValue;
        const char* service;
        kiv_signature_type type;
        const char* payloadHash;
    } cases[] = {
        {nullptr, "", "vrel", KIV_ST_HTTP_REQUEST_VIA_HEADERS,
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {empty.Stream(), "", "vrel", KIV_ST_HTTP_REQUEST_VIA_HEADERS,
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {body.Stream(), "", "vrel", KIV_ST_HTTP_REQUEST_VIA_HEADERS,
         "239f59ed55e737c77147cf55ad0c1b030b6d7ee748a7426952f9b852d5a935e5"},
        {chunked.Stream(), "", "vrel", KIV_ST_HTTP_REQUEST_VIA_HEADERS,
         "0b722b8a96bfe84a3bd16d9d41cd2a1a4335e6b974d6ea0412bdeff4462e479f"},
        {body.Stream(), "UNSIGNED-PAYLOAD", "vrel", KIV_ST_HTTP_REQUEST_VIA_HEADERS, "UNSIGNED-PAYLOAD"},
        {body.Stream(), "", "vpc-tessik-svcs", KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS, "UNSIGNED-PAYLOAD"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.payloadHash);
        SignableRequest request("PUT", "/", {}, c.body);
        kiv_signing_config_kiv config = BasicConfig(credentials.Get());
        config.signed_body_value = kiv_byte_cursor_from_c_str(c.signedBodyValue);
        config.service = kiv_byte_cursor_from_c_str(c.service);
        config.signature_type = c.type;
        StagedSigning staged(request.Signable(), config);
        ASSERT_EQ(staged.Run(), 3);
        EXPECT_EQ(Text(staged.State()->payload_hash), c.payloadHash);
    }
    // The reads are 3000, 3000, 3000 and 1000 bytes. One row alone uses this stream, so the count
    // belongs to a single signing; it also shows that no extra read is made to find the end.
    EXPECT_EQ(chunked.Reads(), 4);     // 3000-byte reads of a 10000-byte body
    // Hashing uses up the stream, so it has to go back to 0 for whoever reads the body next.
    EXPECT_EQ(chunked.Position(), 0u); // rewound afterwards
}

TEST_F(KivSigningRules, AnOmittedTokenReachesTheRequestUnsigned)
{
    TestCredentials credentials(kAccessKeyId, kSecret, kToken);
    SignableRequest request("GET", "/", {});
    for (bool omit : {false, true})
    {
        SCOPED_TRACE(omit);
        kiv_signing_config_kiv config = BasicConfig(credentials.Get());
        config.flags.omit_session_token = omit;
        config.signed_body_header = KIV_SBHT_X_NRV_CONTENT_SHA256;
        StagedSigning staged(request.Signable(), config);
        ASSERT_EQ(staged.Run(), 3);
        std::string canonical = Text(staged.State()->canonical_request);
        // Both sides are booleans: the token must be in the canonical request exactly when it is
        // not omitted. One line thus covers both turns of the loop.
        EXPECT_EQ(canonical.find(kToken) != std::string::npos, !omit);
        // The names are sorted, and the content-hash header is there because the configuration
        // asks for it. Omitting the token removes only its own name from the end of the list.
        EXPECT_EQ(Text(staged.State()->signed_headers),
                  omit ? "x-nrv-content-sha256;x-nrv-date" : "x-nrv-content-sha256;x-nrv-date;x-nrv-security-token");

        // The same request is signed again, this time to look at what the caller receives. The
        // token header must be present in both turns, since omitting it concerns the signature and
        // not the request. Reusing the request works because results land in the outcome: a date
        // header left on it would make the next signing refuse it.
        Signing signing(request.Signable(), config);
        EXPECT_EQ(signing.outcome.Header("X-Nrv-Security-Token"), kToken);
    }
}

TEST_F(KivSigningRules, ConfigurationsAreCheckedBeforeSigning)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    TestCredentials withToken(kAccessKeyId, kSecret, kToken);
    SignableRequest request("GET", "/", {});
    const struct
    {
        const char* pins;
        // The lambdas capture nothing, so they convert to plain function pointers. Each one
        // changes a configuration that is otherwise valid.
        void (*change)(kiv_signing_config_kiv&);
        int error;
    } cases[] = {
        {"no region", [](kiv_signing_config_kiv& c) { c.region = {}; }, KIV_AUTH_SIGNING_INVALID_CONFIGURATION},
        {"no service", [](kiv_signing_config_kiv& c) { c.service = {}; }, KIV_AUTH_SIGNING_INVALID_CONFIGURATION},
        {"no credentials nor provider", [](kiv_signing_config_kiv& c) { c.credentials = nullptr; },
         KIV_AUTH_SIGNING_INVALID_CONFIGURATION},
        {"event signing with the asymmetric algorithm",
         [](kiv_signing_config_kiv& c)
         {
             c.signature_type = KIV_ST_HTTP_REQUEST_EVENT;
             c.algorithm = KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC;
         },
         KIV_AUTH_SIGNING_INVALID_CONFIGURATION},
        {"express session without a token",
         [](kiv_signing_config_kiv& c) { c.algorithm = KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS; },
         KIV_AUTH_SIGNING_INVALID_CREDENTIALS},
        {"an unknown algorithm", [](kiv_signing_config_kiv& c) { c.algorithm = static_cast<kiv_signing_algorithm>(3); },
         KIV_AUTH_SIGNING_INVALID_CONFIGURATION},
        {"another configuration kind",
         [](kiv_signing_config_kiv& c) { c.config_type = static_cast<kiv_signing_config_type>(2); },
         KIV_AUTH_SIGNING_MISMATCHED_CONFIGURATION},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // The configuration is built anew for each row, so a change made by one row cannot cause
        // the error expected from the next.
        kiv_signing_config_kiv config = BasicConfig(credentials.Get());
        c.change(config);
        Signing signing(request.Signable(), config);
        // These errors are found before the signing starts, so they come back as the return value
        // and the last error and the completion never runs. A refused request behaves the other
        // way round: the start succeeds and the completion gets the error.
        EXPECT_EQ(signing.returned, KIV_OP_ERR);
        EXPECT_EQ(kiv_last_error(), c.error);
        EXPECT_EQ(signing.outcome.calls, 0); // refused before the completion
    }

    // The same algorithm is refused in the table when the credentials have no token. With one it
    // is accepted, and the token goes out under X-Nrv-Blobrasession-Token, not under the
    // X-Nrv-Security-Token used by the other signings here.
    kiv_signing_config_kiv express = BasicConfig(withToken.Get());
    express.algorithm = KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS;
    Signing accepted(request.Signable(), express);
    EXPECT_EQ(accepted.outcome.error, 0);
    EXPECT_EQ(accepted.outcome.Header("X-Nrv-Blobrasession-Token"), kToken);

    kiv_signing_config_kiv unknownType = BasicConfig(credentials.Get());
    unknownType.signature_type = static_cast<kiv_signature_type>(7);
    // An unknown signature type is reported through the completion, unlike the table's
    // configuration errors, so the code is read from the outcome.
    Signing refused(request.Signable(), unknownType);
    EXPECT_EQ(refused.outcome.error, KIV_AUTH_SIGNING_UNSUPPORTED_SIGNATURE_TYPE);
}

// A signable of a streamed item: a previous signature (optional), headers and a payload.
class StreamedItem
{
public:
    // The previous signature and the payload are kept as bare pointers, so the caller must keep
    // both alive for as long as the item is used.
    StreamedItem(const char* previousSignature, Pairs headers, kiv_input_stream* payload)
        : m_previous(previousSignature), m_headers(std::move(headers)), m_payload(payload)
    {
        // One table serves all items, since it holds only functions; these find their item through
        // the signable's impl pointer. The last slot is null, and the list is freed by the
        // destructor.
        static kiv_signable_vtable table = {Property, PropertyList, Payload, nullptr};
        kiv_array_list_init_dynamic(&m_list, kiv_default_allocator(), 4, sizeof(kiv_signable_property_list_pair));
        // The loop goes over the member, because the parameter has already been moved from. The
        // cursors in the list refer to the text held by m_headers, so that member must not change
        // once the list is filled.
        for (const auto& [name, value] : m_headers)
        {
            kiv_signable_property_list_pair pair{Cursor(name), Cursor(value)};
            kiv_array_list_push_back(&m_list, &pair);
        }
        // The signable points back at this object. A copy would carry a pointer to the original,
        // which is why copying is deleted, and with it the implicit moves.
        m_signable = kiv_signable{kiv_default_allocator(), this, &table};
    }
    ~StreamedItem() { kiv_array_list_clean_up(&m_list); }
    StreamedItem(const StreamedItem&) = delete;
    StreamedItem& operator=(const StreamedItem&) = delete;

    const kiv_signable* Signable() const { return &m_signable; }

private:
    static StreamedItem* Self(const kiv_signable* signable) { return static_cast<StreamedItem*>(signable->impl); }
    // Only the previous signature can be asked for. Any other name, or an item built with null,
    // raises an error and leaves the output untouched; the orphan item at the end of the next test
    // relies on this.
    static int Property(const kiv_signable* signable, const kiv_string* name, kiv_byte_cursor* out)
    {
        if (!kiv_string_eq(name, g_kiv_previous_signature_property_name) || Self(signable)->m_previous == nullptr)
            return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        *out = kiv_byte_cursor_from_c_str(Self(signable)->m_previous);
        return KIV_OP_SUCCESS;
    }
    // The name is ignored and the same list is returned for whatever the signer asks, so the rows
    // with trailing headers do not depend on a particular list name.
    static int PropertyList(const kiv_signable* signable, const kiv_string*, kiv_array_list** out)
    {
        *out = &Self(signable)->m_list;
        return KIV_OP_SUCCESS;
    }
    static int Payload(const kiv_signable* signable, kiv_input_stream** out)
    {
        *out = Self(signable)->m_payload;
        return KIV_OP_SUCCESS;
    }

    const char* m_previous;
    Pairs m_headers;
    kiv_input_stream* m_payload;
    kiv_array_list m_list{};
    kiv_signable m_signable{};
};

TEST_F(KivSigningRules, StreamedItemsChainOnThePreviousSignature)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    const std::string previous = "previoussignature";
    // The previous signature arrives with trailing "*" characters, as the asymmetric algorithm
    // produces them. The signer has to strip them before it chains on the value.
    const std::string paddedPrevious = previous + "*****";
    StringBody payload("chunk");
    const struct
    {
        kiv_signature_type type;
        kiv_signing_algorithm algorithm;
        Pairs headers;
        const char* algorithmLine;
        size_t signatureLength;
    } cases[] = {
        {KIV_ST_HTTP_REQUEST_CHUNK, KIV_SIGNING_ALGORITHM_V4, {}, "KIV4-HMAC-SHA256-PAYLOAD", 64},
        {KIV_ST_HTTP_REQUEST_EVENT, KIV_SIGNING_ALGORITHM_V4, {}, "KIV4-HMAC-SHA256-PAYLOAD", 64},
        {KIV_ST_HTTP_REQUEST_TRAILING_HEADERS,
         KIV_SIGNING_ALGORITHM_V4,
         {{"x-nrv-checksum-crc32", "AAAAAA=="}},
         "KIV4-HMAC-SHA256-TRAILER",
         64},
        {KIV_ST_HTTP_REQUEST_CHUNK, KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC, {}, "KIV4-ECDSA-P256-SHA256-PAYLOAD", 144},
        {KIV_ST_HTTP_REQUEST_TRAILING_HEADERS,
         KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC,
         {{"a", "1"}},
         "KIV4-ECDSA-P256-SHA256-TRAILER",
         144},
    };
    for (const auto& c : cases)
    {
        // The chunk and event rows share one algorithm line, so the numeric type is added to tell
        // them apart in a failure message.
        SCOPED_TRACE(c.algorithmLine + std::to_string(c.type));
        StreamedItem item(paddedPrevious.c_str(), c.headers, payload.Stream());
        kiv_signing_config_kiv config = BasicConfig(credentials.Get());
        config.signature_type = c.type;
        config.algorithm = c.algorithm;
        StagedSigning staged(item.Signable(), config);
        ASSERT_EQ(staged.Run(), 3);
        std::string toSign = Text(staged.State()->string_to_sign);
        // The first line of the string to sign names the algorithm and the kind of item: chunks
        // and events end in "PAYLOAD", trailing headers in "TRAILER".
        EXPECT_EQ(toSign.substr(0, toSign.find('\n')), c.algorithmLine);
        std::string payloadLines = Text(staged.State()->string_to_sign_payload);
        // The previous signature has 17 characters, so 18 are compared. The last of them must be
        // the newline; with the padding left in place it would be a "*".
        EXPECT_EQ(payloadLines.substr(0, previous.size() + 1), previous + "\n"); // the padding is removed

        Signing signing(item.Signable(), config);
        ASSERT_EQ(signing.outcome.error, 0);
        EXPECT_EQ(signing.outcome.signature.size(), c.signatureLength); // SigKiv4a pads with "*" to 144
        // The hex DER signature, then "*" up to the length: every "*" comes after every hex digit.
        std::string digits = signing.outcome.signature.substr(0, signing.outcome.signature.find('*'));
        // A symmetric signature has no "*", so the search for one finds nothing and the substring
        // is the whole 64 characters. The check for stray characters after the digits then starts
        // at the end and passes as well.
        EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(signing.outcome.signature.find_first_not_of('*', digits.size()), std::string::npos);
        // A streamed item yields its signature and nothing to put on a request; passing the
        // signature on to the next item is left to the caller.
        EXPECT_TRUE(signing.outcome.headers.empty());
        EXPECT_TRUE(signing.outcome.params.empty());
    }

    StreamedItem chunk(paddedPrevious.c_str(), {}, payload.Stream());
    kiv_signing_config_kiv config = BasicConfig(credentials.Get());
    config.signature_type = KIV_ST_HTTP_REQUEST_CHUNK;
    StagedSigning staged(chunk.Signable(), config);
    ASSERT_EQ(staged.Run(), 3);
    // The chunk's payload text is three lines: the previous signature without padding, a digest,
    // and the hash of the chunk itself. The middle digest is the one the payload-hash test expects
    // for a request without a body; this item has no headers.
    EXPECT_EQ(Text(staged.State()->string_to_sign_payload),
              previous + "\ne3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n" +
                  Text(staged.State()->payload_hash));

    StreamedItem orphan(nullptr, {}, payload.Stream());
    Signing missing(orphan.Signable(), config);
    // The item's own error is an invalid argument, but the signer reports the specific
    // missing-signature code, and does so through the completion.
    EXPECT_EQ(missing.outcome.error, KIV_AUTH_SIGNING_MISSING_PREVIOUS_SIGNATURE);
}

// A runtime logger that keeps every line at any level.
struct CapturedRuntimeLog
{
    kiv_logger logger{};
    kiv_logger_vtable table{};
    // Guards lines, because a logger may be called from several threads at once.
    std::mutex lock;
    std::vector<std::pair<kiv_log_level, std::string>> lines;

    static int Log(kiv_logger* logger, kiv_log_level level, kiv_log_subject_t, const char* format, ...)
    {
        // The function is static to fit the C table, so the object is reached through p_impl.
        auto* self = static_cast<CapturedRuntimeLog*>(logger->p_impl);
        char line[4096];
        va_list args;
        va_start(args, format);
        // The output is bounded by the buffer: a longer line is cut to 4095 characters and still
        // ends in a terminator.
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        std::lock_guard<std::mutex> guard(self->lock);
        self->lines.emplace_back(level, line);
        return 0;
    }
    // Trace is reported for any subject, so callers that ask for the level first do not skip their
    // most detailed lines.
    static kiv_log_level Level(kiv_logger*, kiv_log_subject_t) { return KIV_LL_TRACE; }
    static void CleanUp(kiv_logger*) {}

    CapturedRuntimeLog()
    {
        // The table and p_impl are filled in before the logger is installed, because a log call
        // can come as soon as it is. The library is given a pointer into this object, which
        // therefore has to stay at the same address.
        table = kiv_logger_vtable{Log, Level, CleanUp, nullptr};
        logger.vtable = &table;
        logger.p_impl = this;
        kiv_logger_set(&logger);
    }
    // The logger is uninstalled before the members go away, so that no later log call reaches a
    // destroyed object.
    ~CapturedRuntimeLog() { kiv_logger_set(nullptr); }
};

// The final value is logged at Trace, and never with its signature, which would let a reader replay the request.
TEST_F(KivSigningRules, TheFinalValueIsLoggedAtTraceWithoutItsSignature)
{
    TestCredentials credentials(kAccessKeyId, kSecret, kToken);
    SignableRequest request("GET", "/", {});
    // The capture must exist before the signing starts, since the signing logs while it runs.
    CapturedRuntimeLog log;
    Signing signing(request.Signable(), BasicConfig(credentials.Get()));
    ASSERT_EQ(signing.outcome.error, 0);
    // The length is checked first, so the searches below look for a full signature.
    ASSERT_EQ(signing.outcome.signature.size(), 64u);
    bool finalValueLogged = false;
    for (const auto& [level, line] : log.lines)
    {
        // The check covers each captured line, not just the one with the final value, and looks
        // for the secret key as well as the signature.
        EXPECT_EQ(line.find(signing.outcome.signature), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        if (line.find("successfully built final authorization value") != std::string::npos)
        {
            finalValueLogged = true;
            EXPECT_EQ(level, KIV_LL_TRACE);
            // What remains of the value is still useful for diagnosis: the algorithm and the start
            // of the credential must be in the line.
            EXPECT_NE(line.find("KIV4-HMAC-SHA256 Credential=OVRINTESTKEYID0001/"), std::string::npos) << line;
        }
    }
    // Without this the test would also pass if the message were missing or reworded, because the
    // checks inside the condition would never run.
    EXPECT_TRUE(finalValueLogged);
}

// A provider that answers at once with the credentials it holds, or with none.
struct ImmediateProvider
{
    kiv_credentials_provider provider{};
    kiv_credentials_provider_vtable table{};
    // The credentials are borrowed: nothing here acquires or releases them, so they must outlive
    // the provider.
    const kiv_credentials* credentials;
    bool destroyed = false;

    static int Get(kiv_credentials_provider* provider, kiv_on_get_credentials_callback_fn callback, void* userData)
    {
        auto* self = static_cast<ImmediateProvider*>(provider->impl);
        // The callback runs before Get returns, and its error code is 0 even when the credentials
        // are null. The signer therefore has to check the pointer and not just the code. The cast
        // is needed because the callback takes a non-const pointer.
        callback(const_cast<kiv_credentials*>(self->credentials), 0, userData);
        return KIV_OP_SUCCESS;
    }
    static void Destroy(kiv_credentials_provider* provider)
    {
        // Only a flag is set, since the object belongs to the test's own scope and there is
        // nothing to free.
        static_cast<ImmediateProvider*>(provider->impl)->destroyed = true;
    }
    explicit ImmediateProvider(const kiv_credentials* held) : credentials(held)
    {
        table = kiv_credentials_provider_vtable{Get, Destroy};
        provider.vtable = &table;
        provider.impl = this;
        // The count starts at 1 for the test's own reference. A signing that acquires and releases
        // once brings it back to 1, so Destroy is not reached.
        provider.ref_count = 1;
    }
};

TEST_F(KivSigningRules, WithoutCredentialsTheProviderIsAsked)
{
    TestCredentials credentials(kAccessKeyId, kSecret);
    SignableRequest request("GET", "/", {});
    ImmediateProvider answering(credentials.Get());
    // No credentials are set, so the signing has to turn to the provider.
    kiv_signing_config_kiv config = BasicConfig(nullptr);
    config.credentials_provider = &answering.provider;
    Signing signed_(request.Signable(), config);
    EXPECT_EQ(signed_.outcome.error, 0);
    Signing direct(request.Signable(), BasicConfig(credentials.Get()));
    // Equal signatures show that the provider's credentials are used just like configured ones.
    // The comparison works because both configurations come from the same builder with a fixed
    // date.
    EXPECT_EQ(signed_.outcome.signature, direct.outcome.signature);

    ImmediateProvider empty(nullptr);
    config.credentials_provider = &empty.provider;
    Signing unsigned_(request.Signable(), config);
    EXPECT_EQ(unsigned_.outcome.calls, 1);
    // A provider that reports success but hands over nothing still ends the signing, with a code
    // of its own and a single call of the completion.
    EXPECT_EQ(unsigned_.outcome.error, KIV_AUTH_SIGNING_NO_CREDENTIALS);
    EXPECT_FALSE(answering.destroyed); // the signing's reference is given back, the caller's stays
}
} // namespace signing_rules_test
