#!/usr/bin/python3
"""Reference vectors of SQL-to-SQL conversions, computed with Python's integers, fractions, decimal, struct, uuid and
datetime (and the exact-numeric and floating-text models of gen_numeric_vectors.py and gen_number_to_c_vectors.py).

Usage: gen_sql_to_sql_vectors.py                  write the vectors (committed as vectors/sql_to_sql_vectors.txt)
       gen_sql_to_sql_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)

Each line is one conversion, its fields separated by tabs (SqlToSqlVectorsTest.cpp reads them):
  source SQL type code, source unsigned (0/1), source encoding, source precision, source bytes (hex),
  target SQL type code, target unsigned, target length, target encoding, target precision, target scale,
  options (k keep the leading zero, t truncate zeros, m keep a time's zero fraction, s a timestamp's), expected
"-" stands for a field left at the type's default (and for an empty value). The expected outcome is the result when
it is an error ("22003 large": the SQLSTATE and the specifier), else the value, followed by "|" and the result for a
warning: character and binary values in hexadecimal, integers in decimal, REAL with "%.9g" and DOUBLE with "%.17g",
NUMERIC as its text, dates "y-mm-dd", times "hh:mm:ss.f", timestamps "y-mm-dd hh:mm:ss.f" (f the nanoseconds), GUIDs
as upper-case text.
"""
import codecs
import decimal
import os
import random
import re
import struct
import sys
import uuid
from datetime import date
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_number_to_c_vectors as nc  # noqa: E402 (the floating-point text and exact text models)
import gen_numeric_vectors as nv  # noqa: E402 (the exact-numeric models)

SEED = 0x5E7A5E7A
CHAR, VARCHAR, LONGVARCHAR, WCHAR, WVARCHAR, WLONGVARCHAR = 1, 12, -1, -8, -9, -10
BIT, BINARY, VARBINARY = -7, -2, -3
NUMERIC, DECIMAL = 2, 3
REAL, FLOAT, DOUBLE = 7, 6, 8
TYPE_DATE, TYPE_TIME, TYPE_TIMESTAMP, GUID = 91, 92, 93, -11
INTERVAL_DAY_TO_SECOND, INTERVAL_YEAR_TO_MONTH = 110, 107
UTF8, UTF16LE, UTF32BE = 0, 1, 4
ENCODINGS = {UTF8: "utf-8", UTF16LE: "utf-16-le", UTF32BE: "utf-32-be"}
# The eight integer types: ODBC code, bits, signed.
INTEGERS = [(-6, 8, True), (-6, 8, False), (5, 16, True), (5, 16, False), (4, 32, True), (4, 32, False),
            (-5, 64, True), (-5, 64, False)]
FLT_MAX = struct.unpack("<f", bytes.fromhex("ffff7f7f"))[0]
FLT_MIN = struct.unpack("<f", bytes.fromhex("00008000"))[0]
DBL_MIN = 2.2250738585072014e-308
NUMBER_TEXT = re.compile(r"[+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]{1,3})?$")


class Side:
    """A SQL description: type code and the fields a line sets ("-" when left at the default)."""

    def __init__(self, code, unsigned=False, length="-", encoding="-", precision="-", scale="-"):
        self.code, self.unsigned, self.length = code, unsigned, length
        self.encoding, self.precision, self.scale = encoding, precision, scale


def line(source, data, target, expected, options="-"):
    return "\t".join(str(f) for f in (
        source.code, int(source.unsigned), source.encoding, source.precision, data.hex().upper() or "-",
        target.code, int(target.unsigned), target.length, target.encoding, target.precision, target.scale,
        options, expected if expected != "" else "-"))


def warned(value, result):
    return "%s|%s" % (value, result)


def large_or_small(negative):
    return "22003 small" if negative else "22003 large"


def fraction_warning(negative):
    return "01S07 up" if negative else "01S07 down"


def hexed(text, encoding=None):
    data = text if isinstance(text, bytes) else codecs.encode(text, ENCODINGS[encoding])
    return data.hex().upper()


