/* A stand-in for a driver manager's library in the diagnostics tests: each function calls the callback, so that the
 * frame of a driver-manager function of that name is on the stack while the driver runs. */
typedef int (*OvrinFakeCallback)(void*);

__attribute__((noinline)) int SQLGetDiagRecW(OvrinFakeCallback in_callback, void* in_context)
{
    volatile int result = in_callback(in_context);
    return result;
}

__attribute__((noinline)) int SQLExecute(OvrinFakeCallback in_callback, void* in_context)
{
    volatile int result = in_callback(in_context);
    return result;
}
