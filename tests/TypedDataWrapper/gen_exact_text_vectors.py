#!/usr/bin/python3
"""Reference vectors of the exact-numeric text parse: texts of the server's numeric grammar with up to 140 significant
digits, their values computed with Python's decimal module.

Usage: gen_exact_text_vectors.py                  write the vectors (committed as vectors/exact_text_vectors.txt)
       gen_exact_text_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)

Each line is a text and what it is, apart by a blank:
  <text> <sign> <coefficient> <exponent>   the value sign * coefficient * 10^exponent, the coefficient without trailing
                                           zeros ("0 0 0" for zero, whatever its sign)
  <text> refused <key>                     no value: TDWNumericOutOfRangeError (more than 134 significant digits) or
                                           TDWNumericStringError (not a number)
The significant digits of a text run from its first non-zero digit to its last digit; without a decimal point its
trailing zeros do not count (they become the exponent).
"""
import decimal
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vector_script import Rng, main  # noqa: E402

SEED = 0xE8AC7134
COUNT = 2000
MAX_DIGITS = 134


def digits(rng, count, first_nonzero=False):
    text = "".join(str(rng.below(10)) for _ in range(count))
    if first_nonzero and count:
        text = str(1 + rng.below(9)) + text[1:]
    return text


def significant(integral, fraction, has_point):
    mantissa = (integral + fraction).lstrip("0")
    if not has_point:
        mantissa = mantissa.rstrip("0")
    return len(mantissa)


def one(rng):
    sign = rng.pick(["", "", "-", "+"])
    # Lengths spread over the whole range and around the limit.
    total = rng.pick([rng.below(20), rng.below(135), MAX_DIGITS - rng.below(3), MAX_DIGITS + 1 + rng.below(6)])
    zeros = rng.pick([0, 0, 0, rng.below(5)])
    has_point = 0 != rng.below(3)
    split = rng.below(total + 1) if has_point else total
    integral = "0" * zeros + digits(rng, split)
    fraction = digits(rng, total - split) if has_point else ""
    if 0 == len(integral + fraction):
        integral = "0"
    if 0 == rng.below(4) and has_point and fraction and fraction[-1] != "0":
        fraction += "0" * rng.below(4)  # trailing zeros after the point are digits of the scale
    if not has_point and 0 == rng.below(4):
        integral += "0" * (1 + rng.below(6))
    exponent = rng.pick([None, None, None, rng.below(61) - 30])
    text = sign + integral + ("." + fraction if has_point else "")
    if exponent is not None:
        text += rng.pick(["e", "E"]) + ("+" if exponent >= 0 and rng.below(2) else "") + str(exponent)
    if significant(integral, fraction, has_point) > MAX_DIGITS:
        return text + " refused TDWNumericOutOfRangeError"
    with decimal.localcontext() as context:
        context.prec = 1000
        value = decimal.Decimal(text)
    negative, coefficient_digits, exp = value.as_tuple()
    coefficient = int("".join(map(str, coefficient_digits)) or "0")
    if 0 == coefficient:
        return text + " 0 0 0"
    while 0 == coefficient % 10:
        coefficient //= 10
        exp += 1
    return "%s %s %d %d" % (text, "-" if negative else "+", coefficient, exp)


def generate():
    rng = Rng(SEED)
    lines = [one(rng) for _ in range(COUNT)]
    # Texts that are no number in the grammar (points, signs, exponents and words; no blanks, which part the fields).
    for text in ["NaN", "Infinity", ".", "1.2.3", "1e", "1e+", "--1", "1,5", "0x10", "1e99999", "5,00", "12-34"]:
        lines.append(text + " refused TDWNumericStringError")
    return lines


if __name__ == "__main__":
    sys.exit(main("exact_text", generate))
