#!/usr/bin/python3
"""Reference vectors of numeric result values converted to C types, from models in Python's integers, fractions and
struct (the exact value of every input, no floating-point arithmetic in the models).

Usage: gen_number_to_c_vectors.py                  write the vectors (committed as vectors/number_to_c_vectors.txt)
       gen_number_to_c_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)
       gen_number_to_c_vectors.py --block N        print the expected lines of digest block N

The inputs come from a splitmix64 stream that the C++ test reproduces (NumberToCVectorsTest.cpp), so only the
expected outputs are stored: every 100th line in full ("V index line") and a CRC-32 of every block of 50 lines
("H block crc"; the lines joined by newlines). A result is "stored:posts" (posts joined by ",", "-" for none; "22003L"
is 22003 TOO_LARGE, S TOO_SMALL, I INVALID; "01S07D" ROUNDED_DOWN, U ROUNDED_UP).
  E text | i8 u8 i16 u16 i32 u32 i64 u64 | float double bit | N p s struct | C cap flags text | I kind lp fp struct
an exact value to the eight integer widths, FLOAT and DOUBLE (bits), BIT, the NUMERIC structure (precision, scale,
sign, val in hex) of a random precision and scale, CHAR text of a random capacity with the two flags (k keep the
leading zero, t truncate zeros), and a single-field interval (type, sign, the five fields) of random precisions.
  I source value | i8 u8 i16 u16 i32 u32 i64 u64 tinyint bit | float double | C cap bytes | N p s struct | V kind lp struct
an integer of one of the eight SQL types (0 STINYINT to 7 UBIGINT) to the same targets and C TINYINT; the CHAR bytes
are those the reported length covers, "none" when the text does not fit with its NUL (nothing is written).
  A R|D bits | i8 u8 i16 u16 i32 u32 i64 u64 bit | float double | N p s struct | C cap text:len:posts |
    W cap text:len:posts | V kind lp fp struct
a REAL (R) or DOUBLE (D) value by its bits to the same targets, C FLOAT and DOUBLE as bits ("nan" for any NaN),
CHAR text and UTF-16LE text ("none" when nothing is written) with the length reported; the text model is the
fixed-notation path in exact arithmetic and Python's "%.*g" beyond it.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_numeric_vectors as nv  # noqa: E402 (the exact-numeric models: parse, precision, structure, float bits)

SEED = 0x0DDBA11C0FFEE016
EXACT_COUNT = 100000
INTEGER_COUNT = 100000
APPROXIMATE_COUNT = 100000
FULL_LINE_EVERY = 100
BLOCK = 50
LIMIT = 999999999
# Interval kinds by C type code order of the single fields: name, SQL_IS_ code, slot of the field.
SINGLE_FIELDS = [("DAY", 3, 0), ("HOUR", 4, 1), ("MINUTE", 5, 2), ("MONTH", 2, 1), ("SECOND", 6, 3), ("YEAR", 1, 0)]
WIDTHS = [(8, True), (8, False), (16, True), (16, False), (32, True), (32, False), (64, True), (64, False)]


def post_overflow(state, below):
    return state + ("S" if below else "L")


def post_fraction(up):
    return "01S07" + ("U" if up else "D")


def result(stored, posts):
    return "%s:%s" % (stored, ",".join(posts) if posts else "-")


def exact_text(rng):
    """Exact values where the C types have their edges: near powers of two, small, wide, in exponent form, zeros."""
    sign = ["", "-", "", "+"][rng.below(4)]
    kind = rng.below(10)
    if kind < 3:
        k = [7, 8, 15, 16, 31, 32, 63, 64][rng.below(8)]
        whole = (1 << k) + rng.below(5) - 2
        fraction = rng.digits(rng.below(4))
        return sign + str(whole) + ("." + fraction if fraction else "")
    if kind < 5:
        whole = rng.below(10 ** (1 + rng.below(6)))
        fraction = rng.digits(rng.below(10))
        return sign + str(whole) + ("." + fraction if fraction else "")
    if kind < 7:
        total = 1 + rng.below(40)
        scale = rng.below(total + 1)
        digits = rng.nonzero_digit() + rng.digits(total - 1)
        return sign + digits[: total - scale] + "." + digits[total - scale:] if scale else sign + digits
    if kind < 9:
        mantissa = str(1 + rng.below(10 ** (1 + rng.below(12))))
        return sign + mantissa + "e" + str(rng.below(31) - 20)
    return sign + ["0", "0.00", "0e5", "0.5", "0.05", "1.000", "1.5", "2"][rng.below(8)]


def is_positive(num):
    return num.sign > 0 or num.magnitude == 0


def has_fraction(num):
    return num.exponent < 0 and num.magnitude % 10 ** (-num.exponent) != 0


def scaled_integral(num):
    """|integral part|, or None when scaling by a positive exponent needs more than 448 bits."""
    if num.magnitude and num.exponent > 0 and num.magnitude * 10 ** num.exponent >= nv.WORD_LIMIT:
        return None
    return nv.integral(num)


def exact_integer(num, bits, signed, magnitude):
    """To an integer of the width; magnitude is scaled_integral(num), computed once for the eight widths."""
    positive = is_positive(num)
    if signed:
        value = None if magnitude is None else magnitude * (1 if positive else -1)
        if value is None or not -(1 << (bits - 1)) <= value < (1 << (bits - 1)):
            return result(0, [post_overflow("22003", not positive)])
        stored = value
    elif not positive:
        if magnitude is None or magnitude != 0:
            return result(0, [post_overflow("22003", True)])
        stored = 0
    else:
        if magnitude is None:
            return result(0, [post_overflow("22003", False)])
        if magnitude >= 1 << bits:
            return result(magnitude & ((1 << bits) - 1), [post_overflow("22003", False)])
        stored = magnitude
    return result(stored, [post_fraction(not positive)] if has_fraction(num) else [])


def exact_floating(num, bits_of, width):
    bits = bits_of(num)
    if bits == "ovf":
        return result("0" * width, [post_overflow("22003", not is_positive(num))])
    return result(bits, [])


def exact_bit(num):
    numerator, denominator = num.ratio()  # value = numerator / denominator, denominator > 0
    if numerator == 0 or numerator == denominator:
        return result(1 if numerator else 0, [])
    if numerator < 0 or numerator >= 2 * denominator:
        return result("none", [post_overflow("22003", numerator < 0)])
    return result(0 if numerator < denominator else 1, [post_fraction(False)])


def exact_numeric(num, precision, scale):
    shown = nv.numeric_struct(num, precision, scale)
    negative = not is_positive(num)
    if shown == "ovf":
        return result("none", [post_overflow("22003", negative)])
    magnitude, sign, truncated = shown.split()
    stored = "%d/%d/%s/%s" % (max(0, min(127, precision)), max(-128, min(127, scale)), sign, magnitude)
    return result(stored, [post_fraction(negative)] if truncated == "1" else [])


def exact_plain_text(num, keep_leading_zero):
    """The value's text: "-", the digits with the point scale places from the right, a "0" before a point that has
    no integral digit only when asked; a zero "0" or "0." and its scale's zeros."""
    if num.magnitude == 0:
        return "0" if num.exponent >= 0 else "0." + "0" * (-num.exponent)
    out = "-" if num.sign < 0 else ""
    digits = str(num.magnitude)
    if num.exponent >= 0:
        return out + digits + "0" * num.exponent
    scale = -num.exponent
    if len(digits) > scale:
        return out + digits[: len(digits) - scale] + "." + digits[len(digits) - scale:]
    return out + ("0" if keep_leading_zero else "") + "." + "0" * (scale - len(digits)) + digits