def integer_bytes(value, bits, signed):
    return value.to_bytes(bits // 8, "little", signed=signed)


def bounds(bits, signed):
    return (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)


def round_binary(value, mantissa_bits, min_exponent, max_exponent):
    """The exact value rounded to the nearest binary floating-point number (ties to even) of the format, or an
    infinity beyond it; as a Fraction, or None for an infinity."""
    if value == 0:
        return Fraction(0)
    magnitude = abs(value)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if Fraction(2) ** exponent > magnitude:
        exponent -= 1
    quantum = Fraction(2) ** (max(exponent, min_exponent) - mantissa_bits)
    scaled = magnitude / quantum
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    rounded = whole * quantum
    if rounded >= Fraction(2) ** (max_exponent + 1):
        return None
    return rounded if value > 0 else -rounded


def to_single(value):
    """A number (int, float or Fraction) as the nearest float (a Python float holding it); infinities kept."""
    if isinstance(value, float) and (value != value or value in (float("inf"), float("-inf"), 0.0)):
        return value
    rounded = round_binary(Fraction(value), 23, -126, 127)
    if rounded is None:
        return float("inf") if value > 0 else float("-inf")
    return float(rounded)


def shown_real(value):
    return "%.9g" % value


def shown_double(value):
    return "%.17g" % value


# ---- integers among themselves and into REAL and DOUBLE ----

def integer_lines():
    """Every pair of the eight integer types at each bound of every type, one below and one above, and 0."""
    out = []
    edges = set()
    for _, bits, signed in INTEGERS:
        for bound in bounds(bits, signed):
            edges.update((bound - 1, bound, bound + 1))
    for code, bits, signed in INTEGERS:
        low, high = bounds(bits, signed)
        source = Side(code, not signed)
        for value in sorted(v for v in edges | {0} if low <= v <= high):
            data = integer_bytes(value, bits, signed)
            for tcode, tbits, tsigned in INTEGERS:
                tlow, thigh = bounds(tbits, tsigned)
                expected = str(value) if tlow <= value <= thigh else large_or_small(value < tlow)
                out.append(line(source, data, Side(tcode, not tsigned), expected))
            out.append(line(source, data, Side(REAL), shown_real(to_single(value))))
            out.append(line(source, data, Side(DOUBLE), shown_double(float(value))))
    return out


# ---- floating values into integers, BIT, REAL and exact numbers ----

FLOAT_EDGES = [2.0 ** 31, 2.0 ** 31 - 1, 2.0 ** 32, 2.0 ** 32 - 1, 2.0 ** 63, 2.0 ** 64, -(2.0 ** 63), -(2.0 ** 31),
               -2.0 ** 31 - 1, -0.5, -0.0, 0.0, 0.5, 1.0, 1.9, 2.0, 127.9, 126.9, -128.5, -128.0, 255.5, 255.0, 32767.5,
               65535.0, 65536.0, 3.7, -3.7, 1e300, -1e300, 1e-300, float("inf"), float("-inf"), float("nan")]


def float_source(value, real):
    data = struct.pack("<f", to_single(value)) if real else struct.pack("<d", value)
    stored = struct.unpack("<f", data)[0] if real else value
    return Side(REAL if real else DOUBLE), data, stored


def float_integer(value, bits, signed):
    """The whole part within the range (127.5 is STINYINT 127), the dropped fraction 01S07 by sign."""
    low, high = bounds(bits, signed)
    if value != value:
        return "22003 invalid"
    if value in (float("inf"), float("-inf")):
        return large_or_small(value < 0)
    whole = int(value)
    if whole > high or whole < low:
        return large_or_small(whole < low)
    return warned(whole, fraction_warning(value < 0)) if value != whole else str(whole)


def float_bit(value):
    if value != value:
        return "22003 invalid"
    if value < 0 or value >= 2:
        return large_or_small(value < 0)
    if value in (0, 1):
        return str(int(value))
    return warned(0 if value < 1 else 1, "01S07 down")


def fit_exact(num, precision, scale, source_positive=None):
    """The exact fitting: rescaled (cut digits 01S07 by the result's sign, too large 22003), then held to the
    precision when it is given (22003 by source_positive, or by the result's sign when that is None)."""
    result = ""
    scaled = num
    if num.exponent != -scale:
        shown, truncated, scaled = nv.set_scale(num, scale)
        if shown == "fail":
            return large_or_small(not (num.sign > 0 or num.magnitude == 0))
        if truncated:
            result = fraction_warning(not (scaled.sign > 0 or scaled.magnitude == 0))
    if precision is not None and nv.precision(scaled) > precision:
        positive = source_positive if source_positive is not None else scaled.sign > 0 or scaled.magnitude == 0
        return large_or_small(not positive)
    return warned(nv.to_string(scaled), result) if result else nv.to_string(scaled)


def float_exact(value, real, precision, scale):
    if value != value:
        return "22003 invalid"
    if value in (float("inf"), float("-inf")):
        return large_or_small(value < 0)
    return fit_exact(nc.exact_of_float(value, real), precision, scale)


def random_double(rng):
    kind = rng.randrange(4)
    if kind == 0:
        return rng.uniform(-1000, 1000)
    if kind == 1:
        return rng.choice([-1, 1]) * rng.randrange(1 << 53) / 2.0 ** rng.randrange(60)
    if kind == 2:
        return rng.choice([-1, 1]) * 10.0 ** rng.randrange(-12, 13) * rng.random()
    return round(rng.uniform(-100, 100), rng.randrange(5))


def floating_lines(rng):
    out = []
    values = FLOAT_EDGES + [random_double(rng) for _ in range(40)]
    for real in (True, False):
        for value in values:
            source, data, stored = float_source(value, real)
            for code, bits, signed in INTEGERS:
                out.append(line(source, data, Side(code, not signed), float_integer(stored, bits, signed)))
            out.append(line(source, data, Side(BIT), float_bit(stored)))
            if not real:
                narrowed = to_single(stored)
                out.append(line(Side(FLOAT), data, Side(REAL), "nan" if stored != stored else (
                    large_or_small(stored < 0) if FLT_MAX < abs(stored) < float("inf") else shown_real(narrowed))))
    # DOUBLE 1.25 into NUMERIC(5,1) and 0.3 into NUMERIC(10,2), then random values, precisions and scales.
    fixed = [(False, 1.25, NUMERIC, 5, 1), (False, 0.3, NUMERIC, 10, 2), (True, 0.3, NUMERIC, 10, 2),
             (False, 12345.678, NUMERIC, 4, 1), (False, -1.25, DECIMAL, 5, 1)]
    for _ in range(300):
        precision = rng.randrange(1, 39)
        fixed.append((rng.random() < 0.3, random_double(rng), rng.choice([NUMERIC, DECIMAL]), precision,
                      rng.randrange(0, min(precision, 12) + 1)))
    for value in (float("inf"), float("-inf"), float("nan")):
        fixed.append((False, value, NUMERIC, 10, 2))
        fixed.append((True, value, DECIMAL, 10, 2))
    for real, value, code, precision, scale in fixed:
        source, data, stored = float_source(value, real)
        out.append(line(source, data, Side(code, precision=precision, scale=scale),
                        float_exact(stored, real, precision, scale)))
    return out


# ---- numbers as text ----

TEXT_VALUES = [(True, 1e10), (True, 3e9), (False, 3e9), (False, 1.7976931348623157e308), (False, -0.0),
               (True, -0.0), (False, float("nan")), (True, float("inf")), (False, float("-inf")), (True, 0.1),
               (False, 0.1), (True, 0.00001234), (False, 1 / 3), (True, 1 / 3), (False, 2 / 3), (False, 1e15),
               (False, 1e100), (False, 1e-16), (False, 1e-5), (True, 1.5e-8), (True, 9.99e-8), (True, 16777217.0),
               (True, 1234567.5), (True, 9.9999999), (False, 123456789.123456789), (False, 2147483647.0)]


def text_lines(rng):
    out = []
    values = TEXT_VALUES + [(rng.random() < 0.5, random_double(rng)) for _ in range(150)]
    for real, value in values:
        source, data, stored = float_source(value, real)
        text, _ = nc.approx_text(stored, real)
        out.append(line(source, data, Side(VARCHAR, length=40, encoding=UTF8), hexed(text, UTF8)))
        out.append(line(source, data, Side(WVARCHAR, length=40, encoding=UTF16LE), hexed(text, UTF16LE)))
    for code, bits, signed in INTEGERS:
        low, high = bounds(bits, signed)
        for value in (low, high, 0, rng.randrange(low, high + 1)):
            source = Side(code, not signed)
            data = integer_bytes(value, bits, signed)
            out.append(line(source, data, Side(CHAR, length=3, encoding=UTF8), hexed(str(value), UTF8)))
            out.append(line(source, data, Side(WCHAR, length=3, encoding=UTF32BE), hexed(str(value), UTF32BE)))
    # Exact values under the four combinations of the text options.
    exact_rng = nv.Rng(SEED)
    for _ in range(120):
        num = nv.parse(nc.exact_text(exact_rng).lstrip("+"))
        data = exact_image(num)
        for options in ("-", "k", "t", "kt"):
            text = exact_text(num, "k" in options, "t" in options)
            target = (Side(VARCHAR, length=5, encoding=UTF8) if rng.random() < 0.5 else
                      Side(WVARCHAR, length=5, encoding=UTF16LE))
            out.append(line(Side(DECIMAL), data, target, hexed(text, int(target.encoding)), options))
    return out


def exact_text(num, keep_leading_zero, truncate_zero):
    if num.magnitude == 0:
        scale = -num.exponent
        if truncate_zero or scale <= 0:
            return "0"
        return ("0" if keep_leading_zero else "") + "." + "0" * scale
    return nc.exact_plain_text(num, keep_leading_zero)


def exact_image(num):
    """The 68 bytes of an exact value: exponent, 14 magnitude words, word count, sign, invalid mark."""
    words = []
    magnitude = num.magnitude
    while magnitude:
        words.append(magnitude & 0xFFFFFFFF)
        magnitude >>= 32
    sign = -1 if num.sign < 0 and num.magnitude else 1
    return struct.pack("<i14IHxxbbxx", num.exponent, *(words + [0] * (14 - len(words))), len(words), sign, 0)


# ---- text read as numbers, BIT and GUID, narrow and wide ----

def trimmed(text):
    return text.strip(" ")


def special_word(text):
    upper = text.upper()
    if len(text) >= 3 and "INFINITY".startswith(upper):
        return "+"
    if len(text) == 3 and upper == "NAN":
        return "nan"
    if len(text) >= 4 and "-INFINITY".startswith(upper):
        return "-"
    return None


def number_of(text):
    return Fraction(decimal.Decimal(text)) if NUMBER_TEXT.match(text) else None


WORD_OUT_OF_RANGE = {"+": "22003 large", "nan": "22003 invalid", "-": "22003 small"}


def refused_by_integer_readers(text):
    """What the integer and exact readers give a trimmed text that is empty (22018) or a special word (22003 by the
    word); None for any other text."""
    if not text:
        return "22018"
    word = special_word(text)
    return WORD_OUT_OF_RANGE[word] if word else None


def read_integer(text, bits, signed):
    text = trimmed(text)
    refused = refused_by_integer_readers(text)
    if refused:
        return refused
    value = number_of(text)
    if value is None:
        return "22018"
    negative = value < 0
    whole = int(value)
    low, high = bounds(bits, signed)
    if not low <= whole <= high:
        return large_or_small(negative)
    return warned(whole, fraction_warning(negative)) if value != whole else str(whole)


def read_double(text):
    text = trimmed(text)
    if not text:
        return "22018"
    word = special_word(text)
    if word:
        return {"+": "inf", "nan": "nan", "-": "-inf"}[word]
    value = number_of(text)
    if value is None:
        return "22018"
    rounded = round_binary(value, 52, -1022, 1023)
    if rounded is None:
        return large_or_small(text.startswith("-"))
    double = float(rounded)
    return "0" if abs(double) < DBL_MIN else shown_double(double)


def read_real(text):
    double = read_double(text)
    if double in ("22018", "inf", "-inf", "nan") or double.startswith("22003"):
        return double
    value = float(double)
    if abs(value) < FLT_MIN:
        return "0"
    if abs(value) >= FLT_MAX:
        return large_or_small(trimmed(text).startswith("-"))
    return shown_real(to_single(value))


def read_exact(text, code, precision, scale):
    text = trimmed(text)
    refused = refused_by_integer_readers(text)
    if refused:
        return refused
    if not NUMBER_TEXT.match(text):
        return "22018"
    num = nv.parse(text.lstrip("+").replace("E", "e"))
    positive = num.sign > 0 or num.magnitude == 0
    return fit_exact(num, precision if code == NUMERIC else None, scale, positive)


def read_bit(text):
    text = trimmed(text)
    if not text or special_word(text):
        return "22003 invalid"
    value = number_of(text)
    if value is None:
        return "22018"
    if value in (0, 1):
        return str(int(value))
    if value < 0 or value >= 2:
        return large_or_small(value < 0)
    return warned(0, "01S07 up") if value < 1 else warned(1, "01S07 down")


GUID_TEXT = re.compile(r"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$")


def read_guid(text):
    text = trimmed(text)
    if text.startswith("{") and len(text) >= 45:
        if not (text.startswith("{guid '") and text.endswith("'}")):
            return "22003 invalid"
        text = trimmed(text[7:-2])
    if text.startswith("{"):
        if not text.endswith("}"):
            return "22003 invalid"
        text = text[1:-1]
    return text.upper() if GUID_TEXT.match(text) else "22003 invalid"


def random_number_text(rng):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 22)))
    text = rng.choice(["", "", "-", "+"]) + digits
    if rng.random() < 0.5:
        text += "." + "".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 8)))
    if rng.random() < 0.2:
        text += rng.choice("eE") + rng.choice(["", "-", "+"]) + str(rng.randrange(0, 60 if rng.random() < 0.9 else 400))
    return " " * rng.randrange(3) + text + " " * rng.randrange(3)


