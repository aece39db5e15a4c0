#!/usr/bin/python3
"""Reference vectors of numeric parameters converted to SQL types, from models in Python's integers, fractions and
struct (no floating-point arithmetic in the models but the single-precision SECOND product, rounded exactly).

Usage: gen_number_param_vectors.py                  write the vectors (committed as vectors/number_param_vectors.txt)
       gen_number_param_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)
       gen_number_param_vectors.py --block N        print the expected lines of digest block N

Two sections. "X" lines are the edge lists, stored whole: the C type code, the application bytes in hex, the C
scale and precision, the SQL type code, the SQL length, precision, scale, leading precision and encoding ("-" for a
default), the text options (k keep the leading zero, t truncate zeros), then "|" and the outcome. The random lines
come from a splitmix64 stream that the C++ test reproduces (NumberParamVectorsTest.cpp), so only every 100th line is
stored in full ("V index line") and a CRC-32 of every block of 50 lines ("H block crc"):
  I c value scale | 8 integers | bit | N p num | R real | D double | C len flags text | W len wide | V kind lp iv
an integer of the C type c (code 5 to 15) with a C scale; the eight SQL integers, BIT, NUMERIC(p), REAL, DOUBLE,
VARCHAR(len), WVARCHAR(len) in UTF-16LE, and a single-field interval of the leading precision lp;
  N sign magnitude scale precision | NUM p s num | DEC p s num | 8 integers | bit | R | D | C len flags | W len |
    V kind lp fp iv
a numeric structure (sign byte, magnitude in hex) with the C description's scale and precision;
  A R|D bits | 8 integers | bit | R | D | N p s num | C len text | W len wide | V kind lp fp iv
a FLOAT (R) or DOUBLE (D) by its bits.
An outcome is "value:result". The result is "-" or the SQLSTATE with its specifier (22003L too large, S too small, I
invalid; 01S07D rounded down, U up). Values: integers in decimal, "?" for a target an error left untouched; REAL and
DOUBLE as bits ("nan" for any NaN); NUMERIC as its text, "*" after an error; text as "text/reported length", wide
text in its characters, "*" after an error; intervals "negative/field" or "negative/seconds/fraction", "?" for a
field the conversion did not write.
"""
import math
import os
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_numeric_vectors as nv  # noqa: E402 (the exact-numeric models)
import gen_number_to_c_vectors as nc  # noqa: E402 (the number models and input streams of the result direction)

SEED = 0x9A3A3E7E5EED0019
INTEGER_COUNT = 100000
NUMERIC_COUNT = 100000
APPROXIMATE_COUNT = 100000
FULL_LINE_EVERY = 100
BLOCK = 50
LIMIT = 999999999
MASK128 = (1 << 128) - 1

C_NUMERIC, C_TINYINT, C_FLOAT, C_DOUBLE = 4, 7, 16, 17
# The C integers by code, 5 to 15: bits, signed.
C_INTEGERS = {5: (8, True), 6: (8, False), 7: (8, True), 8: (64, True), 9: (64, False), 10: (16, True),
              11: (16, False), 12: (16, True), 13: (32, True), 14: (32, False), 15: (32, True)}
# The SQL integers by code, 51 to 58: bits, signed.
SQL_INTEGERS = [(51, 8, True), (52, 8, False), (53, 16, True), (54, 16, False), (55, 32, True), (56, 32, False),
                (57, 64, True), (58, 64, False)]
SQL_VARCHAR, SQL_WVARCHAR, SQL_BIT, SQL_NUMERIC, SQL_DECIMAL = 40, 43, 45, 49, 50
SQL_REAL, SQL_FLOAT, SQL_DOUBLE = 59, 60, 61
SQL_CHAR, SQL_WCHAR = 39, 42
# The single-field SQL intervals: name, code.
INTERVALS = [("DAY", 65), ("HOUR", 69), ("MINUTE", 72), ("MONTH", 74), ("SECOND", 75), ("YEAR", 76)]
UTF_8, UTF_16LE, UTF_32BE = 0, 1, 4
FLT_MAX = nc.FLT_MAX


def res(value, code=None):
    return "%s:%s" % (value, code or "-")


def by_sign(state, below):
    return state + ("S" if below else "L")


def fraction_code(up):
    return "01S07" + ("U" if up else "D")


def is_positive(num):
    return num.sign > 0 or num.magnitude == 0


