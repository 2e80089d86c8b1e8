#!/usr/bin/env python3
"""Turns the translations (po/*.po, with po/languages.tsv and po/fonts.tsv)
into the tables every face carries:

  po_tables.py --po-dir po --cpp OUT.cpp [--js OUT.js]

OUT.cpp defines lang::kLanguages and lang::kFonts (src/language/
languages.h); OUT.js, for the page, exports LANGUAGES: each language's code,
own name, font, locales and the page's own words (the texts of context
"page:NAME", keyed by NAME; the Japanese from po/olvend.pot). A file is
rewritten only when it changes.

The POs are checked by msgfmt --check before this runs; what it finds
itself (a line it cannot read, a PO for a language the table lacks) is
named as FILE:LINE: and fails the build.
"""

import argparse
import json
import os
import re
import sys


class Problem(Exception):
    pass


def read_table(path, columns):
    rows = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip('\n')
            if line == '' or line.startswith('#'):
                continue
            cells = line.split('\t')
            if len(cells) != len(columns):
                raise Problem(f'{path}:{number}: {len(columns)} columns separated by tabs, not {len(cells)}')
            rows.append(dict(zip(columns, cells)))
    return rows


ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\'}


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise Problem(f'{where}: a string in double quotes, not {text}')
    out = []
    i = 1
    while i < len(text) - 1:
        c = text[i]
        if c == '\\':
            i += 1
            if text[i] not in ESCAPES:
                raise Problem(f'{where}: unknown escape \\{text[i]}')
            out.append(ESCAPES[text[i]])
        elif c == '"':
            raise Problem(f'{where}: a double quote inside a string must be written \\"')
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def read_po(path):
    """The messages of a PO file: a list of dicts with context, id, plural,
    forms (a list), fuzzy, line; obsolete entries (#~) left out."""
    messages = []
    entry = None
    field = None
    fuzzy = False

    def finish():
        nonlocal entry
        if entry is not None:
            entry['fuzzy'] = entry.get('fuzzy', False)
            messages.append(entry)
        entry = None

    with open(path, encoding='utf-8') as po:
        for number, raw in enumerate(po, 1):
            where = f'{path}:{number}'
            line = raw.strip()
            if line == '':
                continue
            if line.startswith('#'):
                if line.startswith('#,'):
                    fuzzy = 'fuzzy' in [flag.strip() for flag in line[2:].split(',')]
                continue
            match = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr|msgstr\[(\d+)\])\s+(".*")$', line)
            if match:
                keyword, index, text = match.group(1), match.group(2), match.group(3)
                if keyword in ('msgctxt', 'msgid') and (entry is None or 'forms' in entry):
                    finish()
                    entry = {'context': None, 'plural': None, 'line': number}
                    if fuzzy:
                        entry['fuzzy'] = True
                    fuzzy = False
                if entry is None:
                    raise Problem(f'{where}: {keyword} before any msgid')
                value = unquote(text, where)
                if keyword == 'msgctxt':
                    entry['context'] = value
                    field = ('context', None)
                elif keyword == 'msgid':
                    entry['id'] = value
                    field = ('id', None)
                elif keyword == 'msgid_plural':
                    entry['plural'] = value
                    field = ('plural', None)
                else:
                    slot = int(index) if index is not None else 0
                    forms = entry.setdefault('forms', [])
                    if slot != len(forms):
                        raise Problem(f'{where}: msgstr[{slot}] out of order')
                    forms.append(value)
                    field = ('forms', slot)
                continue
            if line.startswith('"'):
                if entry is None or field is None:
                    raise Problem(f'{where}: a string continued outside any message')
                value = unquote(line, where)
                name, slot = field
                if name == 'forms':
                    entry['forms'][slot] += value
                else:
                    entry[name] += value
                continue
            raise Problem(f'{where}: cannot read this line: {line}')
    finish()
    for message in messages:
        if 'id' not in message or 'forms' not in message:
            raise Problem(f'{path}:{message["line"]}: a message needs a msgid and a msgstr')
    return messages


def header_fields(messages, path):
    for message in messages:
        if message['id'] == '' and message['context'] is None:
            fields = {}
            for line in message['forms'][0].split('\n'):
                if ':' in line:
                    name, value = line.split(':', 1)
                    fields[name.strip()] = value.strip()
            return fields
    raise Problem(f'{path}: no header')


