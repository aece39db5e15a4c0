#!/usr/bin/python3
"""Reference vectors of the date-time, GUID and interval values, with Python's datetime and uuid as oracles.

Usage: gen_datetime_vectors.py                 write the vectors (committed as vectors/datetime_vectors.txt)
       gen_datetime_vectors.py --check FILE    compare FILE with a fresh generation (exit status 1 when different)

Tab-separated lines:
  D year month day valid text            date rules (proleptic Gregorian, 1 BC as year 0) and the text form
  TS text result                         timestamp text with the throw flag: "Y M D h m s f", or the error key
  TM h m s fraction precision keep text  the time's text form
  G text result                          GUID text: the 16 bytes of SQLGUID in memory (hex) and the printed form, or
                                         "invalid"
  I text result                          day-to-second interval text, parsed with and without the throw flag
  Z kind leading fraction size           bytes of the longest text of a C interval (sign and NUL included)
"""
import datetime
import random
import sys
import uuid

SEED = 20240611


def astronomical(year):
    return year if year >= 1 else year + 1


def date_valid(year, month, day):
    if day == 0 or year == 0 or not -9999 <= year <= 9999 or not 1 <= month <= 12:
        return False
    # Years repeat every 400 in the Gregorian calendar: move the astronomical year into datetime's range.
    a = astronomical(year)
    mapped = a if a >= 1 else a % 400 + 400
    try:
        datetime.date(mapped, month, day)
        return True
    except ValueError:
        return False


def date_lines(rng):
    for _ in range(2000):
        kind = rng.random()
        if kind < 0.4:
            year = rng.randint(-9999, 9999)
            month, day = rng.randint(0, 13), rng.randint(0, 32)
        elif kind < 0.8:  # February and month ends, leap and century years
            year = rng.choice([rng.randint(-2400, 2400), rng.choice([1900, 2000, 2100, 2400, -1, -2, -5, -401, 1600])])
            month = rng.choice([2, 2, 4, 6, 9, 11, 12])
            day = rng.choice([28, 29, 30, 31])
        else:
            year, month, day = rng.choice([0, 10000, -10000, 9999, -9999, 32767, -32768]), rng.randint(1, 12), 1
        valid = date_valid(year, month, day)
        text = "%s%04d-%02d-%02d" % ("-" if year < 0 else "", abs(year), month, day) if valid else "-"
        yield "D\t%d\t%d\t%d\t%d\t%s" % (year, month, day, 1 if valid else 0, text)


def time_text(rng, hour, minute, second):
    text = "%02d:%02d:%02d" % (hour, minute, second)
    digits = rng.choice([0, 0, 1, 3, 6, 9])
    if digits:
        text += "." + "".join(rng.choice("0123456789") for _ in range(digits))
    return text


def fraction_of(text):
    if "." not in text:
        return 0
    digits = text.split(".")[1]
    return int(digits) * 10 ** (9 - len(digits))


def timestamp_lines(rng):
    for _ in range(2000):
        kind = rng.random()
        year = rng.choice([rng.randint(1, 9999), rng.randint(-9999, -1), 2000, 1900])
        month, day = rng.randint(1, 12), rng.randint(1, 31)
        hour, minute, second = rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 61)
        date = "%s%04d-%02d-%02d" % ("-" if year < 0 else "", abs(year), month, day)
        if kind < 0.15:
            hour, minute, second = rng.choice([(24, 0, 0), (12, 60, 0), (12, 0, 62), (99, 99, 99)])
        time = time_text(rng, hour, minute, second)
        if kind < 0.7:
            text = date + " " + time
        elif kind < 0.8:
            text = date
            hour = minute = second = 0
            time = "00:00:00"
        elif kind < 0.85:
            text = date + " "
            hour = minute = second = 0
            time = "00:00:00"
        else:  # malformed texts: the first rule that fails decides
            text, expected = rng.choice([
                (date + "T" + time, "InvalidTimestampFormat"),
                (date.replace("-", "/"), "InvalidTimestampFormat"),
                (date + " " + time.replace(":", "-", 1), "InvalidTimestampFormat"),
                (date + " 1:02:03", "InvalidTimestampFormat"),
                (date + " " + time[:8] + ".", "InvalidTimestampValue"),
                (date + " " + time[:8] + "x1", "InvalidTimestampValue"),
                (date + " ab:cd:ef", "InvalidTimestampValue"),
                ("2021-+3-04", "InvalidTimestampValue"),
                ("2021-03-0x", "InvalidTimestampValue"),
                ("20a1-03-04", "InvalidTimestampValue"),
                ("2021-03", "InvalidTimestampFormat"),
                ("garbage", "InvalidTimestampFormat"),
            ])
            yield "TS\t%s\t%s" % (text, expected)
            continue
        valid = date_valid(year, month, day) and hour < 24 and minute < 60 and second < 62
        if not valid:
            yield "TS\t%s\tInvalidTimestampValue" % text
        else:
            yield "TS\t%s\t%d %d %d %d %d %d %d" % (text, year, month, day, hour, minute, second, fraction_of(time))


