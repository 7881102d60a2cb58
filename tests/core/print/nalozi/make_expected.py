#!/usr/bin/env python3
"""Writes expected.bin for every case folder from its case.json.

An independent reading of the matrix payment-order layout, so that the
program's stream is checked against a second implementation, not itself:
ESC @, ESC C NUL 4, ESC l 1; LF only; S(n) blanks; left texts after L
columns, right items at R+43 / R+50 / R+16; texts (and the payment
reference) in code page 850 with Serbian letters written as c, c, dj, s, z; the value date only after
1 January 2000; a form feed at the end.
"""
import json
import pathlib
import sys

LATIN = {"č": "c", "ć": "c", "đ": "dj", "š": "s", "ž": "z",
         "Č": "C", "Ć": "C", "Š": "S", "Ž": "Z"}
CYRILLIC = dict(zip("абвгдеживклмнопрстуфхцчшјзАБВГДЕЖИВКЛМНОПРСТУФХЦЧШЈЗ",
                    "abvgdezivklmnoprstufhccsjzABVGDEZIVKLMNOPRSTUFHCCSJZ"))
CYRILLIC.update({"ђ": "dj", "љ": "lj", "њ": "nj", "џ": "dz", "ћ": "c", "Ћ": "C"})
DOUBLE = {"Đ": "Dj", "Ђ": "Dj", "Љ": "Lj", "Њ": "Nj", "Џ": "Dz"}


def readable(text):
    out = []
    for i, ch in enumerate(text):
        if ch in DOUBLE:
            near = [text[j] for j in (i - 1, i + 1) if 0 <= j < len(text)]
            caps = any(c.isalpha() and c.isupper() for c in near)
            out.append(DOUBLE[ch].upper() if caps else DOUBLE[ch])
        else:
            out.append(LATIN.get(ch, CYRILLIC.get(ch, ch)))
    return "".join(out)


def T(text):
    return readable(text).encode("cp850", errors="replace")


def W(text):
    return len(readable(text))


def S(n):
    return b" " * n if n > 0 else b""


def raw(text):
    # Codes, amount, accounts and the reference: as they are, a Serbian
    # letter of a unit mark written as the texts are.
    return T(text)


def ddmmyy(iso):
    y, m, d = iso.split("-")
    return f"{d}.{m}.{y[2:]}.".encode()


def reference(c):
    ref = ""
    if c["oznakaUPozivu"]:
        ref += c["oznaka"]
    if c["brSpecUPozivu"]:
        ref += " spec.br." + str(c["br"])
    return ref


def stream(c):
    L, R = c["L"], c["R"]
    lf = b"\n"
    b = b"\x1b@" + b"\x1bC\x00\x04" + b"\x1bl\x01"
    b += lf + S(L) + T(c["platilac1"])
    b += (lf + S(L) + T(c["platilac2"]) + S(R + 43 - W(c["platilac2"])) + raw("283") +
          S(7 - 3) + raw("RSD") + S(8 - 3) + b"=" + raw(c["iznos"]))
    b += lf + S(L) + T("")
    b += lf + lf + S(R + 50) + raw(c["racunPlatioca"])
    b += lf + S(L) + T(c["svrha"])
    b += lf + S(L) + T("")
    b += lf + S(L) + T("") + S(R + 43) + raw("") + S(7) + raw("") + lf + lf
    b += lf + S(L) + T(c["primalac1"]) + S(R + 50 - W(c["primalac1"])) + raw(c["racunPrimaoca"])
    b += lf + S(L) + T(c["primalac2"])
    b += lf + S(L) + T(c["primalac3"])
    b += lf + S(R + 43) + raw("") + S(7) + raw(reference(c)) + lf + lf
    b += lf + S(R + 16) + T(c["primalac3"]) + b"," + ddmmyy(c["datum"]) + S(10)
    if c["dospece"] > "2000-01-01":
        b += ddmmyy(c["dospece"])
    return b + b"\x0c"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent)
    for case in sorted(root.glob("*/case.json")):
        data = json.loads(case.read_text(encoding="utf-8"))
        (case.parent / "expected.bin").write_bytes(stream(data))


if __name__ == "__main__":
    main()
