#!/usr/bin/python3
"""Reads the translations with the tools translators use: Debian's
translate-toolkit (pofilter) and hunspell.

    proofread.py PO_DIR

pofilter runs only the checks that mean something for a Japanese source
(CHECKS below); hunspell reads every translation of a language written in
Latin letters with that language's Debian dictionary, the game's own
names (po/hunspell/names.txt) and the words that dictionary lacks
(po/hunspell/LANG.txt). Every finding is printed as
FILE:LINE: CHECK: what, LINE being where its message starts, and the
script exits 1 if there is any.

The pofilter checks left off, and why:
  simplecaps, startcaps  Japanese has no capitals
  endpunc, startpunc     。！？「 become . ! ? ¿ ¡ « in the other scripts
  sentencecount          Japanese runs sentences on with 、 and no spaces
  long, short            a Japanese line is half as long as a Latin one
  newlines               a translation may break its lines where the
                         Japanese does not (docs/translating.md)
  doublequoting,         「」 and “” are quotes that pofilter counts as none
  singlequoting
  brackets               （） in the Japanese, () in the translations
  puncspacing            Japanese punctuation takes no space after it
  acronyms               Japanese has no spaces: "リモコンならAボタン" reads
                         as one acronym
  unchanged              "Thank you for playing!" is English in the game too
  accelerators, musttranslatewords, notranslatewords, validchars,
  spellcheck             need a configuration; hunspell below spells
  hassuggestion, isreview  workflow marks the project does not use
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from po_tables import Problem, read_po  # noqa: E402

CHECKS = [
    'blank', 'untranslated', 'isfuzzy', 'compendiumconflicts', 'credits', 'kdecomments',
    'escapes', 'printf', 'pythonbraceformat', 'variables', 'xmltags', 'functions',
    'options', 'filepaths', 'urls', 'emails', 'numbers', 'purepunc', 'nplurals',
    'tabs', 'startwhitespace', 'endwhitespace', 'doublespacing', 'doublewords',
]

# A message whose note asks for what a check takes for a fault.
EXCUSED = {
    # its note: "Give it its own spaces and brackets, as it is appended".
    ('page:selected', 'startwhitespace'),
}

# The Debian dictionary (package hunspell-*) of each language in Latin letters.
DICTIONARIES = {'en': 'en_US', 'es': 'es_ES', 'pt_BR': 'pt_BR', 'de': 'de_DE', 'fr': 'fr_FR'}


def pofilter(path, language):
    """(line, check, message) for each unit of PATH that pofilter flags."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, 'out.po')
        command = ['pofilter', '--progress=none', '--language', language]
        for check in CHECKS:
            command += ['-t', check]
        subprocess.run(command + ['-i', path, '-o', out], check=True)
        if not os.path.exists(out):  # pofilter writes nothing when nothing is found
            return []
        flagged = {}
        pending = []
        with open(out, encoding='utf-8') as found:
            for number, line in enumerate(found, 1):
                match = re.match(r'^# \(pofilter\) ([a-z]+): (.*)$', line)
                if match:
                    pending.append((match.group(1), match.group(2)))
                elif re.match(r'^(msgctxt|msgid) ', line) and pending:
                    flagged[number] = pending
                    pending = []
        findings = []
        starts = {message['line']: message for message in read_po(out)}
        lines = {(message['context'], message['id']): message['line'] for message in read_po(path)}
        for number, checks in flagged.items():
            message = starts[number]
            for check, text in checks:
                if (message['context'], check) not in EXCUSED:
                    findings.append((lines[(message['context'], message['id'])], check, text))
        return findings


def words(text):
    """The text as hunspell should read it: no placeholders, no names of
    keys, variables, options or files (a word with a digit, a _, a leading
    - or in capitals only: W A S D, CODE), no clearN tag."""
    text = re.sub(r'\{[a-z]+\}', ' ', text)
    kept = []
    for token in text.split():
        bare = token.strip('.,:;!?¡¿«»“”„"\'’()…–—')
        if re.search(r'[0-9_]', bare) or bare.startswith('-') or bare.isupper():
            continue
        kept.append(token)
    return ' '.join(kept)


def hunspell(path, dictionary, known):
    """(line, 'hunspell', word) for each word of PATH's translations that
    the dictionary and the word list KNOWN lack."""
    messages = [m for m in read_po(path) if m['id']]
    lines = []
    for message in messages:
        for form in message['forms']:
            for line in form.split('\n'):
                lines.append((message['line'], words(line)))
    # '^' makes hunspell read each line as text, never as a command; it
    # answers every line with its findings and then an empty line.
    text = ''.join(f'^{line}\n' for _, line in lines)
    result = subprocess.run(['hunspell', '-a', '-i', 'utf-8', '-d', dictionary, '-p', known],
                            input=text, capture_output=True, text=True, check=True)
    answers = result.stdout.split('\n')[1:]  # after the version line
    findings = set()
    index = 0
    for answer in answers:
        if index >= len(lines):
            break
        if answer == '':
            index += 1
        elif answer[0] in '&#':
            findings.add((lines[index][0], 'hunspell', f'"{answer.split()[1]}" is in no dictionary'))
    return list(findings)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: proofread.py PO_DIR')
    po_dir = sys.argv[1]
    faults = 0
    try:
        for name in sorted(os.listdir(po_dir)):
            if not name.endswith('.po'):
                continue
            path = os.path.join(po_dir, name)
            language = name[:-3]
            findings = pofilter(path, language)
            if language in DICTIONARIES:
                with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='.dic') as known:
                    for words_file in ('names.txt', f'{language}.txt'):
                        words_path = os.path.join(po_dir, 'hunspell', words_file)
                        if os.path.exists(words_path):
                            with open(words_path, encoding='utf-8') as listed:
                                known.write(listed.read())
                    known.flush()
                    findings += hunspell(path, DICTIONARIES[language], known.name)
            for line, check, text in sorted(findings):
                print(f'{path}:{line}: {check}: {text}')
            faults += len(findings)
    except Problem as problem:
        sys.exit(f'proofread.py: {problem}')
    if faults:
        sys.exit(f'proofread.py: {faults} findings')
    print(f'proofread.py: pofilter ({", ".join(CHECKS)}) and hunspell find nothing')


if __name__ == '__main__':
    main()