def exact_char(num, capacity, keep, truncate):
    """Text and a terminator in capacity bytes: the integral part (with a sign for a magnitude of 1 or more) must fit,
    the fraction is cut with 01004; a value between -1 and 1 whose text does not fit and that has no room for its
    first fraction digit gives "0"."""
    precision = nv.precision(num)
    scale = -num.exponent
    zero = num.magnitude == 0
    negative = not is_positive(num)
    integral_digits = 1 if zero else precision if scale <= 0 else precision - scale if precision > scale else 1
    minimum = integral_digits + (1 if negative and precision > scale else 0) + 1
    if minimum > capacity:
        return result("none", ["22003I"])
    if zero:
        room = capacity - 1
        if truncate or scale <= 0:
            return result("0", [])
        text = ""
        if keep or room == 1:
            text, room = "0", room - 1
        if room <= 0:
            return result(text, ["01004"])
        zeros = min(room - 1, scale)
        return result(text + "." + "0" * zeros, ["01004"] if zeros < scale else [])
    full = exact_plain_text(num, keep)
    if len(full) + 1 <= capacity:
        return result(full, [])
    if precision <= scale and capacity < (4 if negative else 3) + 1:
        return result("0", ["01004"])
    kept = capacity - 1
    if full[kept - 1] == ".":
        kept -= 1
    return result(full[:kept], ["01004"])


