// What the runtime signer's tests share: a body stream over a string, request messages, configurations, a signing
// that records what the completion received, and a fixture that builds the signing tables around each test.
#pragma once

#include "kiv-c-auth/auth.h"
#include "kiv-c-auth/credentials.h"
#include "kiv-c-auth/signable.h"
#include "kiv-c-auth/signing.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-common/array_list.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-http/http.h"
#include "kiv-c-http/request_response.h"
#include "kiv-c-io/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace RuntimeSigningTest
{
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The cursor only points at the string's characters, so the string must outlive it. The length
// comes from size(), so embedded zero bytes are kept.
inline kiv_byte_cursor Cursor(const std::string& text)
{
    return kiv_byte_cursor_from_array(text.data(), text.size());
}

/// Over the literal itself, so that the cursor outlives the statement.
inline kiv_byte_cursor Cursor(const char* text)
{
    return kiv_byte_cursor_from_c_str(text);
}

// Copies by length, so the bytes need no terminator and the result stays valid after their owner
// is gone.
inline std::string Text(kiv_byte_cursor cursor)
{
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

// Takes len bytes, the filled part of the buffer, not its capacity.
inline std::string Text(const kiv_byte_buf& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.buffer), buffer.len);
}

/// A body over a copy of a string, counted by its record's own reference count; reads hand out at most readSize bytes.
class StringBody
{
public:
    explicit StringBody(std::string content, size_t readSize = SIZE_MAX)
        : m_content(std::move(content)), m_readSize(readSize)
    {
        // One table serves every body, because the callbacks find their object through the
        // stream's impl pointer. The entries are positional and must keep the order of the
        // vtable's fields.
        static const kiv_input_stream_vtable table = {Seek, Read, Status, Length, nullptr, nullptr};
        m_stream.impl = this;
        m_stream.vtable = &table;
        // The callback for the last release does nothing: the record is a member of this object,
        // so its memory ends with the object and must not be freed by the count.
        kiv_ref_count_init(&m_stream.ref_count, this, [](void*) {});
    }
    // A copy would carry an impl pointer to the original, and its callbacks would then move the
    // original's position.
    StringBody(const StringBody&) = delete;
    StringBody& operator=(const StringBody&) = delete;

    kiv_input_stream* Stream() { return &m_stream; }
    // Bytes handed out since the start or the last seek, which lets a test see whether the body
    // was rewound after being read.
    size_t Position() const { return m_position; }
    // Counts calls, including those that deliver no bytes.
    int Reads() const { return m_reads; }

private:
    static StringBody* Self(kiv_input_stream* stream) { return static_cast<StringBody*>(stream->impl); }
    static int Seek(kiv_input_stream* stream, int64_t offset, kiv_stream_seek_basis basis)
    {
        StringBody* self = Self(stream);
        // Offset 0 from the beginning rewinds the body for another reading. Any other basis sets
        // the position to the end, whatever the offset.
        self->m_position = basis == KIV_SSB_BEGIN ? static_cast<size_t>(offset) : self->m_content.size();
        return KIV_OP_SUCCESS;
    }
    static int Read(kiv_input_stream* stream, kiv_byte_buf* dest)
    {
        StringBody* self = Self(stream);
        ++self->m_reads;
        // The smallest of the free room, the bytes left and the read limit. With 10 bytes, a limit
        // of 4 and ample room, successive reads deliver 4, 4, 2 and then 0.
        size_t count =
            std::min({dest->capacity - dest->len, self->m_content.size() - self->m_position, self->m_readSize});
        // Appends behind what dest already holds. A read at the end adds nothing and still
        // succeeds; the end is reported by Status alone.
        memcpy(dest->buffer + dest->len, self->m_content.data() + self->m_position, count);
        dest->len += count;
        self->m_position += count;
        return KIV_OP_SUCCESS;
    }
    static int Status(kiv_input_stream* stream, kiv_stream_status* status)
    {
        // True as soon as the last byte has been handed out, without a further empty read; an
        // empty body is at its end from the start.
        status->is_end_of_stream = Self(stream)->m_position == Self(stream)->m_content.size();
        status->is_valid = true;
        return KIV_OP_SUCCESS;
    }
    static int Length(kiv_input_stream* stream, int64_t* length)
    {
        *length = static_cast<int64_t>(Self(stream)->m_content.size());
        return KIV_OP_SUCCESS;
    }

    kiv_input_stream m_stream{};
    std::string m_content;
    // The default of SIZE_MAX leaves reads unlimited; a small value forces the signer to take the
    // body in several pieces.
    size_t m_readSize;
    size_t m_position = 0;
    int m_reads = 0;
};

