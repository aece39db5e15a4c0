#!/usr/bin/python3
"""Reference vectors of parameter conversions, computed with Python's codecs, decimal, binascii, uuid and datetime.

Usage: gen_param_vectors.py                  write the vectors (committed as vectors/param_vectors.txt)
       gen_param_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)

Each line is one conversion, its fields separated by tabs (ParamVectorsTest.cpp reads them):
  C type code, C encoding, C precision, application bytes (hex), SQL type code, SQL length, precision, scale,
  leading precision, SQL encoding, unsigned (0/1), expected
"-" stands for a field left at the type's default. The expected outcome is the SQLSTATE of the result (with the
specifier: "22003 large") when there is one, else the value: the bytes in hexadecimal for character and binary
targets, NUMERIC as its text, dates "y-mm-dd", times "hh:mm:ss.f", timestamps "y-mm-dd hh:mm:ss.f" (f the nanoseconds
without leading zeros), GUIDs as upper-case text.
"""
import binascii
import codecs
import datetime
import decimal
import random
import struct
import sys
import uuid

SEED = 0x9A4A3
SQL_C_CHAR, SQL_C_WCHAR = 1, -8
SQL_C_TYPE_DATE, SQL_C_TYPE_TIMESTAMP = 91, 93
SQL_CHAR, SQL_VARCHAR, SQL_WVARCHAR = 1, 12, -9
SQL_VARBINARY = -3
SQL_NUMERIC, SQL_DECIMAL = 2, 3
SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT = -6, 5, 4, -5
SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP = 91, 92, 93
SQL_GUID = -11
ENCODINGS = {0: "utf-8", 1: "utf-16-le", 2: "utf-16-be", 3: "utf-32-le", 4: "utf-32-be"}
POOL = "abcXYZ09 -" + "\u00e9\u00df\u00ff" + "\u4e2d\u6587\u0416" + "\U0001F600\U00010348"


def line(ctype, cenc, source, sqltype, expected, length="-", prec="-", scale="-", lp="-", sqlenc="-", unsigned=0,
         cprec="-"):
    return "\t".join(str(f) for f in (ctype, cenc, cprec, source.hex().upper() or "-", sqltype, length, prec, scale,
                                      lp, sqlenc, unsigned, expected))


def character_lines(rng):
    """Copy or re-encoding: the whole value whatever the SQL length (a parameter's column size bounds nothing)."""
    out = []
    for _ in range(600):
        text = "".join(rng.choice(POOL) for _ in range(rng.randrange(0, 9)))
        cenc = rng.choice([0, 1, 2, 3, 4])
        ctype = SQL_C_CHAR if cenc == 0 else SQL_C_WCHAR
        sqlenc = rng.choice([0, 1, 2, 3])
        sqltype = SQL_VARCHAR if sqlenc == 0 else SQL_WVARCHAR
        length = rng.choice([0, 1, 2, 3, 4, 6, 8, 12])
        source = codecs.encode(text, ENCODINGS[cenc])
        target = codecs.encode(text, ENCODINGS[sqlenc])
        expected = target.hex().upper() or "-"
        out.append(line(ctype, cenc, source, sqltype, expected, length, sqlenc=sqlenc))
    return out


def hex_lines(rng):
    """Hexadecimal text to VARBINARY(n): pairs of digits in either case, every byte whatever n, after a "0x" prefix
    of a text of three characters or more and then the blanks that end the text are removed; a blank before or
    between the digits, any other character and an odd digit count are 22018."""
    out = []
    for _ in range(400):
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(0, 7)))
        text = binascii.hexlify(data).decode()
        text = "".join(c.upper() if rng.random() < 0.5 else c for c in text)
        if rng.random() < 0.4:
            text = rng.choice(["0x", "0X"]) + text
        flaw = rng.randrange(8)
        if flaw == 0 and text:
            text = text[:-1]  # an odd digit count (or a lone prefix)
        elif flaw == 1 and len(text) > 2:
            pos = rng.randrange(1, len(text) - 1)
            text = text[:pos] + rng.choice([" ", "g", "-", "\u00e9"]) + text[pos:]
        text = " " * rng.randrange(3) + text + " " * rng.randrange(3)
        length = rng.choice([0, 1, 2, 3, 6, 10])
        digits = text[2:] if len(text) >= 3 and text[:2] in ("0x", "0X") else text
        digits = digits.rstrip(" ")
        try:
            if len(digits) % 2:
                raise binascii.Error("odd")
            value = binascii.unhexlify(digits.encode("ascii"))
            if not all(c in "0123456789abcdefABCDEF" for c in digits):
                raise binascii.Error("digit")
            expected = value.hex().upper() or "-"
        except (binascii.Error, UnicodeEncodeError):
            expected = "22018"
        cenc = rng.choice([0, 1, 3])
        ctype = SQL_C_CHAR if cenc == 0 else SQL_C_WCHAR
        out.append(line(ctype, cenc, codecs.encode(text, "latin-1" if cenc == 0 else ENCODINGS[cenc]),
                        SQL_VARBINARY, expected, length))
    return out


