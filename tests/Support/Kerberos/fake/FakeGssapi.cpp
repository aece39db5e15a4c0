// A scripted GSSAPI library (RFC 2744 signatures) for the Kerberos unit tests: names, credentials and contexts are
// small heap objects, status texts are fixed, and FakeGssControl decides failures and the number of token steps.
#include "fake/FakeGssControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Answers the GSSAPI calls from small heap objects, with no Kerberos behind them, so that a test
// scripts an outcome through one control block and reads back what the caller did. Where a call is
// both counted and able to fail, it is counted first, so a scripted failure still shows up. The
// live counters rise when an object or buffer is handed out and fall in the matching release, so
// they return to their start once the caller has released everything. Each scripted failure has
// its own minor number, which tells a test which call failed.
struct gss_name_struct
{
    std::string text;
};

// Holds a copy of the principal text, so the credential stays usable after the name it was
// acquired for is released.
struct gss_cred_id_struct
{
    std::string principal;
};

struct gss_ctx_id_struct
{
    // Successful passes made on this context. It is incremented before it is compared, so the
    // first call is step 1.
    int step;
};

namespace
{
// Static storage starts it zeroed: no failure is scripted, and a step limit of 0 lets the first
// call complete the context.
FakeGssControl g_control;

gss_name_t NewName(const std::string& in_text)
{
    ++g_control.liveNames;
    return new gss_name_struct{in_text};
}

// The block comes from malloc because gss_release_buffer gives it back with free. The terminating
// zero is copied but not counted: "FINAL" has length 5 in a block of 6 bytes. An empty text still
// gets a block, so it too must be released.
void SetBuffer(gss_buffer_t out_buffer, const std::string& in_text)
{
    out_buffer->length = in_text.size();
    out_buffer->value = std::malloc(in_text.size() + 1);
    std::memcpy(out_buffer->value, in_text.c_str(), in_text.size() + 1);
    ++g_control.liveBuffers;
}

/// The text and the number, formatted without the standard library's digit table, whose unique symbol would
/// make the library impossible to unload.
std::string Numbered(const char* in_text, unsigned in_number)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s%u", in_text, in_number);
    return text;
}

// Leaves every output except the minor status untouched, so a failing call hands out nothing
// through its return.
OM_uint32 Fail(OM_uint32* out_minor, OM_uint32 in_major, OM_uint32 in_minor)
{
    *out_minor = in_minor;
    return in_major;
}
} // namespace

extern "C" FakeGssControl* fake_gss_control()
{
    // The caller gets the live block itself, so a switch set through the pointer takes effect on
    // the next call.
    return &g_control;
}