def integer_limits(bits, signed):
    return (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)


def digits(value):
    return len(str(value))


# ---- integer sources

def int_to_int(value, c, bits, signed):
    """Plain TINYINT sign-extends unchecked; the others store the value or refuse it by side."""
    if c == C_TINYINT:
        return res(nc.wrap(value, bits, signed))
    low, high = integer_limits(bits, signed)
    if value > high:
        return res("?", "22003L")
    if value < low:
        return res("?", "22003S")
    return res(value)


def int_to_bit(value, bits, scale):
    """0 and 1; an 8- or 16-bit source at a C scale is the number with that scale (ODBC's rule: 22001 above 0 and
    below 2 other than 1); else the integer beyond 0 and 1 is 22003 by side."""
    if bits <= 16 and scale != 0:
        return exact_bit(int_num(value, bits, scale))
    if value > 1:
        return res("?", "22003L")
    if value < 0:
        return res("?", "22003S")
    return res(value)


def exact_bit(num):
    """A parameter's bit of an exact value: 0 and 1, 22003 by side below 0 and from 2 on, else 22001 (nothing
    written)."""
    numerator, denominator = num.ratio()  # value = numerator / denominator, denominator > 0
    if numerator == 0 or numerator == denominator:
        return res(1 if numerator else 0)
    if numerator < 0 or numerator >= 2 * denominator:
        return res("?", by_sign("22003", numerator < 0))
    return res("?", "22001")


def int_exact(value, precision):
    """Scale 0; all digits against the whole precision (22003 INVALID, the value not compared)."""
    return res("*", "22003I") if digits(abs(value)) > precision else res(value)


def double_bits(value):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def int_num(value, bits, scale):
    """The exact value: the C scale for the 8- and 16-bit sources."""
    return nv.Num(-1 if value < 0 else 1, abs(value), -scale if bits <= 16 else 0)


def param_text(num, limit, keep, truncate):
    """A parameter's whole text within limit characters, or None for 22001 (a number is never cut): the plain text,
    a zero "0" at a scale of 0 or less or with truncate, else "." and the scale's zeros ("0." with keep)."""
    scale = -num.exponent
    if num.magnitude == 0:
        text = "0" if truncate or scale <= 0 else ("0" if keep else "") + "." + "0" * scale
    else:
        text = nc.exact_plain_text(num, keep)
    return (text, None) if len(text) <= limit else None


def shown_param(fitted, encoding=None):
    """shown_text of a parameter's text, "*:22001" when refused."""
    return res("*", "22001") if fitted is None else shown_text(fitted, encoding)


def shown_text(fitted, encoding=None):
    """Narrow text as its characters, wide text as its bytes in hex, each with the reported length."""
    if fitted is None:
        return res("*", "22003I")
    text, code = fitted
    if encoding is None:
        return res("%s/%d" % (text, len(text)), code)
    return res("%s/%d" % (widened(text, encoding).hex().upper(), len(widened(text, encoding))), code)


def exact_interval(num, leading):
    """YEAR to MINUTE: the sign written; an integral part above the limit or of more digits than `leading`: 22015 by
    sign, the field not written; a dropped fraction 01S07 by sign."""
    negative = 1 if not is_positive(num) else 0
    magnitude = nc.scaled_integral(num)
    if magnitude is None or magnitude > LIMIT or digits(magnitude) > leading:
        return res("%d/?" % negative, by_sign("22015", negative))
    return res("%d/%d" % (negative, magnitude), fraction_code(negative) if nc.has_fraction(num) else None)


def exact_second(num, leading, fraction_precision):
    """SECOND from an exact value: as exact_interval, the fraction's first digits kept (01S07 by sign for more)."""
    negative = 1 if not is_positive(num) else 0
    magnitude = nc.scaled_integral(num)
    if magnitude is None or magnitude > LIMIT or digits(magnitude) > leading:
        return res("%d/?/?" % negative, by_sign("22015", negative))
    kept = min(max(fraction_precision, 0), 9)
    fraction, code = 0, None
    if num.exponent < 0:
        scale = -num.exponent
        below = (num.magnitude % 10 ** scale) * 10 ** kept
        fraction = below // 10 ** scale
        if below % 10 ** scale:
            code = fraction_code(negative)
    return res("%d/%d/%d" % (negative, magnitude, fraction), code)