def number_text(rng):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 24)))
    point = rng.randrange(len(digits) + 1)
    text = rng.choice(["", "", "-", "+"]) + digits[:point] + ("." if rng.random() < 0.7 else "") + digits[point:]
    if text.endswith(".") and rng.random() < 0.5:
        text += "0"
    if text.endswith("."):
        return " " * rng.randrange(2) + text + " " * rng.randrange(2)
    if rng.random() < 0.15:
        text += "e" + str(rng.randrange(-6, 7))
    return " " * rng.randrange(2) + text + " " * rng.randrange(2)


def plain(value):
    text = format(value, "f")
    return text[1:] if value == 0 and text.startswith("-") else text


def exact_lines(rng):
    """NUMERIC(p,s) and DECIMAL(p,s): digits beyond the scale are never rounded (22003 by sign); NUMERIC checks the
    precision, DECIMAL does not."""
    out = []
    for _ in range(500):
        text = number_text(rng)
        value = decimal.Decimal(text.strip())
        precision = rng.randrange(1, 39)
        scale = rng.randrange(0, precision + 1)
        sqltype = rng.choice([SQL_NUMERIC, SQL_DECIMAL])
        quantum = decimal.Decimal(1).scaleb(-scale)
        with decimal.localcontext() as ctx:
            ctx.prec = 200
            if sqltype == SQL_DECIMAL and -value.as_tuple().exponent == scale:
                cut = value
            else:
                cut = value.quantize(quantum, rounding=decimal.ROUND_DOWN)
            magnitude = abs(cut.scaleb(scale))
            digits = max(len(str(int(magnitude))) if magnitude else 1, scale)
        if cut != value:
            expected = "22003 " + ("small" if cut < 0 else "large")  # the sign of the value after the cut
        elif sqltype == SQL_NUMERIC and digits > precision:
            expected = "22003 " + ("small" if cut < 0 else "large")
        else:
            expected = plain(cut)
        cenc = rng.choice([0, 1, 2, 3])
        ctype = SQL_C_CHAR if cenc == 0 else SQL_C_WCHAR
        out.append(line(ctype, cenc, codecs.encode(text, ENCODINGS[cenc]), sqltype, expected, "-", precision,
                        scale))
    return out


INTEGERS = [(SQL_TINYINT, 0, -128, 127), (SQL_TINYINT, 1, 0, 255), (SQL_SMALLINT, 0, -32768, 32767),
            (SQL_SMALLINT, 1, 0, 65535), (SQL_INTEGER, 0, -2**31, 2**31 - 1), (SQL_INTEGER, 1, 0, 2**32 - 1),
            (SQL_BIGINT, 0, -2**63, 2**63 - 1), (SQL_BIGINT, 1, 0, 2**64 - 1)]


def integer_lines(rng):
    """The integral part toward zero; beyond the range 22003 by sign; a lost non-zero fraction 22001."""
    out = []
    for _ in range(400):
        sqltype, unsigned, low, high = rng.choice(INTEGERS)
        if rng.random() < 0.5:
            edge = rng.choice([low, high]) + rng.choice([-1, 0, 1])
            text = str(edge) + rng.choice(["", ".0", ".5", ""])
        else:
            text = number_text(rng).strip()
        value = decimal.Decimal(text)
        whole = int(value)
        if whole < low or whole > high:
            expected = "22003 " + ("small" if value < 0 else "large")
        elif value != whole:
            expected = "22001"
        else:
            expected = str(whole)
        cenc = rng.choice([0, 1, 3])
        ctype = SQL_C_CHAR if cenc == 0 else SQL_C_WCHAR
        out.append(line(ctype, cenc, codecs.encode(text, ENCODINGS[cenc]), sqltype, expected, unsigned=unsigned))
    return out


def guid_lines(rng):
    """GUID text, bare, braced or as an escape: the bytes of the little-endian layout; any flaw 22018 (no GUID)."""
    out = []
    for _ in range(200):
        value = uuid.UUID(int=rng.getrandbits(128))
        text = str(value)
        text = "".join(c.upper() if rng.random() < 0.5 else c for c in text)
        form = rng.randrange(4)
        if form == 1:
            text = "{" + text + "}"
        elif form == 2:
            text = "{guid '" + text + "'}"
        elif form == 3:
            text = "  " + text + " "
        expected = str(value).upper()
        flaw = rng.randrange(6)
        if flaw < 2:
            pos = rng.choice([i for i, c in enumerate(text) if c in "0123456789abcdefABCDEF"])
            text = text[:pos] + ("G" if flaw else "") + text[pos + 1:]  # a digit replaced or dropped
            expected = "22018"
        cenc = rng.choice([0, 2, 3])
        ctype = SQL_C_CHAR if cenc == 0 else SQL_C_WCHAR
        out.append(line(ctype, cenc, codecs.encode(text, ENCODINGS[cenc]), SQL_GUID, expected))
    return out


