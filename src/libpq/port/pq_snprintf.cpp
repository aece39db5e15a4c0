// The library's own printf family: C99 conversions, POSIX positional arguments, %m, "(null)", NaN and Infinity.
#include "libpq/pq_port.h"

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace
{
// Highest n accepted in "n$". Arrays indexed by argument number have one slot more, and slot 0
// stays unused.
constexpr int MAX_POSITIONAL = 31;
// Highest precision handed to the C library; formatFloat adds the zeros beyond it for the e and f
// conversions.
constexpr int MAX_FLOAT_PRECISION = 350;

// Where formatted bytes go: a bounded buffer (count is the full length), or a stream through a 1024-byte buffer.
struct Sink
{
    // Next byte to write. With a bound it stays between bufstart and bufend, and pg_vsnprintf sets
    // bufend one byte short so that a terminator can still be stored at bufptr.
    char* bufptr;
    char* bufstart;
    char* bufend; // null: unbounded (sprintf)
    FILE* stream; // non-null: flush to this stream when the buffer is full
    long nchars;  // bytes emitted (also those dropped past bufend)
    // Stays set after the first short write; flushSink then writes nothing more.
    bool failed;
};

// Does nothing for string targets. putBytes calls it when the buffer is full, and pg_vfprintf once
// at the end for the rest.
void flushSink(Sink* t)
{
    if (t->stream == nullptr || t->failed)
        return;
    size_t n = static_cast<size_t>(t->bufptr - t->bufstart);
    if (n > 0 && fwrite(t->bufstart, 1, n, t->stream) != n)
        t->failed = true;
    t->bufptr = t->bufstart;
}

// Copies in pieces as room allows. "hello" sent to pg_vsnprintf with count 4 stores "hel", and the
// two remaining bytes are only counted, so nchars still reaches 5.
void putBytes(const char* s, size_t n, Sink* t)
{
    while (n > 0)
    {
        if (t->bufend != nullptr && t->bufptr >= t->bufend)
        {
            if (t->stream != nullptr)
            {
                flushSink(t);
                if (t->failed)
                    return;
            }
            else
            {
                t->nchars += static_cast<long>(n);
                return;
            }
        }
        // Without a bound the whole input is one chunk.
        size_t room = t->bufend != nullptr ? static_cast<size_t>(t->bufend - t->bufptr) : n;
        size_t chunk = n < room ? n : room;
        memcpy(t->bufptr, s, chunk);
        t->bufptr += chunk;
        t->nchars += static_cast<long>(chunk);
        s += chunk;
        n -= chunk;
    }
}

// Emits nothing for a count of zero or less; 150 goes out as blocks of 64, 64 and 22.
void putRepeat(char c, int count, Sink* t)
{
    char block[64];
    memset(block, c, sizeof(block));
    while (count > 0)
    {
        int n = count < 64 ? count : 64;
        putBytes(block, static_cast<size_t>(n), t);
        count -= n;
    }
}

// ATYPE_NONE must stay zero: collectPositional zero-fills its type table and reads that value as
// an argument number not yet mentioned.
enum ArgType : uint8_t
{
    ATYPE_NONE = 0,
    ATYPE_INT,
    ATYPE_LONG,
    ATYPE_LONGLONG,
    ATYPE_SIZE,
    ATYPE_DOUBLE,
    ATYPE_CHARPTR,
    ATYPE_VOIDPTR
};

// Carries no tag. The member that is read must match the ArgType it was fetched with, which
// typeFor derives from the conversion.
union ArgValue
{
    int i;
    long l;
    long long ll;
    size_t z;
    double d;
    const char* cptr;
    const void* vptr;
};

struct Spec
{
    // Wins over zeroPad when both flags are given, since emitPadded tests it first.
    bool leftJustify = false;
    bool forceSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%d" prints 0 as "0", while "%.0d"
    // prints nothing for it.
    int precision = -1;
};

// Emits text padded to the field width; zero padding goes after a sign or prefix of `prefixLen` bytes.
void emitPadded(const char* text, int len, const Spec& spec, int prefixLen, bool zeroAllowed, Sink* t)
{
    // Text longer than the width is never cut.
    int pad = spec.width > len ? spec.width - len : 0;
    if (spec.leftJustify)
    {
        putBytes(text, static_cast<size_t>(len), t);
        putRepeat(' ', pad, t);
    }
    else if (spec.zeroPad && zeroAllowed)
    {
        // The sign or prefix must precede the zeros: "%06d" of -42 has pad 3 and gives "-00042".
        putBytes(text, static_cast<size_t>(prefixLen), t);
        putRepeat('0', pad, t);
        putBytes(text + prefixLen, static_cast<size_t>(len - prefixLen), t);
    }
    else
    {
        putRepeat(' ', pad, t);
        putBytes(text, static_cast<size_t>(len), t);
    }
}

// Takes the absolute value and the sign apart, so the most negative value needs no special case.
// Digits are produced lowest first and copied out in reverse.
void formatInteger(unsigned long long magnitude, bool negative, bool isSigned, char conv, const Spec& spec, Sink* t)
{
    char digits[72];
    int ndigits = 0;
    int base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
    const char* set = conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned long long v = magnitude;
    while (v != 0)
    {
        digits[ndigits++] = set[v % base];
        v /= base;
    }
    // A zero value leaves the loop without digits; it gets its single "0" here unless the
    // precision is explicitly 0.
    if (ndigits == 0 && spec.precision != 0)
        digits[ndigits++] = '0';
    // Precision sets a minimum number of digits: "%.5d" of 42 adds three zeros and gives "00042".
    int zeros = spec.precision > ndigits ? spec.precision - ndigits : 0;
    // "%#o" needs a leading zero, but only if there is none yet: 8 becomes "010", while 0 stays
    // "0". The last entry in digits is the most significant one.
    if (conv == 'o' && spec.alternate && zeros == 0 && (ndigits == 0 || digits[ndigits - 1] != '0'))
        zeros = 1;

    char out[512];
    int len = 0;
    if (isSigned)
    {
        if (negative)
            out[len++] = '-';
        else if (spec.forceSign)
            out[len++] = '+';
        else if (spec.spaceSign)
            out[len++] = ' ';
    }
    // Zero gets no prefix, as in standard C. For other values the prefix counts in prefixLen, so
    // "%#06x" of 255 gives "0x00ff".
    if (base == 16 && spec.alternate && magnitude != 0)
    {
        out[len++] = '0';
        out[len++] = conv;
    }
    int prefixLen = len;
    // Keeps out within its 512 bytes: a sign or prefix, 400 zeros and at most 22 octal digits of a
    // 64-bit value.
    if (zeros > 400)
        zeros = 400;
    for (int i = 0; i < zeros; i++)
        out[len++] = '0';
    while (ndigits > 0)
        out[len++] = digits[--ndigits];
    // An explicit precision turns zero padding off: "%08.3d" of 5 gives five spaces and "005".
    emitPadded(out, len, spec, prefixLen, spec.precision < 0, t);
}

// Leaves the digits to the C library's snprintf and does width and padding itself. NaN and
// infinities are handled first, so their spelling does not depend on the platform.
void formatFloat(double value, char conv, const Spec& spec, Sink* t)
{
    if (isnan(value))
    {
        // Zero padding is refused here, so "%06f" pads NaN with spaces.
        emitPadded("NaN", 3, spec, 0, false, t);
        return;
    }
    if (isinf(value))
    {
        const char* text = value < 0 ? "-Infinity" : spec.forceSign ? "+Infinity" : spec.spaceSign ? " Infinity" : "Infinity";
        emitPadded(text, static_cast<int>(strlen(text)), spec, 0, false, t);
        return;
    }
    int precision = spec.precision < 0 ? 6 : spec.precision;
    int extraZeros = 0;
    // "%.400f" asks snprintf for 350 digits and leaves 50 zeros to be added below.
    if (precision > MAX_FLOAT_PRECISION)
    {
        extraZeros = precision - MAX_FLOAT_PRECISION;
        precision = MAX_FLOAT_PRECISION;
    }
    // Rebuilds the conversion with only the sign, '#' and precision. Width, '-' and '0' are left
    // out because the padding is added here; passing them on would apply it twice.
    char fmt[16];
    int f = 0;
    fmt[f++] = '%';
    if (spec.forceSign)
        fmt[f++] = '+';
    else if (spec.spaceSign)
        fmt[f++] = ' ';
    if (spec.alternate)
        fmt[f++] = '#';
    fmt[f++] = '.';
    fmt[f++] = '*';
    fmt[f++] = conv;
    fmt[f] = '\0';
    char buf[1100];
    int len = snprintf(buf, sizeof(buf), fmt, precision, value);
    if (len < 0 || len >= static_cast<int>(sizeof(buf)))
    {
        // Only %f of huge magnitudes gets here; the digits are all there is to print, so fall back to %e.
        fmt[f - 1] = conv == 'F' ? 'E' : 'e';
        len = snprintf(buf, sizeof(buf), fmt, precision, value);
        if (len < 0)
            return;
    }
    // For %g the precision counts significant digits, so no zeros are added there.
    if (extraZeros > 0 && (conv == 'f' || conv == 'F' || conv == 'e' || conv == 'E'))
    {
        // The zeros beyond the capped precision go at the end of the fraction: before the exponent for %e.
        char* expo = (conv == 'e' || conv == 'E') ? strchr(buf, conv) : nullptr;
        // Bytes before this point precede the extra zeros. For %e that is the mantissa, and the
        // exponent follows the zeros; for %f it is the whole text.
        int prefixLen = expo != nullptr ? static_cast<int>(expo - buf) : len;
        int lead = (buf[0] == '-' || buf[0] == '+' || buf[0] == ' ') ? 1 : 0;
        int total = len + extraZeros;
        int pad = spec.width > total ? spec.width - total : 0;
        if (!spec.leftJustify && !spec.zeroPad)
            putRepeat(' ', pad, t);
        putBytes(buf, static_cast<size_t>(lead), t);
        if (!spec.leftJustify && spec.zeroPad)
            putRepeat('0', pad, t);
        putBytes(buf + lead, static_cast<size_t>(prefixLen - lead), t);
        putRepeat('0', extraZeros, t);
        putBytes(buf + prefixLen, static_cast<size_t>(len - prefixLen), t);
        if (spec.leftJustify)
            putRepeat(' ', pad, t);
        return;
    }
    // snprintf got no width, so a sign can only be the first byte.
    int lead = (buf[0] == '-' || buf[0] == '+' || buf[0] == ' ') ? 1 : 0;
    emitPadded(buf, len, spec, lead, true, t);
}

void formatString(const char* s, const Spec& spec, Sink* t)
{
    if (s == nullptr)
        s = "(null)";
    int len;
    if (spec.precision >= 0)
    {
        // Looks at no more than precision bytes, so a string that long needs no terminator.
        // pg_getnameinfo_all relies on this for abstract socket names.
        const void* nul = memchr(s, '\0', static_cast<size_t>(spec.precision));
        len = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - s) : spec.precision;
    }
    else
        len = static_cast<int>(strlen(s));
    emitPadded(s, len, spec, 0, false, t);
}

