#!/usr/bin/env python3
"""Prints every character the languages drawn in one font use: their
translations of the game's texts, the page's words and the how-to-play
heading (not --help's nor the Windows message box's, which the terminal and
Windows draw in their own fonts, nor the page's title, description and
no-script message, which the browser does), and for Japanese the template's texts,
read from po/ as the build reads it.

    language_chars.py PO_DIR FONT

FONT is a font's name in po/fonts.tsv ("gothic", "cjk-kr"...).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'po'))
import po_tables  # noqa: E402  (beside this folder, in tools/po)


BROWSERS_OWN = ('page:title', 'page:description', 'page:noscript')


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: language_chars.py PO_DIR FONT\n')
        return 2
    po_dir, font = argv[1:]
    try:
        fonts, languages = po_tables.load(po_dir)
    except (po_tables.Problem, OSError) as problem:
        sys.stderr.write(f'language_chars.py: {problem}\n')
        return 1
    if font not in [f['font'] for f in fonts]:
        sys.stderr.write(f'language_chars.py: no font "{font}" in {po_dir}/fonts.tsv\n')
        return 1
    # Not drawn in the game's faces: --help and the message box, and the
    # page's words that only the browser shows in its own (the tab's title,
    # a link preview's description, the no-script message).
    def drawn(message):
        context = message['context'] or ''
        return context.split(':')[0] not in ('help', 'problems') and context not in BROWSERS_OWN



    chars = set()
    for language in languages:
        if language['font'] != font:
            continue
        if language['code'] == 'ja':
            for message in filter(drawn, po_tables.read_po(os.path.join(po_dir, 'olvend.pot'))):
                chars.update(message['id'])
                chars.update(message['plural'] or '')
        for message in filter(drawn, language['messages']):
            for form in message['forms']:
                chars.update(form)
    sys.stdout.write(''.join(sorted(c for c in chars if c >= ' ')) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