def int_second(value, leading):
    """SECOND from an integer (no scale): nothing written on failure."""
    magnitude = abs(value)
    if digits(magnitude) > leading or magnitude > LIMIT:
        return res("?/?/?", by_sign("22015", value < 0))
    return res("%d/%d/0" % (1 if value < 0 else 0, magnitude))


def int_interval(value, c, scale, kind, leading):
    bits, _ = C_INTEGERS[c]
    if INTERVALS[kind][0] == "SECOND":
        return int_second(value, leading)
    return exact_interval(int_num(value, bits, scale), leading)


def flags_text(flags):
    return ("k" if flags & 1 else "-") + ("t" if flags & 2 else "-")


def integer_line(rng):
    c = 5 + rng.below(11)
    bits, signed = C_INTEGERS[c]
    value = nc.integer_value(rng, bits, signed)
    scale = rng.below(9) - 3
    precision = rng.below(25)
    length = rng.below(25)
    flags = rng.below(4)
    wide_length = rng.below(25)
    kind = rng.below(6)
    leading = rng.below(10)
    num = int_num(value, bits, scale)
    return "I %d %d %d | %s | %s | N %d %s | R %s | D %s | C %d %s %s | W %d %s | V %s %d %s" % (
        c, value, scale, " ".join(int_to_int(value, c, b, s) for _, b, s in SQL_INTEGERS),
        int_to_bit(value, bits, scale), precision, int_exact(value, precision), res(nc.float32_bits(value)),
        res(double_bits(float(value))), length, flags_text(flags),
        shown_param(param_text(num, length, flags & 1, flags & 2)), wide_length,
        shown_param(param_text(num, wide_length, flags & 1, flags & 2), UTF_16LE), INTERVALS[kind][0], leading,
        int_interval(value, c, scale, kind, leading))


# ---- the numeric structure

def struct_magnitude(rng):
    """Magnitudes where the targets have their edges: any 128 bits, short decimals, near powers of two and ten."""
    kind = rng.below(5)
    if kind == 0:
        high = rng.next()
        return high << 64 | rng.next()
    if kind == 1:
        return rng.below(10 ** (1 + rng.below(12)))
    if kind == 2:
        power = 1 + rng.below(128)
        return ((1 << power) + rng.below(5) - 2) & MASK128
    if kind == 3:
        return 10 ** rng.below(39) + rng.below(3) - 1
    return [0, 1, 5, 12345, MASK128][rng.below(5)]