# The plural rule: a C expression over n, as gettext's Plural-Forms header
# writes it, evaluated here for n = 0..199 (every rule in use repeats from
# there on with n % 100).
TOKEN = re.compile(r'\s*(?:(\d+)|(n)|(\|\||&&|==|!=|<=|>=|[-+*/%<>!?:()]))')


def plural_rule(expression, where):
    tokens = []
    position = 0
    while position < len(expression):
        match = TOKEN.match(expression, position)
        if not match or match.end() == position:
            if expression[position:].strip() == '':
                break
            raise Problem(f'{where}: cannot read the plural rule at "{expression[position:]}"')
        tokens.append(match.group(1) or match.group(2) or match.group(3))
        position = match.end()

    binary = [['||'], ['&&'], ['==', '!='], ['<', '>', '<=', '>='], ['+', '-'], ['*', '/', '%']]

    def parse(i, level=0):
        if level == len(binary):
            return unary(i)
        left, i = parse(i, level + 1)
        while i < len(tokens) and tokens[i] in binary[level]:
            op = tokens[i]
            right, i = parse(i + 1, level + 1)
            left = (op, left, right)
        return left, i

    def unary(i):
        if tokens[i] == '!':
            operand, i = unary(i + 1)
            return ('!', operand), i
        if tokens[i] == '(':
            inner, i = ternary(i + 1)
            if tokens[i] != ')':
                raise Problem(f'{where}: unbalanced parentheses in the plural rule')
            return inner, i + 1
        if tokens[i] == 'n':
            return ('n',), i + 1
        return ('int', int(tokens[i])), i + 1

    def ternary(i):
        condition, i = parse(i)
        if i < len(tokens) and tokens[i] == '?':
            yes, i = ternary(i + 1)
            if tokens[i] != ':':
                raise Problem(f'{where}: "?" without ":" in the plural rule')
            no, i = ternary(i + 1)
            return ('?', condition, yes, no), i
        return condition, i

    tree, end = ternary(0)
    if end != len(tokens):
        raise Problem(f'{where}: cannot read the plural rule past "{" ".join(tokens[end:])}"')

    def run(node, n):
        kind = node[0]
        if kind == 'n':
            return n
        if kind == 'int':
            return node[1]
        if kind == '!':
            return int(not run(node[1], n))
        if kind == '?':
            return run(node[2], n) if run(node[1], n) else run(node[3], n)
        a, b = run(node[1], n), run(node[2], n)
        return {
            '||': lambda: int(bool(a) or bool(b)), '&&': lambda: int(bool(a) and bool(b)),
            '==': lambda: int(a == b), '!=': lambda: int(a != b), '<': lambda: int(a < b),
            '>': lambda: int(a > b), '<=': lambda: int(a <= b), '>=': lambda: int(a >= b),
            '+': lambda: a + b, '-': lambda: a - b, '*': lambda: a * b,
            '/': lambda: a // b, '%': lambda: a % b,
        }[kind]()

    return [run(tree, n) for n in range(200)]


def plural_forms(fields, path):
    header = fields.get('Plural-Forms', 'nplurals=2; plural=(n != 1);')
    match = re.match(r'^nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*(.+?);?\s*$', header)
    if not match:
        raise Problem(f'{path}: cannot read Plural-Forms: {header}')
    count = int(match.group(1))
    forms = plural_rule(match.group(2), f'{path}: Plural-Forms')
    if any(form < 0 or form >= count for form in forms):
        raise Problem(f'{path}: the plural rule gives a form past nplurals={count}')
    return count, forms


def c_string(text):
    out = ['"']
    for c in text:
        if c == '\\':
            out.append('\\\\')
        elif c == '"':
            out.append('\\"')
        elif c == '\n':
            out.append('\\n')
        elif c == '\t':
            out.append('\\t')
        else:
            out.append(c)
    out.append('"')
    return ''.join(out)


def identifier(code):
    return re.sub(r'[^A-Za-z0-9]', '_', code)


