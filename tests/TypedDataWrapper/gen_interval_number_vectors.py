#!/usr/bin/python3
"""Reference vectors of intervals and numbers: single-field C interval parameters into SQL integers, NUMERIC and
DECIMAL; SQL BIT, integer, exact and floating values into the thirteen SQL intervals; SQL intervals into SQL integers,
NUMERIC and DECIMAL. Computed with Python's integers (exact values as integers at a scale); REAL arithmetic is
rounded to single precision after each operation, as the converters compute in the source's own type.

Usage: gen_interval_number_vectors.py                write the vectors (committed as
                                                     vectors/interval_number_vectors.txt)
       gen_interval_number_vectors.py --check FILE   compare FILE with a fresh generation (exit status 1 when
                                                     different)

Each line is one conversion, its nine fields separated by tabs (IntervalNumberVectorsTest.cpp reads them):
  "c": C kind, the five words of intval, interval_sign, C precision, target type, target precision, target scale
  "n": source type, source value (integers in decimal, exact values as text with their scale, REAL as "r" and the
       hexadecimal bits, FLOAT and DOUBLE as "d" and the bits), target kind, leading precision, fraction precision,
       "-", "-"
  "i": kind, the value's fields (the fraction last for SECOND), 1 when negative, source fraction precision, target
       type, target precision, target scale
and last the expected outcome: an error alone ("22003 large", "22015 invalid", "07006", ...), or the value (integers
in decimal, NUMERIC and DECIMAL as the digits at the target's scale with "-" for a negative sign, zero included,
intervals as their fields and "-" when negative) and, with a warning, " ; " and it ("01S07 down", "01S07 up").
"""
import math
import struct
import sys

sys.dont_write_bytecode = True  # run by the tests from the source tree: no compiled copy beside it
from vector_script import KINDS, Rng, main  # noqa: E402 (after the line above)

SEED = 0x4E0B3E5
SINGLE = ["DAY", "HOUR", "MINUTE", "MONTH", "SECOND", "YEAR"]
FIELD_COUNT = {"DAY": 1, "DAY_TO_HOUR": 2, "DAY_TO_MINUTE": 3, "DAY_TO_SECOND": 5, "HOUR": 1, "HOUR_TO_MINUTE": 2,
               "HOUR_TO_SECOND": 4, "MINUTE": 1, "MINUTE_TO_SECOND": 3, "MONTH": 1, "SECOND": 2, "YEAR": 1,
               "YEAR_TO_MONTH": 2}
# The word of the C structure each single-field kind reads (year and month share the words of day and hour).
WORD = {"DAY": 0, "YEAR": 0, "HOUR": 1, "MONTH": 1, "MINUTE": 2, "SECOND": 3}
# Integer types: (bits, signed).
INTEGERS = {"STINYINT": (8, True), "UTINYINT": (8, False), "SSMALLINT": (16, True), "USMALLINT": (16, False),
            "SINTEGER": (32, True), "UINTEGER": (32, False), "SBIGINT": (64, True), "UBIGINT": (64, False)}
EXACT = ("NUMERIC", "DECIMAL")
APPROXIMATE = ("REAL", "FLOAT", "DOUBLE")
LEADING_MAX = 999999999


def digits(value):
    return len(str(value))


def integer_fits(target, magnitude, negative):
    bits, signed = INTEGERS[target]
    if negative:
        return signed and magnitude <= 1 << (bits - 1)
    return magnitude < (1 << (bits - 1) if signed else 1 << bits)


def exact_text(units, scale, negative):
    """An exact value held as an integer count of 10^-scale."""
    text = str(units)
    if scale > 0:
        text = text.rjust(scale + 1, "0")
        text = text[:-scale] + "." + text[-scale:]
    return ("-" if negative else "") + text


def by_sign(state, negative):
    return state + (" small" if negative else " large")


def truncation(negative):
    return "01S07 up" if negative else "01S07 down"


