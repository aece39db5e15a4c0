#!/usr/bin/python3
"""Reference vectors of exact numerics, computed with Python's integers and fractions.

Usage: gen_numeric_vectors.py                  write the vectors (committed as vectors/numeric_vectors.txt)
       gen_numeric_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)
       gen_numeric_vectors.py --block N        print the expected lines of digest block N

The inputs come from a splitmix64 stream that the C++ test reproduces (NumericVectorsTest.cpp), so only the
expected outputs are stored: every 50th line in full ("V index line") and a CRC-32 of every block of ten lines
("H block crc"; the lines joined by newlines). Each value gives one line:
  P text toString(true) precision int64 uint32 doubleBits floatBits      a parsed value and its extractions
  A a b sum|err compare                                                  addition and comparison
  S text scale setScale|fail truncated round|err                         truncating and rounding scale changes
  N text precision scale (val sign truncated)|ovf                        the ODBC numeric structure
  D doubleBits sign magnitude exponent                                   construction from a double
  F floatBits sign magnitude exponent                                    construction from a float
"ovf" marks an overflow. Text values are printed as ToString(true) prints them.
"""
import struct
import sys
import zlib
from fractions import Fraction

SEED = 0x5EED0123456789AB
KINDS = [("P", 40000), ("A", 15000), ("S", 15000), ("N", 15000), ("D", 10000), ("F", 5000)]
FULL_LINE_EVERY = 50
BLOCK = 10
WORD_LIMIT = 1 << 448
MASK64 = (1 << 64) - 1


