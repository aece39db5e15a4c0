# Random JSON documents for the round-trip test of the SDK's JSON library. "generate COUNT SEED" writes one compact
# document per line; "compare ORIGINALS PRINTED" reads the originals and the printed texts (separated by NUL bytes)
# and exits 1 listing every pair whose values differ. Left out on purpose, since the library differs there: integers
# over 25 characters (printing fails), NaN and infinities (not JSON), U+0000 (texts are C strings). Numbers printed
# from doubles count as equal within the library's own read-back tolerance: a relative difference of one epsilon.
import json
import random
import sys


def random_text(rng):
    pieces = []
    for _ in range(rng.randint(0, 12)):
        kind = rng.random()
        if kind < 0.5:
            pieces.append(chr(rng.randint(0x20, 0x7E)))
        elif kind < 0.6:
            pieces.append(rng.choice('"\\/\b\f\n\r\t'))
        elif kind < 0.7:
            pieces.append(chr(rng.randint(1, 0x1F)))
        elif kind < 0.9:
            pieces.append(chr(rng.choice([rng.randint(0x80, 0xD7FF), rng.randint(0xE000, 0xFFFF)])))
        else:
            pieces.append(chr(rng.randint(0x10000, 0x10FFFF)))
    return "".join(pieces)


def random_number(rng):
    kind = rng.random()
    if kind < 0.2:
        return rng.randint(-(2**31), 2**31 - 1)
    if kind < 0.4:
        digits = rng.randint(10, 24)  # at most 25 characters with the sign
        value = rng.randint(10 ** (digits - 1), 10**digits - 1)
        return value if rng.random() < 0.5 else -value
    if kind < 0.5:
        return rng.choice([2**31, -(2**31) - 1, 2**53 + 1, 2**63 - 1, -(2**63)])
    if kind < 0.8:
        return rng.uniform(-1e6, 1e6)
    return rng.choice([-1, 1]) * rng.random() * 10 ** rng.randint(-300, 300)


def random_value(rng, depth):
    kind = rng.random()
    if depth < 5 and kind < 0.15:
        return [random_value(rng, depth + 1) for _ in range(rng.randint(0, 5))]
    if depth < 5 and kind < 0.3:
        return {random_text(rng): random_value(rng, depth + 1) for _ in range(rng.randint(0, 5))}
    if kind < 0.45:
        return rng.choice([None, True, False])
    if kind < 0.7:
        return random_text(rng)
    return random_number(rng)


def generate(count, seed):
    rng = random.Random(seed)
    for _ in range(count):
        document = {random_text(rng): random_value(rng, 1) for _ in range(rng.randint(1, 6))}
        print(json.dumps(document, ensure_ascii=rng.random() < 0.5))


def same(a, b):
    if isinstance(a, bool) or isinstance(b, bool):
        return a is b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        if isinstance(a, int) and isinstance(b, int):
            return a == b
        return abs(a - b) <= max(abs(a), abs(b)) * sys.float_info.epsilon
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def compare(originals_path, printed_path):
    with open(originals_path, encoding="utf-8") as originals:
        expected = [json.loads(line) for line in originals]
    with open(printed_path, "rb") as printed:
        texts = printed.read().split(b"\0")[:-1]
    if len(texts) != len(expected):
        print(f"{len(expected)} documents, {len(texts)} printed")
        return 1
    failures = 0
    for index, (original, text) in enumerate(zip(expected, texts)):
        if not same(json.loads(text.decode("utf-8")), original):
            failures += 1
            print(f"document {index} differs:\n  {json.dumps(original)}\n  {text.decode('utf-8', 'replace')}")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    else:
        sys.exit(compare(sys.argv[2], sys.argv[3]))
