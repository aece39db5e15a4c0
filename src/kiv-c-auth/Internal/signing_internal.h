// What the signer's two files share: the algorithm names, the buffer helpers, the lookups of the signing tables and
// the builders of the canonical request of each signable kind.
#pragma once

#include "kiv-c-auth/signing.h"
#include "kiv-c-auth/signing_config.h"

#include "kiv-c-common/byte_buf.h"

namespace kiv_auth_internal
{
// The payload hash of a request whose body is not hashed.
inline constexpr char kUnsignedPayload[] = "UNSIGNED-PAYLOAD";

// The algorithm name of the configuration's signature kind: a request, a chunk or event, or trailing headers.
const char* algorithm_name(const kiv_signing_config_kiv* config);
// A request presigned to the service whose presigned requests never hash their body.
bool is_unsigned_presign(const kiv_signing_config_kiv* config);

// Append to the buffer, growing it; KIV_OP_ERR when it cannot grow.
int append_c_str(kiv_byte_buf* buffer, const char* text);
int append_cursor(kiv_byte_buf* buffer, kiv_byte_cursor cursor);
int append_buf(kiv_byte_buf* buffer, const kiv_byte_buf* from);

// Case-insensitive lookups in the tables of signing_tables.def (built by kiv_signing_init_signing_tables): headers
// signing leaves out, headers and query parameters a request to sign must not carry.
bool is_skipped_header(const kiv_byte_cursor* name);
bool is_forbidden_header(const kiv_byte_cursor* name);
bool is_forbidden_param(const kiv_byte_cursor* name);

// The canonical request and its hash, or the string-to-sign payload, of each signable kind; the date, payload hash
// and credential scopes are in the state already. KIV_OP_ERR with the error raised on failure.
int build_canonical_http_request(kiv_signing_state_kiv* state);
int build_chunk_payload(kiv_signing_state_kiv* state);
int build_event_payload(kiv_signing_state_kiv* state);
int build_trailer_payload(kiv_signing_state_kiv* state);
int build_supplied_canonical_request(kiv_signing_state_kiv* state);
} // namespace kiv_auth_internal
