// A stand-in driver manager for the stack-walk tests: the identifying symbols of one family (chosen at build time)
// and a few "ODBC functions" that call back into the test, so that the callback runs with this library's frames on
// the stack. Each function does work after the callback, so that its frame is not dropped by a tail call.
#define FAKE_DM_EXPORT __attribute__((visibility("default"), noinline))

extern "C"
{
    typedef void (*FakeDMCallback)();

    __attribute__((visibility("default"))) int fake_dm_calls = 0;

#if defined(FAKE_DM_UNIXODBC)
    FAKE_DM_EXPORT void uodbc_get_stats() {}

    FAKE_DM_EXPORT int ODBCGetTryWaitValue()
    {
        return 0;
    }
#elif defined(FAKE_DM_IODBC)
    __attribute__((visibility("default"))) const char* iodbc_version = "3.52.fake";
#endif

    FAKE_DM_EXPORT int SQLExecDirect(FakeDMCallback in_callback)
    {
        in_callback();
        return ++fake_dm_calls;
    }

    FAKE_DM_EXPORT int SQLGetDiagRecW(FakeDMCallback in_callback)
    {
        in_callback();
        return ++fake_dm_calls;
    }

    /// Not an ODBC name: decides nothing.
    FAKE_DM_EXPORT int fake_dm_internal(FakeDMCallback in_callback)
    {
        in_callback();
        return ++fake_dm_calls;
    }
}
