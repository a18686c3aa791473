#!/usr/bin/env python3
"""Functions longer than a limit (lines from the head's first line to the closing brace) in engine/, game/,
render/ and app/, longest first; a rough reading of the text, not a parser.
Usage: python3 tools/long_functions.py [LIMIT=120] [ROOT=.]"""
import pathlib, re, sys
LIMIT = int(sys.argv[1]) if len(sys.argv) > 1 else 120
ROOT = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else pathlib.Path('.')

def clean(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', lambda m: '""' + '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    text = re.sub(r'^\s*#[^\n]*', '', text, flags=re.M)
    return text

out = []
for folder in ['engine', 'game', 'render', 'app']:
    for p in sorted((ROOT / folder).rglob('*')):
        if p.suffix not in ('.cpp', '.h'): continue
        text = clean(p.read_text())
        stack = []  # (kind, start line, head)
        line = 1; last = 0
        for i, ch in enumerate(text):
            if ch == '\n': line += 1
            elif ch == '{':
                head = text[last:i]
                flat = ' '.join(head.split())
                in_function = any(k == 'f' for k, _, _ in stack)
                if re.search(r'\b(namespace|class|struct|enum|union)\b', flat) and not re.search(r'\)\s*$', flat):
                    kind = 's'
                elif not in_function and re.search(r'\)\s*(const|override|noexcept|final|mutable|->\s*[\w:<>*& ]+|\s)*$', flat) \
                        and not re.match(r'^(if|for|while|switch|catch)\b', flat):
                    kind = 'f'
                else:
                    kind = 'b'
                stack.append((kind, line - len(head.rstrip().split('\n')) + 1 if kind == 'f' else line, flat[-90:]))
                last = i + 1
            elif ch == '}':
                if stack:
                    kind, start, head = stack.pop()
                    if kind == 'f' and line - start + 1 > LIMIT:
                        out.append((line - start + 1, f'{p.relative_to(ROOT)}:{start}', head))
                last = i + 1
            elif ch == ';':
                last = i + 1
for n, where, head in sorted(out, reverse=True):
    print(f'{n:4d}  {where}  {head}')