/// A request message with an HTTP-request signable over it; both released at the end.
class SignableRequest
{
public:
    // Fills in the message completely before the signable is made over it. A null body means a
    // request without one; the stream stays the caller's and should outlive this object.
    SignableRequest(const std::string& method, const std::string& path, const Pairs& headers,
                    kiv_input_stream* body = nullptr)
    {
        m_message = kiv_http_message_new_request(kiv_default_allocator());
        kiv_http_message_set_request_method(m_message, Cursor(method));
        kiv_http_message_set_request_path(m_message, Cursor(path));
        for (const auto& [name, value] : headers)
            kiv_http_message_add_header(m_message, kiv_http_header{Cursor(name), Cursor(value), {}});
        kiv_http_message_set_body_stream(m_message, body);
        m_signable = kiv_signable_new_http_request(kiv_default_allocator(), m_message);
    }
    ~SignableRequest()
    {
        // The signable was made over the message, so it goes first, while the message still
        // exists.
        kiv_signable_destroy(m_signable);
        kiv_http_message_release(m_message);
    }
    SignableRequest(const SignableRequest&) = delete;
    SignableRequest& operator=(const SignableRequest&) = delete;

    kiv_http_message* Message() const { return m_message; }
    const kiv_signable* Signable() const { return m_signable; }

private:
    kiv_http_message* m_message = nullptr;
    kiv_signable* m_signable = nullptr;
};

/// Key-based credentials, released at the end.
class TestCredentials
{
public:
    // The last argument is the expiration time point, 0 here. An empty id or secret makes the
    // creation return null, and Get() then returns null too.
    TestCredentials(const std::string& accessKeyId, const std::string& secret, const std::string& token = "")
        : m_credentials(
              kiv_credentials_new(kiv_default_allocator(), Cursor(accessKeyId), Cursor(secret), Cursor(token), 0))
    {
    }
    ~TestCredentials() { kiv_credentials_release(m_credentials); }
    TestCredentials(const TestCredentials&) = delete;
    TestCredentials& operator=(const TestCredentials&) = delete;

    // Lends the pointer without adding a reference, so it is valid only while this object lives.
    const kiv_credentials* Get() const { return m_credentials; }

private:
    kiv_credentials* m_credentials;
};

/// A header-signing SigKiv4 configuration for region "xx-test-1", service "vrel", at 2024-01-31T12:34:56Z, with double
/// encoding and path normalisation.
inline kiv_signing_config_kiv BasicConfig(const kiv_credentials* credentials)
{
    // The empty braces zero every field not set below: the token is not omitted, the expiration is
    // 0, the signed body value is empty and there is no header filter.
    kiv_signing_config_kiv config{};
    config.config_type = KIV_SIGNING_CONFIG_KIV;
    config.algorithm = KIV_SIGNING_ALGORITHM_V4;
    config.signature_type = KIV_ST_HTTP_REQUEST_VIA_HEADERS;
    config.region = kiv_byte_cursor_from_c_str("xx-test-1");
    config.service = kiv_byte_cursor_from_c_str("vrel");
    // Milliseconds since 1970: 1706659200 s is the start of 31 January 2024, and 12:34:56 adds
    // 45296 s, giving 1706704496 s, times 1000.
    kiv_date_time_init_epoch_millis(&config.date, 1706704496000ULL);
    config.flags.use_double_uri_encode = 1;
    config.flags.should_normalize_uri_path = 1;
    // Stores only the pointer, so the credentials must outlive every use of the configuration.
    config.credentials = credentials;
    return config;
}

/// What the completion received: its error code, and the result's lists and signature copied out.
struct SigningOutcome
{
    // A count rather than a flag, so a test can tell a completion that never ran from one that ran
    // twice.
    int calls = 0;
    int error = 0;
    Pairs headers;
    Pairs params;
    std::string signature;

    // Copies one named list into strings of its own, so it can be read after the completion has
    // returned. Order and duplicate names are kept.
    static Pairs CopyList(kiv_signing_result* result, const kiv_string* name)
    {
        Pairs pairs;
        kiv_array_list* list = nullptr;
        kiv_signing_result_get_property_list(result, name, &list);
        // The list stays null if the lookup finds none; the null test comes before the length is
        // asked for, and the outcome is an empty list of pairs.
        for (size_t i = 0; list != nullptr && i < kiv_array_list_length(list); ++i)
        {
            kiv_signing_result_property* pair = nullptr;
            // Fetches a pointer to the element inside the list, not a copy of it, hence the
            // pointer to a pointer.
            kiv_array_list_get_at_ptr(list, reinterpret_cast<void**>(&pair), i);
            pairs.emplace_back(kiv_string_c_str(pair->name), kiv_string_c_str(pair->value));
        }
        return pairs;
    }