def time_lines(rng):
    for _ in range(1000):
        hour, minute, second = rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 61)
        fraction = rng.choice([0, rng.randint(0, 999999999), 500000000, 7])
        precision, keep = rng.randint(0, 9), rng.randint(0, 1)
        text = "%02d:%02d:%02d" % (hour, minute, second)
        if precision > 0 and (fraction or keep):
            text += "." + ("%09d" % fraction)[:precision]
        yield "TM\t%d\t%d\t%d\t%d\t%d\t%d\t%s" % (hour, minute, second, fraction, precision, keep, text)


def guid_lines(rng):
    for _ in range(1000):
        value = uuid.UUID(int=rng.getrandbits(128))
        text = str(value)
        kind = rng.random()
        if kind < 0.3:
            text = text.upper()
        elif kind < 0.5:
            text = " " * rng.randint(0, 2) + "{" + text + "}" + " " * rng.randint(0, 2)
        elif kind < 0.6:
            text = " " * rng.randint(1, 3) + text + " " * rng.randint(0, 3)
        elif kind < 0.8:  # malformed
            broken = rng.choice([text[:35], text + "0", "{" + text, text.replace("-", "", 1) + "0",
                                 text[:23] + "0" + text[24:], text[:5] + "g" + text[6:], "{ " + text + "}"])
            yield "G\t%s\tinvalid" % broken
            continue
        yield "G\t%s\t%s %s" % (text, value.bytes_le.hex(), str(value).upper())


def interval_lines(rng):
    for _ in range(1000):
        kind = rng.random()
        fields = [rng.randint(0, 10 ** rng.randint(1, 9) - 1), rng.randint(0, 30), rng.randint(0, 70),
                  rng.randint(0, 70), rng.randint(0, 999999999)]
        if kind < 0.1:
            fields = [0, 0, 0, 0, 0]
        sign = rng.choice(["", "", "-", "+"])
        text = sign + "%d %d:%d:%d.%d" % tuple(fields)
        if kind > 0.9:
            text, expected = rng.choice([
                ("1 02:03:04", "err err"), ("5000000000 0:0:0.0", "err err"), ("1 2: 3:4.5", "err err"),
                ("", "err err"), ("-", "err err"), ("1 2:3:4.-5", "err err"), ("1 2:3:4.5x", "err err"),
            ])
            yield "I\t%s\t%s" % (text, expected)
            continue
        negative = sign == "-" and any(fields)
        parsed = "%d %d %d %d %d %d" % tuple(fields + [1 if negative else 0])
        in_range = fields[1] <= 23 and fields[2] <= 59 and fields[3] <= 59
        yield "I\t%s\t%s %s" % (text, parsed if in_range else "err", parsed)


KINDS = [("DAY", 0, False), ("DAY_TO_HOUR", 1, False), ("DAY_TO_MINUTE", 2, False), ("DAY_TO_SECOND", 3, True),
         ("HOUR", 0, False), ("HOUR_TO_MINUTE", 1, False), ("HOUR_TO_SECOND", 2, True), ("MINUTE", 0, False),
         ("MINUTE_TO_SECOND", 1, True), ("MONTH", 0, False), ("SECOND", 0, True), ("YEAR", 0, False),
         ("YEAR_TO_MONTH", 1, False)]


def size_lines():
    for index, (name, following, seconds) in enumerate(KINDS):
        for leading in range(0, 10):
            for fraction in range(0, 10):
                # The longest text: a sign, the leading digits, each later field as a separator and two digits, and
                # for the seconds kinds a point and the fraction digits; then the NUL.
                text = "-" + "9" * leading + "-99" * following
                if seconds and fraction:
                    text += "." + "9" * fraction
                yield "Z\t%d\t%d\t%d\t%d" % (index, leading, fraction, len(text) + 1)


def generate():
    rng = random.Random(SEED)
    lines = ["# generated by gen_datetime_vectors.py: edit it and run "
             "/usr/bin/python3 gen_datetime_vectors.py > vectors/datetime_vectors.txt"]
    for maker in (date_lines, timestamp_lines, time_lines, guid_lines, interval_lines):
        lines.extend(maker(rng))
    lines.extend(size_lines())
    return "\n".join(lines) + "\n"


def main():
    text = generate()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as committed:
            if committed.read() != text:
                sys.stderr.write("%s differs from a fresh generation\n" % sys.argv[2])
                return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
