// The partitions data behind "kiv.partition": the partition and region tables parsed from a partitions text, and
// the restricted region patterns with which a partition describes the region names it covers.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/ref_count.h"

struct kiv_json_value;
struct kiv_string;

// A compiled region pattern: a list of symbols (kind and payload, see partitions.cpp).
struct kiv_endpoints_regex
{
    kiv_allocator* allocator;
    kiv_array_list symbols;
};

struct kiv_partition_info
{
    kiv_allocator* allocator;
    kiv_byte_cursor name; // the partition id, or the region name of a region-table record; views the document
    bool is_copy;         // the info text belongs to the partition record
    kiv_string* info;     // compact JSON of the partition's outputs, or of a region's merged outputs
    kiv_endpoints_regex* region_regex; // partition-table records only; null when absent or not compilable
};

struct kiv_partitions_config
{
    kiv_allocator* allocator;
    kiv_ref_count ref_count;
    kiv_json_value* json_root;
    kiv_hash_table region_to_partition_info; // kiv_byte_cursor* -> kiv_partition_info*; owns the records
    kiv_hash_table base_partitions;          // kiv_byte_cursor* partition id -> kiv_partition_info*; owns them
    kiv_array_list replaced_partitions;      // kiv_partition_info*: records of a repeated id, kept for their regions
};

// Parses "version" (any string) and "partitions" (id, outputs, optional regionRegex and regions). Returns a config
// with one reference, or null with KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED (no string version) or
// KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED raised. A pattern that does not compile leaves its partition without
// one; every other fault fails the whole text.
kiv_partitions_config* kiv_partitions_config_new_from_string(kiv_allocator* allocator, kiv_byte_cursor json);
kiv_partitions_config* kiv_partitions_config_acquire(kiv_partitions_config* partitions);
// The last release destroys the document, both tables and the record; null is ignored. Returns null.
kiv_partitions_config* kiv_partitions_config_release(kiv_partitions_config* partitions);

kiv_partition_info* kiv_partition_info_new(kiv_allocator* allocator, kiv_byte_cursor name);
// Frees the info text unless it is shared, and the pattern.
void kiv_partition_info_destroy(kiv_partition_info* partition_info);

// Compiles "^...$" of 1 to 60 characters from ".", "*", "+", "\d", "\w", "\" and any character, letters, digits
// and alternation groups of letters and digits; "*" and "+" must be followed by "\-" or end the pattern. Null with
// KIV_ERROR_INVALID_ARGUMENT or KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX.
kiv_endpoints_regex* kiv_endpoints_regex_new(kiv_allocator* allocator, kiv_byte_cursor regex_pattern);
// Null is ignored.
void kiv_endpoints_regex_destroy(kiv_endpoints_regex* regex);
// KIV_OP_SUCCESS when the whole text matches in one greedy forward pass (a repetition never gives characters
// back); else KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH, or KIV_ERROR_INVALID_ARGUMENT for a text that is not 1 to
// 50 characters long.
int kiv_endpoints_regex_match(const kiv_endpoints_regex* regex, kiv_byte_cursor text);