// Reads a decimal number; returns the value or -1 when there are no digits.
int readNumber(const char*& p)
{
    if (*p < '0' || *p > '9')
        return -1;
    long v = 0;
    while (*p >= '0' && *p <= '9')
    {
        if (v < INT_MAX / 10)
            v = v * 10 + (*p - '0');
        // Advances whether or not the digit was added, so p ends past the whole number.
        p++;
    }
    return static_cast<int>(v > INT_MAX ? INT_MAX : v);
}

// Reads "n$" after a number; returns n (1..MAX_POSITIONAL) or 0 when no '$' follows, -1 when out of range.
int readPosition(const char*& p)
{
    // Works on a copy so that p moves only when "n$" is really there. In "%10d" the 10 is read, no
    // '$' follows, and the caller reads the same digits again as the width.
    const char* q = p;
    int n = readNumber(q);
    if (n < 0 || *q != '$')
        return 0;
    if (n < 1 || n > MAX_POSITIONAL)
        return -1;
    p = q + 1;
    return n;
}

// There is no entry for 'h', since short arguments are promoted to int in a variable argument
// list.
enum LengthMod
{
    LEN_NONE,
    LEN_LONG,
    LEN_LONGLONG,
    LEN_SIZE
};

// The single mapping used for checking, collecting and fetching. These must agree, because the
// type decides how va_arg steps through the list. Signed and unsigned conversions share a type,
// and dopr casts the value afterwards.
ArgType typeFor(char conv, LengthMod mod)
{
    switch (conv)
    {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return mod == LEN_LONG ? ATYPE_LONG : mod == LEN_LONGLONG ? ATYPE_LONGLONG : mod == LEN_SIZE ? ATYPE_SIZE : ATYPE_INT;
        case 'c':
            return ATYPE_INT;
        case 's':
            return ATYPE_CHARPTR;
        case 'p':
            return ATYPE_VOIDPTR;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
            return ATYPE_DOUBLE;
        default:
            return ATYPE_NONE;
    }
}

