// A loadable library without any GSSAPI function.
extern "C" int ovrin_no_gssapi_here()
{
    return 0;
}