def load(po_dir):
    fonts = read_table(os.path.join(po_dir, 'fonts.tsv'), ['font', 'file', 'index', 'package', 'shipped', 'family', 'fixed'])
    languages = read_table(os.path.join(po_dir, 'languages.tsv'), ['code', 'name', 'font', 'locales'])
    font_names = [font['font'] for font in fonts]
    if [language['code'] for language in languages[:2]] != ['ja', 'en']:
        raise Problem(f'{po_dir}/languages.tsv: Japanese (ja) comes first, then English (en)')
    for language in languages:
        if language['font'] not in font_names:
            raise Problem(f'{po_dir}/languages.tsv: {language["code"]}: no font "{language["font"]}" in fonts.tsv')
        language['messages'] = []
        language['nplurals'], language['pluralForms'] = 2, [0 if n == 1 else 1 for n in range(200)]
        if language['code'] == 'ja':
            continue
        path = os.path.join(po_dir, language['code'] + '.po')
        if not os.path.exists(path):
            raise Problem(f'{path}: missing: languages.tsv lists {language["code"]}')
        messages = read_po(path)
        fields = header_fields(messages, path)
        if fields.get('Language') != language['code']:
            raise Problem(f'{path}: its header says Language: {fields.get("Language")}, not {language["code"]}')
        language['nplurals'], language['pluralForms'] = plural_forms(fields, path)
        for message in messages:
            if message['id'] == '' or message['fuzzy'] or all(form == '' for form in message['forms']):
                continue
            if message['plural'] is not None and len(message['forms']) != language['nplurals']:
                raise Problem(f'{path}:{message["line"]}: {len(message["forms"])} forms, not nplurals={language["nplurals"]}')
            language['messages'].append(message)
    codes = {language['code'] for language in languages}
    for name in sorted(os.listdir(po_dir)):
        if name.endswith('.po') and name[:-3] not in codes:
            raise Problem(f'{po_dir}/{name}: languages.tsv has no line for {name[:-3]}')
    return fonts, languages


def sort_key(message):
    # Bytes, as the C++ compares them (strcmp).
    return ((message['context'] or '').encode(), message['id'].encode())


# The contexts the browser's game never looks up: the page's own words are
# the page's (languages.js), and it has no --help and no message box.
NOT_IN_THE_BROWSER = ('page:', 'help', 'problems')


def game_messages(language, web):
    """The messages the game's table holds, in lookup order: all of them,
    or for the browser's game those it looks up."""
    return sorted((message for message in language['messages']
                   if not (web and (message['context'] or '').startswith(NOT_IN_THE_BROWSER))), key=sort_key)


def write_cpp(fonts, languages, web=False):
    out = ['// Written by the build (tools/po/po_tables.py) from po/: change it there.',
           '#include "language/languages.h"', '', 'namespace lang {', 'namespace {', '']
    for language in languages:
        name = identifier(language['code'])
        messages = game_messages(language, web)
        for i, message in enumerate(messages):
            forms = ', '.join(c_string(form) for form in message['forms'])
            out.append(f'const char* const k{name}Forms{i}[] = {{{forms}}};')
        out.append(f'const Message k{name}Messages[] = {{')
        for i, message in enumerate(messages):
            plural = c_string(message['plural']) if message['plural'] is not None else 'nullptr'
            out.append(f'    {{{c_string(message["context"] or "")}, {c_string(message["id"])}, {plural}, k{name}Forms{i}}},')
        if not messages:
            out.append('    {"", "", nullptr, nullptr},  // none: the game is written in it')
        out.append('};')
        locales = ', '.join(c_string(locale) for locale in language['locales'].split())
        out.append(f'const char* const k{name}Locales[] = {{{locales}, nullptr}};')
        forms = ', '.join(str(form) for form in language['pluralForms'])
        out.append(f'const unsigned char k{name}Plurals[] = {{{forms}}};')
        out.append('')
    out.append('}  // namespace')
    out.append('')
    out.append('extern const Font kFonts[] = {')
    for font in fonts:
        fixed = 'true' if font['fixed'] == '1' else 'false'
        out.append(f'    {{{c_string(font["font"])}, {c_string(font["file"])}, {int(font["index"])}, '
                   f'{c_string(font["shipped"])}, {c_string(font["family"])}, {fixed}}},')
    out.append('};')
    out.append('extern const std::size_t kFontCount = sizeof kFonts / sizeof kFonts[0];')
    out.append('')
    out.append('extern const Language kLanguages[] = {')
    font_index = {font['font']: i for i, font in enumerate(fonts)}
    for language in languages:
        name = identifier(language['code'])
        count = len(game_messages(language, web))
        out.append(f'    {{{c_string(language["code"])}, {c_string(language["name"])}, &kFonts[{font_index[language["font"]]}], '
                   f'k{name}Locales, k{name}Messages, {count}, {language["nplurals"]}, k{name}Plurals}},')
    out.append('};')
    out.append('extern const std::size_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];')
    out.append('')
    out.append('}  // namespace lang')
    return '\n'.join(out) + '\n'