// One parsed conversion (positions are 1-based argument numbers, 0 = taken in sequence).
struct Conversion
{
    // A width or precision given as '*' is not in here after parsing; dopr fills it in its own
    // copy.
    Spec spec;
    int widthArg = -1;     // -1 none, 0 next, n positional
    int precisionArg = -1; // same
    int valueArg = 0;
    char conv = 0;
    LengthMod mod = LEN_NONE;
};

// Parses the conversion after '%'; returns false on a format error. `p` ends after the conversion character.
bool parseConversion(const char*& p, Conversion& c, int& positionalSeen, int& plainSeen)
{
    // Starts from defaults, so nothing carries over from an earlier conversion. The two counters
    // are not reset, which lets dopr add them up over the whole format.
    c = Conversion();
    int pos = readPosition(p);
    if (pos < 0)
        return false;
    if (pos > 0)
    {
        c.valueArg = pos;
        positionalSeen++;
    }
    // Flags may come in any order and repeat. As they are read before the width, "%08d" yields
    // zeroPad and width 8.
    for (;; p++)
    {
        if (*p == '-')
            c.spec.leftJustify = true;
        else if (*p == '+')
            c.spec.forceSign = true;
        else if (*p == ' ')
            c.spec.spaceSign = true;
        else if (*p == '#')
            c.spec.alternate = true;
        else if (*p == '0')
            c.spec.zeroPad = true;
        else if (*p == '\'')
            ; // grouping is accepted and ignored
        else
            break;
    }
    if (*p == '*')
    {
        p++;
        int wpos = readPosition(p);
        if (wpos < 0)
            return false;
        // Zero, meaning no "n$" after the '*', stands for the next argument in sequence.
        c.widthArg = wpos;
        if (wpos > 0)
            positionalSeen++;
        else
            plainSeen++;
    }
    else
    {
        int w = readNumber(p);
        if (w >= 0)
            c.spec.width = w;
    }
    if (*p == '.')
    {
        p++;
        if (*p == '*')
        {
            p++;
            int ppos = readPosition(p);
            if (ppos < 0)
                return false;
            c.precisionArg = ppos;
            if (ppos > 0)
                positionalSeen++;
            else
                plainSeen++;
        }
        else
        {
            int pr = readNumber(p);
            // A '.' without digits means precision 0, not a missing precision.
            c.spec.precision = pr < 0 ? 0 : pr;
        }
    }
    for (;; p++)
    {
        if (*p == 'l')
            c.mod = c.mod == LEN_LONG ? LEN_LONGLONG : LEN_LONG;
        else if (*p == 'z')
            c.mod = LEN_SIZE;
        else if (*p == 'h' || *p == '\'')
            ; // accepted and ignored
        else
            break;
    }
    c.conv = *p;
    // The format ended inside a conversion. Returning before p is advanced keeps it from passing
    // the terminator.
    if (c.conv == '\0')
        return false;
    p++;
    // These two consume no argument, so they count as neither kind and can stand in a positional
    // format.
    if (c.conv == '%' || c.conv == 'm')
        return true;
    if (typeFor(c.conv, c.mod) == ATYPE_NONE)
        return false;
    if (pos == 0)
        plainSeen++;
    return true;
}