OM_uint32 gss_import_name(OM_uint32* minor, gss_buffer_t input, gss_OID, gss_name_t* output)
{
    ++g_control.importCalls;
    if (g_control.failImport)
        return Fail(minor, GSS_S_BAD_NAME, 5);
    *output = NewName(std::string(static_cast<const char*>(input->value), input->length));
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_release_name(OM_uint32* minor, gss_name_t* name)
{
    ++g_control.releaseNameCalls;
    // Releasing an empty handle counts as a call but does not lower liveNames. Clearing the handle
    // below makes a second release through the same variable harmless to the counter.
    if (*name)
    {
        delete *name;
        --g_control.liveNames;
        *name = GSS_C_NO_NAME;
    }
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_display_name(OM_uint32* minor, gss_name_t name, gss_buffer_t output, gss_OID* type)
{
    // A missing name gives the same status as the scripted failure.
    if (g_control.failDisplayName || !name)
        return Fail(minor, GSS_S_BAD_NAME, 8);
    SetBuffer(output, name->text);
    if (type)
        *type = GSS_C_NO_OID;
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_release_buffer(OM_uint32* minor, gss_buffer_t buffer)
{
    // Tests the pointer and not the length, because an empty text also owns a block. The pointer
    // is cleared afterwards, so a repeated release does not lower liveBuffers twice.
    if (buffer && buffer->value)
    {
        std::free(buffer->value);
        --g_control.liveBuffers;
        buffer->value = nullptr;
        buffer->length = 0;
    }
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_acquire_cred(OM_uint32* minor, gss_name_t desired, OM_uint32, gss_OID_set, gss_cred_usage_t usage,
                           gss_cred_id_t* output, gss_OID_set* actualMechs, OM_uint32* lifetime)
{
    ++g_control.acquireCalls;
    g_control.lastAcquireUsage = usage;
    if (g_control.failAcquire)
        return Fail(minor, GSS_S_NO_CRED, 6);
    *output = new gss_cred_id_struct{desired ? desired->text : std::string(g_control.defaultPrincipal)};
    // Reached only after the failure switch, so a refused acquisition leaves no credential to
    // account for.
    ++g_control.liveCreds;
    if (actualMechs)
        *actualMechs = GSS_C_NO_OID_SET;
    if (lifetime)
        *lifetime = GSS_C_INDEFINITE;
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_release_cred(OM_uint32* minor, gss_cred_id_t* cred)
{
    ++g_control.releaseCredCalls;
    if (*cred)
    {
        delete *cred;
        --g_control.liveCreds;
        *cred = GSS_C_NO_CREDENTIAL;
    }
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_inquire_cred(OM_uint32* minor, gss_cred_id_t cred, gss_name_t* name, OM_uint32*, gss_cred_usage_t*,
                           gss_OID_set*)
{
    if (g_control.failInquireCred || !cred)
        return Fail(minor, GSS_S_NO_CRED, 7);
    // The name is a new object, independent of the credential: the caller has to release both.
    if (name)
        *name = NewName(cred->principal);
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_init_sec_context(OM_uint32* minor, gss_cred_id_t, gss_ctx_id_t* context, gss_name_t, gss_OID,
                               OM_uint32 flags, OM_uint32, gss_channel_bindings_t, gss_buffer_t input, gss_OID*,
                               gss_buffer_t output, OM_uint32*, OM_uint32*)
{
    ++g_control.initCalls;
    g_control.lastRequestFlags = flags;
    g_control.lastInitInputWasNone = GSS_C_NO_BUFFER == input;
    // Fails before a context is made or a step is used up, so the caller's handle stays as it was
    // passed in.
    if (g_control.failInit)
        return Fail(minor, GSS_S_FAILURE, 9);
    if (GSS_C_NO_CONTEXT == *context)
    {
        *context = new gss_ctx_id_struct{0};
        ++g_control.liveContexts;
    }
    *minor = 0;
    const int step = ++(*context)->step;
    // With initSteps 3, the first two calls yield TOKEN1 and TOKEN2 and ask for more, and the
    // third completes the context.
    if (step < g_control.initSteps)
    {
        SetBuffer(output, Numbered("TOKEN", static_cast<unsigned>(step)));
        return GSS_S_CONTINUE_NEEDED;
    }
    // Without this switch the completing step does not touch the output buffer, so there is
    // nothing for the caller to send or release.
    if (g_control.finalInitToken)
        SetBuffer(output, "FINAL");
    return GSS_S_COMPLETE;
}

OM_uint32 gss_accept_sec_context(OM_uint32* minor, gss_ctx_id_t* context, gss_cred_id_t cred, gss_buffer_t input,
                                 gss_channel_bindings_t, gss_name_t*, gss_OID*, gss_buffer_t output, OM_uint32*,
                                 OM_uint32*, gss_cred_id_t*)
{
    ++g_control.acceptCalls;
    g_control.lastAcceptInputWasNone = GSS_C_NO_BUFFER == input;
    if (!cred)
        return Fail(minor, GSS_S_NO_CRED, 12);
    if (GSS_C_NO_CONTEXT == *context)
    {
        *context = new gss_ctx_id_struct{0};
        ++g_control.liveContexts;
    }
    // Checked after the context is created, unlike in gss_init_sec_context: a rejected first token
    // leaves the caller with a live context that it must delete.
    if (g_control.failAccept)
        return Fail(minor, GSS_S_DEFECTIVE_TOKEN, 10);
    *minor = 0;
    const int step = ++(*context)->step;
    // With acceptSteps 2, the first call answers REPLY1 and the second completes without any
    // reply.
    if (step < g_control.acceptSteps)
    {
        SetBuffer(output, Numbered("REPLY", static_cast<unsigned>(step)));
        return GSS_S_CONTINUE_NEEDED;
    }
    return GSS_S_COMPLETE;
}

OM_uint32 gss_delete_sec_context(OM_uint32* minor, gss_ctx_id_t* context, gss_buffer_t)
{
    ++g_control.deleteContextCalls;
    if (*context)
    {
        delete *context;
        --g_control.liveContexts;
        *context = GSS_C_NO_CONTEXT;
    }
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_inquire_context(OM_uint32* minor, gss_ctx_id_t context, gss_name_t* source, gss_name_t*, OM_uint32*,
                              gss_OID*, OM_uint32*, int*, int*)
{
    if (g_control.failInquireContext || !context)
        return Fail(minor, GSS_S_NO_CONTEXT, 11);
    if (source)
        *source = NewName("peer@FAKE");
    *minor = 0;
    return GSS_S_COMPLETE;
}

OM_uint32 gss_display_status(OM_uint32* minor, OM_uint32 value, int type, gss_OID, OM_uint32* context,
                             gss_buffer_t output)
{
    *minor = 0;
    if (GSS_C_MECH_CODE == type)
    {
        // Makes the status lookup itself fail, with no output buffer, so that a caller's handling
        // of a missing text can be tested.
        if (13 == value)
            return GSS_S_BAD_STATUS;
        // The message context drives the caller's loop: 0 selects the first piece and becomes 1,
        // which asks for another call; that call gets the second piece and sets it back to 0,
        // which ends the loop.
        if (42 == value)
        {
            // two pieces
            SetBuffer(output, 0 == *context ? "first piece" : "second piece");
            *context = 0 == *context ? 1 : 0;
            return GSS_S_COMPLETE;
        }
        SetBuffer(output, Numbered("mech ", value));
        *context = 0;
        return GSS_S_COMPLETE;
    }
    const char* text = "unknown status";
    // Compares the whole major status, so a value that combines several codes or bits gets the
    // fallback text.
    switch (value)
    {
    case GSS_S_CONTINUE_NEEDED:
        text = "continue needed";
        break;
    case GSS_S_FAILURE:
        text = "unspecified failure";
        break;
    case GSS_S_NO_CRED:
        text = "no credentials";
        break;
    case GSS_S_BAD_NAME:
        text = "bad name";
        break;
    case GSS_S_DEFECTIVE_TOKEN:
        text = "defective token";
        break;
    case GSS_S_NO_CONTEXT:
        text = "no context";
        break;
    case GSS_S_CALL_INACCESSIBLE_READ:
        text = "inaccessible read";
        break;
    }
    SetBuffer(output, text);
    *context = 0;
    return GSS_S_COMPLETE;
}
