// The runtime signer's configuration: algorithm, signature type, region, service, time, header filter, flags, payload
// hash, credentials and expiry, with its validation.
#pragma once

#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/date_time.h"

#include <stdint.h>

struct kiv_credentials;
struct kiv_credentials_provider;

enum kiv_signing_config_type : int32_t
{
    KIV_SIGNING_CONFIG_KIV = 1, // the only kind
};

enum kiv_signing_algorithm : int32_t
{
    KIV_SIGNING_ALGORITHM_V4 = 0,                // "SigKiv4": HMAC-SHA256
    KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC = 1,     // "SigKiv4Asymmetric": ECDSA P-256 over a derived key pair
    KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS = 2, // "SigKiv4BlobraExpress": HMAC-SHA256 for express sessions
};

enum kiv_signature_type : int32_t
{
    KIV_ST_HTTP_REQUEST_VIA_HEADERS = 0,
    KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS = 1, // a presigned request
    KIV_ST_HTTP_REQUEST_CHUNK = 2,
    KIV_ST_HTTP_REQUEST_EVENT = 3,
    KIV_ST_CANONICAL_REQUEST_VIA_HEADERS = 4,
    KIV_ST_CANONICAL_REQUEST_VIA_QUERY_PARAMS = 5,
    KIV_ST_HTTP_REQUEST_TRAILING_HEADERS = 6,
};

enum kiv_signed_body_header_type : int32_t
{
    KIV_SBHT_NONE = 0,
    KIV_SBHT_X_NRV_CONTENT_SHA256 = 1, // the payload hash also goes into "x-nrv-content-sha256"
};

// Whether the header (its name) is signed; false keeps it out of the signature.
typedef bool(kiv_should_sign_header_fn)(const kiv_byte_cursor* name, void* user_data);

struct kiv_signing_config_kiv_flags
{
    uint32_t use_double_uri_encode : 1;
    uint32_t should_normalize_uri_path : 1;
    uint32_t omit_session_token : 1; // the token reaches the request unsigned
};

// The first field of every signing configuration.
struct kiv_signing_config_base
{
    kiv_signing_config_type config_type;
};

struct kiv_signing_config_kiv
{
    kiv_signing_config_type config_type;
    kiv_signing_algorithm algorithm;
    kiv_signature_type signature_type;
    kiv_byte_cursor region;
    kiv_byte_cursor service;
    kiv_date_time date;
    kiv_should_sign_header_fn* should_sign_header; // null signs every header the tables allow
    void* should_sign_header_ud;
    kiv_signing_config_kiv_flags flags;
    kiv_byte_cursor signed_body_value; // when not empty, the payload hash instead of hashing the body
    kiv_signed_body_header_type signed_body_header;
    const kiv_credentials* credentials;             // borrowed
    kiv_credentials_provider* credentials_provider; // borrowed; used when there are no credentials
    uint64_t expiration_in_seconds;                 // 0: none
};

// "SigKiv4", "SigKiv4Asymmetric", "SigKiv4BlobraExpress"; "Unknown" for any other value.
const char* kiv_signing_algorithm_to_string(kiv_signing_algorithm algorithm);

// Every refusal logs at Error (AuthSigning) and raises KIV_AUTH_SIGNING_INVALID_CONFIGURATION, or
// KIV_AUTH_SIGNING_INVALID_CREDENTIALS for credentials that lack a part the algorithm needs.
int kiv_validate_kiv_signing_config_kiv(const kiv_signing_config_kiv* config);
