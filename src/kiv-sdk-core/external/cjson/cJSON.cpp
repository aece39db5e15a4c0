// The SDK core's JSON text library: parser, printers, items and hooks. Numbers are read with strtod_l and written
// with to_chars in the C locale, so an application's locale (decimal commas) changes nothing.
#include "kiv-sdk-core/external/cjson/cJSON.h"

#include "kiv-sdk-core/utils/internal/CLocale.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Kiv
{
namespace
{
// Parses JSON text into a tree of items, edits that tree and prints it back. Parsing runs by
// recursive descent over a bounded buffer, with an offset that every helper moves forward;
// printing walks the tree and appends to one growing buffer. An item links its children as a
// doubly linked list that starts at its child pointer. All memory goes through one set of global
// hooks, so trees, keys and printed texts must be released by the functions here, under the same
// hooks that allocated them.
struct Hooks
{
    void* (*allocate)(size_t size);
    void (*deallocate)(void* pointer);
    void* (*reallocate)(void* pointer, size_t size); // only with the platform's malloc and free
};

// Shared by the whole process and read without a lock, so hooks have to be set before other
// threads use the library.
Hooks s_hooks = {std::malloc, std::free, std::realloc};

constexpr size_t kMaxNumberText = 63; // bytes of a number's text that the parser collects
constexpr size_t kMaxKeptText = 25;   // longest kept number text that printing accepts
constexpr size_t kInitialPrintSize = 256;

char* duplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // The length counts the terminator, so the copy is a complete C string.
    size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(s_hooks.allocate(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

cJSON* newItem()
{
    auto* item = static_cast<cJSON*>(s_hooks.allocate(sizeof(cJSON)));
    // Zeroing makes all links and texts null, which lets a half-built item be passed to
    // cJSON_QORVEX_Delete at any moment.
    if (item != nullptr)
        std::memset(item, 0, sizeof(cJSON));
    return item;
}

// Clamps before the cast, because converting a double outside the range of int is undefined: 3e9
// gives INT_MAX, -3e9 gives INT_MIN and 2.9 gives 2.
int saturatedInt(double value)
{
    if (value >= INT_MAX)
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// ---- Parsing ----

struct ParseBuffer
{
    const unsigned char* content;
    size_t length;
    size_t offset;
    size_t depth; // arrays and objects open around the current position
};

bool canRead(const ParseBuffer& buffer, size_t count)
{
    return buffer.offset + count <= buffer.length;
}

// Tests a single byte relative to the offset, while canRead tests a whole run; at() has no check
// of its own and relies on one of them.
bool canAccessAt(const ParseBuffer& buffer, size_t index)
{
    return buffer.offset + index < buffer.length;
}

unsigned char at(const ParseBuffer& buffer, size_t index = 0)
{
    return buffer.content[buffer.offset + index];
}

// Every byte up to the space is white space, the terminator included; the offset stops at the last byte.
void skipWhitespace(ParseBuffer& buffer)
{
    while (canAccessAt(buffer, 0) && at(buffer) <= 32)
        ++buffer.offset;
    // With the terminator counted in the length, "1 " has length 3: the loop passes the space and
    // the terminator to offset 3, and this step returns to 2, where the terminator check of
    // cJSON_QORVEX_ParseWithLengthOpts looks.
    if (buffer.offset == buffer.length && buffer.offset > 0)
        --buffer.offset;
}

bool parseValue(cJSON* item, ParseBuffer& buffer);

bool parseNumber(cJSON* item, ParseBuffer& buffer)
{
    // The digits are copied out because the input need not be terminated after the number, which
    // strtod_l requires.
    char text[kMaxNumberText + 1];
    size_t length = 0;
    bool integerShaped = true;
    while (length < kMaxNumberText && canAccessAt(buffer, length))
    {
        char c = static_cast<char>(at(buffer, length));
        // The loop collects any mix of these characters and leaves the grammar to strtod_l, which
        // may take less: of "1-2" it takes "1".
        if ((c >= '0' && c <= '9') || c == '+' || c == '-')
            text[length++] = c;
        else if (c == '.' || c == 'e' || c == 'E')
        {
            text[length++] = c;
            integerShaped = false;
        }
        else
            break;
    }
    text[length] = '\0';
    char* end = nullptr;
    double number = strtod_l(text, &end, Utils::Internal::CLocale());
    // Nothing was converted, as for a lone "-".
    if (end == text)
        return false;
    size_t consumed = static_cast<size_t>(end - text);

    item->type = cJSON_QORVEX_Number;
    item->valuedouble = number;
    item->valueint = saturatedInt(number);
    // Outside 32 bits an integer keeps its exact digits (those strtod took); a failed copy just keeps none.
    if (integerShaped && (number > 2147483647.0 || number < -2147483648.0))
    {
        // Cuts off collected characters that strtod_l did not take, so the kept text holds just
        // the digits of this number. A double is exact only up to 2^53, and printNumber writes
        // this text in its place.
        text[consumed] = '\0';
        item->valuestring = duplicateText(text);
    }
    buffer.offset += consumed;
    return true;
}

// Reads four digits, the highest first, so "00e9" gives 233. A valid result fits in 16 bits, so
// UINT32_MAX cannot be mistaken for one.
unsigned parseHex4(const unsigned char* input)
{
    unsigned value = 0;
    for (int i = 0; i < 4; ++i)
    {
        unsigned char c = input[i];
        value <<= 4;
        if (c >= '0' && c <= '9')
            value += c - '0';
        else if (c >= 'a' && c <= 'f')
            value += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value += c - 'A' + 10;
        else
            return UINT32_MAX;
    }
    return value;
}

// Decodes a \u escape (and its low surrogate) at input into UTF-8 at output; returns the escape's length in the
// input, or 0 when it is malformed.
size_t decodeUnicodeEscape(const unsigned char* input, const unsigned char* inputEnd, unsigned char*& output)
{
    // The end passed in is the closing quotation mark, so an escape cut short by the end of the
    // string is refused before its digits are read.
    if (inputEnd - input < 6)
        return 0;
    unsigned first = parseHex4(input + 2);
    // A low surrogate may stand only as the second half of a pair, so one in first place is
    // malformed.
    if (first == UINT32_MAX || (first >= 0xDC00 && first <= 0xDFFF))
        return 0;
    unsigned codepoint = first;
    size_t sequenceLength = 6;
    if (first >= 0xD800 && first <= 0xDBFF)
    {
        if (inputEnd - input < 12 || input[6] != '\\' || input[7] != 'u')
            return 0;
        unsigned second = parseHex4(input + 8);
        if (second == UINT32_MAX || second < 0xDC00 || second > 0xDFFF)
            return 0;
        // Each half carries ten bits. For D83D and DE00 that is 0x3D << 10 = 0xF400, joined with
        // 0x200 to 0xF600, and with 0x10000 added the code point 0x1F600.
        codepoint = 0x10000 + (((first & 0x3FF) << 10) | (second & 0x3FF));
        sequenceLength = 12;
    }

    // The size of the code point picks one to four bytes: 0xE9 is written as C3 A9, and 0x1F600 as
    // F0 9F 98 80. The output is never longer than the escape, so the size computed in parseString
    // is enough.
    if (codepoint < 0x80)
        *output++ = static_cast<unsigned char>(codepoint);
    else if (codepoint < 0x800)
    {
        *output++ = static_cast<unsigned char>(0xC0 | (codepoint >> 6));
        *output++ = static_cast<unsigned char>(0x80 | (codepoint & 0x3F));
    }
    else if (codepoint < 0x10000)
    {
        *output++ = static_cast<unsigned char>(0xE0 | (codepoint >> 12));
        *output++ = static_cast<unsigned char>(0x80 | ((codepoint >> 6) & 0x3F));
        *output++ = static_cast<unsigned char>(0x80 | (codepoint & 0x3F));
    }
    else
    {
        *output++ = static_cast<unsigned char>(0xF0 | (codepoint >> 18));
        *output++ = static_cast<unsigned char>(0x80 | ((codepoint >> 12) & 0x3F));
        *output++ = static_cast<unsigned char>(0x80 | ((codepoint >> 6) & 0x3F));
        *output++ = static_cast<unsigned char>(0x80 | (codepoint & 0x3F));
    }
    return sequenceLength;
}

// A string starting at the quotation mark; its text goes to *out, allocated with the hooks.
bool parseString(char** out, ParseBuffer& buffer)
{
    const unsigned char* start = buffer.content + buffer.offset + 1;
    const unsigned char* limit = buffer.content + buffer.length;
    if (at(buffer) != '"')
        return false;
    // Find the closing quotation mark, stepping over escaped characters, and size the output by the raw length.
    const unsigned char* end = start;
    size_t skipped = 0;
    while (end < limit && *end != '"')
    {
        // The character after a backslash is stepped over unseen, so an escaped quotation mark
        // does not end the string.
        if (*end == '\\')
        {
            if (end + 1 >= limit)
            {
                buffer.offset = static_cast<size_t>(end - buffer.content);
                return false;
            }
            ++skipped;
            ++end;
        }
        ++end;
    }
    if (end >= limit)
    {
        buffer.offset = static_cast<size_t>(start - buffer.content);
        return false;
    }
    // Each escape loses at least its backslash in the output, so the raw length less the escapes
    // is an upper bound. For a\nb, four raw characters with one escape, this gives 3 + 1 = 4
    // bytes.
    size_t allocation = static_cast<size_t>(end - start) - skipped + 1;
    auto* text = static_cast<unsigned char*>(s_hooks.allocate(allocation));
    if (text == nullptr)
        return false;

    unsigned char* output = text;
    const unsigned char* input = start;
    while (input < end)
    {
        if (*input != '\\')
        {
            *output++ = *input++;
            continue;
        }
        // Two characters is the length of the simple escapes; the 'u' case replaces it by 6 or 12.
        size_t sequenceLength = 2;
        switch (input[1])
        {
        case 'b':
            *output++ = '\b';
            break;
        case 'f':
            *output++ = '\f';
            break;
        case 'n':
            *output++ = '\n';
            break;
        case 'r':
            *output++ = '\r';
            break;
        case 't':
            *output++ = '\t';
            break;
        case '"':
        case '\\':
        case '/':
            *output++ = input[1];
            break;
        case 'u':
            sequenceLength = decodeUnicodeEscape(input, end, output);
            if (sequenceLength == 0)
            {
                // The text has not been handed to *out yet, so it must be freed here; the item
                // would not know of it.
                s_hooks.deallocate(text);
                buffer.offset = static_cast<size_t>(input - buffer.content);
                return false;
            }
            break;
        default:
            s_hooks.deallocate(text);
            buffer.offset = static_cast<size_t>(input - buffer.content);
            return false;
        }
        input += sequenceLength;
    }
    *output = '\0';
    *out = reinterpret_cast<char*>(text);
    // Moves past the closing quotation mark, so the caller goes on with the byte after the string.
    buffer.offset = static_cast<size_t>(end - buffer.content) + 1;
    return true;
}

// Links a parsed child after the previous one (or as the first).
void linkChild(cJSON* parent, cJSON*& last, cJSON* child)
{
    if (last == nullptr)
        parent->child = child;
    else
    {
        last->next = child;
        child->prev = last;
    }
    last = child;
}

// An array or an object (isObject) starting at its opening bracket.
bool parseContainer(cJSON* item, ParseBuffer& buffer, bool isObject)
{
    // parseValue and this function call each other, so the limit bounds the stack that deeply
    // nested input can use.
    if (buffer.depth >= cJSON_QORVEX_NESTING_LIMIT)
        return false;
    ++buffer.depth;
    const unsigned char close = isObject ? '}' : ']';
    item->type = isObject ? cJSON_QORVEX_Object : cJSON_QORVEX_Array;
    ++buffer.offset;
    skipWhitespace(buffer);
    // An empty container returns here, with a null child pointer.
    if (canAccessAt(buffer, 0) && at(buffer) == close)
    {
        ++buffer.offset;
        --buffer.depth;
        return true;
    }

    cJSON* last = nullptr;
    while (true)
    {
        cJSON* child = newItem();
        if (child == nullptr)
            return false;
        // The child is linked before it is filled: if anything below fails, it already hangs on
        // the tree, and deleting the root frees it. That is why the failure paths here free
        // nothing.
        linkChild(item, last, child);
        skipWhitespace(buffer);
        if (isObject)
        {
            // The key is stored in the child itself, since an object is a list of items that carry
            // their names.
            if (!canAccessAt(buffer, 0) || at(buffer) != '"' || !parseString(&child->string, buffer))
                return false;
            skipWhitespace(buffer);
            if (!canAccessAt(buffer, 0) || at(buffer) != ':')
                return false;
            ++buffer.offset;
            skipWhitespace(buffer);
        }
        if (!parseValue(child, buffer))
            return false;
        skipWhitespace(buffer);
        if (!canAccessAt(buffer, 0))
            return false;
        if (at(buffer) == close)
            break;
        if (at(buffer) != ',')
            return false;
        // After a comma another value must follow: in "[1,]" the next round meets "]" in
        // parseValue, which fails.
        ++buffer.offset;
    }
    ++buffer.offset;
    // Undone only on success; a failure ends the entire parse, so the depth no longer matters
    // then.
    --buffer.depth;
    return true;
}

bool matchLiteral(ParseBuffer& buffer, const char* literal, size_t length)
{
    // The length is checked first, so the comparison stays inside the buffer.
    if (!canRead(buffer, length) || std::memcmp(buffer.content + buffer.offset, literal, length) != 0)
        return false;
    buffer.offset += length;
    return true;
}

bool parseValue(cJSON* item, ParseBuffer& buffer)
{
    if (!canAccessAt(buffer, 0))
        return false;
    unsigned char c = at(buffer);
    // When the literal does not match, as with "nul", the later tests fail too and the function
    // ends in false.
    if (c == 'n' && matchLiteral(buffer, "null", 4))
    {
        item->type = cJSON_QORVEX_NULL;
        return true;
    }
    if (c == 'f' && matchLiteral(buffer, "false", 5))
    {
        item->type = cJSON_QORVEX_False;
        return true;
    }
    if (c == 't' && matchLiteral(buffer, "true", 4))
    {
        item->type = cJSON_QORVEX_True;
        item->valueint = 1;
        return true;
    }
    if (c == '"')
    {
        item->type = cJSON_QORVEX_String;
        return parseString(&item->valuestring, buffer);
    }
    // A number may begin with a minus or a digit, so "+1" and ".5" are refused although
    // parseNumber would collect their characters.
    if (c == '-' || (c >= '0' && c <= '9'))
        return parseNumber(item, buffer);
    if (c == '[' || c == '{')
        return parseContainer(item, buffer, c == '{');
    return false;
}

// ---- Printing ----

struct PrintBuffer
{
    char* buffer;
    size_t length; // allocated
    size_t offset; // written
    size_t depth;
    bool format;
};

// Room for needed more bytes and a terminator; grows to twice what is needed, up to INT_MAX bytes.
char* ensure(PrintBuffer& p, size_t needed)
{
    if (p.buffer == nullptr || needed > INT_MAX)
        return nullptr;
    // Counts what is already written and the terminator. With 250 bytes written, 10 more need 261,
    // which exceeds the first 256 bytes and grows the buffer to 522.
    needed += p.offset + 1;
    if (needed <= p.length)
        return p.buffer + p.offset;
    size_t newSize = 0;
    if (needed > INT_MAX / 2)
    {
        if (needed > INT_MAX)
            return nullptr;
        newSize = INT_MAX;
    }
    else
        newSize = needed * 2;

    char* grown = nullptr;
    if (s_hooks.reallocate != nullptr)
    {
        grown = static_cast<char*>(s_hooks.reallocate(p.buffer, newSize));
        if (grown == nullptr)
        {
            // A failed reallocation leaves the old block alive, so it is freed here. The null
            // pointer makes later calls fail at once and tells print() that there is nothing left
            // to free.
            s_hooks.deallocate(p.buffer);
            p.buffer = nullptr;
            return nullptr;
        }
    }
    else
    {
        grown = static_cast<char*>(s_hooks.allocate(newSize));
        if (grown == nullptr)
        {
            s_hooks.deallocate(p.buffer);
            p.buffer = nullptr;
            return nullptr;
        }
        // Custom hooks have no reallocation, so the bytes are moved by hand, the terminator after
        // them included.
        std::memcpy(grown, p.buffer, p.offset + 1);
        s_hooks.deallocate(p.buffer);
    }
    p.buffer = grown;
    p.length = newSize;
    return p.buffer + p.offset;
}

bool append(PrintBuffer& p, const char* text, size_t length)
{
    char* out = ensure(p, length);
    if (out == nullptr)
        return false;
    std::memcpy(out, text, length);
    // The buffer is a terminated string after every append, so print() can return it as it stands.
    out[length] = '\0';
    p.offset += length;
    return true;
}

bool appendChar(PrintBuffer& p, char c)
{
    return append(p, &c, 1);
}

// Compares with a tolerance relative to the larger magnitude, so it accepts a neighbour at the
// limit of double precision as equal.
bool sameDouble(double a, double b)
{
    double largest = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    return std::fabs(a - b) <= largest * DBL_EPSILON;
}

bool printNumber(const cJSON* item, PrintBuffer& p)
{
    // A kept text wins over the double, which carries large integers through without rounding. One
    // longer than the limit makes the whole print fail.
    if (item->valuestring != nullptr)
    {
        size_t length = std::strlen(item->valuestring);
        return length <= kMaxKeptText && append(p, item->valuestring, length);
    }
    double d = item->valuedouble;
    // JSON has no spelling for these values, so they are written as null and read back as null,
    // not as a number.
    if (std::isnan(d) || std::isinf(d))
        return append(p, "null", 4);
    // "%1.15g", and "%1.17g" when the shorter form does not read back as the same double.
    char text[32];
    std::to_chars_result written = std::to_chars(text, text + sizeof(text) - 1, d, std::chars_format::general, 15);
    *written.ptr = '\0';
    // 0.1 reads back from 15 digits and stays "0.1". One third gives 0.333333333333333, which is
    // too far off, so 17 digits are written: 0.33333333333333331.
    if (!sameDouble(strtod_l(text, nullptr, Utils::Internal::CLocale()), d))
        written = std::to_chars(text, text + sizeof(text) - 1, d, std::chars_format::general, 17);
    return append(p, text, static_cast<size_t>(written.ptr - text));
}

bool printString(const char* text, PrintBuffer& p)
{
    static const char kHex[] = "0123456789abcdef";
    if (!appendChar(p, '"'))
        return false;
    // A null text prints as an empty string. Bytes from 32 upward, those of UTF-8 sequences
    // included, pass unchanged apart from the quotation mark and the backslash.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text != nullptr ? text : ""); *c != '\0'; ++c)
    {
        char escape = 0;
        switch (*c)
        {
        case '"':
            escape = '"';
            break;
        case '\\':
            escape = '\\';
            break;
        case '\b':
            escape = 'b';
            break;
        case '\f':
            escape = 'f';
            break;
        case '\n':
            escape = 'n';
            break;
        case '\r':
            escape = 'r';
            break;
        case '\t':
            escape = 't';
            break;
        default:
            break;
        }
        if (escape != 0)
        {
            char pair[2] = {'\\', escape};
            if (!append(p, pair, 2))
                return false;
        }
        else if (*c < 32)
        {
            char unicode[6] = {'\\', 'u', '0', '0', kHex[*c >> 4], kHex[*c & 15]};
            if (!append(p, unicode, 6))
                return false;
        }
        else if (!appendChar(p, static_cast<char>(*c)))
            return false;
    }
    return appendChar(p, '"');
}

bool printValue(const cJSON* item, PrintBuffer& p);

bool appendTabs(PrintBuffer& p, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!appendChar(p, '\t'))
            return false;
    return true;
}

bool printArray(const cJSON* item, PrintBuffer& p)
{
    if (!appendChar(p, '['))
        return false;
    // The depth counts for objects nested in the array, whose members are indented by it; the
    // array itself stays on one line.
    ++p.depth;
    for (const cJSON* element = item->child; element != nullptr; element = element->next)
    {
        if (!printValue(element, p))
            return false;
        if (element->next != nullptr && !(p.format ? append(p, ", ", 2) : appendChar(p, ',')))
            return false;
    }
    --p.depth;
    return appendChar(p, ']');
}

bool printObject(const cJSON* item, PrintBuffer& p)
{
    if (!appendChar(p, '{'))
        return false;
    ++p.depth;
    if (p.format && !appendChar(p, '\n'))
        return false;
    // With formatting, each member takes its own line with a tab after the colon, so a top-level
    // object with a = 1 has the lines "{", a tab and "a":, a tab and 1, then "}".
    for (const cJSON* member = item->child; member != nullptr; member = member->next)
    {
        if (p.format && !appendTabs(p, p.depth))
            return false;
        if (!printString(member->string, p) || !appendChar(p, ':') || (p.format && !appendChar(p, '\t')))
            return false;
        if (!printValue(member, p))
            return false;
        if (member->next != nullptr && !appendChar(p, ','))
            return false;
        if (p.format && !appendChar(p, '\n'))
            return false;
    }
    // The depth still counts this object, so one tab less lines the closing brace up with the line
    // that opened it.
    if (p.format && !appendTabs(p, p.depth - 1))
        return false;
    --p.depth;
    return appendChar(p, '}');
}

bool printValue(const cJSON* item, PrintBuffer& p)
{
    // The mask removes the ownership flags, which are stored in the same field above the type's
    // byte.
    switch (item->type & 0xFF)
    {
    case cJSON_QORVEX_NULL:
        return append(p, "null", 4);
    case cJSON_QORVEX_False:
        return append(p, "false", 5);
    case cJSON_QORVEX_True:
        return append(p, "true", 4);
    case cJSON_QORVEX_Number:
        return printNumber(item, p);
    case cJSON_QORVEX_Raw:
        // Raw text is copied without escaping or checking, so it has to be valid JSON already.
        return item->valuestring != nullptr && append(p, item->valuestring, std::strlen(item->valuestring));
    case cJSON_QORVEX_String:
        return printString(item->valuestring, p);
    case cJSON_QORVEX_Array:
        return printArray(item, p);
    case cJSON_QORVEX_Object:
        return printObject(item, p);
    default:
        // An item of no printable type fails the print as a whole, not just its own place in the
        // output.
        return false;
    }
}

char* print(const cJSON* item, bool format)
{
    if (item == nullptr)
        return nullptr;
    PrintBuffer p = {static_cast<char*>(s_hooks.allocate(kInitialPrintSize)), kInitialPrintSize, 0, 0, format};
    if (p.buffer == nullptr)
        return nullptr;
    p.buffer[0] = '\0';
    if (!printValue(item, p))
    {
        // ensure() may have freed the buffer already and set it to null; in the other failures it
        // is still allocated and is released here.
        if (p.buffer != nullptr)
            s_hooks.deallocate(p.buffer);
        return nullptr;
    }
    // The caller owns the text and releases it with cJSON_QORVEX_free, which uses the matching
    // hook.
    return p.buffer;
}

bool isType(const cJSON* item, int type)
{
    return item != nullptr && (item->type & 0xFF) == type;
}
} // namespace

void cJSON_QORVEX_InitHooks(cJSON_QORVEX_Hooks* hooks)
{
    // Starts from the defaults on each call, so null hooks restore the platform's functions and a
    // single given hook is combined with the default for the other. Change them only while no item
    // or printed text is alive, as memory would otherwise go back through a different allocator.
    s_hooks = Hooks{std::malloc, std::free, std::realloc};
    if (hooks == nullptr)
        return;
    if (hooks->malloc_fn != nullptr)
        s_hooks.allocate = hooks->malloc_fn;
    if (hooks->free_fn != nullptr)
        s_hooks.deallocate = hooks->free_fn;
    // realloc works only on blocks of the platform's malloc, so one custom hook is enough to
    // switch ensure() to allocating and copying.
    if (s_hooks.allocate != std::malloc || s_hooks.deallocate != std::free)
        s_hooks.reallocate = nullptr;
}

cJSON* cJSON_QORVEX_ParseWithOpts(const char* value, const char** returnParseEnd, cJSON_bool requireNullTerminated)
{
    if (value == nullptr)
        return nullptr;
    // The terminator is counted in the length, so the check for a terminated text has a byte to
    // find.
    return cJSON_QORVEX_ParseWithLengthOpts(value, std::strlen(value) + 1, returnParseEnd, requireNullTerminated);
}

cJSON* cJSON_QORVEX_ParseWithLengthOpts(const char* value, size_t bufferLength, const char** returnParseEnd,
                                        cJSON_bool requireNullTerminated)
{
    if (value == nullptr || bufferLength == 0)
        return nullptr;
    ParseBuffer buffer = {reinterpret_cast<const unsigned char*>(value), bufferLength, 0, 0};
    cJSON* item = newItem();
    bool parsed = item != nullptr;
    if (parsed)
    {
        if (canRead(buffer, 3) && std::memcmp(value, "\xEF\xBB\xBF", 3) == 0)
            buffer.offset = 3; // a UTF-8 byte-order mark
        skipWhitespace(buffer);
        parsed = parseValue(item, buffer);
    }
    // Without this request, text after the first value is left alone and its position is reported
    // through returnParseEnd; with it, anything but white space there fails the parse.
    if (parsed && requireNullTerminated)
    {
        skipWhitespace(buffer);
        parsed = buffer.offset < buffer.length && buffer.content[buffer.offset] == '\0';
    }
    if (!parsed)
    {
        cJSON_QORVEX_Delete(item);
        if (returnParseEnd != nullptr)
        {
            // The offset may stand behind the last byte after a failure, so the reported position
            // is held inside the buffer.
            size_t position = buffer.offset < buffer.length ? buffer.offset : buffer.length - 1;
            *returnParseEnd = value + position;
        }
        return nullptr;
    }
    if (returnParseEnd != nullptr)
        *returnParseEnd = value + buffer.offset;
    return item;
}

char* cJSON_QORVEX_Print(const cJSON* item)
{
    return print(item, true);
}

char* cJSON_QORVEX_PrintUnformatted(const cJSON* item)
{
    return print(item, false);
}

void cJSON_QORVEX_free(void* object)
{
    s_hooks.deallocate(object);
}

void cJSON_QORVEX_Delete(cJSON* item)
{
    while (item != nullptr)
    {
        // The link is read before the item is freed. Siblings are handled by this loop and only
        // children by recursion, so a long list does not deepen the stack.
        cJSON* next = item->next;
        // A reference item borrows its children and text from another item, so freeing them here
        // would leave that one with dangling pointers.
        if ((item->type & cJSON_QORVEX_IsReference) == 0)
        {
            cJSON_QORVEX_Delete(item->child);
            if (item->valuestring != nullptr)
                s_hooks.deallocate(item->valuestring);
        }
        if ((item->type & cJSON_QORVEX_StringIsConst) == 0 && item->string != nullptr)
            s_hooks.deallocate(item->string);
        s_hooks.deallocate(item);
        item = next;
    }
}

cJSON* cJSON_QORVEX_Duplicate(const cJSON* item, cJSON_bool recurse)
{
    if (item == nullptr)
        return nullptr;
    cJSON* copy = newItem();
    if (copy == nullptr)
        return nullptr;
    // The copy gets its own text and children, so it must not carry the reference flag, or
    // deleting it would leak them.
    copy->type = item->type & ~cJSON_QORVEX_IsReference;
    copy->valueint = item->valueint;
    copy->valuedouble = item->valuedouble;
    bool ok = true;
    if (item->valuestring != nullptr)
        ok = (copy->valuestring = duplicateText(item->valuestring)) != nullptr;
    if (ok && item->string != nullptr)
    {
        // A constant key is shared, not copied; the flag was taken over with the type, so neither
        // item frees it.
        if ((item->type & cJSON_QORVEX_StringIsConst) != 0)
            copy->string = item->string;
        else
            ok = (copy->string = duplicateText(item->string)) != nullptr;
    }
    cJSON* last = nullptr;
    // Without recursion a container is copied empty. Children are copied with recursion, and each
    // is linked at once so that a later failure can free them all through the copy.
    for (const cJSON* child = recurse ? item->child : nullptr; ok && child != nullptr; child = child->next)
    {
        cJSON* childCopy = cJSON_QORVEX_Duplicate(child, true);
        ok = childCopy != nullptr;
        if (ok)
            linkChild(copy, last, childCopy);
    }
    if (!ok)
    {
        cJSON_QORVEX_Delete(copy);
        return nullptr;
    }
    return copy;
}

cJSON* cJSON_QORVEX_CreateObject()
{
    cJSON* item = newItem();
    if (item != nullptr)
        item->type = cJSON_QORVEX_Object;
    return item;
}

cJSON* cJSON_QORVEX_CreateString(const char* string)
{
    if (string == nullptr)
        return nullptr;
    cJSON* item = newItem();
    if (item == nullptr)
        return nullptr;
    item->type = cJSON_QORVEX_String;
    item->valuestring = duplicateText(string);
    if (item->valuestring == nullptr)
    {
        cJSON_QORVEX_Delete(item);
        return nullptr;
    }
    return item;
}

cJSON* cJSON_QORVEX_CreateNumber(double num)
{
    cJSON* item = newItem();
    if (item == nullptr)
        return nullptr;
    item->type = cJSON_QORVEX_Number;
    item->valuedouble = num;
    item->valueint = saturatedInt(num);
    return item;
}

cJSON* cJSON_QORVEX_CreateInt64(long long num)
{
    cJSON* item = cJSON_QORVEX_CreateNumber(static_cast<double>(num));
    // Within the range of int the double is exact and no text is kept. Beyond it the digits are
    // stored: 9007199254740993 would be rounded to 9007199254740992 as a double, but prints
    // exactly.
    if (item == nullptr || (num >= INT_MIN && num <= INT_MAX))
        return item;
    char text[24];
    std::snprintf(text, sizeof(text), "%lld", num);
    item->valuestring = duplicateText(text);
    if (item->valuestring == nullptr)
    {
        cJSON_QORVEX_Delete(item);
        return nullptr;
    }
    return item;
}

cJSON_bool cJSON_QORVEX_AddItemToObject(cJSON* object, const char* string, cJSON* item)
{
    if (object == nullptr || string == nullptr || item == nullptr || object == item)
        return false;
    // The key is copied before the old one is freed, so the item's own current name may be passed
    // as the new one, and a failed copy leaves the item untouched.
    char* key = duplicateText(string);
    if (key == nullptr)
        return false;
    if ((item->type & cJSON_QORVEX_StringIsConst) == 0 && item->string != nullptr)
        s_hooks.deallocate(item->string);
    item->string = key;
    item->type &= ~cJSON_QORVEX_StringIsConst;

    // Appends at the end after walking the list, without looking for the same key. Of two equal
    // names the lookup returns the earlier. On success the object owns the item.
    cJSON* last = object->child;
    while (last != nullptr && last->next != nullptr)
        last = last->next;
    item->next = nullptr;
    item->prev = last;
    if (last == nullptr)
        object->child = item;
    else
        last->next = item;
    return true;
}

cJSON* cJSON_QORVEX_GetObjectItemCaseSensitive(const cJSON* object, const char* string)
{
    if (object == nullptr || string == nullptr)
        return nullptr;
    for (cJSON* member = object->child; member != nullptr; member = member->next)
        if (member->string != nullptr && std::strcmp(member->string, string) == 0)
            return member;
    return nullptr;
}

cJSON_bool cJSON_QORVEX_ReplaceItemInObjectCaseSensitive(cJSON* object, const char* string, cJSON* newitem)
{
    if (object == nullptr || string == nullptr || newitem == nullptr)
        return false;
    char* key = duplicateText(string);
    if (key == nullptr)
        return false;
    if ((newitem->type & cJSON_QORVEX_StringIsConst) == 0 && newitem->string != nullptr)
        s_hooks.deallocate(newitem->string);
    newitem->string = key;
    newitem->type &= ~cJSON_QORVEX_StringIsConst;

    cJSON* old = cJSON_QORVEX_GetObjectItemCaseSensitive(object, string);
    // Without a member of that name nothing is inserted and the caller still owns the new item,
    // which carries the new key by now.
    if (old == nullptr)
        return false;
    // The item already is the member; going on would delete the very item that was to be kept.
    if (old == newitem)
        return true;
    newitem->next = old->next;
    newitem->prev = old->prev;
    if (newitem->next != nullptr)
        newitem->next->prev = newitem;
    if (object->child == old)
        object->child = newitem;
    else if (newitem->prev != nullptr)
        newitem->prev->next = newitem;
    // cJSON_QORVEX_Delete follows the next pointer, so the old item is cut loose first; otherwise
    // the members behind it would be freed too.
    old->next = nullptr;
    old->prev = nullptr;
    cJSON_QORVEX_Delete(old);
    return true;
}

// Counts by walking the list, so its cost grows with the length; null and empty containers give 0.
// The type is not checked, so an object gives its number of members.
int cJSON_QORVEX_GetArraySize(const cJSON* array)
{
    int size = 0;
    for (const cJSON* child = array != nullptr ? array->child : nullptr; child != nullptr; child = child->next)
        ++size;
    return size;
}

char* cJSON_QORVEX_GetStringValue(const cJSON* item)
{
    // Returns the item's own text, not a copy: it lasts as long as the item and must not be freed
    // by the caller.
    return isType(item, cJSON_QORVEX_String) ? item->valuestring : nullptr;
}

cJSON_bool cJSON_QORVEX_IsInvalid(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_Invalid);
}

cJSON_bool cJSON_QORVEX_IsTrue(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_True);
}

cJSON_bool cJSON_QORVEX_IsBool(const cJSON* item)
{
    // Tests both type bits at once, so true and false items alike pass, where isType compares with
    // a single type.
    return item != nullptr && (item->type & (cJSON_QORVEX_True | cJSON_QORVEX_False)) != 0;
}

cJSON_bool cJSON_QORVEX_IsNull(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_NULL);
}

cJSON_bool cJSON_QORVEX_IsNumber(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_Number);
}

cJSON_bool cJSON_QORVEX_IsString(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_String);
}

cJSON_bool cJSON_QORVEX_IsArray(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_Array);
}

cJSON_bool cJSON_QORVEX_IsObject(const cJSON* item)
{
    return isType(item, cJSON_QORVEX_Object);
}
} // namespace Kiv