// The list is passed by pointer so that each va_arg moves the caller's position.
int fetchInt(const ArgValue* args, int argNo, va_list* ap)
{
    if (argNo > 0)
        return args[argNo].i;
    return va_arg(*ap, int);
}

// args is not touched when argNo is 0, which is why collectPositional may pass null for it.
ArgValue fetchValue(ArgType type, const ArgValue* args, int argNo, va_list* ap)
{
    if (argNo > 0)
        return args[argNo];
    ArgValue v;
    switch (type)
    {
        case ATYPE_INT: v.i = va_arg(*ap, int); break;
        case ATYPE_LONG: v.l = va_arg(*ap, long); break;
        case ATYPE_LONGLONG: v.ll = va_arg(*ap, long long); break;
        case ATYPE_SIZE: v.z = va_arg(*ap, size_t); break;
        case ATYPE_DOUBLE: v.d = va_arg(*ap, double); break;
        case ATYPE_CHARPTR: v.cptr = va_arg(*ap, const char*); break;
        case ATYPE_VOIDPTR: v.vptr = va_arg(*ap, const void*); break;
        default: v.ll = 0; break;
    }
    return v;
}

// Collects the types of positional arguments and fetches them in order. False on a format error.
bool collectPositional(const char* format, ArgValue* args, va_list* ap)
{
    ArgType types[MAX_POSITIONAL + 1] = {};
    int last = 0;
    auto note = [&](int n, ArgType ty) {
        // A number may be used again only with the same type: "%1$d %1$x" passes, "%1$d %1$s" is
        // refused.
        if (types[n] != ATYPE_NONE && types[n] != ty)
            return false;
        types[n] = ty;
        if (n > last)
            last = n;
        return true;
    };
    for (const char* p = format; *p != '\0';)
    {
        if (*p++ != '%')
            continue;
        Conversion c;
        int positional = 0, plain = 0;
        if (!parseConversion(p, c, positional, plain))
            return false;
        if (c.conv == '%' || c.conv == 'm')
            continue;
        if (c.widthArg > 0 && !note(c.widthArg, ATYPE_INT))
            return false;
        if (c.precisionArg > 0 && !note(c.precisionArg, ATYPE_INT))
            return false;
        if (!note(c.valueArg, typeFor(c.conv, c.mod)))
            return false;
    }
    // A variable argument list can only be walked in order with known types, so the table is
    // completed before the first fetch. "%2$d" alone is refused, as nothing tells how to step over
    // argument 1.
    for (int i = 1; i <= last; i++)
    {
        if (types[i] == ATYPE_NONE)
            return false; // an argument number was skipped
        args[i] = fetchValue(types[i], nullptr, 0, ap);
    }
    return true;
}

