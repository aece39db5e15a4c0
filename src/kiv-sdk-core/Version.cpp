// The version texts: the SDK's version and the compiler and language standard it was built with.
#include "kiv-sdk-core/Version.h"

// The # operator takes its argument unexpanded, so this macro alone would turn __GNUC__ into the
// text "__GNUC__".
#define KIV_STRINGIZE_DETAIL(x) #x
// The detour through a second macro expands the argument first: with __GNUC__ defined as 12 the
// result is "12".
#define KIV_STRINGIZE(x) KIV_STRINGIZE_DETAIL(x)

#if defined(__clang__)
// Clang defines __GNUC__ as well, so it has to be tested before GCC. Adjacent literals join into
// one text, such as "Clang#17.0.6".
#define KIV_COMPILER_TEXT                                                                                              \
    "Clang#" KIV_STRINGIZE(__clang_major__) "." KIV_STRINGIZE(__clang_minor__) "." KIV_STRINGIZE(__clang_patchlevel__)
#elif defined(__GNUC__)
#define KIV_COMPILER_TEXT                                                                                              \
    "GCC#" KIV_STRINGIZE(__GNUC__) "." KIV_STRINGIZE(__GNUC_MINOR__) "." KIV_STRINGIZE(__GNUC_PATCHLEVEL__)
#else
#define KIV_COMPILER_TEXT "UnknownCompiler#0"
#endif

#if __cplusplus >= 202002L
#define KIV_LANGUAGE_STANDARD_TEXT "C++20"
#elif __cplusplus >= 201703L
#define KIV_LANGUAGE_STANDARD_TEXT "C++17"
#else
#define KIV_LANGUAGE_STANDARD_TEXT "C++14"
#endif

namespace Kiv
{
namespace Version
{
// Version.h expands the same list into declarations, so one entry there yields both halves. TEXT
// must outlive the call, as a literal does.
#define KIV_VERSION_TEXT(FUNCTION, TEXT)                                                                               \
    const char* FUNCTION()                                                                                             \
    {                                                                                                                  \
        return TEXT;                                                                                                   \
    }
#include "kiv-sdk-core/VersionTexts.def"
} // namespace Version
} // namespace Kiv
