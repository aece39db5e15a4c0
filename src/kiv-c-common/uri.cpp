// The URI parser and builder, query-string parameters and percent-coding.
#include "kiv-c-common/uri.h"

#include "kiv-c-common/char_class.h"
#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"

#include <inttypes.h>
#include <stdio.h>
#include <string.h>

namespace
{
// Parses a URI with a small state machine that moves one cursor over the text and records each
// part as a view into the URI's own buffer, so the parts live only as long as that buffer.
// Building from options writes the text first and then runs the same parser over it, so both ways
// fill the parts alike. Query parameters are split on demand from the stored query string, as
// views too. Percent-coding is separate: neither the parser nor the builder encodes or decodes
// anything.
enum uri_parser_state
{
    ON_SCHEME,
    ON_AUTHORITY,
    ON_PATH,
    ON_QUERY_STRING,
    // This state and ERROR must stay last, as uri_parse loops while the state is below FINISHED.
    FINISHED,
    ERROR,
};

struct uri_parser
{
    kiv_uri* uri;
    uri_parser_state state;
};

constexpr uint64_t kMaxPort = UINT32_MAX;

const uint8_t* find_byte(const kiv_byte_cursor* text, uint8_t c)
{
    // An empty cursor may hold a null pointer, which memchr must not be given.
    if (text->len == 0)
        return nullptr;
    return static_cast<const uint8_t*>(memchr(text->ptr, c, text->len));
}

// Copies no bytes. begin must not lie after end, or the length would wrap to a huge value.
kiv_byte_cursor cursor_between(const uint8_t* begin, const uint8_t* end)
{
    return kiv_byte_cursor{static_cast<size_t>(end - begin), const_cast<uint8_t*>(begin)};
}

void parser_fail(uri_parser* parser)
{
    parser->state = ERROR;
    kiv_raise_error_private(KIV_ERROR_MALFORMED_INPUT_STRING);
}

void parse_scheme(uri_parser* parser, kiv_byte_cursor* str)
{
    const uint8_t* colon = find_byte(str, ':');
    const uint8_t* end = str->ptr + str->len;
    // Only a colon followed by "/" can end a scheme, so "localhost:8080/x" goes on as an authority
    // with a port. The end is checked before colon[1] is read, which keeps "host:" within the
    // text.
    if (colon == nullptr || colon + 1 == end || colon[1] != '/')
    {
        parser->state = ON_AUTHORITY;
        return;
    }
    kiv_byte_cursor rest = cursor_between(colon, end);
    kiv_byte_cursor separator = kiv_byte_cursor_from_c_str("://");
    // A colon and one slash are not enough: "http:/h" is malformed.
    if (!kiv_byte_cursor_starts_with(&rest, &separator))
    {
        parser_fail(parser);
        return;
    }
    parser->uri->scheme = cursor_between(str->ptr, colon);
    kiv_byte_cursor_advance(str, parser->uri->scheme.len + separator.len);
    parser->state = ON_AUTHORITY;
}

// Splits the authority into user information, host name and port.
bool split_authority(kiv_uri* uri)
{
    kiv_byte_cursor host_part = uri->authority;
    const uint8_t* at = find_byte(&host_part, '@');
    if (at != nullptr)
    {
        uri->userinfo = cursor_between(host_part.ptr, at);
        const uint8_t* colon = find_byte(&uri->userinfo, ':');
        if (colon != nullptr)
        {
            uri->user = cursor_between(uri->userinfo.ptr, colon);
            uri->password = cursor_between(colon + 1, uri->userinfo.ptr + uri->userinfo.len);
        }
        else
            uri->user = uri->userinfo;
        host_part = cursor_between(at + 1, host_part.ptr + host_part.len);
    }

    const uint8_t* host_end = host_part.ptr + host_part.len;
    const uint8_t* separator = nullptr;
    // A bracketed IPv6 address contains colons, so the port's colon is looked for only from "]"
    // on: "[::1]:8080" gives host "::1", without brackets, and port 8080.
    if (host_part.len > 0 && host_part.ptr[0] == '[')
    {
        const uint8_t* close = find_byte(&host_part, ']');
        if (close == nullptr)
            return false;
        kiv_byte_cursor after_close = cursor_between(close, host_end);
        separator = find_byte(&after_close, ':');
        uri->host_name = cursor_between(host_part.ptr + 1, close);
    }
    else
    {
        separator = find_byte(&host_part, ':');
        uri->host_name = cursor_between(host_part.ptr, separator != nullptr ? separator : host_end);
    }

    uri->port = 0;
    // No colon, or a colon with nothing after it, leaves port 0.
    if (separator == nullptr || separator + 1 == host_end)
        return true;
    uint64_t port = 0;
    // The limit keeps the cast below from losing bits: 4294967295 passes and 4294967296 fails.
    if (kiv_byte_cursor_utf8_parse_u64(cursor_between(separator + 1, host_end), &port) != KIV_OP_SUCCESS ||
        port > kMaxPort)
        return false;
    uri->port = static_cast<uint32_t>(port);
    return true;
}

void parse_authority(uri_parser* parser, kiv_byte_cursor* str)
{
    if (str->len == 0)
    {
        parser_fail(parser);
        return;
    }
    // The authority ends at whichever of "/" and "?" comes first (a "/" inside the query belongs to the query).
    const uint8_t* end = str->ptr + str->len;
    const uint8_t* slash = find_byte(str, '/');
    const uint8_t* question = find_byte(str, '?');
    const uint8_t* authority_end = end;
    if (slash != nullptr && (question == nullptr || slash < question))
    {
        authority_end = slash;
        parser->state = ON_PATH;
    }
    else if (question != nullptr)
    {
        authority_end = question;
        parser->state = ON_QUERY_STRING;
    }
    else
        parser->state = FINISHED;

    parser->uri->authority = cursor_between(str->ptr, authority_end);
    // The delimiter is not consumed: the path keeps its "/", and the query state expects to stand
    // on "?".
    kiv_byte_cursor_advance(str, parser->uri->authority.len);
    // Comes after the next state was chosen, so that a failure here overrides it.
    if (!split_authority(parser->uri))
        parser_fail(parser);
}

void parse_path(uri_parser* parser, kiv_byte_cursor* str)
{
    // For "/a?x=1" this is the whole "/a?x=1", while path becomes "/a".
    parser->uri->path_and_query = *str;
    const uint8_t* question = find_byte(str, '?');
    if (question == nullptr)
    {
        parser->uri->path = *str;
        kiv_byte_cursor_advance(str, str->len);
        parser->state = FINISHED;
        return;
    }
    parser->uri->path = cursor_between(str->ptr, question);
    kiv_byte_cursor_advance(str, parser->uri->path.len);
    parser->state = ON_QUERY_STRING;
}

void parse_query_string(uri_parser* parser, kiv_byte_cursor* str)
{
    // Without a path, as in "host?x=1", the parser comes here straight from the authority. This is
    // done before the "?" is skipped, so path_and_query is "?x=1" and query_string is "x=1".
    if (parser->uri->path_and_query.len == 0)
        parser->uri->path_and_query = *str;
    if (str->len > 0)
        kiv_byte_cursor_advance(str, 1);
    parser->uri->query_string = *str;
    kiv_byte_cursor_advance(str, str->len);
    parser->state = FINISHED;
}

int uri_parse(kiv_uri* uri)
{
    uri_parser parser = {uri, ON_SCHEME};
    kiv_byte_cursor str = kiv_byte_cursor_from_buf(&uri->uri_str);
    while (parser.state < FINISHED)
    {
        switch (parser.state)
        {
        case ON_SCHEME:
            parse_scheme(&parser, &str);
            break;
        case ON_AUTHORITY:
            parse_authority(&parser, &str);
            break;
        case ON_PATH:
            parse_path(&parser, &str);
            break;
        default:
            parse_query_string(&parser, &str);
            break;
        }
    }
    if (parser.state == FINISHED)
        return KIV_OP_SUCCESS;
    // Frees the text and clears the parts found so far, so a failed parse leaves no views behind.
    kiv_uri_clean_up(uri);
    return KIV_OP_ERR;
}

int uri_init_text(kiv_uri* uri, kiv_allocator* allocator, size_t capacity)
{
    *uri = kiv_uri{};
    uri->self_size = sizeof(kiv_uri);
    uri->allocator = allocator;
    return kiv_byte_buf_init(&uri->uri_str, allocator, capacity);
}

int append_encoding(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor, bool keep_slash)
{
    static const char kUpperHex[] = "0123456789ABCDEF";
    size_t reserve = 0;
    // One byte becomes at most three, so the worst case is reserved up front and the loop writes
    // without checks. The multiplication is checked because a wrapped product would reserve too
    // little.
    if (kiv_mul_size_checked(cursor->len, 3, &reserve) != KIV_OP_SUCCESS ||
        kiv_byte_buf_reserve_relative(buffer, reserve) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // Taken after the reservation, which may have moved the buffer.
    uint8_t* out = buffer->buffer + buffer->len;
    for (size_t i = 0; i < cursor->len; ++i)
    {
        uint8_t c = cursor->ptr[i];
        // These bytes stay as they are; others become "%" and two uppercase hex digits. "a b"
        // gives "a%20b", and "/" gives "%2F" unless keep_slash is set.
        if (kiv_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (keep_slash && c == '/'))
            *out++ = c;
        else
        {
            *out++ = '%';
            *out++ = static_cast<uint8_t>(kUpperHex[c >> 4]);
            *out++ = static_cast<uint8_t>(kUpperHex[c & 0x0F]);
        }
    }
    buffer->len = out - buffer->buffer;
    return KIV_OP_SUCCESS;
}

// The next non-empty piece between "&" after the previous one (a zeroed piece starts), split into key and value.
bool next_query_param(const kiv_byte_cursor* query_string, kiv_byte_cursor* piece, kiv_uri_param* param)
{
    while (kiv_byte_cursor_next_split(query_string, '&', piece))
    {
        if (piece->len == 0)
            continue;
        // Only the first "=" splits: "k=v=w" gives key "k" and value "v=w".
        const uint8_t* equals = find_byte(piece, '=');
        const uint8_t* end = piece->ptr + piece->len;
        param->key = cursor_between(piece->ptr, equals != nullptr ? equals : end);
        // Without "=", the empty value points to the end of the piece instead of being null,
        // because kiv_uri_query_string_next_param finds the end of the previous piece through it.
        param->value =
            equals != nullptr ? cursor_between(equals + 1, end) : kiv_byte_cursor{0, const_cast<uint8_t*>(end)};
        return true;
    }
    return false;
}
} // namespace

int kiv_uri_init_parse(kiv_uri* uri, kiv_allocator* allocator, const kiv_byte_cursor* uri_str)
{
    uri_init_text(uri, allocator, uri_str->len);
    kiv_byte_buf_append(&uri->uri_str, uri_str);
    return uri_parse(uri);
}

// Parts are written as given, so the caller must already have percent-encoded the path and the
// parameters.
int kiv_uri_init_from_builder_options(kiv_uri* uri, kiv_allocator* allocator, kiv_uri_builder_options* options)
{
    // Refused before the URI is touched, as the two are alternative sources of the same query.
    if (options->query_string.len > 0 && options->query_params != nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);

    size_t params_len = 0;
    if (options->query_params != nullptr)
    {
        // 1 is for "?", and the 2 for each parameter covers "=" and "&". The first parameter has
        // no "&", so the sum is an upper bound, one byte too large when there are parameters.
        params_len = 1;
        for (size_t i = 0; i < kiv_array_list_length(options->query_params); ++i)
        {
            kiv_uri_param* param = nullptr;
            kiv_array_list_get_at_ptr(options->query_params, reinterpret_cast<void**>(&param), i);
            params_len += param->key.len + param->value.len + 2;
        }
    }
    else if (options->query_string.len > 0)
        params_len = options->query_string.len + 1;
    // 3 is for "://" and 11 for ":" with the ten digits of the largest port. For "https",
    // "example.com", port 8443, path "/a" and k=v this gives 8 + 11 + 11 + 2 + 5 = 37 bytes; the
    // text needs 30.
    size_t capacity = (options->scheme.len > 0 ? options->scheme.len + 3 : 0) + options->host_name.len +
                      (options->port != 0 ? 11 : 0) + options->path.len + params_len;

    uri_init_text(uri, allocator, capacity);
    kiv_byte_buf* text = &uri->uri_str;
    if (options->scheme.len > 0)
    {
        kiv_byte_buf_append(text, &options->scheme);
        kiv_byte_cursor separator = kiv_byte_cursor_from_c_str("://");
        kiv_byte_buf_append(text, &separator);
    }
    kiv_byte_buf_append(text, &options->host_name);
    if (options->port != 0)
    {
        // A colon, ten digits and the terminating zero just fit.
        char port[12];
        int written = snprintf(port, sizeof(port), ":%" PRIu32, options->port);
        kiv_byte_cursor port_text = kiv_byte_cursor_from_array(port, static_cast<size_t>(written));
        kiv_byte_buf_append(text, &port_text);
    }
    kiv_byte_buf_append(text, &options->path);
    if (options->query_params != nullptr)
    {
        // Written even when the parameter list is empty.
        kiv_byte_buf_write_u8(text, '?');
        for (size_t i = 0; i < kiv_array_list_length(options->query_params); ++i)
        {
            kiv_uri_param* param = nullptr;
            kiv_array_list_get_at_ptr(options->query_params, reinterpret_cast<void**>(&param), i);
            if (i > 0)
                kiv_byte_buf_write_u8(text, '&');
            kiv_byte_buf_append(text, &param->key);
            kiv_byte_buf_write_u8(text, '=');
            kiv_byte_buf_append(text, &param->value);
        }
    }
    else if (options->query_string.len > 0)
    {
        kiv_byte_buf_write_u8(text, '?');
        kiv_byte_buf_append(text, &options->query_string);
    }
    // Parsing the finished text makes the parts point into the URI's own buffer, not into the
    // options.
    return uri_parse(uri);
}

void kiv_uri_clean_up(kiv_uri* uri)
{
    // The reset below clears the allocator, so a second call releases nothing.
    if (uri->uri_str.allocator != nullptr)
        kiv_byte_buf_clean_up(&uri->uri_str);
    *uri = kiv_uri{};
}

const kiv_byte_cursor* kiv_uri_scheme(const kiv_uri* uri)
{
    return &uri->scheme;
}

const kiv_byte_cursor* kiv_uri_authority(const kiv_uri* uri)
{
    return &uri->authority;
}

const kiv_byte_cursor* kiv_uri_host_name(const kiv_uri* uri)
{
    return &uri->host_name;
}

const kiv_byte_cursor* kiv_uri_path(const kiv_uri* uri)
{
    return &uri->path;
}

const kiv_byte_cursor* kiv_uri_query_string(const kiv_uri* uri)
{
    return &uri->query_string;
}

int kiv_query_string_params(kiv_byte_cursor query_string, kiv_array_list* out_params)
{
    kiv_byte_cursor piece = {};
    kiv_uri_param param = {};
    // On a failed push, the parameters already added stay in the list. They are views into the
    // query text, which must outlive them.
    while (next_query_param(&query_string, &piece, &param))
        if (kiv_array_list_push_back(out_params, &param) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    return KIV_OP_SUCCESS;
}

int kiv_uri_query_string_params(const kiv_uri* uri, kiv_array_list* out_params)
{
    return kiv_query_string_params(uri->query_string, out_params);
}

bool kiv_uri_query_string_next_param(const kiv_uri* uri, kiv_uri_param* param)
{
    // The previous piece runs from its key to the end of its value.
    kiv_byte_cursor piece = {};
    // A zeroed param starts the walk. Between calls the caller must leave param unchanged, since
    // the position is recovered from its pointers alone.
    if (param->key.ptr != nullptr)
        piece = cursor_between(param->key.ptr, param->value.ptr + param->value.len);
    return next_query_param(&uri->query_string, &piece, param);
}

int kiv_byte_buf_append_encoding_uri_path(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor)
{
    return append_encoding(buffer, cursor, true);
}

int kiv_byte_buf_append_encoding_uri_param(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor)
{
    return append_encoding(buffer, cursor, false);
}

int kiv_byte_buf_append_decoding_uri(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor)
{
    // Decoding never lengthens the text, so this covers the unchecked writes below.
    if (kiv_byte_buf_reserve_relative(buffer, cursor->len) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor rest = *cursor;
    uint8_t c = 0;
    while (kiv_byte_cursor_read_u8(&rest, &c))
    {
        // For "%41" the two digits replace c with 0x41, so "A" is written. "+" is kept as it is.
        // On malformed input the bytes decoded before it remain in the buffer.
        if (c == '%' && !kiv_byte_cursor_read_hex_u8(&rest, &c))
            return kiv_raise_error(KIV_ERROR_MALFORMED_INPUT_STRING);
        buffer->buffer[buffer->len++] = c;
    }
    return KIV_OP_SUCCESS;
}