def interval_struct(type_code, negative, fields):
    return "%d/%d/%s" % (type_code, 1 if negative else 0, "/".join(map(str, fields)))


def exact_interval(num, kind, leading, fraction_precision):
    """The integral part's magnitude in the field when it has at most `leading` digits and is at most 999,999,999
    (else 22015 by sign, type 0); 01S07 by sign for a dropped fraction; SECOND keeps 0..9 fraction digits (01S07
    ROUNDED_DOWN for more)."""
    name, code, slot = SINGLE_FIELDS[kind]
    negative = not is_positive(num)
    magnitude = scaled_integral(num)
    fields = [0] * 5
    if magnitude is None or magnitude > LIMIT or len(str(magnitude)) > leading:
        return result(interval_struct(0, negative, fields), [post_overflow("22015", negative)])
    fields[slot] = magnitude
    posts = []
    if name == "SECOND":
        digits = min(max(fraction_precision, 0), 9)
        if num.exponent < 0:
            scale = -num.exponent
            below = num.magnitude % 10 ** scale
            fields[4] = below * 10 ** digits // 10 ** scale
            if (below * 10 ** digits) % 10 ** scale:
                posts.append(post_fraction(False))
    elif has_fraction(num):
        posts.append(post_fraction(negative))
    return result(interval_struct(code, negative, fields), posts)


def exact_line(rng):
    text = exact_text(rng)
    num = nv.parse(text)
    magnitude = scaled_integral(num)
    integers = " ".join([exact_integer(num, bits, signed, magnitude) for bits, signed in WIDTHS])
    precision = [1 + rng.below(38), 38, rng.below(45) - 3][rng.below(3)]
    scale = rng.below(45) - 5
    capacity = 1 + rng.below(45)
    flags = rng.below(4)
    keep, truncate = flags & 1 == 1, flags & 2 == 2
    kind = rng.below(6)
    leading = rng.below(14) - 2
    fraction_precision = rng.below(14) - 2
    return "E %s | %s | %s %s %s | N %d %d %s | C %d %s%s %s | I %s %d %d %s" % (
        text, integers, exact_floating(num, nv.float_bits, 8), exact_floating(num, nv.double_bits, 16), exact_bit(num),
        precision, scale, exact_numeric(num, precision, scale), capacity, "k" if keep else "-", "t" if truncate else "-",
        exact_char(num, capacity, keep, truncate), SINGLE_FIELDS[kind][0], leading, fraction_precision,
        exact_interval(num, kind, leading, fraction_precision))


# The integer SQL types in type-code order: bits, signed.
INTEGER_SOURCES = [(8, True), (8, False), (16, True), (16, False), (32, True), (32, False), (64, True), (64, False)]


def wrap(value, bits, signed):
    value &= (1 << bits) - 1
    return value - (1 << bits) if signed and value >> (bits - 1) else value


def integer_value(rng, bits, signed):
    """Integers where the C types have their edges: any bit pattern, near powers of two and of ten, small values."""
    kind = rng.below(4)
    if kind == 0:
        return wrap(rng.next(), bits, signed)
    if kind == 1:
        power = 1 + rng.below(bits)
        value = (1 << power) + rng.below(5) - 2
        return wrap(-value if rng.below(2) else value, bits, signed)
    if kind == 2:
        return wrap(rng.below(2001) - 1000, bits, signed)
    value = 10 ** rng.below(20) + rng.below(3) - 1
    return wrap(-value if rng.below(2) else value, bits, signed)


def integer_to_integer(value, bits, signed):
    low, high = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)
    if value > high:
        return result("none", ["22003L"])
    if value < low:
        return result("none", ["22003S"])
    return result(value, [])