READER_TEXTS = ["  42  ", "", "   ", "4 2", "Inf", "INFINITY", "iNfInItY", "-inf", "-Infinity", "nan", "NAN", "infinite",
                "NaNs", "-IN", "127", "128", "-129", "-1", "-0.5", "12.7", "-12.7", "12.0", "1.2e1",
                "1e-400", "1e400", "-1e400", "3.4028234663852886e38", "3.4028234e38", "1e-39", "1", " 1.0 ", "0",
                "0.5", "1.5", "2", "-0.1", "abc", "1.2.3", "--1", "4294967295", "18446744073709551616",
                "6F9619FF-8B86-D011-B42D-00CF4FC964FF", "{6f9619ff-8b86-d011-b42d-00cf4fc964ff}",
                "  {guid '6F9619FF-8B86-D011-B42D-00CF4FC964FF'}  ", "{GUID '6F9619FF-8B86-D011-B42D-00CF4FC964FF'}",
                "{6F9619FF-8B86-D011-B42D-00CF4FC964FF", "6F9619FF8B86D011B42D00CF4FC964FF"]


def reader_lines(rng):
    out = []
    texts = READER_TEXTS + [random_number_text(rng) for _ in range(150)]
    texts += [str(uuid.UUID(int=rng.getrandbits(128))) for _ in range(10)]
    for text in texts:
        precision = rng.randrange(1, 20)
        scale = rng.randrange(0, precision + 1)
        code = rng.choice([NUMERIC, DECIMAL])
        targets = [(Side(code, precision=precision, scale=scale), read_exact(text, code, precision, scale)),
                   (Side(BIT), read_bit(text)), (Side(GUID), read_guid(text)), (Side(DOUBLE), read_double(text)),
                   (Side(REAL), read_real(text))]
        for tcode, bits, signed in INTEGERS:
            targets.append((Side(tcode, not signed), read_integer(text, bits, signed)))
        encoding = rng.choice([UTF8, UTF16LE, UTF32BE])
        source = Side([VARCHAR, WVARCHAR, WLONGVARCHAR][[UTF8, UTF16LE, UTF32BE].index(encoding)],
                      length=60, encoding=encoding)
        for target, expected in rng.sample(targets, 6):
            out.append(line(source, codecs.encode(text, ENCODINGS[encoding]), target, expected))
    # A character that narrows to a byte the readers refuse, and one that cannot be narrowed.
    for text, guid in (("1\u00e9", "22003 invalid"), ("\u00e9", "22003 invalid"), ("1\u20ac", "22018")):
        for encoding in (UTF16LE, UTF32BE):
            source = Side(WVARCHAR, length=60, encoding=encoding)
            data = codecs.encode(text, ENCODINGS[encoding])
            for target, expected in ((Side(4), "22018"), (Side(DOUBLE), "22018"), (Side(REAL), "22018"),
                                     (Side(NUMERIC, precision=5, scale=2), "22018"), (Side(BIT), "22018"),
                                     (Side(GUID), guid)):
                out.append(line(source, data, target, expected))
    return out


