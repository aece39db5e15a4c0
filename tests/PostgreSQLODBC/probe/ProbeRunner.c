/* Loads a driver library and runs its product probe: ovrin_probe_runner <library> [probe arguments...]. */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: ovrin_probe_runner <library> [arguments...]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    int (*probe)(int, char**) = (int (*)(int, char**))dlsym(library, "ovrin_product_probe");
    if (!probe)
    {
        fprintf(stderr, "%s\n", dlerror());
        return 4;
    }
    return probe(argc - 2, argv + 2);
}
