#!/usr/bin/env python3
"""Writes a GEDCOM 5.5.1 file of PEOPLE people in which everyone descends from person 1 or is
married to a descendant: the descendant chart of the file's first person holds everybody.

Usage: make_gedcom.py PEOPLE > FILE.ged

Each descendant marries once, a partner from outside the family; couples have two to four
children (three on average), so the tree is about as deep as a real one of that size. Names,
dates and places vary, and every tenth person has a note, so that the boxes differ in size.
"""
import sys
from collections import deque


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.exit(__doc__)
    people = int(sys.argv[1])
    out = sys.stdout
    out.write("0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
              "1 CHAR UTF-8\n")
    persons = {}  # id -> list of lines after the INDI line
    families = []
    born = {1: 1700}

    def person(pid, sex, year, surname):
        given = ("Anna", "Johann", "Maria", "Friedrich", "Elisabeth", "Karl", "Sophie",
                 "Wilhelm", "Katharina", "Heinrich")[pid % 10]
        lines = [f"1 NAME {given} {pid % 97} /{surname}/", f"1 SEX {sex}",
                 "1 BIRT", f"2 DATE {1 + pid % 28} {('JAN', 'MAR', 'JUN', 'SEP', 'DEC')[pid % 5]} {year}",
                 f"2 PLAC Town{pid % 211}, County{pid % 13}"]
        if year < 1930:
            lines += ["1 DEAT", f"2 DATE ABT {year + 50 + pid % 30}"]
        if pid % 10 == 0:
            lines += [f"1 NOTE A note about person {pid}", "2 CONT with a second line"]
        persons[pid] = lines

    person(1, "M", 1700, "Stem")
    count = 1
    queue = deque([1])
    while queue and count < people:
        d = queue.popleft()
        if count + 1 > people:
            break
        count += 1
        spouse = count
        year = born[d]
        d_sex = persons[d][1][-1]
        person(spouse, "F" if d_sex == "M" else "M", year + 1, f"Other{spouse % 389}")
        fam = len(families) + 1
        husb, wife = (d, spouse) if d_sex == "M" else (spouse, d)
        children = []
        for _ in range(2 + (d * 7 + fam) % 3):
            if count >= people:
                break
            count += 1
            c = count
            born[c] = year + 25 + c % 10
            person(c, "M" if c % 2 else "F", born[c], "Stem")
            persons[c].append(f"1 FAMC @F{fam}@")
            children.append(c)
            queue.append(c)
        persons[husb].append(f"1 FAMS @F{fam}@")
        persons[wife].append(f"1 FAMS @F{fam}@")
        families.append((husb, wife, children, year + 22))

    for pid in range(1, count + 1):
        out.write(f"0 @I{pid}@ INDI\n")
        out.write("\n".join(persons[pid]))
        out.write("\n")
    for i, (husb, wife, children, year) in enumerate(families, 1):
        out.write(f"0 @F{i}@ FAM\n1 HUSB @I{husb}@\n1 WIFE @I{wife}@\n1 MARR\n2 DATE {year}\n")
        for c in children:
            out.write(f"1 CHIL @I{c}@\n")
    out.write("0 TRLR\n")


if __name__ == "__main__":
    main()
