// Fuzz target: a region pattern and a text, separated by the first line feed. A pattern compiles or fails with one
// of its two codes; a compiled pattern matches the text, refuses it, or refuses a text that is not 1 to 50
// characters long; and a text matches its own escaped form.
#include "EndpointsFuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kiv_endpoints_fuzz;
    start_library();
    const auto* separator = static_cast<const uint8_t*>(memchr(data, '\n', size));
    size_t pattern_size = separator != nullptr ? static_cast<size_t>(separator - data) : size;
    kiv_byte_cursor pattern = kiv_byte_cursor_from_array(data, pattern_size);
    kiv_byte_cursor subject = separator != nullptr ? kiv_byte_cursor_from_array(separator + 1, size - pattern_size - 1)
                                                   : kiv_byte_cursor_from_array(nullptr, 0);
    kiv_reset_error();
    kiv_endpoints_regex* regex = kiv_endpoints_regex_new(kiv_default_allocator(), pattern);
    if (regex == nullptr)
    {
        check_last_error_among({KIV_ERROR_INVALID_ARGUMENT, KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX});
    }
    else
    {
        if (kiv_endpoints_regex_match(regex, subject) != KIV_OP_SUCCESS)
        {
            int error = kiv_last_error();
            check(error == KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH ||
                  (error == KIV_ERROR_INVALID_ARGUMENT && (subject.len == 0 || subject.len > 50)));
        }
        kiv_endpoints_regex_destroy(regex);
    }

    // Every character escaped is a literal of itself: the text matches the pattern made of it.
    if (subject.len >= 1 && subject.len <= 29)
    {
        std::string escaped = "^";
        for (size_t i = 0; i < subject.len; ++i)
        {
            uint8_t c = subject.ptr[i];
            if (c == 'd' || c == 'w')
                escaped += static_cast<char>(c);
            else
                escaped += std::string("\\") + static_cast<char>(c);
        }
        escaped += "$";
        kiv_endpoints_regex* own = kiv_endpoints_regex_new(kiv_default_allocator(),
                                                           kiv_byte_cursor_from_array(escaped.data(), escaped.size()));
        check(own != nullptr);
        check(kiv_endpoints_regex_match(own, subject) == KIV_OP_SUCCESS);
        kiv_endpoints_regex_destroy(own);
    }
    return 0;
}
