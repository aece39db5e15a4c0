// The GSSAPI C types (RFC 2744) the SDK's Kerberos classes pass around, declared without the library's header.
// They repeat the header's own declarations, so a file may include both.
#pragma once

#include <cstdint>

struct gss_name_struct;
typedef struct gss_name_struct* gss_name_t;

struct gss_cred_id_struct;
typedef struct gss_cred_id_struct* gss_cred_id_t;

struct gss_ctx_id_struct;
typedef struct gss_ctx_id_struct* gss_ctx_id_t;

typedef uint32_t gss_uint32;
typedef gss_uint32 OM_uint32;

struct gss_OID_desc_struct;
typedef struct gss_OID_desc_struct* gss_OID;

struct gss_OID_set_desc_struct;
typedef struct gss_OID_set_desc_struct* gss_OID_set;

struct gss_buffer_desc_struct;
typedef struct gss_buffer_desc_struct* gss_buffer_t;

struct gss_channel_bindings_struct;
typedef struct gss_channel_bindings_struct* gss_channel_bindings_t;

typedef int gss_cred_usage_t;