def float32_bits(value):
    """The binary32 value nearest the integer, ties to even."""
    sign = 0x80000000 if value < 0 else 0
    magnitude = abs(value)
    if magnitude == 0:
        return "%08x" % sign
    exponent = magnitude.bit_length() - 1
    if exponent <= 23:
        significand = magnitude << (23 - exponent)
    else:
        shift = exponent - 23
        significand, rest = divmod(magnitude, 1 << shift)
        half = 1 << (shift - 1)
        if rest > half or (rest == half and significand & 1):
            significand += 1
        if significand == 1 << 24:
            significand, exponent = significand >> 1, exponent + 1
    return "%08x" % (sign | (exponent + 127) << 23 | (significand & 0x7FFFFF))


def integer_char(value, capacity):
    """The text and its NUL when both fit; else 22003 and nothing written ("none")."""
    text = str(value)
    if len(text) + 1 <= capacity:
        return result(text, [])
    return result("none", ["22003I"])


def integer_numeric(value, precision, scale):
    num = nv.Num(-1 if value < 0 else 1, abs(value), 0)
    shown = nv.numeric_struct(num, precision, scale)
    if shown == "ovf":
        return result("none", [post_overflow("22003", value < 0)])
    magnitude, sign, _ = shown.split()
    return result("%d/%d/%s/%s" % (max(0, min(127, precision)), max(-128, min(127, scale)), sign, magnitude), [])


def integer_interval(value, bits, signed, kind, leading):
    """Type and sign always; the magnitude when it has at most `leading` digits (22015 by sign otherwise); from 10^9
    up 22015 as the width says: the low 32 bits kept for signed sources (TOO_SMALL for a negative 32-bit one), nothing
    for unsigned ones."""
    name, code, slot = SINGLE_FIELDS[kind]
    negative = value < 0
    magnitude = abs(value)
    fields = [0] * 5
    posts = []
    if len(str(magnitude)) > leading:
        posts.append(post_overflow("22015", negative))
    elif magnitude > LIMIT:
        if signed:
            fields[slot] = magnitude & 0xFFFFFFFF
        posts.append(post_overflow("22015", negative and bits == 32))
    else:
        fields[slot] = magnitude
    return result(interval_struct(code, negative, fields), posts)


def integer_line(rng):
    source = rng.below(8)
    bits, signed = INTEGER_SOURCES[source]
    value = integer_value(rng, bits, signed)
    targets = [integer_to_integer(value, b, s) for b, s in WIDTHS]
    if source == 1:
        targets.append(result(wrap(value, 8, True), []))
    else:
        targets.append(integer_to_integer(value, 8, True))
    targets.append(integer_to_integer(value, 1, False))
    capacity = rng.below(23)
    precision = [1 + rng.below(38), 38, rng.below(45) - 3][rng.below(3)]
    scale = rng.below(45) - 25
    kind = rng.below(6)
    leading = rng.below(24) - 2
    return "I %d %d | %s | %s:- %s:- | C %d %s | N %d %d %s | V %s %d %s" % (
        source, value, " ".join(targets), float32_bits(value),
        "%016x" % struct.unpack("<Q", struct.pack("<d", float(value)))[0], capacity, integer_char(value, capacity),
        precision, scale, integer_numeric(value, precision, scale), SINGLE_FIELDS[kind][0], leading,
        integer_interval(value, bits, signed, kind, leading))


FLT_MAX = struct.unpack("<f", struct.pack("<I", 0x7F7FFFFF))[0]


def float_of_bits(bits, real):
    return struct.unpack("<f", struct.pack("<I", bits))[0] if real else struct.unpack("<d", struct.pack("<Q", bits))[0]


def bits_of_float(value, real):
    return struct.unpack("<I", struct.pack("<f", value))[0] if real else struct.unpack("<Q", struct.pack("<d", value))[0]


def approx_bits(rng):
    """Bit patterns where the C types and the texts have their edges: any pattern, ulps around powers of two, halves,
    short decimals, ulps around the thresholds, and the special values."""
    real = rng.below(3) == 0
    sign = 1 << (31 if real else 63)
    kind = rng.below(6)
    if kind == 0:
        return real, rng.next() & (0xFFFFFFFF if real else nv.MASK64)
    if kind == 1:
        power = [7, 8, 15, 16, 31, 32, 63, 64][rng.below(8)]
        bits = ((127 + power) << 23 if real else (1023 + power) << 52) + rng.below(7) - 3
        return real, bits | (sign if rng.below(2) else 0)
    if kind == 2:
        half = [127, 128, 255, 256, 32767, 32768, 65535, 65536, 0, 1, 2][rng.below(11)] * 2 + 1
        value = half / 2.0
        return real, bits_of_float(-value if rng.below(2) else value, real)
    if kind == 3:
        value = rng.below(10 ** 6) / float(10 ** rng.below(7))
        return real, bits_of_float(-value if rng.below(2) else value, real)
    if kind == 4:
        bases = [999999999.0, 1e9, 2147483647.0, 1e15, 1e-15, 1e-7, 1e16, 0.1, FLT_MAX, 1e38, 1e6, 0.5]
        bits = bits_of_float(bases[rng.below(12)], real) + rng.below(5) - 2
        return real, bits | (sign if rng.below(2) else 0)
    specials = [0.0, -0.0, float("inf"), float("-inf"), float("nan"), 0.5, 1.0, 1.5, 2.0, -0.5]
    return real, bits_of_float(specials[rng.below(10)], real)