# The page's own words: the template's texts of context "page:NAME".
PAGE_CONTEXT = 'page:'


def page_words(messages):
    return {message['context'][len(PAGE_CONTEXT):]: message
            for message in messages if (message['context'] or '').startswith(PAGE_CONTEXT)}


# The page's words its HTML carries rather than its script: what a browser
# that runs no script shows, in every language at once (the page's script
# carries the others, and these would only add to what a player fetches).
HTML_ONLY = ('noscript',)


def languages_words(languages, template):
    """Each language's page words by NAME, a word it lacks its English (as
    the game falls back for its own texts), Japanese's the template's."""
    japanese = {name: message['id'] for name, message in page_words(template).items()}
    translated = {language['code']: {name: message['forms'][0] for name, message in page_words(language['messages']).items()}
                  for language in languages}
    english = {**japanese, **translated['en']}
    return {language['code']: japanese if language['code'] == 'ja' else {**english, **translated[language['code']]}
            for language in languages}


def write_page_html(languages, template):
    """The page's words for its HTML (make-site.sh): the Japanese title and
    description, and the no-script message of every language, in order."""
    words = languages_words(languages, template)
    return json.dumps({
        'title': words['ja']['title'],
        'description': words['ja']['description'],
        'noscript': [[language['code'], words[language['code']]['noscript']] for language in languages],
    }, ensure_ascii=False, indent=1) + '\n'


def write_js(fonts, languages, template):
    """template: the messages of po/olvend.pot, whose msgids are the
    Japanese. Each language's words are keyed by NAME; a word a language
    lacks is its English, as the game falls back for its own texts."""
    by_name = {font['font']: font for font in fonts}
    words = languages_words(languages, template)
    table = []
    for language in languages:
        font = by_name[language['font']]
        own = words[language['code']]
        table.append({
            'code': language['code'],
            'name': language['name'],
            'font': {'shipped': font['shipped'], 'family': font['family'], 'fixed': font['fixed'] == '1'},
            'locales': language['locales'].split(),
            'words': {name: own[name] for name in words['ja'] if name not in HTML_ONLY},
        })
    choices = [{'code': language['code'], 'locales': language['locales'], 'font': {'shipped': language['font']['shipped']}}
               for language in table]
    return ('// Written by the build (tools/po/po_tables.py) from po/: change it there.\n'
            '// Each language: its code, its own name, its font, the user languages it\n'
            "// is chosen for, and the page's own words by name (start, ended...).\n"
            f'export const LANGUAGES = {json.dumps(table, ensure_ascii=False, indent=1)};\n'
            '// The same languages in the same order with only what the page chooses\n'
            "// its language and font by, for its first script (early.js), which the\n"
            '// page carries in itself and every visit fetches.\n'
            f'export const CHOICES = {json.dumps(choices, ensure_ascii=False)};\n')


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as old:
            if old.read() == text:
                return
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path + '.new', 'w', encoding='utf-8') as new:
        new.write(text)
    os.replace(path + '.new', path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--po-dir', required=True)
    parser.add_argument('--cpp')
    parser.add_argument('--js')
    parser.add_argument('--page-html')
    parser.add_argument('--web', action='store_true',
                        help="the browser's game: --cpp leaves out what only the page and the desktop look up")
    args = parser.parse_args()
    try:
        fonts, languages = load(args.po_dir)
    except (Problem, OSError, UnicodeDecodeError) as problem:
        print(f'po_tables.py: {problem}', file=sys.stderr)
        return 1
    if args.cpp:
        write_if_changed(args.cpp, write_cpp(fonts, languages, args.web))
    if args.js or args.page_html:
        try:
            template = read_po(os.path.join(args.po_dir, 'olvend.pot'))
        except (Problem, OSError, UnicodeDecodeError) as problem:
            print(f'po_tables.py: {problem}', file=sys.stderr)
            return 1
        if args.js:
            write_if_changed(args.js, write_js(fonts, languages, template))
        if args.page_html:
            write_if_changed(args.page_html, write_page_html(languages, template))
    return 0


if __name__ == '__main__':
    sys.exit(main())