// The formatting engine; false on a format error.
bool dopr(Sink* target, const char* format, va_list userArgs)
{
    // Saved at once, because writing to a stream or calling snprintf may change errno before a %m
    // is reached.
    int saveErrno = errno;
    va_list ap;
    va_copy(ap, userArgs);

    // First decide whether the format is positional, and refuse a mixture.
    int positionalSeen = 0, plainSeen = 0;
    // This pass checks the whole format before any output, so a format error emits nothing.
    for (const char* p = format; *p != '\0';)
    {
        if (*p++ != '%')
            continue;
        Conversion c;
        if (!parseConversion(p, c, positionalSeen, plainSeen))
        {
            va_end(ap);
            return false;
        }
    }
    if (positionalSeen > 0 && plainSeen > 0)
    {
        va_end(ap);
        return false;
    }
    // Stays unset for a plain format, where every argument number is 0 and the values come from
    // ap.
    ArgValue args[MAX_POSITIONAL + 1];
    if (positionalSeen > 0 && !collectPositional(format, args, &ap))
    {
        va_end(ap);
        return false;
    }

    const char* p = format;
    while (*p != '\0')
    {
        const char* lit = p;
        while (*p != '\0' && *p != '%')
            p++;
        if (p > lit)
            putBytes(lit, static_cast<size_t>(p - lit), target);
        if (*p == '\0')
            break;
        p++;
        Conversion c;
        int dummy1 = 0, dummy2 = 0;
        // The result can be ignored: the first pass accepted this same text. The counters are not
        // needed again either.
        parseConversion(p, c, dummy1, dummy2);
        Spec spec = c.spec;
        // Width, then precision, then value is the order in which C callers pass the arguments of
        // "%*.*f", so these steps must not be swapped.
        if (c.widthArg >= 0)
        {
            int w = fetchInt(args, c.widthArg, &ap);
            // A negative width from '*' means left-justified with the absolute width. INT_MIN
            // cannot be negated in an int, so it becomes INT_MAX.
            if (w < 0)
            {
                spec.leftJustify = true;
                w = w == INT_MIN ? INT_MAX : -w;
            }
            spec.width = w;
        }
        if (c.precisionArg >= 0)
        {
            int pr = fetchInt(args, c.precisionArg, &ap);
            // A negative precision from '*' counts as not given.
            spec.precision = pr < 0 ? -1 : pr;
        }
        switch (c.conv)
        {
            case '%':
                putBytes("%", 1, target);
                break;
            case 'm':
            {
                char errbuf[256];
                formatString(pg_strerror_r(saveErrno, errbuf, sizeof(errbuf)), spec, target);
                break;
            }
            case 'd':
            case 'i':
            {
                ArgValue v = fetchValue(typeFor(c.conv, c.mod), args, c.valueArg, &ap);
                long long value = c.mod == LEN_LONG ? v.l : c.mod == LEN_LONGLONG ? v.ll
                                : c.mod == LEN_SIZE ? static_cast<long long>(v.z) : v.i;
                bool negative = value < 0;
                // Subtracting in unsigned arithmetic avoids the overflow of negating the smallest
                // long long, which comes out as 2 to the power 63.
                unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                        : static_cast<unsigned long long>(value);
                formatInteger(magnitude, negative, true, c.conv, spec, target);
                break;
            }
            case 'o':
            case 'u':
            case 'x':
            case 'X':
            {
                ArgValue v = fetchValue(typeFor(c.conv, c.mod), args, c.valueArg, &ap);
                // Each value turns unsigned at its own width before it is widened. With a 32-bit
                // int, -1 under %u prints 4294967295 and not a 64-bit number.
                unsigned long long value = c.mod == LEN_LONG ? static_cast<unsigned long>(v.l)
                                         : c.mod == LEN_LONGLONG ? static_cast<unsigned long long>(v.ll)
                                         : c.mod == LEN_SIZE ? v.z : static_cast<unsigned int>(v.i);
                formatInteger(value, false, false, c.conv, spec, target);
                break;
            }
            case 'c':
            {
                // Emitted with a fixed length of 1, so a NUL character is written like any other.
                char ch = static_cast<char>(fetchValue(ATYPE_INT, args, c.valueArg, &ap).i);
                Spec s = spec;
                s.precision = -1;
                emitPadded(&ch, 1, s, 0, false, target);
                break;
            }
            case 's':
                formatString(fetchValue(ATYPE_CHARPTR, args, c.valueArg, &ap).cptr, spec, target);
                break;
            case 'p':
            {
                const void* ptr = fetchValue(ATYPE_VOIDPTR, args, c.valueArg, &ap).vptr;
                Spec s = spec;
                s.alternate = true;
                s.precision = -1;
                // Handled apart because formatInteger puts no "0x" before a zero value.
                if (ptr == nullptr)
                {
                    emitPadded("0x0", 3, s, 0, false, target);
                    break;
                }
                formatInteger(reinterpret_cast<uintptr_t>(ptr), false, false, 'x', s, target);
                break;
            }
            default: // e E f F g G
                formatFloat(fetchValue(ATYPE_DOUBLE, args, c.valueArg, &ap).d, c.conv, spec, target);
                break;
        }
    }
    va_end(ap);
    return true;
}
} // namespace