# ---- binary as hexadecimal text and back, the binary images ----

def read_hex(text):
    """(expected, target length): pairs of digits in order; a pair that is not two digits stops with 22018, and an
    odd last digit is 22018 too."""
    count = len(text)
    for i in range(0, count - 1, 2):
        if not all(c in "0123456789abcdefABCDEF" for c in text[i:i + 2]):
            return "22018"
    if count % 2:
        return "22018"
    return bytes.fromhex(text).hex().upper()


def binary_lines(rng):
    out = []
    for _ in range(60):
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(0, 9)))
        encoding = rng.choice([UTF8, UTF16LE, UTF32BE])
        target = Side([VARCHAR, WVARCHAR, WLONGVARCHAR][[UTF8, UTF16LE, UTF32BE].index(encoding)], length=20,
                      encoding=encoding)
        out.append(line(Side(VARBINARY, length=20), data, target, hexed(data.hex().upper(), encoding)))
    texts = ["00ff", "00FF", "0G", "A", "ABC", "0x12", " 12", "", "01ab"]
    for _ in range(80):
        text = "".join(rng.choice("0123456789abcdefABCDEF") for _ in range(rng.randrange(0, 12)))
        if rng.random() < 0.3 and text:
            position = rng.randrange(len(text))
            text = text[:position] + rng.choice("gG -xZ") + text[position + 1:]
        texts.append(text)
    for text in texts:
        encoding = rng.choice([UTF8, UTF16LE, UTF32BE])
        source = Side([VARCHAR, WVARCHAR, WLONGVARCHAR][[UTF8, UTF16LE, UTF32BE].index(encoding)], length=20,
                      encoding=encoding)
        out.append(line(source, codecs.encode(text, ENCODINGS[encoding]), Side(VARBINARY, length=20),
                        read_hex(text)))
    # Images of fixed-size values: little-endian, TIME packed into 10 bytes.
    for code, bits, signed in INTEGERS:
        low, high = bounds(bits, signed)
        data = integer_bytes(rng.randrange(low, high + 1), bits, signed)
        out.append(line(Side(code, not signed), data, Side(BINARY, length=8), data.hex().upper()))
    for value in (1.0, -2.5, random_double(rng)):
        out.append(line(Side(DOUBLE), struct.pack("<d", value), Side(VARBINARY), struct.pack("<d", value).hex().upper()))
        single = struct.pack("<f", to_single(value))
        out.append(line(Side(REAL), single, Side(VARBINARY), single.hex().upper()))
    for _ in range(5):
        fields = (rng.randrange(24), rng.randrange(60), rng.randrange(60), rng.randrange(10 ** 9))
        data = struct.pack("<HHHxxI", *fields)
        out.append(line(Side(TYPE_TIME), data, Side(VARBINARY), struct.pack("<HHHI", *fields).hex().upper()))
        stamp = struct.pack("<hHHHHHI", rng.randrange(-9999, 10000), 1 + rng.randrange(12), 1 + rng.randrange(28),
                            *fields)
        out.append(line(Side(TYPE_TIMESTAMP), stamp, Side(VARBINARY), stamp.hex().upper()))
        day = struct.pack("<hHH", rng.randrange(-9999, 10000), 1 + rng.randrange(12), 1 + rng.randrange(28))
        out.append(line(Side(TYPE_DATE), day, Side(VARBINARY), day.hex().upper()))
        interval = struct.pack("<5I?3x", *(rng.randrange(1000) for _ in range(5)), rng.random() < 0.5)
        out.append(line(Side(INTERVAL_DAY_TO_SECOND), interval, Side(VARBINARY), interval.hex().upper()))
        months = struct.pack("<2I?3x", rng.randrange(1000), rng.randrange(12), rng.random() < 0.5)
        out.append(line(Side(INTERVAL_YEAR_TO_MONTH), months, Side(VARBINARY), months.hex().upper()))
        image = exact_image(nv.parse(nc.exact_text(nv.Rng(rng.getrandbits(64))).lstrip("+")))
        out.append(line(Side(NUMERIC), image, Side(BINARY, length=68), image.hex().upper()))
    return out