def failed_scale_positive(num, scale):
    """Whether the value left by a failed scale change counts as positive: a magnitude cut to zero does."""
    shift = num.exponent + scale
    return num.sign > 0 or (shift < 0 and num.magnitude // 10 ** (-shift) == 0)


def struct_exact(num, c_precision, precision, scale, decimal):
    """NUMERIC and DECIMAL: set to the target scale (a dropped non-zero digit or an outgrown magnitude 22003 by the
    sign left), then NUMERIC below the C precision within its own."""
    scaled = num
    if num.exponent != -scale:
        shown, truncated, scaled = nv.set_scale(num, scale)
        if shown == "fail":
            return res("*", by_sign("22003", not failed_scale_positive(num, scale)))
        if truncated:
            return res("*", by_sign("22003", not is_positive(scaled)))
    if not decimal and precision < c_precision and nv.precision(scaled) > precision:
        return res("*", by_sign("22003", not is_positive(scaled)))
    return res(nv.to_string(scaled))


def struct_integer(num, bits, signed, magnitude):
    """The integral part, a lost fraction silent; outside the type 22003 by sign, nothing written. magnitude is
    nc.scaled_integral(num), computed once for the eight types."""
    positive = is_positive(num)
    low, high = integer_limits(bits, signed)
    if signed:
        if magnitude is None or not low <= (magnitude if positive else -magnitude) <= high:
            return res("?", by_sign("22003", not positive))
        return res(magnitude if positive else -magnitude)
    if not positive:
        return res("?", "22003S") if magnitude != 0 else res(0)
    if magnitude is None or magnitude > high:
        return res("?", "22003L")
    return res(magnitude)


def struct_floating(num, bits_of, width):
    bits = bits_of(num)
    if bits == "ovf":
        return res("0" * width, by_sign("22003", not is_positive(num)))
    return res(bits)


def struct_interval(num, kind, leading, fraction_precision):
    if INTERVALS[kind][0] == "SECOND":
        return exact_second(num, leading, fraction_precision)
    return exact_interval(num, leading)


def numeric_line(rng):
    choice = rng.below(5)
    sign = (1, 1, 0, 2)[choice] if choice < 4 else rng.below(256)
    magnitude = struct_magnitude(rng)
    c_scale = rng.below(46) - 6
    c_precision = 38 if rng.below(2) else 1 + rng.below(40)
    precision = rng.below(42)
    scale = rng.below(45) if rng.below(4) else 90 + rng.below(40)
    length = rng.below(140)
    flags = rng.below(4)
    wide_length = rng.below(140)
    kind = rng.below(6)
    leading = rng.below(10)
    fraction_precision = rng.below(10)
    num = nv.Num(1 if sign == 1 else -1, magnitude, -c_scale)
    integral = nc.scaled_integral(num)
    return ("N %d %x %d %d | NUM %d %d %s | DEC %s | %s | %s | R %s | D %s | C %d %s %s | W %d %s | V %s %d %d %s" % (
        sign, magnitude, c_scale, c_precision, precision, scale,
        struct_exact(num, c_precision, precision, scale, False), struct_exact(num, c_precision, precision, scale, True),
        " ".join([struct_integer(num, b, s, integral) for _, b, s in SQL_INTEGERS]), exact_bit(num),
        struct_floating(num, nv.float_bits, 8), struct_floating(num, nv.double_bits, 16), length, flags_text(flags),
        shown_param(param_text(num, length, flags & 1, flags & 2)), wide_length,
        shown_param(param_text(num, wide_length, flags & 1, flags & 2), UTF_16LE), INTERVALS[kind][0], leading,
        fraction_precision, struct_interval(num, kind, leading, fraction_precision)))


# ---- FLOAT and DOUBLE

def is_nan(value):
    return value != value


def sign_bit(value, real):
    return nc.bits_of_float(value, real) >> (31 if real else 63) == 1


def approx_integer(value, bits, signed):
    """The untruncated value within the range, stored truncated without a warning; a NaN 22003 INVALID."""
    if is_nan(value):
        return res("?", "22003I")
    low, high = integer_limits(bits, signed)
    if value > high:
        return res("?", "22003L")
    if value < low:
        return res("?", "22003S")
    return res(int(value))


def approx_bit(value):
    """0 and 1; any other value below 2 and not below 0 would lose its fraction: 22001, nothing written."""
    if is_nan(value):
        return res("?", "22003I")
    if value >= 2 or value < 0:
        return res("?", by_sign("22003", value < 0))
    if value == 0 or value == 1:
        return res(int(value))
    return res("?", "22001")


def approx_exact(value, real, precision, scale):
    """The decimal of the round-trip text (the number the application wrote) at the scale: exact, or rounded half
    away from zero with 01S07 by the side the value moved to (a value rounded to zero is the positive zero); a scale
    the magnitude outgrows or integral digits a negative scale drops 22003 by the value's sign; held to the
    precision; an infinity or NaN 22003 by its sign bit."""
    if is_nan(value) or value in (float("inf"), float("-inf")):
        return res("*", by_sign("22003", sign_bit(value, real)))
    num = nv.Num(1, 0, 0) if value == 0 else nv.parse(round_trip_text(value, real)[0])
    scaled, code = num, None
    if num.exponent != -scale:
        shown, truncated, scaled = nv.set_scale(num, scale)
        if shown == "fail":
            return res("*", by_sign("22003", not is_positive(num)))
        if truncated:
            step = 10 ** -(num.exponent + scale)  # the digits dropped (a shift below zero)
            grew = 2 * (num.magnitude % step) >= step
            magnitude = scaled.magnitude + (1 if grew else 0)
            scaled = nv.Num(num.sign if magnitude else 1, magnitude, -scale)
            code = fraction_code(grew != (num.sign < 0))
    if nv.precision(scaled) > precision:
        return res("*", by_sign("22003", not is_positive(scaled)))
    return res(nv.to_string(scaled), code)


def shortest_single(value):
    """(digits, exponent of the first digit) of the fewest significant digits whose decimal the reader rounds (to
    nearest, ties to even) to the positive finite single, the nearest such decimal among them: exact integer
    comparisons with the interval between the value and its neighbours, in units of a quarter of its step."""
    bits = nc.bits_of_float(value, True)
    field, fraction = bits >> 23, bits & 0x7FFFFF
    mantissa, power = (fraction | 1 << 23, field - 152) if field else (fraction, -151)  # value = 4 * mantissa * 2^power
    low = 4 * mantissa - (1 if fraction == 0 and field > 1 else 2)  # the step below is half as long at a power of two
    high = 4 * mantissa + 2
    inclusive = mantissa % 2 == 0

    def scaled(units, scale):
        """units * 2^power / 10^scale as (numerator, denominator) of integers."""
        return (units << max(power, 0)) * 10 ** max(-scale, 0), (1 << max(-power, 0)) * 10 ** max(scale, 0)

    first = int(math.floor((power + (4 * mantissa).bit_length() - 1) * math.log10(2)))
    while True:  # the exponent of the first digit: 10^first <= value < 10^(first + 1)
        numerator, denominator = scaled(4 * mantissa, first)
        if numerator < denominator:
            first -= 1
        elif numerator >= 10 * denominator:
            first += 1
        else:
            break
    for count in range(1, 10):
        scale = first - count + 1
        numerator, denominator = scaled(low, scale)
        smallest = -(-numerator // denominator)
        if not inclusive and smallest * denominator == numerator:
            smallest += 1
        numerator, denominator = scaled(high, scale)
        largest = numerator // denominator
        if not inclusive and largest * denominator == numerator:
            largest -= 1
        if smallest > largest:
            continue
        numerator, denominator = scaled(4 * mantissa, scale)
        kept, rest = divmod(numerator, denominator)
        if 2 * rest > denominator or (2 * rest == denominator and kept % 2):
            kept += 1
        digits = str(min(max(kept, smallest), largest))
        return digits.rstrip("0") or "0", first + len(digits) - count  # a carry to 10^count moves the first digit
    raise AssertionError("no decimal reads back as %r" % value)


def round_trip_text(value, real):
    """(text, integral length) of a parameter: the special words, else the fewest significant digits that read back as
    the value (a single's own), plain for a first digit's exponent from -4 to below 9 (single) or 17, else d.ddd and
    an exponent of three digits; zero "0" or "-0"."""
    if value != value:
        return "NaN", 3
    if value in (float("inf"), float("-inf")):
        text = "INFINITY" if value > 0 else "-INFINITY"
        return text, len(text)
    sign = "-" if math.copysign(1.0, value) < 0 else ""
    if value == 0:
        return sign + "0", len(sign) + 1
    if real:
        digits, exponent = shortest_single(abs(value))
    else:
        # Python's repr is the shortest round trip of a double.
        shown = "%r" % abs(value)
        mantissa, _, power = shown.partition("e")
        whole, _, fraction = mantissa.partition(".")
        digits = (whole + fraction).lstrip("0").rstrip("0")
        exponent = (int(power) if power else 0) + len(whole.lstrip("0")) - 1 if whole.strip("0") else \
            (int(power) if power else 0) - (len(fraction) - len(fraction.lstrip("0"))) - 1
    if exponent < -4 or exponent >= (9 if real else 17):
        text = sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "e%s%03d" % (
            "-" if exponent < 0 else "+", abs(exponent))
        return text, len(text)
    if exponent < 0:
        text = sign + "0." + "0" * (-exponent - 1) + digits
    else:
        whole = digits[:exponent + 1].ljust(exponent + 1, "0")
        text = sign + whole + ("." + digits[exponent + 1:] if len(digits) > exponent + 1 else "")
    return text, text.index(".") if "." in text else len(text)


def approx_text(value, real, limit, encoding=None):
    """The round-trip text whole, or 22001 when it is longer than the limit (a number is never cut); the length
    reported is the text's, in bytes when wide."""
    text, _ = round_trip_text(value, real)
    if len(text) > limit:
        return res("*", "22001")
    if encoding is None:
        return res("%s/%d" % (text, len(text)))
    return res("%s/%d" % (widened(text, encoding).hex().upper(), len(widened(text, encoding))))


def single_of(exact):
    """The single nearest a non-negative rational, ties to even (no overflow: below 10^9)."""
    if exact == 0:
        return 0.0
    b = exact.numerator.bit_length() - exact.denominator.bit_length()
    if Fraction(2) ** b > exact:
        b -= 1
    shift = 23 - max(b, -126)
    scaled = exact * Fraction(2) ** shift
    kept = scaled.numerator // scaled.denominator
    rest = scaled - kept
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and kept & 1):
        kept += 1
    return float(Fraction(kept) / Fraction(2) ** shift)


def approx_interval(value, real, kind, leading, fraction_precision):
    """The sign written, then a magnitude above the limit or of more integral digits than `leading` 22015 TOO_LARGE;
    a dropped fraction 01S07 ROUNDED_DOWN; SECOND's fraction times 10^p in the source's precision. A NaN: 22015
    INVALID, nothing written."""
    second = INTERVALS[kind][0] == "SECOND"
    unwritten = "/?/?" if second else "/?"
    if is_nan(value):
        return res("?" + unwritten, "22015I")
    negative = 1 if value < 0 else 0
    magnitude = abs(value)
    if magnitude > LIMIT or digits(int(magnitude)) > leading:
        return res("%d%s" % (negative, unwritten), "22015L")
    whole = int(magnitude)
    if not second:
        return res("%d/%d" % (negative, whole), "01S07D" if magnitude != whole else None)
    exact_product = (Fraction(magnitude) - whole) * 10 ** min(max(fraction_precision, 0), 9)
    product = single_of(exact_product) if real else float(exact_product)
    kept = int(product)
    return res("%d/%d/%d" % (negative, whole, kept), "01S07D" if product > kept else None)


def approx_line(rng):
    real, bits = nc.approx_bits(rng)
    value = nc.float_of_bits(bits, real)
    precision = rng.below(42)
    scale = rng.below(40)
    length = rng.below(28)
    wide_length = rng.below(28)
    kind = rng.below(6)
    leading = rng.below(10)
    fraction_precision = rng.below(10)
    cap = 16 if real else 24
    single = res(nc.shown_bits(value, True)) if real else nc.narrowed(value)
    return "A %s %x | %s | %s | R %s | D %s | N %d %d %s | C %d %s | W %d %s | V %s %d %d %s" % (
        "R" if real else "D", bits, " ".join(approx_integer(value, b, s) for _, b, s in SQL_INTEGERS),
        approx_bit(value), single, res(nc.shown_bits(value, False)), precision, scale,
        approx_exact(value, real, precision, scale), length, approx_text(value, real, min(length, cap)),
        wide_length, approx_text(value, real, min(wide_length, cap), UTF_16LE), INTERVALS[kind][0], leading,
        fraction_precision, approx_interval(value, real, kind, leading, fraction_precision))


FAMILIES = [(integer_line, INTEGER_COUNT), (numeric_line, NUMERIC_COUNT), (approx_line, APPROXIMATE_COUNT)]


def all_lines():
    rng = nv.Rng(SEED)
    for make, count in FAMILIES:
        for _ in range(count):
            yield make(rng)


# ---- the edge lists

def edge(c, source, sql, outcome, c_scale="-", c_precision="-", length="-", precision="-", scale="-", leading="-",
         encoding="-", flags=0):
    return "X %d %s %s %s %d %s %s %s %s %s %s | %s" % (c, source.hex() or "-", c_scale, c_precision, sql, length,
                                                        precision, scale, leading, encoding, flags_text(flags),
                                                        outcome)


def int_bytes(value, bits):
    return (value & ((1 << bits) - 1)).to_bytes(bits // 8, "little")


def struct_bytes(sign, magnitude, precision=5, scale=2):
    return bytes([precision, scale & 0xFF, sign]) + magnitude.to_bytes(16, "little")


def widened(text, encoding):
    codec = {UTF_8: "utf-8", UTF_16LE: "utf-16-le", UTF_32BE: "utf-32-be"}[encoding]
    return text.encode(codec)


def integer_edges():
    """The eleven integers by the eight integer types at the bounds of the two ranges' intersection (one beyond each
    where the source has it), and the plain TINYINT row, which is never checked."""
    out = []
    for c, (bits, signed) in sorted(C_INTEGERS.items()):
        c_low, c_high = integer_limits(bits, signed)
        for sql, t_bits, t_signed in SQL_INTEGERS:
            t_low, t_high = integer_limits(t_bits, t_signed)
            if c == C_TINYINT:
                values = [-128, -1, 0, 127]
            else:
                low, high = max(c_low, t_low), min(c_high, t_high)
                values = [v for v in (low - 1, low, high, high + 1) if c_low <= v <= c_high]
            for value in values:
                out.append(edge(c, int_bytes(value, bits), sql, int_to_int(value, c, t_bits, t_signed)))
    # Text whole or 22001 (ODBC's rule for a number into a character type): USHORT 65535 at scale 2 is six
    # characters narrow and wide (it was cut to 655.3 with 01004 by a cap of five), 22001 in five.
    out.append(edge(11, int_bytes(65535, 16), SQL_VARCHAR, "655.35/6:-", c_scale=2, length=10))
    out.append(edge(11, int_bytes(65535, 16), SQL_VARCHAR, "*:22001", c_scale=2, length=5))
    out.append(edge(11, int_bytes(65535, 16), SQL_WVARCHAR, shown_text(("655.35", None), UTF_16LE), c_scale=2,
                    length=10, encoding=UTF_16LE))
    out.append(edge(5, int_bytes(-128, 8), SQL_VARCHAR, "-.00128/7:-", c_scale=5, length=255))
    out.append(edge(13, int_bytes(123456, 32), SQL_CHAR, "*:22001", length=5))  # it answered 22003
    out.append(edge(13, int_bytes(-123, 32), SQL_WVARCHAR, "*:22001", length=3, encoding=UTF_16LE))
    # A SQL length of 0 takes nothing.
    out.append(edge(13, int_bytes(0, 32), SQL_VARCHAR, "*:22001", length=0))
    out.append(edge(10, int_bytes(5, 16), SQL_VARCHAR, "*:22001", c_scale=2, length=0))
    # Never "0" for a text that does not fit.
    out.append(edge(10, int_bytes(-5, 16), SQL_VARCHAR, "-.5/3:-", c_scale=1, length=3))
    out.append(edge(10, int_bytes(-5, 16), SQL_VARCHAR, "-0.5/4:-", c_scale=1, length=4, flags=1))
    out.append(edge(10, int_bytes(-5, 16), SQL_VARCHAR, "*:22001", c_scale=1, length=2))
    # BIT from an 8- or 16-bit source at a C scale: its number (it answered 22003 by the integer).
    out.append(edge(10, int_bytes(5, 16), SQL_BIT, "?:22001", c_scale=1))
    out.append(edge(5, int_bytes(10, 8), SQL_BIT, "1:-", c_scale=1))
    out.append(edge(13, int_bytes(5, 32), SQL_BIT, "?:22003L", c_scale=1))  # a 32-bit source's scale is not read
    return out


def numeric_edges():
    out = []
    value = struct_bytes(1, 12345)  # its own precision 5 and scale 2 are not read
    out.append(edge(C_NUMERIC, value, SQL_DECIMAL, "12345.00:-", precision=10, scale=2))
    out.append(edge(C_NUMERIC, value, SQL_DECIMAL, "123.45:-", c_scale=2, precision=10, scale=2))
    out.append(edge(C_NUMERIC, value, SQL_VARCHAR, "123.45/6:-", c_scale=2, length=40))
    out.append(edge(C_NUMERIC, value, SQL_VARCHAR, "*:22001", c_scale=2, length=5))  # it was 123.4 with 01004
    out.append(edge(C_NUMERIC, value, SQL_WCHAR, "*:22001", c_scale=2, length=5, encoding=UTF_16LE))
    # BIT: 22001 above 0 and below 2 other than 1 (0.5 was stored false with 01S07).
    out.append(edge(C_NUMERIC, struct_bytes(1, 5), SQL_BIT, "?:22001", c_scale=1))
    out.append(edge(C_NUMERIC, struct_bytes(1, 10), SQL_BIT, "1:-", c_scale=1))
    out.append(edge(C_NUMERIC, struct_bytes(0, 5), SQL_BIT, "?:22003S", c_scale=1))
    for sign in (0, 2):
        out.append(edge(C_NUMERIC, struct_bytes(sign, 12345), SQL_DECIMAL, "-123.45:-", c_scale=2, precision=10,
                        scale=2))
    out.append(edge(C_NUMERIC, struct_bytes(0, 0), SQL_DECIMAL, "0.00:-", c_scale=2, precision=10, scale=2))
    out.append(edge(C_NUMERIC, struct_bytes(1, MASK128), SQL_REAL, "00000000:22003L"))
    out.append(edge(C_NUMERIC, struct_bytes(1, MASK128), SQL_DOUBLE, res(double_bits(float(MASK128)))))
    out.append(edge(C_NUMERIC, struct_bytes(0, 5), SQL_VARCHAR, "-.5/3:-", c_scale=1, length=3))
    out.append(edge(C_NUMERIC, struct_bytes(1, 12345), SQL_VARCHAR, "*:22001", length=0))
    return out


def double_bytes(value):
    return struct.pack("<d", value)


def float_bytes(value):
    return struct.pack("<f", value)


def approximate_edges():
    out = []
    # Whole or 22001: a fraction is not cut (123.456 into CHAR(5) once stored 123.4 with 01S07).
    for value, length, outcome in ((1e20, 5, "*:22001"), (123.456, 5, "*:22001"), (123.456, 7, "123.456/7:-"),
                                   (-123.456, 5, "*:22001"), (float("nan"), 3, "NaN/3:-"),
                                   (float("-inf"), 8, "*:22001"), (1.5, 0, "*:22001")):
        out.append(edge(C_DOUBLE, double_bytes(value), SQL_CHAR, outcome, length=length))
    # The wide bytes of each encoding.
    for encoding in (UTF_16LE, UTF_32BE, UTF_8):
        for value, length in ((1.5, 10), (-123.456, 4), (float("-inf"), 9), (1e20, 6), (1e20, 5)):
            out.append(edge(C_DOUBLE, double_bytes(value), SQL_WCHAR, approx_text(value, False, length, encoding),
                            length=length, encoding=encoding))
        out.append(edge(C_FLOAT, float_bytes(-FLT_MAX), SQL_WCHAR, approx_text(-FLT_MAX, True, 16, encoding),
                        length=30, encoding=encoding))
    # The range table at its bounds, ulp by ulp, from both sources.
    for sql, bits, signed in SQL_INTEGERS:
        low, high = integer_limits(bits, signed)
        edges = [float(low), math.nextafter(float(low), float("-inf")), float(high) if float(high) == high else None,
                 math.nextafter(float(high + 1), 0.0), float(high + 1), math.nextafter(float(high + 1), float("inf"))]
        for value in (v for v in edges if v is not None):
            out.append(edge(C_DOUBLE, double_bytes(value), sql, approx_integer(value, bits, signed)))
            single = struct.unpack("<f", struct.pack("<f", value))[0] if abs(value) < 3e38 else None
            if single is not None:
                out.append(edge(C_FLOAT, float_bytes(single), sql, approx_integer(single, bits, signed)))
    for value in (FLT_MAX, math.nextafter(FLT_MAX, float("inf")), -math.nextafter(FLT_MAX, float("inf")), 1e-50):
        out.append(edge(C_DOUBLE, double_bytes(value), SQL_REAL, nc.narrowed(value)))
    # NUMERIC 0.1 at (10, 2), and NaN where a number is needed.
    out.append(edge(C_DOUBLE, double_bytes(0.1), SQL_NUMERIC, "0.10:-", precision=10, scale=2))
    out.append(edge(C_DOUBLE, double_bytes(0.7), SQL_NUMERIC, "0.7:-", precision=18, scale=1))
    out.append(edge(C_DOUBLE, double_bytes(0.125), SQL_DECIMAL, "0.13:01S07U", precision=10, scale=2))
    out.append(edge(C_DOUBLE, double_bytes(-0.125), SQL_DECIMAL, "-0.13:01S07D", precision=10, scale=2))
    out.append(edge(C_FLOAT, float_bytes(19.99), SQL_NUMERIC, "19.99:-", precision=18, scale=2))
    nan = double_bytes(float("nan"))
    out.append(edge(C_DOUBLE, nan, 55, "?:22003I"))
    out.append(edge(C_DOUBLE, nan, SQL_BIT, "?:22003I"))
    for value, outcome in ((0.5, "?:22001"), (0.9999999, "?:22001"), (1.5, "?:22001"), (1.0, "1:-"), (0.0, "0:-")):
        out.append(edge(C_DOUBLE, double_bytes(value), SQL_BIT, outcome))
        out.append(edge(C_FLOAT, float_bytes(value), SQL_BIT, outcome))
    out.append(edge(C_DOUBLE, nan, 65, "?/?:22015I", leading=9))
    out.append(edge(C_DOUBLE, nan, 75, "?/?/?:22015I", leading=9, precision=6))
    out.append(edge(C_FLOAT, float_bytes(float("nan")), 58, "?:22003I"))
    return out


def main():
    return nv.vector_main("gen_number_param_vectors.py", list(all_lines()), FULL_LINE_EVERY, BLOCK,
                          integer_edges() + numeric_edges() + approximate_edges())


if __name__ == "__main__":
    sys.exit(main())
