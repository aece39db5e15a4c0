// The switches and counters of the scripted GSSAPI library used by the Kerberos unit tests.
#pragma once

#include <gssapi/gssapi.h>

/// What the scripted library does and what it saw. Reset it before each test.
struct FakeGssControl
{
    // behaviour
    int failImport;         // gss_import_name: GSS_S_BAD_NAME, minor 5
    int failAcquire;        // gss_acquire_cred: GSS_S_NO_CRED, minor 6
    int failInquireCred;    // gss_inquire_cred: GSS_S_NO_CRED, minor 7
    int failDisplayName;    // gss_display_name: GSS_S_BAD_NAME, minor 8
    int failInit;           // gss_init_sec_context: GSS_S_FAILURE, minor 9
    int failAccept;         // gss_accept_sec_context: GSS_S_DEFECTIVE_TOKEN, minor 10
    int failInquireContext; // gss_inquire_context: GSS_S_NO_CONTEXT, minor 11
    int initSteps;          // the step of gss_init_sec_context that completes the context
    int finalInitToken;     // the completing step still yields the token "FINAL"
    int acceptSteps;        // the step of gss_accept_sec_context that completes the context
    char defaultPrincipal[64];

    // what was seen
    int importCalls;
    int acquireCalls;
    int releaseCredCalls;
    int deleteContextCalls;
    int releaseNameCalls;
    int initCalls;
    int acceptCalls;
    OM_uint32 lastRequestFlags;
    int lastInitInputWasNone;
    int lastAcceptInputWasNone;
    int lastAcquireUsage;
    int liveNames;    // names made and not released
    int liveCreds;    // credentials acquired and not released
    int liveContexts; // contexts made and not deleted
    int liveBuffers;  // output buffers handed out and not released
};

extern "C" FakeGssControl* fake_gss_control();