# ---- GUIDs as text ----

def guid_lines(rng):
    out = []
    for _ in range(20):
        value = uuid.UUID(int=rng.getrandbits(128))
        data1, data2, data3 = value.fields[0], value.fields[1], value.fields[2]
        data = struct.pack("<IHH", data1, data2, data3) + value.bytes[8:] + b"\x01\x00\x00\x00"
        text = str(value).upper()
        encoding = rng.choice([UTF8, UTF16LE, UTF32BE])
        target = Side([VARCHAR, WVARCHAR, WLONGVARCHAR][[UTF8, UTF16LE, UTF32BE].index(encoding)], length=36,
                      encoding=encoding)
        out.append(line(Side(GUID), data, target, hexed(text, encoding)))
    return out


# ---- dates, times and timestamps ----

def valid_date(year, month, day):
    """The calendar of the values: years -9999 to 9999 without 0, the proleptic Gregorian leap years counted on the
    astronomical year (1 BC is year 0)."""
    if year == 0 or not -9999 <= year <= 9999 or not 1 <= month <= 12 or day < 1:
        return False
    if year > 0:
        try:
            date(year, month, day)
            return True
        except ValueError:
            return False
    astronomical = year + 1
    leap = astronomical % 4 == 0 and (astronomical % 100 != 0 or astronomical % 400 == 0)
    days = [31, 29 if leap else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1]
    return day <= days