class Rng:
    """splitmix64."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = z = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def below(self, n):
        # next() written out: the generators draw millions of times, and a call costs as much as the mixing.
        self.state = z = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return (z ^ (z >> 31)) % n

    def digits(self, count):
        return "".join([chr(48 + self.below(10)) for _ in range(count)])

    def nonzero_digit(self):
        return chr(49 + self.below(9))


def random_text(rng):
    """Well-formed numeric text: wide DECIMAL(38+) values, everyday values, zeros, exponents, near the limit."""
    kind = rng.below(100)
    sign = ["", "", "-", "+"][rng.below(4)]
    if kind < 35:
        total = 38 + rng.below(23)
        scale = rng.below(min(total - 1, 20) + 1)
        digits = rng.nonzero_digit() + rng.digits(total - 1)
        return sign + digits[: total - scale] + ("." + digits[total - scale:] if scale else "")
    if kind < 60:
        whole = str(rng.below(10 ** (1 + rng.below(12))))
        frac = rng.digits(rng.below(7))
        return sign + whole + ("." + frac if frac else "")
    if kind < 75:
        text = "0" * rng.below(4) + str(1 + rng.below(10 ** 8)) + "0" * rng.below(7)
        if rng.below(2):
            point = rng.below(len(text) + 1)
            text = text[:point] + "." + text[point:]
        return sign + text
    if kind < 93:
        mantissa = str(1 + rng.below(10 ** (1 + rng.below(18))))
        if rng.below(2):
            mantissa = mantissa[:1] + "." + mantissa[1:]
        return sign + mantissa + "e" + str(rng.below(121) - 60)
    if kind < 95:
        return sign + rng.nonzero_digit() + rng.digits(100 + rng.below(34))
    return sign + ["0", "0.0", "0.000", "00", ".00", "0e3"][rng.below(6)]


class Num:
    def __init__(self, sign, magnitude, exponent):
        self.sign, self.magnitude, self.exponent = sign, magnitude, exponent

    def fraction(self):
        return Fraction(*self.ratio())

    def ratio(self):
        """The value as an integer numerator and a positive denominator (a power of ten), not reduced."""
        if self.exponent >= 0:
            return self.sign * self.magnitude * 10 ** self.exponent, 1
        return self.sign * self.magnitude, 10 ** -self.exponent


def parse(text):
    sign = 1
    if text[0] in "+-":
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    exp_part = 0
    if "e" in text:
        text, e = text.split("e")
        exp_part = int(e)
    if "." in text:
        whole, frac = text.split(".")
        if set(whole + frac) <= {"0"}:
            return Num(sign, 0, -len(frac))
        return Num(sign, int((whole + frac).lstrip("0")), -len(frac) + exp_part)
    digits = text.lstrip("0")
    if not digits:
        return Num(sign, 0, exp_part)
    stripped = digits.rstrip("0")
    return Num(sign, int(stripped), len(digits) - len(stripped) + exp_part)


def digit_count(magnitude):
    return len(str(magnitude)) if magnitude else 1


def to_string(num):
    if num.magnitude == 0:
        return "0" if num.exponent >= 0 else "0." + "0" * (-num.exponent)
    out = "-" if num.sign < 0 else ""
    digits = str(num.magnitude)
    if num.exponent >= 0:
        return out + digits + "0" * num.exponent
    scale = -num.exponent
    if len(digits) > scale:
        return out + digits[: len(digits) - scale] + "." + digits[len(digits) - scale:]
    return out + "0." + "0" * (scale - len(digits)) + digits


def precision(num):
    d = digit_count(num.magnitude)
    return d + num.exponent if num.exponent >= 0 else max(d, -num.exponent)


def integral(num):
    if num.exponent >= 0:
        return num.magnitude * 10 ** num.exponent
    return num.magnitude // 10 ** (-num.exponent)


def get_int64(num):
    if num.magnitude and num.exponent > 0 and num.magnitude * 10 ** num.exponent >= WORD_LIMIT:
        return "ovf"
    value = integral(num) * num.sign
    return str(value) if -(1 << 63) <= value < (1 << 63) else "ovf"


def get_uint32(num):
    if num.sign < 0 and num.magnitude:
        part = integral(num) if num.exponent <= 0 else 1
        return "0" if part == 0 else "ovf"
    if num.magnitude and num.exponent > 0 and num.magnitude * 10 ** num.exponent >= WORD_LIMIT:
        return "ovf"
    part = integral(num)
    return str(part) if part < (1 << 32) else "ovf"


def scaled_half_up(numerator, denominator, power):
    """numerator / denominator * 2^power rounded half up (numerator and denominator positive)."""
    if power >= 0:
        numerator <<= power
    else:
        denominator <<= -power
    return (2 * numerator + denominator) // (2 * denominator)


def float_bits(num):
    numerator, denominator = num.ratio()
    numerator = abs(numerator)
    sign_bit = 0x80000000 if num.sign < 0 else 0
    if numerator == 0:
        return "%08x" % sign_bit
    # b = floor(log2(value)): the bit lengths' difference or one less.
    b = numerator.bit_length() - denominator.bit_length()
    if (denominator << b if b >= 0 else denominator) > (numerator if b >= 0 else numerator << -b):
        b -= 1
    if b >= 128:
        return "ovf"
    if b < -126:
        bits = scaled_half_up(numerator, denominator, 149)
    else:
        m = scaled_half_up(numerator, denominator, 23 - b)
        if m == 1 << 24:
            m, b = 1 << 23, b + 1
        if b >= 128:
            return "ovf"
        bits = ((b + 127) << 23) | (m & 0x7FFFFF)
    if bits == 0:
        return "ovf"
    return "%08x" % (bits | sign_bit)


def double_bits(num):
    numerator, denominator = num.ratio()
    try:
        value = numerator / denominator  # correctly rounded, as a fraction's float()
    except OverflowError:
        return "ovf"
    return "%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def set_scale(num, scale):
    """(shown or "fail", truncated, the scaled value)."""
    shift = num.exponent + scale
    magnitude = num.magnitude
    truncated = False
    if shift > 0 and magnitude:
        magnitude *= 10 ** shift
        if magnitude >= WORD_LIMIT:
            return "fail", False, None
    elif shift < 0:
        removed = magnitude % 10 ** (-shift)
        magnitude //= 10 ** (-shift)
        truncated = removed != 0
        if scale < 0 and truncated and (num.exponent >= 0 or removed // 10 ** (-num.exponent) != 0):
            return "fail", truncated, None
    scaled = Num(num.sign, magnitude, -scale)
    return to_string(scaled), truncated, scaled


def scale_by_pow10_and_round(magnitude, exponent):
    if exponent >= 0:
        return magnitude * 10 ** exponent
    magnitude //= 10 ** (-exponent - 1)
    return magnitude // 10 + (1 if magnitude % 10 >= 5 else 0)


def round_to(num, scale):
    shift = num.exponent + scale
    if num.magnitude and (shift > 140 or (shift > 0 and num.magnitude * 10 ** shift >= WORD_LIMIT)):
        return "err"
    return to_string(Num(num.sign, scale_by_pow10_and_round(num.magnitude, shift), -scale))


def numeric_struct(num, prec, scale):
    prec = max(0, min(127, prec))
    scale = max(-128, min(127, scale))
    copy, truncated = num, False
    if num.exponent + scale != 0:
        shown, truncated, copy = set_scale(num, scale)
        if shown == "fail":
            return "ovf"
    if precision(copy) > prec or copy.magnitude >= 1 << 128 or digit_count(copy.magnitude) >= 39:
        return "ovf"
    return "%x %d %d" % (copy.magnitude, 1 if copy.sign == 1 else 0, 1 if truncated else 0)


def value_scale_by_pow2(mantissa, binary_exponent):
    """mantissa * 2^binary_exponent as the large integers approximate it: (value, e) with value * 10^e."""
    if mantissa == 0 or binary_exponent == 0:
        return mantissa, 0
    e = 0
    if binary_exponent < 0:
        n, value = -binary_exponent, mantissa
        while n >= 166:
            value *= 5 ** 165
            d = digit_count(value)
            value = scale_by_pow10_and_round(value, 19 - d)
            e += d - 184
            n -= 165
        return value * 5 ** n, e - n
    words, bits = divmod(binary_exponent, 32)
    value = mantissa
    while words >= 12:
        value <<= 384
        d = digit_count(value)
        value = scale_by_pow10_and_round(value, 19 - d)
        e += d - 19
        words -= 12
    return (value << (32 * words)) << bits, e


def from_binary(mantissa, binary_exponent, digits):
    value, e = value_scale_by_pow2(mantissa, binary_exponent)
    d = digit_count(value)
    if d > digits:
        value = scale_by_pow10_and_round(value, digits - d)
        e += d - digits
    return value, e


def addition_line(rng):
    a_text, b_text = random_text(rng), random_text(rng)
    a, b = parse(a_text), parse(b_text)
    larger, smaller = (a, b) if a.exponent > b.exponent else (b, a)
    difference = larger.exponent - smaller.exponent
    if difference > 0 and larger.magnitude and digit_count(larger.magnitude) + difference >= 135:
        shown = "err"
    else:
        total = a.fraction() + b.fraction()
        exponent = min(a.exponent, b.exponent)
        shown = to_string(Num(-1 if total < 0 else 1, int(abs(total) * Fraction(10) ** (-exponent)), exponent))
    compare = (a.fraction() > b.fraction()) - (a.fraction() < b.fraction())
    return "A %s %s %s %d" % (a_text, b_text, shown, compare)


def scale_line(rng):
    text = random_text(rng)
    scale = rng.below(41) - 10
    num = parse(text)
    shown, truncated, _ = set_scale(num, scale)
    return "S %s %d %s %d %s" % (text, scale, shown, 1 if truncated else 0, round_to(num, scale))


def numeric_line(rng):
    text = random_text(rng)
    prec = [1 + rng.below(38), 38, rng.below(143) - 2][rng.below(3)]
    scale = [rng.below(11), rng.below(46) - 5][rng.below(2)]
    return "N %s %d %d %s" % (text, prec, scale, numeric_struct(parse(text), prec, scale))


def double_line(rng):
    if rng.below(2):
        bits = rng.next()
    else:
        text = ("-" if rng.below(2) else "") + rng.nonzero_digit() + "." + rng.digits(rng.below(18)) + "e" + str(rng.below(630) - 323)
        bits = struct.unpack("<Q", struct.pack("<d", float(text)))[0]
    exponent_field = (bits >> 52) & 0x7FF
    fraction = bits & ((1 << 52) - 1)
    if exponent_field == 0x7FF or (exponent_field == 0 and fraction == 0):
        return "D %016x invalid-or-zero" % bits
    mantissa = fraction | (1 << 52) if exponent_field else fraction
    magnitude, e = from_binary(mantissa, exponent_field - 1075 if exponent_field else -1074, 17)
    return "D %016x %d %d %d" % (bits, -1 if bits >> 63 else 1, magnitude, e)


def float_line(rng):
    bits = rng.next() & 0xFFFFFFFF
    exponent_field = (bits >> 23) & 0xFF
    fraction = bits & ((1 << 23) - 1)
    if exponent_field == 0xFF or (exponent_field == 0 and fraction == 0):
        return "F %08x invalid-or-zero" % bits
    mantissa = fraction | (1 << 23) if exponent_field else fraction
    magnitude, e = from_binary(mantissa, exponent_field - 150 if exponent_field else -149, 9)
    return "F %08x %d %d %d" % (bits, -1 if bits >> 31 else 1, magnitude, e)


def parse_line(rng):
    text = random_text(rng)
    num = parse(text)
    return "P %s %s %d %s %s %s %s" % (text, to_string(num), precision(num), get_int64(num), get_uint32(num),
                                       double_bits(num), float_bits(num))


MAKERS = {"P": parse_line, "A": addition_line, "S": scale_line, "N": numeric_line, "D": double_line, "F": float_line}


def all_lines():
    rng = Rng(SEED)
    for kind, count in KINDS:
        for _ in range(count):
            yield MAKERS[kind](rng)


def vector_main(script, lines, full_line_every, block, head=()):
    """The command line of a vector generator over its lines: the vector file on standard output (the head lines
    whole, every full_line_every-th line whole, a CRC-32 per block of lines), --check FILE to compare a committed file
    with it, or --block N for the lines of block N."""
    name = script.replace("gen_", "").replace(".py", ".txt")
    out = ["# generated by %s: edit it and run /usr/bin/python3 %s > vectors/%s" % (script, script, name)]
    out += head
    for index, line in enumerate(lines):
        if index % full_line_every == 0:
            out.append("V %d %s" % (index, line))
    for start in range(0, len(lines), block):
        out.append("H %d %08x" % (start // block, zlib.crc32("\n".join(lines[start:start + block]).encode())))
    text = "\n".join(out) + "\n"
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as committed:
            if committed.read() != text:
                sys.stderr.write("%s differs from a fresh generation\n" % sys.argv[2])
                return 1
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--block":
        first = int(sys.argv[2]) * block
        sys.stdout.write("\n".join(lines[first:first + block]) + "\n")
        return 0
    sys.stdout.write(text)
    return 0


def main():
    return vector_main("gen_numeric_vectors.py", list(all_lines()), FULL_LINE_EVERY, BLOCK)


if __name__ == "__main__":
    sys.exit(main())
