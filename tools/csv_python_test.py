#!/usr/bin/env python3
"""The CSV reader set against Python's csv module, an independent reader.

Generated tables: quoted fields, doubled quotes, embedded commas, CR and
LF, a byte-order mark, empty fields, empty lines, a last line with no line
end, extra columns and ragged rows. On every table RFC 4180 defines, both
give the same fields (Python's empty records for empty lines aside, which
the reader skips). On a table with something the RFC leaves undefined (a
stray quote, text after a closing quote, a bare CR, a quote never closed),
the reader names the line it is on, and Python's reading does not matter.

    csv_python_test.py CSV_DUMP [TABLES]
"""
import csv
import io
import os
import random
import subprocess
import sys
import tempfile

PLAIN = ["a", "dev01", "PC-4F", "Jos\u00e9", "\u0141ukasz", "\u5c71\u7530", " spaced ", "x" * 40]
NEEDS_QUOTES = ["a,b", 'say "hi"', "two\r\nlines", "lf\nonly", "cr\ronly", '"', ",", ""]


def field(rng):
    kind = rng.random()
    if kind < 0.15:
        return "", ""
    if kind < 0.6:
        text = rng.choice(PLAIN)
        return text, text
    text = rng.choice(NEEDS_QUOTES + PLAIN)
    return text, '"' + text.replace('"', '""') + '"'


def defined_chunks(rng):
    """A table as its BOM and chunks (records and empty lines, each with its
    line end but perhaps the last), and the records it holds."""
    records, chunks = [], []
    bom = "\ufeff" if rng.random() < 0.2 else ""
    columns = rng.randint(1, 5)
    for _ in range(rng.randint(0, 8)):
        if rng.random() < 0.15:
            chunks.append(rng.choice(["\r\n", "\n"]))  # an empty line
        count = columns if rng.random() < 0.7 else rng.randint(1, 7)
        fields = [field(rng) for _ in range(count)]
        if count == 1 and fields[0][1] == "":
            fields[0] = ("e", "e")  # a lone empty field would be an empty line
        records.append([value for value, _ in fields])
        chunks.append(",".join(text for _, text in fields) + rng.choice(["\r\n", "\n"]))
    if chunks and rng.random() < 0.3:
        chunks[-1] = chunks[-1].rstrip("\r\n") or chunks[-1]  # no line end at the end
    return bom, chunks, records


def defined_table(rng):
    bom, chunks, records = defined_chunks(rng)
    return bom + "".join(chunks), records


def undefined_table(rng):
    """A table with one thing the RFC does not define, and its line."""
    bom, chunks, _ = defined_chunks(rng)
    if chunks and not chunks[-1].endswith("\n"):
        chunks[-1] += "\n"
    defect = rng.choice(['x"y,z\n', '"q"x,z\n', "a\rb,z\n", '"never closed'])
    at = len(chunks) if defect.startswith('"never') else rng.randint(0, len(chunks))
    before = "".join(chunks[:at])
    # Lines as the reader counts them: LF ends one, inside quotes too.
    return bom + before + defect + "".join(chunks[at:]), before.count("\n") + 1


def python_records(text):
    body = text[1:] if text.startswith("\ufeff") else text
    reader = csv.reader(io.StringIO(body, newline=""), strict=True)
    return [[value.encode() for value in row] for row in reader if row]


def dump(program, text):
    with tempfile.NamedTemporaryFile(delete=False) as table:
        table.write(text.encode())
    try:
        run = subprocess.run([program, table.name], capture_output=True, check=False)
    finally:
        os.unlink(table.name)
    lines = run.stdout.decode("latin-1").splitlines()
    if run.returncode == 2:
        return None, lines[-1]
    if run.returncode != 0:
        sys.exit(f"FAIL: the reader exited {run.returncode} on {text!r}")
    records = [[b"" if value == "-" else bytes.fromhex(value) for value in line.split(" ")]
               for line in lines]
    return records, None


def main():
    program = sys.argv[1]
    tables = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    rng = random.Random(20261212)
    for n in range(tables):
        text, records = defined_table(rng)
        ours, problem = dump(program, text)
        if problem or ours != python_records(text):
            sys.exit(f"FAIL: table {n} {text!r}: reader {ours or problem}, "
                     f"Python {python_records(text)}")
        if [[v.encode() for v in row] for row in records] != ours:
            sys.exit(f"FAIL: table {n} {text!r}: reader {ours}, generated {records}")
        text, line = undefined_table(rng)
        ours, problem = dump(program, text)
        if not problem or not problem.startswith(f"problem: line {line}: "):
            sys.exit(f"FAIL: undefined table {n} {text!r}: expected line {line}, "
                     f"got {problem or ours}")
    print(f"{tables} defined tables read alike; {tables} undefined ones named their line")


if __name__ == "__main__":
    main()