def valid_time(hour, minute, second, fraction):
    return hour < 24 and minute < 60 and second < 62 and fraction < 10 ** 9


def date_text(year, month, day):
    return ("-" if year < 0 else "") + "%04d-%02d-%02d" % (abs(year), month, day)


def time_text(hour, minute, second, fraction, precision, keep):
    """The text and whether digits beyond the precision were dropped."""
    text = "%02d:%02d:%02d" % (hour, minute, second)
    if precision and (fraction or keep):
        return text + "." + ("%09d" % fraction)[:precision], fraction % 10 ** (9 - precision) != 0
    return text, False


def random_date(rng):
    if rng.random() < 0.15:
        return rng.choice([(0, 1, 1), (2023, 2, 29), (2024, 2, 30), (2023, 13, 1), (-1, 2, 29), (-5, 2, 29)])
    return rng.randrange(-9999, 10000), 1 + rng.randrange(12), 1 + rng.randrange(31)


def random_time(rng):
    if rng.random() < 0.1:
        return rng.choice([(24, 0, 0, 0), (0, 60, 0, 0), (23, 59, 61, 0), (0, 0, 62, 0), (1, 2, 3, 10 ** 9)])
    fraction = rng.choice([0, rng.randrange(10 ** 9), rng.randrange(1000) * 10 ** 6, 5])
    return rng.randrange(24), rng.randrange(60), rng.randrange(62), fraction