    // Has the signature of the signer's completion callback; userData must be the SigningOutcome
    // to fill. The count and error code are recorded before the result is looked at, so a failure
    // is seen too.
    static void OnComplete(kiv_signing_result* result, int errorCode, void* userData)
    {
        auto* outcome = static_cast<SigningOutcome*>(userData);
        ++outcome->calls;
        outcome->error = errorCode;
        // Without a result there is nothing to copy, and the lists and signature keep their
        // earlier, normally empty, values.
        if (result == nullptr)
            return;
        outcome->headers = CopyList(result, g_kiv_http_headers_property_list_name);
        outcome->params = CopyList(result, g_kiv_http_query_params_property_list_name);
        kiv_string* signature = nullptr;
        kiv_signing_result_get_property(result, g_kiv_signature_property_name, &signature);
        // A result without a signature property leaves the string empty.
        if (signature != nullptr)
            outcome->signature = kiv_string_c_str(signature);
    }

    // Finds the first header whose name matches exactly, case included. An absent header and one
    // with an empty value both give "".
    std::string Header(const std::string& name) const
    {
        for (const auto& [headerName, value] : headers)
            if (headerName == name)
                return value;
        return "";
    }
};

/// Signs through kiv_sign_request_kiv; the return code is in returned.
struct Signing
{
    // What the call itself returned, kept apart from outcome.error, which is what the completion
    // was told.
    int returned = 0;
    SigningOutcome outcome;

    // Signs at once, in the constructor. The completion writes through the address of outcome, so
    // this object must stay in place until it has run.
    Signing(const kiv_signable* signable, const kiv_signing_config_kiv& config)
    {
        returned = kiv_sign_request_kiv(kiv_default_allocator(), signable,
                                        reinterpret_cast<const kiv_signing_config_base*>(&config),
                                        SigningOutcome::OnComplete, &outcome);
    }
};

/// The stages of one signing, run one by one on a state kept for inspection.
class StagedSigning
{
public:
    // Makes the state only; no stage runs until Run() is called. The configuration's cursors and
    // the signable should stay valid until then.
    StagedSigning(const kiv_signable* signable, const kiv_signing_config_kiv& config)
        : m_state(
              kiv_signing_state_new(kiv_default_allocator(), &config, signable, SigningOutcome::OnComplete, &m_outcome))
    {
    }
    ~StagedSigning() { kiv_signing_state_destroy(m_state); }
    StagedSigning(const StagedSigning&) = delete;
    StagedSigning& operator=(const StagedSigning&) = delete;

    /// The stages run until one fails; the number that succeeded.
    int Run()
    {
        // -1 marks a state that could not be created, as distinct from 0, where the state exists
        // but its first stage failed.
        if (m_state == nullptr)
            return -1;
        // The order is fixed: the string to sign is built from the canonical request, and the
        // authorization value from the string to sign. Run this once per object, since the stages
        // write into the same state.
        if (kiv_signing_build_canonical_request(m_state) != KIV_OP_SUCCESS)
            return 0;
        if (kiv_signing_build_string_to_sign(m_state) != KIV_OP_SUCCESS)
            return 1;
        if (kiv_signing_build_authorization_value(m_state) != KIV_OP_SUCCESS)
            return 2;
        return 3;
    }
    // Still owned by this object, which destroys it; it is null if the creation failed.
    kiv_signing_state_kiv* State() const { return m_state; }

private:
    // Declared before m_state, so it is constructed before its address is handed to the new state,
    // and it outlives the state, which the destructor body destroys.
    SigningOutcome m_outcome;
    kiv_signing_state_kiv* m_state;
};

/// Starts the crypto library and builds the signing tables for each test; registers the error tables it names.
class RuntimeSigningFixture : public ::testing::Test
{
protected:
    // The crypto library starts first, and the error table is registered before the tables are
    // built, so a failure there can be reported by name.
    void SetUp() override
    {
        kiv_cal_library_init(kiv_default_allocator());
        kiv_register_error_info(kiv_auth_error_info_list());
        ASSERT_EQ(kiv_signing_init_signing_tables(kiv_default_allocator()), KIV_OP_SUCCESS);
        // Clears any code left by an earlier test or by the set-up, since tests compare
        // kiv_last_error() directly.
        kiv_reset_error();
    }
    // Undoes SetUp in reverse order, so the signing tables are gone before the crypto library
    // stops. The unregistering names the same list that was registered.
    void TearDown() override
    {
        kiv_signing_clean_up_signing_tables();
        kiv_unregister_error_info(kiv_auth_error_info_list());
        kiv_cal_library_clean_up();
    }
};
} // namespace RuntimeSigningTest