def random_date(rng):
    while True:
        try:
            return datetime.date(rng.randrange(1, 10000), rng.randrange(1, 13), rng.randrange(1, 32))
        except ValueError:
            continue


def datetime_lines(rng):
    """Dates and timestamps: the calendar of datetime, fraction digits beyond the column's precision 22008."""
    out = []
    for _ in range(300):
        year, month, day = rng.randrange(1, 10000), rng.randrange(1, 13), rng.randrange(1, 32)
        text = "%04d-%02d-%02d" % (year, month, day)
        try:
            datetime.date(year, month, day)
            expected = "%d-%02d-%02d" % (year, month, day)
        except ValueError:
            expected = "22018"
        cenc = rng.choice([0, 1])
        ctype = SQL_C_CHAR if cenc == 0 else SQL_C_WCHAR
        out.append(line(ctype, cenc, codecs.encode(text, ENCODINGS[cenc]), SQL_TYPE_DATE, expected))
    for _ in range(300):
        date = random_date(rng)
        hour, minute, second = rng.randrange(24), rng.randrange(60), rng.randrange(60)
        digits = rng.randrange(0, 10)
        fraction = "".join(rng.choice("0123456789") for _ in range(digits))
        if rng.random() < 0.3:
            kept = rng.randrange(digits + 1)
            fraction = fraction[:kept] + "0" * (digits - kept)  # trailing zeros beyond the precision pass
        precision = rng.randrange(0, 10)
        text = "%04d-%02d-%02d %02d:%02d:%02d" % (date.year, date.month, date.day, hour, minute, second)
        if digits:
            text += "." + fraction
        nanos = int((fraction + "000000000")[:9]) if digits else 0
        if digits > precision and int(fraction[precision:]) != 0:
            expected = "22008"
        else:
            expected = "%d-%02d-%02d %02d:%02d:%02d.%d" % (date.year, date.month, date.day, hour, minute, second,
                                                          nanos)
        out.append(line(SQL_C_CHAR, 0, text.encode(), SQL_TYPE_TIMESTAMP, expected, prec=precision))
    return out


def c_datetime_lines(rng):
    """C DATE and C TIMESTAMP structures as text (cut to the C precision with 01004 when a non-zero digit goes) and as
    SQL DATE and TIMESTAMP values (fraction digits beyond the SQL precision 22008); invalid values 22008 and 22007."""
    out = []
    for _ in range(200):
        year, month, day = rng.randrange(1, 10000), rng.randrange(1, 13), rng.randrange(1, 32)
        source = struct.pack("<hHH", year, month, day)
        try:
            date = datetime.date(year, month, day)
            text, typed = date.isoformat().encode().hex().upper(), "%d-%02d-%02d" % (year, month, day)
        except ValueError:
            text, typed = "22008", "22007"
        out.append(line(SQL_C_TYPE_DATE, "-", source, SQL_VARCHAR, text, rng.choice([10, 11, 30])))
        out.append(line(SQL_C_TYPE_DATE, "-", source, SQL_TYPE_DATE, typed))
    for _ in range(300):
        date = random_date(rng)
        hour, minute, second = rng.randrange(24), rng.randrange(60), rng.randrange(62)
        fraction = rng.choice([0, rng.randrange(10**9), rng.randrange(1000) * 10**6, rng.randrange(10**6) * 1000])
        source = struct.pack("<hHHHHHI", date.year, date.month, date.day, hour, minute, second, fraction)
        cprec = rng.randrange(0, 10)
        digits = "%09d" % fraction
        text = "%04d-%02d-%02d %02d:%02d:%02d" % (date.year, date.month, date.day, hour, minute, second)
        if cprec and fraction:
            text += "." + digits[:cprec]
        expected = "01004" if cprec and fraction and int(digits[cprec:] or "0") else text.encode().hex().upper()
        out.append(line(SQL_C_TYPE_TIMESTAMP, "-", source, SQL_VARCHAR, expected, 40, cprec=cprec))
        sqlprec = rng.randrange(0, 10)
        typed = "22008" if fraction % 10**(9 - sqlprec) else "%d-%02d-%02d %02d:%02d:%02d.%d" % (
            date.year, date.month, date.day, hour, minute, second, fraction)
        out.append(line(SQL_C_TYPE_TIMESTAMP, "-", source, SQL_TYPE_TIMESTAMP, typed, prec=sqlprec))
    return out


def generate():
    rng = random.Random(SEED)
    lines = []
    for section in (character_lines, hex_lines, exact_lines, integer_lines, guid_lines, datetime_lines,
                    c_datetime_lines):
        lines += section(rng)
    return "# generated by gen_param_vectors.py: edit it and run /usr/bin/python3 gen_param_vectors.py > " \
           "vectors/param_vectors.txt\n" + "\n".join(lines) + "\n"


def main():
    text = generate()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as committed:
            if committed.read() != text:
                print("%s is out of date: run gen_param_vectors.py" % sys.argv[2])
                return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