def c_to_number(kind, words, sign, p, target, precision, scale):
    """A single-field C interval parameter into an integer or an exact number."""
    v = words[WORD[kind]]
    f = words[4]
    negative = sign == 1
    if target in INTEGERS:
        if not integer_fits(target, v, negative):
            return by_sign("22003", negative)
        return str(-v if negative else v)
    if kind != "SECOND":
        integral = precision - scale if precision > scale else 0
        if v != 0 and digits(v) > integral:
            return "22003 invalid"
        return exact_text(v, 0, negative)
    fraction_digits = 0 if f == 0 else digits(f)
    if p < 0 or fraction_digits > p:
        return "22015 invalid"
    if scale < p and f % 10 ** (p - scale) != 0:
        return "22003 invalid"  # only zeros may be dropped when the fraction is brought to the target scale
    if (precision - scale) & 0xFFFFFFFF < digits(v):
        return "22003 invalid"
    units = v * 10 ** p + f
    units = units * 10 ** (scale - p) if scale >= p else units // 10 ** (p - scale)
    return exact_text(units, scale, negative)


def round_single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def number_to_interval(source, value, target, lp, fp):
    """A SQL number into a SQL interval: value is an int (BIT and integers), (units, scale) for exact sources or a
    float (already of single precision for REAL)."""
    if FIELD_COUNT[target] > 1 and target != "SECOND":
        return "22015 invalid"
    seconds = target == "SECOND"
    result = None
    fraction = 0
    if source in APPROXIMATE:
        if math.isnan(value):
            return "22015 invalid"
        negative = value < 0
        magnitude = abs(value)
        if (source == "REAL" and magnitude >= 1e9) or (source != "REAL" and magnitude > LEADING_MAX):
            return "22015 large"
        integral = int(magnitude)
        if digits(integral) > lp:
            return "22015 large"
        part = magnitude - math.floor(magnitude)
        if seconds:
            product = part * float(10 ** fp)
            if source == "REAL":
                product = round_single(product)
            fraction = int(product)
            if product > fraction:
                result = "01S07 down"
        elif part != 0:
            result = "01S07 down"
    elif source in EXACT:
        units, scale = value
        negative = units < 0
        magnitude = abs(units)
        whole = magnitude // 10 ** scale
        if not negative and whole > 2147483647 or negative and whole > 2147483648:
            return "22015 large"
        if digits(whole) > lp or whole > LEADING_MAX:
            return "22015 large"
        integral = whole
        rest = magnitude % 10 ** scale
        if seconds:
            if scale > 0:
                if scale >= fp:
                    fraction = rest // 10 ** (scale - fp)
                    if scale > fp:  # a warning whenever digits are dropped, even zeros
                        result = "01S07 down"
                else:
                    fraction = rest * 10 ** (fp - scale)
        elif rest:
            result = "01S07 down"
    else:
        negative = value < 0
        integral = abs(value)
        if digits(integral) > lp or integral > LEADING_MAX:
            return by_sign("22015", negative)
    shown = str(integral) + (" %d" % fraction if seconds else "") + (" -" if negative else "")
    return shown + (" ; " + result if result else "")


def interval_to_number(kind, fields, negative, f, target, precision, scale):
    """A SQL interval into an integer or an exact number."""
    if kind not in SINGLE:
        return "07006"
    v = fields[0]
    fraction = fields[1] if kind == "SECOND" else 0
    if target in INTEGERS:
        if not integer_fits(target, v, negative):
            return by_sign("22003", negative)
        shown = str(-v if negative else v)
        return shown + (" ; " + truncation(negative) if fraction else "")
    if kind == "SECOND" and v > LEADING_MAX:
        return "22015 invalid"
    if digits(v) > precision - scale:
        return by_sign("22003", negative)
    if kind != "SECOND":
        return exact_text(v, 0, negative)
    result = None
    if f > scale:
        fraction, dropped = divmod(fraction, 10 ** (f - scale))
        if dropped:
            result = truncation(negative)
    else:
        fraction *= 10 ** (scale - f)
    shown = exact_text(v * 10 ** scale + fraction, scale, negative)
    return shown + (" ; " + result if result else "")


