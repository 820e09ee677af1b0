"""Prints the table of GB18030's four-byte area within the Basic
Multilingual Plane, as src/textops/gb18030_four_bytes.cpp holds it: each row
the first code point of a run of code points that GB18030 writes in four
bytes one after another, and the four-byte index of that first code point.

The index of four bytes b1 b2 b3 b4 is
((b1 - 0x81) * 10 + (b2 - 0x30)) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30).
Python's own gb18030 codec gives the mapping.
"""


def four_byte_index(encoded):
    b1, b2, b3, b4 = encoded
    return ((b1 - 0x81) * 10 + (b2 - 0x30)) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30)


def runs():
    rows = []
    last = None
    for code_point in range(0x80, 0x10000):
        if 0xD800 <= code_point <= 0xDFFF:
            continue
        encoded = chr(code_point).encode("gb18030")
        if len(encoded) != 4:
            continue
        index = four_byte_index(encoded)
        if last is None or (code_point, index) != (last[0] + 1, last[1] + 1):
            rows.append((code_point, index))
        last = (code_point, index)
    return rows


def main():
    rows = runs()
    for i in range(0, len(rows), 4):
        print("    " + " ".join(f"{{0x{c:04X}, {n}}}," for c, n in rows[i:i + 4]))
    last = chr(0xFFFF).encode("gb18030")
    print(f"// {len(rows)} runs; U+FFFF has index {four_byte_index(last)}")


if __name__ == "__main__":
    main()