def text_target(rng):
    encoding = rng.choice([UTF8, UTF16LE, UTF32BE])
    return Side([VARCHAR, WVARCHAR, WLONGVARCHAR][[UTF8, UTF16LE, UTF32BE].index(encoding)], length=40,
                encoding=encoding), encoding


def datetime_lines(rng):
    out = []
    for _ in range(120):
        year, month, day = random_date(rng)
        data = struct.pack("<hHH", year, month, day)
        target, encoding = text_target(rng)
        valid = valid_date(year, month, day)
        out.append(line(Side(TYPE_DATE), data, target, hexed(date_text(year, month, day), encoding) if valid else
                        "22008"))
        out.append(line(Side(TYPE_DATE), data, Side(TYPE_TIMESTAMP),
                        "%d-%02d-%02d 00:00:00.0" % (year, month, day) if valid else "22008"))
    for _ in range(150):
        hour, minute, second, fraction = random_time(rng)
        data = struct.pack("<HHHxxI", hour, minute, second, fraction)
        precision, keep = rng.randrange(10), rng.random() < 0.3
        target, encoding = text_target(rng)
        valid = valid_time(hour, minute, second, fraction)
        text, cut = time_text(hour, minute, second, fraction, precision, keep)
        expected = hexed(text, encoding) if valid else "22008"
        out.append(line(Side(TYPE_TIME, precision=precision), data, target,
                        warned(expected, "01S07 down") if valid and cut else expected, "m" if keep else "-"))
        target_precision = rng.randrange(10)
        kept = fraction - fraction % 10 ** (9 - target_precision)
        expected = "%02d:%02d:%02d.%d" % (hour, minute, second, kept) if valid else "22008"
        out.append(line(Side(TYPE_TIME), data, Side(TYPE_TIME, precision=target_precision),
                        warned(expected, "01S07 down") if valid and kept != fraction else expected))
    for _ in range(200):
        year, month, day = random_date(rng)
        hour, minute, second, fraction = random_time(rng)
        data = struct.pack("<hHHHHHI", year, month, day, hour, minute, second, fraction)
        valid = valid_date(year, month, day) and valid_time(hour, minute, second, fraction)
        precision, keep = rng.randrange(10), rng.random() < 0.3
        target, encoding = text_target(rng)
        clock, cut = time_text(hour, minute, second, fraction, precision, keep)
        expected = hexed(date_text(year, month, day) + " " + clock, encoding) if valid else "22008"
        out.append(line(Side(TYPE_TIMESTAMP, precision=precision), data, target,
                        warned(expected, "01S07 down") if valid and cut else expected, "s" if keep else "-"))
        choice = rng.randrange(3)
        target_precision = rng.randrange(10)
        kept = fraction - fraction % 10 ** (9 - target_precision)
        if choice == 0:
            expected = "%d-%02d-%02d" % (year, month, day)
            dropped = hour or minute or second or fraction
            out.append(line(Side(TYPE_TIMESTAMP), data, Side(TYPE_DATE),
                            (warned(expected, "01S07 down") if dropped else expected) if valid else "22008"))
        elif choice == 1:
            expected = "%02d:%02d:%02d.%d" % (hour, minute, second, kept)
            out.append(line(Side(TYPE_TIMESTAMP), data, Side(TYPE_TIME, precision=target_precision),
                            (warned(expected, "01S07 down") if kept != fraction else expected) if valid else "22008"))
        else:
            expected = "%d-%02d-%02d %02d:%02d:%02d.%d" % (year, month, day, hour, minute, second, kept)
            out.append(line(Side(TYPE_TIMESTAMP), data, Side(TYPE_TIMESTAMP, precision=target_precision),
                            (warned(expected, "01S07 down") if kept != fraction else expected) if valid else "22008"))
    return out


def generate():
    rng = random.Random(SEED)
    lines = []
    for section in (integer_lines, floating_lines, text_lines, reader_lines, binary_lines, guid_lines,
                    datetime_lines):
        lines += section(rng) if section is not integer_lines else section()
    return "# generated by gen_sql_to_sql_vectors.py: edit it and run /usr/bin/python3 gen_sql_to_sql_vectors.py > " \
           "vectors/sql_to_sql_vectors.txt\n" + "\n".join(lines) + "\n"


def main():
    text = generate()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as committed:
            if committed.read() != text:
                print("%s is out of date: run gen_sql_to_sql_vectors.py" % sys.argv[2])
                return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