// Returns the length the full text would have, so a result of count or more means it was cut. The
// text is terminated either way; a format error gives -1 with errno EINVAL.
int pg_vsnprintf(char* str, size_t count, const char* fmt, va_list args)
{
    char onebyte[1];
    if (count == 0)
    {
        str = onebyte;
        count = 1;
    }
    Sink target{str, str, str + count - 1, nullptr, 0, false};
    if (!dopr(&target, fmt, args))
    {
        *target.bufptr = '\0';
        errno = EINVAL;
        return -1;
    }
    *target.bufptr = '\0';
    return static_cast<int>(target.nchars);
}

int pg_snprintf(char* str, size_t count, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int len = pg_vsnprintf(str, count, fmt, args);
    va_end(args);
    return len;
}

// Has no bound: str must have room for the whole text and its terminator.
int pg_vsprintf(char* str, const char* fmt, va_list args)
{
    Sink target{str, str, nullptr, nullptr, 0, false};
    if (!dopr(&target, fmt, args))
    {
        *target.bufptr = '\0';
        errno = EINVAL;
        return -1;
    }
    *target.bufptr = '\0';
    return static_cast<int>(target.nchars);
}

int pg_sprintf(char* str, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int len = pg_vsprintf(str, fmt, args);
    va_end(args);
    return len;
}

int pg_vfprintf(FILE* stream, const char* fmt, va_list args)
{
    char buffer[1024];
    // The whole buffer is usable, since a stream needs no terminator.
    Sink target{buffer, buffer, buffer + sizeof(buffer), stream, 0, false};
    if (!dopr(&target, fmt, args))
    {
        errno = EINVAL;
        return -1;
    }
    // Text after the last full buffer reaches the stream only here, so this must come before
    // failed is tested.
    flushSink(&target);
    return target.failed ? -1 : static_cast<int>(target.nchars);
}

int pg_fprintf(FILE* stream, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int len = pg_vfprintf(stream, fmt, args);
    va_end(args);
    return len;
}