# Magnitudes at the integer bounds and the field limit.
EDGES = [0, 1, 9, 10, 99, 100, 127, 128, 129, 255, 256, 32767, 32768, 32769, 65535, 65536, 999999, 99999999,
         999999999, 1000000000, 2147483647, 2147483648, 2147483649, 4294967295]
FRACTIONS = [0, 1, 5, 10, 500, 500000, 999999, 1000000, 123456789, 999999999, 1000000000]
TARGETS = list(INTEGERS) + list(EXACT)


def magnitude(rng, limit=1 << 32):
    choice = rng.below(3)
    if choice == 0:
        return min(rng.pick(EDGES), limit - 1)
    return rng.below(min(10 ** (1 + rng.below(10)), limit))


def fraction_of(rng, precision):
    if rng.below(3) == 0:
        return rng.pick(FRACTIONS)
    return rng.below(10 ** max(precision, 0)) if rng.below(4) else rng.below(10 ** (1 + rng.below(10)))


def precision_and_scale(rng):
    precision = rng.pick([1, 2, 3, 5, 7, 10, 12, 15, 20, 38])
    scale = rng.below(precision + 1) if rng.below(6) else precision + rng.below(3)
    return precision, min(scale, 20)


def integer_source(rng, source):
    if source == "BIT":
        return rng.below(2)
    bits, signed = INTEGERS[source]
    low, high = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)
    choice = rng.below(4)
    if choice == 0:
        value = rng.pick(EDGES)
    elif choice == 1:
        value = rng.below(1 << bits)
    else:
        value = rng.below(10 ** (1 + rng.below(10)))
    if signed and rng.below(2):
        value = -value
    return max(low, min(high, value))


def exact_source(rng):
    scale = rng.pick([0, 0, 1, 2, 3, 4, 6, 9, 12])
    whole = magnitude(rng, 10 ** 12) if rng.below(8) else rng.pick([2147483647, 2147483648, 3000000000])
    rest = rng.below(10 ** scale) if scale and rng.below(4) else 0
    if scale and rng.below(5) == 0:
        rest = rng.below(10 ** rng.below(scale + 1)) * 10 ** rng.below(scale)  # trailing zeros
        rest %= 10 ** scale
    units = whole * 10 ** scale + rest
    return (-units if units and rng.below(2) else units), scale


FLOAT_EDGES = [0.0, -0.0, 0.5, 1.0, 1.5, 2.5, -2.5, 3.0, 12.75, 999999999.0, 999999999.5, 1e9, 1e9 + 64, 1e10,
               0.1, 0.125, 1e-7, 12.3456, 59.999999, math.inf, -math.inf, math.nan]


def float_source(rng, single):
    choice = rng.below(4)
    if choice == 0:
        value = rng.pick(FLOAT_EDGES)
    elif choice == 1:
        value = rng.below(10 ** (1 + rng.below(10))) / 10 ** rng.below(10)
    elif choice == 2:
        value = rng.below(1000000) / 10 ** rng.below(7)
    else:
        bits = rng.next() & (0xFFFFFFFF if single else 0xFFFFFFFFFFFFFFFF)
        return struct.unpack("<f" if single else "<d", bits.to_bytes(4 if single else 8, "little"))[0]
    if rng.below(2):
        value = -value
    return round_single(value) if single else value


def float_bits(value, single):
    if single:
        return "r%08x" % int.from_bytes(struct.pack("<f", value), "little")
    return "d%016x" % int.from_bytes(struct.pack("<d", value), "little")