def float_to_integer(value, bits, signed):
    """The whole part within the range (127.5 is STINYINT 127), the dropped fraction 01S07 by sign."""
    if value != value:
        return result("none", ["22003I"])
    low, high = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)
    if value in (float("inf"), float("-inf")):
        return result("none", ["22003L" if value > 0 else "22003S"])
    truncated = int(value)  # toward zero; a float and an integer compare exactly
    if truncated > high:
        return result("none", ["22003L"])
    if truncated < low:
        return result("none", ["22003S"])
    return result(truncated, [post_fraction(value < 0)] if value != truncated else [])


def float_to_bit(value):
    if value != value:
        return result("none", ["22003I"])
    if value >= 2 or value < 0:
        return result("none", [post_overflow("22003", value < 0)])
    if value == 0 or value == 1:
        return result(int(value), [])
    return result(0 if value < 1 else 1, [post_fraction(False)])


def shown_bits(value, real):
    return "nan" if value != value else ("%08x" if real else "%016x") % bits_of_float(value, real)


def narrowed(value):
    """A double rounded to the nearest single, ties to even (an infinity beyond the range), posting 22003 by sign for a
    finite value beyond the range; the infinities and NaN are singles."""
    posts = [post_overflow("22003", value < 0)] if FLT_MAX < abs(value) < float("inf") else []
    try:
        single = struct.unpack("<f", struct.pack("<f", value))[0]
    except OverflowError:
        single = float("inf") if value > 0 else float("-inf")
    return result(shown_bits(single, True), posts)


def exact_of_float(value, real):
    """A finite value as the exact type holds it: its binary value in decimal, rounded half up to 9 significant digits
    for a float, 17 for a double."""
    if value == 0:
        return nv.Num(1, 0, 0)
    bits = bits_of_float(value, real)
    fraction_bits, exponent_bits, digits = (23, 8, 9) if real else (52, 11, 17)
    field = (bits >> fraction_bits) & ((1 << exponent_bits) - 1)
    mantissa = bits & ((1 << fraction_bits) - 1)
    bias = (1 << (exponent_bits - 1)) - 1 + fraction_bits
    binary_exponent = field - bias if field else 1 - bias
    magnitude, e = nv.from_binary(mantissa | (1 << fraction_bits) if field else mantissa, binary_exponent, digits)
    return nv.Num(-1 if value < 0 else 1, magnitude, e)


def approx_numeric(value, real, precision, scale):
    bits = bits_of_float(value, real)
    if value != value or value in (float("inf"), float("-inf")):
        return result("none", [post_overflow("22003", bits >> (31 if real else 63) == 1)])
    return exact_numeric(exact_of_float(value, real), precision, scale)


def approx_text(value, real):
    """(text, integral length): the special words, else 7 (REAL) or 15 significant digits in fixed notation from
    10^-digits to 2147483647 (exact rounding: above a half up, a half up when the kept digits are 0 or odd; an integral
    part of more digits than that rounded half up), "%.*g" beyond, exponents of three digits."""
    if value != value:
        return "NaN", 3
    if value in (float("inf"), float("-inf")):
        text = "INFINITY" if value > 0 else "-INFINITY"
        return text, len(text)
    digits = 7 if real else 15
    if value == 0:
        value = 0.0
    magnitude = abs(value)
    if magnitude > 2147483647 or magnitude < float("1e-%d" % digits):
        text = "%.*g" % (digits, value)
    else:
        # magnitude = numerator / denominator exactly; the fraction's digits and what is left in integers.
        numerator, denominator = magnitude.as_integer_ratio()
        whole, below = divmod(numerator, denominator)
        whole_digits = len(str(whole)) if whole else 0
        places = digits - whole_digits if whole_digits <= digits else 0
        kept, rest = divmod(below * 10 ** places, denominator)
        if 2 * rest > denominator or (2 * rest == denominator and (kept == 0 or kept % 2 == 1)):
            kept += 1
        if kept == 10 ** places:
            whole, kept = whole + 1, 0
        text = ("-" if value < 0 else "") + str(whole)
        if places > 0 and kept:
            text += "." + str(kept).rjust(places, "0").rstrip("0")
    if len(text) >= 5 and text[-4] == "e":
        text = text[:-2] + "0" + text[-2:]
    if "e" in text or "." not in text:
        return text, len(text)
    return text, text.index(".")