def generate():
    rng = Rng(SEED)
    lines = []
    # Each integer type at its bounds and one beyond on both signs, a negative zero included, from every single field.
    for kind in SINGLE:
        for target in INTEGERS:
            bits, signed = INTEGERS[target]
            bounds = sorted({0, 1, min((1 << (bits - 1)) - 1 if signed else (1 << bits) - 1, 0xFFFFFFFF),
                             min((1 << (bits - 1)) if signed else 1 << bits, 0xFFFFFFFF), 0xFFFFFFFF})
            for v in bounds:
                for sign in (0, 1):
                    words = [0, 0, 0, 0, 0]
                    words[WORD[kind]] = v
                    lines.append("\t".join(["c", kind, " ".join(map(str, words)), str(sign), "6", target, "10", "0",
                                            c_to_number(kind, words, sign, 6, target, 10, 0)]))
    # Integers and floating values at the field limit against leading precisions 0, 9 and 10; infinities.
    for source in ("SINTEGER", "UINTEGER", "SBIGINT", "UBIGINT", "DOUBLE", "REAL"):
        for value in (0, 999999999, 1000000000, -999999999, -1000000000, math.inf, -math.inf):
            if source in INTEGERS and (math.isinf(value) or value < 0 and not INTEGERS[source][1]):
                continue
            for lp in (0, 9, 10):
                for target in ("DAY", "SECOND"):
                    if source in APPROXIMATE:
                        number = round_single(float(value)) if source == "REAL" else float(value)
                        shown = float_bits(number, source == "REAL")
                    else:
                        number, shown = value, str(value)
                    lines.append("\t".join(["n", source, shown, target, str(lp), "6", "-", "-",
                                            number_to_interval(source, number, target, lp, 6)]))
    for _ in range(1500):
        kind = rng.pick(SINGLE)
        words = [rng.below(100) for _ in range(5)]
        words[WORD[kind]] = magnitude(rng)
        p = rng.pick([0, 1, 2, 3, 6, 6, 9, 9, 12])
        words[4] = fraction_of(rng, p) if kind == "SECOND" else rng.below(1000)
        sign = rng.pick([0, 0, 1, 1, 2])
        target = rng.pick(TARGETS + list(EXACT))
        precision, scale = precision_and_scale(rng)
        expected = c_to_number(kind, words, sign, p, target, precision, scale)
        lines.append("\t".join(["c", kind, " ".join(map(str, words)), str(sign), str(p), target, str(precision),
                                str(scale), expected]))
    sources = ["BIT"] + list(INTEGERS) + list(EXACT) + list(APPROXIMATE)
    for _ in range(2000):
        source = rng.pick(sources)
        target = rng.pick(SINGLE + SINGLE + KINDS)
        lp, fp = rng.pick([0, 1, 2, 3, 5, 9, 9, 9, 10]), rng.below(10)
        if source in APPROXIMATE:
            value = float_source(rng, source == "REAL")
            shown = float_bits(value, source == "REAL")
        elif source in EXACT:
            value = exact_source(rng)
            shown = exact_text(abs(value[0]), value[1], value[0] < 0)
        else:
            value = integer_source(rng, source)
            shown = str(value)
        expected = number_to_interval(source, value, target, lp, fp)
        lines.append("\t".join(["n", source, shown, target, str(lp), str(fp), "-", "-", expected]))
    for _ in range(1500):
        kind = rng.pick(SINGLE + SINGLE + KINDS)
        f = rng.below(10)
        fields = [magnitude(rng)] + [rng.below(60) for _ in range(FIELD_COUNT[kind] - 1)]
        if kind in ("SECOND", "DAY_TO_SECOND", "HOUR_TO_SECOND", "MINUTE_TO_SECOND"):
            fields[-1] = fraction_of(rng, f)
        negative = rng.below(2)
        target = rng.pick(TARGETS + list(EXACT))
        precision, scale = precision_and_scale(rng)
        if target in EXACT and kind in SINGLE and kind != "SECOND" and precision == scale:
            scale = precision - 1  # a single field into NUMERIC(P, P) is a contract violation
        expected = interval_to_number(kind, fields, negative, f, target, precision, scale)
        lines.append("\t".join(["i", kind, " ".join(map(str, fields)), str(negative), str(f), target, str(precision),
                                str(scale), expected]))
    return lines


if __name__ == "__main__":
    sys.exit(main("interval_number", generate))