def approx_char(value, real, capacity):
    text, integral = approx_text(value, real)
    if integral >= capacity:
        return "none:%d:22003I" % len(text)
    if capacity <= len(text):
        return "%s:%d:%s" % (text[:capacity - 1], len(text), post_fraction(value < 0))
    return "%s:%d:-" % (text, len(text))


def approx_wide(value, real, capacity):
    text, integral = approx_text(value, real)
    room = capacity - 2
    if integral * 2 > room:
        return "none:%d:22003I" % (2 * len(text))
    if room < 2 * len(text):
        count = room // 2
        return "%s:%d:%s" % (text[:count], 2 * count, post_fraction(value < 0))
    return "%s:%d:-" % (text, 2 * len(text))


def approx_interval(value, real, kind, leading, fraction_precision):
    """Type and sign first; a magnitude above 999,999,999 or an integral part of more digits than `leading`: 22015
    TOO_LARGE; a dropped fraction 01S07 ROUNDED_DOWN; SECOND's fraction times 10^p in the source's precision. A NaN:
    22015 INVALID, nothing written."""
    name, code, slot = SINGLE_FIELDS[kind]
    if value != value:
        return result("none", ["22015I"])
    negative = value < 0
    magnitude = abs(value)
    fields = [0] * 5
    if magnitude > LIMIT:
        return result(interval_struct(code, negative, fields), ["22015L"])
    whole = int(magnitude)
    if len(str(whole)) > leading:
        return result(interval_struct(code, negative, fields), ["22015L"])
    fields[slot] = whole
    posts = []
    fraction = magnitude - whole
    if name == "SECOND":
        product = fraction * float(10 ** min(max(fraction_precision, 0), 9))
        if real:
            product = struct.unpack("<f", struct.pack("<f", product))[0]
        fields[4] = int(product)
        if product > fields[4]:
            posts.append(post_fraction(False))
    elif fraction:
        posts.append(post_fraction(False))
    return result(interval_struct(code, negative, fields), posts)


def approx_line(rng):
    real, bits = approx_bits(rng)
    value = float_of_bits(bits, real)
    targets = [float_to_integer(value, b, s) for b, s in WIDTHS] + [float_to_bit(value)]
    single = result(shown_bits(value, True), []) if real else narrowed(value)
    precision = [1 + rng.below(38), 38, rng.below(45) - 3][rng.below(3)]
    scale = rng.below(45) - 5
    capacity = rng.below(28)
    wide_capacity = rng.below(57)
    kind = rng.below(6)
    leading = rng.below(14) - 2
    fraction_precision = rng.below(14) - 2
    return "A %s %x | %s | %s %s | N %d %d %s | C %d %s | W %d %s | V %s %d %d %s" % (
        "R" if real else "D", bits, " ".join(targets), single, result(shown_bits(value, False), []), precision, scale,
        approx_numeric(value, real, precision, scale), capacity, approx_char(value, real, capacity), wide_capacity,
        approx_wide(value, real, wide_capacity), SINGLE_FIELDS[kind][0], leading, fraction_precision,
        approx_interval(value, real, kind, leading, fraction_precision))


FAMILIES = [(exact_line, EXACT_COUNT), (integer_line, INTEGER_COUNT), (approx_line, APPROXIMATE_COUNT)]


def all_lines():
    rng = nv.Rng(SEED)
    for make, count in FAMILIES:
        for _ in range(count):
            yield make(rng)


def main():
    return nv.vector_main("gen_number_to_c_vectors.py", list(all_lines()), FULL_LINE_EVERY, BLOCK)


if __name__ == "__main__":
    sys.exit(main())
